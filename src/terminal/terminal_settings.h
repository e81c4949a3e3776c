// SPDX-License-Identifier: MIT
#pragma once
// What the player chose on the command line for the terminal, and the
// locale's codeset the program was started in.

#include <chrono>
#include <functional>
#include <string>

namespace rtconf {

struct TerminalSettings {
  double speed = 1;    // pauses are this many times shorter
  bool quiet = false;  // no beep
  int log_fd = -1;     // the conference log, open for appending, or -1
  // As nl_langinfo(CODESET) names it once the locale is set (read once, at
  // the start); "" is taken as UTF-8.
  std::string locale_codeset;
  // The command line that plays the same conference again, for the log's
  // header (printable ASCII).
  std::string replay_command;
  // Bells that come closer together than this ring once. Keys ring at the
  // pace of a typist; a live room's bells come at the pace of its packets,
  // which a room that floods makes as fast as the socket goes.
  std::chrono::milliseconds bell_spacing{0};
  // Makes the log file that does not exist yet, once the terminal has taken
  // the program's modes, so that a program that cannot run leaves no new
  // file behind: its descriptor (for log_fd), or -1 with the reason, and the
  // run then ends with status 2. Empty when there is nothing to make.
  std::function<int(std::string& error)> make_log{};
  // Up and Down come through as keys (keys::up, keys::down), for a live
  // room's history of the member's lines; alone they are refused.
  bool up_and_down = false;
};

}  // namespace rtconf
