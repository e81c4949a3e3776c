// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// /E: the user's farewell, the host's goodbye, the end notice; the program ends.
[[noreturn]] void leave_path(Conference& c);
// The first two: the user's farewell and the host's goodbye.
void say_goodbye(Conference& c);

// The last line of every way out of the conference; the program ends.
[[noreturn]] void end_notice(Conference& c);

}  // namespace rtconf
