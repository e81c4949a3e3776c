#pragma once
#include "conference/conference.h"

namespace rtconf {

void list_members(Conference& c);      // /U, and the closing's list of the day
void show_status(Conference& c);       // /STAT
void show_help(Conference& c);         // /?
void organizer_notice(Conference& c);  // /SC

}  // namespace rtconf
