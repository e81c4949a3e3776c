// SPDX-License-Identifier: MIT
#include "flow/sign_on.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;
using testing::row_text;

// Runs sign_on against the fixture's scripted platform, then compares the member's screen rows,
// cursor, handle and head count with what is expected. A test queues the handle line first and the
// channel answers after it, because sign_on reads them in that order. Setting c.random.x before
// the call fixes which participants are drawn, so the count in row 11 can be known beforehand. The
// expected screens are put together from the shared banner, prompt, refusal and notice texts.
const std::string dashes(76, '-');
constexpr std::string_view full_width_one = "１"_sj;

// Head counts of the rooms drawn from these states, with 1, 2 and 10 always
// in, worked out from the generator's rule (x := (x * 16598013 + 12820163)
// mod 2^24; a participant is in when whole_part(r * 3) is 0).
constexpr std::uint32_t state_of_14 = 1234567;  // 2 3 9 10 12 20 24 26 27 30 33 35 39 and 1
// Ten are drawn here, with 1 and 10 among them, so the fixed three add just number 2: 10 + 1 = 11.
constexpr std::uint32_t state_of_11 = 42;       // 1 7 10 13 19 30 33 34 37 40 and 2
// None of the fixed three is among the fourteen drawn, so all of them add to the count: 14 + 3 =
// 17.
constexpr std::uint32_t state_of_17 = 99;       // 4 5 6 11 15 16 18 21 25 28 31 32 34 36 and 1, 2, 10

struct SignOn : ::testing::Test, ConferenceFixture {
  SignOn() {  // not in the channel yet, and the room not drawn
    member_goes_out(c, me);
    c.roster_drawn = false;
  }
  // Both ends are included: rows(3, 14) gives twelve strings, with row 3 at index 0.
  std::vector<std::string> rows(int first, int last) const {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(row_text(me.screen, r));
    return out;
  }
  // Rows 3 to 11: the banner and the channel status.
  std::vector<std::string> banner_and_status(int head_count) const {
    // These nine strings fill rows 3 to 11, so the first string a test appends stands for row 12.
    return {dashes,
            testing::str("/E  でリアルタイム会議から抜けられます"_sj),
            "",
            testing::str("/U  で会議室にいるメンバーの一覧を表示します"_sj),
            testing::str("/H   で操作の説明が出ます"_sj),
            dashes,
            "",
            testing::str("リアルタイム会議ーステ－タスチャンネル (人数)"_sj),
            "1(" + std::to_string(head_count) + ")"};
  }
};

// The answer is echoed straight after the colon, so tests append the typed text to this row.
const std::string prompt_row = testing::str("チャンネル (1から1まで)"_sj) + ":";
const std::string refusal = testing::str("◆ 正しい番号を入力してください ◆"_sj);
const std::string start_notice = testing::str("－リアルタイム会議開始(終了:/E)－"_sj);

TEST_F(SignOn, LaysOutRows3To14AndLeavesTheCursorBelowTheNotice) {
  c.random.x = state_of_14;
  auto expected = banner_and_status(14);
  // Row 12 holds the prompt, 13 is blank and 14 holds the notice, which leaves the cursor at row
  // 15, column 1.
  expected.push_back(prompt_row + "1");
  expected.push_back("");
  expected.push_back(start_notice);
  platform.type_line("me");
  platform.type_line("1");
  sign_on(c, me);
  EXPECT_EQ(rows(3, 14), expected);
  EXPECT_EQ(rows(1, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rows(15, 24), std::vector<std::string>(10, ""));
  EXPECT_EQ(me.handle, "me");
  EXPECT_EQ(me.place.row, 15);
  EXPECT_EQ(me.place.column, 1);
  EXPECT_FALSE(c.conference_started);
}

// The half-width "1" with a blank before it, "01" and an empty line are refused, and the
// full-width digit is accepted. Each refusal adds two rows, the message and a bare colon with the
// next answer: prompt in 12, pairs in 13 to 18, blank in 19, notice in 20, cursor in 21.
TEST_F(SignOn, RefusedAnswersLeaveOnePairOfRowsEach) {
  c.random.x = state_of_11;
  auto want = banner_and_status(11);
  want.push_back(prompt_row + " 1");
  for (const std::string& row : std::vector<std::string>{":01", ":", ":" + std::string(full_width_one)}) {
    want.push_back(refusal);
    want.push_back(row);
  }
  want.push_back("");
  want.push_back(start_notice);
  platform.type_line("me");
  for (std::string_view answer : std::vector<std::string_view>{" 1", "01", "", full_width_one})
    platform.type_line(answer);
  sign_on(c, me);
  EXPECT_EQ(rows(3, 20), want);
  EXPECT_EQ(me.place.row, 21);
}

TEST_F(SignOn, TrailingBlankIsRefusedToo) {
  platform.type_line("me");
  platform.type_line("1 ");
  platform.type_line("1");
  sign_on(c, me);
  EXPECT_EQ(row_text(me.screen, 12), prompt_row + "1");  // trailing blanks are not visible
  // Row 12 reads the same with or without the blank, so this refusal is what shows that the blank
  // counted.
  EXPECT_EQ(row_text(me.screen, 13), refusal);
  EXPECT_EQ(row_text(me.screen, 14), ":1");
  EXPECT_EQ(row_text(me.screen, 16), start_notice);
}

TEST_F(SignOn, EmptyHandleIsAskedAgainOnTheInputRow) {
  platform.type_line("");
  platform.type_line("");
  platform.type_line(" ");
  platform.type_line("1");
  sign_on(c, me);
  // The two empty lines are asked again, but a single blank is enough to be a handle.
  EXPECT_EQ(me.handle, " ");
  // A prompt written anywhere but row 23 would still stand there.
  EXPECT_EQ(row_text(me.screen, 23), "");
  EXPECT_EQ(row_text(me.screen, 24), "");
}

TEST_F(SignOn, HandleWithCommasAndQuotesIsTakenWhole) {
  platform.type_line("a, \"b\"");
  platform.type_line("1");
  sign_on(c, me);
  EXPECT_EQ(me.handle, "a, \"b\"");
}

TEST_F(SignOn, DrawsTheRoomWithTheFixedThreeAndCountsIt) {
  c.random.x = state_of_17;
  const int expected = 17;
  platform.type_line("me");
  platform.type_line("1");
  sign_on(c, me);
  EXPECT_EQ(c.roster.head_count, expected);
  EXPECT_GE(c.roster.head_count, 3);
  EXPECT_EQ(row_text(me.screen, 11), "1(" + std::to_string(expected) + ")");
}

}  // namespace
}  // namespace rtconf
