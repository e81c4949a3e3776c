// SPDX-License-Identifier: MIT
#include "room/room_log_text.h"

#include <cstdio>
#include <optional>

#include "encoding/codec.h"
#include "encoding/escaped.h"
#include "encoding/utf8.h"

namespace rtconf {
namespace {

std::string byte_escape(unsigned char byte) {
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", byte);
  return code;
}

// C0, DEL and C1 (U+0080 to U+009F) written out; every other character of
// valid UTF-8 as it is.
std::string printable(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = utf8_next(utf8, pos);
    if (!c || pos == start) {
      out += byte_escape(static_cast<unsigned char>(utf8[start]));
      pos = start + 1;
    } else if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || *c == '\\') {
      for (std::size_t i = start; i < pos; ++i) out += byte_escape(static_cast<unsigned char>(utf8[i]));
    } else {
      out.append(utf8.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace

std::string log_handle(const Text& handle) {
  const std::optional<std::string> utf8 = utf8_from_cp932(handle);
  return "「" + (utf8 ? printable(*utf8) : escaped_for_message(handle)) + "」";
}

}  // namespace rtconf
