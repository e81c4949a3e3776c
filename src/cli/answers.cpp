// SPDX-License-Identifier: MIT
#include "cli/answers.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/help_text.h"
#include "cli/pack_answers.h"
#include "cli/shown_argument.h"
#include "cli/written_answer.h"
#include "terminal/log_file.h"

namespace rtconf {

namespace {

// The Japanese help in the locale's own encoding; English where it does not
// convert, so the help is never lost.
std::string help_for(bool japanese, Codeset codeset) {
  if (!japanese) return std::string(help_text_english());
  return for_terminal(help_text_japanese(), "UTF-8", codeset, help_text_english());
}

}  // namespace

int answer_command_line(const ParsedCommandLine& parsed, bool japanese, Codeset codeset, std::FILE* out,
                        std::FILE* err) {
  switch (parsed.action) {
    case CommandAction::help:
      return write_answer(help_for(japanese, codeset), "help", out, err);
    case CommandAction::version:
      return write_answer(version_text(), "version", out, err);
    case CommandAction::print_phrases:
      return print_built_in_phrases(out, err);
    case CommandAction::list_phrases:
      return list_installed_phrases(codeset, out, err);
    case CommandAction::usage_error:
    case CommandAction::run:
      break;
  }
  std::fprintf(err, "rtconf: %s\nTry 'rtconf --help' for more information.\n", parsed.error.c_str());
  return 2;
}

bool open_requested_log(const Options& options, int& fd, std::FILE* err) {
  fd = -1;
  if (!options.log_path) return true;
  fd = log_open(options.log_path->c_str());
  if (fd >= 0) return true;
  const int error = errno;
  std::fprintf(err, "rtconf: cannot open the log %s: %s\n", shown_argument(*options.log_path).c_str(),
               std::strerror(error));
  return false;
}

}  // namespace rtconf
