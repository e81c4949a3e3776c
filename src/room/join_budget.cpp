// SPDX-License-Identifier: MIT
#include "room/join_budget.h"

#include <algorithm>

namespace rtconf {
namespace {

// Decides whether an arrival is greeted, drawing on one allowance for the room and one per user;
// both are first refilled for the time passed, and a greeting takes one from each.
GreetingAllowance refilled(GreetingAllowance allowance, double most, RoomClock::duration refill,
                           RoomTime now) {
  using Seconds = std::chrono::duration<double>;
  // With a refill of 30 seconds, 1 left after 45 seconds becomes 2.5; the cap keeps quiet hours
  // from piling up greetings.
  allowance.left = std::min(most, allowance.left + Seconds(now - allowance.at) / Seconds(refill));
  allowance.at = now;
  return allowance;
}

}  // namespace

bool join_budget_take(JoinBudget& budget, unsigned uid, RoomTime now) {
  GreetingAllowance room = budget.room
                               ? refilled(*budget.room, greetings_per_room, greeting_per_room_refill, now)
                               : GreetingAllowance{greetings_per_room, now};
  const auto known = budget.users.find(uid);
  GreetingAllowance user = known != budget.users.end()
                               ? refilled(known->second, greetings_per_user, greeting_per_user_refill, now)
                               : GreetingAllowance{greetings_per_user, now};
  // Both must hold a whole greeting; a refusal spends neither.
  const bool greeted = room.left >= 1 && user.left >= 1;
  if (greeted) {
    room.left -= 1;
    user.left -= 1;
  }
  budget.room = room;
  budget.users[uid] = user;
  return greeted;
}

}  // namespace rtconf
