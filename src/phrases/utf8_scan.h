#pragma once
// Strict UTF-8 reading for phrase sources, which come from outside: an
// overlong form, a surrogate or a cut-off sequence is refused, not guessed at.

#include <cstddef>
#include <optional>
#include <string_view>

namespace rtconf {

// The character at `pos`, moving `pos` past it; nothing (and `pos` one byte
// on) when the bytes there are not valid UTF-8.
std::optional<char32_t> utf8_next(std::string_view text, std::size_t& pos);

// The byte offset of the first invalid sequence, or npos when all is valid.
std::size_t utf8_first_invalid(std::string_view text);

}  // namespace rtconf
