// SPDX-License-Identifier: MIT
#pragma once
// Outside text (an argument, a file name) quoted in a message: none of its
// bytes may reach the terminal as a control sequence, whatever the terminal's
// encoding, so everything but printable ASCII is written out as a number.

#include <string>
#include <string_view>

namespace rtconf {

// Printable ASCII as it is, the backslash doubled, every other byte as \xNN.
std::string escaped_for_message(std::string_view text);

}  // namespace rtconf
