// rtconf: a staged real-time chat conference on an 80 x 25 terminal.

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "flow/run_conference.h"
#include "terminal/codeset.h"
#include "terminal/codeset_check.h"
#include "terminal/raw_mode.h"
#include "terminal/signals.h"
#include "terminal/terminal_platform.h"

namespace {

constexpr int needed_columns = 80;
constexpr int needed_rows = 25;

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
    "\n"
    "Needs a terminal of at least 80 columns by 25 rows, in a UTF-8, Shift_JIS\n"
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

// Refuses to start where the screen cannot be shown; true when all is well.
bool terminal_usable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("rtconf: standard input and standard output must be a terminal\n", stderr);
    return false;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    std::fputs("rtconf: cannot read the size of the terminal\n", stderr);
    return false;
  }
  if (size.ws_col < needed_columns || size.ws_row < needed_rows) {
    std::fprintf(stderr, "rtconf: the terminal must be at least %dx%d (columns x rows); this one is %dx%d\n",
                 needed_columns, needed_rows, size.ws_col, size.ws_row);
    return false;
  }
  return true;
}

// Refuses a locale whose codeset cannot carry our text; true when all is well.
bool codeset_usable() {
  if (const std::optional<std::string> refusal = rtconf::codeset_refusal(nl_langinfo(CODESET))) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return false;
  }
  return true;
}

rtconf::ProgramEnded run(const termios& saved) {
  using namespace rtconf;
  const termios raw = raw_modes(saved);
  TerminalPlatform platform(STDIN_FILENO, STDOUT_FILENO, *codeset_from_name(nl_langinfo(CODESET)), raw);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  terminal_arm_restore();
  platform.start();
  auto conference = std::make_unique<Conference>();
  conference->console.platform = &platform;
  return run_conference(*conference);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return handle_arguments(argc, argv);
  std::setlocale(LC_CTYPE, "");
  if (!codeset_usable() || !terminal_usable()) return 1;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    std::perror("rtconf: cannot read the terminal's modes");
    return 1;
  }
  rtconf::signals_install(STDIN_FILENO, STDOUT_FILENO, saved);
  rtconf::ProgramEnded end{rtconf::EndReason::normal};
  try {
    end = run(saved);
  } catch (const std::exception& e) {
    rtconf::terminal_restore();
    std::fprintf(stderr, "rtconf: %s\n", e.what());
    return 1;
  }
  rtconf::terminal_restore();
  if (end.reason == rtconf::EndReason::signal) rtconf::reraise_default(end.signal);
  return 0;
}
