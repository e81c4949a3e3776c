// SPDX-License-Identifier: MIT
#pragma once
// What plays the same conference again: the seed, drawn from the clock when
// none was given, and the options that change what is said.

#include <cstdint>
#include <string>

#include "cli/options.h"

namespace rtconf {

// A seed drawn from the time of day, in hundredths of a second, as the
// program has always seeded itself.
std::uint32_t seed_from_clock();

// "--seed=N --minutes=M", and --phrases=P when a pack was chosen: with the
// same lines typed, these options play the same conference.
std::string replay_options(const Options& options, std::uint32_t seed);

}  // namespace rtconf
