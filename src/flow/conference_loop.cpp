// SPDX-License-Identifier: MIT
#include "flow/conference_loop.h"

#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "crowd/chatter.h"
#include "flow/ceremonies.h"
#include "flow/command_table.h"
#include "flow/sign_on.h"
#include "screen/line_input.h"

namespace rtconf {

namespace {

void run_turns(Conference& c) {
  for (int turn = 1; turn <= turns_per_chat_line; ++turn) crowd_turn(c);
}

void chat_line(Conference& c) {
  post_chat_line(c);
  // The first chat line is already posted here, so it stands above the START banner. It gets no
  // crowd turns; those begin with the second.
  if (!c.conference_started) {
    opening_ceremony(c);
    return;
  }
  run_turns(c);
}

}  // namespace

void crowd_turn(Conference& c) {
  // One draw serves both tests, so a turn tries an arrival or a departure but never both.
  const int die = random_pick(c.random, 11);
  if (die == 1 || die == 2) try_random_arrival(c);
  if (die == 3) try_random_departure(c);
  chatter_turn(c);
  // The ceremony does not return, so any turns left in run_turns are dropped.
  if (c.remaining_minutes < 1) closing_ceremony(c);
}

void post_chat_line(Conference& c) {
  write_on_line(c, "(1,");
  write_on_line(c, c.user_handle);
  write_on_line(c, ")");
  write_on_line(c, c.input_line);
  end_line(c);
}

void dispatch(Conference& c) {
  if (const CommandRow* row = find_command(c.input_line)) {
    row->action(c);
    return;
  }
  chat_line(c);
}

void input_cycle(Conference& c) {
  clear_input_row(c);
  c.input_line = read_input_row(c, "");
  clear_input_row(c);
  // A bare Enter becomes one blank, which matches no command row and is posted as a chat line.
  if (c.input_line.empty()) c.input_line = " ";
  // Echoed before dispatch, so a command's own line stands above its answer.
  if (c.centre_echo) post_text(c, c.input_line);
  dispatch(c);
}

void conference_loop(Conference& c) {
  for (;;) input_cycle(c);
}

}  // namespace rtconf
