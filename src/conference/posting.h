// SPDX-License-Identifier: MIT
#pragma once
// Posting to the transcript: each line is handed to the printer, which types
// it out for its audience, everyone or one speaker.

#include <string_view>

#include "conference/conference.h"

namespace rtconf {

// Whom a line is printed for, and the draws that pace it.
struct Audience {
  PrintSink& sink;
  Random& random;
};

inline Audience everyone(Conference& c) { return {*c.everyone, c.random}; }
inline Audience only(Conference& c, Speaker& who) { return {*who.answers, c.random}; }

// Prints `piece` and leaves the line open.
void write_on_line(Audience to, std::string_view piece);
// Ends the line; alone, it leaves an empty row.
void end_line(Audience to);
// A transcript line: the text, then the line end.
void post_text(Audience to, std::string_view text);
// A conference line, "(1," + speaker + ")" + body, as one transcript line.
void post_line(Audience to, std::string_view speaker, std::string_view body);

// The same for everyone.
inline void write_on_line(Conference& c, std::string_view piece) { write_on_line(everyone(c), piece); }
inline void end_line(Conference& c) { end_line(everyone(c)); }
inline void post_text(Conference& c, std::string_view text) { post_text(everyone(c), text); }
inline void post_line(Conference& c, std::string_view speaker, std::string_view body) {
  post_line(everyone(c), speaker, body);
}
// A line of participant i, for everyone.
void participant_says(Conference& c, int i, std::string_view body);

// The time of day as the conference's clock tells it.
inline ClockReading conference_time(const Conference& c) { return c.clock(); }

}  // namespace rtconf
