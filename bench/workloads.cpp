// SPDX-License-Identifier: MIT
#include "workloads.h"

#include <memory>
#include <string_view>

#include "flow/player_alone.h"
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
  std::string lead;                  // scenario lines run first and not counted
  std::string measured;              // the lines whose output is counted
  bool repaint = false;              // count instead a whole repaint of the screen the run leaves
  std::vector<ScriptKey> keys = {};  // a key script: `measured` is made of them
  std::string line = {};             // the line it leaves in the input row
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

// The keys of GNU readline for the line editor's: it always inserts, ends
// the line with Ctrl+E (Ctrl+N is the next history line) and moves by words
// with Meta+B and Meta+F.
ScriptKey text(std::string_view utf8) { return {"text " + std::string(utf8) + "\n", std::string(utf8)}; }
ScriptKey key(std::string_view name, std::string_view readline) {
  return {"key " + std::string(name) + "\n", std::string(readline)};
}
const ScriptKey backspace = key("backspace", "\x7f"), left = key("left", "\x1b[D"),
                insert_mode = {"key ctrl-r\n", ""}, end = key("ctrl-n", "\x05"),
                word_back = key("ctrl-b",
                                "\x1b"
                                "b"),
                word_on = key("ctrl-f",
                              "\x1b"
                              "f"),
                clear = key("ctrl-u", "\x15");

std::vector<ScriptKey> times(int n, const ScriptKey& k) {
  return std::vector<ScriptKey>(static_cast<std::size_t>(n), k);
}

std::vector<ScriptKey> joined(std::initializer_list<std::vector<ScriptKey>> parts) {
  std::vector<ScriptKey> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A line begun and thrown away, a typo rubbed out and typed again, a word
// put in five characters back, then the end and two words back and on.
std::vector<ScriptKey> corrections(std::string_view thrown, std::string_view typo, std::string_view fix,
                                   int back, std::string_view word) {
  return joined({{text(thrown), clear, text(typo)},
                 times(2, backspace),
                 {text(fix)},
                 times(back, left),
                 {insert_mode, text(word), end},
                 times(2, word_back),
                 times(2, word_on)});
}

Workload key_script(std::string_view name, std::string_view short_name, std::vector<ScriptKey> keys,
                    std::string_view line) {
  std::string measured;
  for (const ScriptKey& k : keys) measured += k.scenario;
  return {name, short_name, std::string(signed_on), measured, false, std::move(keys), std::string(line)};
}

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
      key_script("key script: ASCII corrections", "ascii-edits",
                 corrections("see you tomorrow", "see you todya", "ay", 5, "late "), "see you late today"),
      key_script("key script: Japanese corrections", "japanese-edits",
                 corrections("こんばんわ", "今週の回はよかつ", "かった", 4, "本当に"),
                 "今週の回は本当によかった"),
      key_script(
          "key script: Backspace x4 in mid-line", "backspaces",
          joined({{text("see you late today at the candy shop")}, times(10, left), times(4, backspace)}),
          "see you late today at candy shop"),
  };
}

// The input row's text at the end, in UTF-8 (the renderer's own glyphs).
std::string input_row_text(const Console& console) {
  GlyphTable glyphs = make_glyph_table(Codeset::utf8);
  std::string text;
  for (const ShownCell& cell : desired_row(console, input_row)) {
    if (cell.cell.kind == CellKind::single) text += single_glyph(glyphs, cell.cell.lead).text();
    if (cell.cell.kind == CellKind::lead_half)
      text += double_glyph(glyphs, cell.cell.lead, cell.cell.trail).text();
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

WorkloadBytes run(const Workload& w) {
  WorkloadBytes result;
  result.name = std::string(w.name);
  result.short_name = std::string(w.short_name);
  result.keys = w.keys;
  result.line = w.line;
  sim::Scenario scenario;
  if (!sim::parse_scenario(std::string(start_line) + w.lead + w.measured, scenario, result.error))
    return result;
  auto platform = std::make_unique<RenderedVirtualPlatform>();
  platform->keys_and_clock.clock = scenario.start;
  platform->keys_and_clock.script = scenario.script;
  platform->from_key = keys_in(w.lead);
  platform->to_key = platform->from_key + keys_in(w.measured);
  platform->measure_bound = true;
  render_forget(platform->renderer);  // the terminal session has sent the set-up
  auto conference = std::make_unique<Conference>();
  auto player = std::make_unique<PlayerAlone>(*platform);
  run_conference(*conference, *player);
  platform->show();
  if (w.repaint) {
    // As after a resize: the session sends the set-up again, then the
    // platform draws the model on the cleared screen.
    result.output = std::string(terminal_setup);
    render_redraw(platform->renderer, player->me.screen);
    result.output += platform->renderer.out;
    LowerBound fresh;
    bound_wait(fresh, player->me.screen);  // the rows that differ from a blank screen
    result.bound = terminal_setup.size() + fresh.bytes;
  } else {
    const std::size_t from = w.lead.empty() ? 0 : platform->from_byte;
    const std::size_t to = std::min(platform->to_byte, platform->sent.size());
    result.output = platform->sent.substr(from, to - from);
    const std::size_t bound_to =
        platform->to_byte == std::string::npos ? platform->bound.bytes : platform->to_bound;
    result.bound = bound_to - (w.lead.empty() ? 0 : platform->from_bound);
  }
  result.sent = result.output.size();
  result.visible = visible_bytes(result.output);
  if (!w.line.empty() && input_row_text(player->me.screen) != w.line)
    result.error = "the input row shows \"" + input_row_text(player->me.screen) + "\"";
  return result;
}

}  // namespace

std::vector<WorkloadBytes> measure_workloads() {
  std::vector<WorkloadBytes> results;
  for (const Workload& w : workloads()) results.push_back(run(w));
  return results;
}

}  // namespace rtconf::bench
