// SPDX-License-Identifier: MIT
#pragma once
// Participants coming into the room and going out of it.

#include <string_view>

#include "conference/conference.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

// The farewells of their own, which the closing ceremony says as well.
inline constexpr std::string_view poet_farewell = "それでは、今宵はこまでにいたしとうございます"_sj;
inline constexpr std::string_view goblin_farewell =
    "そんな怪しい気持ちで落ちるＲＴもあるもん。またね～＞ＡＬＬ"_sj;

void try_random_arrival(Conference& c);
void try_random_departure(Conference& c);
// Callers guarantee that x is absent (join) or present (leave).
void join_participant(Conference& c, int x);
void leave_participant(Conference& c, int x);
void host_welcome(Conference& c, std::string_view name);
void host_farewell(Conference& c, std::string_view name);

}  // namespace rtconf
