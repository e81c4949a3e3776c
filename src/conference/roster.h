// SPDX-License-Identifier: MIT
#pragma once
// The forty simulated participants: handles, presence, penalty levels.

#include <array>

#include "phrases/participants.h"
#include "services/random.h"
#include "services/text.h"

namespace rtconf {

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
