// SPDX-License-Identifier: MIT
#pragma once
// A room's socket path as a Unix socket address, and how long one may be.

#include <sys/un.h>

#include <cstddef>
#include <string_view>

namespace rtconf {

// The longest path a socket address holds, its terminating NUL left out.
inline constexpr std::size_t socket_path_limit = sizeof(sockaddr_un::sun_path) - 1;

// False when the path is empty, too long or holds a NUL byte (which would
// cut it short).
bool socket_address(std::string_view path, sockaddr_un& address);

}  // namespace rtconf
