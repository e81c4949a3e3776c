// SPDX-License-Identifier: MIT
#include "screen/transcript.h"

#include "services/text.h"

namespace rtconf {

namespace {

// One draw per printed character: 50 * k + 1 pause units, k from 0 to 7.
void character_pause(Console& console, Random& random) {
  const int k = random_below(random, 8);
  if (console.platform->pause(50 * k + 1)) console_break(console);
}

// One draw per line end: no tick wait (3 in 10), one (6 in 10) or two (1 in 10).
void line_pause(Console& console, Random& random) {
  const int d = random_below(random, 10);
  const int ticks = d == 2 ? 2 : (d == 0 || d == 4 || d == 8) ? 0 : 1;
  for (int i = 0; i < ticks; ++i) {
    if (console.platform->wait_clock_tick()) console_break(console);
  }
}

}  // namespace

void transcript_write(Console& console, Transcript& transcript, Random& random, std::string_view text) {
  if (transcript.copy != nullptr) transcript.copy->append(text);
  transcript.shown.append(text);
  const int n = char_count(text);
  if (n == 0) return;  // a pending scroll stays pending
  if (transcript.row > last_transcript_row) {
    console_write_line(console, "");
    console_write_line(console, "");
    transcript.row = last_transcript_row;
  }
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    const auto len = static_cast<std::size_t>(char_length_at(text, pos));
    console_locate(console, transcript.row, transcript.column);
    console_write(console, text.substr(pos, len));
    pos += len;
    transcript.column = console_column(console);
    transcript.row = console_row(console);
    character_pause(console, random);
    if (transcript.row > last_transcript_row) {
      // The line ran onto the input row: lift the transcript by one.
      console_scroll_up(console);
      console_present(console);
      transcript.row = last_transcript_row;
    }
  }
}

void transcript_newline(Console& console, Transcript& transcript, Random& random) {
  if (transcript.copy != nullptr) transcript.copy->push_back('\n');
  console.platform->record_line(transcript.shown);
  transcript.shown.clear();
  console_locate(console, transcript.row, transcript.column);
  console_write_line(console, "");
  transcript.column = 1;
  transcript.row = console_row(console);
  line_pause(console, random);
}

void transcript_note(Transcript& transcript, std::string_view text) { transcript.shown.append(text); }

}  // namespace rtconf
