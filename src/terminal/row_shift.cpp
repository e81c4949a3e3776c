// SPDX-License-Identifier: MIT
#include "terminal/row_shift.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "terminal/cursor_moves.h"

namespace rtconf {

namespace {

// Shifts of more columns than this come only with a paste, which rewrites
// the row anyway.
constexpr int widest_shift = 4;

int unit_cost(GlyphTable& glyphs, const ShownCell& cell) {
  if (cell.cell.kind != CellKind::lead_half) return 1;
  const Glyph& glyph = double_glyph(glyphs, cell.cell.lead, cell.cell.trail);
  return glyph.size + (glyph.padded ? 4 : 0);
}

// A jump over `gap` cells to `column`: the cells written again, or a column address.
int jump_cost(int gap, int column) { return std::min(gap, 3 + decimal_digits(column)); }

// Roughly the bytes that make columns from..80 of `shown` show `desired`:
// the characters that differ, the jumps between them, and the way back to
// `goal` (0: the cursor goes to another row).
int difference_cost(GlyphTable& glyphs, const ShownRow& shown, const ShownRow& desired, int from, int goal) {
  int cost = 0;
  int at = from;  // where the cursor stands after the last write; the first run is reached anyway
  for (int c = from; c <= screen_columns;) {
    const int width = desired[c - 1].cell.kind == CellKind::lead_half && c < screen_columns ? 2 : 1;
    if (desired[c - 1] != shown[c - 1] || (width == 2 && desired[c] != shown[c])) {
      cost += unit_cost(glyphs, desired[c - 1]) + (c > at ? jump_cost(c - at, c) : 0);
      at = c + width;
    }
    c += width;
  }
  if (goal > 0 && goal < at) cost += std::min(at - goal, 3 + decimal_digits(std::min(goal, at - goal)));
  return cost;
}

bool starts_unit(const ShownRow& row, int column) {
  return column > screen_columns || row[column - 1].cell.kind != CellKind::trail_half;
}

// A shift may cut no character: it starts and, for a delete, ends at the
// start of one, in the row as shown and as it is to be.
bool shift_fits(const ShownRow& shown, const ShownRow& desired, RowShift s) {
  if (!starts_unit(shown, s.column) || !starts_unit(desired, s.column)) return false;
  if (s.count > 0) return s.column + s.count <= screen_columns && starts_unit(desired, s.column + s.count);
  return s.column - s.count <= screen_columns && starts_unit(shown, s.column - s.count);
}

}  // namespace

bool blank_tail(const ShownRow& row, int column) {
  return std::all_of(row.begin() + (column - 1), row.end(),
                     [](const ShownCell& c) { return c.cell == Cell{}; });
}

RowShift best_row_shift(GlyphTable& glyphs, const ShownRow& shown, const ShownRow& desired, int first,
                        int goal) {
  int column = first;
  while (column <= screen_columns && desired[column - 1] == shown[column - 1]) ++column;
  if (column > screen_columns) return {};
  if (column > 1 && (!starts_unit(shown, column) || !starts_unit(desired, column))) --column;
  // A blank tail (a row drawn afresh, or scrolled in) moves nothing worth keeping.
  if (blank_tail(shown, column)) return {};
  RowShift best{};
  int best_cost = difference_cost(glyphs, shown, desired, column, goal);
  for (int n = 1; n <= widest_shift; ++n) {
    for (const int count : {n, -n}) {
      const RowShift s{column, count};
      if (!shift_fits(shown, desired, s)) continue;
      ShownRow shifted = shown;
      shift_shown_row(shifted, s);
      const int cost =
          counted_cost(std::abs(count)) + difference_cost(glyphs, shifted, desired, column, goal);
      if (cost < best_cost) best = s, best_cost = cost;
    }
  }
  return best;
}

void shift_shown_row(ShownRow& row, RowShift s) {
  const auto at = row.begin() + (s.column - 1);
  if (s.count > 0) {
    std::shift_right(at, row.end(), s.count);
    std::fill(at, at + s.count, ShownCell{});
    // A wide character pushed half off the row: terminals differ on what is left.
    if (row.back().cell.kind == CellKind::lead_half) row.back().stale = true;
  } else {
    std::shift_left(at, row.end(), -s.count);
    std::fill(row.end() + s.count, row.end(), ShownCell{});
  }
}

void append_row_shift(std::string& out, RowShift s) {
  append_counted(out, std::abs(s.count), s.count > 0 ? '@' : 'P');
}

}  // namespace rtconf
