// SPDX-License-Identifier: MIT
#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/sjis_literal.h"

namespace rtconf::sim {
namespace {

// Checks how scenario text becomes a start clock and one queue of steps, each a key or an advance
// of the clock. Malformed texts must be refused with an error that begins with the line at fault.
// Well-formed ones go through parsed(), and their steps are compared directly or as the keys that
// keys_of() picks out. Expected keys for Japanese text come from typing the same Shift-JIS on a
// VirtualPlatform, so no test spells them out. Most tests put this line first, because a scenario
// must begin with a start directive.
constexpr std::string_view start_line = "start 2024-05-10 20:00:00.00\n";

// Reports a parse error without ending the test, since only a void function can use ASSERT. The
// caller then gets whatever the parser left in `scenario`, so tests that index the script check
// its size first.
Scenario parsed(const std::string& text) {
  Scenario scenario;
  std::string error;
  EXPECT_TRUE(parse_scenario(text, scenario, error)) << error;
  return scenario;
}

// Leaves out the advances, so a test of typed text sees keys alone; their order is kept.
std::vector<Key> keys_of(const Scenario& scenario) {
  std::vector<Key> keys;
  for (const ScriptStep& step : scenario.script) {
    if (!step.is_advance) keys.push_back(step.key);
  }
  return keys;
}

// The platform queues typed text as the same ScriptStep entries the parser makes, so both sides
// can be compared key by key.
std::vector<Key> keys_of_sjis(std::string_view sjis) {
  VirtualPlatform platform;
  platform.type_text(sjis);
  std::vector<Key> keys;
  for (const ScriptStep& step : platform.script) keys.push_back(step.key);
  return keys;
}

TEST(SimScenario, MalformedScenariosNameTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string message;  // must appear in the error, which begins "line N: "
  };
  const std::string s(start_line);
  const Case cases[] = {
      {"", "line 1: the scenario has no start directive"},
      {"# only\n\n# comments\n", "line 3: the scenario has no start directive"},
      {"line taro\n" + s, "line 1: the scenario must begin with a start directive"},
      {"# c\n\nkey enter\n", "line 3: the scenario must begin with a start directive"},
      {s + "start 2024-05-10 20:00:00.00\n", "line 2: start may appear only once"},
      {s + "line a\nhello\n", "line 3: unknown directive \"hello\""},
      {s + "Line a\n", "line 2: unknown directive \"Line\""},
      {s + "linea\n", "line 2: unknown directive \"linea\""},
      {s + " line a\n", "line 2: a line must begin with start, line, text, key, advance or #"},
      {s + "   \n", "line 2: a line must begin with"},
      {s + "text\n", "line 2: text needs something to type"},
      {s + "text \n", "line 2: text needs something to type"},
      {s + "line \xFF\n", "line 2: text is not valid UTF-8"},
      {s + "line a\xE3\x81\n", "line 2: text is not valid UTF-8 (byte 2"},
      {s + "line \xC0\xAF\n", "line 2: text is not valid UTF-8"},
      {s + "line \xED\xA0\x80\n", "line 2: text is not valid UTF-8"},
      {s + "line ok\nline 😀\n", "line 3: character \"😀\" (U+1F600) cannot be typed"},
      {s + "text é\n", "line 2: character \"é\" (U+00E9) cannot be typed"},
      {s + "key\n", "line 2: key needs a key name"},
      {s + "key Enter\n", "line 2: unknown key name \"Enter\""},
      {s + "key ctrl-x\n", "line 2: unknown key name \"ctrl-x\""},
      {s + "key 0x1\n", "line 2: unknown key name \"0x1\""},
      {s + "key 0x1g\n", "line 2: unknown key name \"0x1g\""},
      {s + "key 0x100\n", "line 2: unknown key name \"0x100\""},
      {s + "key enter tab\n", "line 2: unknown key name \"enter tab\""},
      {s + "advance\n", "line 2: advance needs a number of seconds"},
      {s + "advance 1.234\n", "line 2: advance \"1.234\" has more than two decimals"},
      {s + "advance -1\n", "line 2: advance needs a number of seconds such as"},
      {s + "advance .5\n", "line 2: advance needs a number"},
      {s + "advance 5.\n", "line 2: advance needs a number"},
      {s + "advance 1e3\n", "line 2: advance needs a number"},
      {s + "advance 1,5\n", "line 2: advance needs a number"},
      {s + "advance 86400.01\n", "line 2: advance \"86400.01\" is more than a day"},
      {s + "advance 99999999999999999999999\n",
       "line 2: advance \"99999999999999999999999\" is more than a day"},
      {"start\n", "line 1: start needs a date and time written as YYYY-MM-DD HH:MM:SS.CC"},
      {"start 2024-05-10 20:00:00\n", "line 1: start needs a date and time written as"},
      {"start 2024/05/10 20:00:00.00\n", "line 1: start needs a date and time written as"},
      {"start 2024-05-10T20:00:00.00\n", "line 1: start needs a date and time written as"},
      {"start 20x4-05-10 20:00:00.00\n", "line 1: start needs digits"},
      {"start 2024-05-1a 20:00:00.00\n", "line 1: start needs digits"},
      {"start 2023-02-29 20:00:00.00\n", "line 1: start date \"2023-02-29\" is not a calendar date"},
      {"start 1900-02-29 20:00:00.00\n", "line 1: start date \"1900-02-29\" is not a calendar date"},
      {"start 2024-04-31 20:00:00.00\n", "line 1: start date \"2024-04-31\" is not a calendar date"},
      {"start 2024-13-01 20:00:00.00\n", "line 1: start date \"2024-13-01\" is not a calendar date"},
      {"start 2024-00-10 20:00:00.00\n", "line 1: start date"},
      {"start 2024-05-00 20:00:00.00\n", "line 1: start date"},
      {"start 0000-05-10 20:00:00.00\n", "line 1: start date"},
      {"start 2024-05-10 24:00:00.00\n", "line 1: start time \"24:00:00.00\" is not a time of day"},
      {"start 2024-05-10 23:60:00.00\n", "line 1: start time"},
      {"start 2024-05-10 23:59:60.00\n", "line 1: start time"},
      // The clock holds four-digit years only, and a run needs time after its
      // last advance: the last day of year 9999 is refused.
      {"start 9999-12-31 23:59:59.99\n", "line 1: the clock would reach 9999-12-31"},
      {"start 9999-12-31 00:00:00.00\n", "line 1: the clock would reach 9999-12-31"},
      {"start 9999-12-30 12:00:00.00\nline a\nadvance 43200\n", "line 3: the clock would reach 9999-12-31"},
      {"start 9999-12-30 12:00:00.00\n" + std::string("advance 86400\n"), "line 2: the clock would reach"},
  };
  // Both variables are new for each case, so an earlier error cannot satisfy a later check.
  for (const Case& c : cases) {
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(parse_scenario(c.text, scenario, error)) << c.text;
    // Position 0 means the error must start with the message, which may stop early: several cases
    // give only the first words.
    EXPECT_EQ(error.find(c.message), 0u) << "scenario:\n" << c.text << "\nerror: " << error;
  }
}

// The time of day is held as hundredths since midnight. 12:34:56.78 is 12 x 360000 + 34 x 6000 +
// 5678 = 4529678. The last case shows that extra blanks around the date and time are accepted.
TEST(SimScenario, StartSetsTheVirtualDateAndTimeWithHundredths) {
  const struct {
    std::string line;
    ClockReading reading;
  } cases[] = {
      {"start 2024-05-10 20:00:00.00", {2024, 5, 10, 7'200'000}},
      {"start 2024-02-29 23:59:59.99", {2024, 2, 29, 8'639'999}},
      {"start 2000-02-29 00:00:00.01", {2000, 2, 29, 1}},
      {"start   1999-12-31 12:34:56.78  ", {1999, 12, 31, 4'529'678}},
  };
  for (const auto& c : cases) {
    const Scenario scenario = parsed(c.line + "\n");
    EXPECT_EQ(scenario.start.year, c.reading.year) << c.line;
    EXPECT_EQ(scenario.start.month, c.reading.month) << c.line;
    EXPECT_EQ(scenario.start.day, c.reading.day) << c.line;
    EXPECT_EQ(scenario.start.hundredths, c.reading.hundredths) << c.line;
    // The start line sets the clock and queues no step.
    EXPECT_TRUE(scenario.script.empty());
  }
}

// One blank separates the directive from its text, and any further blank is typed: "line" with two
// blanks after it types one. Blanks at the end are typed too, and # starts a comment only at the
// beginning of a line.
TEST(SimScenario, LineTypesEverythingAfterTheSingleBlankThenEnter) {
  const Key enter = control_key(keys::enter);
  const struct {
    std::string line;
    std::string_view typed;  // Shift-JIS
  } cases[] = {
      {"line", ""},
      {"line ", ""},
      {"line  ", " "},
      {"line たろう ", "たろう "_sj},
      {"line  a,\"b\" ", " a,\"b\" "},
      {"line ｱｲ１/E", "ｱｲ１/E"_sj},
      {"line # not a comment", "# not a comment"},
  };
  for (const auto& c : cases) {
    // The case lists only the typed text; the Enter that a line directive adds is appended here.
    std::vector<Key> expected = keys_of_sjis(c.typed);
    expected.push_back(enter);
    EXPECT_EQ(keys_of(parsed(std::string(start_line) + c.line + "\n")), expected) << c.line;
  }
}

// The blank before the line end is part of the text, and no Enter follows it.
TEST(SimScenario, TextTypesWithoutEnter) {
  EXPECT_EQ(keys_of(parsed(std::string(start_line) + "text 会議 \n")), keys_of_sjis("会議 "_sj));
}

// Besides the names, a code can be given as 0x and two hex digits, with x and digits in either
// case. It gives a control key even for 0x41, the code of a printable letter.
TEST(SimScenario, KeyNamesGiveTheLineInputCodes) {
  const std::pair<std::string_view, std::uint8_t> cases[] = {
      {"enter", 0x0D},  {"backspace", 0x08}, {"delete", 0x7F}, {"left", 0x1D},   {"right", 0x1C},
      {"ctrl-k", 0x0B}, {"ctrl-n", 0x0E},    {"ctrl-e", 0x05}, {"ctrl-u", 0x15}, {"ctrl-b", 0x02},
      {"ctrl-f", 0x06}, {"tab", 0x09},       {"ctrl-r", 0x12}, {"ctrl-t", 0x14}, {"linefeed", 0x0A},
      {"break", 0x03},  {"0x00", 0x00},      {"0xfF", 0xFF},   {"0X81", 0x81},   {"0x41", 0x41},
  };
  for (const auto& [name, code] : cases) {
    const std::vector<Key> keys =
        keys_of(parsed(std::string(start_line) + "key " + std::string(name) + "\n"));
    // Comparing whole vectors also proves that a key directive queues exactly one key.
    EXPECT_EQ(keys, std::vector<Key>{control_key(code)}) << name;
  }
}

// The fractions must not pass through rounding: in binary floating point 0.29 x 100 comes out just
// under 29 and would be cut to 28. One decimal counts as tenths, so 0.1 is 10, and leading zeros
// are allowed. 86400 is the largest advance accepted.
TEST(SimScenario, AdvanceIsExactInHundredths) {
  const std::pair<std::string_view, long long> cases[] = {
      {"0", 0},
      {"5", 500},
      {"0.1", 10},
      {"0.01", 1},
      {"12.25", 1225},
      {"0.29", 29},
      {"1.05", 105},
      {"007.50", 750},
      {"900", 90'000},
      {"86400", 8'640'000},
      {"86400.00", 8'640'000},
  };
  for (const auto& [seconds, hundredths] : cases) {
    const Scenario scenario = parsed(std::string(start_line) + "advance " + std::string(seconds) + "\n");
    // Stops the test here if the step is absent, as the next lines index it.
    ASSERT_EQ(scenario.script.size(), 1u) << seconds;
    EXPECT_TRUE(scenario.script[0].is_advance);
    EXPECT_EQ(scenario.script[0].advance_hundredths, hundredths) << seconds;
  }
}

// Mixes comments, blank lines and both kinds of line end. "line a" gives two steps, the advance,
// the tab and the bare "line" one each, so five in all; "#line b" gives none.
TEST(SimScenario, DirectivesFormOneQueueInOrder) {
  const Scenario scenario = parsed(
      "# a comment before start\n\nstart 2024-05-10 20:00:00.00\r\nline a\r\n#line b\n\nadvance 1\nkey "
      "tab\nline");
  ASSERT_EQ(scenario.script.size(), 5u);
  EXPECT_EQ(scenario.script[0].key, (Key{'a', 0}));  // the CR of a CRLF file is no Enter
  EXPECT_EQ(scenario.script[1].key, control_key(keys::enter));
  EXPECT_TRUE(scenario.script[2].is_advance);
  EXPECT_EQ(scenario.script[2].advance_hundredths, 100);
  EXPECT_EQ(scenario.script[3].key, control_key(keys::tab));
  EXPECT_EQ(scenario.script[4].key, control_key(keys::enter));  // last line without a newline
}

}  // namespace
}  // namespace rtconf::sim
