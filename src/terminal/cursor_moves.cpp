// SPDX-License-Identifier: MIT
#include "terminal/cursor_moves.h"

#include <algorithm>
#include <string>

namespace rtconf {

int decimal_digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

int counted_cost(int n) { return n == 1 ? 3 : 3 + decimal_digits(n); }

void append_counted(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

namespace {

enum class Vertical { stay, line_feeds, down, up };
enum class Horizontal {
  stay,
  carriage_return,
  return_and_rewrite,
  forward,
  rewrite,
  backspaces,
  back,
  column
};

template <typename Kind>
struct Choice {
  Kind kind;
  int cost;
};

int address_cost(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + decimal_digits(row);
  return 4 + decimal_digits(row) + decimal_digits(column);
}

// The bytes that write columns from..to-1 of `row` again just as the
// terminal shows them, or -1 when that cannot be done or would cost `limit`
// or more: a character cut by either end, one drawn with padding (its
// column is placed by address), a cell in the other attribute.
int rewrite_cost(Renderer& r, int row, int from, int to, int limit) {
  const ShownRow& shown = r.shown[row - 1];
  int cost = 0;
  for (int c = from; c < to;) {
    const ShownCell& cell = shown[c - 1];
    if (cell.underline != r.underline || cell.stale || cell.cell.kind == CellKind::trail_half) return -1;
    if (cell.cell.kind == CellKind::lead_half) {
      if (c + 1 >= to) return -1;
      const Glyph& glyph = double_glyph(r.glyphs, cell.cell.lead, cell.cell.trail);
      const ShownCell& trail = shown[c];
      if (glyph.padded || trail.cell.kind != CellKind::trail_half || trail.underline != r.underline ||
          trail.stale)
        return -1;
      cost += glyph.size;
      c += 2;
    } else {
      cost += single_glyph(r.glyphs, cell.cell.lead).size;
      ++c;
    }
    if (cost >= limit) return -1;
  }
  return cost;
}

void append_rewrite(Renderer& r, int row, int from, int to) {
  const ShownRow& shown = r.shown[row - 1];
  for (int c = from; c < to;) {
    const Cell& cell = shown[c - 1].cell;
    if (cell.kind == CellKind::lead_half) {
      r.out += double_glyph(r.glyphs, cell.lead, cell.trail).text();
      c += 2;
    } else {
      r.out += single_glyph(r.glyphs, cell.lead).text();
      ++c;
    }
  }
}

// A move down never crosses the bottom of the scrolling region, where a line
// feed would scroll and a cursor-down stops; the region's top is row 1, so
// a move up is never stopped short.
Choice<Vertical> vertical_choice(const Renderer& r, int row) {
  const int from = r.cursor_row;
  if (from == row) return {Vertical::stay, 0};
  if (from > scroll_bottom || row > scroll_bottom) return {Vertical::stay, -1};
  if (row < from) return {Vertical::up, counted_cost(from - row)};
  if (from <= r.region_bottom && row > r.region_bottom) return {Vertical::stay, -1};
  // Output processing is off: a line feed keeps the column.
  const int feeds = row - from;
  return feeds <= counted_cost(feeds) ? Choice<Vertical>{Vertical::line_feeds, feeds}
                                      : Choice<Vertical>{Vertical::down, counted_cost(feeds)};
}

// The cheapest way along `row` to `column`, from column `from` (0: not known).
Choice<Horizontal> horizontal_choice(Renderer& r, int row, int from, int column, int limit) {
  if (from == column) return {Horizontal::stay, 0};
  Choice<Horizontal> best{Horizontal::column, 3 + decimal_digits(column)};
  auto consider = [&](Horizontal kind, int cost) {
    if (cost >= 0 && cost < best.cost) best = {kind, cost};
  };
  if (column == 1) consider(Horizontal::carriage_return, 1);
  const int bound = std::min(best.cost, limit);
  if (const int rewrite = rewrite_cost(r, row, 1, column, bound - 1); rewrite >= 0)
    consider(Horizontal::return_and_rewrite, 1 + rewrite);
  if (from == 0) return best;
  if (column > from) {
    consider(Horizontal::forward, counted_cost(column - from));
    consider(Horizontal::rewrite, rewrite_cost(r, row, from, column, std::min(best.cost, limit)));
  } else {
    // A backspace is a move one column left: the column is known, so the
    // cursor does not stand in a wrap.
    consider(Horizontal::backspaces, from - column);
    consider(Horizontal::back, counted_cost(from - column));
  }
  return best;
}

void append_vertical(std::string& out, Vertical kind, int rows) {
  switch (kind) {
    case Vertical::stay:
      break;
    case Vertical::line_feeds:
      out.append(static_cast<std::size_t>(rows), '\n');
      break;
    case Vertical::down:
      append_counted(out, rows, 'B');
      break;
    case Vertical::up:
      append_counted(out, -rows, 'A');
      break;
  }
}

// The parts that set the column outright come before the rows are changed
// (they end any doubt about a wrap); those that count from it come after.
void append_horizontal_start(std::string& out, Horizontal kind, int column) {
  if (kind == Horizontal::carriage_return || kind == Horizontal::return_and_rewrite) out += '\r';
  if (kind == Horizontal::column) append_counted(out, column, 'G');
}

void append_horizontal_rest(Renderer& r, Horizontal kind, int row, int from, int column) {
  switch (kind) {
    case Horizontal::return_and_rewrite:
      append_rewrite(r, row, 1, column);
      break;
    case Horizontal::rewrite:
      append_rewrite(r, row, from, column);
      break;
    case Horizontal::forward:
      append_counted(r.out, column - from, 'C');
      break;
    case Horizontal::backspaces:
      r.out.append(static_cast<std::size_t>(from - column), '\b');
      break;
    case Horizontal::back:
      append_counted(r.out, from - column, 'D');
      break;
    default:
      break;
  }
}

void append_address(std::string& out, int row, int column) {
  out += "\x1b[";
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
}

}  // namespace

void cursor_move(Renderer& r, int row, int column) {
  if (r.cursor_row == row && r.cursor_column == column) return;
  const int address = address_cost(row, column);
  const Choice<Vertical> vertical =
      r.cursor_row == 0 ? Choice<Vertical>{Vertical::stay, -1} : vertical_choice(r, row);
  if (vertical.cost >= 0 && vertical.cost < address) {
    const Choice<Horizontal> horizontal =
        horizontal_choice(r, row, r.cursor_column, column, address - vertical.cost);
    if (vertical.cost + horizontal.cost < address) {
      append_horizontal_start(r.out, horizontal.kind, column);
      append_vertical(r.out, vertical.kind, row - r.cursor_row);
      append_horizontal_rest(r, horizontal.kind, row, r.cursor_column, column);
      r.cursor_row = row;
      r.cursor_column = column;
      return;
    }
  }
  append_address(r.out, row, column);
  r.cursor_row = row;
  r.cursor_column = column;
}

}  // namespace rtconf
