// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the micro-benchmarks: a printer on the virtual platform,
// sample transcript lines, and a platform that renders into memory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// The real renderer on a memory sink: what a terminal would be sent.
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
    render_cells(renderer, console);
    take();
  }

 private:
  // As the terminal platform does, the cursor is placed before each wait.
  bool waited() {
    render_cursor(renderer);
    take();
    return false;
  }
  void take() {
    bytes += renderer.out.size();
    renderer.out.clear();
  }
};

// The virtual platform's keys, clock and pauses, with the real renderer
// showing every update into memory; it notes how much had been sent when
// the program asked for key number `from_key` and `to_key`.
class RenderedVirtualPlatform final : public Platform {
 public:
  VirtualPlatform keys_and_clock;
  Renderer renderer = make_renderer(Codeset::utf8);
  std::string sent;  // everything the terminal would have been sent
  std::size_t keys_asked = 0;
  std::size_t from_key = 0, to_key = 0;
  std::size_t from_byte = 0, to_byte = std::string::npos;

  bool read_key(Key& key) override {
    place_cursor();
    if (keys_asked == from_key) from_byte = sent.size();
    if (keys_asked == to_key) to_byte = sent.size();
    ++keys_asked;
    return keys_and_clock.read_key(key);
  }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return keys_and_clock.read_clock(); }
  bool pause(int units) override {
    place_cursor();
    return keys_and_clock.pause(units);
  }
  bool wait_clock_tick() override {
    place_cursor();
    return keys_and_clock.wait_clock_tick();
  }
  void beep() override { sent += '\a'; }
  void present(const Console& console) override {
    render_cells(renderer, console);
    sent += renderer.out;
    renderer.out.clear();
  }

 private:
  // As the terminal platform does, the cursor is placed before each wait.
  void place_cursor() {
    render_cursor(renderer);
    sent += renderer.out;
    renderer.out.clear();
  }
};

}  // namespace rtconf::bench
