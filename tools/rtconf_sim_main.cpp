// SPDX-License-Identifier: MIT
// rtconf-sim: runs rtconf on a virtual console from a scenario file, or
// writes out the built-in phrase store.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sim/run_sim.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string out, err;
  const int status = rtconf::sim::sim_main(args, out, err);
  // fwrite, not a stream of C strings: the store holds NUL bytes.
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return std::fflush(stdout) == 0 ? status : 2;
}
