// rtconf: a staged real-time chat conference on an 80 x 25 terminal.

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/answers.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "flow/run_conference.h"
#include "terminal/codeset.h"
#include "terminal/terminal_session.h"

namespace {

// --help, --version or a usage error: answered before the terminal is touched.
int answer(const rtconf::ParsedCommandLine& command_line) {
  std::setlocale(LC_CTYPE, "");
  // Japanese help only where the locale's codeset can show it.
  const std::optional<rtconf::Codeset> codeset = rtconf::codeset_from_name(nl_langinfo(CODESET));
  const bool japanese = codeset && rtconf::japanese_messages(std::getenv("LC_ALL"),
                                                             std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return rtconf::answer_command_line(command_line, japanese, codeset.value_or(rtconf::Codeset::utf8), stdout,
                                     stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const rtconf::ParsedCommandLine command_line = rtconf::parse_command_line(argc, argv);
  if (command_line.action != rtconf::CommandAction::run) return answer(command_line);
  const rtconf::Options& options = command_line.options;
  int log_fd = -1;
  if (!rtconf::open_requested_log(options, log_fd, stderr)) return 2;
  rtconf::ConferenceChoices chosen;
  chosen.minutes = static_cast<float>(options.minutes);
  if (options.seed) chosen.seed = *options.seed;
  return rtconf::run_terminal_session(
      [&chosen](rtconf::Platform& platform) { return rtconf::run_conference_on(platform, chosen); },
      rtconf::TerminalSettings{options.speed, options.quiet, log_fd});
}
