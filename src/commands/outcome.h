// SPDX-License-Identifier: MIT
#pragma once
// What a command did, as it reports it: whom its lines reached, and whether
// it was refused. A live room routes the lines by it; the player alone ends
// the run when the speaker left or the conference closed.

namespace rtconf {

enum class Reach {
  own,       // the speaker alone: an answer, a setting, a refusal
  everyone,  // the crowd changed (/CALL, /RECALL): everyone sees it, in turn
  leaves,    // the speaker said goodbye to everyone and is out
  closes,    // the conference closed for everyone
};

struct Outcome {
  Reach reach = Reach::own;
  bool refused = false;
};

inline constexpr Outcome answered{Reach::own, false};
inline constexpr Outcome refused{Reach::own, true};

}  // namespace rtconf
