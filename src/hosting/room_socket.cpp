// SPDX-License-Identifier: MIT
#include "hosting/room_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "encoding/escaped.h"
#include "hosting/room_lock.h"
#include "hosting/socket_address.h"
#include "messages/catalogue.h"

namespace rtconf {
namespace {

constexpr int listen_backlog = 64;

std::string not_a_socket(const std::string& path) {
  return formatted(tr("'%s' is not a socket, so no room can be there; it is left as it is"),
                   escaped_for_message(path).c_str());
}

// A new room socket, or -1 with error.
int room_socket(int flags, std::string& error) {
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0);
  if (fd < 0) error = formatted(tr("cannot make a socket: %s"), std::strerror(errno));
  return fd;
}

// Connects `fd` to `path`: 0, or the errno of the failure.
int connect_to(int fd, const std::string& path) {
  sockaddr_un address{};
  if (!socket_address(path, address)) return ENAMETOOLONG;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
  return errno;
}

// Whether a room still listens on the socket at `path`, which the caller
// holds the lock of. A probe that does not block: a live room whose backlog
// is full (EAGAIN) is a live room all the same. The room sees the probe as a
// peer that leaves without a word.
enum class Probe { live, gone, failed };
Probe probe_room(const std::string& path, std::string& error) {
  const int fd = room_socket(SOCK_NONBLOCK, error);
  if (fd < 0) return Probe::failed;
  const int failure = connect_to(fd, path);
  close(fd);
  if (failure == 0 || failure == EAGAIN || failure == EINPROGRESS) return Probe::live;
  if (failure == ECONNREFUSED || failure == ENOENT) return Probe::gone;
  error = formatted(tr("cannot connect to the room at '%s': %s"), escaped_for_message(path).c_str(),
                    std::strerror(failure));
  return Probe::failed;
}

// Makes room for a new socket at `path`: nothing there, or a socket whose
// room is gone, which is removed. Anything else stays as it is.
bool path_free(const std::string& path, bool& taken, std::string& error) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error =
        formatted(tr("cannot listen at '%s': %s"), escaped_for_message(path).c_str(), std::strerror(errno));
    return false;
  }
  if (!S_ISSOCK(st.st_mode)) {
    error = not_a_socket(path);
    return false;
  }
  switch (probe_room(path, error)) {
    case Probe::live:
      taken = true;
      return false;
    case Probe::failed:
      return false;
    case Probe::gone:
      break;
  }
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = formatted(tr("cannot remove the stale socket '%s': %s"), escaped_for_message(path).c_str(),
                      std::strerror(errno));
    return false;
  }
  return true;
}

// Binds and listens at a free path. The socket's mode is left to the umask:
// in the room folder, which only its owner can enter, no other user reaches
// it whatever it is; at a path the user chose, the umask (or a chmod after)
// is how they decide who may join.
int bind_and_listen(const std::string& path, std::string& error) {
  sockaddr_un address{};
  if (!socket_address(path, address)) {
    error = formatted(tr("cannot listen at '%s': %s"), escaped_for_message(path).c_str(),
                      std::strerror(ENAMETOOLONG));
    return -1;
  }
  const int fd = room_socket(SOCK_NONBLOCK, error);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, listen_backlog) != 0) {
    error =
        formatted(tr("cannot listen at '%s': %s"), escaped_for_message(path).c_str(), std::strerror(errno));
    close(fd);
    return -1;
  }
  return fd;
}

// What a connection refused with `failure` says of the room at `path`.
RoomConnect refused(const std::string& path, int failure, std::string& error) {
  // A file that is not a socket refuses a connection too: tell it apart,
  // since no room will ever listen there.
  struct stat st {};
  if (failure == ECONNREFUSED && stat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
    error = not_a_socket(path);
    return RoomConnect::failed;
  }
  if (failure == ENOENT || failure == ECONNREFUSED) return RoomConnect::absent;
  error = formatted(tr("cannot connect to the room at '%s': %s"), escaped_for_message(path).c_str(),
                    std::strerror(failure));
  return RoomConnect::failed;
}

}  // namespace

RoomConnect room_connect(const std::string& path, int& fd, std::string& error) {
  fd = room_socket(0, error);
  if (fd < 0) return RoomConnect::failed;
  const int failure = connect_to(fd, path);
  if (failure == 0) return RoomConnect::connected;
  close(fd);
  fd = -1;
  return refused(path, failure, error);
}

std::optional<RoomConnect> room_connect_within(const std::string& path, int& fd, std::string& error,
                                               std::chrono::milliseconds wait) {
  fd = room_socket(SOCK_NONBLOCK, error);
  if (fd < 0) return RoomConnect::failed;
  // A Unix socket's queue that is full refuses at once, and says nothing
  // when it has room again: the call is made again after short pauses.
  constexpr std::chrono::milliseconds pause{10};
  const auto until = std::chrono::steady_clock::now() + wait;
  int failure = connect_to(fd, path);
  while (failure == EAGAIN && std::chrono::steady_clock::now() < until) {
    poll(nullptr, 0, static_cast<int>(pause.count()));
    failure = connect_to(fd, path);
  }
  if (failure == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    return RoomConnect::connected;
  if (failure == 0) failure = errno;
  close(fd);
  fd = -1;
  if (failure == EAGAIN) return std::nullopt;
  return refused(path, failure, error);
}

bool room_listen(const std::string& path, int& fd, bool& taken, std::string& error,
                 std::chrono::milliseconds lock_wait) {
  fd = -1;
  taken = false;
  const int lock = room_lock(path, error, lock_wait);
  if (lock < 0) return false;
  if (path_free(path, taken, error)) fd = bind_and_listen(path, error);
  close(lock);
  return fd >= 0;
}

}  // namespace rtconf
