// SPDX-License-Identifier: MIT
#pragma once
// A live room: one conference (one clock, one generator, one roster, one
// crowd) shared by the members connected to its socket, each with a screen
// of their own that the room renders.

#include "conference/conference.h"

namespace rtconf {

struct RoomChoices {
  ConferenceChoices conference;  // as the member who started the room chose them
  double speed = 1;              // the typing pace
};

// Serves the room on `listen_fd` until its conference closes or its last
// member leaves. Returns the room process's exit status.
int run_room(int listen_fd, const RoomChoices& choices);

}  // namespace rtconf
