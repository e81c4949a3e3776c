#pragma once
// SPDX-License-Identifier: MIT
// The workloads whose terminal bytes `make bench` reports, per visible byte
// and against the fewest bytes that follow the same screens: each runs the
// whole program on the virtual clock with the real renderer drawing into
// memory, so the figures are exact and the same on every run.

#include <string>
#include <vector>

namespace rtconf::bench {

// One step of a key script: the keys as a scenario gives them to rtconf,
// and the bytes a terminal sends for the same keys to GNU readline.
struct ScriptKey {
  std::string scenario;
  std::string readline;
};

struct WorkloadBytes {
  std::string name;
  std::string short_name;       // one word, for a file name
  std::size_t sent = 0;         // every byte the terminal was sent during the workload
  std::size_t visible = 0;      // those left once escape sequences and controls are out
  std::size_t bound = 0;        // the fewest bytes that show the same screens (lower_bound.h)
  std::string error;            // the scenario did not parse, or the input row is not the line expected
  std::string output;           // the bytes themselves, for a closer look
  std::vector<ScriptKey> keys;  // a key script's keys, for a run through readline; else empty
  std::string line;             // the line a key script leaves in the input row (UTF-8)
  double ratio() const { return visible > 0 ? static_cast<double>(sent) / static_cast<double>(visible) : 0; }
  double over_bound() const { return bound > 0 ? static_cast<double>(sent) / static_cast<double>(bound) : 0; }
};

// Sign-on, a whole conference, lists, typing with edits, long lines that
// wrap, a resize repaint and three key scripts of corrections in the input
// row; each counts only its own part of the run.
std::vector<WorkloadBytes> measure_workloads();

}  // namespace rtconf::bench
