// SPDX-License-Identifier: MIT
#include "pty/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace rtconf::bench {

// Runs a program on its own pseudo-terminal and carries bytes both ways until it is reaped. After
// the start, all output passes through pty_read_some, which appends it to the session and marks
// the terminal closed at its end; the waiting functions are loops around it with different
// stopping rules. Each session is started once and finished once, because finishing closes the
// master descriptor.
bool pty_start(PtySession& session, const char* path, const std::vector<std::string>& arguments) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  session.started = SteadyClock::now();
  session.pid = forkpty(&session.master, nullptr, nullptr, &size);
  if (session.pid < 0) return false;
  if (session.pid == 0) {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> argv{const_cast<char*>(path)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path, argv.data());
    // Leaves the child at once if execv returns, without running the exit handlers or flushing the
    // buffers copied from the parent.
    _exit(127);
  }
  return true;
}

bool pty_read_some(PtySession& session, std::chrono::milliseconds wait) {
  if (session.closed) return false;
  pollfd pfd{session.master, POLLIN, 0};
  const int ready = poll(&pfd, 1, static_cast<int>(wait.count()));
  // A timeout counts as success: nothing came, but the terminal is still open. Callers compare the
  // output's size to see whether bytes arrived.
  if (ready <= 0) return ready == 0 || errno == EINTR;
  char buffer[4096];
  const ssize_t n = read(session.master, buffer, sizeof buffer);
  if (n > 0) {
    session.output.append(buffer, static_cast<std::size_t>(n));
    session.last_output = SteadyClock::now();
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  session.closed = true;  // EIO on Linux once the last writer is gone
  return false;
}

bool pty_wait_quiet(PtySession& session, std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (SteadyClock::now() < deadline) {
    const std::size_t before = session.output.size();
    if (!pty_read_some(session, quiet)) return false;
    // An unchanged size means a whole quiet period went by without output. Any new bytes start the
    // period afresh.
    if (session.output.size() == before) return true;
  }
  return false;
}

bool pty_wait_for(PtySession& session, std::string_view text, std::size_t from,
                  std::chrono::milliseconds limit) {
  return pty_read_until(session, SteadyClock::now() + limit, [&] {
    // Each check searches again from the same offset, so a text split over two reads is still
    // found.
    return session.output.size() >= from && session.output.find(text, from) != std::string::npos;
  });
}

void pty_send(PtySession& session, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(session.master, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may take only part of the bytes: if 4,000 of 10,000 go out, the loop carries on with
    // the remaining 6,000.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool pty_finish(PtySession& session, std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  bool killed = false;
  for (;;) {
    const pid_t done = wait4(session.pid, &session.status, WNOHANG, &session.usage);
    // Zero means the program is still running. An error other than an interruption ends the loop
    // too, as there is then no child to wait for.
    if (done == session.pid || (done < 0 && errno != EINTR)) break;
    if (!killed && SteadyClock::now() >= deadline) {
      kill(session.pid, SIGKILL);
      killed = true;
    }
    // Keep draining, or a program blocked on a full terminal never ends.
    if (!pty_read_some(session, std::chrono::milliseconds(20))) usleep(2000);
  }
  close(session.master);
  session.master = -1;
  return !killed;
}

}  // namespace rtconf::bench
