// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// Seeds the random generator and fills every phrase list, handle 21
// included; the conference is not open yet and nobody is in it.
void start_up(Conference& c);

}  // namespace rtconf
