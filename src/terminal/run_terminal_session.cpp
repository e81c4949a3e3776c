// SPDX-License-Identifier: MIT
#include "terminal/run_terminal_session.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "messages/catalogue.h"
#include "terminal/signals.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_session.h"

namespace rtconf {

// A terminal whose modes could not be given back (no output processing)
// moves down without going back to the first column on a bare LF, so it
// gets CR LF.
void say_on_standard_error(const std::string& message) {
  termios modes{};
  const bool unprocessed = isatty(STDERR_FILENO) && tcgetattr(STDERR_FILENO, &modes) == 0 &&
                           ((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
  std::fputs(in_locale_encoding("rtconf: " + message + (unprocessed ? "\r\n" : "\n")).c_str(), stderr);
}

bool terminal_usable(const std::string& locale_codeset) {
  TerminalSession session;
  session.locale_codeset = locale_codeset;
  std::string error;
  if (session_check(session, error)) return true;
  say_on_standard_error(error);
  return false;
}

// The log is made between the terminal's modes and the screen's set-up:
// once the terminal is sure to hold the program, and before anything is
// drawn that a refusal would have to undo.
int run_terminal_session(const std::function<ProgramEnded(Platform&)>& conference,
                         const TerminalSettings& given) {
  TerminalSession session;
  session.locale_codeset = given.locale_codeset;
  std::string error;
  if (!session_open(session, error, SessionStep::raw_mode)) {
    say_on_standard_error(error);
    return 1;
  }
  TerminalSettings settings = given;
  if (settings.make_log) {
    settings.log_fd = settings.make_log(error);
    if (settings.log_fd < 0) {
      session_close(session);
      say_on_standard_error(error);
      return 2;
    }
  }
  if (!session_reapply(session, SessionStep::screen_set_up, error)) {
    say_on_standard_error(error);
    return 1;
  }
  ProgramEnded end{EndReason::normal};
  std::string log_failure;
  try {
    TerminalPlatform platform(session, TerminalPlatform::Clock::now, settings);
    try {
      platform.start();
      end = conference(platform);
    } catch (const ProgramEnded& ended) {  // thrown by the platform itself
      end = ended;
    }
    try {
      if (end.reason != EndReason::signal) platform.show_last_updates();
    } catch (const ProgramEnded& ended) {  // a signal while the terminal took no output
      end = ended;
    }
    session_close(session);  // the terminal first: the log's last lines may take a while
    log_failure = platform.finish_log();
  } catch (const std::exception& e) {
    session_close(session);
    say_on_standard_error(e.what());
    return 1;
  }
  // A log the player asked for and did not get is not a success.
  if (!log_failure.empty())
    say_on_standard_error(formatted(tr("the log could not be written to the end: %s"), log_failure.c_str()));
  if (end.reason == EndReason::signal) reraise_default(end.signal);
  // In raw mode no key ends the input: only a terminal that went away does.
  // A hang-up ends with its status even when SIGHUP is ignored (nohup),
  // since 0 is for a conference that ended.
  if (end.reason == EndReason::input_ended) return 128 + SIGHUP;
  return log_failure.empty() ? 0 : 1;
}

}  // namespace rtconf
