// SPDX-License-Identifier: MIT
#include "hosting/room_log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "encoding/escaped.h"
#include "hosting/private_folder.h"
#include "messages/catalogue.h"

namespace rtconf {
namespace {

// Keeps a room's log in the user's state folder and begins it again when it would outgrow its
// limit. room_log_path works out the file's name and prepares its folders, room_log_open then
// fills the RoomLog, and room_log_write appends to it until room_log_close. The descriptor and the
// running size in RoomLog are what the calls share, and the size decides when the file is moved
// aside.
std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// The state folder, absolute only: a relative one would move with the
// working folder.
std::string state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const std::string home = home_folder();
  return home.empty() ? "" : home + "/.local/state";
}

// Makes every missing folder on the way to `folder` with mode 0700: they
// are the user's own (the one above is the desktop's state folder).
bool folders_made(const std::string& folder, std::string& error) {
  // The search starts after the leading slash and stops short of the last part: for
  // /home/u/state/rtconf it tries /home, /home/u and /home/u/state. The last folder is left to
  // private_folder_ready, which makes it and checks its owner and mode.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = formatted(tr("cannot make the room's folder '%s': %s"), escaped_for_message(part).c_str(),
                        std::strerror(errno));
      return false;
    }
  }
  return true;
}

void log_begun_again(RoomLog& log) {
  const std::string old = log.path + ".old";
  // When the move fails, the log keeps its descriptor and size and goes on growing in the same
  // file.
  if (rename(log.path.c_str(), old.c_str()) != 0) return;
  const int fd = open(log.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;  // the old file goes on
  // The old descriptor is closed only once the new one is open, so a failure above still leaves a
  // log to write to.
  close(log.fd);
  log.fd = fd;
  log.size = 0;
  // The sanitizers and any library write to the standard descriptors.
  for (const int standard : {STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(standard, F_GETFD) != -1) dup2(fd, standard);
}

}  // namespace

bool room_log_path(const std::string& socket_path, std::string& path, std::string& error) {
  const std::string state = state_folder();
  if (state.empty()) {
    error = tr("there is no home folder to keep the room's log in (set XDG_STATE_HOME)");
    return false;
  }
  const std::string folder = state + "/rtconf";
  // Without a slash rfind gives npos, which wraps to 0 when 1 is added, so the whole path is the
  // name.
  const std::string name = socket_path.substr(socket_path.rfind('/') + 1);
  path = folder + "/" + name + ".log";
  return folders_made(folder, error) && private_folder_ready(folder, error);
}

bool room_log_open(const std::string& path, RoomLog& log, std::string& error) {
  log.path = path;
  log.fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0600);
  struct stat st {};
  if (log.fd < 0 || fstat(log.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // When the open succeeded, errno may say nothing of a file of the wrong kind, so EINVAL stands
    // in.
    const int failure = log.fd < 0 ? errno : EINVAL;
    error = formatted(tr("cannot open the room's log '%s': %s"), escaped_for_message(path).c_str(),
                      std::strerror(failure));
    room_log_close(log);
    return false;
  }
  // F_SETFL replaces the status flags, so O_APPEND is given again while O_NONBLOCK, wanted only
  // for the open, is dropped.
  fcntl(log.fd, F_SETFL, O_APPEND);  // a plain file: writes wait for the disk, not for a reader
  log.size = static_cast<std::size_t>(st.st_size);
  if (log.size >= log.limit) log_begun_again(log);
  return true;
}

void room_log_write(RoomLog& log, std::string_view text, std::time_t now) {
  if (log.fd < 0) return;
  char stamp[32];
  tm local{};
  localtime_r(&now, &local);
  const std::size_t stamp_size = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  std::string line(stamp, stamp_size);
  line.append(text);
  line += '\n';
  // Checked before writing: with the default limit of 262144, a size of 262100 and a 60-byte line
  // make 262160, so the log is begun again first. A line that just reaches the limit still goes
  // in.
  if (log.size + line.size() > log.limit) log_begun_again(log);
  const ssize_t written = write(log.fd, line.data(), line.size());
  if (written > 0) log.size += static_cast<std::size_t>(written);
}

void room_log_close(RoomLog& log) {
  if (log.fd >= 0) close(log.fd);
  // The -1 turns later writes into no-ops and keeps a second close from touching a reused
  // descriptor.
  log.fd = -1;
}

}  // namespace rtconf
