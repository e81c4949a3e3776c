// SPDX-License-Identifier: MIT
#include "terminal/wide_ranges.h"

#include <algorithm>
#include <iterator>

namespace rtconf {

namespace {

struct Range {
  char32_t first, last;
};

constexpr Range wide_ranges[] = {
    {0x1100, 0x115F},    // Hangul Jamo leading consonants
    {0x2E80, 0x303E},    // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},    // kana, bopomofo, enclosed CJK, CJK compatibility
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF01, 0xFF60},    // fullwidth forms
    {0xFFE0, 0xFFE6},    // fullwidth signs
    {0x20000, 0x3FFFD},  // CJK extensions B and beyond
};

}  // namespace

bool surely_wide(char32_t code_point) {
  const Range* r = std::upper_bound(std::begin(wide_ranges), std::end(wide_ranges), code_point,
                                    [](char32_t c, const Range& range) { return c < range.first; });
  if (r == std::begin(wide_ranges)) return false;
  --r;
  return code_point <= r->last;
}

}  // namespace rtconf
