// SPDX-License-Identifier: MIT
#include "terminal/glyphs.h"

#include <optional>
#include <string>

#include "encoding/sjis.h"
#include "encoding/utf8.h"
#include "terminal/wide_ranges.h"

namespace rtconf {

namespace {

// Turns one- and two-byte code page 932 characters into the bytes the terminal is sent, each
// worked out on first use and then kept in the table's cache. A two-byte character goes through
// UTF-8 whatever the terminal speaks, since its width is judged by code point; the converters are
// opened when first needed and stay in the table.
Glyph glyph_of(std::string_view bytes, bool padded = false) {
  Glyph g;
  // A text too long for the array gives an empty glyph, not a cut character.
  if (bytes.size() > g.bytes.size()) return g;
  for (char c : bytes) g.bytes[g.size++] = c;
  g.padded = padded;
  return g;
}

// 〓 (U+3013, CP932 0x81AC), the customary mark for a character that cannot
// be shown; wide everywhere, so it keeps both columns.
Glyph replacement_double(Codeset codeset) {
  switch (codeset) {
    case Codeset::cp932:
      return glyph_of("\x81\xAC");
    case Codeset::euc_jp:
      return glyph_of("\xA2\xAE");
    case Codeset::utf8:
      break;
  }
  return glyph_of("\xE3\x80\x93");
}

// The code point of a UTF-8 text holding exactly one character.
std::optional<char32_t> sole_code_point(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const Utf8Char ch = utf8_decode_at(utf8, 0);
  // The length must match the whole text: a code that converts to two characters has no single
  // width to judge.
  if (!ch.valid || ch.length != utf8.size()) return std::nullopt;
  return ch.code_point;
}

bool is_control_point(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

Glyph make_single(Codeset codeset, std::uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return glyph_of(std::string(1, static_cast<char>(byte)));
  if (!is_halfwidth_katakana(byte)) return glyph_of("?");
  switch (codeset) {
    case Codeset::cp932:
      return glyph_of(std::string(1, static_cast<char>(byte)));
    case Codeset::euc_jp:
      // In EUC-JP the byte keeps its value and is put behind the single shift 0x8E.
      return glyph_of(std::string{'\x8E', static_cast<char>(byte)});
    case Codeset::utf8:
      break;
  }
  // The two blocks run in the same order, so 0xB1 is 0x10 past the start and gives U+FF71.
  return glyph_of(utf8_encode(0xFF61 + (byte - 0xA1)));  // half-width katakana block
}

Glyph make_double(GlyphTable& table, std::uint8_t lead, std::uint8_t trail) {
  const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
  if (!table.to_unicode) table.to_unicode = std::make_unique<Codec>("UTF-8", "CP932");
  std::optional<std::string> utf8 = table.to_unicode->convert(sjis);
  std::optional<char32_t> code_point = utf8 ? sole_code_point(*utf8) : std::nullopt;
  if (!code_point || is_control_point(*code_point)) return replacement_double(table.codeset);
  bool padded = !surely_wide(*code_point);
  switch (table.codeset) {
    case Codeset::utf8:
      return glyph_of(*utf8, padded);
    case Codeset::cp932:
      // The terminal takes the original two bytes; the conversion above only checked the code and
      // gave its width.
      return glyph_of(sjis, padded);
    case Codeset::euc_jp:
      break;
  }
  if (!table.to_terminal) table.to_terminal = std::make_unique<Codec>(iconv_name(table.codeset), "CP932");
  std::optional<std::string> converted = table.to_terminal->convert(sjis);
  // A code may have a Unicode form and still none in EUC-JP, so this second conversion can fail by
  // itself.
  return converted ? glyph_of(*converted, padded) : replacement_double(table.codeset);
}

}  // namespace

GlyphTable make_glyph_table(Codeset codeset) {
  GlyphTable table;
  table.codeset = codeset;
  // Built up front because double_glyph returns a reference to it, outside the cache, when the
  // first byte is no lead byte.
  table.replacement = replacement_double(codeset);
  return table;
}

const Glyph& single_glyph(GlyphTable& table, std::uint8_t byte) {
  auto [it, inserted] = table.cache.try_emplace(byte);
  // A new entry starts as an empty glyph and is filled here; a replacement mark is cached too, so
  // a code that fails is not converted again.
  if (inserted) it->second = make_single(table.codeset, byte);
  return it->second;
}

const Glyph& double_glyph(GlyphTable& table, std::uint8_t lead, std::uint8_t trail) {
  // Single bytes are cached below 0x100 and every lead byte is at least
  // 0x81, so the two kinds of key never meet.
  if (!is_lead_byte(lead)) return table.replacement;
  // Lead 0x81 and trail 0xAC make the key 0x81AC.
  auto code = static_cast<std::uint16_t>(lead << 8 | trail);
  auto [it, inserted] = table.cache.try_emplace(code);
  if (inserted) it->second = make_double(table, lead, trail);
  return it->second;
}

}  // namespace rtconf
