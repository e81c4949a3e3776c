// SPDX-License-Identifier: MIT
#include "room/line_history.h"

namespace rtconf {

// Keeps the sent lines and a position that Up and Down move through them, where one past the
// newest stands for the unsent draft.
void history_add(LineHistory& history, const Text& line) {
  if (line.find_first_not_of(' ') != Text::npos) {
    history.lines.push_back(line);
    if (history.lines.size() > history_lines) history.lines.pop_front();
  }
  history.at = history.lines.size();
  history.draft.clear();
}

bool history_older(LineHistory& history, const Text& current, Text& shown) {
  if (history.at == 0) return false;
  // Saved only when leaving the typed line, so stepping further back does not overwrite the draft.
  if (history.at == history.lines.size()) history.draft = current;
  shown = history.lines[--history.at];
  return true;
}

bool history_newer(LineHistory& history, Text& shown) {
  if (history.at >= history.lines.size()) return false;
  ++history.at;
  shown = history.at == history.lines.size() ? history.draft : history.lines[history.at];
  return true;
}

}  // namespace rtconf
