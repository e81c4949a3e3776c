// SPDX-License-Identifier: MIT
#pragma once
#include "commands/outcome.h"
#include "conference/conference.h"
#include "conference/posting.h"

namespace rtconf {

// /E: the speaker's farewell and the host's goodbye for everyone, the end
// notice for the speaker, who is out of the channel.
Outcome leave_path(Conference& c, Speaker& who);
// The first two, for a speaker by their handle.
void say_goodbye(Conference& c, std::string_view handle);

// The last line of every way out of the conference.
void end_notice(Audience to);

}  // namespace rtconf
