// SPDX-License-Identifier: MIT
#pragma once
// Unicode to code page 932 for phrase sources, through the same table that
// turns the program's fixed texts into Shift-JIS, so a pack can hold exactly
// the characters a fixed text can.

#include <string>

namespace rtconf {

// Appends the code page 932 bytes of `u`; false when code page 932 has no
// character that converts back to `u`.
bool cp932_append(char32_t u, std::string& out);

}  // namespace rtconf
