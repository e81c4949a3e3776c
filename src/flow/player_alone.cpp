// SPDX-License-Identifier: MIT
#include "flow/player_alone.h"

#include "flow/conference_loop.h"
#include "flow/input_row.h"
#include "flow/sign_on.h"
#include "flow/speaker_keys.h"
#include "flow/startup.h"

namespace rtconf {

namespace {

// Feeds the platform's keys to the speaker's steps until one of them is
// not an edit. A paste is one burst: drawn, and any refusal in it rung,
// once at its end.
KeyOutcome next_entry(Conference& c, Speaker& me) {
  Platform& platform = *me.screen.platform;
  for (;;) {
    Key key;
    // End of input travels as an exception through sign_on or input_cycle up to run_conference,
    // which returns it as the way the run ended.
    if (!platform.read_key(key)) throw ProgramEnded{EndReason::input_ended};
    const KeyOutcome outcome = speaker_key(c, me, key);
    if (outcome == KeyOutcome::broke) console_break(me.screen);
    if (outcome != KeyOutcome::editing) return outcome;
    if (!platform.key_waiting()) line_edit_show(me.edit);
  }
}

}  // namespace

PlayerAlone::PlayerAlone(Platform& platform, std::string* copy_to)
    : screen(me.screen, me.place), log([&platform](std::string_view line) { platform.record_line(line); }) {
  me.screen.platform = &platform;
  me.answers = &out;
  // The sinks point at this object's own members, as me.answers does at out, so a copied player
  // would still print through the first one.
  out.sinks = {&screen, &log};
  if (copy_to != nullptr) {
    copy = std::make_unique<TextCopy>(*copy_to);
    out.sinks.push_back(copy.get());
  }
}

void seat_player(Conference& c, PlayerAlone& player) {
  c.everyone = &player.out;
  c.spoken = &player.out;
  Platform& platform = *player.me.screen.platform;
  // The lambda holds the platform by reference and c points at player.out, so both must outlive
  // any use c makes of them.
  c.clock = [&platform] { return platform.read_clock(); };
}

void sign_on(Conference& c, Speaker& me) {
  sign_on_begin(me);
  while (next_entry(c, me) != KeyOutcome::came_in) {
  }
}

void input_cycle(Conference& c, Speaker& me) {
  begin_input_row(me);
  while (next_entry(c, me) != KeyOutcome::line) {
  }
  me.input_line = end_input_row(me);
  const Outcome outcome = take_line(c, me);
  if (outcome.reach == Reach::leaves || outcome.reach == Reach::closes) program_end(me.screen);
  while (c.turns_left > 0) {
    // Counted down before the turn runs: with two turns owed, crowd_turn sees 1 left, then 0.
    --c.turns_left;
    crowd_turn(c);
    if (c.closed) program_end(me.screen);
  }
}

ProgramEnded run_conference(Conference& c, PlayerAlone& player) {
  // Seating comes before start_up, which seeds the generator from the conference's time when no
  // seed was chosen.
  seat_player(c, player);
  try {
    start_up(c);
    sign_on(c, player.me);
    // The loop has no exit of its own: an exception leaves it, and a ProgramEnded becomes the
    // return value.
    for (;;) input_cycle(c, player.me);
  } catch (const ProgramEnded& end) {
    return end;
  }
}

ProgramEnded run_conference_on(Platform& platform, const ConferenceChoices& chosen) {
  auto conference = std::make_unique<Conference>();  // large: kept off the stack
  auto player = std::make_unique<PlayerAlone>(platform);
  conference->chosen = chosen;
  return run_conference(*conference, *player);
}

}  // namespace rtconf
