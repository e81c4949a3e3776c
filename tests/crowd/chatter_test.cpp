// SPDX-License-Identifier: MIT
#include "crowd/chatter.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;
using testing::draws_between;

using Lines = std::vector<std::string>;

struct Turn : ::testing::Test, ConferenceFixture {
  Turn() { c.announce_below = -100; }  // no countdown unless a test asks for it
  // Runs one turn; returns its lines.
  Lines run() {
    chatter_turn(c);
    return take_lines();
  }
};

// Known states of the generator (x := (x * 16598013 + 12820163) mod 2^24,
// r = x / 2^24, a whole number 1..n = whole_part(r * n) + 1), worked out from
// that rule: `start` gives the draws that `draws` says, and `end` is the state
// after exactly the turn's own draws and the printer's (one per character
// and one per line end of `lines`). "Absent" is a participant from 11 to 40,
// never in these rooms.
struct DrawCase {
  const char* what;
  std::vector<int> room;
  const char* draws;
  Random start;
  std::uint32_t end;
  Lines lines;
};

class TurnDraws : public ::testing::TestWithParam<DrawCase> {};

// Each step draws what it says, in order, and stops drawing at the first test
// that fails.
TEST_P(TurnDraws, EachStepDrawsOnlyWhatItReaches) {
  const DrawCase& d = GetParam();
  ConferenceFixture f;
  f.c.announce_below = -100;
  f.c.roster.present.fill(0);
  for (int i : d.room) f.c.roster.present[i] = 1;
  f.c.random = d.start;
  chatter_turn(f.c);
  EXPECT_EQ(f.take_lines(), d.lines);
  EXPECT_EQ(f.c.random.x, d.end) << "other draws than " << d.draws;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurnDraws,
    ::testing::Values(
        DrawCase{"nothing tried",
                 {1},
                 "A absent, any B, no shout, no grumble, X absent, no skit: 6",
                 Random{2},
                 9358096,
                 {}},
        DrawCase{"same A and B",
                 {1, 5},
                 "A 5, B 5, no shout, no grumble, X absent, no skit: 6",
                 Random{12606},
                 16129772,
                 {}},
        DrawCase{"B absent",
                 {1, 5},
                 "A 5, B absent, no shout, no grumble, X absent, no skit: 6",
                 Random{341},
                 11286635,
                 {}},
        DrawCase{"shout pair fails",
                 {1},
                 "A absent, any B, the shout's chance, A absent, any B, no grumble, X absent, no skit: 8",
                 Random{0},
                 10337992,
                 {}},
        DrawCase{"grumbler absent",
                 {1},
                 "A absent, any B, no shout, the grumble's chance, X absent, X absent, no skit: 7",
                 Random{16},
                 10604025,
                 {}},
        // After the grumble the printer draws 9 times, so later steps are not
        // steered; the room alone makes them fail, after X and the skit's chance.
        DrawCase{
            "grumble",
            {1},
            "A absent, any B, no shout, the grumble's chance, X 1, grumble 4 of 5: 8 and the printer's 9",
            Random{956},
            3637983,
            {"(1,h1)G4"}},
        DrawCase{"moderator absent: no remark",
                 {1, 2, 5},
                 "A absent, any B, no shout, no grumble, X 5, no skit: 6",
                 Random{378},
                 9517512,
                 {}},
        DrawCase{"teller absent: no skit, no draw",
                 {1, 10},
                 "A absent, any B, no shout, no grumble, X absent, the skit's chance: 6",
                 Random{11},
                 2579633,
                 {}},
        DrawCase{"skit to the teller itself",
                 {1, 2},
                 "A absent, any B, no shout, no grumble, X absent, the skit's chance, X 2: 7",
                 Random{227},
                 718696,
                 {}},
        DrawCase{"skit to an absentee",
                 {1, 2},
                 "A absent, any B, no shout, no grumble, X absent, the skit's chance, X absent: 7",
                 Random{11},
                 14257328,
                 {}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return testing::words_name(info.param.what); });

TEST_F(Turn, QuestionGoesFromAToBAndTheReplyBack) {
  set_room({1, 2, 5, 7, 10});
  // A 5, B 7, question 3 of 13, the printer's 12 draws for "(1,h5)Q3＞h7"
  // (eleven characters and a line end), reply 7 of 16.
  c.random = Random{190112};
  const Lines lines = run();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "(1,h5)Q3＞h7"_sj);
  EXPECT_EQ(lines[1], "(1,h7)R7＞h5"_sj);
}

TEST_F(Turn, ShoutIsCaughtByItsSpeakerAndMurmuredAt) {
  set_room({1, 2, 5, 7, 10});
  // A absent, any B, the shout's chance, A 5, B 7, shout 9 of 14, the
  // printer's 9 draws for "(1,h5)S9" and 16 for "(1,h5)(ﾟ_ﾟ;)ﾊｯ!", murmur 2
  // of 3.
  c.random = Random{119478};
  const Lines lines = run();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(1,h5)S9");
  EXPECT_EQ(lines[1], "(1,h5)(ﾟ_ﾟ;)ﾊｯ!"_sj);
  EXPECT_EQ(lines[2], "(1,h7)M2＞h5"_sj);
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
    // A absent, any B, no shout, no grumble, X 5, remark 11 of 16.
    f.c.random = Random{388};
    chatter_turn(f.c);
    const Lines lines = f.take_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "(1,h5)X11");
    EXPECT_EQ(lines[1], "(1,h10)" + s.call + testing::str("＞h5"_sj));
    EXPECT_EQ(f.c.roster.penalty_level[5], s.level_after);
  }
}

TEST_F(Turn, SkitReactionIsTheRetortButTheModeratorsOwnLine) {
  // A absent, any B, no shout, no grumble, X absent, the skit's chance, X,
  // skit 6 of 18.
  struct Reacting {
    int x;
    Random state;
  };
  for (const auto [x, state] : {Reacting{1, Random{76}}, Reacting{10, Random{4429}}}) {
    ConferenceFixture f;
    f.c.announce_below = -100;
    f.c.random = state;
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
    const long long pauses_before = f.platform.pauses;
    chatter_turn(f.c);
    const Lines lines = f.take_lines();
    if (lines.size() != 13) continue;
    // The printer draws once for each character it types, as it pauses
    // after it, and once for each line end.
    const long long printer_draws = f.platform.pauses - pauses_before + static_cast<long long>(lines.size());
    EXPECT_EQ(draws_between(before, f.c.random) - printer_draws, 20);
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
  f.c.random = Random{2};  // nothing posts: the state of the "nothing tried" turn above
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
                                           ClockCase{0, 900, 1, 0, "あと  0 分だよ＞おおる"_sj, -1},
                                           ClockCase{0, 1200, 0, -5, "あと  0 分だよ＞おおる"_sj, -6}),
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
