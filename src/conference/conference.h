// SPDX-License-Identifier: MIT
#pragma once
// The whole state of one conference run. Every operation of the flow, the
// crowd and the commands takes it; nothing lives outside it.

#include <optional>
#include <vector>

#include "conference/phrase_lists.h"
#include "conference/phrase_store.h"
#include "conference/roster.h"
#include "screen/console.h"
#include "screen/transcript.h"
#include "services/random.h"

namespace rtconf {

// Chosen before the run (the command line), read at start-up.
struct ConferenceChoices {
  float minutes = 15;             // the length of the conference
  std::optional<double> seed;     // instead of the clock reading
  std::string_view phrase_store;  // a loaded pack's compiled records; the built-in store when empty
};

// A real member of a live room: the JOB number /U shows, and the handle.
struct RoomMember {
  int job = 0;
  Text handle;
};

// JOB numbers of real members start here; a player alone is this one.
constexpr int first_member_job = 50;

struct Conference {
  Console console;        // the screen model; console.platform must be set before the run
  Random random;          // the one random sequence every draw takes from
  Transcript transcript;  // the printer's own cursor above the input row
  PhraseStore store = shipped_phrase_store();  // the compiled phrase records
  PhraseLists lists;                           // the phrase lists, filled from the store at start-up
  Roster roster;                               // the forty participants

  Text user_handle;  // set at sign-on, changed by /HA
  Text input_line;   // the line of the current input cycle

  ConferenceChoices chosen;
  // The members of a live room in JOB order, kept by the room; empty for a
  // player alone, who is JOB first_member_job with user_handle.
  std::vector<RoomMember> room_members;

  bool centre_echo = true;          // /EC: echo each typed line before acting on it
  bool conference_started = false;  // set by the first chat line, which opens the conference
  float start_time = 0;             // clock_seconds at the opening
  float remaining_minutes = 15;     // recomputed by every chatter turn
  float announce_below = 6;         // the countdown's next threshold
};

}  // namespace rtconf
