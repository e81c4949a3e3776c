// SPDX-License-Identifier: MIT
#include "encoding/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace rtconf {
namespace {

struct DecodeCase {
  std::string_view bytes;
  char32_t code_point;  // of the first character; the byte itself when invalid
  std::size_t length;
  bool valid;
};

constexpr DecodeCase decode_cases[] = {
    {"A", 'A', 1, true},
    {"\xC2\xA2", 0xA2, 2, true},
    {"\xE4\xBC\x9A", 0x4F1A, 3, true},  // 会
    {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
    {"\x80", 0x80, 1, false},              // a continuation byte alone
    {"\xC0\xAF", 0xC0, 1, false},          // overlong two-byte form
    {"\xE0\x80\xAF", 0xE0, 1, false},      // overlong three-byte form
    {"\xF0\x80\x80\xAF", 0xF0, 1, false},  // overlong four-byte form
    {"\xED\xA0\x80", 0xED, 1, false},      // a surrogate
    {"\xF4\x90\x80\x80", 0xF4, 1, false},  // past U+10FFFF
    {"\xF5\x80\x80\x80", 0xF5, 1, false},
    {"\xE4\xBC", 0xE4, 1, false},      // cut short
    {"\xE4\x41\x9A", 0xE4, 1, false},  // broken by ASCII
};

TEST(Utf8, DecodesWellFormedSequencesAndTakesAnyOtherByteAlone) {
  for (const DecodeCase& c : decode_cases) {
    const Utf8Char ch = utf8_decode_at(c.bytes, 0);
    EXPECT_EQ(ch.code_point, c.code_point) << c.bytes;
    EXPECT_EQ(ch.length, c.length) << c.bytes;
    EXPECT_EQ(ch.valid, c.valid) << c.bytes;
  }
}

TEST(Utf8, FindsTheFirstByteThatStartsNoCharacter) {
  EXPECT_EQ(first_invalid_utf8("ab会\xF0\x9F\x98\x80"), std::string_view::npos);
  EXPECT_EQ(first_invalid_utf8("ab\xE4\xBC"), 2u);
  EXPECT_EQ(first_invalid_utf8("会\xE0\x80\xAF"), 3u);
}

TEST(Utf8, EncodesWhatItDecodes) {
  for (const DecodeCase& c : decode_cases) {
    if (!c.valid) continue;
    EXPECT_EQ(utf8_encode(c.code_point), c.bytes);
  }
}

}  // namespace
}  // namespace rtconf
