// SPDX-License-Identifier: MIT
#include "conference/roster.h"

#include <cassert>

namespace rtconf {

// Keeps presence and penalties in arrays indexed by participant number, from 1. At start-up the
// draws come first, then the three fixed roles are forced in, and the count is taken last so that
// it includes them.
void init_roster(Roster& roster, Random& random) {
  // One draw for everyone, the fixed three included, so the sequence stays put.
  for (int i = 1; i <= participant_count; ++i) {
    if (random_below(random, 3) == 0) roster.present[i] = 1;
  }
  roster.present[host] = 1;
  roster.present[skit_teller] = 1;
  roster.present[moderator] = 1;
  count_present(roster);
}

void count_present(Roster& roster) {
  roster.head_count = 0;
  for (int i = 1; i <= participant_count; ++i) roster.head_count += roster.present[i];
}

bool is_present(const Roster& roster, int i) {
  assert(i >= 1 && i <= participant_count);
  return roster.present[i] == 1;
}

int draw_participant(Random& random) { return random_pick(random, participant_count); }

int raise_penalty(Roster& roster, int i) {
  assert(i >= 1 && i <= participant_count);
  int& level = roster.penalty_level[i];
  // The level wraps to 1, not 0: from 7 the next two calls return 8 and then 1.
  level = level + 1 > 8 ? 1 : level + 1;
  return level;
}

}  // namespace rtconf
