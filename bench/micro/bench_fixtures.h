// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the micro-benchmarks: a printer on the virtual platform,
// sample transcript lines, and a platform that renders into memory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "lower_bound.h"
#include "screen/console.h"
#include "screen/transcript.h"
#include "sim/virtual_platform.h"
#include "terminal/renderer.h"

namespace rtconf::bench {

// Conference lines like the crowd's: mostly two-byte text, some ASCII.
std::string_view sample_line(std::size_t i);
constexpr std::size_t sample_line_count = 4;

// Prints sample lines until at least `characters` characters went out;
// returns how many did. Each line ends with a line end, so the transcript
// scrolls as in a conference.
long print_sample_lines(Console& console, Transcript& transcript, Random& random, long characters);

// Sets the allocations-per-character counter from a count taken before the loop.
void report_allocations(benchmark::State& state, std::uint64_t before, long characters);

// Fifty chat lines 18.5 seconds apart: the time runs out near the end and
// the closing ceremony follows, so a run covers a conference end to end.
std::string fifty_line_scenario();

// The real renderer on a memory sink: what a terminal would be sent. As the
// terminal platform does, updates are drawn before each wait.
class RenderSinkPlatform final : public Platform {
 public:
  explicit RenderSinkPlatform(Codeset codeset) : renderer(make_renderer(codeset)) {}
  Renderer renderer;
  std::uint64_t bytes = 0;  // everything the renderer produced

  bool read_key(Key&) override { return false; }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return {}; }
  bool pause(int) override { return waited(); }
  bool wait_clock_tick() override { return waited(); }
  void beep() override {}
  void present(const Console& console) override {
    console_ = &console;
    render_note(renderer, console);
  }

 private:
  const Console* console_ = nullptr;
  bool waited() {
    if (console_ != nullptr) render_cells(renderer, *console_);
    bytes += renderer.out.size();
    renderer.out.clear();
    return false;
  }
};

// The virtual platform's keys, clock and pauses, with the real renderer
// drawing into memory before each wait, as the terminal platform does; it
// notes how much had been sent when the program asked for key number
// `from_key` and `to_key`.
class RenderedVirtualPlatform final : public Platform {
 public:
  VirtualPlatform keys_and_clock;
  Renderer renderer = make_renderer(Codeset::utf8);
  std::string sent;  // everything the terminal would have been sent
  // The fewest bytes that show the same screens; kept only when asked, as it costs.
  bool measure_bound = false;
  LowerBound bound;
  std::size_t keys_asked = 0;
  std::size_t from_key = 0, to_key = 0;
  std::size_t from_byte = 0, to_byte = std::string::npos;
  std::size_t from_bound = 0, to_bound = 0;

  bool read_key(Key& key) override {
    show();
    if (keys_asked == from_key) from_byte = sent.size(), from_bound = bound.bytes;
    if (keys_asked == to_key) to_byte = sent.size(), to_bound = bound.bytes;
    ++keys_asked;
    return keys_and_clock.read_key(key);
  }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return keys_and_clock.read_clock(); }
  bool pause(int units) override {
    show();
    return keys_and_clock.pause(units);
  }
  bool wait_clock_tick() override {
    show();
    return keys_and_clock.wait_clock_tick();
  }
  void beep() override { sent += '\a'; }
  void present(const Console& console) override {
    console_ = &console;
    render_note(renderer, console);
    if (measure_bound) bound_note(bound, console);
  }
  // The program's last updates, which no wait followed; `console` must still be there.
  void show() {
    if (console_ == nullptr) return;
    render_cells(renderer, *console_);
    if (measure_bound) bound_wait(bound, *console_);
    sent += renderer.out;
    renderer.out.clear();
  }

 private:
  const Console* console_ = nullptr;
};

}  // namespace rtconf::bench
