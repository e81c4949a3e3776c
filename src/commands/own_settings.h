// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

void echo_on(Conference& c);   // /EC ON: the user's lines are echoed in the transcript
void echo_off(Conference& c);  // /EC OFF
// /HA name: the user's handle becomes everything after the command word and
// one separator character; /HA alone makes it empty.
void change_handle(Conference& c);

}  // namespace rtconf
