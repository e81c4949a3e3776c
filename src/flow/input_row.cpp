// SPDX-License-Identifier: MIT
#include "flow/input_row.h"

#include "flow/sign_on.h"

namespace rtconf {

// Opens and closes the row a speaker types in, in one of two modes. A live row is wiped and edited
// again in place, starting from the kept text; otherwise the screen is saved first and its rows
// are put back at the end, and kept is not used.
void begin_input_row(Speaker& who, const Text& kept) {
  Console& screen = who.screen;
  if (!who.input_row_live) {
    clear_input_row(who);
    who.before_edit = screen.cells;
    who.scrolls_before_edit = screen.scroll_count;
    console_locate(screen, input_row, 1);
    line_edit_begin(who.edit, screen, "", line_limit);
    return;
  }
  for (int row : {input_row, input_row + 1}) {
    console_locate(screen, row, 1);
    console_put_text(screen, blank_text(screen_columns));
  }
  console_locate(screen, input_row, 1);
  line_edit_begin(who.edit, screen, "", live_line_limit);
  who.edit.new_line_on_enter = false;  // the row is cleared for the next line instead
  who.edit.line = kept;
  who.edit.pos = kept.size();
}

Text end_input_row(Speaker& who) {
  // Copied first, since reopening a live row resets who.edit.
  Text line = who.edit.line;
  if (who.input_row_live) {
    begin_input_row(who);
  } else {
    put_rows_back_after_input(who);
    clear_input_row(who);
  }
  return line;
}

}  // namespace rtconf
