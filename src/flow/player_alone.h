// SPDX-License-Identifier: MIT
#pragma once
// The player alone: the conference's steps driven by blocking reads of the
// platform's keys, and every line printed on the one screen, its pauses
// waited out there. The same steps run a live room, which pushes keys and
// events into them instead.

#include <memory>
#include <string>

#include "conference/conference.h"
#include "screen/print_sinks.h"

namespace rtconf {

struct PlayerAlone {
  // `copy`, when set, gets what the printer typed (the simulator, tests).
  explicit PlayerAlone(Platform& platform, std::string* copy = nullptr);
  PlayerAlone(const PlayerAlone&) = delete;
  PlayerAlone& operator=(const PlayerAlone&) = delete;

  Speaker me;  // me.screen is the platform's
  PacedScreen screen;
  LineRecorder log;  // the lines as shown, to the platform's log
  std::unique_ptr<TextCopy> copy;
  PrintFanOut out;  // everything printed, for everyone and for me alike
};

// The conference's transcript, answers and clock are the player's platform's.
void seat_player(Conference& c, PlayerAlone& player);

// Sign-on: reads keys until the player is in the channel.
void sign_on(Conference& c, Speaker& me);
// One input cycle: reads a line on row 23, acts on it, then the crowd's
// turns it is owed. The conference closing, or the player leaving, ends the
// run (ProgramEnded).
void input_cycle(Conference& c, Speaker& me);

// Runs a conference from start-up to its end and returns how it ended
// (normally, by the break key, the end of input, or a signal). The
// conference and the player keep their last state, the screen included.
ProgramEnded run_conference(Conference& c, PlayerAlone& player);

// A fresh conference from start-up to its end on `platform`.
ProgramEnded run_conference_on(Platform& platform, const ConferenceChoices& chosen = {});

}  // namespace rtconf
