// SPDX-License-Identifier: MIT
#include "flow/speaker_keys.h"

#include "flow/sign_on.h"

namespace rtconf {

// Hands a key to the line editor and, once a line is entered, lets who.stage decide whether it is
// a handle, a channel answer or a line left for the caller.
KeyOutcome speaker_key(Conference& c, Speaker& who, Key key) {
  if (who.stage == SpeakerStage::after_break) return KeyOutcome::after_break;
  switch (line_edit_key(who.edit, key)) {
    case EditStep::editing:
      return KeyOutcome::editing;
    case EditStep::broke:
      // From here on a key is answered with after_break and no longer reaches the editor.
      who.stage = SpeakerStage::after_break;
      return KeyOutcome::broke;
    case EditStep::entered:
      break;
  }
  switch (who.stage) {
    case SpeakerStage::handle:
      handle_entered(c, who);
      return KeyOutcome::signing_on;
    case SpeakerStage::channel:
      return channel_entered(c, who) ? KeyOutcome::came_in : KeyOutcome::signing_on;
    case SpeakerStage::talking:
    case SpeakerStage::after_break:
      break;
  }
  return KeyOutcome::line;
}

}  // namespace rtconf
