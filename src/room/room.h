// SPDX-License-Identifier: MIT
#pragma once
// The state of a live room, apart from its sockets: the one conference, the
// members' screens, the lines waiting to be said and the steps being typed.
// The functions here take the time as an argument and touch no descriptor,
// so a test can run a room on a virtual clock.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conference/conference.h"
#include "room/join_budget.h"
#include "room/line_history.h"
#include "room/room_platform.h"
#include "room/run_room.h"
#include "screen/line_input.h"
#include "screen/transcript.h"
#include "wire/room_protocol.h"

namespace rtconf {

// The most members a room takes: JOB numbers 50 to 99 fit the listing's
// two columns.
constexpr int most_members = 50;
// A member's line while others talk stays on rows 23 and 24, under the
// rules: no wider than those two rows, whatever it holds.
constexpr std::size_t member_line_limit = 2 * screen_columns - 2;
// Lines a member may send at once, and how fast that allowance comes back:
// more than a person types, far less than a paste of lines.
constexpr double member_line_burst = 4;
constexpr auto member_line_refill = std::chrono::seconds(1);

enum class SeatStage {
  hello,    // connected; the first packet says who speaks
  handle,   // typing a handle on the input row
  channel,  // answering the channel question in the transcript
  in_room,  // a member: the input row is live while others talk
  broken,   // the break key was pressed: any key ends it
  gone,     // let go; the connection closes once its last packets are out
};

struct Seat {
  explicit Seat(const std::function<ClockReading()>& clock) : platform(clock, &changed, &bell) {
    console.platform = &platform;
  }
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  int fd = -1;
  SeatStage stage = SeatStage::hello;
  Console console;          // the member's screen as the room renders it
  Transcript transcript;    // the printer's place on it
  LineEdit edit;            // the line being typed
  LineHistory history;      // its own lines sent, for Up and Down
  ScreenCells before_edit;  // the handle's row: the screen as it was before it
  long scrolls_before_edit = 0;
  Damage changed;    // since the last packet
  int sent_row = 0;  // the cursor as the last packet placed it
  int sent_column = 0;
  bool bell = false;
  RoomPlatform platform;

  MemberHello hello;  // what its program said of itself
  int job = 0;
  Text handle;
  unsigned uid = 0;       // the connecting user's, for the greetings' budget
  bool announced = true;  // greeted on arrival, so seen off when leaving
  bool centre_echo = true;
  double allowance = member_line_burst;  // lines it may still send now
  RoomTime allowance_at{};

  // Packets not yet taken by the connection, and what they hold.
  std::deque<std::string> outbox;
  std::size_t outbox_bytes = 0;
  std::optional<RoomTime> stalled_since;  // the connection took nothing since then
};

// What members did that everyone is to see, taken between two lines of
// the transcript so that nothing cuts into a line being typed.
struct RoomEvent {
  enum class Kind { line, joined, left };
  Kind kind = Kind::line;
  Seat* seat = nullptr;  // who: for a line, and for a member who joined
  Text text;             // the line entered, or the handle of a member who left
};

struct Room {
  Room(const RoomChoices& chosen, std::function<ClockReading()> clock);

  RoomChoices choices;
  std::function<ClockReading()> clock;
  std::unique_ptr<Conference> conference;
  RoomPlatform engine_platform;     // the conference's own console: never shown
  std::vector<PrintStep> captured;  // what the conference printed last
  std::vector<std::unique_ptr<Seat>> seats;
  std::deque<RoomEvent> events;      // in the order they came
  std::deque<PrintStep> playing;     // steps being typed to every member
  std::optional<RoomTime> step_due;  // when the pause in front ends
  int turns_left = 0;
  bool closing = false;  // the closing ceremony is being typed
  bool over = false;     // everyone has been let go
  bool anyone_joined = false;
  JoinBudget join_budget;
};

// A new connection; it speaks once its hello has come.
Seat& room_add_seat(Room& room, int fd, RoomTime now);
// One packet the connection sent. A packet that is not well formed, or
// comes out of turn, lets the member go (their connection only).
void room_take_packet(Room& room, Seat& seat, std::string_view packet, RoomTime now);
// How the room stands, for a StatusQuery: members, started, minutes left.
RoomStatus room_status(const Room& room);
// The connection closed or failed: the member leaves as with /E.
void room_seat_lost(Room& room, Seat& seat);
// Plays what is due at `now`: typed steps, waiting lines, the crowd's turns.
// Returns when the room next has something to do by itself; nothing when
// only a member can wake it.
std::optional<RoomTime> room_advance(Room& room, RoomTime now);
// Every member gets its last packets and its end: the room is over.
void room_let_everyone_go(Room& room);
// Puts what changed on each screen into its outbox as packets.
void room_flush(Room& room);
// Seats let go whose outbox is empty, removed; their descriptors are given
// back for closing.
std::vector<int> room_sweep(Room& room);

}  // namespace rtconf
