// SPDX-License-Identifier: MIT
#include "workloads.h"

#include <memory>
#include <string_view>

#include "flow/run_conference.h"
#include "micro/bench_fixtures.h"
#include "sim/scenario.h"
#include "sim/virtual_platform.h"
#include "terminal/renderer.h"
#include "terminal/screen_modes.h"
#include "visible_text.h"

namespace rtconf::bench {

namespace {

struct Workload {
  std::string_view name;
  std::string_view short_name;
  std::string lead;      // scenario lines run first and not counted
  std::string measured;  // the lines whose output is counted
  bool repaint = false;  // count instead a whole repaint of the screen the run leaves
};

constexpr std::string_view start_line = "start 2024-05-17 21:00:00.00\n";
constexpr std::string_view signed_on = "line ベンチ\nline 1\n";
constexpr std::string_view opened = "line こんばんは\nadvance 20\n";

std::size_t keys_in(const std::string& scenario_lines) {
  sim::Scenario s;
  std::string error;
  sim::parse_scenario(std::string(start_line) + scenario_lines, s, error);
  std::size_t keys = 0;
  for (const ScriptStep& step : s.script) keys += step.is_advance ? 0 : 1;
  return keys;
}

std::string repeated(int times, std::string_view lines) {
  std::string out;
  for (int i = 0; i < times; ++i) out += lines;
  return out;
}

// A line typed with the corrections that come while typing: two characters
// rubbed out and written again, a word put in further back, the cursor sent
// to the end, and a second line begun, thrown away and typed anew.
constexpr std::string_view edited_line =
    "text /HA 今週のぼんぼりは良かつ\nkey backspace\nkey backspace\ntext かった\n"
    "key left\nkey left\nkey left\nkey left\nkey left\nkey ctrl-r\ntext 本当に\nkey ctrl-r\n"
    "key ctrl-n\ntext ！\nkey enter\n"
    "text こんばんわ\nkey ctrl-u\ntext /HA ふくろう屋のファン\nkey ctrl-b\nkey ctrl-e\n"
    "text 常連さん\nkey enter\n";

std::vector<Workload> workloads() {
  const std::string sign_on(signed_on);
  const std::string long_line =
      "line " + repeated(6, "今週の駄菓子屋、ぼんぼりの台詞がよかった。") + "ｷﾀｰ!!\nadvance 20\n";
  return {
      {"sign-on", "sign-on", "", sign_on},
      {"whole conference", "conference", "", fifty_line_scenario().substr(start_line.size())},
      {"lists (/U and /? six times each)", "lists", sign_on + std::string(opened),
       repeated(6, "line /U\nline /?\n")},
      {"typing with edits", "typing", sign_on, repeated(4, edited_line)},
      {"long lines that wrap", "wrapping", sign_on + std::string(opened), repeated(3, long_line)},
      {"resize repaint", "repaint", sign_on + std::string(opened) + "line /U\n", "", true},
  };
}

WorkloadBytes run(const Workload& w) {
  WorkloadBytes result;
  result.name = std::string(w.name);
  result.short_name = std::string(w.short_name);
  sim::Scenario scenario;
  if (!sim::parse_scenario(std::string(start_line) + w.lead + w.measured, scenario, result.error))
    return result;
  auto platform = std::make_unique<RenderedVirtualPlatform>();
  platform->keys_and_clock.clock = scenario.start;
  platform->keys_and_clock.script = scenario.script;
  platform->from_key = keys_in(w.lead);
  platform->to_key = platform->from_key + keys_in(w.measured);
  render_forget(platform->renderer);  // the terminal session has sent the set-up
  auto conference = std::make_unique<Conference>();
  conference->console.platform = platform.get();
  run_conference(*conference);
  std::string repaint;
  std::string_view part;
  if (w.repaint) {
    // As after a resize: the session sends the set-up again, then the
    // platform draws the model on the cleared screen.
    repaint = std::string(terminal_setup);
    render_redraw(platform->renderer, conference->console);
    repaint += platform->renderer.out;
    part = repaint;
  } else {
    const std::size_t from = w.lead.empty() ? 0 : platform->from_byte;
    const std::size_t to = std::min(platform->to_byte, platform->sent.size());
    part = std::string_view(platform->sent).substr(from, to - from);
  }
  result.output = std::string(part);
  result.sent = part.size();
  result.visible = visible_bytes(part);
  return result;
}

}  // namespace

std::vector<WorkloadBytes> measure_workloads() {
  std::vector<WorkloadBytes> results;
  for (const Workload& w : workloads()) results.push_back(run(w));
  return results;
}

}  // namespace rtconf::bench
