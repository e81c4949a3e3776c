// SPDX-License-Identifier: MIT
#include "member/list_rooms.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "encoding/escaped.h"
#include "hosting/room_place.h"
#include "hosting/room_socket.h"
#include "messages/catalogue.h"

namespace rtconf {

namespace {

// Lists the live rooms in the room folder, a line for each with how it stands. The folder is
// scanned for sockets, sorted by name because readdir promises no order; a folder that cannot be
// opened gives an empty list, as one without rooms does. The sockets are then called in turn, and
// a connected room is sent one status query whose answer, or lack of one, decides its line. The
// text is built whole before it is encoded for the locale and written.
std::vector<std::string> sockets_in(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The room's answer to one query on a connection of its own.
std::optional<RoomStatus> ask(int fd, std::chrono::milliseconds wait) {
  const std::string query = encode_status_query();
  if (send(fd, query.data(), query.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(query.size()))
    return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + wait;
  std::array<char, room_packet_limit + 1> buffer;
  for (;;) {
    // Rounded up, so that 0.4 ms left polls for 1 ms instead of giving up early with 0; past the
    // deadline the max below makes it 0, one last look without waiting.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::nullopt;
    const std::optional<RoomMessage> message =
        parse_room_message(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    if (message && std::holds_alternative<RoomStatus>(*message)) return std::get<RoomStatus>(*message);
    if (!message) return std::nullopt;  // no room of ours
    // Anything else is not an answer to the query: read on.
  }
}

std::string how_it_stands(const ListedRoom& room) {
  if (!room.status) return tr("does not answer");
  const RoomStatus& s = *room.status;
  // Checked first, so that counts are shown only for a room that speaks this protocol version.
  if (s.version != room_protocol_version)
    return formatted(tr("another version of rtconf (room protocol %d)"), s.version);
  if (!s.started) return formatted(tr("%d member(s), not started"), s.members);
  return formatted(tr("%d member(s), %d minute(s) left"), s.members, s.minutes_left);
}

}  // namespace

std::vector<ListedRoom> live_rooms(const std::string& folder, std::chrono::milliseconds wait) {
  std::vector<ListedRoom> rooms;
  for (const std::string& name : sockets_in(folder)) {
    int fd = -1;
    std::string error;
    // A room that takes no call (stopped, or swamped) holds up no list.
    const std::optional<RoomConnect> call =
        room_connect_within(folder + "/" + name, fd, error, std::min(wait, busy_room_wait));
    // Absent and failed sockets are left out. No value means a room that listens but took no call:
    // it is listed without a status, and fd is -1, so nothing is asked or closed.
    if (call && *call != RoomConnect::connected) continue;
    rooms.push_back(ListedRoom{name, call ? ask(fd, wait) : std::nullopt});
    if (fd >= 0) close(fd);
  }
  return rooms;
}

int list_rooms(std::FILE* out, std::FILE* err) {
  const std::string folder = room_folder();
  const std::vector<ListedRoom> rooms = live_rooms(folder);
  std::string list;
  if (rooms.empty()) {
    list =
        formatted(tr("nothing is running: no live room in %s"), escaped_for_message(folder).c_str()) + "\n";
  } else {
    // As --list-phrases does: the folder, then its rooms indented.
    list = escaped_for_message(folder) + ":\n";
    for (const ListedRoom& room : rooms) {
      std::string name = "  " + escaped_for_message(room.name);
      // Pads to 16 bytes but keeps at least two spaces: a 3-byte name is 5 with its indent and
      // grows to 16, a 20-byte one is 22 and grows to 24.
      name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
      list += name + how_it_stands(room) + "\n";
    }
  }
  const std::string shown = in_locale_encoding(list);
  // Cleared so that a failure which sets no errno is reported as a plain write error, not under an
  // older call's reason.
  errno = 0;
  if (std::fputs(shown.c_str(), out) >= 0 && std::fflush(out) == 0) return 0;
  const std::string failure = formatted(tr("rtconf: cannot write %s: %s"), tr("the list of rooms"),
                                        errno != 0 ? std::strerror(errno) : tr("write error"));
  std::fputs(in_locale_encoding(failure + "\n").c_str(), err);
  return 1;
}

}  // namespace rtconf
