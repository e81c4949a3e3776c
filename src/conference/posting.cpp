// SPDX-License-Identifier: MIT
#include "conference/posting.h"

#include "phrases/line_forms.h"

namespace rtconf {

void write_on_line(Audience to, std::string_view piece) { print_text(to.sink, to.random, piece); }

void end_line(Audience to) { print_line_end(to.sink, to.random); }

void post_text(Audience to, std::string_view text) {
  write_on_line(to, text);
  end_line(to);
}

// Piece by piece: the printer types a line the same whether it gets it
// whole or in parts.
void post_line(Audience to, std::string_view speaker, std::string_view body) {
  for (const std::string_view piece : {line_opening, speaker, line_speaker_end, body})
    write_on_line(to, piece);
  end_line(to);
}

void participant_says(Conference& c, int i, std::string_view body) {
  post_line(c, c.roster.handles[i], body);
}

}  // namespace rtconf
