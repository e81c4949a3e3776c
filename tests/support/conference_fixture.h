// SPDX-License-Identifier: MIT
#pragma once
// A conference on the virtual console for tests: short, recognisable phrase
// lists ("Q3＞", "R7＞", "F2＞ＡＬＬ", ...), handles "h1" to "h40", a room the
// test sets, and a log of every posted line.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "conference/conference.h"
#include "flow/player_alone.h"
#include "sim/virtual_platform.h"

namespace rtconf::testing {

// The item of a fixture list: its tag, its index, and the ending its list's
// shape asks for (for instance "Q3" + "＞").
Text fixture_item(std::string_view tag, int i, std::string_view ending = {});
PhraseLists fixture_lists();
Text fixture_handle(int i);  // "h" + i
// The stock retort that the chatter reads straight from the store.
inline constexpr std::string_view fixture_retort = "RET";

struct ConferenceFixture {
  VirtualPlatform platform;
  Conference c;
  std::string log;
  PlayerAlone player{platform, &log};
  Speaker& me = player.me;  // the player, handle "me", in the channel

  ConferenceFixture();
  ConferenceFixture(const ConferenceFixture&) = delete;
  ConferenceFixture& operator=(const ConferenceFixture&) = delete;

  // Exactly these participants are present.
  void set_room(std::initializer_list<int> present);
  void set_all_present();
  // The posted lines so far (without the line still open), and then forgets them.
  std::vector<std::string> take_lines();
  // Types the line and runs one input cycle; a way out of the program is
  // returned instead of thrown (EndReason::input_ended when nothing ended).
  EndReason enter(std::string_view line);
};

// A fixed text as a string. Going through a function keeps clang 14 from
// crashing on a "…"_sj literal handed straight to a constructor.
inline std::string str(std::string_view text) { return std::string(text); }
inline constexpr std::string_view view(std::string_view text) { return text; }

// Lines written as literals, for comparing with take_lines().
std::vector<std::string> as_lines(std::initializer_list<std::string_view> lines);

// Splits a transcript log at its line ends; an open last line is dropped.
std::vector<std::string> split_lines(std::string_view log);

// The number of random_next calls that lead from `before` to `after`, or -1
// when more than `limit` would be needed.
int draws_between(Random before, const Random& after, int limit = 1'000'000);

}  // namespace rtconf::testing
