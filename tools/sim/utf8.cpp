/*
 * Checks text for well-formed UTF-8 and decodes single sequences. The check takes a length from
 * the first byte, tests the continuation bytes, then decodes the value to refuse forms that only
 * the number reveals. The length and decoding functions do no checking of their own, so their
 * input must be well formed.
 */
#include "sim/utf8.h"

namespace rtconf::sim {

namespace {

unsigned char byte_at(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length a sequence would have from its first byte, 0 for a byte that cannot start one.
std::size_t length_from_lead(unsigned char b) {
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, so the later overlong test needs no two-byte
  // case.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::size_t invalid_utf8_at(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = length_from_lead(byte_at(text, pos));
    if (len == 0 || pos + len > text.size()) return pos;
    for (std::size_t k = 1; k < len; ++k) {
      if (!is_continuation(byte_at(text, pos + k))) return pos;
    }
    const char32_t u = utf8_code_point(text.substr(pos, len));
    const bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
    if (overlong || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return pos;
    pos += len;
  }
  return std::string_view::npos;
}

std::size_t utf8_length_at(std::string_view text, std::size_t pos) {
  const std::size_t len = length_from_lead(byte_at(text, pos));
  return len == 0 ? 1 : len;
}

char32_t utf8_code_point(std::string_view sequence) {
  const unsigned char lead = byte_at(sequence, 0);
  if (sequence.size() == 1) return lead;
  // The shift leaves the payload bits of the first byte: for three bytes 0x7F >> 3 is 0x0F, so E3
  // 81 82 goes 0x3, 0xC1, 0x3042.
  char32_t u = lead & (0x7F >> sequence.size());
  for (std::size_t k = 1; k < sequence.size(); ++k) u = (u << 6) | (byte_at(sequence, k) & 0x3F);
  return u;
}

}  // namespace rtconf::sim
