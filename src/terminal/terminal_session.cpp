// SPDX-License-Identifier: MIT
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "messages/catalogue.h"
#include "terminal/codeset_check.h"
#include "terminal/fd_io.h"
#include "terminal/raw_mode.h"
#include "terminal/screen_modes.h"
#include "terminal/signals.h"

namespace rtconf {

namespace {

constexpr std::string_view program_prefix = "rtconf: ";

std::string with_reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool check_terminal(TerminalSession& s, std::string& error) {
  const std::string& codeset = s.locale_codeset;
  if (std::optional<std::string> unusable = codeset_refusal(codeset)) {
    // Its line already names the program, as ours get named when printed.
    error = unusable->substr(unusable->rfind(program_prefix, 0) == 0 ? program_prefix.size() : 0);
    return false;
  }
  if (!isatty(s.in_fd) || !isatty(s.out_fd)) {
    // `ssh HOST rtconf` runs a command without a terminal unless asked.
    error = std::getenv("SSH_CONNECTION") != nullptr
                ? tr("standard input and standard output must be a terminal; over SSH, ask for one: "
                     "ssh -t HOST rtconf ...")
                : tr("standard input and standard output must be a terminal");
    return false;
  }
  winsize size{};
  if (ioctl(s.out_fd, TIOCGWINSZ, &size) != 0) {
    error = with_reason(tr("cannot read the size of the terminal"));
    return false;
  }
  if (size.ws_col < needed_columns || size.ws_row < needed_rows) {
    error = size_advice_line(size.ws_col, size.ws_row);
    return false;
  }
  s.codeset = *codeset_from_name(codeset);
  return true;
}

bool same_terminal(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

// No write to the terminal may wait with the signals held, so output is
// non-blocking. Best on a file description of our own, so that the flag does
// not reach the shell that shares standard output: the terminal opened again
// by its name in /proc, or as /dev/tty when it is our controlling terminal
// (the one that still opens when the terminal belongs to another user).
// Failing both, the shared description is made non-blocking for the run and
// its flags are given back on every way out.
bool open_output(TerminalSession& s, std::string&) {
  s.shared_out_fd = s.out_fd;
  s.shared_flags = -1;
  const std::string by_number = "/proc/self/fd/" + std::to_string(s.out_fd);
  for (const char* path : {by_number.c_str(), "/dev/tty"}) {
    const int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && same_terminal(fd, s.shared_out_fd)) {
      s.out_fd = fd;
      return true;
    }
    if (fd >= 0) close(fd);
  }
  const int flags = fcntl(s.out_fd, F_GETFL);
  if (flags >= 0 && fcntl(s.out_fd, F_SETFL, flags | O_NONBLOCK) == 0) s.shared_flags = flags;
  return true;
}

bool save_modes(TerminalSession& s, std::string& error) {
  if (tcgetattr(s.in_fd, &s.saved) != 0) {
    error = with_reason(tr("cannot read the terminal's modes"));
    return false;
  }
  s.raw = raw_modes(s.saved);
  return true;
}

bool arm_signals(TerminalSession& s, std::string&) {
  const pid_t self = getpid();
  s.hangup_signalled = !signal_ignored(SIGHUP) && getsid(0) == self && tcgetsid(s.in_fd) == self;
  signals_install(s);
  return true;
}

bool enter_raw_mode(TerminalSession& s, std::string& error) {
  termios now{};
  if (tcsetattr(s.in_fd, TCSAFLUSH, &s.raw) != 0 || tcgetattr(s.in_fd, &now) != 0) {
    error = with_reason(tr("cannot set the terminal's modes"));
    return false;
  }
  if (!raw_modes_taken(s.raw, now)) {
    error = tr("the terminal did not take the modes the program needs");
    return false;
  }
  return true;
}

// Writes the set-up. While the terminal takes nothing (a resize or a
// continue while output is stalled), waits with the signals let in, and
// leaves the rest once one asks the program to end or stop: the platform
// acts on it next, and a stop sets the screen up again anyway.
bool write_set_up(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      if (signals_termination() != 0 || signals_stop_pending()) return true;
      pollfd pfd{fd, POLLOUT, 0};
      ppoll(&pfd, 1, nullptr, signals_wait_mask());
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool set_up_screen(TerminalSession& s, std::string& error) {
  s.output_stalled = false;
  if (write_set_up(s.out_fd, terminal_setup)) return true;
  error = with_reason(tr("cannot write to the terminal"));
  return false;
}

// How long the restore may wait for a terminal that takes no output: a
// signal must end the program soon whatever the terminal does.
constexpr auto restore_bound = std::chrono::milliseconds(50);

void no_undo(TerminalSession&) {}
void close_output(TerminalSession& s) {
  if (s.out_fd != s.shared_out_fd) {
    close(s.out_fd);
    s.out_fd = s.shared_out_fd;
  } else if (s.shared_flags >= 0) {
    fcntl(s.out_fd, F_SETFL, s.shared_flags);
  }
  s.shared_flags = -1;
}
void disarm_signals(TerminalSession&) { signals_disarm(); }
// Keys typed for us go with us rather than to the shell. TCSAFLUSH waits
// for the output to drain, which a stalled terminal never does.
void leave_raw_mode(TerminalSession& s) {
  if (!s.output_stalled) {
    tcsetattr(s.in_fd, TCSAFLUSH, &s.saved);
    return;
  }
  tcflush(s.in_fd, TCIFLUSH);
  tcsetattr(s.in_fd, TCSANOW, &s.saved);
}
// A terminal that takes nothing more gets the restore all the same: the
// output it holds unread is dropped (it could only finish a screen we are
// leaving) and the restore, short, fits in its place, to be shown when the
// terminal reads again. CAN first ends any escape sequence the drop cut.
void restore_screen(TerminalSession& s) {
  if (write_within(s.out_fd, terminal_restore_sequence, restore_bound)) return;
  s.output_stalled = true;
  tcflush(s.out_fd, TCOFLUSH);
  if (write_within(s.out_fd, "\x18", restore_bound))
    write_within(s.out_fd, terminal_restore_sequence, restore_bound);
}

struct Step {
  bool (*apply)(TerminalSession&, std::string& error);
  void (*undo)(TerminalSession&);  // async-signal-safe
};

// In the order of SessionStep.
constexpr Step steps[session_step_count] = {
    {check_terminal, no_undo},       {open_output, close_output},
    {save_modes, no_undo},  // the raw mode step puts them back
    {arm_signals, disarm_signals},   {enter_raw_mode, leave_raw_mode},
    {set_up_screen, restore_screen},
};

// A step is on record as applied before it is tried: one that fails half
// way (modes set but not all taken, a set-up cut short) has changed the
// terminal too, and its undo puts back what it found. Every undo is safe on
// a step that changed nothing. A step applied again stays on record as
// applied: its apply is idempotent.
bool apply_from(TerminalSession& s, int first, std::string& error, int end = session_step_count) {
  for (int i = first; i < end; ++i) {
    if (s.applied.load() < i + 1) s.applied.store(i + 1);
    if (!steps[i].apply(s, error)) {
      const int reason = errno;  // the undo may overwrite it
      session_close(s);
      errno = reason;
      return false;
    }
  }
  return true;
}

}  // namespace

std::array<std::string, 4> size_advice(int columns, int rows) {
  return {formatted(tr("the terminal must be at least %dx%d"), needed_columns, needed_rows),
          formatted(tr("(columns x rows); this one is %dx%d."), columns, rows), tr("Enlarge the window"),
          formatted(tr("(in xterm: resize -s %d %d)"), needed_rows, needed_columns)};
}

std::string size_advice_line(int columns, int rows) {
  std::string line;
  for (const std::string& part : size_advice(columns, rows)) line += (line.empty() ? "" : " ") + part;
  return line;
}

// A shell with job control gives each job a process group of its own and
// hands it the terminal; in the session leader's group nobody could bring
// us back (and the kernel drops the stop of an orphaned group).
bool session_job_control(const TerminalSession& session) {
  const pid_t group = getpgrp();
  return !signal_ignored(SIGTSTP) && group != getsid(0) && tcgetpgrp(session.in_fd) == group;
}

bool session_check(TerminalSession& session, std::string& error) { return check_terminal(session, error); }

bool session_open(TerminalSession& session, std::string& error, SessionStep last) {
  return apply_from(session, 0, error, static_cast<int>(last) + 1);
}

void session_undo_from(TerminalSession& session, SessionStep first) {
  const int keep = static_cast<int>(first);
  int applied = session.applied.load();
  while (applied > keep) {
    // Claim the step first: a handler that interrupts us undoes only the rest.
    if (!session.applied.compare_exchange_weak(applied, applied - 1)) continue;
    steps[applied - 1].undo(session);
    applied -= 1;
  }
}

void session_close(TerminalSession& session) { session_undo_from(session, SessionStep::terminal_checked); }

bool session_reapply(TerminalSession& session, SessionStep first, std::string& error) {
  return apply_from(session, static_cast<int>(first), error);
}

}  // namespace rtconf
