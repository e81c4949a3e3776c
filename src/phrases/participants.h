// SPDX-License-Identifier: MIT
#pragma once
// The forty participants whose handles a pack holds, and the ones with parts
// of their own: the program's texts name them by number, and so do the forms
// their lines take.

namespace rtconf {

constexpr int participant_count = 40;

// The participants with fixed roles.
constexpr int host = 1;           // opens and closes the room, greets everyone, never leaves
constexpr int skit_teller = 2;    // tells the skits
constexpr int poet = 3;           // leaves with a formal farewell of its own
constexpr int banner_poster = 4;  // posts another room's START banner at the opening
constexpr int moderator = 10;     // hands out the penalty calls
constexpr int script_user = 17;   // its chat script says goodbye for it
constexpr int goblin = 21;        // its handle is composed at start-up; own greeting and farewell
constexpr int impostor = 27;      // arrives under a staff member's name
constexpr int song_lover = 29;    // recommends a song on arrival, warns of a gadget on leaving

}  // namespace rtconf
