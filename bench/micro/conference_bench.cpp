// A whole fifteen-minute conference of fifty chat lines through rtconf-sim's
// code path: scenario parsing, the run, and the formatted result.

#include <benchmark/benchmark.h>

#include <string>

#include "sim/run_sim.h"

namespace rtconf::bench {

namespace {

// Fifty chat lines 18.5 seconds apart: the time runs out near the end and
// the closing ceremony follows, so the run covers a conference end to end.
std::string fifty_line_scenario() {
  std::string s = "start 2024-05-17 21:00:00.00\nline ベンチ\nline 1\n";
  for (int i = 1; i <= 50; ++i) {
    s += "line こんばんは、" + std::to_string(i) + "回目の発言です\n";
    s += "advance 18.5\n";
  }
  return s;
}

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
