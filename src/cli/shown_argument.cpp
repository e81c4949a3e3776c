// SPDX-License-Identifier: MIT
#include "cli/shown_argument.h"

#include <cstdio>

namespace rtconf {

namespace {

// Length of the well-formed UTF-8 sequence at `pos`, or 0.
std::size_t utf8_length(std::string_view s, std::size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  std::size_t len = 0;
  char32_t u = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, u = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, u = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, u = c & 0x07;
  } else {
    return 0;
  }
  if (pos + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto t = static_cast<unsigned char>(s[pos + k]);
    if ((t & 0xC0) != 0x80) return 0;
    u = (u << 6) | (t & 0x3F);
  }
  const bool overlong = (len == 3 && u < 0x800) || (len == 4 && u < 0x10000);
  const bool invalid = overlong || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF);
  const bool c1_control = u >= 0x80 && u <= 0x9F;  // 8-bit CSI and friends
  return invalid || c1_control ? 0 : len;
}

void append_hex(std::string& out, unsigned char c) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
  out += buffer;
}

}  // namespace

std::string shown_argument(std::string_view argument) {
  std::string out = "'";
  for (std::size_t pos = 0; pos < argument.size();) {
    const auto c = static_cast<unsigned char>(argument[pos]);
    if (c == '\\') {
      out += "\\\\";
      ++pos;
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++pos;
    } else if (const std::size_t len = c >= 0x80 ? utf8_length(argument, pos) : 0; len > 0) {
      out.append(argument.substr(pos, len));
      pos += len;
    } else {
      append_hex(out, c);
      ++pos;
    }
  }
  return out + "'";
}

}  // namespace rtconf
