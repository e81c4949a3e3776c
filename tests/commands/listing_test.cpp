// SPDX-License-Identifier: MIT
#include "commands/listing.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::as_lines;
using testing::ConferenceFixture;
using testing::row_text;

using Lines = std::vector<std::string>;

// Types listing commands into a prepared conference, or calls the listing directly, and compares
// what the user sees. Most checks take the output as lines, where take_lines also clears what
// earlier commands left. The column test reads single cells of the screen instead.
struct Listing : ::testing::Test, ConferenceFixture {
  // With the echo off, the typed command does not appear among the lines, so the tests can compare
  // the output alone.
  Listing() { me.centre_echo = false; }
};

TEST_F(Listing, MembersAreListedInJobOrderWithTheUserLast) {
  set_room({1, 2, 10});
  me.handle = "名前"_sj;
  // 40 is called before 7, so a list in order of arrival would show them the wrong way round.
  enter("/CALL 40");
  enter("/CALL 7");
  // Drops whatever the two calls printed, so that only the list itself is compared below.
  take_lines();
  enter("/U");
  EXPECT_EQ(take_lines(), as_lines({"", "JOB CH  ID       HANDLE ", " 1   1  ******** h1",
                                    " 2   1  ******** h2", " 7   1  ******** h7", "10   1  ******** h10",
                                    "40   1  ******** h40", "50   1  ******** 名前"_sj}));
}

// On the screen: JOB in columns 1-2, the channel in 6, the masked ID in 9-16
// and the handle from 18, a double-byte handle included.
TEST_F(Listing, MemberColumnsLineUpUnderTheHeader) {
  set_room({1, 2, 10});
  c.roster.handles[2] = "浮標"_sj;
  me.handle = "名前"_sj;
  // Output starts in row 3, which puts the empty line there, the header in row 4 and the four
  // members in rows 5 to 8.
  me.place.row = 3;
  list_members(c, me);
  EXPECT_EQ(row_text(me.screen, 3), "");
  EXPECT_EQ(row_text(me.screen, 4), "JOB CH  ID       HANDLE");
  EXPECT_EQ(me.screen.cells.at(4, 18).lead, 'H');
  EXPECT_EQ(me.screen.cells.at(4, 6).lead, 'H');
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(me.screen.cells.at(row, 6).lead, '1') << row;
    for (int col = 9; col <= 16; ++col) EXPECT_EQ(me.screen.cells.at(row, col).lead, '*') << row;
    EXPECT_EQ(me.screen.cells.at(row, 17).lead, ' ') << row;
  }
  EXPECT_EQ(me.screen.cells.at(5, 1).lead, ' ');
  EXPECT_EQ(me.screen.cells.at(5, 2).lead, '1');
  // substr counts bytes from 0, so offset 17 is column 18. This holds because everything before
  // the handle is single-byte.
  EXPECT_EQ(row_text(me.screen, 6).substr(17), "浮標"_sj);
  EXPECT_EQ(me.screen.cells.at(6, 18).kind, CellKind::lead_half);
  EXPECT_EQ(row_text(me.screen, 7).substr(0, 2), "10");
  EXPECT_EQ(row_text(me.screen, 8), "50   1  ******** 名前"_sj);
  EXPECT_EQ(row_text(me.screen, 9), "");
}

TEST_F(Listing, StatusRecountsTheRoomAndCountsTheUser) {
  struct Case {
    std::vector<int> room;
    std::string shown;
  };
  // The user is counted on top of the room: 3 participants give 4, and 11 give 12.
  for (const Case& k : {Case{{1, 2, 10}, "1(4)"}, Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "1(12)"}}) {
    // Each case gets a conference of its own, so the room of the first cannot leak into the
    // second.
    ConferenceFixture f;
    f.me.centre_echo = false;
    f.c.roster.present.fill(0);
    for (int i : k.room) f.c.roster.present[i] = 1;
    f.c.roster.head_count = 99;  // a stale snapshot must not show
    for (std::string_view typed : {"/STAT", "/STATUS", "/stat 99"}) {
      f.enter(typed);
      EXPECT_EQ(f.take_lines(), as_lines({"リアルタイム会議ーステ－タスチャンネル (人数)"_sj, k.shown}))
          << typed;
    }
  }
}

TEST_F(Listing, HelpStandsBetweenTwoEmptyRows) {
  enter("/?");
  EXPECT_EQ(
      take_lines(),
      as_lines({"", "◆ リアルタイム会議で使用できるコマンド ◆"_sj,
                "/U   リアルタイム会議に参加中のメンバ－の一覧"_sj, "/E   リアルタイム会議から抜ける"_sj,
                "/HA (ハンドル)ハンドルを変更する"_sj, "/EC ON   センタ－エコ－をＯＮにする"_sj,
                "/EC OFF  センタ－エコ－をＯＦＦにする"_sj, "/?   このヘルプメッセ－ジを出す"_sj,
                "/SC キ－ワ－ド 特定のキ－ワ－ドを入力した相手のメッセ－ジのみ表示する"_sj,
                "/STAT 現在参加している人数を表示する"_sj, ""}));
}

TEST_F(Listing, OrganizerNoticeIgnoresWhatFollowsTheWord) {
  // "/SCREEN" counts as "/SC" too, because only the beginning of the word is compared, in either
  // case.
  for (std::string_view typed : {"/SC", "/sc", "/SC anime", "/SCREEN"}) {
    enter(typed);
    EXPECT_EQ(take_lines(), as_lines({"- 主催者ぺんたからのメッセ－ジです  -"_sj,
                                      "フォ－ラム内でのスクランブルは、ご遠慮ください"_sj}))
        << typed;
  }
}

TEST_F(Listing, EchoedCommandComesBeforeItsOutput) {
  me.centre_echo = true;
  enter("/SC");
  // at() throws when nothing was printed, which fails the test instead of reading past the end.
  EXPECT_EQ(take_lines().at(0), "/SC");
}

}  // namespace
}  // namespace rtconf
