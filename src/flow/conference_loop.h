// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// One input cycle: read a line on row 23, echo it, then run the command it
// names or treat it as a chat line.
void input_cycle(Conference& c);

// Acts on c.input_line: the first row of the command table that matches.
void dispatch(Conference& c);

// A chat line gets this many crowd turns after it.
constexpr int turns_per_chat_line = 7;

// One turn of the crowd: now and then someone comes or goes, then the
// chatter; the closing ceremony when time has run out.
void crowd_turn(Conference& c);

// The user's chat line, "(1,handle)text" for c.input_line.
void post_chat_line(Conference& c);

// Input cycles until one of the ways out ends the program.
[[noreturn]] void conference_loop(Conference& c);

}  // namespace rtconf
