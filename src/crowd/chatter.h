// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// One burst of the crowd's chatter, then the clock: recomputes
// remaining_minutes and lets the host count down.
void chatter_turn(Conference& c);

}  // namespace rtconf
