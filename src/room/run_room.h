// SPDX-License-Identifier: MIT
#pragma once
// A live room: one conference (one clock, one generator, one roster, one
// crowd) shared by the members connected to its socket, each with a screen
// of their own that the room renders.

#include <poll.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "conference/conference.h"
#include "services/clock.h"

namespace rtconf {

using RoomClock = std::chrono::steady_clock;
using RoomTime = RoomClock::time_point;

struct RoomChoices {
  ConferenceChoices conference;  // as the member who started the room chose them
  double speed = 1;              // the typing pace
  std::string pack;              // the --phrases argument it was loaded from, for the log; empty: built in
};

// How long the room waits for what, and how many it takes at once.
struct RoomLimits {
  // The first member has this long to come after the room starts.
  RoomClock::duration first_member_wait = std::chrono::seconds(10);
  // A member whose program takes no packet for this long is let go: a
  // screen stopped (Ctrl+S, a frozen link) costs the room nothing meanwhile,
  // since its updates are held back and the whole screen sent later.
  RoomClock::duration stalled_member_limit = std::chrono::minutes(5);
  // A member let go, or everyone once the room is over, has this long to
  // take its last packets.
  RoomClock::duration last_word_wait = std::chrono::seconds(2);
  // A connection says hello within this, or is closed.
  RoomClock::duration hello_wait = std::chrono::seconds(5);
  // Connections waiting for their hello at once, at most: past it the one
  // waiting longest is closed (a member's program says hello at once).
  std::size_t waiting_for_hello = 64;
  // While the process has no descriptor left for a new connection, the
  // socket is not listened to for this long.
  RoomClock::duration accept_pause = std::chrono::milliseconds(250);
};

// What the room reaches outside itself: the real world by default, a
// virtual clock and a scripted poll in tests.
struct RoomWorld {
  std::function<RoomTime()> now = [] { return RoomClock::now(); };
  std::function<ClockReading()> date = system_clock_reading;  // the conference's date and time of day
  std::function<int(pollfd* fds, nfds_t count, int timeout_ms)> wait = ::poll;
  // One line of the room's log, UTF-8 for people; nothing by default.
  std::function<void(std::string_view line)> log = [](std::string_view) {};
  // The ending signals as signalfd records (struct signalfd_siginfo); -1:
  // the room blocks SIGTERM, SIGINT and SIGHUP, ignores SIGPIPE and reads
  // them itself, as the process it runs in is its own.
  int stop_fd = -1;
  RoomLimits limits;
};

// Serves the room on `listen_fd` until its conference closes, its last
// member leaves, nobody comes or it is told to stop. Returns the room
// process's exit status: 0, or 1 when it could not go on.
int run_room(int listen_fd, const RoomChoices& choices, const RoomWorld& world = {});

}  // namespace rtconf
