// SPDX-License-Identifier: MIT
#include "terminal/run_terminal_session.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "messages/catalogue.h"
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
    std::fputs(in_locale_encoding("rtconf: " + error + "\n").c_str(), stderr);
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
    log_error = platform.log_error();
  } catch (const std::exception& e) {
    session_close(session);
    std::fputs(in_locale_encoding("rtconf: " + std::string(e.what()) + "\n").c_str(), stderr);
    return 1;
  }
  session_close(session);
  if (end.reason == EndReason::signal) reraise_default(end.signal);
  // A log the player asked for and did not get is not a success.
  if (log_error != 0) {
    const std::string message =
        formatted(tr("the log could not be written to the end: %s"), std::strerror(log_error));
    std::fputs(in_locale_encoding("rtconf: " + message + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}

}  // namespace rtconf
