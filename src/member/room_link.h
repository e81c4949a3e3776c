// SPDX-License-Identifier: MIT
#pragma once
// The member's end of the room socket: what the room sends is shown on the
// member's platform, and the member's packets go to the room.

#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/platform.h"

namespace rtconf {

// How long a member waits for a room that takes no packets before leaving
// it: a room reads its members at once, so this is a room that hangs.
inline constexpr int room_send_patience_ms = 10'000;

struct RoomLink {
  Platform& platform;
  int fd = -1;
  // The member's copy of the screen the room renders for it, shown through
  // `platform` by the link itself (so its own platform stays unset).
  Console mirror;
  std::string packet;  // the buffer a packet is received into
  int patience_ms = room_send_patience_ms;
};

// Takes every packet the room has sent, without waiting: screen updates are
// drawn, bells rung. At the room's end it throws ProgramEnded (its own end
// or the break key), or an error with the message to say (refused, dropped,
// closed, or a packet this version cannot read).
void room_link_receive(RoomLink& link);

// Sends one packet. A room that stops taking packets is waited for (its
// screen updates still drawn) for the link's patience at most; a room
// that is gone ends as room_link_receive says.
void room_link_send(RoomLink& link, std::string_view packet);

}  // namespace rtconf
