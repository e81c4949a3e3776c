// SPDX-License-Identifier: MIT
#include "terminal/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace rtconf {

// Both functions loop over write(2) until no bytes are left, moving past what each call took; an
// interrupted write is simply tried again. They differ on a full non-blocking terminal: the first
// waits for as long as it takes, the second gives up.
bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 100);  // someone made the terminal non-blocking: wait until it takes more
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds bound) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      // The bound starts afresh at each wait, so a slow terminal that keeps taking bytes can hold
      // the call longer than one bound.
      if (poll(&pfd, 1, static_cast<int>(bound.count())) <= 0) return false;
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace rtconf
