// SPDX-License-Identifier: MIT
#pragma once
// What the terminal is sent for one screen character, in its own codeset.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "encoding/codec.h"
#include "encoding/codeset.h"

namespace rtconf {

struct Glyph {
  std::array<char, 8> bytes{};
  std::uint8_t size = 0;
  // A two-column character the terminal may draw in one column: the
  // renderer blanks both columns first so the layout holds either way.
  bool padded = false;

  std::string_view text() const { return {bytes.data(), size}; }
};

struct GlyphTable {
  Codeset codeset = Codeset::utf8;
  std::unique_ptr<Codec> to_unicode;   // CP932 to UTF-8: checks the code and gives its width
  std::unique_ptr<Codec> to_terminal;  // CP932 to EUC-JP; unused for UTF-8 and CP932 terminals
  // Filled as characters are first shown, so start-up builds nothing.
  std::unordered_map<std::uint16_t, Glyph> cache;  // by one byte, or lead << 8 | trail
  Glyph replacement;                               // a two-column mark for a code that cannot be shown
};

GlyphTable make_glyph_table(Codeset codeset);

// The glyph of a one-column character. Anything that is not printable ASCII
// or half-width katakana (a control byte, a lone lead byte) shows as '?'.
const Glyph& single_glyph(GlyphTable& table, std::uint8_t byte);
// The glyph of a two-column character. A code that does not convert shows as
// a two-column replacement mark.
const Glyph& double_glyph(GlyphTable& table, std::uint8_t lead, std::uint8_t trail);

}  // namespace rtconf
