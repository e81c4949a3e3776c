// SPDX-License-Identifier: MIT
#include "terminal/renderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "terminal/cursor_moves.h"
#include "terminal/row_shift.h"

namespace rtconf {

namespace {

void set_underline(Renderer& r, bool on) {
  if (r.underline == on) return;
  r.out += on ? "\x1b[4m" : "\x1b[m";  // underline is the only attribute we set
  r.underline = on;
}

// With autowrap off the cursor sticks at column 80; terminals differ on
// whether a wrap is pending, so forget the column there.
void advance(Renderer& r, int width) {
  r.cursor_column += width;
  if (r.cursor_column > screen_columns) r.cursor_column = 0;
}

void forget_screen(Renderer& r) {
  for (ShownRow& row : r.shown) row.fill(ShownCell{});
  r.cursor_row = 1;
  r.cursor_column = 1;
  r.underline = false;
  r.region_bottom = scroll_bottom;
  r.pending.reset();
}

// The cell as the terminal should show `column` of `row`. Only the cells
// that changed are looked at, so typing one character costs one or two.
ShownCell desired_cell(const Console& console, int row, int column) {
  const bool underline = console.ruled_rows[row - 1];
  const Cell& cell = console.cells.at(row, column);
  if (cell.kind == CellKind::lead_half && column < screen_columns &&
      console.cells.at(row, column + 1).kind == CellKind::trail_half)
    return ShownCell{Cell{cell.lead, cell.trail, CellKind::lead_half}, underline};
  if (cell.kind == CellKind::trail_half && column > 1) {
    const Cell& lead = console.cells.at(row, column - 1);
    if (lead.kind == CellKind::lead_half)
      return ShownCell{Cell{lead.lead, lead.trail, CellKind::trail_half}, underline};
  }
  if (cell.kind == CellKind::single) return ShownCell{Cell{cell.lead, 0, CellKind::single}, underline};
  return ShownCell{Cell{'?', 0, CellKind::single}, underline};
}

void write_double(Renderer& r, int column, const Cell& cell) {
  const Glyph& glyph = double_glyph(r.glyphs, cell.lead, cell.trail);
  if (!glyph.padded) {
    r.out += glyph.text();
    advance(r, 2);
    return;
  }
  // The terminal may draw this one column wide: blank both columns, draw it
  // in the first, and place whatever comes next by absolute column. Two
  // blanks that end in column 80 leave the cursor where terminals differ.
  r.out += "  ";
  r.cursor_column = column + 2 <= screen_columns ? column + 2 : 0;
  cursor_move(r, r.cursor_row, column);
  r.out += glyph.text();
  r.cursor_column = 0;
}

// Writes the character that starts at `column` (`second`: its right half).
void write_unit(Renderer& r, int row, int column, const ShownCell& first, const ShownCell& second) {
  set_underline(r, first.underline);
  cursor_move(r, row, column);
  // The copy changes first: a move that writes cells again to get past
  // this one must find it as it will be.
  ShownRow& shown = r.shown[row - 1];
  shown[column - 1] = first;
  if (first.cell.kind == CellKind::lead_half) {
    shown[column] = second;
    write_double(r, column, first.cell);
    return;
  }
  r.out += single_glyph(r.glyphs, first.cell.lead).text();
  advance(r, 1);
}

// Where a tail moved by a character or two, the terminal moves it too: the
// writes that follow are then only the new characters and whatever the
// shift left wrong (the underline of a rule's last cell).
// True when it shifted: the cells to the end of the row may then differ.
bool shift_tail(Renderer& r, const Console& console, int row, int first, int last) {
  if (last - first < 2) return false;  // a character typed, the common case: nothing to shift
  const ShownRow& shown = r.shown[row - 1];
  if (blank_tail(shown, first)) return false;  // text written on at the end of a row
  const ShownRow desired = desired_row(console, row);
  const int goal = console.row == row && !console_wrap_pending(console) ? console.column : 0;
  const RowShift shift = best_row_shift(r.glyphs, shown, desired, first, goal);
  if (shift.count == 0) return false;
  cursor_move(r, row, shift.column);
  append_row_shift(r.out, shift);
  shift_shown_row(r.shown[row - 1], shift);
  return true;
}

// Writes what differs in columns first..last, widened to whole characters.
void update_span(Renderer& r, const Console& console, int row, int first, int last) {
  if (shift_tail(r, console, row, first, last)) last = screen_columns;
  const ShownRow& shown = r.shown[row - 1];
  int c = first;
  if (c > 1 && desired_cell(console, row, c).cell.kind == CellKind::trail_half) --c;
  while (c <= last) {
    const ShownCell lead = desired_cell(console, row, c);
    const int width = lead.cell.kind == CellKind::lead_half ? 2 : 1;
    const ShownCell trail = width == 2 ? desired_cell(console, row, c + 1) : ShownCell{};
    if (lead != shown[c - 1] || (width == 2 && trail != shown[c])) write_unit(r, row, c, lead, trail);
    c += width;
  }
}

void update_row(Renderer& r, const Console& console, int row) {
  update_span(r, console, row, 1, screen_columns);
}

// A shown row is underlined all along or not at all: a rule changes the whole
// row, and a scroll moves whole rows.
bool rule_differs(const Renderer& r, const Console& console, int row) {
  return r.shown[row - 1][0].underline != console.ruled_rows[row - 1];
}

// The rows a scroll moves on the terminal: those above the first rule, so
// that the ruled rows and the rows below them stay still and keep their
// underline; the rows below are then drawn where the model changed them. A
// region needs two rows.
int region_for(const Console& console) {
  for (int row = 1; row <= scroll_bottom; ++row)
    if (console.ruled_rows[row - 1]) return row > 2 ? row - 1 : scroll_bottom;
  return scroll_bottom;
}

// Setting the region homes the cursor on every terminal.
void set_region(Renderer& r, int bottom) {
  if (r.region_bottom == bottom) return;
  r.out += "\x1b[1;" + std::to_string(bottom) + 'r';
  r.region_bottom = bottom;
  r.cursor_row = 1;
  r.cursor_column = 1;
}

// A line feed at the bottom of the scrolling region works on every
// terminal; the shown copy moves with it, underline and all. Returns the
// first row that no longer shows what the model's scroll put there.
int scroll(Renderer& r, const Console& console, int times) {
  set_region(r, region_for(console));
  const int bottom = r.region_bottom;
  times = std::min(times, bottom);
  set_underline(r, false);
  cursor_move(r, bottom, r.cursor_column > 0 && r.cursor_row > 0 ? r.cursor_column : 1);
  r.out.append(static_cast<std::size_t>(times), '\n');
  auto first = r.shown.begin();
  std::rotate(first, first + times, first + bottom);
  std::fill(first + bottom - times, first + bottom, ShownRow{});
  return bottom - times + 1;
}

// A clear leaves the scrolling region set: a line feed at its bottom still
// scrolls, so the cursor moves must go on knowing where it is.
void clear(Renderer& r) {
  set_underline(r, false);
  r.out += "\x1b[H\x1b[2J";
  const int region_bottom = r.region_bottom;
  forget_screen(r);
  r.region_bottom = region_bottom;
}

// A move draws nothing, so the attribute stays as the last cell left it:
// every write sets its own, and turning the underline off and on around each
// rest of the cursor cost seven bytes a scroll, or a character typed.
// A waiting cursor stays in column 80 until the next character moves it on.
void place_cursor(Renderer& r, const Console& console) {
  cursor_move(r, console.row, console_wrap_pending(console) ? screen_columns : console.column);
}

}  // namespace

ShownRow desired_row(const Console& console, int row) {
  ShownRow desired;
  for (int c = 1; c <= screen_columns; ++c) desired[c - 1] = desired_cell(console, row, c);
  return desired;
}

Renderer make_renderer(Codeset codeset) {
  Renderer r;
  r.glyphs = make_glyph_table(codeset);
  return r;
}

void render_forget(Renderer& renderer) { forget_screen(renderer); }

// A later update's damage after the earlier ones': its scrolls move what
// they recorded, as the model's own record does.
void render_note(Renderer& renderer, const Console& console) { renderer.pending.merge(console.damage); }

void render_cells(Renderer& renderer, const Console& console) {
  const Damage damage = std::exchange(renderer.pending, Damage{});
  if (damage.cleared) clear(renderer);
  // Below the region the terminal did not scroll with the model: those rows
  // are compared whole, as are rows whose rule no longer matches.
  const int moved_from = damage.scrolls > 0 ? scroll(renderer, console, damage.scrolls) : drawn_rows + 1;
  auto update = [&](int row) {
    const RowDamage& span = damage.rows[row - 1];
    if (row >= moved_from || rule_differs(renderer, console, row))
      update_row(renderer, console, row);
    else if (span.any())
      update_span(renderer, console, row, span.first, span.last);
  };
  // Several updates drawn as one: the row the cursor is on first and the
  // row it is to rest on last, so that it crosses the screen once.
  const int first = renderer.cursor_row, last = console.row;
  if (first >= 1 && first <= drawn_rows && first != last) update(first);
  for (int row = 1; row <= drawn_rows; ++row)
    if (row != first && row != last) update(row);
  update(last);
  place_cursor(renderer, console);
}

void render_changes(Renderer& renderer, const Console& console) {
  render_note(renderer, console);
  render_cells(renderer, console);
}

void render_redraw(Renderer& renderer, const Console& console) {
  forget_screen(renderer);
  for (int row = 1; row <= drawn_rows; ++row) update_row(renderer, console, row);
  place_cursor(renderer, console);
}

}  // namespace rtconf
