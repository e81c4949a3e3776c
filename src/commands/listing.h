// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

void list_members(Conference& c);  // /U, and the closing's list of the day
void show_status(Conference& c);   // /STAT
// The channel's status lines with `people` in the room (sign-on and /STAT).
void post_channel_status(Conference& c, int people);
void show_help(Conference& c);         // /?
void organizer_notice(Conference& c);  // /SC

}  // namespace rtconf
