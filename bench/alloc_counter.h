// SPDX-License-Identifier: MIT
#pragma once
// Counts heap allocations made by this process, so a benchmark can show that
// a hot path allocates nothing (the count is read before and after a loop).

#include <cstdint>

namespace rtconf::bench {

std::uint64_t allocations_so_far();

}  // namespace rtconf::bench
