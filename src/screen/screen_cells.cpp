// SPDX-License-Identifier: MIT
#include "screen/screen_cells.h"

#include <algorithm>

namespace rtconf {

// Rebuilds a row's text from its cells, and keeps the change record in step with writes and
// scrolls so that two records can be joined.
std::string row_text(const ScreenCells& cells, int row) {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    const Cell& cell = cells.at(row, column);
    if (cell.kind == CellKind::trail_half) continue;
    const bool control = cell.kind == CellKind::single && (cell.lead < 0x20 || cell.lead == 0x7F);
    text.push_back(control ? '?' : static_cast<char>(cell.lead));
    if (cell.kind == CellKind::lead_half) text.push_back(static_cast<char>(cell.trail));
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

void Damage::mark(int row, int first, int last) {
  RowDamage& d = rows[row - 1];
  d.first = std::min(d.first, first);
  d.last = std::max(d.last, last);
}

void Damage::merge(const Damage& later) {
  if (later.cleared) {
    *this = later;
    return;
  }
  // The later spans are counted after the later scrolls, so these rows must move up before the
  // spans are marked.
  for (int i = 0; i < later.scrolls; ++i) scroll_up();
  for (int row = 1; row <= screen_rows; ++row)
    if (later.rows[row - 1].any()) mark(row, later.rows[row - 1].first, later.rows[row - 1].last);
}

void Damage::scroll_up() {
  ++scrolls;
  // Spans recorded so far move with the text they describe.
  std::move(rows.begin() + 1, rows.begin() + scroll_bottom, rows.begin());
  rows[scroll_bottom - 1] = RowDamage{1, screen_columns};
}

}  // namespace rtconf
