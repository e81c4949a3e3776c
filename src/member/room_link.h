// SPDX-License-Identifier: MIT
#pragma once
// The member's end of the room socket: what the room sends is shown on the
// member's platform, and the member's packets go to the room. Nothing here
// waits: the member's one wait is the platform's, on the keys and on the
// room together, so that keys, signals and the terminal's own work go on
// whatever the room does (floods, stops, falls silent).

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/platform.h"

namespace rtconf {

using LinkClock = std::chrono::steady_clock;

// How long a member waits on a room that takes none of its packets, or
// answers none of them, before it leaves: a room reads its members at once
// and answers every key, so this is a room that hangs.
inline constexpr auto room_patience = std::chrono::seconds(10);
// How long a member that has pressed the break key and then another key
// waits for the room to let it go: the member has asked to leave.
inline constexpr auto room_break_patience = std::chrono::seconds(2);
// Packets taken from the room in one turn, at most: a room that sends
// without pause still lets the member's wait come round, with its keys
// and signals.
inline constexpr std::size_t room_packets_per_turn = 32;
// A room's bells ring this far apart at most (some five a second, about
// the most a typist's refused keys ring alone), and a bell the member's own
// terminal rings for a burst of keys is not rung again when the room refuses
// the same keys.
inline constexpr std::chrono::milliseconds room_bell_spacing{200};
// Packets kept for a room that takes none: a few lines' worth of keys.
// Past it keys are dropped with a beep, as keys past the type-ahead are.
inline constexpr std::size_t room_outbox_limit = 64;

struct RoomPatience {
  LinkClock::duration answer = room_patience;         // for the room to take or answer a packet
  LinkClock::duration leaving = room_break_patience;  // for its end, once the member asked for it
};

// The room was stopped by a signal: said once the terminal is restored,
// with an exit status of its own.
struct RoomStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RoomLink {
  RoomLink(Platform& on, int room_fd) : platform(on), fd(room_fd) {}

  Platform& platform;
  int fd = -1;
  // The member's copy of the screen the room renders for it, shown through
  // `platform` by the link itself (so its own platform stays unset).
  Console mirror;
  std::string packet;  // the buffer a packet is received into
  // Packets the socket did not take yet, oldest first, and since when the
  // oldest has waited.
  std::deque<std::string> outbox;
  std::optional<LinkClock::time_point> outbox_since;
  // The room owes an answer (to the hello, to a key) by then.
  std::optional<LinkClock::time_point> answer_due;
  RoomPatience patience;
  bool break_sent = false;  // the break key went: the next key leaves
};

// Takes what the room has sent, up to room_packets_per_turn packets,
// without waiting: screen updates are drawn, and the bells of one turn
// ring once. At the room's end it throws ProgramEnded (its own end or the
// break key), RoomStopped, or an error with the message to say (refused,
// dropped, closed, or a packet this version cannot read).
void room_link_receive(RoomLink& link);

// Sends a packet, or keeps it until the socket takes it; never waits. The
// packet is the hello when `keys` is empty, else those keys: either tells
// the link what answer to expect of the room. A room that is gone ends as
// room_link_receive says.
void room_link_send(RoomLink& link, std::string_view packet, std::span<const Key> keys,
                    LinkClock::time_point now);
// Sends what was kept, as far as the socket takes it now.
void room_link_flush(RoomLink& link, LinkClock::time_point now);
// Whether packets wait for the socket to take them.
bool room_link_holding(const RoomLink& link);

// Leaves a room that has taken nothing, or answered nothing, for longer
// than its patience, by throwing the error to say; otherwise returns when
// the link next needs looking at (nothing: only when the room speaks).
std::optional<LinkClock::time_point> room_link_check(const RoomLink& link, LinkClock::time_point now);

}  // namespace rtconf
