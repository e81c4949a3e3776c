// SPDX-License-Identifier: MIT
#pragma once
// The terminal's character encoding, as the locale names it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

enum class Codeset : std::uint8_t { utf8, cp932, euc_jp };

// The codeset of a UTF-8 or Japanese locale; UTF-8 for a C or ASCII locale,
// whose terminal nearly always speaks it. Nothing for any other codeset: an
// 8-bit terminal would read our bytes 0x80..0x9F as C1 controls.
std::optional<Codeset> codeset_from_name(std::string_view langinfo_codeset);

// The codeset of the locale the program runs in, as nl_langinfo names it.
// The locale is set from the environment once, at the start (with the
// messages), and its codeset read once after that.
std::string locale_codeset_name();

// The iconv name of the codeset. CP932 rather than SHIFT_JIS, which turns
// 0x5C into a yen sign and loses the NEC and IBM rows; EUC-JP-MS for the
// same rows on the EUC side.
const char* iconv_name(Codeset codeset);

}  // namespace rtconf
