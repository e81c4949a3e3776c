// SPDX-License-Identifier: MIT
#include "flow/ceremonies.h"

#include "commands/leaving.h"
#include "commands/listing.h"
#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "encoding/sjis_literal.h"
#include "phrases/line_forms.h"

namespace rtconf {

namespace {

// "date time" of one clock reading, rounded as a whole, so that a reading in
// the last half second of a day shows midnight of the next day, not of its own.
Text banner_stamp(Conference& c) {
  const ClockReading now = clock_nearest_second(conference_time(c));
  return date_text(now) + " " + time_text(now);
}

// The host's banner: the forum's name, START or END, and the time.
Text banner(Conference& c, std::string_view what) {
  return banner_body(c.lists.forum_name, what, banner_stamp(c));
}

void foreign_banner_scene(Conference& c) {
  const Text& poster = c.roster.handles[banner_poster];
  participant_says(c, banner_poster,
                   line_body(forms::foreign_banner, random_item(c.random, c.lists.other_rt_banners)));
  participant_says(
      c, host, line_body(forms::banner_card, c.lists.penalty_calls[forms::banner_card.first_item], poster));
  // The moderator scolds even when it has been recalled.
  participant_says(c, moderator, Text(" やめい ＞"_sj) + poster);
}

void last_shouts(Conference& c) {
  for (int i = 1; i <= participant_count; ++i) {
    if (!is_present(c.roster, i)) continue;
    participant_says(c, i, line_body(forms::closing_shout, random_item(c.random, c.lists.closing_shouts)));
  }
}

void after_show(Conference& c) {
  for (int i = 1; i <= participant_count; ++i) {
    if (!is_present(c.roster, i)) continue;
    const Text body = line_body(forms::after_show, random_item(c.random, c.lists.after_show_lines));
    if (i == poet) {
      participant_says(c, i, poet_farewell);
    } else if (i == goblin) {
      participant_says(c, i, goblin_farewell);
    } else if (i == song_lover) {
      participant_says(c, i,
                       line_body(forms::after_show_gadget, random_item(c.random, c.lists.gadget_names)));
    } else if (random_below(c.random, 5) != 0) {
      participant_says(c, i, body);
    }
  }
}

}  // namespace

void opening_ceremony(Conference& c, Speaker& opener) {
  participant_says(c, host, banner(c, start_word));
  participant_says(c, host, Text("はよ～ん☆(代表挨拶中です)＞"_sj) + opener.handle);
  c.start_time = clock_seconds(conference_time(c));
  if (is_present(c.roster, banner_poster)) foreign_banner_scene(c);
  c.conference_started = true;
  // Whoever else is in the channel already is welcomed too.
  for (const Speaker* member : c.members)
    if (member != &opener) host_welcome(c, member->handle);
}

void closing_ceremony(Conference& c) {
  participant_says(c, host, "みんな、そろそろだよ＞おおる"_sj);
  last_shouts(c);
  participant_says(c, host, banner(c, end_word));
  after_show(c);
  end_line(c);
  post_text(c, "/* 本日の参加者 */"_sj);
  post_member_list(c, everyone(c));
  end_notice(everyone(c));
  c.closed = true;
  c.turns_left = 0;
}

Outcome break_conference(Conference& c, Speaker&) {
  closing_ceremony(c);
  return {Reach::closes};
}

}  // namespace rtconf
