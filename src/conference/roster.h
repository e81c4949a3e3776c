// SPDX-License-Identifier: MIT
#pragma once
// The forty simulated participants: handles, presence, penalty levels.

#include <array>

#include "services/random.h"
#include "services/text.h"

namespace rtconf {

constexpr int participant_count = 40;

// The participants with fixed roles.
constexpr int host = 1;           // opens and closes the room, greets everyone, never leaves
constexpr int skit_teller = 2;    // tells the skits
constexpr int poet = 3;           // leaves with a formal farewell of its own
constexpr int banner_poster = 4;  // posts another room's START banner at the opening
constexpr int moderator = 10;     // hands out the penalty calls
constexpr int script_user = 17;   // its chat script says goodbye for it
constexpr int goblin = 21;        // its handle is composed at start-up; own greeting and farewell
constexpr int impostor = 27;      // arrives under a staff member's name
constexpr int song_lover = 29;    // recommends a song on arrival, warns of a gadget on leaving

struct Roster {
  std::array<Text, participant_count + 1> handles;         // slot 0 unused
  std::array<int, participant_count + 1> present{};        // 0 or 1
  std::array<int, participant_count + 1> penalty_level{};  // 0, then 1..8 in a cycle
  int head_count = 0;                                      // a snapshot; only count_present updates it
};

void init_roster(Roster& roster, Random& random);
void count_present(Roster& roster);
bool is_present(const Roster& roster, int i);
int draw_participant(Random& random);
int raise_penalty(Roster& roster, int i);

}  // namespace rtconf
