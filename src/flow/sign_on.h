#pragma once
#include "conference/conference.h"

namespace rtconf {

// Blanks row 23; the console cursor ends at row 24, column 1.
void clear_input_row(Conference& c);

// Asks for the handle, draws the starting room, shows the banner and the
// channel status, and asks for the channel until it is 1.
void sign_on(Conference& c);

}  // namespace rtconf
