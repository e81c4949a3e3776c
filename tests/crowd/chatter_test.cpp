// SPDX-License-Identifier: MIT
#include "crowd/chatter.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::any_draw;
using testing::chance_hit;
using testing::chance_miss;
using testing::ConferenceFixture;
using testing::Draw;
using testing::draws_between;
using testing::Mirror;
using testing::pause_draws;
using testing::pick;
using testing::random_with;

using Lines = std::vector<std::string>;

struct Turn : ::testing::Test, ConferenceFixture {
  Turn() { c.announce_below = -100; }  // no countdown unless a test asks for it
  // Runs one turn; returns its lines and the draws it made besides the printer's.
  Lines run(int& own_draws) {
    const Random before = c.random;
    chatter_turn(c);
    Lines lines = take_lines();
    own_draws = draws_between(before, c.random) - pause_draws(lines);
    return lines;
  }
};

struct DrawCase {
  const char* what;
  std::vector<int> room;
  std::vector<Draw> draws;
  int own_draws;
  Lines lines;
};

class TurnDraws : public ::testing::TestWithParam<DrawCase> {};

Random state_for(const std::vector<Draw>& draws) {
  // random_with takes an initializer list; at most eight draws are needed here.
  std::vector<Draw> d = draws;
  d.resize(8, any_draw());
  return random_with({d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]});
}

// Each step draws what it says, in order, and stops drawing at the first test
// that fails.
TEST_P(TurnDraws, EachStepDrawsOnlyWhatItReaches) {
  const DrawCase& d = GetParam();
  ConferenceFixture f;
  f.c.announce_below = -100;
  f.c.roster.present.fill(0);
  for (int i : d.room) f.c.roster.present[i] = 1;
  f.c.random = state_for(d.draws);
  const Random before = f.c.random;
  chatter_turn(f.c);
  const Lines lines = f.take_lines();
  EXPECT_EQ(lines, d.lines);
  EXPECT_EQ(draws_between(before, f.c.random) - pause_draws(lines), d.own_draws);
}

// Participants 11 to 40 are never in these rooms.
const Draw absent = testing::pick_between(40, 11, 40);
// A drawn absent: the pair fails whoever B is.
const Draw ab_fail = absent;

INSTANTIATE_TEST_SUITE_P(
    Table, TurnDraws,
    ::testing::Values(
        DrawCase{"nothing tried",
                 {1},
                 {ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_miss(2)},
                 6,
                 {}},
        DrawCase{"same A and B",
                 {1, 5},
                 {pick(40, 5), pick(40, 5), chance_miss(3), chance_miss(3), absent, chance_miss(2)},
                 6,
                 {}},
        DrawCase{"B absent",
                 {1, 5},
                 {pick(40, 5), absent, chance_miss(3), chance_miss(3), absent, chance_miss(2)},
                 6,
                 {}},
        DrawCase{
            "shout pair fails",
            {1},
            {ab_fail, any_draw(), chance_hit(3), ab_fail, any_draw(), chance_miss(3), absent, chance_miss(2)},
            8,
            {}},
        DrawCase{"grumbler absent",
                 {1},
                 {ab_fail, any_draw(), chance_miss(3), chance_hit(3), absent, absent, chance_miss(2)},
                 7,
                 {}},
        // After the grumble the printer draws, so later steps are not steered;
        // the room alone makes them fail.
        DrawCase{"grumble",
                 {1},
                 {ab_fail, any_draw(), chance_miss(3), chance_hit(3), pick(40, 1), pick(5, 4)},
                 8,
                 {"(1,h1)G4"}},
        DrawCase{"moderator absent: no remark",
                 {1, 2, 5},
                 {ab_fail, any_draw(), chance_miss(3), chance_miss(3), pick(40, 5), chance_miss(2)},
                 6,
                 {}},
        DrawCase{"teller absent: no skit, no draw",
                 {1, 10},
                 {ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_hit(2)},
                 6,
                 {}},
        DrawCase{"skit to the teller itself",
                 {1, 2},
                 {ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_hit(2), pick(40, 2)},
                 7,
                 {}},
        DrawCase{"skit to an absentee",
                 {1, 2},
                 {ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_hit(2), absent},
                 7,
                 {}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return testing::words_name(info.param.what); });

TEST_F(Turn, QuestionGoesFromAToBAndTheReplyBack) {
  set_room({1, 2, 5, 7, 10});
  c.random = random_with({pick(40, 5), pick(40, 7)});
  Mirror m{c.random};
  m.skip(2);
  const std::string question = "(1,h5)Q" + std::to_string(m.pick(13)) + testing::str("＞h7"_sj);
  m.posted(question);
  const std::string reply = "(1,h7)R" + std::to_string(m.pick(16)) + testing::str("＞h5"_sj);
  int own = 0;
  const Lines lines = run(own);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], question);
  EXPECT_EQ(lines[1], reply);
}

TEST_F(Turn, ShoutIsCaughtByItsSpeakerAndMurmuredAt) {
  set_room({1, 2, 5, 7, 10});
  c.random = random_with({ab_fail, any_draw(), chance_hit(3), pick(40, 5), pick(40, 7), pick(14, 9)});
  Mirror m{c.random};
  m.skip(6);
  m.posted("(1,h5)S9");
  m.posted("(1,h5)(ﾟ_ﾟ;)ﾊｯ!"_sj);
  const std::string murmur = "(1,h7)M" + std::to_string(m.pick(3)) + testing::str("＞h5"_sj);
  int own = 0;
  const Lines lines = run(own);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(1,h5)S9");
  EXPECT_EQ(lines[1], "(1,h5)(ﾟ_ﾟ;)ﾊｯ!"_sj);
  EXPECT_EQ(lines[2], murmur);
}

// The moderator's call follows the offender's level, and the ninth call
// starts the ladder again.
TEST_F(Turn, PenaltyCallClimbsTheLadderAndWraps) {
  struct Step {
    int level_before;
    std::string call;
    int level_after;
  };
  for (const Step& s : {Step{0, "P1", 1}, Step{3, "P4", 4}, Step{7, "P8", 8}, Step{8, "P1", 1}}) {
    ConferenceFixture f;
    f.c.announce_below = -100;
    f.set_room({1, 2, 5, 10});
    f.c.roster.penalty_level[5] = s.level_before;
    f.c.random =
        random_with({ab_fail, any_draw(), chance_miss(3), chance_miss(3), pick(40, 5), pick(16, 11)});
    chatter_turn(f.c);
    const Lines lines = f.take_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(1,h5)X11");
    EXPECT_EQ(lines[1], "(1,h10)" + s.call + testing::str("＞h5"_sj));
    EXPECT_EQ(f.c.roster.penalty_level[5], s.level_after);
  }
}

TEST_F(Turn, SkitReactionIsTheRetortButTheModeratorsOwnLine) {
  for (int x : {1, 10}) {
    ConferenceFixture f;
    f.c.announce_below = -100;
    f.c.random = random_with({ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_hit(2),
                              pick(40, x), pick(18, 6)});
    chatter_turn(f.c);
    const Lines lines = f.take_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(1,h2)K6");
    const std::string reaction =
        x == moderator ? testing::str(" やめい "_sj) : std::string(testing::fixture_retort);
    EXPECT_EQ(lines[1], "(1," + testing::fixture_handle(x) + ")" + reaction + testing::str("＞h2"_sj));
  }
}

constexpr std::string_view caught = "(ﾟ_ﾟ;)"_sj;
constexpr std::string_view complaint = "はーん (;_;) ＞h10"_sj;
constexpr std::string_view twist = "(1,h2)T";
constexpr std::string_view denial = "ちゃうわい！＞"_sj;

// A full room and a state in which every step posts: twenty draws of the
// turn's own, and the lines in the order of the steps.
TEST_F(Turn, EveryStepPostsInOrderWithTwentyDrawsOfItsOwn) {
  ConferenceFixture f;
  f.c.announce_below = -100;
  f.set_all_present();
  for (std::uint32_t seed = 1; seed < 20000; ++seed) {
    f.c.random = Random{seed};
    const Random before = f.c.random;
    chatter_turn(f.c);
    const Lines lines = f.take_lines();
    if (lines.size() != 13) continue;
    EXPECT_EQ(draws_between(before, f.c.random) - pause_draws(lines), 20);
    const std::vector<std::string_view> marks = {"Q", "R",       "S", caught, "M",   "G",   "X",
                                                 "P", complaint, "K", "RET",  twist, denial};
    std::size_t k = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string body = lines[i].substr(lines[i].find(')') + 1);
      if (k < marks.size() && body.substr(0, marks[k].size()) == marks[k]) ++k;
    }
    EXPECT_EQ(k, marks.size()) << "seed " << seed;
    return;
  }
  FAIL() << "no seed lets every step post";
}

// Step 6 on its own: a room of the host alone and a state in which nothing
// else posts, so the clock does not move during the turn.
struct ClockCase {
  float start;
  int now_seconds;
  float below_before;
  float remaining;
  std::string_view announced;  // empty: none
  float below_after;
};

class Countdown : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Countdown, ComputesTheMinutesLeftAndAnnouncesBelowTheThreshold) {
  const ClockCase& k = GetParam();
  ConferenceFixture f;
  f.set_room({1});
  f.c.random = random_with({ab_fail, any_draw(), chance_miss(3), chance_miss(3), absent, chance_miss(2)});
  f.c.start_time = k.start;
  f.platform.clock.hundredths = k.now_seconds * 100;
  f.c.announce_below = k.below_before;
  chatter_turn(f.c);
  EXPECT_EQ(f.c.remaining_minutes, k.remaining);
  EXPECT_EQ(f.take_lines(), k.announced.empty() ? Lines{} : Lines{"(1,h1)" + std::string(k.announced)});
  EXPECT_EQ(f.c.announce_below, k.below_after);
}

INSTANTIATE_TEST_SUITE_P(Table, Countdown,
                         ::testing::Values(ClockCase{0, 59, 6, 15, {}, 6}, ClockCase{0, 60, 6, 14, {}, 6},
                                           ClockCase{100, 699, 6, 6, {}, 6},
                                           ClockCase{100, 700, 6, 5, "あと  5 分だよ＞おおる"_sj, 4},
                                           ClockCase{0, 660, 4, 4, {}, 4},
                                           ClockCase{0, 720, 4, 3, "あと  3 分だよ＞おおる"_sj, 2},
                                           ClockCase{86100, 540, 6, 1, "あと  1 分だよ＞おおる"_sj, 0},
                                           ClockCase{0, 900, 0, 0, {}, 0},
                                           ClockCase{0, 1200, 0, -5, "あと -5 分だよ＞おおる"_sj, -6}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                           const ClockCase& k = info.param;
                           return "At" + std::to_string(k.now_seconds) + "sFrom" +
                                  std::to_string(static_cast<int>(k.start)) + "Below" +
                                  std::to_string(static_cast<int>(k.below_before));
                         });

std::vector<std::string> announcements_at(const std::vector<int>& minutes) {
  ConferenceFixture f;
  f.set_room({1});
  f.c.start_time = 1000;
  std::vector<std::string> said;
  for (int minute : minutes) {
    f.platform.clock.hundredths = (1000 + minute * 60 + 30) * 100;
    chatter_turn(f.c);
    for (const std::string& line : f.take_lines())
      if (line.find("あと"_sj) != std::string::npos) said.push_back(line.substr(6));
  }
  return said;
}

TEST(CountdownSequence, SteadyChatHearsFiveThreeOneAndSparseChatFourThenOne) {
  EXPECT_EQ(announcements_at({0, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14}),
            testing::as_lines(
                {"あと  5 分だよ＞おおる"_sj, "あと  3 分だよ＞おおる"_sj, "あと  1 分だよ＞おおる"_sj}));
  EXPECT_EQ(announcements_at({3, 11, 14}),
            testing::as_lines({"あと  4 分だよ＞おおる"_sj, "あと  1 分だよ＞おおる"_sj}));
}

}  // namespace
}  // namespace rtconf
