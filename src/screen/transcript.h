// SPDX-License-Identifier: MIT
#pragma once
// The transcript printer: types lines out one character at a time above the
// input row. It draws each character's pause and each line end's wait from
// the conference's generator and hands the steps to a sink (a screen, a log,
// the seats of a room); a screen follows them with its own printer place.

#include <cstdint>
#include <string_view>

#include "screen/console.h"
#include "services/random.h"

namespace rtconf {

constexpr int last_transcript_row = input_row - 1;

// One step of the printer: a character typed, a line ended, a pause of so
// many units, or a wait for the clock to tick. A character is always
// followed by its pause, a line end by its waits.
struct PrintStep {
  enum class Kind : std::uint8_t { character, line_end, pause, tick };
  Kind kind = Kind::character;
  std::uint8_t lead = 0;  // the character: one byte, or two (trail != 0)
  std::uint8_t trail = 0;
  int units = 0;  // for a pause
};

// Where the printer's steps go.
class PrintSink {
 public:
  virtual ~PrintSink() = default;
  virtual void take(const PrintStep& step) = 0;
  // Text that reached the line being printed another way (an answer typed
  // in place): part of the line as shown, though the printer never typed it.
  virtual void note(std::string_view /*text*/) {}
};

// The printer's own cursor on one screen, above the input row.
struct Transcript {
  int row = 3;
  int column = 1;
};

// Types `text`, each character followed by its pause. A lone lead byte at
// the end is no character: it is not typed.
void print_text(PrintSink& sink, Random& random, std::string_view text);
// Ends the line, and waits for the clock to tick as the draw says.
void print_line_end(PrintSink& sink, Random& random);

// What a step does to a screen, its waits apart: a character is put at the
// printer's place, a pause after it lifts the transcript when the line ran
// onto the input row, a line end moves to the next row.
void transcript_take(Console& console, Transcript& transcript, const PrintStep& step);
// The pieces of it.
void transcript_put(Console& console, Transcript& transcript, std::string_view character);
void transcript_end_line(Console& console, Transcript& transcript);
void transcript_lift(Console& console, Transcript& transcript);

// The character of a character step, as bytes.
std::string_view step_character(const PrintStep& step, char (&bytes)[2]);

}  // namespace rtconf
