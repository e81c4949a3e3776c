// SPDX-License-Identifier: MIT
#pragma once
// What everyone in one conference shares: the crowd, the clock, the
// generator, the phrases, the speakers in the channel, and where the
// transcript goes. Every operation of the flow, the crowd and the commands
// takes it, and the speaker it acts for as an argument of its own.

#include <functional>
#include <optional>
#include <vector>

#include "conference/phrase_lists.h"
#include "conference/phrase_store.h"
#include "conference/roster.h"
#include "conference/speaker.h"
#include "screen/transcript.h"
#include "services/clock.h"
#include "services/random.h"

namespace rtconf {

// Chosen before the run (the command line), read at start-up.
struct ConferenceChoices {
  float minutes = 15;             // the length of the conference
  std::optional<double> seed;     // instead of the clock reading
  std::string_view phrase_store;  // a loaded pack's compiled records; the built-in store when empty
};

struct Conference {
  Random random;                               // the one random sequence every draw takes from
  PhraseStore store = shipped_phrase_store();  // the compiled phrase records
  PhraseLists lists;                           // the phrase lists, filled from the store at start-up
  Roster roster;                               // the forty participants
  ConferenceChoices chosen;
  std::function<ClockReading()> clock;  // the time of day

  // The transcript every speaker in the channel sees, typed in time.
  PrintSink* everyone = nullptr;
  // A speaker's own chat lines: on every screen as soon as they are said.
  PrintSink* spoken = nullptr;
  // The speakers who came into the channel, in JOB order.
  std::vector<Speaker*> members;

  bool roster_drawn = false;        // the starting room is drawn at the first handle
  bool conference_started = false;  // set by the first chat line, which opens the conference
  float start_time = 0;             // clock_seconds at the opening
  float remaining_minutes = 15;     // recomputed by every chatter turn
  float announce_below = 6;         // the countdown's next threshold
  int turns_left = 0;               // crowd turns owed to the last chat line
  bool closed = false;              // the closing ceremony has been said
};

// The speaker comes into the channel with the lowest JOB number free.
void member_comes_in(Conference& c, Speaker& who);
void member_goes_out(Conference& c, Speaker& who);
bool is_member(const Conference& c, const Speaker& who);

}  // namespace rtconf
