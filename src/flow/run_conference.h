// SPDX-License-Identifier: MIT
#pragma once
// The whole program on one platform: start-up, sign-on, the loop, the end.

#include "conference/conference.h"

namespace rtconf {

// Runs a conference from start-up to its end on conference.console.platform
// and returns how it ended (normally, by the break key, the end of input, or
// a signal). The conference keeps its last state, the screen included.
ProgramEnded run_conference(Conference& conference);

// A fresh conference from start-up to its end on `platform`.
ProgramEnded run_conference_on(Platform& platform, const ConferenceChoices& chosen = {});

}  // namespace rtconf
