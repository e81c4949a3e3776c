// SPDX-License-Identifier: MIT
#pragma once
// One key of a speaker, whatever stage they are at: the line editor takes
// it, and an entered handle or channel answer is acted on at once.

#include "conference/conference.h"

namespace rtconf {

enum class KeyOutcome {
  editing,     // the line changed; the caller shows it after its burst of keys
  signing_on,  // a handle or a refused channel answer was entered
  came_in,     // channel 1: the speaker is in the channel
  line,        // a line was entered on the input row (who.edit.line); the caller takes it
  broke,       // the break key: the break sequence is the caller's
  after_break  // a key after the break sequence: the speaker's run ends
};

KeyOutcome speaker_key(Conference& c, Speaker& who, Key key);

}  // namespace rtconf
