// SPDX-License-Identifier: MIT
#pragma once
// The layout of every phrase store, built in or loaded: which lists lie in
// which records and how many items each record holds. The phrase source
// compiler checks a source against it, the tests check the compiled store
// against it, and the conference loads its lists by the names it gives
// (loaded_lists in conference/phrase_lists.h).

#include <array>
#include <span>
#include <string_view>

namespace rtconf {

// First record ids of the lists, and the record read straight from the store.
namespace records {
inline constexpr unsigned handles = 13377, greetings = 13384, episode_questions = 13385, replies = 13398,
                          grumbles = 13414, shouts = 13419, murmurs = 13433, farewells = 13436,
                          penalty_calls = 13441, risque_lines = 13449, gadget_names = 13465,
                          staff_names = 13466, song_picks = 13467, retort_line = 13468, skits = 13469,
                          goblin_adjectives = 13487, other_rt_banners = 13488, closing_shouts = 13491,
                          after_show_lines = 13508, last = 13513;
}  // namespace records

struct ListLayout {
  std::string_view name;
  unsigned first_id;
  int records;
  int items_per_record;               // 0 when the records differ, see record_items
  std::span<const int> record_items;  // one count per record when they differ
};

namespace layout_detail {
// The handles fill seven records of unequal length.
inline constexpr int handle_records[] = {7, 6, 6, 5, 6, 7, 3};
}  // namespace layout_detail

// In storage order; each list begins right after the one before it.
inline constexpr std::array<ListLayout, 19> phrase_layout{{
    {"handles", records::handles, 7, 0, layout_detail::handle_records},
    {"greetings", records::greetings, 1, 6, {}},
    {"episode_questions", records::episode_questions, 13, 1, {}},
    {"replies", records::replies, 16, 1, {}},
    {"grumbles", records::grumbles, 5, 1, {}},
    {"shouts", records::shouts, 14, 1, {}},
    {"murmurs", records::murmurs, 3, 1, {}},
    {"farewells", records::farewells, 5, 1, {}},
    {"penalty_calls", records::penalty_calls, 8, 1, {}},
    {"risque_lines", records::risque_lines, 16, 1, {}},
    {"gadget_names", records::gadget_names, 1, 3, {}},
    {"staff_names", records::staff_names, 1, 4, {}},
    {"song_picks", records::song_picks, 1, 3, {}},
    {"retort_line", records::retort_line, 1, 1, {}},  // read straight from the store
    {"skit_pairs", records::skits, 18, 2, {}},        // setup, then twist
    {"goblin_adjectives", records::goblin_adjectives, 1, 8, {}},
    {"other_rt_banners", records::other_rt_banners, 3, 1, {}},
    {"closing_shouts", records::closing_shouts, 17, 1, {}},
    {"after_show_lines", records::after_show_lines, 6, 1, {}},
}};

inline constexpr unsigned first_record_id = records::handles;
// The record that ends every store; never read as data.
inline constexpr unsigned end_record_id = 0xFFFF;
// The record before it: one item, the forum's name from the `# forum:` line
// of the source, shown in the conference's START and END banners.
inline constexpr unsigned forum_record_id = 0xFFFE;
inline constexpr unsigned last_record_id = records::last;

// Items in record `k` (0-based) of `list`.
constexpr int items_in_record(const ListLayout& list, int k) {
  return list.items_per_record != 0 ? list.items_per_record : list.record_items[k];
}

constexpr int item_count(const ListLayout& list) {
  int n = 0;
  for (int k = 0; k < list.records; ++k) n += items_in_record(list, k);
  return n;
}

// The layout of the list named `name`; a name the table lacks stops the build.
constexpr const ListLayout& layout_of(std::string_view name) {
  for (const ListLayout& list : phrase_layout)
    if (list.name == name) return list;
  throw "no phrase list of that name";
}

// The list that record `id` belongs to, or nullptr outside the shipped ids.
constexpr const ListLayout* list_of_record(unsigned id) {
  for (const ListLayout& list : phrase_layout)
    if (id >= list.first_id && id < list.first_id + static_cast<unsigned>(list.records)) return &list;
  return nullptr;
}

namespace layout_detail {
constexpr bool lists_are_contiguous() {
  unsigned next = first_record_id;
  for (const ListLayout& list : phrase_layout) {
    if (list.first_id != next) return false;
    if (list.items_per_record == 0 && static_cast<int>(list.record_items.size()) != list.records)
      return false;
    next += static_cast<unsigned>(list.records);
  }
  return next == last_record_id + 1;
}
}  // namespace layout_detail

static_assert(layout_detail::lists_are_contiguous(), "phrase lists must tile the record ids without gaps");
static_assert(item_count(phrase_layout[0]) == 40, "one handle per participant");

}  // namespace rtconf
