// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// The first chat line opens the conference: START banner, greeting, the
// fifteen-minute clock, and participant 4's little scene.
void opening_ceremony(Conference& c);

// Time up or /BREAK: last shouts, END banner, after-show lines, the day's
// participants, the end notice; the program ends.
[[noreturn]] void closing_ceremony(Conference& c);

}  // namespace rtconf
