// SPDX-License-Identifier: MIT
#include "flow/startup.h"

#include <string>

#include "conference/posting.h"
#include "encoding/sjis_literal.h"
#include "phrases/line_forms.h"
#include "services/text.h"

namespace rtconf {

namespace {

// The skit that tells the length of the conference is written for fifteen
// minutes.
void state_the_length(Conference& c) {
  const auto minutes = static_cast<int>(c.chosen.minutes);
  for (auto* list : {&c.lists.skit_setups, &c.lists.skit_twists})
    for (Text& item : *list) item = skit_for_minutes(item, minutes);
}

}  // namespace

void start_up(Conference& c) {
  c.roster = Roster{};
  c.roster_drawn = false;
  random_seed(c.random, c.chosen.seed ? *c.chosen.seed : clock_seconds(conference_time(c)));
  c.remaining_minutes = c.chosen.minutes;
  c.announce_below = 6;
  c.conference_started = false;
  c.closed = false;
  c.turns_left = 0;
  if (!c.chosen.phrase_store.empty()) c.store = phrase_store_of(c.chosen.phrase_store);
  load_phrase_lists(c.store, c.lists, c.roster.handles);
  // The goblin's name changes from run to run.
  c.roster.handles[goblin] = random_item(c.random, c.lists.goblin_adjectives) + Text("妖怪"_sj);
  state_the_length(c);
}

}  // namespace rtconf
