// SPDX-License-Identifier: MIT
#include "terminal/renderer.h"

#include <algorithm>
#include <string>

#include "terminal/cursor_moves.h"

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

// Writes what differs in columns first..last, widened to whole characters.
void update_span(Renderer& r, const Console& console, int row, int first, int last) {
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

// A line feed at the bottom of the scrolling region works on every
// terminal; the shown copy moves with it, underline and all.
void scroll(Renderer& r, int times) {
  times = std::min(times, scroll_bottom);
  set_underline(r, false);
  cursor_move(r, scroll_bottom, 1);
  r.out.append(static_cast<std::size_t>(times), '\n');
  auto first = r.shown.begin();
  std::rotate(first, first + times, first + scroll_bottom);
  std::fill(first + scroll_bottom - times, first + scroll_bottom, ShownRow{});
}

void clear(Renderer& r) {
  set_underline(r, false);
  r.out += "\x1b[H\x1b[2J";
  forget_screen(r);
}

// A move draws nothing, so the attribute stays as the last cell left it:
// every write sets its own, and turning the underline off and on around each
// rest of the cursor cost seven bytes a scroll, or a character typed.
void place_cursor(Renderer& r, const Console& console) {
  // A waiting cursor stays in column 80 until the next character moves it on.
  cursor_move(r, console.row, console_wrap_pending(console) ? screen_columns : console.column);
}

}  // namespace

Renderer make_renderer(Codeset codeset) {
  Renderer r;
  r.glyphs = make_glyph_table(codeset);
  return r;
}

void render_reset(Renderer& renderer) {
  renderer.out += terminal_setup;
  forget_screen(renderer);
}

void render_forget(Renderer& renderer) { forget_screen(renderer); }

void render_changes(Renderer& renderer, const Console& console) {
  const Damage& damage = console.damage;
  if (damage.cleared) clear(renderer);
  if (damage.scrolls > 0) scroll(renderer, damage.scrolls);
  // After a scroll the underlined rows have moved with the text: the rows
  // whose rule no longer matches are written again.
  for (int row = 1; row <= drawn_rows; ++row) {
    const RowDamage& span = damage.rows[row - 1];
    if (rule_differs(renderer, console, row))
      update_row(renderer, console, row);
    else if (span.any())
      update_span(renderer, console, row, span.first, span.last);
  }
  place_cursor(renderer, console);
}

void render_repaint(Renderer& renderer, const Console& console) {
  renderer.out += terminal_setup;
  render_redraw(renderer, console);
}

void render_redraw(Renderer& renderer, const Console& console) {
  forget_screen(renderer);
  for (int row = 1; row <= drawn_rows; ++row) update_row(renderer, console, row);
  place_cursor(renderer, console);
}

}  // namespace rtconf
