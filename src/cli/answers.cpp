// SPDX-License-Identifier: MIT
#include "cli/answers.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Turns a parsed command line into printed text and an exit status, and prepares the log before a
// conference starts. Errors go through say_error, which adds the program's name and converts from
// UTF-8. The log takes two steps: open_requested_log opens an existing file or notes that one must
// be made, and create_requested_log makes it later. Both word a refusal through log_refusal.
void say_error(std::FILE* err, const std::string& utf8) {
  std::fputs(in_locale_encoding("rtconf: " + utf8).c_str(), err);
}

int answer_command_line(const ParsedCommandLine& parsed, Codeset codeset, std::FILE* out, std::FILE* err) {
  const Options& o = parsed.options;
  // The cases that answer return from here. What breaks out ends in the usage message and status
  // 2, so the caller must deal with run and list_rooms first: the parser leaves their error text
  // empty.
  switch (parsed.action) {
    case CommandAction::help:
      return write_answer(in_locale_encoding(help_text()), tr("the help"), out, err);
    case CommandAction::version:
      return write_answer(in_locale_encoding(version_text()), tr("the version"), out, err);
    case CommandAction::print_phrases:
      return print_phrases(o.pack_to_show ? o.pack_to_show : o.phrases, out, err);
    case CommandAction::check_phrases:
      // Dereferenced unchecked: the parser sets pack_to_show with this action, or turns the
      // command line into a usage error when the value is empty.
      return check_phrases(*o.pack_to_show, codeset, out, err);
    case CommandAction::list_phrases:
      return list_installed_phrases(codeset, out, err);
    case CommandAction::usage_error:
    case CommandAction::list_rooms:  // the member's to answer, in main
    case CommandAction::run:
      break;
  }
  say_error(err, parsed.error + "\n" + tr("Try 'rtconf --help' for more information.") + "\n");
  return 2;
}

namespace {

std::string log_refusal(const Options& options, int error) {
  // ENXIO from a FIFO says only "no such device or address".
  const std::string reason = error == ENXIO ? tr("nothing reads this FIFO") : std::strerror(error);
  return formatted(tr("cannot open the log %s: %s"), shown_argument(*options.log_path).c_str(),
                   reason.c_str());
}

bool cannot_open_log(const Options& options, int error, std::FILE* err) {
  say_error(err, log_refusal(options, error) + "\n");
  return false;
}

// The folder a new log would go in takes a new file.
bool folder_takes_file(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "talk.log" gives ".", "/talk.log" gives "/" and "logs/talk.log" gives "logs".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool same_file(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  // Device and inode identify the file, so a link to the pack under another name is caught too. A
  // failed stat counts as a different file.
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool open_requested_log(const Options& options, const std::string& pack_path, RequestedLog& log,
                        std::FILE* err) {
  log = RequestedLog{};
  if (!options.log_path) return true;
  const std::string& path = *options.log_path;
  log.fd = log_open(path.c_str(), false);
  if (log.fd < 0 && errno == ENOENT && folder_takes_file(path)) {
    log.create = true;
    return true;
  }
  // If the folder was the obstacle, access has replaced ENOENT in errno, and the message gives the
  // folder's reason.
  if (log.fd < 0) return cannot_open_log(options, errno, err);
  if (!pack_path.empty() && same_file(log.fd, pack_path)) {
    close(log.fd);
    log.fd = -1;
    say_error(err, formatted(tr("the log %s is the phrase pack: the log would be written into it"),
                             shown_argument(path).c_str()) +
                       "\n");
    return false;
  }
  return true;
}

int create_requested_log(const Options& options, std::string& error) {
  // Needs options.log_path to be set, as it is when open_requested_log asked for creation.
  const int fd = log_open(options.log_path->c_str());
  if (fd < 0) error = log_refusal(options, errno);
  return fd;
}

}  // namespace rtconf
