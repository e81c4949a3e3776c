#pragma once
// Reading the console model back as text, for tests.

#include <string>

#include "screen/console.h"

namespace rtconf::testing {

// The Shift-JIS bytes of a row (each two-byte character once), trailing
// blanks removed.
inline std::string row_text(const Console& console, int row) {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    const Cell& cell = console.cells.at(row, column);
    if (cell.kind == CellKind::trail_half) continue;
    text.push_back(static_cast<char>(cell.lead));
    if (cell.kind == CellKind::lead_half) text.push_back(static_cast<char>(cell.trail));
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace rtconf::testing
