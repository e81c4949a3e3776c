// SPDX-License-Identifier: MIT
// A whole fifteen-minute conference of fifty chat lines through rtconf-sim's
// code path: scenario parsing, the run, and the formatted result.

#include <benchmark/benchmark.h>

#include <string>

#include "micro/bench_fixtures.h"
#include "sim/run_sim.h"

namespace rtconf::bench {

namespace {

void BM_WholeConference(benchmark::State& state) {
  const std::string scenario = fifty_line_scenario();
  std::string out;
  std::string err;
  for (auto _ : state) {
    out.clear();
    if (sim::run_sim(scenario, out, err) != 0) {
      state.SkipWithError(err.c_str());
      break;
    }
    benchmark::DoNotOptimize(out);
  }
  state.counters["output_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_WholeConference)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rtconf::bench
