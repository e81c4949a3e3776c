// SPDX-License-Identifier: MIT
#include "terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace rtconf {
namespace {

struct GlyphCase {
  unsigned code;  // one byte, or lead << 8 | trail
  const char* shown;
  bool padded;
};

// Codes below 0x100 take the single-byte lookup; 0x82A0 is split into lead 82 and trail A0.
// `padded` is overwritten on every call, so a caller that reuses the variable sees only the latest
// glyph's value.
std::string shown(GlyphTable& table, unsigned code, bool* padded) {
  const Glyph& g = code < 0x100 ? single_glyph(table, static_cast<std::uint8_t>(code))
                                : double_glyph(table, static_cast<std::uint8_t>(code >> 8),
                                               static_cast<std::uint8_t>(code & 0xFF));
  *padded = g.padded;
  return std::string(g.text());
}

TEST(Glyphs, Utf8Terminal) {
  // The padded rows hold characters whose width Unicode calls ambiguous, which some terminals draw
  // in one column instead of two. Kana, fullwidth forms and the replacement "〓" are wide
  // everywhere and need no padding. Two codes may share a character: EEEF and FA40 both show "ⅰ".
  // An unusable single byte becomes "?", an unusable pair "〓", so the replacement has the width of
  // what it replaces.
  const GlyphCase cases[] = {
      {'A', "A", false},
      {0x5C, "\\", false},
      {0xB1, "ｱ", false},
      {0xDF, "ﾟ", false},
      {0x82A0, "あ", false},
      {0x8160, "～", false},
      {0x817C, "－", false},
      {0x815F, "＼", false},
      {0x8140, "\u3000", false},
      {0x8740, "①", true},
      {0x819B, "○", true},
      {0x81A6, "※", true},
      {0x839F, "Α", true},
      {0x8440, "А", true},
      {0x849F, "─", true},
      {0xED40, "纊", false},
      {0xEEEF, "ⅰ", true},
      {0xFA40, "ⅰ", true},
      {0xF040, "\uE000", true},
      // Nothing unprintable goes out: control bytes, bytes that start
      // nothing, codes without a character.
      {0x07, "?", false},
      {0x1B, "?", false},
      {0x7F, "?", false},
      {0x80, "?", false},
      {0xA0, "?", false},
      {0x82, "?", false},
      {0xFF, "?", false},
      {0x8540, "〓", false},
      {0x820A, "〓", false},
      {0x4142, "〓", false},
  };
  // One table serves all the rows, so a lookup must not disturb the ones after it.
  GlyphTable table = make_glyph_table(Codeset::utf8);
  for (const GlyphCase& c : cases) {
    bool padded = false;
    EXPECT_EQ(shown(table, c.code, &padded), c.shown) << std::hex << c.code;
    EXPECT_EQ(padded, c.padded) << std::hex << c.code;
  }
}

// A code page 932 terminal gets the Shift-JIS bytes unchanged, and 81 AC, its code for "〓", in
// place of the unassigned 8540. For EUC-JP the bytes are converted: 82A0 becomes A4 A2, and the
// half-width B1 gets the shift byte 8E in front.
TEST(Glyphs, JapaneseTerminals) {
  GlyphTable sjis = make_glyph_table(Codeset::cp932);
  GlyphTable euc = make_glyph_table(Codeset::euc_jp);
  bool padded = false;
  EXPECT_EQ(shown(sjis, 0x82A0, &padded), "\x82\xA0");
  EXPECT_EQ(shown(sjis, 0xB1, &padded), "\xB1");
  EXPECT_EQ(shown(sjis, 0x8540, &padded), "\x81\xAC");
  EXPECT_EQ(shown(euc, 0x82A0, &padded), "\xA4\xA2");
  EXPECT_EQ(shown(euc, 0xB1, &padded), "\x8E\xB1");
  EXPECT_EQ(shown(euc, 0x8740, &padded), "\xAD\xA1");
  // Speaks for the last glyph shown, 8740, which is padded here as it is on a UTF-8 terminal.
  EXPECT_TRUE(padded);
}

}  // namespace
}  // namespace rtconf
