// SPDX-License-Identifier: MIT
#pragma once
// The 80 x 25 character cells of the screen and a record of which of them
// changed since the screen was last shown.

#include <array>
#include <cstdint>
#include <string>

namespace rtconf {

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;
constexpr int scroll_bottom = 24;  // rows 1..24 scroll; row 25 never changes

enum class CellKind : std::uint8_t { single, lead_half, trail_half };

struct Cell {
  std::uint8_t lead = ' ';  // the byte, or the first byte of a two-byte character
  std::uint8_t trail = 0;   // second byte, in the lead half of a two-byte character
  CellKind kind = CellKind::single;
  friend constexpr bool operator==(Cell, Cell) = default;
};

struct ScreenCells {
  std::array<std::array<Cell, screen_columns>, screen_rows> rows{};

  Cell& at(int row, int column) { return rows[row - 1][column - 1]; }
  const Cell& at(int row, int column) const { return rows[row - 1][column - 1]; }
};

// The Shift-JIS bytes of a row (each two-byte character once), trailing
// blanks cut. A control byte left in a cell reads as '?', so that the text
// can go to a file or a terminal as it is.
std::string row_text(const ScreenCells& cells, int row);

// Columns first..last of a row changed (first > last: nothing changed).
struct RowDamage {
  int first = screen_columns + 1;
  int last = 0;
  bool any() const { return first <= last; }
};

struct Damage {
  bool cleared = false;  // the whole screen was cleared first
  int scrolls = 0;       // rows 1..24 scrolled up this many times, then the spans below changed
  std::array<RowDamage, screen_rows> rows{};

  void mark(int row, int first, int last);
  void mark_row(int row) { mark(row, 1, screen_columns); }
  void scroll_up();
  // Adds what changed after this: `later` in this one's terms.
  void merge(const Damage& later);
  void reset() { *this = Damage{}; }
};

}  // namespace rtconf
