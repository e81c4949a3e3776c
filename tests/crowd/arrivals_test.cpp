// SPDX-License-Identifier: MIT
#include "crowd/arrivals.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;

using Lines = std::vector<std::string>;

struct Arrivals : ::testing::Test, ConferenceFixture {};

std::string host_says(std::string_view body) { return "(1,h1)" + std::string(body); }
std::string welcome(std::string_view name, bool cheerful) {
  return host_says(cheerful ? "はよ～ん☆(代表挨拶中です)＞"_sj : "ぽ☆(代表挨拶中です)＞"_sj) +
         std::string(name);
}
std::string goodbye(std::string_view name) {
  return host_says("またねぇ☆(代表挨拶中です)＞"_sj) + std::string(name);
}

// The arrival lines of each kind of participant. Each state is known to give
// the draws in its comment, worked out from the generator's rule (x := (x *
// 16598013 + 12820163) mod 2^24): the greeting's draw of five, the lines'
// own draws, the printer's (one per character and one per line end), and
// the host's draw of five for the welcome (1: the cheerful one).
TEST_F(Arrivals, JoiningGreetsEverybodyAndIsWelcomed) {
  struct Joining {
    int x;
    Random state;
    Lines lines;
  };
  const Joining cases[] = {
      // Greeting 3, the printer's 13 for "(1,h5)H3＞ＡＬＬ", welcome 1.
      {5, Random{18}, {testing::str("(1,h5)H3＞ＡＬＬ"_sj), welcome("h5", true)}},
      // Any greeting, the printer's 36 for the goblin's fixed line, welcome 2.
      {21,
       Random{0},
       {testing::str("(1,h21)｢妖怪がね､怪しいＲＴを求めているの｣こんばんは＞ＡＬＬ"_sj),
        welcome("h21", false)}},
      // Any greeting, song 2 of 3, the printer's 19, welcome 1.
      {29, Random{1}, {testing::str("(1,h29)W2でもどうぞ＞ＡＬＬ"_sj), welcome("h29", true)}},
      // Any greeting, staff name 3 of 4, the printer's 16 and 27, welcome 4.
      {27,
       Random{25},
       {testing::str("(1,N3)こんばんは＞ＡＬＬ"_sj),
        testing::str("(1,h27)な－んて名前にしてみたりして....."_sj), welcome("h27", false)}},
  };
  for (const Joining& k : cases) {
    ConferenceFixture f;
    f.c.random = k.state;
    join_participant(f.c, k.x);
    EXPECT_EQ(f.take_lines(), k.lines) << k.x;
    EXPECT_TRUE(is_present(f.c.roster, k.x));
  }
}

TEST_F(Arrivals, HostWelcomeIsCheerfulOneTimeInFive) {
  // Known states of the generator (x := (x * 16598013 + 12820163) mod 2^24)
  // whose first draw of five is 1, 2, ... 5, worked out from that rule.
  const Random state_drawing[] = {{}, Random{53}, Random{35}, Random{16}, Random{0}, Random{72}};
  for (int chance : {1, 2, 3, 4, 5}) {
    ConferenceFixture f;
    f.c.random = state_drawing[chance];
    host_welcome(f.c, "guest");
    EXPECT_EQ(f.take_lines(), Lines{welcome("guest", chance == 1)});
  }
}

constexpr std::string_view poet_farewell = "それでは、今宵はこまでにいたしとうございます"_sj;
constexpr std::string_view goblin_farewell = "そんな怪しい気持ちで落ちるＲＴもあるもん。またね～＞ＡＬＬ"_sj;

TEST_F(Arrivals, LeavingSaysFarewellAndTheHostSaysGoodbye) {
  struct Case {
    int x;
    std::string farewell;  // "F": an ordinary farewell; "D": participant 29's gadget
  };
  const std::vector<Case> cases = {
      {5, "F"}, {2, "F"}, {10, "F"}, {3, std::string(poet_farewell)}, {21, std::string(goblin_farewell)},
      {29, "D"}};
  for (const Case& k : cases) {
    ConferenceFixture f;
    f.set_room({1, 2, 10, k.x});
    // From 2718 the draws are 4 of five (the farewell), then 2 of three
    // (participant 29's gadget), worked out from the generator's rule.
    f.c.random = Random{2718};
    std::string body = k.farewell;
    if (body == "F") body = testing::str("F4＞ＡＬＬ"_sj);
    if (body == "D") body = testing::str("D2にきをつけてね(ｫｨｫｨ)＞ＡＬＬ"_sj);
    const std::string name = "h" + std::to_string(k.x);
    leave_participant(f.c, k.x);
    EXPECT_EQ(f.take_lines(), (Lines{"(1," + name + ")" + body, goodbye(name)})) << k.x;
    EXPECT_FALSE(is_present(f.c.roster, k.x));
  }
}

// Participant 17 sleeps; its chat script leaves in its place.
TEST_F(Arrivals, Participant17LeavesThroughItsScript) {
  set_room({1, 2, 10, 17});
  leave_participant(c, 17);
  const Lines lines = take_lines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string& script = lines[0];
  const std::size_t close = script.find(')');
  EXPECT_EQ(script.substr(close - 4, 4), ".scr");
  EXPECT_EQ(script.find("(1,h17)"), std::string::npos);
  EXPECT_NE(script.find(testing::str("「h17」さん"_sj)), std::string::npos);
  EXPECT_NE(script.find(".wav"), std::string::npos);
  EXPECT_EQ(lines[1], goodbye("h17"));
  EXPECT_FALSE(is_present(c.roster, 17));
}

TEST_F(Arrivals, RandomAttemptsActOnlyOnSuitableParticipants) {
  struct Case {
    bool arrival;
    int drawn;
    std::vector<int> room;
    bool changes;
  };
  // Known states whose first draw of forty is the participant, and the state
  // one draw later, worked out from the generator's rule.
  struct Drawing {
    Random state;
    std::uint32_t after;
  };
  const auto drawing = [](int participant) {
    switch (participant) {
      case 1:
        return Drawing{Random{70}, 275953};
      case 2:
        return Drawing{Random{67}, 813562};
      case 5:
        return Drawing{Random{60}, 2067983};
      case 10:
        return Drawing{Random{49}, 4039216};
      case 40:
        return Drawing{Random{72}, 16694763};
    }
    ADD_FAILURE() << "no known state drawing " << participant;
    return Drawing{};
  };
  const std::vector<Case> cases = {
      {true, 5, {1, 2, 10}, true},     {true, 5, {1, 2, 5, 10}, false}, {true, 1, {1, 2, 10}, false},
      {false, 5, {1, 2, 5, 10}, true}, {false, 5, {1, 2, 10}, false},   {false, 1, {1, 2, 10}, false},
      {false, 2, {1, 2, 10}, false},   {false, 10, {1, 2, 10}, false},  {false, 40, {1, 2, 10, 40}, true}};
  for (const Case& k : cases) {
    ConferenceFixture f;
    f.c.roster.present.fill(0);
    for (int i : k.room) f.c.roster.present[i] = 1;
    const Drawing draw = drawing(k.drawn);
    f.c.random = draw.state;
    const auto before = f.c.roster.present;
    if (k.arrival) {
      try_random_arrival(f.c);
    } else {
      try_random_departure(f.c);
    }
    EXPECT_EQ(f.c.roster.present != before, k.changes) << k.arrival << " " << k.drawn;
    if (!k.changes) {
      EXPECT_TRUE(f.log.empty());
      EXPECT_EQ(f.c.random.x, draw.after) << "one draw, never a second";
    }
  }
}

TEST_F(Arrivals, PenaltyLevelSurvivesLeavingAndComingBack) {
  set_room({1, 2, 5, 10});
  c.roster.penalty_level[5] = 6;
  leave_participant(c, 5);
  join_participant(c, 5);
  EXPECT_EQ(c.roster.penalty_level[5], 6);
}

}  // namespace
}  // namespace rtconf
