// SPDX-License-Identifier: MIT
#include "conference/phrase_lists.h"

namespace rtconf {

namespace {

// Items 1 on of `list`; element 0 stays empty.
void load_list(PhraseStore& store, unsigned first_record, std::span<Text> list) {
  store_seek(store, first_record);
  for (std::size_t i = 1; i < list.size(); ++i) list[i] = store_read(store);
}

template <class List>
constexpr bool sized_by_its_layout(const ListField<List>& list) {
  return std::tuple_size_v<List> == static_cast<std::size_t>(item_count(layout_of(list.name))) + 1;
}

// A field paired with another list's name would be loaded from the wrong records.
static_assert(std::apply([](const auto&... list) { return (sized_by_its_layout(list) && ...); },
                         loaded_lists));

}  // namespace

void load_phrase_lists(PhraseStore& store, PhraseLists& lists, std::span<Text> handles) {
  load_list(store, records::handles, handles);
  std::apply(
      [&](const auto&... list) { (load_list(store, layout_of(list.name).first_id, lists.*list.field), ...); },
      loaded_lists);
  store_seek(store, records::skits);
  for (int i = 1; i <= list_size(lists.skit_setups); ++i) {
    lists.skit_setups[i] = store_read(store);
    lists.skit_twists[i] = store_read(store);
  }
  lists.forum_name.clear();
  if (store_holds(store, forum_record_id)) {
    store_seek(store, forum_record_id);
    lists.forum_name = store_read(store);
  }
}

}  // namespace rtconf
