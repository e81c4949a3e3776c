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

// Outside text as one word of a shell command shown in a message or a log:
// escaped as above, and in single quotes unless it holds nothing but
// letters, digits and ._/+-.
std::string shell_word(std::string_view text);

}  // namespace rtconf
