// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// One input cycle: read a line on row 23, echo it, then run the command it
// names or treat it as a chat line.
void input_cycle(Conference& c);

// Acts on c.input_line: the first row of the command table that matches.
void dispatch(Conference& c);

// Input cycles until one of the ways out ends the program.
[[noreturn]] void conference_loop(Conference& c);

}  // namespace rtconf
