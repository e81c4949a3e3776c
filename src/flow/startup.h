// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// Prepares the screen, seeds the random generator, draws the input row's
// frame and fills every phrase list, handle 21 included.
void start_up(Conference& c);

}  // namespace rtconf
