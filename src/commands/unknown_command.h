// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// A line that begins with "/" and names no command: one notice, nothing else.
void no_such_command(Conference& c);

}  // namespace rtconf
