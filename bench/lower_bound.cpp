// SPDX-License-Identifier: MIT
#include "lower_bound.h"

#include <algorithm>
#include <utility>

#include "terminal/cursor_moves.h"
#include "terminal/row_shift.h"

namespace rtconf::bench {

namespace {

// The cheapest way along a row, writing cells again counted at a byte each.
int horizontal_cost(int from, int to) {
  if (from == to) return 0;
  int best = 3 + decimal_digits(to);  // CSI n G
  if (to == 1) best = 1;              // CR
  // From an unknown column only the absolute moves work, as the relative ones need a distance.
  if (from == 0) return best;
  // Leftwards, a backspace costs a byte per column. From 12 to 10 that is 2 bytes, against 5 for
  // CSI 10 G.
  if (to < from) return std::min({best, from - to, counted_cost(from - to)});
  return std::min({best, to - from, counted_cost(to - from)});
}

// From from_row, from_column (0: not known) to row, column.
int move_cost(int from_row, int from_column, int row, int column) {
  if (from_row == row && from_column == column) return 0;
  // CSI H alone is 3 bytes, and column 1 can be left out: row 12, column 1 costs 5, while row 12,
  // column 40 costs 8.
  const int address = column == 1 ? (row == 1 ? 3 : 3 + decimal_digits(row))
                                  : 4 + decimal_digits(row) + decimal_digits(column);
  if (from_row == row) return std::min(address, horizontal_cost(from_column, column));
  // Downwards a line feed costs a byte per row; upwards there is only the counted move.
  const int vertical =
      row < from_row ? counted_cost(from_row - row) : std::min(row - from_row, counted_cost(row - from_row));
  return std::min(address, vertical + horizontal_cost(from_column, column));
}

// A trial cursor: where one way of drawing a row would leave the terminal and what it would cost,
// so that ways can be compared before LowerBound changes.
struct Pen {
  int row, column;
  bool underline;
  int bytes = 0;
};

// Costs a whole character, so a lead half pays for both its columns. A three-byte glyph costs 3,
// or 6 when padded.
int glyph_cost(GlyphTable& glyphs, const ShownCell& cell) {
  if (cell.cell.kind != CellKind::lead_half) return 1;
  const Glyph& glyph = double_glyph(glyphs, cell.cell.lead, cell.cell.trail);
  return glyph.padded ? 2 + 1 + glyph.size : glyph.size;  // two blanks, a move back, the glyph
}

// Writes the units of `want` that `have` does not show, left to right.
void draw_row(LowerBound& b, Pen& pen, const ShownRow& have, const ShownRow& want, int row) {
  for (int c = 1; c <= screen_columns;) {
    // A lead half in the last column has no partner and is taken as one cell.
    const int width = want[c - 1].cell.kind == CellKind::lead_half && c < screen_columns ? 2 : 1;
    // A change in either half means writing the whole character again.
    if (want[c - 1] != have[c - 1] || (width == 2 && want[c] != have[c])) {
      pen.bytes += move_cost(pen.row, pen.column, row, c);
      // CSI 4 m turns underline on in 4 bytes, CSI m turns it off in 3.
      if (pen.underline != want[c - 1].underline) pen.bytes += want[c - 1].underline ? 4 : 3;
      pen.underline = want[c - 1].underline;
      pen.bytes += glyph_cost(b.glyphs, want[c - 1]);
      pen.row = row;
      // After the last column the cursor's place is taken as unknown, so the next move has to be
      // absolute.
      pen.column = c + width > screen_columns ? 0 : c + width;
    }
    c += width;
  }
}

// The cheaper of writing the row's differences and shifting its tail first.
void update_row(LowerBound& b, const ShownRow& want, int row) {
  ShownRow& have = b.shown[row - 1];
  Pen best{b.row, b.column, b.underline};
  draw_row(b, best, have, want, row);
  int column = 1;
  while (column <= screen_columns && want[column - 1] == have[column - 1]) ++column;
  if (column > 1 && want[column - 1].cell.kind == CellKind::trail_half) --column;
  // A shift moves at least one cell of the row: one that would reach past
  // column 80 is no shift a terminal makes, and no row to copy into.
  for (int n = 1;
       n <= 4 && column + n <= screen_columns && have[column - 1].cell.kind != CellKind::trail_half; ++n) {
    for (const int count : {n, -n}) {
      ShownRow shifted = have;
      shift_shown_row(shifted, RowShift{column, count});
      Pen pen{row, column, b.underline};
      pen.bytes = move_cost(b.row, b.column, row, column) + counted_cost(n);
      draw_row(b, pen, shifted, want, row);
      if (pen.bytes < best.bytes) best = pen;
    }
  }
  b.bytes += static_cast<std::size_t>(best.bytes);
  b.row = best.row, b.column = best.column, b.underline = best.underline;
  have = want;
}

// The last row that scrolls: a first rule on row 20 gives 19. A rule on row 1 or 2 would leave
// fewer than the two rows a scroll region needs, so the full height is used.
int region_for(const Console& console) {
  for (int row = 1; row <= scroll_bottom; ++row)
    if (console.ruled_rows[row - 1]) return row > 2 ? row - 1 : scroll_bottom;
  return scroll_bottom;
}

void scroll(LowerBound& b, const Console& console, int times) {
  const int bottom = region_for(console);
  if (bottom != b.region_bottom) {
    // For bottom 19 this is 7 bytes.
    b.bytes += 5 + static_cast<std::size_t>(decimal_digits(bottom));  // CSI 1 ; n r, which homes the cursor
    b.region_bottom = bottom;
    b.row = 1, b.column = 1;
  }
  // More scrolls than rows only blank the region again, and the rotation below must stay inside
  // it.
  times = std::min(times, bottom);
  // Each line feed on the bottom row scrolls once, for one byte.
  b.bytes +=
      static_cast<std::size_t>(move_cost(b.row, b.column, bottom, b.column == 0 ? 1 : b.column) + times);
  b.row = bottom;
  auto first = b.shown.begin();
  // With bottom 19 and 3 scrolls, row 4 becomes row 1 and rows 17 to 19 turn blank.
  std::rotate(first, first + times, first + bottom);
  std::fill(first + bottom - times, first + bottom, ShownRow{});
}

}  // namespace

// Only collects; bound_wait does the charging, so several clears between two waits cost one. A
// clear drops the scrolls noted before it, but its own update's scrolls still count.
void bound_note(LowerBound& b, const Console& console) {
  if (console.damage.cleared) b.cleared = true, b.scrolls = 0;
  b.scrolls += console.damage.scrolls;
}

// Clears, then scrolls, then compares rows: `shown` must have taken both steps first, or rows they
// already put right would be charged again.
void bound_wait(LowerBound& b, const Console& console) {
  if (std::exchange(b.cleared, false)) {
    b.bytes += 7;  // CSI H CSI 2 J
    for (ShownRow& row : b.shown) row.fill(ShownCell{});
    b.row = 1, b.column = 1;
  }
  if (const int times = std::exchange(b.scrolls, 0); times > 0) scroll(b, console, times);
  auto update = [&](int row) {
    const ShownRow want = desired_row(console, row);
    if (want != b.shown[row - 1]) update_row(b, want, row);
  };
  // The row the cursor is on first, the row it rests on last: it crosses the screen once.
  const int first = b.row, last = console.row;
  if (first != last) update(first);
  for (int row = 1; row <= drawn_rows; ++row)
    if (row != first && row != last) update(row);
  update(last);
  // With a wrap pending, the cursor still stands on the last column.
  const int column = console_wrap_pending(console) ? screen_columns : console.column;
  b.bytes += static_cast<std::size_t>(move_cost(b.row, b.column, console.row, column));
  b.row = console.row, b.column = column;
}

}  // namespace rtconf::bench
