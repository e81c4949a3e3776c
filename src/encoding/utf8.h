// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 as the terminal, the tools and the fixed texts of the source see it.
// constexpr, so that "…"_sj literals decode at compile time with the same code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

// The length of the sequence that `lead` starts, 1..4, or 0 for a byte that
// starts none (a continuation byte, C0, C1, F5..FF).
constexpr std::size_t utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

constexpr bool is_utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether `next` may follow `lead` in a well-formed sequence. Overlong forms,
// surrogates and code points past U+10FFFF show already in the second byte.
constexpr bool utf8_second_byte_fits(unsigned char lead, unsigned char next) {
  if (!is_utf8_continuation(next)) return false;
  switch (lead) {
    case 0xE0:
      return next >= 0xA0;
    case 0xED:
      return next <= 0x9F;
    case 0xF0:
      return next >= 0x90;
    case 0xF4:
      return next <= 0x8F;
  }
  return true;
}

struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 1;  // bytes it takes
  bool valid = false;
};

// The character at `pos`. A byte that starts no well-formed sequence (a
// broken, cut short or overlong one, a surrogate, past U+10FFFF) is taken
// alone, marked invalid, with its own value as the code point.
constexpr Utf8Char utf8_decode_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned char lead = byte(0);
  const std::size_t length = utf8_sequence_length(lead);
  const Utf8Char invalid{lead, 1, false};
  if (length == 0 || pos + length > text.size()) return invalid;
  if (length == 1) return {lead, 1, true};
  if (!utf8_second_byte_fits(lead, byte(1))) return invalid;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!is_utf8_continuation(byte(k))) return invalid;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  return {c, length, true};
}

// The character at `pos`, moving `pos` past it; nothing (and `pos` one byte
// on) when the bytes there are not well-formed UTF-8.
constexpr std::optional<char32_t> utf8_next(std::string_view text, std::size_t& pos) {
  const Utf8Char ch = utf8_decode_at(text, pos);
  pos += ch.length;
  if (!ch.valid) return std::nullopt;
  return ch.code_point;
}

// The offset of the first byte that starts no well-formed character, or npos
// when the whole text is well formed.
constexpr std::size_t first_invalid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char ch = utf8_decode_at(text, pos);
    if (!ch.valid) return pos;
    pos += ch.length;
  }
  return std::string_view::npos;
}

// The UTF-8 bytes of a code point (U+0000..U+10FFFF, no surrogate).
std::string utf8_encode(char32_t c);

}  // namespace rtconf
