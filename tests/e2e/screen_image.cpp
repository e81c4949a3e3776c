// SPDX-License-Identifier: MIT
#include "e2e/screen_image.h"

#include <optional>

#include "encoding/codec.h"
#include "encoding/utf8.h"

namespace rtconf::e2e {

namespace {

bool is_utf8(const WindowCode& code) { return std::string_view(code.iconv_name) == "UTF-8"; }

// A cell of a Shift_JIS or EUC-JP window: its EUC-JP bytes less the eighth bit
// (the JIS code screen keeps), the single-shift of half-width katakana dropped.
std::string jis_image(const std::string& glyph, const Codec& to_euc) {
  if (static_cast<unsigned char>(glyph[0]) < 0x80) return glyph;
  const std::optional<std::string> euc = to_euc.convert(glyph);
  if (!euc || euc->empty() || euc->size() > 2) return "\x7f";  // nothing screen keeps in a JIS cell
  std::string image = static_cast<unsigned char>((*euc)[0]) == 0x8E ? euc->substr(1) : *euc;
  for (char& c : image) c = static_cast<char>(c & 0x7F);
  return image;
}

std::string row_image(const testing::MiniTerminal& term, int row, const WindowCode& code,
                      const Codec& to_euc) {
  std::string line;
  for (const testing::TermCell& cell : term.cells[static_cast<std::size_t>(row - 1)]) {
    if (cell.right_half) {
      if (is_utf8(code)) line += '\xFF';
      continue;
    }
    if (cell.glyph.empty())
      line += ' ';
    else if (is_utf8(code))
      line += static_cast<char>(utf8_decode_at(cell.glyph, 0).code_point & 0xFF);
    else
      line += jis_image(cell.glyph, to_euc);
  }
  return line.erase(line.find_last_not_of(' ') + 1);
}

}  // namespace

bool replay(std::string_view output, const WindowCode& code, testing::MiniTerminal& term) {
  term.ambiguous_wide = code.ambiguous_wide;
  if (is_utf8(code)) {
    term.feed(output);
    return true;
  }
  const std::optional<std::string> utf8 = Codec("UTF-8", code.iconv_name).convert(output);
  if (!utf8) return false;
  term.feed(*utf8);
  return true;
}

std::string hardcopy_of(const testing::MiniTerminal& term, const WindowCode& code, int rows) {
  const Codec to_euc("EUC-JP-MS", "UTF-8");
  std::string image;
  for (int row = 1; row <= rows; ++row) {
    // The program draws 80 x 25 in a larger window too; the rest stays blank.
    if (row <= static_cast<int>(term.cells.size())) image += row_image(term, row, code, to_euc);
    image += '\n';
  }
  return image;
}

}  // namespace rtconf::e2e
