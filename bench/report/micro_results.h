// SPDX-License-Identifier: MIT
#pragma once
// Runs the registered micro-benchmarks in this process and keeps the
// medians of their repetitions.

#include <map>
#include <string>

namespace rtconf::bench {

struct MicroResult {
  double real_ns = 0;                      // per iteration
  std::map<std::string, double> counters;  // items_per_second and the cases' own
};

// `smoke`: one quick pass of each case, only to show that it works.
std::map<std::string, MicroResult> run_micro_benchmarks(bool smoke, int repetitions);

}  // namespace rtconf::bench
