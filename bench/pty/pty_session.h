// SPDX-License-Identifier: MIT
#pragma once
// A program run under an 80 x 25 pseudo-terminal: everything it writes is
// kept, keys are sent as bytes, and its resource use is read at the end.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace rtconf::bench {

using SteadyClock = std::chrono::steady_clock;

struct PtySession {
  pid_t pid = -1;
  int master = -1;
  std::string output;                   // every byte the program wrote, in order
  SteadyClock::time_point started;      // just before the fork
  SteadyClock::time_point last_output;  // when the latest bytes arrived
  bool closed = false;                  // the terminal's other end is gone
  int status = 0;                       // from wait4, once finished
  rusage usage{};                       // from wait4, once finished
};

// Starts `path` with `arguments` in a UTF-8 locale on a fresh 80 x 25
// pseudo-terminal. False (with errno) when the fork or the exec failed.
bool pty_start(PtySession& session, const char* path, const std::vector<std::string>& arguments = {});

// Reads whatever arrives until `deadline` or until `until` returns true.
// True when `until` was met.
template <typename Until>
bool pty_read_until(PtySession& session, SteadyClock::time_point deadline, Until until);

// Reads for up to `limit`; returns once the program has written nothing for
// `quiet`. False when the limit passed first.
bool pty_wait_quiet(PtySession& session, std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

// Reads until `text` appears after byte `from` of the output; false on timeout.
bool pty_wait_for(PtySession& session, std::string_view text, std::size_t from,
                  std::chrono::milliseconds limit);

void pty_send(PtySession& session, std::string_view bytes);

// Reaps the program (waiting at most `limit`, then killing it) and records
// its status and resource use. False when it had to be killed.
bool pty_finish(PtySession& session, std::chrono::milliseconds limit);

// Reads once, waiting up to `wait`; appends to the output. False at the end
// of the output (the program closed the terminal or exited).
bool pty_read_some(PtySession& session, std::chrono::milliseconds wait);

template <typename Until>
bool pty_read_until(PtySession& session, SteadyClock::time_point deadline, Until until) {
  while (!until()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0 || session.closed) return false;
    pty_read_some(session, left);
  }
  return true;
}

}  // namespace rtconf::bench
