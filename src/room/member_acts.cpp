// SPDX-License-Identifier: MIT
#include "room/member_acts.h"

#include <vector>

#include "commands/leaving.h"
#include "crowd/arrivals.h"
#include "flow/conference_loop.h"
#include "room/seat_screen.h"

namespace rtconf {

void member_came_in(Room& room, Seat& seat, RoomTime now) {
  // A member who comes in while a line is being typed sees the next one whole.
  seat.live = !room.mid_line;
  seat.announced = join_budget_take(room.join_budget, seat.uid, now);
  Conference& c = *room.conference;
  if (seat.announced && c.conference_started) host_welcome(c, seat.speaker.handle);
}

void member_says(Room& room, Seat& seat) {
  Conference& c = *room.conference;
  if (c.closed) return;  // the closing is being typed: nothing more is said
  const std::size_t typed_before = room.playing.size();
  seat.holding = true;
  const Outcome outcome = take_line(c, seat.speaker);
  if (outcome.reach == Reach::leaves) {
    // The member sees their own goodbye at once, the others in turn.
    const std::vector<PrintStep> goodbye(room.playing.begin() + static_cast<long>(typed_before),
                                         room.playing.end());
    seat.holding = false;
    seat_show_now(seat, goodbye);
    seat_release_held(seat);
    let_seat_go(seat, RoomEnd::normal);
    return;
  }
  seat_release_held(seat);
}

void member_leaves(Room& room, Seat& seat) {
  Conference& c = *room.conference;
  if (!is_member(c, seat.speaker)) return;
  member_goes_out(c, seat.speaker);
  if (seat.announced && !c.closed) say_goodbye(c, seat.speaker.handle);
}

}  // namespace rtconf
