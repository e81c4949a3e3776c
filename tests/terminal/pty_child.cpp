// SPDX-License-Identifier: MIT
#include "terminal/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace rtconf::testing {

namespace {

// The child is a copy of the test process: nothing may escape back into
// the test runner.
[[noreturn]] void run_body(const std::function<int()>& body) {
  // 124 stays the exit status when the body throws: the empty catch swallows the exception, so it
  // cannot unwind into the test runner's frames that fork copied.
  int result = 124;
  try {
    result = body();
  } catch (...) {
  }
  // Unlike exit(), this runs no atexit handlers and flushes no stdio buffers, which the child
  // shares as copies with the test runner.
  _exit(result);
}

using SteadyClock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as "wait forever". Fractions are cut:
// 0.9 ms left gives 0, which read_until takes as expired.
int milliseconds_left(SteadyClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads what is there, waiting up to `wait_ms`; false when the terminal
// closed or nothing came.
bool read_some(const Pty& pty, std::string& output, int wait_ms) {
  pollfd pfd{pty.master, POLLIN, 0};
  if (poll(&pfd, 1, wait_ms) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(pty.master, buffer, sizeof buffer);
  // On Linux a master whose slave side is closed everywhere fails with EIO instead of returning 0,
  // so an error ends reading too.
  if (n <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

void set_ttou_blocked(bool blocked) {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &ttou, nullptr);
}

// Takes the terminal's foreground for our own new process group, as a job
// control shell hands it to a job.
void become_foreground_job() {
  setpgid(0, 0);
  // tcsetpgrp from a background group raises SIGTTOU, which by default stops the caller. With the
  // signal blocked the call goes through.
  set_ttou_blocked(true);
  tcsetpgrp(STDIN_FILENO, getpid());
  set_ttou_blocked(false);
}

// Ends as the job ended: by its signal or with its status.
[[noreturn]] void end_like(int status) {
  if (WIFSIGNALED(status)) {
    // A handler or an ignored signal would let raise() return; with the default action back, a
    // fatal signal ends this process, and its parent sees the same signal.
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// Sends the job's pid as raw bytes first, then one byte per event. child_start takes the pid off
// the pipe, so wait_for_stop meets only the single bytes.
[[noreturn]] void run_job_shell(Seat seat, int events, const std::function<int()>& body) {
  const pid_t job = fork();
  if (job == 0) {
    close(events);
    if (seat == Seat::job) become_foreground_job();
    run_body(body);
  }
  if (seat == Seat::job) setpgid(job, job);  // on both sides, as a shell does, against the race
  (void)!write(events, &job, sizeof job);
  int status = 0;
  for (;;) {
    // WUNTRACED makes waitpid return on a stop as well; without it the loop would sleep until the
    // job ended and no stop would be reported.
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(126);
    }
    if (!WIFSTOPPED(status)) break;
    (void)!write(events, "s", 1);
  }
  (void)!write(events, "x", 1);
  end_like(status);
}

// A helper process group takes the foreground, which leaves the session leader's own group, where
// the body runs, in the background.
[[noreturn]] void run_in_background(const std::function<int()>& body) {
  const pid_t foreground = fork();
  if (foreground == 0) {
    setpgid(0, 0);
    for (;;) pause();
  }
  // Done in parent and helper alike, so the group exists before tcsetpgrp names it, whichever
  // process runs first.
  setpgid(foreground, foreground);
  tcsetpgrp(STDIN_FILENO, foreground);
  const pid_t body_pid = fork();
  if (body_pid == 0) run_body(body);
  int status = 0;
  while (waitpid(body_pid, &status, 0) < 0 && errno == EINTR) {
  }
  kill(foreground, SIGKILL);
  end_like(status);
}

}  // namespace

Pty pty_open(int columns, int rows) {
  Pty pty;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&pty.master, &pty.slave, nullptr, nullptr, &size) != 0) std::abort();
  return pty;
}

void pty_close(Pty& pty) {
  if (pty.master >= 0) close(pty.master);
  if (pty.slave >= 0) close(pty.slave);
  // Back to -1, so closing twice does nothing.
  pty = Pty{};
}

void pty_resize(const Pty& pty, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // A changed size also makes the kernel send SIGWINCH to the terminal's foreground group.
  ioctl(pty.master, TIOCSWINSZ, &size);
}

void pty_type(const Pty& pty, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(pty.master, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

termios pty_modes(const Pty& pty) {
  termios modes{};
  tcgetattr(pty.master, &modes);
  return modes;
}

Child child_start(const Pty& pty, Seat seat, const std::function<int()>& body) {
  int errors[2];
  int events[2];
  if (pipe(errors) != 0 || pipe(events) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pty.master);
    close(errors[0]);
    close(events[0]);
    // Only a session leader without a controlling terminal can acquire one, so this must come
    // before TIOCSCTTY.
    setsid();
    ioctl(pty.slave, TIOCSCTTY, 0);
    const rlimit no_core{0, 0};  // the signals that dump core are expected here
    setrlimit(RLIMIT_CORE, &no_core);
    dup2(pty.slave, STDIN_FILENO);
    dup2(pty.slave, STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(errors[1]);
    switch (seat) {
      case Seat::session_leader:
        close(events[1]);
        // No break is needed in this switch: the functions called do not return.
        run_body(body);
      case Seat::orphaned_background:
        close(events[1]);
        run_in_background(body);
      case Seat::job:
      case Seat::leader_group:
        run_job_shell(seat, events[1], body);
    }
    _exit(127);
  }
  // With the parent's copies of the write ends left open, child_errors would never reach end of
  // file.
  close(errors[1]);
  close(events[1]);
  Child child;
  child.pid = pid;
  child.shell = pid;
  child.errors = errors[0];
  child.events = events[0];
  if (seat == Seat::job || seat == Seat::leader_group) {
    pid_t job = -1;
    // Blocks until the shell has forked the job and, for Seat::job, put it in its own group. If
    // the shell dies first, pid stays the shell's.
    if (read(child.events, &job, sizeof job) == sizeof job) child.pid = job;
  }
  return child;
}

bool read_until(const Pty& pty, std::string& output, std::string_view text, std::size_t from,
                std::chrono::milliseconds bound) {
  const auto deadline = SteadyClock::now() + bound;
  // Searches before reading, so text already in `output` succeeds at once, and text split over two
  // reads is still found.
  while (output.size() < from || output.find(text, from) == std::string::npos) {
    const int left = milliseconds_left(deadline);
    if (left == 0) return false;
    pollfd pfd{pty.master, POLLIN, 0};
    if (poll(&pfd, 1, left) <= 0) continue;
    if (!read_some(pty, output, 0)) return false;
  }
  return true;
}

std::string read_available(const Pty& pty) {
  std::string output;
  while (read_some(pty, output, 0)) {
  }
  return output;
}

bool wait_for_stop(const Child& child, std::chrono::milliseconds bound) {
  pollfd pfd{child.events, POLLIN, 0};
  char event = 0;
  if (poll(&pfd, 1, static_cast<int>(bound.count())) <= 0) return false;
  // Takes one event per call: two stops need two calls.
  return read(child.events, &event, 1) == 1 && event == 's';
}

int child_wait(Child& child, std::chrono::milliseconds bound) {
  // A pidfd turns readable when the process ends: wait on it, bounded.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child.shell, 0));
  pollfd pfd{ended, POLLIN, 0};
  const bool in_time = ended >= 0 && poll(&pfd, 1, static_cast<int>(bound.count())) > 0;
  if (ended >= 0) close(ended);
  if (!in_time) {
    kill(child.shell, SIGKILL);
    // The job is a separate process and would survive the shell's death.
    if (child.pid != child.shell) kill(child.pid, SIGKILL);
  }
  int status = 0;
  // Reaps the shell even after the kill, so no zombie remains.
  while (waitpid(child.shell, &status, 0) < 0 && errno == EINTR) {
  }
  return in_time ? status : -1;
}

std::string child_errors(const Child& child) {
  std::string text;
  char buffer[512];
  // Reads to end of file, so it blocks while any process still holds the write end; call it once
  // the child has ended.
  for (ssize_t n; (n = read(child.errors, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

Console console_showing(Platform& platform, std::string_view text) {
  Console console;
  // The console keeps this pointer, so the platform must outlive it.
  console.platform = &platform;
  console_locate(console, 5, 1);
  console_write(console, text);
  console_present(console);
  return console;
}

// Overlapping matches count, since the search resumes one character on: "aa" occurs twice in
// "aaa".
int occurrences(std::string_view haystack, std::string_view needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1))
    ++count;
  return count;
}

}  // namespace rtconf::testing
