// SPDX-License-Identifier: MIT
#include "flow/run_conference.h"

#include <memory>

#include "flow/conference_loop.h"
#include "flow/sign_on.h"
#include "flow/startup.h"

namespace rtconf {

ProgramEnded run_conference(Conference& c) {
  try {
    start_up(c);
    sign_on(c);
    // The loop never returns, so the only way to the return below is a thrown ProgramEnded. Other
    // exceptions pass on to the caller.
    conference_loop(c);
  } catch (const ProgramEnded& end) {
    return end;
  }
}

ProgramEnded run_conference_on(Platform& platform, const ConferenceChoices& chosen) {
  auto conference = std::make_unique<Conference>();  // large: kept off the stack
  // Set before the run, because start_up already reads the clock through it.
  conference->console.platform = &platform;
  conference->chosen = chosen;
  return run_conference(*conference);
}

}  // namespace rtconf
