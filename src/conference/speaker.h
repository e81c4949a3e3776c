// SPDX-License-Identifier: MIT
#pragma once
// One speaker's view of the conference: who they are, what they typed, how
// they asked to see it, and their own screen. A player alone is one; each
// member of a live room is one. The conference reaches them only as an
// argument.

#include <vector>

#include "screen/console.h"
#include "screen/line_input.h"
#include "screen/transcript.h"
#include "services/text.h"

namespace rtconf {

// Where a speaker is in their sign-on and input cycle.
enum class SpeakerStage {
  handle,      // typing a handle on the input row
  channel,     // answering the channel question in the transcript
  talking,     // in the channel: each line entered is acted on
  after_break  // the break key was pressed: the next key ends it
};

// JOB numbers of speakers start here; a player alone is this one.
constexpr int first_member_job = 50;

struct Speaker {
  int job = first_member_job;    // given when they come into the channel
  Text handle;                   // set at sign-on, changed by /HA
  Text input_line;               // the line of the current input cycle
  bool centre_echo = true;       // /EC: echo each typed line before acting on it
  Console screen;                // their screen
  Transcript place;              // the printer's place on it
  PrintSink* answers = nullptr;  // where what is for them alone is printed

  SpeakerStage stage = SpeakerStage::handle;
  LineEdit edit;            // the line being typed
  ScreenCells before_edit;  // the screen as it was before the input row's line
  long scrolls_before_edit = 0;
  // The input row stays live while the transcript is typed above it (a
  // member of a live room): a line is then at most two rows long. Otherwise
  // each line is read between the conference's own lines, and a long one
  // may scroll the screen while it is typed.
  bool input_row_live = false;
  // Said once under the sign-on banner (a live room's word to one who
  // joins it running); none for a player alone.
  std::vector<Text> sign_on_notes;
};

}  // namespace rtconf
