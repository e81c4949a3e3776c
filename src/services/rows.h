// SPDX-License-Identifier: MIT
#pragma once
// How a line falls into the rows of the 80-column screen: the console's own
// rule, so that what checks a line before it is said breaks it where the
// screen will.

#include <cstddef>
#include <string_view>
#include <vector>

namespace rtconf {

constexpr int row_columns = 80;

// Whether a character `width` columns wide that comes with the cursor in
// `column` (row_columns + 1 while it waits after the last column) starts the
// next row: a two-byte character is never split across two rows, so one that
// would begin in the last column leaves it blank.
constexpr bool starts_next_row(int column, int width) {
  return column > row_columns || (width == 2 && column == row_columns);
}

struct LineRows {
  std::vector<std::size_t> starts;  // the byte where each row begins; the first is 0
  bool fills_last_row = false;      // it ends in the last column, so its line end leaves an empty row
};

// The rows of `line` written from column 1 on.
LineRows line_rows(std::string_view line);

}  // namespace rtconf
