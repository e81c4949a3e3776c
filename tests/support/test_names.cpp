// SPDX-License-Identifier: MIT
#include "support/test_names.h"

#include <cstdio>

#include "encoding/sjis.h"

namespace rtconf::testing {

namespace {

// Plain ranges do not depend on the locale and, unlike std::isalnum, may be given a negative char,
// as a Shift-JIS byte can be.
bool letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The punctuation the test tables type, by name.
std::string_view punctuation_name(char c) {
  switch (c) {
    case '/':
      return "Slash";
    case '?':
      return "Question";
    case '.':
      return "Dot";
    case '-':
      return "Minus";
    case '+':
      return "Plus";
    case ':':
      return "Colon";
    case ',':
      return "Comma";
    default:
      // An empty name tells typed_name to write the character as hex.
      return {};
  }
}

}  // namespace

std::string words_name(std::string_view words) {
  std::string name;
  bool word_start = true;
  for (char c : words) {
    if (!letter_or_digit(c)) {
      word_start = true;
      continue;
    }
    // Only a small letter at a word start changes. A digit also uses up the word start, so "8-bit"
    // gives "8Bit" but "3rd" stays "3rd".
    name += word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    word_start = false;
  }
  return name;
}

std::string typed_name(std::string_view typed) {
  if (typed.empty()) return "Empty";
  std::string name;
  bool in_code = false;  // after a hex code, so that the next one joins it
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && letter_or_digit(c)) {
      name += c;
    } else if (c == ' ') {
      name += '_';
    } else if (byte < 0x80 && !punctuation_name(c).empty()) {
      name += punctuation_name(c);
    } else {
      // A Shift-JIS character is its two bytes, whatever the second one is.
      const std::size_t length = is_lead_byte(byte) && i + 1 < typed.size() ? 2 : 1;
      // One "x" opens a whole run of codes: two double-byte characters in a row give "x" and eight
      // hex digits.
      if (!in_code) name += 'x';
      for (std::size_t k = 0; k < length; ++k) {
        char hex[3];
        // Without the cast a negative char would widen to FFFFFF82, and the three-byte buffer
        // would keep only "FF".
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(typed[i + k]));
        name += hex;
      }
      // The loop's own ++i steps over the last byte, so only the rest is added here.
      i += length - 1;
      in_code = true;
      // Skips the reset below, which would end the run of codes.
      continue;
    }
    in_code = false;
  }
  return name;
}

}  // namespace rtconf::testing
