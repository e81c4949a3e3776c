#include "terminal/renderer.h"

#include <algorithm>
#include <string>

namespace rtconf {

namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

void set_underline(Renderer& r, bool on) {
  if (r.underline == on) return;
  r.out += on ? "\x1b[4m" : "\x1b[m";  // underline is the only attribute we set
  r.underline = on;
}

// Writes a move only when the cursor is not already there.
void move_to(Renderer& r, int row, int column) {
  if (r.cursor_row == row && r.cursor_column == column) return;
  // One row down in the same column is a line feed: output processing is
  // off, and above the bottom of the scrolling region it does not scroll.
  const bool next_row = r.cursor_row + 1 == row && row <= scroll_bottom;
  if (next_row && r.cursor_column == column) {
    r.out += '\n';
    r.cursor_row = row;
    return;
  }
  // The start of this row or the next is a carriage return (and a line
  // feed): two bytes where an address takes seven, and the one move that
  // needs no knowledge of the column.
  if (column == 1 && (r.cursor_row == row || next_row)) {
    r.out += r.cursor_row == row ? "\r" : "\r\n";
    r.cursor_row = row;
    r.cursor_column = 1;
    return;
  }
  r.out += "\x1b[";
  if (r.cursor_row != row) {
    append_number(r.out, row);
    r.out += ';';
    append_number(r.out, column);
    r.out += 'H';
  } else {
    append_number(r.out, column);
    r.out += 'G';
  }
  r.cursor_row = row;
  r.cursor_column = column;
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
  // in the first, and place whatever comes next by absolute column.
  r.out += "  \x1b[";
  append_number(r.out, column);
  r.out += 'G';
  r.out += glyph.text();
  r.cursor_column = 0;
}

// Writes the character that starts at `column` (`second`: its right half).
void write_unit(Renderer& r, int row, int column, const ShownCell& first, const ShownCell& second) {
  set_underline(r, first.underline);
  move_to(r, row, column);
  ShownRow& shown = r.shown[row - 1];
  if (first.cell.kind == CellKind::lead_half) {
    write_double(r, column, first.cell);
    shown[column - 1] = first;
    shown[column] = second;
    return;
  }
  r.out += single_glyph(r.glyphs, first.cell.lead).text();
  advance(r, 1);
  shown[column - 1] = first;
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
  move_to(r, scroll_bottom, 1);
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

// A move draws nothing, so the underline may stay on while the cursor rests
// on a ruled row: turning it off after every character typed there tripled
// the bytes of the row.
void place_cursor(Renderer& r, const Console& console) {
  set_underline(r, r.underline && console.ruled_rows[console.row - 1]);
  // A waiting cursor stays in column 80 until the next character moves it on.
  move_to(r, console.row, console_wrap_pending(console) ? screen_columns : console.column);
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
