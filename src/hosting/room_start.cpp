// SPDX-License-Identifier: MIT
#include "hosting/room_start.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>

#include "encoding/escaped.h"
#include "hosting/room_socket.h"
#include "messages/catalogue.h"

#if defined(__SANITIZE_ADDRESS__)
#define RTCONF_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RTCONF_LEAK_CHECK 1
#endif
#endif
#ifdef RTCONF_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace rtconf {
namespace {

// What the room's process tells its starter, besides an error's text.
constexpr std::string_view listening = "ok";
constexpr std::string_view path_taken = "taken";

// The starter may have caught, ignored or blocked signals (a terminal
// session does): the room starts from the defaults, as after an exec.
void reset_signals() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  // SIGKILL, SIGSTOP and the C library's own refuse it, harmlessly.
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &default_action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// True when the starter read it: one write under PIPE_BUF arrives whole (an
// error's text is cut to fit). A starter that gave up waiting has closed its
// end; SIGPIPE is held off so that the room hears it as an error and can
// clean up after itself.
bool report(int fd, std::string_view what) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &before);
  const std::size_t size = std::min<std::size_t>(what.size(), PIPE_BUF);
  ssize_t written;
  do {
    written = write(fd, what.data(), size);
  } while (written < 0 && errno == EINTR);
  sigaction(SIGPIPE, &before, nullptr);
  return written == static_cast<ssize_t>(size);
}

// Moves `fd` to a number of at least `lowest`; -1 when it cannot.
int moved_up(int fd, int lowest) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, lowest);
  if (moved >= 0 && moved != fd) close(fd);
  return moved;
}

// Standard input on /dev/null, output and error on the log, and no
// descriptor of the starter's but the report pipe and the log, which are
// moved above them first: with a standard descriptor closed, either may
// have taken its number. False when the descriptors cannot be set so.
bool keep_only_report_and_log(int& report_fd, RoomLog& log) {
  report_fd = moved_up(report_fd, 3);
  log.fd = moved_up(log.fd, 3);
  if (report_fd < 0 || log.fd < 0) return false;
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0 || dup2(log.fd, STDOUT_FILENO) < 0 ||
      dup2(log.fd, STDERR_FILENO) < 0)
    return false;
  if (null_fd > 2) close(null_fd);
  const int low = std::min(report_fd, log.fd), high = std::max(report_fd, log.fd);
  if (low > 3) close_range(3, low - 1, 0);
  if (high > low + 1) close_range(low + 1, high - 1, 0);
  close_range(high + 1, ~0U, 0);
  return true;
}

void log_now(RoomLog& log, const std::string& text) { room_log_write(log, text, std::time(nullptr)); }

// The room leaves no socket behind when it ends, unless another room has
// replaced it by then (after this room stopped listening). One who holds
// the lock too long only keeps the socket there: the next start finds it
// stale.
void remove_own_socket(const std::string& path, const struct stat& own, RoomLog& log,
                       std::chrono::milliseconds lock_wait) {
  std::string error;
  const int lock = room_lock(path, error, lock_wait);
  if (lock < 0) {
    log_now(log, error);
    return;
  }
  struct stat now {};
  if (lstat(path.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino)
    unlink(path.c_str());
  close(lock);
}

// The sanitizer build checks the room for leaks as a process that exits
// would be checked; _exit alone skips it.
[[noreturn]] void end_room_process(int status) {
#ifdef RTCONF_LEAK_CHECK
  __lsan_do_leak_check();
#endif
  _exit(status);
}

// The room's own work, after it listens. An error that escapes it is
// logged; anything thrown that is not an error is a fault, left to end the
// process loudly.
int serve(const RoomProcess& room, int listen_fd, RoomLog& log) {
  try {
    return room(listen_fd, log);
  } catch (const std::exception& failure) {
    log_now(log, formatted(tr("the room stopped on an error: %s"), failure.what()));
    return 1;
  }
}

[[noreturn]] void run_room_process(int report_fd, const std::string& path, const RoomProcess& room,
                                   RoomLog& log, const RoomStartLimits& limits) {
  if (!keep_only_report_and_log(report_fd, log)) {
    if (report_fd >= 0) report(report_fd, formatted(tr("cannot start the room: %s"), std::strerror(errno)));
    _exit(1);
  }
  int listen_fd = -1;
  bool taken = false;
  std::string error;
  if (!room_listen(path, listen_fd, taken, error, limits.lock_wait)) {
    if (!taken) log_now(log, error);
    report(report_fd, taken ? path_taken : std::string_view(error));
    _exit(taken ? 0 : 1);
  }
  struct stat own {};
  const bool known = lstat(path.c_str(), &own) == 0;
  if (!report(report_fd, listening)) {
    log_now(log, tr("the room's starter stopped waiting for it, so it ends before anyone joins"));
    if (known) remove_own_socket(path, own, log, limits.lock_wait);
    end_room_process(1);
  }
  close(report_fd);
  log_now(log, formatted(tr("listening at '%s' as process %d"), escaped_for_message(path).c_str(),
                         static_cast<int>(getpid())));
  const int status = serve(room, listen_fd, log);
  close(listen_fd);
  if (known) remove_own_socket(path, own, log, limits.lock_wait);
  room_log_close(log);
  end_room_process(status);
}

// The first child: a session of its own, and a second child that runs the
// room, so that the room is nobody's child in the starter's session and
// can never take a controlling terminal.
[[noreturn]] void start_detached(int report_fd, const std::string& path, const RoomProcess& room,
                                 RoomLog& log, const RoomStartLimits& limits) {
  reset_signals();
  if (setsid() < 0) {
    report(report_fd, formatted(tr("cannot start the room: %s"), std::strerror(errno)));
    _exit(1);
  }
  const pid_t pid = fork();
  if (pid == 0) run_room_process(report_fd, path, room, log, limits);
  if (pid < 0) report(report_fd, formatted(tr("cannot start the room: %s"), std::strerror(errno)));
  _exit(pid < 0 ? 1 : 0);
}

void reap(pid_t pid) {
  // ECHILD when the starter ignores SIGCHLD: nothing to reap then.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

long milliseconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// The room's report, once its process closes the pipe; false when it has
// not come within the time allowed.
bool read_report(int fd, std::string& text, std::chrono::milliseconds wait) {
  const long deadline = milliseconds_now() + static_cast<long>(wait.count());
  char buffer[PIPE_BUF];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const long left = deadline - milliseconds_now();
    if (left <= 0) return false;
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno != EINTR) {
      text = formatted(tr("cannot start the room: %s"), std::strerror(errno));
      return true;
    }
    if (polled <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return true;
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool room_start(const std::string& path, const RoomProcess& room, std::string& error,
                const RoomStartLimits& limits) {
  std::string log_path;
  RoomLog log;
  if (!room_log_path(path, log_path, error) || !room_log_open(log_path, log, error)) return false;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = formatted(tr("cannot start the room: %s"), std::strerror(errno));
    room_log_close(log);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    start_detached(report[1], path, room, log, limits);
  }
  const int fork_error = errno;
  close(report[1]);
  room_log_close(log);
  if (child < 0) {
    close(report[0]);
    error = formatted(tr("cannot start the room: %s"), std::strerror(fork_error));
    return false;
  }
  reap(child);
  std::string text;
  const bool reported = read_report(report[0], text, limits.start_wait);
  close(report[0]);
  if (reported && (text == listening || text == path_taken)) return true;
  if (!reported) {
    error = formatted(tr("the room did not start within %.1f seconds"),
                      static_cast<double>(limits.start_wait.count()) / 1000);
  } else if (text.empty()) {
    error = tr("the room stopped before it listened");
  } else {
    error = text;
  }
  return false;
}

}  // namespace rtconf
