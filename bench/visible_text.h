// SPDX-License-Identifier: MIT
#pragma once
// Splits terminal output into escape sequences and visible text.

#include <cstddef>
#include <string_view>

namespace rtconf::bench {

// The bytes of `output` left once escape sequences (CSI, OSC and two-byte
// ESC sequences) and other control bytes are taken out: what the reader sees.
std::size_t visible_bytes(std::string_view output);

}  // namespace rtconf::bench
