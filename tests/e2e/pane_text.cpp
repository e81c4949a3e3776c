// SPDX-License-Identifier: MIT
#include "e2e/pane_text.h"

#include <clocale>
#include <cwchar>

#include "encoding/utf8.h"

namespace rtconf::e2e {

namespace {

// Decodes one UTF-8 character at `i`, moving `i` past it.
char32_t next_char(std::string_view s, std::size_t& i) {
  const Utf8Char ch = utf8_decode_at(s, i);
  i += ch.length;
  return ch.code_point;
}

// tmux measures characters with the C library in a UTF-8 locale.
int terminal_width(char32_t c) {
  // The static runs setlocale once, on the first call, and the LC_CTYPE change holds for the whole
  // process; if it fails, every character counts as one column.
  static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  if (!utf8 || c < 0x80) return 1;
  const int width = wcwidth(static_cast<wchar_t>(c));
  // wcwidth returns -1 for unprintable characters, which count as one column here, while a
  // combining mark keeps its width of 0.
  return width < 0 ? 1 : width;
}

// Half-width katakana are the only non-ASCII characters of one byte in
// code page 932.
bool single_byte_in_cp932(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

}  // namespace

// For example "○end" becomes "○ end" where ○ measures one column, while "あ" already measures two
// and gets no blank.
std::string as_shown(std::string_view utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t c = next_char(utf8, i);
    shown.append(utf8.substr(start, i - start));
    if (!single_byte_in_cp932(c) && terminal_width(c) == 1) shown += ' ';
  }
  // With nothing but blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  return shown.erase(shown.find_last_not_of(' ') + 1);
}

int sjis_columns(std::string_view utf8) {
  int columns = 0;
  for (std::size_t i = 0; i < utf8.size();) columns += single_byte_in_cp932(next_char(utf8, i)) ? 1 : 2;
  return columns;
}

// The byte offset of the match is turned into columns by adding up the widths before it: "b" in
// "あb" is at byte 3 but column 3 = 1 + 2.
int display_column(std::string_view row, std::string_view needle) {
  const std::size_t at = row.find(needle);
  if (at == std::string_view::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at;) column += terminal_width(next_char(row, i));
  return column;
}

std::vector<int> underlined_cells_per_row(std::string_view capture) {
  std::vector<int> rows(1, 0);
  bool underline = false;
  for (std::size_t i = 0; i < capture.size();) {
    if (capture[i] == '\n') {
      rows.push_back(0);
      ++i;
    } else if (capture[i] == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      // The letter found ends the escape sequence; a sequence cut off by the end of the capture
      // stops the scan and keeps the counts so far.
      const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfhlmnr", i + 2);
      if (end == std::string_view::npos) break;
      if (capture[end] == 'm') {
        // Parameters separated by ';' (a ':' starts a sub-parameter).
        std::string_view params = capture.substr(i + 2, end - i - 2);
        if (params.empty()) underline = false;
        // The <= lets an empty parameter after a trailing ';' be read too, as a reset. "0;4:3"
        // first clears the underline, then sets it; "4:0" clears it.
        for (std::size_t p = 0; p <= params.size();) {
          const std::size_t q = std::min(params.find(';', p), params.size());
          const std::string_view param = params.substr(p, q - p);
          const std::string_view head = param.substr(0, param.find(':'));
          if (head == "0" || head.empty()) underline = false;
          if (head == "4") underline = param != "4:0";
          if (head == "24") underline = false;
          p = q + 1;
        }
      }
      i = end + 1;
    } else {
      const int width = terminal_width(next_char(capture, i));
      if (underline) rows.back() += width;
    }
  }
  // A final newline has opened a row that holds nothing, so "a\n" yields one row, not two.
  if (!rows.empty() && rows.back() == 0 && !capture.empty() && capture.back() == '\n') rows.pop_back();
  return rows;
}

}  // namespace rtconf::e2e
