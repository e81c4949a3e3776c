// SPDX-License-Identifier: MIT
#include "flow/conference_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "crowd/chatter.h"
#include "encoding/sjis_literal.h"
#include "flow/sign_on.h"
#include "support/conference_fixture.h"
#include "support/console_rows.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;

struct Loop : ::testing::Test, ConferenceFixture {};

struct DispatchCase {
  std::string_view typed;
  // The lines after the echo begin with these; none at all for a setting.
  std::vector<std::string_view> first_output;
  EndReason end = EndReason::input_ended;  // input_ended: the loop goes on
};

const std::string_view no_such = "◆ そのようなコマンドはありません ◆"_sj;
const std::string_view member_header = "JOB CH  ID       HANDLE ";
const std::string_view help_title = "◆ リアルタイム会議で使用できるコマンド ◆"_sj;
const std::string_view notice = "- 主催者ぺんたからのメッセ－ジです  -"_sj;
const std::string_view status = "リアルタイム会議ーステ－タスチャンネル (人数)"_sj;
const std::string_view call_syntax = "- 文法 /CALL 呼び出す相手のJOB番号 -"_sj;
const std::string_view recall_syntax = "- 文法 RECALL 追い出す相手のJOB番号 -"_sj;
const std::string_view wrap_up = "(1,h1)みんな、そろそろだよ＞おおる"_sj;

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

// Every row of the command table, in both forms, with the edge cases of
// matching: whole-line words, beginnings, case and blanks.
TEST_P(Dispatch, TheFirstMatchingRowDecides) {
  ConferenceFixture f;
  const DispatchCase& d = GetParam();
  const EndReason end = f.enter(d.typed);
  std::vector<std::string> lines = f.take_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], d.typed.empty() ? " " : d.typed) << "the echo comes first";
  lines.erase(lines.begin());
  if (d.first_output.empty()) {
    EXPECT_TRUE(lines.empty()) << "a setting writes nothing";
  }
  ASSERT_GE(lines.size(), d.first_output.size());
  for (std::size_t i = 0; i < d.first_output.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, d.first_output[i].size()), d.first_output[i]) << i;
  EXPECT_EQ(end, d.end);
}

const std::vector<std::string_view> none;
const std::string_view banner_start = "(1,h1)－－－－ FORUM ＳＴＡＲＴ 2000-01-01 00:00:00－－－－"_sj;

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        DispatchCase{"/U", {"", member_header}}, DispatchCase{"/u", {"", member_header}},
        DispatchCase{"/U ", {no_such}}, DispatchCase{"/E", {"(1,me)F"}, EndReason::normal},
        DispatchCase{"/e", {"(1,me)F"}, EndReason::normal}, DispatchCase{"/E ", {no_such}},
        DispatchCase{"/?", {"", help_title}}, DispatchCase{"/EC ON", none}, DispatchCase{"/ec on", none},
        DispatchCase{"/EC ON ", {no_such}}, DispatchCase{"/EC on", {no_such}}, DispatchCase{"/EC OFF", none},
        DispatchCase{"/ec off", none}, DispatchCase{"/ECHO", {no_such}}, DispatchCase{"/HA x", none},
        DispatchCase{"/ha x", none}, DispatchCase{"/HAPPY", none}, DispatchCase{"/HA", none},
        DispatchCase{"/H", {no_such}}, DispatchCase{"/CALL", {call_syntax}},
        DispatchCase{"/call", {call_syntax}}, DispatchCase{"/Call 5", {no_such}},
        DispatchCase{"/RECALL", {recall_syntax}}, DispatchCase{"/recall", {recall_syntax}},
        DispatchCase{"/Recall 5", {no_such}}, DispatchCase{"/SC", {notice}}, DispatchCase{"/sc", {notice}},
        DispatchCase{"/SCREEN", {notice}}, DispatchCase{"/STAT", {status}},
        DispatchCase{"/stat 99", {status}}, DispatchCase{"/STATUS", {status}},
        DispatchCase{"/STA", {no_such}}, DispatchCase{"/BREAK", {wrap_up}, EndReason::normal},
        DispatchCase{"/break", {wrap_up}, EndReason::normal},
        DispatchCase{"/BREAKS", {wrap_up}, EndReason::normal}, DispatchCase{"/", {no_such}},
        DispatchCase{"/x", {no_such}}, DispatchCase{"hello", {"(1,me)hello", banner_start}},
        DispatchCase{"", {"(1,me) ", banner_start}}, DispatchCase{"／U"_sj, {"(1,me)／U"_sj, banner_start}}),
    testing::TypedName{});

TEST_F(Loop, EchoOffShowsOnlyTheConferenceLineAndTakesEffectNextCycle) {
  c.conference_started = true;
  c.remaining_minutes = 15;
  enter("/EC OFF");
  EXPECT_EQ(take_lines(), std::vector<std::string>{"/EC OFF"});  // still echoed
  // From 5493477, after the printer's 12 draws for "(1,me)quiet" (eleven
  // characters, a line end): die 11, A and B both 1, no shout (3 of 3), no
  // grumble (3 of 3), X 3 (absent), no skit (2 of 2).
  c.random = Random{5493477};
  c.announce_below = -100;
  // One turn's worth of silence is enough to see the echo is gone.
  enter("quiet");
  const auto lines = take_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "(1,me)quiet");
  enter("/EC ON");
  EXPECT_TRUE(take_lines().empty());  // not echoed: the echo was off
  enter("/U");
  EXPECT_EQ(take_lines().at(0), "/U");
}

// The rows 1..22 after one input cycle with `typed`.
std::vector<std::string> screen_after(std::string_view typed, bool echo) {
  ConferenceFixture f;
  f.me.centre_echo = echo;
  for (int i = 1; i <= 30; ++i) post_text(f.c, "L" + std::to_string(i));
  f.enter(typed);
  std::vector<std::string> rows;
  for (int row = 1; row <= 22; ++row) rows.push_back(testing::row_text(f.me.screen, row));
  EXPECT_EQ(testing::row_text(f.me.screen, 23), "");
  EXPECT_EQ(testing::row_text(f.me.screen, 24), "");
  return rows;
}

std::string bad_command_of(int length) { return "/" + std::string(length - 1, 'x'); }

// A line long enough to run onto row 24 scrolls the screen while it is
// typed; afterwards none of it may stay in the transcript outside its echo,
// and the echo keeps the spacing a short line gets.
TEST(InputRow, ALongTypedLineLeavesOnlyItsEcho) {
  for (const int length : {2, 200, 255}) {
    SCOPED_TRACE(length);
    const auto rows = screen_after(bad_command_of(length), true);
    const int notice_row = 22, first_echo = notice_row - (length + 79) / 80;
    EXPECT_EQ(rows[notice_row - 1], no_such);
    std::string echo;
    for (int row = first_echo; row < notice_row; ++row) echo += rows[row - 1];
    EXPECT_EQ(echo, bad_command_of(length));
    EXPECT_EQ(rows[first_echo - 2], "");  // the one empty row before a new line
    EXPECT_EQ(rows[first_echo - 3], "L30");
    for (int row = 1; row < first_echo; ++row) EXPECT_EQ(rows[row - 1].find('x'), std::string::npos) << row;
  }
}

TEST(InputRow, WithoutEchoNothingTypedStays) {
  for (const int length : {100, 150, 255}) {
    SCOPED_TRACE(length);
    const auto rows = screen_after(bad_command_of(length), false);
    EXPECT_EQ(rows[21], no_such);
    EXPECT_EQ(rows[19], "L30");
    for (int row = 1; row <= 22; ++row) EXPECT_EQ(rows[row - 1].find('x'), std::string::npos) << row;
  }
}

TEST(InputRow, ALongHandleLeavesNothingBehind) {
  ConferenceFixture f;
  f.platform.type_line(std::string(200, 'h'));
  f.platform.type_line("1");
  member_goes_out(f.c, f.me);
  sign_on(f.c, f.me);
  EXPECT_EQ(f.me.handle, std::string(200, 'h'));
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(testing::row_text(f.me.screen, row).find("hhh"), std::string::npos) << row;
}

TEST_F(Loop, EchoOnShowsAChatLineTwice) {
  enter("hello");
  const auto lines = take_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "hello");
  EXPECT_EQ(lines[1], "(1,me)hello");
}

// The first chat line opens the conference and gets no chatter turn.
TEST_F(Loop, OpeningLineHasNoTurns) {
  set_room({host, skit_teller, moderator});
  enter("hi");
  EXPECT_EQ(take_lines().size(), 4u);  // echo, conference line, banner, greeting
  EXPECT_TRUE(c.conference_started);
}

// The die of a turn: 1 or 2 tries an arrival, 3 a departure, the rest nothing;
// either comes before the turn's chatter.
struct DieCase {
  int die;
  bool five_present;
  std::string_view first_line;  // what the turn begins with; empty: not participant 5
};

// States whose draws, after the printer's 8 for "(1,me)x", are the die and
// then participant 5 (of 40), worked out from the generator's rule.
Random die_then_five(int die) {
  switch (die) {
    case 1:
      return Random{1088};
    case 2:
      return Random{383};
    case 3:
      return Random{132};
    case 4:
      return Random{415};
    case 11:
      return Random{180};
  }
  ADD_FAILURE() << "no known state for die " << die;
  return Random{};
}

class Die : public ::testing::TestWithParam<DieCase> {};

TEST_P(Die, DecidesTheArrivalOrDepartureBeforeTheChatter) {
  ConferenceFixture f;
  const DieCase& d = GetParam();
  f.c.conference_started = true;
  if (d.five_present) f.set_room({1, 2, 5, 10});
  f.c.random = die_then_five(d.die);
  f.c.announce_below = -100;
  f.me.centre_echo = false;
  f.enter("x");
  const auto lines = f.take_lines();
  ASSERT_GE(lines.size(), 2u);
  if (d.first_line.empty()) {
    EXPECT_EQ(lines[1].find("(1,h5)"), std::string::npos) << lines[1];
    EXPECT_EQ(f.c.roster.present[5], d.five_present ? 1 : 0);
  } else {
    EXPECT_EQ(lines[1].substr(0, d.first_line.size()), d.first_line);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Die,
                         ::testing::Values(DieCase{1, false, "(1,h5)H"}, DieCase{2, false, "(1,h5)H"},
                                           DieCase{3, true, "(1,h5)F"}, DieCase{3, false, ""},
                                           DieCase{1, true, ""}, DieCase{4, true, ""},
                                           DieCase{11, false, ""}),
                         [](const ::testing::TestParamInfo<DieCase>& info) {
                           return "Die" + std::to_string(info.param.die) +
                                  (info.param.five_present ? "FivePresent" : "FiveAbsent");
                         });

// The turns of a chat line in a room of the host alone, where the question,
// the shout, the remark and the skit can never be posted: a quiet turn is
// the die (4 to 11: no arrival or departure), A and B, the shout's chance
// (missed), the grumble's chance (missed), the remark's X and the skit's
// chance, seven draws. The user's line "(1,me)x" comes first: seven
// characters and a line end, eight draws of the printer.
void prepare(ConferenceFixture& f, Random random, int clock_hundredths) {
  f.set_room({host});
  f.c.conference_started = true;
  f.me.centre_echo = false;
  f.c.announce_below = -100;
  f.c.start_time = 0;
  f.platform.clock.hundredths = clock_hundredths;
  f.c.random = random;
}

// Known states of the generator (x := (x * 16598013 + 12820163) mod 2^24),
// worked out from that rule.
// From 4786, after the printer's 8 draws, the next 49 make seven quiet turns
// in a row; 57 draws after 4786 the state is 1092357.
constexpr Random seven_quiet_turns{4786};
constexpr std::uint32_t after_seven_quiet_turns = 1092357;
// From 619, after the printer's 8: a quiet die (4 to 11), A not the host, any
// B, no shout, then the grumble's chance (1 of 3), X the host (1 of 40),
// grumble 4 (of 5), the printer's 9 draws for "(1,h1)G4", the remark's X and
// the skit's chance. A turn after it would find the die 1 or 2 and someone
// absent to arrive.
constexpr Random one_grumble_then_an_arrival{619};

TEST_F(Loop, AChatLineGetsSevenTurns) {
  prepare(*this, seven_quiet_turns, 100);
  enter("x");
  EXPECT_EQ(take_lines(), std::vector<std::string>{"(1,me)x"});
  EXPECT_EQ(c.random.x, after_seven_quiet_turns) << "not seven turns of seven draws";
}

// The time is looked at only after a turn, and the closing follows the turn
// that finds it up at once: the turn is played, and no turn comes after it.
TEST_F(Loop, TimeUpClosesRightAfterTheTurnThatFindsIt) {
  prepare(*this, one_grumble_then_an_arrival, 90500);  // 905 s after the start
  EXPECT_EQ(enter("x"), EndReason::normal);
  const auto lines = take_lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "(1,me)x");
  EXPECT_EQ(lines[1], "(1,h1)G4");
  EXPECT_EQ(lines[2], wrap_up);
}

}  // namespace
}  // namespace rtconf
