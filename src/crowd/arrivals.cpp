// SPDX-License-Identifier: MIT
#include "crowd/arrivals.h"

#include <cassert>

#include "conference/posting.h"
#include "encoding/sjis_literal.h"
#include "phrases/line_forms.h"

namespace rtconf {

namespace {

// An arrival draws its greeting from items 1-5 only, as it always has: the
// sixth is loaded but never drawn here.
constexpr int greetings_drawn = forms::greeting.last_item;
// Strictly less, because the list must hold at least one item beyond those drawn: cutting it to
// five would stop the build.
static_assert(greetings_drawn < item_count(layout_of("greetings")));

constexpr std::string_view script_file = "auto_chat.scr";
// Participant 17's automatic chat script speaks for it when it leaves, by
// its handle.
constexpr std::string_view script_farewell =
    "」さんはどうやら寝ちゃったみたいなので、スクリプトが代わりにご挨拶して落ちまーす(error.wav を鳴らしても起きませんでした) (;_;)"_sj;

void impostor_arrives(Conference& c) {
  // One draw gives both the poster's name and the name inside the line, so the two agree. The joke
  // that follows is then said by the impostor itself.
  const Text& staff_name = random_item(c.random, c.lists.staff_names);
  post_line(c, staff_name, line_body(forms::staff_hello, staff_name));
  participant_says(c, impostor, "な－んて名前にしてみたりして....."_sj);
}

}  // namespace

void try_random_arrival(Conference& c) {
  const int x = draw_participant(c.random);
  // A draw that lands on someone already in the room is dropped, not repeated, so arrivals grow
  // rarer as the room fills.
  if (!is_present(c.roster, x)) join_participant(c, x);
}

void try_random_departure(Conference& c) {
  const int x = draw_participant(c.random);
  if (!is_present(c.roster, x)) return;
  // Chance never sends these three away. leave_participant has no such check, so a direct call can
  // still remove them.
  if (x == host || x == skit_teller || x == moderator) return;
  leave_participant(c, x);
}

void join_participant(Conference& c, int x) {
  assert(!is_present(c.roster, x));
  // Drawn for everyone, even when another line replaces it below: goblin uses up one greeting
  // draw, song_lover two draws in all. Moving this into a branch would change what later draws
  // from c.random give.
  Text greeting = line_body(forms::greeting, c.lists.greetings[random_pick(c.random, greetings_drawn)]);
  if (x == goblin) greeting = "｢妖怪がね､怪しいＲＴを求めているの｣こんばんは＞ＡＬＬ"_sj;
  if (x == song_lover) greeting = line_body(forms::song_pick, random_item(c.random, c.lists.song_picks));
  if (x == impostor) {
    impostor_arrives(c);
  } else {
    participant_says(c, x, greeting);
  }
  host_welcome(c, c.roster.handles[x]);
  c.roster.present[x] = 1;
}

void leave_participant(Conference& c, int x) {
  assert(is_present(c.roster, x));
  Text farewell = line_body(forms::farewell, random_item(c.random, c.lists.farewells));
  if (x == poet) farewell = poet_farewell;
  if (x == goblin) farewell = goblin_farewell;
  if (x == song_lover)
    farewell = line_body(forms::gadget_warning, random_item(c.random, c.lists.gadget_names));
  if (x == script_user) {
    post_line(c, script_file, Text("「"_sj) + c.roster.handles[x] + Text(script_farewell));
  } else {
    participant_says(c, x, farewell);
  }
  // Cleared before the host speaks, whereas join_participant sets the flag after the welcome: in
  // both cases the host's line is posted while x counts as absent.
  c.roster.present[x] = 0;
  host_farewell(c, c.roster.handles[x]);
}

void host_welcome(Conference& c, std::string_view name) {
  const bool cheerful = random_chance(c.random, 5);
  const std::string_view greeting = cheerful ? "はよ～ん☆(代表挨拶中です)＞"_sj : "ぽ☆(代表挨拶中です)＞"_sj;
  participant_says(c, host, Text(greeting) + Text(name));
}

void host_farewell(Conference& c, std::string_view name) {
  participant_says(c, host, Text("またねぇ☆(代表挨拶中です)＞"_sj) + Text(name));
}

}  // namespace rtconf
