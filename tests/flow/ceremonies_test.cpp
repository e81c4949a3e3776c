// SPDX-License-Identifier: MIT
#include "flow/ceremonies.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;
using testing::fixture_handle;

using Lines = std::vector<std::string>;

struct Ceremonies : ::testing::Test, ConferenceFixture {
  Ceremonies() {
    // 5 March 2024, 09:05:07.50: the banners show 09:05:08.
    platform.clock = ClockReading{2024, 3, 5, ((9 * 60 + 5) * 60 + 7) * 100 + 50};
  }
};

std::string host_says(std::string_view body) { return "(1,h1)" + std::string(body); }

const std::string start_banner = host_says("－－－－ FORUM ＳＴＡＲＴ 2024-03-05 09:05:08－－－－"_sj);
const std::string greeting = host_says("はよ～ん☆(代表挨拶中です)＞me"_sj);
const std::string end_notice = testing::str("－リアルタイム会議終了－"_sj);

TEST_F(Ceremonies, OpeningWithoutParticipant4PostsTwoLinesAndStartsTheClock) {
  set_room({host, skit_teller, moderator, 5});
  opening_ceremony(c, me);
  EXPECT_EQ(take_lines(), (Lines{start_banner, greeting}));
  EXPECT_TRUE(c.conference_started);
  EXPECT_EQ(c.start_time, clock_seconds(platform.clock));
}

// A reading in the last half second of the day stamps the next day's midnight.
TEST_F(Ceremonies, OpeningLateOnADayStampsTheRoundedMoment) {
  set_room({host, skit_teller, moderator, 5});
  platform.clock = ClockReading{2024, 5, 10, hundredths_per_day - 30};
  opening_ceremony(c, me);
  EXPECT_EQ(take_lines().at(0), host_says("－－－－ FORUM ＳＴＡＲＴ 2024-05-11 00:00:00－－－－"_sj));
}

// Participant 4 pastes another conference's banner and is scolded for it,
// by the moderator too, even when the moderator has been recalled.
TEST_F(Ceremonies, OpeningWithParticipant4PostsItsSceneInOrder) {
  for (bool moderator_in : {true, false}) {
    ConferenceFixture f;
    f.platform.clock = platform.clock;
    if (moderator_in) {
      f.set_room({host, skit_teller, 4, moderator});
    } else {
      f.set_room({host, skit_teller, 4});
    }
    // From 31337, after the printer's 47 draws for the banner and 24 for the
    // greeting (one per character and one per line end), the draw of three
    // is 1, worked out from the generator's rule.
    f.c.random = Random{31337};
    opening_ceremony(f.c, f.me);
    EXPECT_EQ(f.take_lines(), (Lines{start_banner, greeting, "(1,h4)B1", host_says("P4＞h4"_sj),
                                     testing::str("(1,h10) やめい ＞h4"_sj)}))
        << moderator_in;
    EXPECT_EQ(f.c.roster.penalty_level[4], 0);
  }
}

// Known closings, worked out from the closing's rules and the generator's
// (x := (x * 16598013 + 12820163) mod 2^24, with the printer's draw for each
// character and line end): from `state`, in `room`, the shouts and the
// after-show lines, the fixed lines of 3, 21 and 29 among them, and an
// ordinary participant now and then silent (a chance of 1 in 5).
struct KnownClosing {
  std::vector<int> room;
  std::uint32_t state;
  Lines shouts;
  Lines after_show;
};

const std::string poet_line = testing::str("(1,h3)それでは、今宵はこまでにいたしとうございます"_sj);
const std::string goblin_line =
    testing::str("(1,h21)そんな怪しい気持ちで落ちるＲＴもあるもん。またね～＞ＡＬＬ"_sj);

const KnownClosing known_closings[] = {
    // Participant 1 draws 1 of five and says nothing after the show.
    {{1, 2, 10}, 2024, {"(1,h1)C6", "(1,h2)C12", "(1,h10)C12"}, {"(1,h2)A4", "(1,h10)A5"}},
    {{1, 2, 3, 10, 21, 29},
     1,
     {"(1,h1)C1", "(1,h2)C3", "(1,h3)C14", "(1,h10)C14", "(1,h21)C13", "(1,h29)C13"},
     {"(1,h1)A1", "(1,h2)A1", poet_line, "(1,h10)A6", goblin_line,
      testing::str("(1,h29)D1にきをつけてね～＞ＡＬＬ"_sj)}},
    // Participant 4 says nothing after the show.
    {{1, 2, 3, 4, 10, 17, 21, 27, 29, 40},
     1,
     {"(1,h1)C1", "(1,h2)C3", "(1,h3)C14", "(1,h4)C14", "(1,h10)C12", "(1,h17)C17", "(1,h21)C9", "(1,h27)C2",
      "(1,h29)C5", "(1,h40)C16"},
     {"(1,h1)A6", "(1,h2)A4", poet_line, "(1,h10)A3", "(1,h17)A2", goblin_line, "(1,h27)A6",
      testing::str("(1,h29)D3にきをつけてね～＞ＡＬＬ"_sj), "(1,h40)A2"}},
};

// The whole closing: last shouts, END banner, after-show lines, the day's
// list, the end notice.
Lines expected_closing(const KnownClosing& k) {
  Lines out = {host_says("みんな、そろそろだよ＞おおる"_sj)};
  out.insert(out.end(), k.shouts.begin(), k.shouts.end());
  out.push_back(host_says("－－－－ FORUM 　ＥＮＤ 2024-03-05 09:05:08－－－－"_sj));
  out.insert(out.end(), k.after_show.begin(), k.after_show.end());
  out.push_back("");
  out.push_back(testing::str("/* 本日の参加者 */"_sj));
  out.push_back("");
  out.push_back("JOB CH  ID       HANDLE ");
  for (int i : k.room) {
    const std::string job = i < 10 ? " " + std::to_string(i) : std::to_string(i);
    out.push_back(job + "   1  ******** " + fixture_handle(i));
  }
  out.push_back("50   1  ******** me");
  out.push_back(end_notice);
  return out;
}

TEST_F(Ceremonies, ClosingFollowsItsScriptAndEndsTheProgram) {
  for (const KnownClosing& k : known_closings) {
    ConferenceFixture f;
    f.platform.clock = platform.clock;
    f.c.roster.present.fill(0);
    for (int i : k.room) f.c.roster.present[i] = 1;
    f.c.random = Random{k.state};
    closing_ceremony(f.c);
    EXPECT_TRUE(f.c.closed) << "room of " << k.room.size();
    EXPECT_EQ(f.take_lines(), expected_closing(k)) << "room of " << k.room.size();
  }
}

// With only the fixed three, the after-show part has between none and three lines.
TEST_F(Ceremonies, ClosingWithTheFixedThreeHasThreeShouts) {
  c.random = Random{5};
  closing_ceremony(c);
  EXPECT_TRUE(c.closed);
  const Lines lines = take_lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "(1,h1)C" + lines[1].substr(7));
  EXPECT_EQ(lines[2].substr(0, 7), "(1,h2)C");
  EXPECT_EQ(lines[3].substr(0, 8), "(1,h10)C");
  EXPECT_NE(lines[4].find("ＥＮＤ"_sj), std::string::npos);
}

TEST_F(Ceremonies, BreakBeforeTheFirstChatLineClosesWithoutAStart) {
  EXPECT_EQ(enter("/BREAK"), EndReason::normal);
  EXPECT_EQ(log.find("ＳＴＡＲＴ"_sj), std::string::npos);
  EXPECT_NE(log.find("ＥＮＤ"_sj), std::string::npos);
  EXPECT_EQ(take_lines().back(), end_notice);
}

}  // namespace
}  // namespace rtconf
