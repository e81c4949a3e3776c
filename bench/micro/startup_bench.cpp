// SPDX-License-Identifier: MIT
// Start-up on the virtual platform: the screen prepared and every phrase
// list read from the store, as the program does before the handle prompt;
// and the compiling of a phrase pack that --phrases does before that.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "conference/conference.h"
#include "flow/startup.h"
#include "phrases/phrase_source.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

void BM_PhraseStoreLoad(benchmark::State& state) {
  VirtualPlatform platform;
  for (auto _ : state) {
    // A fresh conference each time: the lists start empty, as in a new run.
    auto conference = std::make_unique<Conference>();
    conference->clock = [&] { return platform.read_clock(); };
    start_up(*conference);
    benchmark::DoNotOptimize(conference->lists);
  }
}
BENCHMARK(BM_PhraseStoreLoad);

// What --phrases adds to the start: a pack the size of the built-in one
// parsed, checked and compiled into its records.
void BM_PhrasePackCompile(benchmark::State& state) {
  const std::string_view source = shipped_phrase_source();
  for (auto _ : state) {
    PhraseCompilation compiled = compile_phrase_source(source);
    benchmark::DoNotOptimize(compiled.store);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_PhrasePackCompile);

}  // namespace

}  // namespace rtconf::bench
