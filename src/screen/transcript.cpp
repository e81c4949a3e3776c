// SPDX-License-Identifier: MIT
#include "screen/transcript.h"

#include "services/text.h"

namespace rtconf {

namespace {

// Types text at the transcript's own cursor, one character at a time. Each character is noted as a
// step, drawn, paused on, and only then is the screen lifted if the line ran past the last
// transcript row. A line end hands the finished line to the platform and waits for clock ticks.
// Pauses and ticks draw from the one random sequence, so the order of calls decides the timing of
// all that follows.
void record(Transcript& transcript, PrintStep step) {
  if (transcript.steps != nullptr) transcript.steps->push_back(step);
}

// One draw per printed character: 50 * k + 1 pause units, k from 0 to 7.
void character_pause(Console& console, Transcript& transcript, Random& random) {
  const int k = random_below(random, 8);
  record(transcript, PrintStep{PrintStep::Kind::pause, 0, 0, 50 * k + 1});
  if (console.platform->pause(50 * k + 1)) console_break(console);
}

// One draw per line end: no tick wait (3 in 10), one (6 in 10) or two (1 in 10).
void line_pause(Console& console, Transcript& transcript, Random& random) {
  const int d = random_below(random, 10);
  // A draw of 2 waits two ticks, 0, 4 or 8 none, and the other six values one.
  const int ticks = d == 2 ? 2 : (d == 0 || d == 4 || d == 8) ? 0 : 1;
  for (int i = 0; i < ticks; ++i) {
    record(transcript, PrintStep{PrintStep::Kind::tick});
    if (console.platform->wait_clock_tick()) console_break(console);
  }
}

}  // namespace

void transcript_put(Console& console, Transcript& transcript, std::string_view character) {
  // A line end moves the row on without lifting, so it can stand past the last transcript row
  // until the next character makes room here.
  if (transcript.row > last_transcript_row) {
    console_write_line(console, "");
    console_write_line(console, "");
    transcript.row = last_transcript_row;
  }
  console_locate(console, transcript.row, transcript.column);
  console_write(console, character);
  // Read back from the console, because the write may have wrapped to the next row.
  transcript.column = console_column(console);
  transcript.row = console_row(console);
}

void transcript_lift(Console& console, Transcript& transcript) {
  if (transcript.row <= last_transcript_row) return;
  console_scroll_up(console);
  console_present(console);
  // The column stays, so the line goes on where it was, one row higher.
  transcript.row = last_transcript_row;
}

void transcript_end_line(Console& console, Transcript& transcript) {
  console_locate(console, transcript.row, transcript.column);
  console_write_line(console, "");
  transcript.column = 1;
  transcript.row = console_row(console);
}

void transcript_write(Console& console, Transcript& transcript, Random& random, std::string_view text) {
  if (transcript.copy != nullptr) transcript.copy->append(text);
  transcript.shown.append(text);
  // A lone lead byte at the end is no character: it is not typed.
  const int n = char_count(text);
  std::size_t pos = 0;
  // Empty text takes no random draw and leaves the cursor alone.
  for (int i = 0; i < n; ++i) {
    const auto len = static_cast<std::size_t>(char_length_at(text, pos));
    const std::string_view character = text.substr(pos, len);
    pos += len;
    record(transcript, PrintStep{PrintStep::Kind::character, static_cast<std::uint8_t>(character[0]),
                                 static_cast<std::uint8_t>(len == 2 ? character[1] : 0)});
    transcript_put(console, transcript, character);
    character_pause(console, transcript, random);
    transcript_lift(console, transcript);
  }
}

void transcript_newline(Console& console, Transcript& transcript, Random& random) {
  if (transcript.copy != nullptr) transcript.copy->push_back('\n');
  // The line must be handed over before it is cleared; it includes text added by transcript_note.
  console.platform->record_line(transcript.shown);
  transcript.shown.clear();
  record(transcript, PrintStep{PrintStep::Kind::line_end});
  transcript_end_line(console, transcript);
  line_pause(console, transcript, random);
}

void transcript_note(Transcript& transcript, std::string_view text) { transcript.shown.append(text); }

}  // namespace rtconf
