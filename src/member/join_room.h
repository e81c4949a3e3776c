// SPDX-License-Identifier: MIT
#pragma once
// The program as one member of a live room: it keeps the terminal (raw mode,
// keys, signals, Ctrl+Z, resizes) and the room renders the member's screen,
// which comes back as updates and is drawn here.

#include <cstdint>
#include <string>
#include <string_view>

#include "hosting/room_start.h"
#include "member/room_link.h"
#include "screen/platform.h"
#include "terminal/terminal_settings.h"
#include "wire/room_protocol.h"

namespace rtconf {

// The exit status of a member whose room was stopped by a signal.
inline constexpr int member_exit_room_stopped = 3;

struct JoinRequest {
  std::string room;           // --room's argument: a name, or a path with '/'
  TerminalSettings settings;  // as for a conference of one
  // Runs a room on a listening socket and returns its exit status; called
  // in the room's own process when nobody has started the room yet.
  RoomProcess start_room;
  // The options given that choose a conference (UnusedOption bits): a room
  // already running does not use them, and its sign-on says so.
  std::uint8_t conference_options = 0;
};

// Joins the room (starting it first when nobody has) and runs this terminal
// as its member until the room lets it go. Returns the exit status.
int join_room(const JoinRequest& request);

// The member on the terminal, once connected to the room: the terminal
// session around run_member. Returns the exit status.
int run_member_session(int room_fd, TerminalSettings settings, const MemberHello& hello = {},
                       const RoomPatience& patience = {});

// The member's side on a connected room socket: keys go to the room, its
// screen updates and bells come back and are shown on `platform`. Returns
// how it ended, as a conference run does.
ProgramEnded run_member(Platform& platform, int room_fd, const MemberHello& hello = {},
                        const RoomPatience& patience = {});

// The room's name as the sign-on shows it: in Shift-JIS from the locale's
// `codeset`, what cannot be shown as '?', at most hello_room_name_limit
// bytes (cut short with "..").
std::string shown_room_name(std::string_view name, std::string_view codeset);

}  // namespace rtconf
