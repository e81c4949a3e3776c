// SPDX-License-Identifier: MIT
#include "terminal/log_writer.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "messages/catalogue.h"
#include "terminal/signals.h"

namespace rtconf {

namespace {

// Writes `lines` whole. On a failure part way (a disk that fills, a file
// size limit) a regular file is cut back to its last whole line, so that
// the log never ends inside a character. False with the reason.
bool write_lines(int fd, std::string_view lines, int& error) {
  struct stat st {};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::size_t done = 0;
  while (done < lines.size()) {
    const ssize_t n = write(fd, lines.data() + done, lines.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that returns 0 sets no errno, so it counts as EIO instead of looping for ever.
      error = n < 0 ? errno : EIO;
      const std::size_t line_end = lines.substr(0, done).rfind('\n');
      // With "ab\ncd\n" and 4 bytes written, the last newline is at 2, so 3 bytes are kept,
      // counted from the size the file had before this call.
      const std::size_t whole = line_end == std::string_view::npos ? 0 : line_end + 1;
      if (regular && whole < done) (void)!ftruncate(fd, st.st_size + static_cast<off_t>(whole));
      return false;
    }
  }
  return true;
}

// The thread holds its own reference, so the backlog outlives a writer that detached it.
void write_until_closed(int fd, std::shared_ptr<LogBacklog> backlog) {
  std::string lines;
  std::unique_lock held(backlog->lock);
  for (;;) {
    backlog->changed.wait(held, [&] { return !backlog->waiting.empty() || backlog->closing; });
    // An empty backlog here means `closing` is set; lines handed over before that are still
    // written first.
    if (backlog->waiting.empty()) return;
    lines.swap(backlog->waiting);
    // Set under the same lock as the swap, or finish could see an empty backlog and take the lines
    // in hand for written. The file is then written unlocked, so a put never waits for it.
    backlog->writing = true;
    held.unlock();
    int error = 0;
    const bool written = write_lines(fd, lines, error);
    lines.clear();
    held.lock();
    backlog->writing = false;
    if (!written) {
      backlog->error = error;
      backlog->waiting.clear();
    }
    backlog->changed.notify_all();
    if (!written) return;
  }
}

// Nothing in hand and nothing waiting: with `closing` set, the thread ends.
bool idle(const LogBacklog& backlog) { return !backlog.writing && backlog.waiting.empty(); }

}  // namespace

// Joins or detaches the thread, since destroying a joinable std::thread ends the program. After an
// earlier finish it does nothing.
LogWriter::~LogWriter() { log_writer_finish(*this); }

void log_writer_start(LogWriter& writer, int fd) {
  writer.fd = fd;
  if (fd < 0) return;
  writer.backlog = std::make_shared<LogBacklog>();
  sigset_t kept;
  // A new thread inherits its creator's signal mask, so the mask is set around the creation and
  // then put back.
  pthread_sigmask(SIG_SETMASK, signals_helper_thread_mask(), &kept);
  writer.thread = std::thread(write_until_closed, fd, writer.backlog);
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
}

void log_writer_put(LogWriter& writer, std::string_view lines) {
  if (!writer.backlog) return;
  LogBacklog& backlog = *writer.backlog;
  const std::lock_guard held(backlog.lock);
  if (!backlog.failure.empty() || backlog.error != 0) return;
  // Lines in hand are not counted: 65000 bytes waiting and 600 more exceed 65536. The waiting
  // lines go too, so the log ends early rather than with a gap.
  if (backlog.waiting.size() + lines.size() > log_backlog_limit) {
    backlog.failure =
        formatted(tr("the file took nothing more while %zu KiB of lines waited"), log_backlog_limit / 1024);
    backlog.waiting.clear();
    return;
  }
  backlog.waiting += lines;
  backlog.changed.notify_all();
}

std::string log_writer_finish(LogWriter& writer, std::chrono::milliseconds bound) {
  if (!writer.backlog) return {};
  LogBacklog& backlog = *writer.backlog;
  std::unique_lock held(backlog.lock);
  backlog.closing = true;
  backlog.changed.notify_all();
  const bool done = backlog.changed.wait_for(held, bound, [&] { return idle(backlog); });
  if (backlog.error != 0) backlog.failure = std::strerror(backlog.error);
  if (!done && backlog.failure.empty())
    backlog.failure =
        formatted(tr("the file took nothing for %d ms at the end"), static_cast<int>(bound.count()));
  std::string failure = backlog.failure;
  // The thread needs this lock to see `closing` and return, so joining while holding it would
  // deadlock.
  held.unlock();
  if (done) {
    writer.thread.join();
    close(writer.fd);
  } else {
    // The file stays open, because the thread may still be writing to it.
    writer.thread.detach();  // a write that never returns; the process ends without it
  }
  writer.backlog.reset();
  writer.fd = -1;
  return failure;
}

}  // namespace rtconf
