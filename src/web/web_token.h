// SPDX-License-Identifier: MIT
#pragma once
// The door's secret: part of the invitation URL, needed for the page and
// its socket alike.

#include <string>
#include <string_view>

namespace rtconf {

// Bytes of the kernel's generator in a token: 128 bits.
inline constexpr std::size_t web_token_bytes = 16;

// A fresh token, web_token_bytes of getrandom(2) as lowercase hex. Throws
// when the kernel gives none.
std::string make_web_token();

// Whether `given` is the token, in a time that does not depend on where
// the two first differ.
bool web_token_matches(std::string_view given, std::string_view token);

}  // namespace rtconf
