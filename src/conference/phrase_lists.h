#pragma once
// The phrase lists loaded from the store at start-up. Lists are one-based:
// element 0 is never filled or read.

#include <array>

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

// First record ids of the lists, and the record read straight from the store.
namespace records {
inline constexpr unsigned handles = 13377, greetings = 13384, episode_questions = 13385, replies = 13398,
                          grumbles = 13414, shouts = 13419, murmurs = 13433, farewells = 13436,
                          penalty_calls = 13441, risque_lines = 13449, gadget_names = 13465,
                          staff_names = 13466, song_picks = 13467, retort_line = 13468, skits = 13469,
                          goblin_adjectives = 13487, other_rt_banners = 13488, closing_shouts = 13491,
                          after_show_lines = 13508, last = 13513;
}  // namespace records

}  // namespace rtconf
