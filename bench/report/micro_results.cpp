// SPDX-License-Identifier: MIT
#include "report/micro_results.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace rtconf::bench {

namespace {

// Keeps the "median" aggregate of each case (every run, in a smoke pass).
class MedianCollector final : public benchmark::BenchmarkReporter {
 public:
  explicit MedianCollector(bool take_every_run) : take_every_run_(take_every_run) {}
  std::map<std::string, MicroResult> results;

  // Returning false here would keep the library from running the cases.
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool wanted = take_every_run_
                              ? run.run_type == Run::RT_Iteration
                              : run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!wanted || run.error_occurred) continue;
      // The bare function name is the key, without the suffixes the library adds for repetitions,
      // so lookups can use the name given to BENCHMARK.
      MicroResult& r = results[run.run_name.function_name];
      // The adjusted time is per iteration in the case's own unit: 3.2 from a case in milliseconds
      // is stored as 3,200,000 ns.
      r.real_ns = run.GetAdjustedRealTime() * to_ns(run.time_unit);
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
    }
  }

 private:
  static double to_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  bool take_every_run_;
};

}  // namespace

std::map<std::string, MicroResult> run_micro_benchmarks(bool smoke, int repetitions) {
  std::vector<std::string> args = {"rtconf-bench-report"};
  // One short run gives no aggregates, which is why the collector takes plain iteration runs in
  // this mode.
  if (smoke) {
    args.push_back("--benchmark_min_time=0");
  } else {
    args.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    args.push_back("--benchmark_report_aggregates_only=true");
  }
  std::vector<char*> argv;
  // Filled only once args is complete: a later push_back could move the strings and leave these
  // pointers dangling. args also has to outlive the calls that read argv.
  for (std::string& a : args) argv.push_back(a.data());
  int argc = static_cast<int>(argv.size());
  benchmark::Initialize(&argc, argv.data());
  MedianCollector collector(smoke);
  benchmark::RunSpecifiedBenchmarks(&collector);
  return collector.results;
}

}  // namespace rtconf::bench
