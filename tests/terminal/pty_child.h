// SPDX-License-Identifier: MIT
#pragma once
// A pseudo-terminal for testing the terminal core, and a forked child that
// runs code on it as the real program runs on a terminal: the test keeps
// the master side, reads what the child draws and types to it. Signal
// handlers are process-wide, so whatever installs them runs in the child.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace rtconf::testing {

using namespace std::chrono_literals;

struct Pty {
  int master = -1;
  int slave = -1;
};

// A fresh pty of the given size, its slave in the modes a shell leaves
// (cooked). Closed by pty_close.
Pty pty_open(int columns = 80, int rows = 25);
void pty_close(Pty& pty);
void pty_resize(const Pty& pty, int columns, int rows);
void pty_type(const Pty& pty, std::string_view bytes);
// The slave's modes, as the master sees them.
termios pty_modes(const Pty& pty);

// How the child sits on the terminal.
enum class Seat {
  // Leads a session whose controlling terminal the pty is.
  session_leader,
  // A job of a small job-control shell: a process group of its own in the
  // foreground; the shell (the child's parent) reports when it stops.
  job,
  // As `job`, but the process group of the session leader, as under a
  // shell without job control (the group is orphaned: stops are dropped).
  leader_group,
  // In the background of the session, in an orphaned group: changing the
  // terminal's modes fails (EIO).
  orphaned_background,
};

struct Child {
  pid_t pid = -1;    // the process running the body
  int events = -1;   // from the job shell: 's' on a stop, then 'x' at the end
  int errors = -1;   // the body's standard error
  pid_t shell = -1;  // the job shell (Seat::job and leader_group), else pid
};

// Forks, seats the child, puts the pty's slave on its standard input and
// output, and runs `body`; its result is the child's exit status.
Child child_start(const Pty& pty, Seat seat, const std::function<int()>& body);

// Reads the master into `output` until `text` appears after `from`; false
// when `bound` passes first or the terminal closes.
bool read_until(const Pty& pty, std::string& output, std::string_view text, std::size_t from = 0,
                std::chrono::milliseconds bound = 10s);
// What has been written to the terminal and not read yet.
std::string read_available(const Pty& pty);
// Waits for the job shell to report a stop of the job ('s'); false on the
// end of the job or after `bound`.
bool wait_for_stop(const Child& child, std::chrono::milliseconds bound = 10s);
// The child's wait status, once it has ended (killed after `bound`).
int child_wait(Child& child, std::chrono::milliseconds bound = 10s);
std::string child_errors(const Child& child);

// The screen of a program in small: `text` at the start of row 5, shown.
// The console, to write on.
Console console_showing(Platform& platform, std::string_view text);

// How often `needle` occurs in `haystack`.
int occurrences(std::string_view haystack, std::string_view needle);

}  // namespace rtconf::testing
