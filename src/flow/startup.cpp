// SPDX-License-Identifier: MIT
#include "flow/startup.h"

#include <string>

#include "encoding/sjis_literal.h"
#include "services/text.h"

namespace rtconf {

namespace {

template <std::size_t N>
void load_list(PhraseStore& store, unsigned first_record, std::array<Text, N>& list) {
  store_seek(store, first_record);
  for (std::size_t i = 1; i < N; ++i) list[i] = store_read(store);
}

// Lists 1 to 14, in the order the program has always loaded them.
void load_first_lists(Conference& c) {
  PhraseStore& store = c.store;
  PhraseLists& lists = c.lists;
  load_list(store, records::handles, c.roster.handles);
  load_list(store, records::greetings, lists.greetings);
  load_list(store, records::penalty_calls, lists.penalty_calls);
  load_list(store, records::risque_lines, lists.risque_lines);
  store_seek(store, records::skits);
  for (int i = 1; i <= list_size(lists.skit_setups); ++i) {
    lists.skit_setups[i] = store_read(store);
    lists.skit_twists[i] = store_read(store);
  }
  load_list(store, records::farewells, lists.farewells);
  load_list(store, records::episode_questions, lists.episode_questions);
  load_list(store, records::replies, lists.replies);
  load_list(store, records::shouts, lists.shouts);
  load_list(store, records::murmurs, lists.murmurs);
  load_list(store, records::grumbles, lists.grumbles);
  load_list(store, records::closing_shouts, lists.closing_shouts);
  load_list(store, records::after_show_lines, lists.after_show_lines);
  load_list(store, records::goblin_adjectives, lists.goblin_adjectives);
}

void load_last_lists(Conference& c) {
  load_list(c.store, records::gadget_names, c.lists.gadget_names);
  load_list(c.store, records::staff_names, c.lists.staff_names);
  load_list(c.store, records::song_picks, c.lists.song_picks);
  load_list(c.store, records::other_rt_banners, c.lists.other_rt_banners);
  c.lists.forum_name.clear();
  if (store_holds(c.store, forum_record_id)) {
    store_seek(c.store, forum_record_id);
    c.lists.forum_name = store_read(c.store);
  }
}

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
  console_clear(c.console);
  c.roster = Roster{};
  random_seed(c.random, c.chosen.seed ? *c.chosen.seed : clock_seconds(c.console.platform->read_clock()));
  c.centre_echo = true;
  c.remaining_minutes = c.chosen.minutes;
  c.announce_below = 6;
  c.conference_started = false;
  draw_input_frame(c.console);
  load_first_lists(c);
  // The goblin's name changes from run to run.
  c.roster.handles[goblin] = random_item(c.random, c.lists.goblin_adjectives) + Text("妖怪"_sj);
  load_last_lists(c);
  state_the_length(c);
}

}  // namespace rtconf
