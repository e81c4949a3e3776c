#include "flow/startup.h"

#include "screen/sjis_literal.h"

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
  for (int i = 1; i <= 18; ++i) {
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
}

}  // namespace

void start_up(Conference& c) {
  console_clear(c.console);
  console_set_size(c.console, screen_columns, screen_rows);
  c.roster = Roster{};
  random_seed(c.random, clock_seconds(c.console.platform->read_clock()));
  c.centre_echo = true;
  c.announce_below = 6;
  c.conference_started = false;
  graphics_box(c.console, 0, 352, 639, 353, 1);
  graphics_box(c.console, 0, 369, 639, 370, 1);
  load_first_lists(c);
  // The goblin's name changes from run to run.
  const int d = random_pick(c.random, 8);
  c.roster.handles[21] = c.lists.goblin_adjectives[d] + Text("妖怪"_sj);
  load_last_lists(c);
}

}  // namespace rtconf
