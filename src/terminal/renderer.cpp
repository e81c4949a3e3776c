#include "terminal/renderer.h"

#include <algorithm>
#include <string>

namespace rtconf {

namespace {

void append_number(std::string& out, int n) { out += std::to_string(n); }

void set_underline(Renderer& r, bool on) {
  if (r.underline == on) return;
  r.out += on ? "\x1b[4m" : "\x1b[24m";
  r.underline = on;
}

// Writes a move only when the cursor is not already there.
void move_to(Renderer& r, int row, int column) {
  if (r.cursor_row == row && r.cursor_column == column) return;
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

ShownRow desired_row(const Console& console, int row) {
  ShownRow out;
  const bool underline = console.ruled_rows[row - 1];
  for (int c = 1; c <= screen_columns; ++c) {
    const Cell& cell = console.cells.at(row, c);
    out[c - 1].underline = underline;
    if (cell.kind == CellKind::lead_half && c < screen_columns &&
        console.cells.at(row, c + 1).kind == CellKind::trail_half) {
      out[c - 1].cell = Cell{cell.lead, cell.trail, CellKind::lead_half};
      out[c] = ShownCell{Cell{cell.lead, cell.trail, CellKind::trail_half}, underline};
      ++c;
    } else if (cell.kind == CellKind::single) {
      out[c - 1].cell = Cell{cell.lead, 0, CellKind::single};
    } else {
      out[c - 1].cell = Cell{'?', 0, CellKind::single};
    }
  }
  return out;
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

// Writes the character that starts at `column`; returns its width.
int write_unit(Renderer& r, int row, int column, const ShownRow& desired) {
  const ShownCell& first = desired[column - 1];
  set_underline(r, first.underline);
  move_to(r, row, column);
  ShownRow& shown = r.shown[row - 1];
  if (first.cell.kind == CellKind::lead_half) {
    write_double(r, column, first.cell);
    shown[column - 1] = first;
    shown[column] = desired[column];
    return 2;
  }
  r.out += single_glyph(r.glyphs, first.cell.lead).text();
  advance(r, 1);
  shown[column - 1] = first;
  return 1;
}

void update_row(Renderer& r, const Console& console, int row) {
  const ShownRow desired = desired_row(console, row);
  const ShownRow& shown = r.shown[row - 1];
  for (int c = 1; c <= screen_columns;) {
    const int width = desired[c - 1].cell.kind == CellKind::lead_half ? 2 : 1;
    const bool differs = desired[c - 1] != shown[c - 1] || (width == 2 && desired[c] != shown[c]);
    c += differs ? write_unit(r, row, c, desired) : width;
  }
}

bool rule_differs(const Renderer& r, const Console& console, int row) {
  const bool underline = console.ruled_rows[row - 1];
  const ShownRow& shown = r.shown[row - 1];
  return std::any_of(shown.begin(), shown.end(),
                     [&](const ShownCell& s) { return s.underline != underline; });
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

void place_cursor(Renderer& r, const Console& console) {
  set_underline(r, false);
  // A waiting cursor stays in column 80 until the next character moves it on.
  move_to(r, console.row, console_waiting(console) ? screen_columns : console.column);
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

void render_changes(Renderer& renderer, const Console& console) {
  const Damage& damage = console.damage;
  if (damage.cleared) clear(renderer);
  if (damage.scrolls > 0) scroll(renderer, damage.scrolls);
  // After a scroll the underlined rows have moved with the text: the rows
  // whose rule no longer matches are written again.
  for (int row = 1; row <= screen_rows; ++row)
    if (damage.rows[row - 1].any() || rule_differs(renderer, console, row))
      update_row(renderer, console, row);
  place_cursor(renderer, console);
}

void render_repaint(Renderer& renderer, const Console& console) {
  render_reset(renderer);
  for (int row = 1; row <= screen_rows; ++row) update_row(renderer, console, row);
  place_cursor(renderer, console);
}

}  // namespace rtconf
