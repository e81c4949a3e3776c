// SPDX-License-Identifier: MIT
#pragma once
// Arguments quoted in messages: whatever the caller typed, no byte of it may
// reach the terminal as a control sequence.

#include <string>
#include <string_view>

namespace rtconf {

// The argument in single quotes, with control characters (C0, DEL, C1), bytes
// that are not UTF-8 and the backslash written as \xNN or \\.
std::string shown_argument(std::string_view argument);

}  // namespace rtconf
