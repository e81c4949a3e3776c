// SPDX-License-Identifier: MIT
#include "screen/console.h"

#include <cassert>

#include "encoding/sjis_literal.h"
#include "services/rows.h"

namespace rtconf {

// Keeps the console's cells, cursor, rules and damage in step while text is written, scrolled or
// cleared. Text runs through console_put_text to console_put_char, which wraps by way of
// console_line_advance and stores its cells with set_cell. Changed cells are noted in the damage,
// which console_present hands to the platform and then resets; without a platform the damage and
// the bell gather until the owner takes them. The two program endings throw ProgramEnded, so they
// unwind instead of returning.
static_assert(screen_columns == row_columns,
              "the console breaks its rows by the rule lines are checked with");

namespace {

constexpr Cell blank_cell{};
// A moment for the eye between the break prompt and the key it waits for.
constexpr int break_rest_units = 2500;

// Stores a cell; a two-byte character that loses one half loses the other too.
void set_cell(Console& console, int row, int column, Cell cell) {
  Cell& old = console.cells.at(row, column);
  if (old.kind == CellKind::lead_half && column < screen_columns) {
    console.cells.at(row, column + 1) = blank_cell;
    console.damage.mark(row, column + 1, column + 1);
  } else if (old.kind == CellKind::trail_half && column > 1) {
    console.cells.at(row, column - 1) = blank_cell;
    console.damage.mark(row, column - 1, column - 1);
  }
  console.cells.at(row, column) = cell;
  console.damage.mark(row, column, column);
}

void blank_row(Console& console, int row) {
  console.cells.rows[row - 1].fill(blank_cell);
  console.damage.mark_row(row);
}

}  // namespace

void console_present(Console& console) {
  if (console.platform == nullptr) return;  // the owner gathers the damage
  console.platform->present(console);
  console.damage.reset();
}

void console_beep(Console& console) {
  // Without a platform the bell is a flag, not a count: several beeps before the owner takes it
  // become one.
  if (console.platform != nullptr)
    console.platform->beep();
  else
    console.bell = true;
}

void console_scroll_up(Console& console) {
  auto& rows = console.cells.rows;
  // Rows 2..24 move to 1..23; row 25 and the ruled_rows bits stay where they are, so rules do not
  // travel with the text.
  std::move(rows.begin() + 1, rows.begin() + scroll_bottom, rows.begin());
  rows[scroll_bottom - 1].fill(blank_cell);
  // Code that remembers a position compares this count with an earlier value to learn how many
  // rows its text has moved up.
  ++console.scroll_count;
  console.damage.scroll_up();
}

void console_restore_rows(Console& console, const ScreenCells& before) {
  for (int row = 1; row <= scroll_bottom; ++row) {
    console.cells.rows[row - 1] = before.rows[row - 1];
    console.damage.mark_row(row);
  }
  console_present(console);
}

void console_line_advance(Console& console) {
  console.column = 1;
  if (console.row < scroll_bottom) {
    ++console.row;
  } else {
    console_scroll_up(console);
  }
}

void console_put_char(Console& console, std::string_view character) {
  assert(character.size() == 1 || character.size() == 2);
  const int width = static_cast<int>(character.size());
  // A waiting cursor moves on first; a two-byte character is never split.
  if (starts_next_row(console.column, width)) console_line_advance(console);
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (width == 1) {
    set_cell(console, console.row, console.column, Cell{lead, 0, CellKind::single});
  } else {
    const auto trail = static_cast<std::uint8_t>(character[1]);
    // The lead goes first: storing it blanks the other half of an old pair here, so the trail's
    // store finds no old trail half and cannot blank the new lead.
    set_cell(console, console.row, console.column, Cell{lead, trail, CellKind::lead_half});
    set_cell(console, console.row, console.column + 1, Cell{0, 0, CellKind::trail_half});
  }
  // May leave column 81 (80 + 1, or 79 + 2), so filling the last cell of row 24 does not scroll
  // until more output comes.
  console.column += width;
}

void console_put_text(Console& console, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto len = static_cast<std::size_t>(char_length_at(text, pos));
    console_put_char(console, text.substr(pos, len));
    pos += len;
  }
}

void console_clear(Console& console) {
  // What changed before is void: the whole screen goes again.
  if (console.platform == nullptr) console.damage.reset();
  for (int row = 1; row <= scroll_bottom; ++row) blank_row(console, row);
  // Drops the rules of all rows, the input frame's included, so a caller that wants the frame
  // draws it again after clearing.
  console.ruled_rows.reset();
  console.row = 1;
  console.column = 1;
  console.damage.cleared = true;
  console_present(console);
}

void console_locate(Console& console, int row, int column) {
  assert(row >= 1 && row <= scroll_bottom);
  assert(column >= 1 && column <= screen_columns);
  console.row = row;
  // Setting a column of 1..80 also cancels a pending wrap.
  console.column = column;
  console_present(console);
}

void console_write(Console& console, std::string_view text) {
  console_put_text(console, text);
  console_present(console);
}

void console_write_line(Console& console, std::string_view text) {
  console_put_text(console, text);
  // A text that exactly fills the row leaves column 81, and this single advance ends it: no empty
  // row follows.
  console_line_advance(console);
  console_present(console);
}

int console_row(const Console& console) {
  if (!console_wrap_pending(console)) return console.row;
  // Reports where the next character will land: from row 24 that is still 24, since the wrap
  // scrolls the text instead.
  return console.row < scroll_bottom ? console.row + 1 : scroll_bottom;
}

int console_column(const Console& console) { return console_wrap_pending(console) ? 1 : console.column; }

void console_rule_below(Console& console, int row) {
  assert(row >= 1 && row <= screen_rows);
  console.ruled_rows.set(static_cast<std::size_t>(row - 1));
  console.damage.mark_row(row);
  console_present(console);
}

void draw_input_frame(Console& console) {
  console_rule_below(console, input_row - 1);
  console_rule_below(console, input_row);
}

void program_end(Console& console) {
  // Text put without being shown has to go out before the throw.
  console_present(console);
  throw ProgramEnded{EndReason::normal};
}

void console_show_break(Console& console) {
  console_write_line(console, "*Break*");
  console_write(console, "何かキーを押してください"_sj);
}

// Needs a platform, as it waits for the key itself; an owner without one calls console_show_break
// and console_end_break around its own wait.
void console_break(Console& console) {
  Platform& platform = *console.platform;
  platform.discard_typeahead();
  console_show_break(console);
  platform.pause(break_rest_units);
  // Discards again, so that a key struck during the pause does not answer the prompt.
  platform.discard_typeahead();
  Key any;
  platform.read_key(any);
  console_end_break(console);
  throw ProgramEnded{EndReason::break_key};
}

void console_end_break(Console& console) { console_write_line(console, ""); }

}  // namespace rtconf
