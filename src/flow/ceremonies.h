// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

// The first chat line opens the conference: START banner, the greeting of
// the speaker who opened it, the fifteen-minute clock, participant 4's
// little scene, and a welcome for everyone else already in.
void opening_ceremony(Conference& c, Speaker& opener);

// Time up or /BREAK: last shouts, END banner, after-show lines, the day's
// participants, the end notice; the conference is closed.
void closing_ceremony(Conference& c);
// /BREAK.
Outcome break_conference(Conference& c, Speaker& who);

}  // namespace rtconf
