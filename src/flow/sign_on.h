// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

// Blanks row 23; the console cursor ends at row 24, column 1.
void clear_input_row(Conference& c);

// Reads a line typed on the input row after `prompt`. A line long enough to
// run past row 24 scrolls the screen while it is typed; once it is entered,
// the screen above the input row is put back as it was, so that no part of
// it stays standing in the transcript.
Text read_input_row(Conference& c, std::string_view prompt);

// Asks for the handle, draws the starting room, shows the banner and the
// channel status, and asks for the channel until it is 1.
void sign_on(Conference& c);

}  // namespace rtconf
