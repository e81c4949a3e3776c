// SPDX-License-Identifier: MIT
#include "conference/posting.h"

#include "phrases/line_forms.h"

namespace rtconf {

void write_on_line(Conference& c, std::string_view piece) {
  transcript_write(c.console, c.transcript, c.random, piece);
}

void end_line(Conference& c) { transcript_newline(c.console, c.transcript, c.random); }

void post_text(Conference& c, std::string_view text) {
  write_on_line(c, text);
  end_line(c);
}

// Piece by piece: the printer types a line the same whether it gets it
// whole or in parts.
void post_line(Conference& c, std::string_view speaker, std::string_view body) {
  for (const std::string_view piece : {line_opening, speaker, line_speaker_end, body})
    write_on_line(c, piece);
  end_line(c);
}

void participant_says(Conference& c, int i, std::string_view body) {
  post_line(c, c.roster.handles[i], body);
}

}  // namespace rtconf
