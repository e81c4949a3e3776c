// SPDX-License-Identifier: MIT
#include "cli/answers.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/help_text.h"
#include "cli/pack_answers.h"
#include "cli/shown_argument.h"
#include "cli/written_answer.h"
#include "messages/catalogue.h"
#include "terminal/log_file.h"

namespace rtconf {

void say_error(std::FILE* err, const std::string& utf8) {
  std::fputs(in_locale_encoding("rtconf: " + utf8).c_str(), err);
}

int answer_command_line(const ParsedCommandLine& parsed, Codeset codeset, std::FILE* out, std::FILE* err) {
  const Options& o = parsed.options;
  switch (parsed.action) {
    case CommandAction::help:
      return write_answer(in_locale_encoding(help_text()), tr("the help"), out, err);
    case CommandAction::version:
      return write_answer(in_locale_encoding(version_text()), tr("the version"), out, err);
    case CommandAction::print_phrases:
      return print_phrases(o.pack_to_show ? o.pack_to_show : o.phrases, out, err);
    case CommandAction::check_phrases:
      return check_phrases(*o.pack_to_show, out, err);
    case CommandAction::list_phrases:
      return list_installed_phrases(codeset, out, err);
    case CommandAction::usage_error:
    case CommandAction::run:
      break;
  }
  say_error(err, parsed.error + "\n" + tr("Try 'rtconf --help' for more information.") + "\n");
  return 2;
}

bool open_requested_log(const Options& options, int& fd, std::FILE* err) {
  fd = -1;
  if (!options.log_path) return true;
  fd = log_open(options.log_path->c_str());
  if (fd >= 0) return true;
  const int error = errno;
  say_error(err, formatted(tr("cannot open the log %s: %s"), shown_argument(*options.log_path).c_str(),
                           std::strerror(error)) +
                     "\n");
  return false;
}

}  // namespace rtconf
