// SPDX-License-Identifier: MIT
#pragma once
// Fixed texts are written in UTF-8 in the source and turned into code page 932
// bytes at compile time: "会議"_sj is a std::string_view of Shift-JIS bytes.
// A character that code page 932 cannot hold stops the build.
//
// Clang 14 crashes when it tries to constant-evaluate a std::string or a
// braced container initialised straight from such a literal
// (`Text t("会"_sj);`, `std::vector<...>{"会"_sj}`): keep the literal in a
// string_view or an expression (`Text("会"_sj) + more`) instead.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "encoding/utf8.h"

namespace rtconf {

namespace cp932_detail {

struct Mapping {
  char32_t unicode;
  unsigned short sjis;  // one byte (below 0x100) or lead byte << 8 | trail byte
};

inline constexpr Mapping table[] = {
#include "cp932_table.inc"
};

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) { std::copy_n(s, N, bytes); }
};

// The code of `u` above ASCII in code page 932, or 0 when it has none.
constexpr unsigned short cp932_code(char32_t u) {
  const Mapping* p = std::lower_bound(std::begin(table), std::end(table), u,
                                      [](const Mapping& m, char32_t v) { return m.unicode < v; });
  return p == std::end(table) || p->unicode != u ? 0 : p->sjis;
}

constexpr unsigned short sjis_of(char32_t u) {
  const unsigned short code = cp932_code(u);
  if (code == 0) throw "character not in code page 932";
  return code;
}

template <Utf8Literal L>
struct Converted {
  static constexpr auto convert() {
    std::array<char, sizeof(L.bytes)> out{};
    std::size_t n = 0;
    const std::string_view utf8{L.bytes, sizeof(L.bytes) - 1};
    for (std::size_t i = 0; i < utf8.size();) {
      const Utf8Char ch = utf8_decode_at(utf8, i);
      if (!ch.valid) throw "not UTF-8";
      const char32_t u = ch.code_point;
      i += ch.length;
      if (u < 0x80) {
        out[n++] = static_cast<char>(u);
        continue;
      }
      unsigned short s = sjis_of(u);
      if (s > 0xFF) out[n++] = static_cast<char>(s >> 8);
      out[n++] = static_cast<char>(s & 0xFF);
    }
    return std::pair{out, n};
  }
  static constexpr auto result = convert();
  static constexpr std::string_view view{result.first.data(), result.second};
};

}  // namespace cp932_detail

template <cp932_detail::Utf8Literal L>
constexpr std::string_view operator""_sj() {
  return cp932_detail::Converted<L>::view;
}

}  // namespace rtconf
