#pragma once
// Writing to the terminal in full.

#include <string_view>

namespace rtconf {

// Writes all of `bytes`, across partial writes and interruptions. False when
// the terminal is gone (hang-up) or refuses output. Async-signal-safe: the
// crash handlers use it too.
bool write_all(int fd, std::string_view bytes);

}  // namespace rtconf
