// SPDX-License-Identifier: MIT
#pragma once
// What a line entered in the channel does, and the crowd's turns.

#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

// Acts on the speaker's line (who.input_line): the echo, when they keep it
// on, then the command it names or a chat line. An empty line is a blank.
Outcome take_line(Conference& c, Speaker& who);

// Acts on who.input_line: the first row of the command table that matches,
// or a chat line.
Outcome dispatch(Conference& c, Speaker& who);

// A chat line gets this many crowd turns after it.
constexpr int turns_per_chat_line = 7;

// A chat line: the speaker's line for everyone at once, then the opening
// of the conference, or c.turns_left set for the crowd.
Outcome chat_line(Conference& c, Speaker& who);

// One turn of the crowd: now and then someone comes or goes, then the
// chatter; the closing ceremony when time has run out (c.closed).
void crowd_turn(Conference& c);

// The speaker's chat line, "(1,handle)text" for who.input_line.
void post_chat_line(Conference& c, Speaker& who);

}  // namespace rtconf
