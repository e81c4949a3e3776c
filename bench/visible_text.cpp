// SPDX-License-Identifier: MIT
#include "visible_text.h"

namespace rtconf::bench {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char bel = 0x07;

// The length of the escape sequence that starts at `pos` (an ESC).
std::size_t escape_length(std::string_view s, std::size_t pos) {
  std::size_t i = pos + 1;
  if (i >= s.size()) return 1;
  if (s[i] == '[') {  // CSI: parameters and intermediates, then a final byte 0x40..0x7E
    for (++i; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x40 && c <= 0x7E) return i + 1 - pos;
    }
    return s.size() - pos;
  }
  if (s[i] == ']') {  // OSC: up to BEL or ESC backslash
    for (++i; i < s.size(); ++i) {
      if (static_cast<unsigned char>(s[i]) == bel) return i + 1 - pos;
      if (static_cast<unsigned char>(s[i]) == esc && i + 1 < s.size() && s[i + 1] == '\\') return i + 2 - pos;
    }
    return s.size() - pos;
  }
  // ESC, any intermediates (0x20..0x2F), then one final byte.
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 && static_cast<unsigned char>(s[i]) <= 0x2F)
    ++i;
  return (i < s.size() ? i + 1 : i) - pos;
}

}  // namespace

std::size_t visible_bytes(std::string_view output) {
  std::size_t visible = 0;
  for (std::size_t pos = 0; pos < output.size();) {
    const auto c = static_cast<unsigned char>(output[pos]);
    if (c == esc) {
      pos += escape_length(output, pos);
      continue;
    }
    if (c >= 0x20 && c != 0x7F) ++visible;
    ++pos;
  }
  return visible;
}

}  // namespace rtconf::bench
