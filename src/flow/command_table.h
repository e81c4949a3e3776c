// SPDX-License-Identifier: MIT
#pragma once
// The slash commands: how a line names one, and what each does.

#include <string_view>

#include "conference/conference.h"

namespace rtconf {

enum class Match { equals, begins_with };

// Whom a command's answer is for in a live room: the member who typed it;
// everyone when it changed the roster (/CALL, /RECALL: a refusal is the
// typist's alone); or it takes the member out, or closes the room.
enum class Reach { own, roster, leaves, closes };

struct CommandRow {
  std::string_view upper;
  std::string_view lower;
  Match match;
  void (*action)(Conference&);
  Reach reach;
};

// The first row of the command table that matches `line`, or none: a chat line.
const CommandRow* find_command(const Text& line);

}  // namespace rtconf
