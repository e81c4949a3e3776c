// SPDX-License-Identifier: MIT
#pragma once
// Posting to the transcript: each line is handed to the printer, which types
// it out above the input row.

#include <string_view>

#include "conference/conference.h"

namespace rtconf {

// Prints `piece` and leaves the line open.
void write_on_line(Conference& c, std::string_view piece);
// Ends the line; alone, it leaves an empty row.
void end_line(Conference& c);
// A transcript line: the text, then the line end.
void post_text(Conference& c, std::string_view text);
// A conference line, "(1," + speaker + ")" + body, as one transcript line.
void post_line(Conference& c, std::string_view speaker, std::string_view body);
// The same with the handle of participant i as the speaker.
void participant_says(Conference& c, int i, std::string_view body);

}  // namespace rtconf
