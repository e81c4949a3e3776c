#pragma once
// SPDX-License-Identifier: MIT
// The workloads whose terminal bytes per visible byte `make bench` reports:
// each runs the whole program on the virtual clock with the real renderer
// drawing into memory, so the figures are exact and the same on every run.

#include <string>
#include <vector>

namespace rtconf::bench {

struct WorkloadBytes {
  std::string name;
  std::string short_name;   // one word, for a file name
  std::size_t sent = 0;     // every byte the terminal was sent during the workload
  std::size_t visible = 0;  // those left once escape sequences and controls are out
  std::string error;        // the scenario did not parse
  std::string output;       // the bytes themselves, for a closer look
  double ratio() const { return visible > 0 ? static_cast<double>(sent) / static_cast<double>(visible) : 0; }
};

// Sign-on, a whole conference, lists, typing with edits, long lines that
// wrap, and a resize repaint; each counts only its own part of the run.
std::vector<WorkloadBytes> measure_workloads();

}  // namespace rtconf::bench
