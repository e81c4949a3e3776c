// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

// /CALL n: bring participant n in. A refusal is the speaker's alone.
Outcome call_participant(Conference& c, Speaker& who);
// /RECALL n: send participant n out.
Outcome recall_participant(Conference& c, Speaker& who);

}  // namespace rtconf
