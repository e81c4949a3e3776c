// SPDX-License-Identifier: MIT
#pragma once
// The state of a live room, apart from its sockets: the one conference, the
// members' seats with their screens, and the steps being typed to everyone.
// The room's step files work on it; they take the time as an argument and
// touch no descriptor, so a test can run a room on a virtual clock.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conference/conference.h"
#include "room/join_budget.h"
#include "room/line_history.h"
#include "room/run_room.h"
#include "screen/transcript.h"

namespace rtconf {

// The most members a room takes: JOB numbers 50 to 99 fit the listing's
// two columns.
constexpr int most_members = 50;
// Lines a member may send at once, and how fast that allowance comes back:
// more than a person types, far less than a paste of lines.
constexpr double member_line_burst = 4;
constexpr auto member_line_refill = std::chrono::seconds(1);

enum class SeatStage {
  hello,     // connected; the first packet says who speaks
  speaking,  // its keys go to its speaker's steps
  gone,      // let go; the connection closes once its last packets are out
};

struct Seat;
struct Room;

// A seat's screen takes what is for its member alone as it comes.
class SeatAnswers final : public PrintSink {
 public:
  explicit SeatAnswers(Seat& seat) : seat_(seat) {}
  void take(const PrintStep& step) override;
  void note(std::string_view text) override;

 private:
  Seat& seat_;
};

// The crowd's line being typed on a seat's screen: its characters so far,
// and the cells they stand on (cell indexes counted from row 1, column 1,
// as of `scrolls`).
struct LineInProgress {
  std::vector<PrintStep> characters;
  long start = 0;
  long end = 0;
  long scrolls = 0;
};

struct Seat {
  Seat() : answers(*this) { speaker.answers = &answers; }
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  int fd = -1;
  SeatStage stage = SeatStage::hello;
  Speaker speaker;  // the member's view: handle, echo, input row, screen
  SeatAnswers answers;
  // While the room acts on the member's line, what is for them alone waits
  // here, so that it keeps its order with what everyone sees of the same act.
  bool holding = false;
  std::vector<PrintStep> held;
  std::string shown_now;  // the line shown at once so far, for the log
  // The seat is typed the crowd's steps from a line end on, so that a member
  // who came in meanwhile never sees the tail of a line.
  bool live = false;
  LineInProgress typing;

  unsigned uid = 0;       // the connecting user's, for the greetings' budget
  bool announced = true;  // greeted on arrival, so seen off when leaving

  LineHistory history;  // the member's own lines sent, for Up and Down

  int sent_row = 0;  // the cursor as the last packet placed it
  int sent_column = 0;
  double allowance = member_line_burst;  // lines it may still send now
  RoomTime allowance_at{};

  // Packets not yet taken by the connection, and what they hold.
  std::deque<std::string> outbox;
  std::size_t outbox_bytes = 0;
  std::optional<RoomTime> stalled_since;  // the connection took nothing since then
  std::deque<std::string> lines_waiting;  // the log's lines while it was stalled
  std::size_t lines_waiting_bytes = 0;
};

// Where the conference's lines for everyone go: onto the end of what is
// being typed, so that every act is typed whole, in the order it was made.
class RoomTranscript final : public PrintSink {
 public:
  explicit RoomTranscript(Room& room) : room_(room) {}
  void take(const PrintStep& step) override;

 private:
  Room& room_;
};

// A member's chat line: on every screen at once, set above the crowd's
// line in progress.
class RoomSpokenLines final : public PrintSink {
 public:
  explicit RoomSpokenLines(Room& room) : room_(room) {}
  void take(const PrintStep& step) override;

 private:
  Room& room_;
  std::vector<PrintStep> line_;
};

struct Room {
  Room(const RoomChoices& chosen, std::function<ClockReading()> clock);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  RoomChoices choices;
  std::unique_ptr<Conference> conference;
  RoomTranscript transcript{*this};
  RoomSpokenLines spoken{*this};
  std::vector<std::unique_ptr<Seat>> seats;
  std::deque<PrintStep> playing;     // steps being typed to every member
  std::optional<RoomTime> step_due;  // when the wait in front ends
  bool mid_line = false;             // a character has been typed since the last line end
  bool over = false;                 // everyone has been let go
  bool anyone_joined = false;
  JoinBudget join_budget;
};

inline bool in_channel(const Seat& seat) {
  return seat.stage == SeatStage::speaking && seat.speaker.stage == SpeakerStage::talking;
}

}  // namespace rtconf
