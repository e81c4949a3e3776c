#pragma once
// SPDX-License-Identifier: MIT
// What GNU screen's hardcopy of a window holds, worked out from the bytes the
// program wrote there, so the two can be compared cell by cell.
//
// screen 4.9 writes each cell as it keeps it, not as text: in a Shift_JIS or
// EUC-JP window a two-column character is its two 7-bit JIS bytes and a
// half-width katakana its one 7-bit byte; in a UTF-8 window a cell is the
// low eight bits of its code point, and the right half of a two-column
// character is 0xFF. Trailing blanks are cut, one line a row.

#include <string>
#include <string_view>

#include "terminal/mini_terminal.h"

namespace rtconf::e2e {

struct WindowCode {
  const char* iconv_name;  // the window's codeset as iconv names it: CP932, EUC-JP-MS, UTF-8
  bool ambiguous_wide;     // East Asian Ambiguous characters take two columns
};

// The small model terminal after `output` (in the window's codeset).
// False when the output does not decode.
bool replay(std::string_view output, const WindowCode& code, testing::MiniTerminal& term);

// The hardcopy of a window of `rows` rows showing `term` (80 x 25 of them:
// the program draws no more in a larger window).
std::string hardcopy_of(const testing::MiniTerminal& term, const WindowCode& code, int rows);

}  // namespace rtconf::e2e
