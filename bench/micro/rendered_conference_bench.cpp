// SPDX-License-Identifier: MIT
// A whole conference of fifty chat lines shown through the real renderer:
// its cost (its bytes per visible byte are among the report's workloads).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "flow/player_alone.h"
#include "micro/bench_fixtures.h"
#include "sim/scenario.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

void BM_RenderedConference(benchmark::State& state) {
  sim::Scenario scenario;
  std::string error;
  if (!sim::parse_scenario(fifty_line_scenario(), scenario, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto platform = std::make_unique<RenderedVirtualPlatform>();
    platform->keys_and_clock.clock = scenario.start;
    platform->keys_and_clock.script = scenario.script;
    render_forget(platform->renderer);
    auto conference = std::make_unique<Conference>();
    auto player = std::make_unique<PlayerAlone>(*platform);
    run_conference(*conference, *player);
    benchmark::DoNotOptimize(platform->sent.data());
  }
}
BENCHMARK(BM_RenderedConference)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rtconf::bench
