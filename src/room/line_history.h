// SPDX-License-Identifier: MIT
#pragma once
// A member's own lines, for Up and Down to bring back as a shell's prompt
// does: the latest first, and past the latest the line being typed again.

#include <cstddef>
#include <deque>

#include "services/text.h"

namespace rtconf {

inline constexpr std::size_t history_lines = 50;

struct LineHistory {
  std::deque<Text> lines;  // oldest first, at most history_lines
  std::size_t at = 0;      // the line shown: lines.size() is the one being typed
  Text draft;              // the line being typed, kept while older ones are shown
};

// A line the member sent; blank lines are not kept. Browsing starts again
// from the line being typed.
void history_add(LineHistory& history, const Text& line);

// The line Up (older) or Down (newer) brings, given what the input row
// holds now; false, with nothing changed, when there is none that way.
bool history_older(LineHistory& history, const Text& current, Text& shown);
bool history_newer(LineHistory& history, Text& shown);

}  // namespace rtconf
