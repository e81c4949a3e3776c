// SPDX-License-Identifier: MIT
#pragma once
// The lock beside a room's socket ("PATH.lock"): whoever looks at the path,
// replaces a stale socket there, binds one or removes its own holds it, so
// that two rooms never both think the path is theirs.

#include <chrono>
#include <string>

namespace rtconf {

// Nobody holds the lock for longer than a look at the path and a bind, so
// a wait past this is someone holding it on purpose: the caller gives up.
inline constexpr std::chrono::milliseconds room_lock_wait{3000};

// Takes the lock within `wait` and returns its descriptor (closing it
// unlocks), or -1 with error: it cannot be opened, is not a plain file, or
// someone else held it all that time.
int room_lock(const std::string& socket_path, std::string& error,
              std::chrono::milliseconds wait = room_lock_wait);

}  // namespace rtconf
