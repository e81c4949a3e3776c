// SPDX-License-Identifier: MIT
#pragma once
// A room's log: what the room did and why it ended, for whoever looks
// after it, one line an event in $XDG_STATE_HOME/rtconf/NAME.log. The room
// runs detached, so this file (and the room's standard output and error,
// which go to it as well) is all it leaves to read.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace rtconf {

// A log grows to this, then is moved to NAME.log.old (replacing the one
// before) and begun again: the two never hold more than twice this.
inline constexpr std::size_t room_log_limit = 256 * 1024;

struct RoomLog {
  int fd = -1;
  std::string path;
  std::size_t size = 0;
  std::size_t limit = room_log_limit;
};

// The log of the room whose socket is `socket_path`, named for its last
// part: $XDG_STATE_HOME/rtconf/NAME.log, or ~/.local/state/rtconf/NAME.log
// when that is unset, empty or not absolute. The folders are made with
// mode 0700 when missing, and the last one is refused as a room's socket
// folder is. False with a message for the user.
bool room_log_path(const std::string& socket_path, std::string& path, std::string& error);

// Opens (appends to) the log, moving a full one aside first. False with a
// message for the user.
bool room_log_open(const std::string& path, RoomLog& log, std::string& error);

// One line: the local date and time, then `text` (UTF-8, one line, already
// made safe to show). The room's standard output and error follow the log
// when it is begun again. Nothing when the log is not open, and a write
// that fails is let go: a room does not stop for its log.
void room_log_write(RoomLog& log, std::string_view text, std::time_t now);

void room_log_close(RoomLog& log);

}  // namespace rtconf
