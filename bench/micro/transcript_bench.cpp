// SPDX-License-Identifier: MIT
// The printer's per-character cost on the virtual platform: the console
// model, the printer's bookkeeping and the pause draws, with no real pause.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "micro/bench_fixtures.h"
#include "screen/print_sinks.h"
#include "services/text.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

// Prints one sample line per iteration and reports characters and
// allocations; returns the number of characters printed.
long print_measured_lines(benchmark::State& state, Console& console, Transcript& transcript, Random& random) {
  long characters = 0;
  const std::uint64_t before = allocations_so_far();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view line = sample_line(i++);
    PacedScreen screen(console, transcript);
    print_text(screen, random, line);
    print_line_end(screen, random);
    characters += char_count(line);
  }
  state.SetItemsProcessed(characters);
  report_allocations(state, before, characters);
  return characters;
}

void BM_TranscriptCharacter(benchmark::State& state) {
  VirtualPlatform platform;
  Console console;
  console.platform = &platform;
  Transcript transcript;
  Random random;
  // Fill the transcript first, so every measured line also scrolls.
  print_sample_lines(console, transcript, random, 2000);
  print_measured_lines(state, console, transcript, random);
}
BENCHMARK(BM_TranscriptCharacter);

void BM_RendererCharacter(benchmark::State& state) {
  RenderSinkPlatform platform(Codeset::utf8);
  Console console;
  console.platform = &platform;
  Transcript transcript;
  Random random;
  print_sample_lines(console, transcript, random, 2000);  // also fills the glyph cache
  const std::uint64_t bytes_before = platform.bytes;
  const long characters = print_measured_lines(state, console, transcript, random);
  state.counters["bytes_per_char"] =
      characters > 0 ? static_cast<double>(platform.bytes - bytes_before) / static_cast<double>(characters)
                     : 0;
}
BENCHMARK(BM_RendererCharacter);

}  // namespace

}  // namespace rtconf::bench
