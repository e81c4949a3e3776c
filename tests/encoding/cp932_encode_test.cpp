// SPDX-License-Identifier: MIT
#include "encoding/cp932_encode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "encoding/codec.h"
#include "encoding/utf8.h"

namespace rtconf {
namespace {

bool is_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

std::string utf32le(char32_t u) {
  std::string bytes(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(u >> (8 * i) & 0xFF);
  return bytes;
}

// Text from outside once went through glibc's converter: the table and its aliases
// must give every code point the same bytes, or the same refusal. glibc
// drops the tag characters (U+E0000..U+E007F) without a trace, which is no
// character either.
TEST(Cp932Encode, LenientConversionTakesEveryCodePointAsGlibcDoes) {
  const Codec glibc("CP932", "UTF-32LE");
  ASSERT_TRUE(glibc.valid());
  int differences = 0;
  for (char32_t u = 0; u <= 0x10FFFF; ++u) {
    if (is_surrogate(u)) continue;
    std::optional<std::string> expected = glibc.convert(utf32le(u));
    if (expected && expected->empty()) expected.reset();
    std::string ours;
    const bool converted = cp932_append_lenient(u, ours);
    if (converted != expected.has_value() || (converted && ours != *expected)) {
      if (++differences <= 5) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(u);
    }
  }
  EXPECT_EQ(differences, 0);
}

// A fixed text or a pack holds only characters that read back as themselves.
TEST(Cp932Encode, FixedTextTakesOnlyCharactersThatReadBackTheSame) {
  int taken = 0;
  for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
    if (is_surrogate(u)) continue;
    std::string sjis;
    if (!cp932_append(u, sjis)) continue;
    ++taken;
    ASSERT_EQ(utf8_from_cp932(sjis), utf8_encode(u)) << "U+" << std::hex << static_cast<unsigned>(u);
  }
  EXPECT_GT(taken, 7000);
  std::string sjis;
  EXPECT_FALSE(cp932_append(U'\u301C', sjis));  // from outside, it is the full-width tilde
  EXPECT_TRUE(cp932_append_lenient(U'\u301C', sjis));
  EXPECT_EQ(sjis, "\x81\x60");
}

TEST(Cp932Encode, Utf8IsConvertedWholeOrNotAtAll) {
  EXPECT_EQ(cp932_from_utf8("a\xE4\xBC\x9A\xEF\xBD\xB1"), "a\x89\xEF\xB1");  // a, 会, half-width ｱ
  EXPECT_EQ(cp932_from_utf8(""), "");
  EXPECT_FALSE(cp932_from_utf8("\xE4\xBC"));            // cut short
  EXPECT_FALSE(cp932_from_utf8("\xC0\xAF"));            // overlong
  EXPECT_FALSE(cp932_from_utf8("ok\xF0\x9F\x98\x80"));  // no code page 932 form
}

}  // namespace
}  // namespace rtconf
