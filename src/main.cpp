// rtconf: a staged real-time chat conference on an 80 x 25 terminal.

#include <cstdio>
#include <cstring>

#include "flow/run_conference.h"
#include "terminal/terminal_session.h"

namespace {

constexpr const char* help_text =
    "Usage: rtconf\n"
    "A staged real-time chat conference of a fan forum: forty simulated members\n"
    "chat around you in Japanese, typed out live on an 80x25 screen. It takes no\n"
    "arguments other than --help and --version.\n"
    "\n"
    "Sign on with a handle, choose channel 1, then type chat lines or commands:\n"
    "  /U         member list            /E         leave the conference\n"
    "  /?         help                   /EC ON     echo your lines (on at start)\n"
    "  /EC OFF    no echo                /HA        change your handle\n"
    "  /CALL n    call member JOB n      /RECALL n  send member JOB n out\n"
    "  /SC        the organizer's notice /STAT      head count\n"
    "  /BREAK     close the conference now\n"
    "\n"
    "Editing keys on the input row:\n"
    "  Left/Right  move           Home (Ctrl+K) / End (Ctrl+N)  start / end\n"
    "  Backspace, Delete          Ctrl+E erase to end, Ctrl+U erase line\n"
    "  Ctrl+B / Ctrl+F  previous / next word   Tab  to the next multiple of 8\n"
    "  Insert (Ctrl+R)  insert or overwrite    Enter  send the line\n"
    "  Ctrl+C  break: end the program at once\n"
    "  Ctrl+Z  suspend (where the shell has job control; fg to come back)\n"
    "\n"
    "Needs a terminal of at least 80 columns by 24 rows, in a UTF-8, Shift_JIS\n"
    "or EUC-JP locale.\n";

int usage_error(const char* argument) {
  std::fprintf(stderr, "rtconf: unknown argument '%s' (rtconf takes no arguments; see rtconf --help)\n",
               argument);
  return 2;
}

int handle_arguments(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(help_text, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("rtconf " RTCONF_VERSION);
    return 0;
  }
  return usage_error(argv[1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return handle_arguments(argc, argv);
  return rtconf::run_terminal_session(rtconf::run_conference_on);
}
