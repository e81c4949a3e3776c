// SPDX-License-Identifier: MIT
#pragma once
// console_read_line: the line editor of the input row.

#include <string_view>

#include "screen/console.h"

namespace rtconf {

constexpr int line_limit = 255;  // bytes

Text console_read_line(Console& console, std::string_view prompt);

}  // namespace rtconf
