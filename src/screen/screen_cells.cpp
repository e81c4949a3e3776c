#include "screen/screen_cells.h"

#include <algorithm>

namespace rtconf {

void Damage::mark(int row, int first, int last) {
  RowDamage& d = rows[row - 1];
  d.first = std::min(d.first, first);
  d.last = std::max(d.last, last);
}

void Damage::scroll_up() {
  ++scrolls;
  // Spans recorded so far move with the text they describe.
  std::move(rows.begin() + 1, rows.begin() + scroll_bottom, rows.begin());
  rows[scroll_bottom - 1] = RowDamage{1, screen_columns};
}

}  // namespace rtconf
