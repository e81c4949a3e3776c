// SPDX-License-Identifier: MIT
#include <algorithm>
#include <string>

#include "services/text.h"
#include "sim/scenario.h"
#include "sim/scenario_fields.h"

namespace rtconf::sim {

namespace {

// The scenario is a reference to the caller's object, so steps queued before a faulty line stay in
// it after a failure.
struct ParseState {
  Scenario& scenario;
  bool started = false;
  ClockReading moment;  // the start plus every advance so far
};

// The clock holds four-digit years only. A run needs time of its own after
// the last advance, so the scenario must leave the whole last day free.
std::string check_headroom(const ClockReading& moment) {
  // Testing for this one day is enough: the check runs after the start and after each advance, and
  // one advance is at most a day, so the clock cannot jump over 31 December unnoticed.
  const bool last_day = moment.year == last_clock_year && moment.month == 12 && moment.day == 31;
  if (!last_day) return {};
  return "the clock would reach " + std::to_string(last_clock_year) +
         "-12-31, its last day; start (and advance) so that the run stays before it";
}

// The argument of a directive with a fixed-form argument: the rest of the
// line with its surrounding blanks removed.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Only spaces count as blanks; a tab stays in the argument. The last non-blank is sure to exist,
  // since a first one was found: "  5 " has both at 2, giving length 1.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void type_sjis(Scenario& scenario, std::string_view sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto len = static_cast<std::size_t>(char_length_at(sjis, pos));
    // A two-byte character becomes one key press with its second byte in trail, so the program
    // never meets half a character.
    Key key{static_cast<std::uint8_t>(sjis[pos]), 0};
    if (len == 2) key.trail = static_cast<std::uint8_t>(sjis[pos + 1]);
    scenario.script.push_back(ScriptStep{false, key, 0});
    pos += len;
  }
}

void press(Scenario& scenario, std::uint8_t code) {
  scenario.script.push_back(ScriptStep{false, control_key(code), 0});
}

// `line` and `text`: everything after the single blank that follows the word.
std::string typed(Scenario& scenario, std::string_view rest, bool then_enter) {
  // Just one blank is dropped, so further blanks are typed: "line  hi" types " hi" and then Enter.
  // A bare "line" has an empty rest and presses Enter alone.
  if (!rest.empty()) rest.remove_prefix(1);  // rest begins with the blank after the word
  if (!then_enter && rest.empty()) return "text needs something to type (use \"line\" for Enter alone)";
  std::string sjis;
  // The whole text is converted before anything is queued, so a line with an untypable character
  // adds no keys.
  if (std::string error = sjis_for_typing(rest, sjis); !error.empty()) return error;
  type_sjis(scenario, sjis);
  if (then_enter) press(scenario, keys::enter);
  return {};
}

std::string directive(ParseState& state, std::string_view word, std::string_view rest) {
  Scenario& scenario = state.scenario;
  if (word == "start") {
    if (state.started) return "start may appear only once, as the first directive";
    state.started = true;
    if (std::string error = parse_start(trimmed(rest), scenario.start); !error.empty()) return error;
    state.moment = scenario.start;
    return check_headroom(state.moment);
  }
  // The word is empty when the line starts with a blank, because parse_line cuts at the first one.
  // A line of blanks alone therefore is an error, unlike an empty line.
  if (word.empty()) return "a line must begin with start, line, text, key, advance or #, not a blank";
  const bool known = word == "line" || word == "text" || word == "key" || word == "advance";
  // Tested before the missing start, so a misspelt "strat" on the first line is reported as
  // unknown.
  if (!known) return "unknown directive \"" + std::string(word) + "\" (start, line, text, key or advance)";
  if (!state.started)
    return "the scenario must begin with a start directive, before \"" + std::string(word) + "\"";
  if (word == "line") return typed(scenario, rest, true);
  if (word == "text") return typed(scenario, rest, false);
  const std::string_view argument = trimmed(rest);
  if (word == "key") {
    std::uint8_t code = 0;
    if (argument.empty()) return "key needs a key name";
    if (std::string error = parse_key_name(argument, code); !error.empty()) return error;
    press(scenario, code);
    return {};
  }
  long long hundredths = 0;
  if (argument.empty()) return "advance needs a number of seconds";
  if (std::string error = parse_seconds(argument, hundredths); !error.empty()) return error;
  scenario.script.push_back(ScriptStep{true, {}, hundredths});
  // This follows the clock through the scripted advances only. The time that passes in tick waits
  // during the run is not counted, which is why check_headroom keeps a day in reserve.
  state.moment = clock_advanced(state.moment, hundredths);
  return check_headroom(state.moment);
}

std::string parse_line(ParseState& state, std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // tolerate CRLF files
  // A # starts a comment only in the first column; "line # hi" types "# hi".
  if (line.empty() || line[0] == '#') return {};
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  // The rest keeps its leading blank: typed removes exactly one, while the other directives trim
  // it.
  const std::string_view rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank);
  return directive(state, word, rest);
}

}  // namespace

bool parse_scenario(std::string_view text, Scenario& scenario, std::string& error) {
  // Clears whatever the caller's object held, so a reused one does not carry over old steps.
  scenario = Scenario{};
  ParseState state{scenario, false, scenario.start};
  int number = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // A last line without a newline ends at the end of the text. After a final newline pos equals
    // the size, so no extra empty line is counted.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    ++number;
    if (std::string what = parse_line(state, text.substr(pos, end - pos)); !what.empty()) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    }
    pos = end + 1;
  }
  if (!state.started) {
    // An empty text has no lines, so the number is raised to 1; otherwise the last line is named.
    error = "line " + std::to_string(std::max(number, 1)) + ": the scenario has no start directive";
    return false;
  }
  return true;
}

}  // namespace rtconf::sim
