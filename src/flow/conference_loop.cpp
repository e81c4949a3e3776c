// SPDX-License-Identifier: MIT
#include "flow/conference_loop.h"

#include "commands/call_recall.h"
#include "commands/leaving.h"
#include "commands/listing.h"
#include "commands/own_settings.h"
#include "commands/unknown_command.h"
#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "crowd/chatter.h"
#include "flow/ceremonies.h"
#include "flow/sign_on.h"
#include "screen/line_input.h"

namespace rtconf {

namespace {

constexpr int turns_per_chat_line = 7;

void run_turns(Conference& c) {
  for (int turn = 1; turn <= turns_per_chat_line; ++turn) {
    const int die = random_pick(c.random, 11);
    if (die == 1 || die == 2) try_random_arrival(c);
    if (die == 3) try_random_departure(c);
    chatter_turn(c);
    if (c.remaining_minutes < 1) closing_ceremony(c);
  }
}

void chat_line(Conference& c) {
  write_on_line(c, "(1,");
  write_on_line(c, c.user_handle);
  write_on_line(c, ")");
  write_on_line(c, c.input_line);
  end_line(c);
  if (!c.conference_started) {
    opening_ceremony(c);
    return;
  }
  run_turns(c);
}

enum class Match { equals, begins_with };

struct CommandRow {
  std::string_view upper;
  std::string_view lower;
  Match match;
  void (*action)(Conference&);
};

// Searched in this order; the first row that matches decides.
constexpr CommandRow command_table[] = {
    {"/U", "/u", Match::equals, list_members},
    {"/E", "/e", Match::equals, leave_path},
    {"/?", "/?", Match::equals, show_help},
    {"/EC ON", "/ec on", Match::equals, echo_on},
    {"/EC OFF", "/ec off", Match::equals, echo_off},
    {"/HA", "/ha", Match::begins_with, change_handle},
    {"/CALL", "/call", Match::begins_with, call_participant},
    {"/RECALL", "/recall", Match::begins_with, recall_participant},
    {"/SC", "/sc", Match::begins_with, organizer_notice},
    {"/STAT", "/stat", Match::begins_with, show_status},
    {"/BREAK", "/break", Match::begins_with, closing_ceremony},
    {"/", "/", Match::begins_with, no_such_command},
};

bool matches(const CommandRow& row, const Text& line) {
  if (row.match == Match::equals) return line == row.upper || line == row.lower;
  const auto k = static_cast<int>(row.upper.size());
  if (static_cast<int>(line.size()) < k) return false;
  const Text head = byte_left(line, k);
  return head == row.upper || head == row.lower;
}

}  // namespace

void dispatch(Conference& c) {
  for (const CommandRow& row : command_table) {
    if (matches(row, c.input_line)) {
      row.action(c);
      return;
    }
  }
  chat_line(c);
}

void input_cycle(Conference& c) {
  clear_input_row(c);
  c.input_line = read_input_row(c, "");
  clear_input_row(c);
  if (c.input_line.empty()) c.input_line = " ";
  if (c.centre_echo) post_text(c, c.input_line);
  dispatch(c);
}

void conference_loop(Conference& c) {
  for (;;) input_cycle(c);
}

}  // namespace rtconf
