// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the rtconf-sim scenario parser. Besides not
// crashing, a scenario it accepts must hold only what the virtual platform
// can play (a real start time, bounded advances, whole characters as keys),
// and a rejection must name a line of the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/text.h"
#include "sim/scenario.h"
#include "sim/scenario_fields.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void check_accepted(const rtconf::sim::Scenario& scenario) {
  const rtconf::ClockReading& start = scenario.start;
  check(start.year >= 1 && start.year <= 9999 && start.month >= 1 && start.month <= 12);
  check(start.day >= 1 && start.day <= 31);
  check(start.hundredths >= 0 && start.hundredths < rtconf::hundredths_per_day);
  for (const rtconf::ScriptStep& step : scenario.script) {
    if (step.is_advance) {
      check(step.advance_hundredths >= 0 && step.advance_hundredths <= rtconf::sim::max_advance_hundredths);
    } else if (step.key.is_double()) {
      check(rtconf::is_lead_byte(step.key.lead) && step.key.trail >= 0x40);
    }
  }
}

void check_rejected(std::string_view text, const std::string& error) {
  check(error.rfind("line ", 0) == 0);
  const std::size_t colon = error.find(": ");
  check(colon != std::string::npos && colon > 5);
  long line = 0;
  for (std::size_t i = 5; i < colon; ++i) {
    check(error[i] >= '0' && error[i] <= '9');
    line = line * 10 + (error[i] - '0');
    check(line <= static_cast<long>(text.size()) + 1);
  }
  check(line >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rtconf::sim::Scenario scenario;
  std::string error;
  if (rtconf::sim::parse_scenario(text, scenario, error)) {
    check_accepted(scenario);
  } else {
    check_rejected(text, error);
  }
  return 0;
}
