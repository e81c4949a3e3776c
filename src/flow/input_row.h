// SPDX-License-Identifier: MIT
#pragma once
// The speaker's input row, where each line of the conference is typed.

#include "conference/speaker.h"

namespace rtconf {

// A live input row (a member of a live room) holds at most this much: no
// wider than rows 23 and 24, under the rules, whatever it holds.
constexpr std::size_t live_line_limit = 2 * screen_columns - 2;

// A fresh line on the input row, holding `kept` (a refused line stays to be
// sent again).
void begin_input_row(Speaker& who, const Text& kept = {});
// The line was entered: it is taken off the input row, which is ready for
// the next line at once when it is live, and blank otherwise.
Text end_input_row(Speaker& who);

}  // namespace rtconf
