// SPDX-License-Identifier: MIT
#include "flow/startup.h"

#include <string>

#include "conference/posting.h"
#include "encoding/sjis_literal.h"
#include "services/text.h"

namespace rtconf {

namespace {

// Replaces `from` wherever it starts on a character boundary: a trail byte
// may look like the first byte of `from`.
void replace_characters(Text& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (std::string_view(text).substr(pos).starts_with(from)) {
      text.replace(pos, from.size(), to);
      pos += to.size();
    } else {
      pos += static_cast<std::size_t>(char_length_at(text, pos));
    }
  }
}

// The skit that tells the length of the conference is written for fifteen
// minutes (１５分, and １５時間 in its twisted retelling).
void state_the_length(Conference& c) {
  const auto minutes = static_cast<int>(c.chosen.minutes);
  if (minutes == 15) return;
  Text digits;
  for (const char d : std::to_string(minutes))
    digits += byte_mid("０１２３４５６７８９"_sj, 2 * (d - '0') + 1, 2);
  for (auto* list : {&c.lists.skit_setups, &c.lists.skit_twists}) {
    for (Text& item : *list) {
      replace_characters(item, "１５分"_sj, digits + Text("分"_sj));
      replace_characters(item, "１５時間"_sj, digits + Text("時間"_sj));
    }
  }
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
