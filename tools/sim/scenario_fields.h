// SPDX-License-Identifier: MIT
#pragma once
// The arguments of the scenario directives. Each parser returns an empty
// string on success, else what is wrong with the argument.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/clock.h"

namespace rtconf::sim {

// The longest single `advance`: one day. The virtual clock moves one
// hundredth at a time, so an unbounded jump could take hours to play out.
constexpr long long max_advance_hundredths = 8'640'000;

// "YYYY-MM-DD HH:MM:SS.CC", a real calendar date and time of day.
std::string parse_start(std::string_view argument, ClockReading& reading);

// A decimal number of seconds with at most two decimals, exact in hundredths.
std::string parse_seconds(std::string_view argument, long long& hundredths);

// A key name of the `key` directive, or 0xNN.
std::string parse_key_name(std::string_view name, std::uint8_t& code);

// The Shift-JIS form of UTF-8 text to be typed.
std::string sjis_for_typing(std::string_view utf8, std::string& sjis);

}  // namespace rtconf::sim
