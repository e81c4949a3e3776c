// SPDX-License-Identifier: MIT
#include "services/rows.h"

#include "services/text.h"

namespace rtconf {

// Walks whole characters and opens a row only when one needs it, so an empty line still has one
// row.
LineRows line_rows(std::string_view line) {
  LineRows rows;
  rows.starts.push_back(0);
  int column = 1;
  for (std::size_t pos = 0; pos < line.size();) {
    const int width = char_length_at(line, pos);
    if (starts_next_row(column, width)) {
      rows.starts.push_back(pos);
      column = 1;
    }
    column += width;
    pos += static_cast<std::size_t>(width);
  }
  // Eighty one-byte characters end with column at 81 and a single start.
  rows.fills_last_row = column > row_columns;
  return rows;
}

}  // namespace rtconf
