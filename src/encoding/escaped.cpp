// SPDX-License-Identifier: MIT
#include "encoding/escaped.h"

namespace rtconf {

// Makes outside text printable, then optionally quotes it as a shell word. The byte 0x1B, for
// instance, becomes the four characters \x1b.
std::string escaped_for_message(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string shell_word(std::string_view text) {
  const std::string shown = escaped_for_message(text);
  constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-";
  // Empty text fails this test on purpose: it comes out as '' and so still counts as a word.
  if (!shown.empty() && shown.find_first_not_of(plain) == std::string::npos) return shown;
  std::string out = "'";
  // A single quote can't be escaped inside single quotes, so the quoting is closed, \' added and
  // the quoting reopened: it's becomes 'it'\''s'.
  for (const char c : shown) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace rtconf
