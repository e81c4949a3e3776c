// SPDX-License-Identifier: MIT
#include "member/join_room.h"

#include <unistd.h>

#include <string>

#include "hosting/room_place.h"
#include "hosting/room_socket.h"
#include "hosting/room_start.h"
#include "messages/catalogue.h"
#include "terminal/run_terminal_session.h"

namespace rtconf {

namespace {

// Rooms started for a path that still has none to connect to: a room that
// ends as soon as it starts is not started for ever.
constexpr int room_start_tries = 3;

int run_member_session(int room_fd, const TerminalSettings& settings) {
  const int status =
      run_terminal_session([room_fd](Platform& platform) { return run_member(platform, room_fd); }, settings);
  close(room_fd);
  return status;
}

}  // namespace

// The terminal is looked at before anything starts: a room started from a
// terminal that cannot hold the program would wait for nobody.
int join_room(const JoinRequest& request) {
  std::string path, error;
  if (!room_socket_path(request.room, path, error)) {
    say_on_standard_error(error);
    return 1;
  }
  if (!terminal_usable(request.settings.locale_codeset)) return 1;
  for (int started = 0;; ++started) {
    int fd = -1;
    switch (room_connect(path, fd, error)) {
      case RoomConnect::connected:
        return run_member_session(fd, request.settings);
      case RoomConnect::failed:
        say_on_standard_error(error);
        return 1;
      case RoomConnect::absent:
        break;
    }
    if (started == room_start_tries) {
      say_on_standard_error(tr("the room was started but could not be joined"));
      return 1;
    }
    if (!room_start(path, request.start_room, error)) {
      say_on_standard_error(error);
      return 1;
    }
  }
}

}  // namespace rtconf
