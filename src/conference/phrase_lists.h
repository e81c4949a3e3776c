#pragma once
// The phrase lists loaded from the store at start-up. Lists are one-based:
// element 0 is never filled or read.

#include <array>

#include "phrases/phrase_layout.h"
#include "screen/text.h"

namespace rtconf {

template <int N>
using PhraseList = std::array<Text, N + 1>;

struct PhraseLists {
  PhraseList<6> greetings;
  PhraseList<8> penalty_calls;
  PhraseList<16> risque_lines;
  PhraseList<18> skit_setups;
  PhraseList<18> skit_twists;
  PhraseList<5> farewells;
  PhraseList<13> episode_questions;
  PhraseList<16> replies;
  PhraseList<14> shouts;
  PhraseList<3> murmurs;
  PhraseList<5> grumbles;
  PhraseList<17> closing_shouts;
  PhraseList<6> after_show_lines;
  PhraseList<8> goblin_adjectives;
  PhraseList<3> gadget_names;
  PhraseList<4> staff_names;
  PhraseList<3> song_picks;
  PhraseList<3> other_rt_banners;
};

}  // namespace rtconf
