// SPDX-License-Identifier: MIT
#include "hosting/room_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "encoding/escaped.h"
#include "messages/catalogue.h"

namespace rtconf {
namespace {

// How often a held lock is tried again while the caller waits for it.
constexpr long retry_ms = 10;

// The lock may be read only by those who may write it. Made as the umask
// allows (so, like the socket, the group's or everyone's only where the
// umask lets them write), it keeps a read bit only beside its write bit:
// whoever may join a room at a shared path may start the next one there,
// and a mere reader, who could hold the lock against everyone with flock,
// cannot even open it. A lock of ours made otherwise before is put right.
void keep_readers_out(int fd, const struct stat& st) {
  const mode_t read_only = st.st_mode & ~(st.st_mode << 1) & (S_IRGRP | S_IROTH);
  if (read_only != 0 && st.st_uid == geteuid()) fchmod(fd, st.st_mode & 0777 & ~read_only);
}

// Opens the lock file without ever blocking in open(): O_NOFOLLOW refuses
// a planted link, O_NONBLOCK a FIFO's wait for a writer, O_NOCTTY a device
// taking this process for its own; whatever is not a plain file is then
// refused.
int open_lock(const std::string& path, std::string& error) {
  const std::string shown = escaped_for_message(path);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = formatted(tr("cannot lock '%s': %s"), shown.c_str(), std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = formatted(tr("'%s' is not a plain file, so it cannot be the room's lock; it is left as it is"),
                      shown.c_str());
    close(fd);
    return -1;
  }
  keep_readers_out(fd, st);
  return fd;
}

}  // namespace

// The lock file stays once made: were it removed, a starter still waiting
// on the removed file and one opening a new file under the same name would
// both hold "the" lock.
int room_lock(const std::string& socket_path, std::string& error, std::chrono::milliseconds wait) {
  const std::string path = socket_path + ".lock";
  const int fd = open_lock(path, error);
  if (fd < 0) return -1;
  for (long waited = 0;; waited += retry_ms) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = formatted(tr("cannot lock '%s': %s"), escaped_for_message(path).c_str(), std::strerror(errno));
      break;
    }
    if (waited >= wait.count()) {
      error =
          formatted(tr("'%s' has been held by another program for %.1f seconds, so the room is not touched"),
                    escaped_for_message(path).c_str(), static_cast<double>(wait.count()) / 1000);
      break;
    }
    const timespec pause{0, retry_ms * 1'000'000L};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return -1;
}

}  // namespace rtconf
