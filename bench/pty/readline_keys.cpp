// SPDX-License-Identifier: MIT
#include "pty/readline_keys.h"

#include <unistd.h>

#include <chrono>

#include "pty/pty_session.h"

namespace rtconf::bench {

namespace {

using std::chrono::milliseconds;

constexpr const char* bash = "/bin/bash";

}  // namespace

std::optional<std::size_t> readline_bytes(const std::vector<std::string>& keys) {
  if (access(bash, X_OK) != 0) return std::nullopt;
  PtySession s;
  // No start-up files: the user's inputrc and prompt would change the figure.
  if (!pty_start(s, bash, {"--norc", "--noprofile", "-c", "export INPUTRC=/dev/null; IFS= read -e -r line"}))
    return std::nullopt;
  pty_wait_quiet(s, milliseconds(300), milliseconds(5000));  // readline's own set-up is not the keys'
  const std::size_t from = s.output.size();
  for (const std::string& k : keys) {
    if (k.empty()) continue;
    pty_send(s, k);
    pty_wait_quiet(s, milliseconds(30), milliseconds(2000));
  }
  pty_wait_quiet(s, milliseconds(200), milliseconds(2000));
  const std::size_t bytes = s.output.size() - from;
  pty_send(s, "\r");
  pty_finish(s, milliseconds(2000));
  return bytes;
}

}  // namespace rtconf::bench
