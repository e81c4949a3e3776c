// SPDX-License-Identifier: MIT
#pragma once
// The byte ranges of Shift-JIS (code page 932): which bytes start a two-byte
// character, which may follow, and which characters can be typed and shown.

#include <cstdint>

namespace rtconf {

constexpr bool is_lead_byte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

constexpr bool is_trail_byte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

constexpr bool is_halfwidth_katakana(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// A character that prints: printable ASCII or half-width katakana alone
// (trail 0), or a lead byte with a trail byte in range.
constexpr bool is_sjis_character(std::uint8_t lead, std::uint8_t trail) {
  if (trail == 0) return (lead >= 0x20 && lead <= 0x7E) || is_halfwidth_katakana(lead);
  return is_lead_byte(lead) && is_trail_byte(trail);
}

}  // namespace rtconf
