// SPDX-License-Identifier: MIT
#pragma once
// Members' arrivals and departures are typed to everyone, as lines are: a
// program that joins and leaves in a loop would hold every real member's
// line behind its greetings and farewells, under handles of its choosing.
// So a greeting, with the farewell that will follow it, is paid for from two
// allowances, the connecting user's and the room's, which come back with
// time; a member who comes in past them is in all the same (the member list
// shows them), only not greeted, nor seen off.

#include <map>

#include "room/run_room.h"

namespace rtconf {

// Greeted arrivals at once, and how fast each allowance comes back: more
// than friends arriving for an evening, far less than a loop.
inline constexpr double greetings_per_user = 3;
inline constexpr auto greeting_per_user_refill = std::chrono::seconds(30);
inline constexpr double greetings_per_room = 6;
inline constexpr auto greeting_per_room_refill = std::chrono::seconds(10);

struct GreetingAllowance {
  double left = 0;
  RoomTime at{};
};

struct JoinBudget {
  std::optional<GreetingAllowance> room;
  std::map<unsigned, GreetingAllowance> users;  // by the connecting user's id
};

// True when the arrival of a member connected as `uid` is greeted (and its
// departure seen off); it is then paid for from both allowances.
bool join_budget_take(JoinBudget& budget, unsigned uid, RoomTime now);

}  // namespace rtconf
