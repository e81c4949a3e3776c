// SPDX-License-Identifier: MIT
#include "wire/room_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "encoding/escaped.h"
#include "messages/catalogue.h"

namespace rtconf {

// The lock file stays once made: were it removed, a starter still waiting
// on the removed file and one opening a new file under the same name would
// both hold "the" lock. O_NOFOLLOW: a link planted there is refused, not
// followed to some other file. It is opened only to read, and made readable
// as the umask allows, so that at a shared socket path whoever may join can
// also start the room there next time; in the private folder nobody else
// reaches it anyway.
int room_lock(const std::string& socket_path, std::string& error) {
  const std::string path = socket_path + ".lock";
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  int failure = fd < 0 ? errno : 0;
  while (failure == 0 && flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) failure = errno;
  }
  if (failure == 0) return fd;
  error = formatted(tr("cannot lock '%s': %s"), escaped_for_message(path).c_str(), std::strerror(failure));
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace rtconf
