// SPDX-License-Identifier: MIT
#pragma once
// Shift-JIS to UTF-8 for the simulator's output, which must show whatever the
// program left behind, bytes without a UTF-8 form included.

#include <string>
#include <string_view>

#include "encoding/codec.h"

namespace rtconf::sim {

// U+FFFD, shown for a character that code page 932 does not define.
inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// A converter from code page 932 to UTF-8, opened once per run.
struct SjisToUtf8 {
  Codec codec{"UTF-8", "CP932"};
};

// The text in UTF-8; a character that does not convert becomes U+FFFD.
std::string utf8_lossy(const SjisToUtf8& converter, std::string_view sjis);

}  // namespace rtconf::sim
