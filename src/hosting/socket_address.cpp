// SPDX-License-Identifier: MIT
#include "hosting/socket_address.h"

#include <sys/socket.h>

#include <cstring>

namespace rtconf {

// Refuses an unusable path before touching the address, then copies it over zeroed memory, so the
// length limit leaves a terminating NUL.
bool socket_address(std::string_view path, sockaddr_un& address) {
  if (path.empty() || path.size() > socket_path_limit || path.find('\0') != std::string_view::npos)
    return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

}  // namespace rtconf
