// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

// A line that begins with "/" and names no command: one notice, nothing else.
Outcome no_such_command(Conference& c, Speaker& who);

}  // namespace rtconf
