// SPDX-License-Identifier: MIT
#include "screen/transcript.h"

#include "services/text.h"

namespace rtconf {

// The loop counts characters, not bytes, so pos moves by one or two. Each character takes one draw
// whatever the sink does with the steps, which keeps the generator's sequence independent of who
// is watching.
void print_text(PrintSink& sink, Random& random, std::string_view text) {
  const int n = char_count(text);
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    const auto len = static_cast<std::size_t>(char_length_at(text, pos));
    sink.take(PrintStep{PrintStep::Kind::character, static_cast<std::uint8_t>(text[pos]),
                        static_cast<std::uint8_t>(len == 2 ? text[pos + 1] : 0)});
    pos += len;
    // One draw per printed character: 50 * k + 1 pause units, k from 0 to 7.
    const int k = random_below(random, 8);
    sink.take(PrintStep{PrintStep::Kind::pause, 0, 0, 50 * k + 1});
  }
}

void print_line_end(PrintSink& sink, Random& random) {
  sink.take(PrintStep{PrintStep::Kind::line_end});
  // One draw per line end: no tick wait (3 in 10), one (6 in 10) or two (1 in 10).
  const int d = random_below(random, 10);
  const int ticks = d == 2 ? 2 : (d == 0 || d == 4 || d == 8) ? 0 : 1;
  for (int i = 0; i < ticks; ++i) sink.take(PrintStep{PrintStep::Kind::tick});
}

// The view points into the caller's `bytes`, so that buffer must outlive it.
std::string_view step_character(const PrintStep& step, char (&bytes)[2]) {
  bytes[0] = static_cast<char>(step.lead);
  bytes[1] = static_cast<char>(step.trail);
  return std::string_view(bytes, step.trail != 0 ? 2 : 1);
}

void transcript_put(Console& console, Transcript& transcript, std::string_view character) {
  // A line end can leave the place past the last transcript row, and no pause follows it to lift
  // the line. Room is made here instead, before the next character is drawn.
  if (transcript.row > last_transcript_row) {
    console_write_line(console, "");
    console_write_line(console, "");
    transcript.row = last_transcript_row;
  }
  console_locate(console, transcript.row, transcript.column);
  console_write(console, character);
  // The place is read back from the console because writing may wrap or scroll.
  transcript.column = console_column(console);
  transcript.row = console_row(console);
}

// Scrolls one row, so text on the row just below the last transcript row lands on it. The column
// stays, and the next character continues the same line.
void transcript_lift(Console& console, Transcript& transcript) {
  if (transcript.row <= last_transcript_row) return;
  console_scroll_up(console);
  console_present(console);
  transcript.row = last_transcript_row;
}

void transcript_end_line(Console& console, Transcript& transcript) {
  // The console's cursor may stand elsewhere, so it returns to the printer's place before the line
  // is ended.
  console_locate(console, transcript.row, transcript.column);
  console_write_line(console, "");
  transcript.column = 1;
  transcript.row = console_row(console);
}

void transcript_take(Console& console, Transcript& transcript, const PrintStep& step) {
  switch (step.kind) {
    case PrintStep::Kind::character: {
      char bytes[2];
      transcript_put(console, transcript, step_character(step, bytes));
      return;
    }
    case PrintStep::Kind::pause:
      transcript_lift(console, transcript);
      return;
    case PrintStep::Kind::line_end:
      transcript_end_line(console, transcript);
      return;
    case PrintStep::Kind::tick:
      return;
  }
}

}  // namespace rtconf
