#pragma once
// The terminal's character encoding, as the locale names it.

#include <cstdint>
#include <string_view>

namespace rtconf {

enum class Codeset : std::uint8_t { utf8, cp932, euc_jp };

// UTF-8 for anything that is not a Japanese codeset: a C or ASCII locale
// still runs on a terminal that nearly always speaks UTF-8.
Codeset codeset_from_name(std::string_view langinfo_codeset);

// The iconv name of the codeset. CP932 rather than SHIFT_JIS, which turns
// 0x5C into a yen sign and loses the NEC and IBM rows; EUC-JP-MS for the
// same rows on the EUC side.
const char* iconv_name(Codeset codeset);

}  // namespace rtconf
