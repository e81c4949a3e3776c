// SPDX-License-Identifier: MIT
#pragma once
// A tiny terminal for tests: it understands just the sequences the renderer
// sends (cursor moves, underline, clear, scrolling region, line feed,
// carriage return, backspace, insert and delete character) and
// draws characters with the widths a real terminal would, so a test can check
// what the screen ends up showing rather than the exact bytes.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"
#include "terminal/wide_ranges.h"

namespace rtconf::testing {

struct TermCell {
  std::string glyph;        // UTF-8; empty: a blank (a literal here makes clang 14 crash)
  bool right_half = false;  // the second column of a wide character
  bool underline = false;
};

struct MiniTerminal {
  // How the terminal draws East Asian Ambiguous characters: tmux and most
  // Western setups draw them narrow, CJK setups wide.
  bool ambiguous_wide = false;
  std::array<std::array<TermCell, 80>, 25> cells{};
  int row = 1, column = 1;
  int scrolls = 0;  // line feeds at the bottom of the scrolling region
  int top = 1, bottom = 25;
  bool underline = false;
  std::vector<std::string> unknown;  // sequences it did not understand

  int width_of(char32_t c) const {
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) return 1;
    return surely_wide(c) || ambiguous_wide ? 2 : 1;
  }

  void put(std::string_view glyph, char32_t c) {
    const int w = width_of(c);
    auto& line = cells[row - 1];
    // Writing over half of a wide character erases the other half.
    if (line[column - 1].right_half && column > 1) line[column - 2].glyph.clear();
    if (column + w <= 80 && line[column + w - 1].right_half) line[column + w - 1] = TermCell{};
    line[column - 1] = TermCell{std::string(glyph), false, underline};
    if (w == 2 && column < 80) line[column] = TermCell{std::string(), true, underline};
    column = std::min(column + w, 80);  // autowrap is off
  }

  void line_feed() {
    if (row != bottom) {
      row = std::min(row + 1, 25);
      return;
    }
    for (int r = top; r < bottom; ++r) cells[r - 1] = cells[r];
    cells[bottom - 1].fill(TermCell{});
    ++scrolls;
  }

  // Insert-character (count > 0) and delete-character: the cells from the
  // cursor to the end move, blanks come in without attributes, and a wide
  // character pushed half off the row is lost.
  void shift(int count) {
    auto& line = cells[row - 1];
    const auto at = line.begin() + (column - 1);
    if (count > 0) {
      std::shift_right(at, line.end(), count);
      std::fill(at, at + std::min<long>(count, line.end() - at), TermCell{});
      if (!line.back().right_half && line.back().glyph.size() > 0 && width_of(first_code(line.back())) == 2)
        line.back() = TermCell{};
    } else {
      std::shift_left(at, line.end(), -count);
      std::fill(line.end() - std::min<long>(-count, line.end() - at), line.end(), TermCell{});
    }
  }

  static char32_t first_code(const TermCell& cell) { return utf8_decode_at(cell.glyph, 0).code_point; }

  std::vector<int> params(std::string_view p) const {
    std::vector<int> out{0};
    for (char c : p) {
      if (c == ';')
        out.push_back(0);
      else if (c >= '0' && c <= '9')
        out.back() = out.back() * 10 + (c - '0');
    }
    return out;
  }

  void control(std::string_view body, char final) {
    std::vector<int> p = params(body);
    auto at = [&](std::size_t i, int fallback) { return i < p.size() && p[i] ? p[i] : fallback; };
    if (final == 'H') {
      row = at(0, 1), column = at(1, 1);
    } else if (final == 'G') {
      column = at(0, 1);
    } else if (final == 'A') {  // a margin stops the cursor only from inside the region
      row = std::max(row >= top ? top : 1, row - at(0, 1));
    } else if (final == 'B') {
      row = std::min(row <= bottom ? bottom : 25, row + at(0, 1));
    } else if (final == 'C') {
      column = std::min(80, column + at(0, 1));
    } else if (final == 'D') {
      column = std::max(1, column - at(0, 1));
    } else if (final == '@' || final == 'P') {
      shift(final == '@' ? at(0, 1) : -at(0, 1));
    } else if (final == 'm') {
      for (int v : p) underline = v == 4 ? true : v == 24 || v == 0 ? false : underline;
    } else if (final == 'J' && body == "2") {
      for (auto& line : cells) line.fill(TermCell{});
    } else if (final == 'r') {
      top = at(0, 1), bottom = at(1, 25), row = 1, column = 1;
    } else if (body != "?7" && body != "?25") {
      unknown.push_back(std::string(body) + final);
    }
  }

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
        control(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (b == '\n') {
        line_feed(), ++i;
      } else if (b == '\r') {
        column = 1, ++i;
      } else if (b == '\b') {
        column = std::max(1, column - 1), ++i;
      } else if (b < 0x20 || b == 0x7F) {
        unknown.push_back("control " + std::to_string(b)), ++i;
      } else {
        const Utf8Char ch = utf8_decode_at(bytes, i);
        put(bytes.substr(i, ch.length), ch.code_point);
        i += ch.length;
      }
    }
  }

  // The row as capture-pane shows it: glyphs left to right, trailing blanks cut.
  std::string text(int r) const {
    std::string out;
    for (const TermCell& c : cells[r - 1])
      if (!c.right_half) out += c.glyph.empty() ? std::string(1, ' ') : c.glyph;
    return out.erase(out.find_last_not_of(' ') + 1);
  }
};

}  // namespace rtconf::testing
