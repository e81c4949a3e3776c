// SPDX-License-Identifier: MIT
#include "conference/posting.h"

namespace rtconf {

void write_on_line(Conference& c, std::string_view piece) {
  c.out_line.assign(piece);
  transcript_write(c.console, c.transcript, c.random, c.out_line);
}

void end_line(Conference& c) { transcript_newline(c.console, c.transcript, c.random); }

void post_text(Conference& c, std::string_view text) {
  write_on_line(c, text);
  end_line(c);
}

void post_line(Conference& c, std::string_view speaker, std::string_view body) {
  c.out_line.assign("(1,");
  c.out_line.append(speaker);
  c.out_line.push_back(')');
  c.out_line.append(body);
  transcript_write(c.console, c.transcript, c.random, c.out_line);
  end_line(c);
}

void participant_says(Conference& c, int i, std::string_view body) {
  post_line(c, c.roster.handles[i], body);
}

}  // namespace rtconf
