// SPDX-License-Identifier: MIT
#pragma once
// Shifting a row's tail in place: insert-character (CSI n @) and
// delete-character (CSI n P) move every cell from a column to the end of the
// row, so an edit in the middle of a line sends the new character alone.

#include "terminal/renderer.h"

namespace rtconf {

// The tail from `column` moves `count` columns right (blanks come in at
// `column`) or, when `count` is negative, left (blanks come in at column 80).
struct RowShift {
  int column = 0;
  int count = 0;  // 0: no shift
};

// True when columns from `column` to the end of the row show nothing: no
// tail there is worth shifting.
bool blank_tail(const ShownRow& row, int column);

// The shift after which `shown` needs the fewest bytes to become `desired`,
// counting the shift's own bytes and the way back to column `goal` (0: the
// cursor leaves the row); none when writing the differences as they are is
// as cheap. `first` is the first column that may differ.
RowShift best_row_shift(GlyphTable& glyphs, const ShownRow& shown, const ShownRow& desired, int first,
                        int goal);

// The row as the terminal shows it after the shift: the blanks that come in
// carry no underline, and a wide character cut at column 80 is not known.
void shift_shown_row(ShownRow& row, RowShift shift);

// Appends the shift's bytes; the cursor must stand at the shift's column,
// where it stays.
void append_row_shift(std::string& out, RowShift shift);

}  // namespace rtconf
