// SPDX-License-Identifier: MIT
#include "crowd/chatter.h"

#include <algorithm>

#include "conference/posting.h"
#include "encoding/sjis_literal.h"
#include "phrases/line_forms.h"

namespace rtconf {

namespace {

// Plays one turn of small scenes among the simulated participants, then brings the clock up to
// date. Each scene draws its speakers from c.random and ends quietly when one it needs is absent,
// with no second draw, so a thin room is a quiet one. Penalty levels and the countdown threshold
// carry over between turns. The clock step comes last and does not depend on the scenes, so
// remaining_minutes is fresh when chatter_turn returns.
bool both_present(const Conference& c, int a, int b) {
  return a != b && is_present(c.roster, a) && is_present(c.roster, b);
}

void question_and_reply(Conference& c) {
  const int a = draw_participant(c.random);
  const int b = draw_participant(c.random);
  if (!both_present(c, a, b)) return;
  participant_says(
      c, a,
      line_body(forms::question, random_item(c.random, c.lists.episode_questions), c.roster.handles[b]));
  participant_says(c, b,
                   line_body(forms::reply, random_item(c.random, c.lists.replies), c.roster.handles[a]));
}

void shout_and_murmur(Conference& c) {
  // Tested before anyone is drawn, so a turn that fails here takes no participants from c.random.
  if (!random_chance(c.random, 3)) return;
  const int a = draw_participant(c.random);
  const int b = draw_participant(c.random);
  if (!both_present(c, a, b)) return;
  participant_says(c, a, line_body(forms::shout, random_item(c.random, c.lists.shouts)));
  participant_says(c, a, "(ﾟ_ﾟ;)ﾊｯ!"_sj);
  participant_says(c, b,
                   line_body(forms::murmur, random_item(c.random, c.lists.murmurs), c.roster.handles[a]));
}

void grumble(Conference& c) {
  if (!random_chance(c.random, 3)) return;
  const int x = draw_participant(c.random);
  if (!is_present(c.roster, x)) return;
  participant_says(c, x, line_body(forms::grumble, random_item(c.random, c.lists.grumbles)));
}

void remark_and_penalty(Conference& c) {
  const int x = draw_participant(c.random);
  if (!is_present(c.roster, x) || !is_present(c.roster, moderator)) return;
  participant_says(c, x, line_body(forms::risque_line, random_item(c.random, c.lists.risque_lines)));
  // The returned level indexes penalty_calls directly, so it has to stay within that list.
  const int level = raise_penalty(c.roster, x);
  participant_says(c, moderator,
                   line_body(forms::penalty_call, c.lists.penalty_calls[level], c.roster.handles[x]));
  if (random_chance(c.random, 5)) {
    participant_says(c, x, Text("はーん (;_;) ＞"_sj) + c.roster.handles[moderator]);
  }
}

// The teller's skit, a reaction, and now and then a twisted retelling.
void skit(Conference& c) {
  if (!random_chance(c.random, 2)) return;
  if (!is_present(c.roster, skit_teller)) return;
  const int x = draw_participant(c.random);
  if (x == skit_teller || !is_present(c.roster, x)) return;
  // The index is kept, not just the text, because the retelling below takes skit_twists at the
  // same s: the two lists must stay in step, with a twist for every setup.
  const int s = random_index(c.random, c.lists.skit_setups);
  participant_says(c, skit_teller, line_body(forms::skit_setup, c.lists.skit_setups[s]));
  Text reaction;
  if (x == moderator) {
    reaction = " やめい "_sj;
  } else {
    // The retort comes from the store, not from the phrase lists, and the seek must come first to
    // choose the record that is read.
    store_seek(c.store, records::retort_line);
    reaction = store_read(c.store);
  }
  participant_says(c, x, line_body(forms::retort, reaction, c.roster.handles[skit_teller]));
  if (!random_chance(c.random, 3)) return;
  const int y = draw_participant(c.random);
  // Only the teller is ruled out, so y may be the same participant who has just reacted.
  if (y == skit_teller || !is_present(c.roster, y)) return;
  // The retelling is posted in the skit teller's name, as a quoted line.
  participant_says(c, y,
                   line_body(forms::skit_twist, c.lists.skit_twists[s], {}, c.roster.handles[skit_teller]));
  participant_says(c, skit_teller, Text("ちゃうわい！＞"_sj) + c.roster.handles[y]);
}

void clock_and_countdown(Conference& c) {
  const float now = clock_seconds(conference_time(c));
  float elapsed = now - c.start_time;
  // Started at 86100 s (23:55) and now at 300 s (00:05), the difference is negative; 86400 - 86100
  // + 300 gives 600 s, ten minutes. This covers one midnight, not several.
  if (elapsed < 0) elapsed = seconds_per_day - c.start_time + now;  // midnight has passed
  const auto minutes = static_cast<float>(whole_part(elapsed / 60));
  c.remaining_minutes = c.chosen.minutes - minutes;
  // Strict comparison with a threshold one below the last announcement: after "14" it is 13, so 13
  // minutes left is passed over and 12 is announced. This also keeps the host from repeating a
  // number every turn.
  if (c.remaining_minutes < c.announce_below) {
    // A line typed after time is up finds the minutes below zero; the host
    // counts down to zero, never past it.
    const float shown = std::max(c.remaining_minutes, 0.0f);
    participant_says(c, host, Text("あと "_sj) + number_to_text(shown) + Text(" 分だよ＞おおる"_sj));
    c.announce_below = c.remaining_minutes - 1;
  }
}

}  // namespace

void chatter_turn(Conference& c) {
  question_and_reply(c);
  shout_and_murmur(c);
  grumble(c);
  remark_and_penalty(c);
  skit(c);
  clock_and_countdown(c);
}

}  // namespace rtconf
