// SPDX-License-Identifier: MIT
#include "terminal/run_terminal_session.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "terminal/signals.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_session.h"

namespace rtconf {

int run_terminal_session(const std::function<ProgramEnded(Platform&)>& conference,
                         const TerminalSettings& settings) {
  TerminalSession session;
  session.locale_codeset = settings.locale_codeset;
  std::string error;
  if (!session_open(session, error)) {
    std::fprintf(stderr, "rtconf: %s\n", error.c_str());
    return 1;
  }
  ProgramEnded end{EndReason::normal};
  int log_error = 0;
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
    log_error = platform.log_error();
  } catch (const std::exception& e) {
    session_close(session);
    std::fprintf(stderr, "rtconf: %s\n", e.what());
    return 1;
  }
  session_close(session);
  if (end.reason == EndReason::signal) reraise_default(end.signal);
  // A log the player asked for and did not get is not a success.
  if (log_error != 0) {
    std::fprintf(stderr, "rtconf: the log could not be written to the end: %s\n", std::strerror(log_error));
    return 1;
  }
  return 0;
}

}  // namespace rtconf
