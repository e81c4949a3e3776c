// SPDX-License-Identifier: MIT
#pragma once
#include "conference/conference.h"

namespace rtconf {

void call_participant(Conference& c);    // /CALL n: bring participant n in
void recall_participant(Conference& c);  // /RECALL n: send participant n out

}  // namespace rtconf
