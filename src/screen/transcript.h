// SPDX-License-Identifier: MIT
#pragma once
// The transcript printer: types lines out one character at a time above the
// input row, with its own cursor, and keeps the text above row 23 by scrolling.

#include <string>
#include <string_view>

#include "screen/console.h"
#include "services/random.h"

namespace rtconf {

constexpr int last_transcript_row = input_row - 1;

struct Transcript {
  int row = 3;
  int column = 1;
  // When set, a copy of what the printer types: every write's text and a "\n"
  // per line end (for the simulator and the tests; the --log file is LogFile).
  std::string* copy = nullptr;
  std::string shown;  // the line being typed, as shown, for the platform's record
};

void transcript_write(Console& console, Transcript& transcript, Random& random, std::string_view text);
void transcript_newline(Console& console, Transcript& transcript, Random& random);
// Text that reached the current transcript line another way (an answer typed
// in place): part of the line as shown, not of the copy.
void transcript_note(Transcript& transcript, std::string_view text);

}  // namespace rtconf
