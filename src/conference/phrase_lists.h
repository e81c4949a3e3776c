// SPDX-License-Identifier: MIT
#pragma once
// The phrase lists loaded from the store at start-up. Lists are one-based:
// element 0 is never filled or read.

#include <array>
#include <span>
#include <string_view>
#include <tuple>

#include "conference/phrase_store.h"
#include "phrases/phrase_layout.h"
#include "services/random.h"
#include "services/text.h"

namespace rtconf {

template <int N>
using PhraseList = std::array<Text, N + 1>;

// Every size comes from the layout of the store, so that the two cannot differ.
struct PhraseLists {
  PhraseList<item_count(layout_of("greetings"))> greetings;
  PhraseList<item_count(layout_of("penalty_calls"))> penalty_calls;
  PhraseList<item_count(layout_of("risque_lines"))> risque_lines;
  PhraseList<layout_of("skit_pairs").records> skit_setups;  // the first item of each pair
  PhraseList<layout_of("skit_pairs").records> skit_twists;  // the second
  PhraseList<item_count(layout_of("farewells"))> farewells;
  PhraseList<item_count(layout_of("episode_questions"))> episode_questions;
  PhraseList<item_count(layout_of("replies"))> replies;
  PhraseList<item_count(layout_of("shouts"))> shouts;
  PhraseList<item_count(layout_of("murmurs"))> murmurs;
  PhraseList<item_count(layout_of("grumbles"))> grumbles;
  PhraseList<item_count(layout_of("closing_shouts"))> closing_shouts;
  PhraseList<item_count(layout_of("after_show_lines"))> after_show_lines;
  PhraseList<item_count(layout_of("goblin_adjectives"))> goblin_adjectives;
  PhraseList<item_count(layout_of("gadget_names"))> gadget_names;
  PhraseList<item_count(layout_of("staff_names"))> staff_names;
  PhraseList<item_count(layout_of("song_picks"))> song_picks;
  PhraseList<item_count(layout_of("other_rt_banners"))> other_rt_banners;
  Text forum_name;  // in the host's START and END banners
};

// Where one list of the store is loaded: its name in the layout, its field.
template <class List>
struct ListField {
  std::string_view name;
  List PhraseLists::*field;
};

template <class List>
constexpr ListField<List> list_field(std::string_view name, List PhraseLists::*field) {
  return {name, field};
}

// The one table the lists are loaded from, item 1 of each list from the
// first record of its name on. The skit pairs, split into two lists, and the
// handles, which belong to the roster, are loaded beside it.
inline constexpr std::tuple loaded_lists{
    list_field("greetings", &PhraseLists::greetings),
    list_field("penalty_calls", &PhraseLists::penalty_calls),
    list_field("risque_lines", &PhraseLists::risque_lines),
    list_field("farewells", &PhraseLists::farewells),
    list_field("episode_questions", &PhraseLists::episode_questions),
    list_field("replies", &PhraseLists::replies),
    list_field("shouts", &PhraseLists::shouts),
    list_field("murmurs", &PhraseLists::murmurs),
    list_field("grumbles", &PhraseLists::grumbles),
    list_field("closing_shouts", &PhraseLists::closing_shouts),
    list_field("after_show_lines", &PhraseLists::after_show_lines),
    list_field("goblin_adjectives", &PhraseLists::goblin_adjectives),
    list_field("gadget_names", &PhraseLists::gadget_names),
    list_field("staff_names", &PhraseLists::staff_names),
    list_field("song_picks", &PhraseLists::song_picks),
    list_field("other_rt_banners", &PhraseLists::other_rt_banners),
};

// Fills every list and the forum's name from the store, and `handles` from
// the handles' records.
void load_phrase_lists(PhraseStore& store, PhraseLists& lists, std::span<Text> handles);

// How many items a list holds.
template <std::size_t N>
constexpr int list_size(const std::array<Text, N>&) {
  return static_cast<int>(N) - 1;
}

// The index of one item drawn uniformly from the whole list.
template <std::size_t N>
int random_index(Random& random, const std::array<Text, N>& list) {
  return random_pick(random, list_size(list));
}

// One item drawn uniformly from the whole list.
template <std::size_t N>
const Text& random_item(Random& random, const std::array<Text, N>& list) {
  return list[static_cast<std::size_t>(random_index(random, list))];
}

}  // namespace rtconf
