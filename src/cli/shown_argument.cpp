// SPDX-License-Identifier: MIT
#include "cli/shown_argument.h"

#include <cstdio>

#include "encoding/utf8.h"

namespace rtconf {

namespace {

// Length of the well-formed UTF-8 character at `pos`, or 0 for a broken one
// or a C1 control (8-bit CSI and friends).
std::size_t utf8_length(std::string_view s, std::size_t pos) {
  const Utf8Char ch = utf8_decode_at(s, pos);
  const bool c1_control = ch.code_point >= 0x80 && ch.code_point <= 0x9F;
  return ch.valid && !c1_control ? ch.length : 0;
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
