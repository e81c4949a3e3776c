// SPDX-License-Identifier: MIT
#pragma once
// The lock beside a room's socket ("PATH.lock"): whoever looks at the path,
// replaces a stale socket there, binds one or removes its own holds it, so
// that two rooms never both think the path is theirs.

#include <string>

namespace rtconf {

// Waits for the lock and returns its descriptor (closing it unlocks), or -1
// with error.
int room_lock(const std::string& socket_path, std::string& error);

}  // namespace rtconf
