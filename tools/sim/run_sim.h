// SPDX-License-Identifier: MIT
#pragma once
// rtconf-sim as a library: the tests drive whole conferences through the same
// functions as the command.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rtconf::sim {

// What the command line may change in a run, as the program's options do.
struct SimSettings {
  std::string_view phrase_store;  // compiled records of a pack; the built-in store when empty
  int minutes = 15;
  std::optional<double> seed;  // the clock reading of the scenario's start otherwise
};

// Runs the program on the scenario. Returns the exit status: 0 with the run's
// output in `out`, or 2 with the reason in `err` and nothing in `out`.
int run_sim(std::string_view scenario_text, std::string& out, std::string& err,
            const SimSettings& settings = {});

// The command line without the program name: optionally "--phrases FILE",
// "--minutes N" and "--seed N", then "--store" or one scenario path.
int sim_main(std::span<const std::string_view> args, std::string& out, std::string& err);

}  // namespace rtconf::sim
