// SPDX-License-Identifier: MIT
#pragma once
// Which code points every terminal draws two columns wide.

namespace rtconf {

// True for the East Asian Wide and Fullwidth ranges that code page 932 can
// produce (kana, CJK ideographs and symbols, fullwidth forms). Ambiguous and
// narrow characters (○ ※ § ° Greek, Cyrillic, box drawing, private use) are
// not: a terminal may draw them in one column, so we pad them.
bool surely_wide(char32_t code_point);

}  // namespace rtconf
