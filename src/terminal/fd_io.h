// SPDX-License-Identifier: MIT
#pragma once
// Writing to the terminal in full.

#include <chrono>
#include <string_view>

namespace rtconf {

// Writes all of `bytes`, across partial writes and interruptions. False when
// the terminal is gone (hang-up) or refuses output. Async-signal-safe: the
// crash handlers use it too.
bool write_all(int fd, std::string_view bytes);

// As write_all on a non-blocking descriptor, but gives up when the terminal
// has taken nothing more for `bound` (stopped output, a frozen connection).
// Async-signal-safe.
bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds bound);

}  // namespace rtconf
