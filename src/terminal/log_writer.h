// SPDX-License-Identifier: MIT
#pragma once
// Writing the log without ever waiting for it. A thread of its own writes
// the lines handed to it, so a file that takes nothing (a FIFO whose reader
// stopped reading, a hung network filesystem) holds up neither the screen
// nor a signal. Non-blocking writes waited on with the signals let in would
// not do: a write to a regular file blocks whatever its flags say, and the
// conference would still stop while it waited. The lines wait in a bounded
// backlog; a file that falls that far behind stops the log there, as a
// failed write does, and the conference goes on.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rtconf {

// What may wait for a file that takes nothing: some 250 lines of the screen.
constexpr std::size_t log_backlog_limit = 64 * 1024;

// How long the end of the program waits for the last lines to be written.
constexpr auto log_drain_bound = std::chrono::milliseconds(250);

// Shared by the program and the writing thread, which may outlive the
// program's hold on it (a write that never returns).
struct LogBacklog {
  std::mutex lock;
  std::condition_variable changed;
  std::string waiting;   // whole lines handed over, not yet written
  bool writing = false;  // the thread has lines in hand
  bool closing = false;  // nothing more will come
  int error = 0;         // the errno of the write that failed, or 0
  std::string failure;   // why the log stopped otherwise; empty while it goes on
};

struct LogWriter {
  int fd = -1;  // -1: no log
  std::shared_ptr<LogBacklog> backlog;
  std::thread thread;
  ~LogWriter();
};

// Starts writing to `fd`, which the writer now owns. The thread takes no
// signal but those a fault raises: the others are for the program, and a
// file-size limit then fails the write (EFBIG) as a full disk does.
void log_writer_start(LogWriter& writer, int fd);
// Hands over whole lines; never waits for the file. Dropped once the log
// has stopped.
void log_writer_put(LogWriter& writer, std::string_view lines);
// Waits up to `bound` for what was handed over to be written, and closes the
// file. Why the log is not complete, or empty when it is.
std::string log_writer_finish(LogWriter& writer, std::chrono::milliseconds bound = log_drain_bound);

}  // namespace rtconf
