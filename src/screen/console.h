// SPDX-License-Identifier: MIT
#pragma once
// The console: an exact model of the 80 x 25 text screen with its cursor, the
// rules of the input row, and the operations the program writes through.

#include <bitset>
#include <string_view>

#include "screen/platform.h"
#include "screen/screen_cells.h"
#include "services/text.h"

namespace rtconf {

struct Console {
  ScreenCells cells;
  int row = 1;  // cursor row, 1..24
  // Cursor column, 1..80, or 81 while the cursor waits after a character
  // that ended in column 80: the row changes only with the next output.
  int column = 1;
  // Rows whose bottom edge carries a rule (bit r-1 for row r).
  std::bitset<screen_rows> ruled_rows;
  long scroll_count = 0;  // scrolls since start, so a reader can follow moved text
  Damage damage;          // what changed since the platform last showed the screen
  bool bell = false;      // a beep not yet given
  // The screen's platform. A console without one is a model whose owner
  // takes what changed (damage, bell) and shows it elsewhere: a room's
  // member's screen.
  Platform* platform = nullptr;
};

void console_clear(Console& console);
void console_locate(Console& console, int row, int column);
void console_write(Console& console, std::string_view text);
void console_write_line(Console& console, std::string_view text);
int console_row(const Console& console);
int console_column(const Console& console);
// Rules the bottom edge of `row` across the screen and shows it.
void console_rule_below(Console& console, int row);

// The row the user types in, between two rules.
constexpr int input_row = 23;
// Draws the two rules around the input row.
void draw_input_frame(Console& console);
[[noreturn]] void program_end(Console& console);

// The break sequence at the console cursor: "*Break*", the key prompt, one
// key, then the end of the program.
[[noreturn]] void console_break(Console& console);
// What the break sequence shows, without its waits.
void console_show_break(Console& console);
// The key after the notice ends the break: the line is ended, so that
// whatever the shell writes next goes below the notice.
void console_end_break(Console& console);

inline bool console_wrap_pending(const Console& console) { return console.column > screen_columns; }

// Scrolls rows 1..24 up by one; the cursor keeps its place.
void console_scroll_up(Console& console);

// Puts rows 1..24 back as `before` holds them and shows them; the cursor
// keeps its place.
void console_restore_rows(Console& console, const ScreenCells& before);

// Lower-level pieces for the line input: change the model without showing
// it, then show everything at once.
void console_put_char(Console& console, std::string_view character);
void console_put_text(Console& console, std::string_view text);
void console_line_advance(Console& console);
void console_present(Console& console);
// The beep: at once on the platform, or left for the owner to give.
void console_beep(Console& console);

}  // namespace rtconf
