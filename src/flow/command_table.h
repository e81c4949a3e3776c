// SPDX-License-Identifier: MIT
#pragma once
// The slash commands: how a line names one, and what each does.

#include <string_view>

#include "commands/outcome.h"
#include "conference/conference.h"

namespace rtconf {

enum class Match { equals, begins_with };

struct CommandRow {
  std::string_view upper;
  std::string_view lower;
  Match match;
  Outcome (*action)(Conference&, Speaker&);
};

// The first row of the command table that matches `line`, or none: a chat line.
const CommandRow* find_command(const Text& line);

}  // namespace rtconf
