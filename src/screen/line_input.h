// SPDX-License-Identifier: MIT
#pragma once
// console_read_line: the line editor of the input row.

#include <string_view>

#include "screen/console.h"

namespace rtconf {

constexpr int line_limit = 255;  // bytes

// Reads a line at the cursor after `prompt`, waiting for each key.
Text console_read_line(Console& console, std::string_view prompt);

// A line being edited key by key, for a caller that cannot wait for the
// whole line: a member of a live room, whose row stays live while others talk.
struct LineEdit {
  Console* console = nullptr;
  Text line;
  std::size_t pos = 0;  // editing position, a byte offset at a character start
  bool insert = false;
  std::size_t limit = line_limit;
  int start_row = 0;  // where the input began, as of start_scrolls
  int start_column = 0;
  long start_scrolls = 0;
  long shown_end = 0;             // cell index just past what the last redraw covered
  bool bell_owed = false;         // a key of this burst was refused: one beep when it is shown
  bool new_line_on_enter = true;  // Enter moves the cursor to the next row
};

enum class EditStep { editing, entered, broke };

// Writes the prompt and starts a line at the cursor.
void line_edit_begin(LineEdit& ed, Console& console, std::string_view prompt, std::size_t limit);
// Applies one key to the line; the screen follows at line_edit_show. Enter
// shows the line and moves to the next row (entered); the break key shows
// it whole (broke).
EditStep line_edit_key(LineEdit& ed, Key key);
// Shows the line with the cursor at the editing position, after a burst.
void line_edit_show(LineEdit& ed);
// The screen scrolled under the line, and its caller put the line back
// where it began: it is still there.
void line_edit_keep_place(LineEdit& ed);

}  // namespace rtconf
