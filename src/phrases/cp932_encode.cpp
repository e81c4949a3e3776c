/*
 * Appends one code point to a string as one or two code page 932 bytes, found by binary search.
 */
#include "phrases/cp932_encode.h"

#include <algorithm>
#include <iterator>

#include "screen/sjis_literal.h"

namespace rtconf {

bool cp932_append(char32_t u, std::string& out) {
  if (u < 0x80) {
    out += static_cast<char>(u);
    return true;
  }
  using cp932_detail::Mapping;
  using cp932_detail::table;
  // The search works only while `table` is sorted by `unicode`.
  const Mapping* p = std::lower_bound(std::begin(table), std::end(table), u,
                                      [](const Mapping& m, char32_t v) { return m.unicode < v; });
  // On failure `out` is left as it was.
  if (p == std::end(table) || p->unicode != u) return false;
  if (p->sjis > 0xFF) out += static_cast<char>(p->sjis >> 8);
  out += static_cast<char>(p->sjis & 0xFF);
  return true;
}

}  // namespace rtconf
