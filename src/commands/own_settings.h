// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

Outcome echo_on(Conference& c, Speaker& who);   // /EC ON: the speaker's lines are echoed to them
Outcome echo_off(Conference& c, Speaker& who);  // /EC OFF
// /HA name: the speaker's handle becomes everything after the command word
// and one separator character; /HA alone makes it empty.
Outcome change_handle(Conference& c, Speaker& who);

}  // namespace rtconf
