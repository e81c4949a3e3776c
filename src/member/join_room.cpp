// SPDX-License-Identifier: MIT
#include "member/join_room.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "encoding/codec.h"
#include "encoding/codeset.h"
#include "encoding/cp932_encode.h"
#include "encoding/sjis.h"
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

}  // namespace

// A room stopped by a signal is said once the terminal is restored, with
// its own status, so that a script can tell it from a conference that ended.
int run_member_session(int room_fd, TerminalSettings settings, const MemberHello& hello,
                       const RoomPatience& patience) {
  settings.bell_spacing = room_bell_spacing;
  settings.up_and_down = true;  // the room recalls the member's own lines with them
  std::optional<std::string> stopped;
  const int status = run_terminal_session(
      [room_fd, &stopped, &hello, &patience](Platform& platform) {
        try {
          return run_member(platform, room_fd, hello, patience);
        } catch (const RoomStopped& e) {
          stopped = e.what();
          return ProgramEnded{EndReason::normal};
        }
      },
      settings);
  close(room_fd);
  if (!stopped) return status;
  say_on_standard_error(*stopped);
  return member_exit_room_stopped;
}

std::string shown_room_name(std::string_view name, std::string_view codeset) {
  std::optional<std::string> utf8;
  switch (codeset_from_name(codeset).value_or(Codeset::utf8)) {
    case Codeset::utf8:
      utf8 = std::string(name);
      break;
    case Codeset::cp932:
      utf8 = utf8_from_cp932(name);
      break;
    case Codeset::euc_jp:
      utf8 = Codec("UTF-8", iconv_name(Codeset::euc_jp)).convert(name);
      break;
  }
  std::optional<std::string> sjis = utf8 ? cp932_from_utf8(*utf8) : std::nullopt;
  if (!sjis) sjis = std::string(name);  // shown byte by byte below
  // Whole printable characters only, as many as fit.
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < sjis->size();) {
    const auto lead = static_cast<std::uint8_t>((*sjis)[i]);
    const auto trail = i + 1 < sjis->size() ? static_cast<std::uint8_t>((*sjis)[i + 1]) : 0;
    const bool pair = is_lead_byte(lead) && is_sjis_character(lead, trail);
    const bool single = !is_lead_byte(lead) && lead >= 0x20 && lead != 0x7F && is_sjis_character(lead, 0);
    pieces.push_back(pair ? sjis->substr(i, 2) : single ? sjis->substr(i, 1) : "?");
    i += pair ? 2 : 1;
  }
  std::string shown;
  for (const std::string& piece : pieces) shown += piece;
  if (shown.size() <= hello_room_name_limit) return shown;
  shown.clear();
  for (const std::string& piece : pieces) {
    if (shown.size() + piece.size() > hello_room_name_limit - 2) break;
    shown += piece;
  }
  return shown + "..";
}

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
      case RoomConnect::connected: {
        // Found running at the first try: another's room, whose conference
        // is not the one this command line asked for.
        MemberHello hello;
        hello.joined_running = started == 0;
        hello.unused_options = hello.joined_running ? request.conference_options : 0;
        hello.room_name = shown_room_name(request.room, request.settings.locale_codeset);
        return run_member_session(fd, request.settings, hello);
      }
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
