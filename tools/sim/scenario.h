// SPDX-License-Identifier: MIT
#pragma once
// A scenario for rtconf-sim: the start time and the queue of keys and clock
// advances that the program meets, parsed from UTF-8 text.

#include <deque>
#include <string>
#include <string_view>

#include "services/clock.h"
#include "sim/virtual_platform.h"

namespace rtconf::sim {

struct Scenario {
  ClockReading start;
  std::deque<ScriptStep> script;
};

// Parses a whole scenario. On a malformed one returns false and sets `error`
// to "line N: what is wrong".
bool parse_scenario(std::string_view text, Scenario& scenario, std::string& error);

}  // namespace rtconf::sim
