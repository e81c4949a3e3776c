// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"
#include "conference/posting.h"

namespace rtconf {

// Everyone in the channel, participants and speakers, as /U lists them.
void post_member_list(Conference& c, Audience to);
// The channel's status lines with `people` in the room (sign-on and /STAT).
void post_channel_status(Audience to, int people);
// Everyone in the channel: the participants present and the speakers.
int people_in_channel(Conference& c);

Outcome list_members(Conference& c, Speaker& who);      // /U
Outcome show_status(Conference& c, Speaker& who);       // /STAT
Outcome show_help(Conference& c, Speaker& who);         // /?
Outcome organizer_notice(Conference& c, Speaker& who);  // /SC

}  // namespace rtconf
