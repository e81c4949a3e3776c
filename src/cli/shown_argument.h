// SPDX-License-Identifier: MIT
#pragma once
// Arguments quoted in messages: whatever the caller typed, no byte of it may
// reach the terminal as a control sequence.

#include <string>
#include <string_view>

namespace rtconf {

// The argument in single quotes, escaped as escaped_for_message does.
std::string shown_argument(std::string_view argument);

}  // namespace rtconf
