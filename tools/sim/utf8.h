#pragma once
// Just enough UTF-8 to check a scenario's text and name a character in an
// error message.

#include <cstddef>
#include <string_view>

namespace rtconf::sim {

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF), or
// npos when the whole text is well formed.
std::size_t invalid_utf8_at(std::string_view text);

// The length of the sequence starting at `pos` of well-formed text.
std::size_t utf8_length_at(std::string_view text, std::size_t pos);

// The code point of one well-formed sequence.
char32_t utf8_code_point(std::string_view sequence);

}  // namespace rtconf::sim
