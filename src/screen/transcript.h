// SPDX-License-Identifier: MIT
#pragma once
// The transcript printer: types lines out one character at a time above the
// input row, with its own cursor, and keeps the text above row 23 by scrolling.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "services/random.h"

namespace rtconf {

constexpr int last_transcript_row = input_row - 1;

// One step of the printer: a character typed, a line ended, a pause of so
// many units, or a wait for the clock to tick. A live room records a line's
// steps once and plays them to every member's screen.
struct PrintStep {
  enum class Kind : std::uint8_t { character, line_end, pause, tick };
  Kind kind = Kind::character;
  std::uint8_t lead = 0;  // the character: one byte, or two (trail != 0)
  std::uint8_t trail = 0;
  int units = 0;  // for a pause
};

struct Transcript {
  int row = 3;
  int column = 1;
  // When set, a copy of what the printer types: every write's text and a "\n"
  // per line end (for the simulator and the tests; the --log file is LogFile).
  std::string* copy = nullptr;
  std::string shown;                        // the line being typed, as shown, for the platform's record
  std::vector<PrintStep>* steps = nullptr;  // when set, every step the printer takes is added there
};

void transcript_write(Console& console, Transcript& transcript, Random& random, std::string_view text);
void transcript_newline(Console& console, Transcript& transcript, Random& random);
// Text that reached the current transcript line another way (an answer typed
// in place): part of the line as shown, not of the copy.
void transcript_note(Transcript& transcript, std::string_view text);

// The printer's moves without its pauses, for a screen that is shown what
// another printer typed: one character, and a line end.
void transcript_put(Console& console, Transcript& transcript, std::string_view character);
void transcript_end_line(Console& console, Transcript& transcript);
// After a character's pause: the line ran onto the input row, so the
// transcript lifts by one.
void transcript_lift(Console& console, Transcript& transcript);

}  // namespace rtconf
