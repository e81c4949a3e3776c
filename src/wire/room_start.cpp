// SPDX-License-Identifier: MIT
// Starting a room in a process of its own, detached from the starter's
// terminal and session.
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

#include "messages/catalogue.h"
#include "wire/room_lock.h"
#include "wire/room_socket.h"

namespace rtconf {
namespace {

// What the room's process tells its starter, besides an error's text.
constexpr std::string_view listening = "ok";
constexpr std::string_view path_taken = "taken";
constexpr int start_timeout_seconds = 5;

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

void report(int fd, std::string_view what) {
  // One write under PIPE_BUF arrives whole; an error's text is cut to fit.
  const std::size_t size = std::min<std::size_t>(what.size(), PIPE_BUF);
  [[maybe_unused]] const ssize_t written = write(fd, what.data(), size);
}

// Standard input and output on /dev/null, and no descriptor of the
// starter's but the report pipe, which is moved above them first: with a
// standard descriptor closed, the pipe may have taken its number.
int keep_only_report(int report_fd) {
  const int report_to = fcntl(report_fd, F_DUPFD_CLOEXEC, 3);
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int standard = 0; standard < 3; ++standard) dup2(null_fd, standard);
  if (report_to > 3) close_range(3, report_to - 1, 0);
  close_range(report_to + 1, ~0U, 0);
  return report_to;
}

// The room leaves no socket behind when it ends, unless another room has
// replaced it by then (after this room stopped listening).
void remove_own_socket(const std::string& path, const struct stat& own) {
  std::string error;
  const int lock = room_lock(path, error);
  if (lock < 0) return;
  struct stat now {};
  if (lstat(path.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino)
    unlink(path.c_str());
  close(lock);
}

[[noreturn]] void run_room_process(int report_fd, const std::string& path,
                                   const std::function<int(int listen_fd)>& room) {
  report_fd = keep_only_report(report_fd);
  int listen_fd = -1;
  bool taken = false;
  std::string error;
  if (!room_listen(path, listen_fd, taken, error)) {
    report(report_fd, taken ? path_taken : std::string_view(error));
    _exit(taken ? 0 : 1);
  }
  struct stat own {};
  lstat(path.c_str(), &own);
  report(report_fd, listening);
  close(report_fd);
  int status = 1;
  try {
    status = room(listen_fd);
  } catch (...) {
  }
  remove_own_socket(path, own);
  close(listen_fd);
  _exit(status);
}

// The first child: a session of its own, and a second child that runs the
// room, so that the room is nobody's child in the starter's session and
// can never take a controlling terminal.
[[noreturn]] void start_detached(int report_fd, const std::string& path,
                                 const std::function<int(int listen_fd)>& room) {
  reset_signals();
  setsid();
  const pid_t pid = fork();
  if (pid == 0) run_room_process(report_fd, path, room);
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
bool read_report(int fd, std::string& text) {
  const long deadline = milliseconds_now() + start_timeout_seconds * 1000L;
  char buffer[PIPE_BUF];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const long left = deadline - milliseconds_now();
    if (left <= 0) return false;
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno != EINTR) return true;
    if (polled <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return true;
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool room_start(const std::string& path, const std::function<int(int listen_fd)>& room, std::string& error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = formatted(tr("cannot start the room: %s"), std::strerror(errno));
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    start_detached(report[1], path, room);
  }
  const int fork_error = errno;
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    error = formatted(tr("cannot start the room: %s"), std::strerror(fork_error));
    return false;
  }
  reap(child);
  std::string text;
  const bool reported = read_report(report[0], text);
  close(report[0]);
  if (reported && (text == listening || text == path_taken)) return true;
  if (!reported) {
    error = formatted(tr("the room did not start within %d seconds"), start_timeout_seconds);
  } else if (text.empty()) {
    error = tr("the room stopped before it listened");
  } else {
    error = text;
  }
  return false;
}

}  // namespace rtconf
