// SPDX-License-Identifier: MIT
#include "flow/conference_loop.h"

#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "crowd/chatter.h"
#include "flow/ceremonies.h"
#include "flow/command_table.h"

namespace rtconf {

// Turns an entered line into a command or a chat line, and runs the crowd's turns between lines.
// take_line hands over to dispatch, which falls back to chat_line when no command matches. The
// first chat line opens the conference and sets no turns; later ones reset turns_left. Each
// crowd_turn ends by checking the minutes chatter_turn has just recomputed.
void crowd_turn(Conference& c) {
  const int die = random_pick(c.random, 11);
  if (die == 1 || die == 2) try_random_arrival(c);
  if (die == 3) try_random_departure(c);
  chatter_turn(c);
  if (c.remaining_minutes < 1) closing_ceremony(c);
}

void post_chat_line(Conference& c, Speaker& who) {
  const Audience to{*c.spoken, c.random};
  write_on_line(to, "(1,");
  write_on_line(to, who.handle);
  write_on_line(to, ")");
  write_on_line(to, who.input_line);
  end_line(to);
}

Outcome chat_line(Conference& c, Speaker& who) {
  post_chat_line(c, who);
  if (!c.conference_started) {
    opening_ceremony(c, who);
  } else {
    c.turns_left = turns_per_chat_line;
  }
  return {Reach::everyone};
}

Outcome dispatch(Conference& c, Speaker& who) {
  if (const CommandRow* row = find_command(who.input_line)) return row->action(c, who);
  return chat_line(c, who);
}

Outcome take_line(Conference& c, Speaker& who) {
  // Done before the echo and dispatch, so a bare Enter is posted as a chat line holding one blank.
  if (who.input_line.empty()) who.input_line = " ";
  if (who.centre_echo) post_text(only(c, who), who.input_line);
  return dispatch(c, who);
}

}  // namespace rtconf
