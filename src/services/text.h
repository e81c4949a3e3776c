// SPDX-License-Identifier: MIT
#pragma once
// Text services. Text is Shift-JIS (code page 932) bytes; a byte 0x81-0x9F or
// 0xE0-0xFC where a character begins is the lead byte of a two-byte character.

#include <string>
#include <string_view>

#include "encoding/sjis.h"

namespace rtconf {

using Text = std::string;

// Length in bytes of the character starting at `pos`; a lead byte at the very
// end counts as a one-byte character.
int char_length_at(std::string_view text, std::size_t pos);

int char_count(std::string_view text);
Text byte_left(std::string_view text, int n);
Text byte_right(std::string_view text, int n);
Text byte_mid(std::string_view text, int i);
Text byte_mid(std::string_view text, int i, int n);
Text blank_text(int n);

Text number_to_text(float value);
double text_to_number(std::string_view text);
int round_to_integer(double value);
int whole_part(double value);

}  // namespace rtconf
