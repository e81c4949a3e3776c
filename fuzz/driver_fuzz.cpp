// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to rtconf-sim as a scenario: whatever its parser
// accepts must play to an end on the virtual console without a fault, and a
// refused one must produce no output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/run_sim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out, err;
  const int status = rtconf::sim::run_sim(text, out, err);
  if (status != 0 && status != 2) __builtin_trap();
  if (status == 2 && !out.empty()) __builtin_trap();
  return 0;
}
