// Start-up on the virtual platform: the screen prepared and every phrase
// list read from the store, as the program does before the handle prompt.

#include <benchmark/benchmark.h>

#include <memory>

#include "conference/conference.h"
#include "flow/startup.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

void BM_PhraseStoreLoad(benchmark::State& state) {
  VirtualPlatform platform;
  for (auto _ : state) {
    // A fresh conference each time: the lists start empty, as in a new run.
    auto conference = std::make_unique<Conference>();
    conference->console.platform = &platform;
    start_up(*conference);
    benchmark::DoNotOptimize(conference->lists);
  }
}
BENCHMARK(BM_PhraseStoreLoad);

}  // namespace

}  // namespace rtconf::bench
