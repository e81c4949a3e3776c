// SPDX-License-Identifier: MIT
#include "encoding/cp932_encode.h"

#include <algorithm>
#include <iterator>

#include "encoding/sjis_literal.h"
#include "encoding/utf8.h"

namespace rtconf {

namespace {

// Characters code page 932 has no code of its own for, and the code an input
// method means by each: it shows as the character of the table's own entry
// for that code (U+301C as U+FF5E), so only text from outside takes them.
// The same as glibc's CP932 converter, which the tests check against.
constexpr cp932_detail::Mapping lenient_aliases[] = {
    {0x00A2, 0x8191},  // CENT SIGN as the full-width one
    {0x00A3, 0x8192},  // POUND SIGN as the full-width one
    {0x00A5, 0x005C},  // YEN SIGN as the byte 0x5C
    {0x00AC, 0x81CA},  // NOT SIGN as the full-width one
    {0x2014, 0x815C},  // EM DASH as the horizontal bar
    {0x2016, 0x8161},  // DOUBLE VERTICAL LINE as the parallel sign
    {0x203E, 0x007E},  // OVERLINE as the byte 0x7E
    {0x2212, 0x817C},  // MINUS SIGN as the full-width hyphen-minus
    {0x301C, 0x8160},  // WAVE DASH as the full-width tilde
};

void append_code(unsigned short code, std::string& out) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace

bool cp932_append(char32_t u, std::string& out) {
  if (u < 0x80) {
    out += static_cast<char>(u);
    return true;
  }
  const unsigned short code = cp932_detail::cp932_code(u);
  if (code == 0) return false;
  append_code(code, out);
  return true;
}

bool cp932_append_lenient(char32_t u, std::string& out) {
  if (cp932_append(u, out)) return true;
  const auto* alias = std::find_if(std::begin(lenient_aliases), std::end(lenient_aliases),
                                   [u](const cp932_detail::Mapping& m) { return m.unicode == u; });
  if (alias == std::end(lenient_aliases)) return false;
  append_code(alias->sjis, out);
  return true;
}

std::optional<std::string> cp932_from_utf8(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> u = utf8_next(utf8, pos);
    if (!u || !cp932_append_lenient(*u, out)) return std::nullopt;
  }
  return out;
}

}  // namespace rtconf
