// SPDX-License-Identifier: MIT
#pragma once
// The program's hold on the terminal, from the first check to the last
// restore. Each step is a do/undo pair; steps are applied in order and
// undone in reverse, and that one undo path serves every way out: the
// normal end, the break key, a signal, a crash, and a stop (Ctrl+Z,
// SIGTSTP), after which the undone steps are applied again.

#include <termios.h>

#include <array>
#include <atomic>
#include <string>

#include "encoding/codeset.h"

namespace rtconf {

// The smallest terminal that shows the whole screen: row 25 is never drawn.
constexpr int needed_columns = 80;
constexpr int needed_rows = 24;

// What a terminal below the needed size is told: the size needed, the size
// it has, and how to get there. At the start as one line on standard error
// (size_advice_line); after a resize on the screen, one part to a row, since
// autowrap is off there and the window may be narrow.
std::array<std::string, 4> size_advice(int columns, int rows);
std::string size_advice_line(int columns, int rows);

enum class SessionStep {
  terminal_checked,  // both ends a terminal, large enough, its encoding known
  output_opened,     // a non-blocking way to write to the terminal, of our own where it opens
  modes_saved,       // the terminal's modes as we found them
  signals_armed,     // handlers installed; each way out undoes what is applied
  raw_mode,          // our modes set
  screen_set_up,     // attributes, autowrap, scrolling region, screen cleared
};
inline constexpr int session_step_count = static_cast<int>(SessionStep::screen_set_up) + 1;

struct TerminalSession {
  int in_fd = 0;
  int out_fd = 1;         // non-blocking once the output is opened, so no write waits on a stalled terminal
  int shared_out_fd = 1;  // the descriptor we were given, shared with the shell
  int shared_flags = -1;  // its flags before we made it non-blocking, or -1 when we did not
  // The last restore could not be written in time: the terminal takes no
  // output, so the modes go back without waiting for it to drain.
  bool output_stalled = false;
  // The locale's codeset as nl_langinfo names it, read once by the caller
  // ("" is taken as UTF-8), and the codeset the terminal is then spoken in.
  std::string locale_codeset;
  Codeset codeset = Codeset::utf8;
  termios saved{};  // the modes found at the start, put back on every way out
  termios raw{};    // ours, set again after a stop
  // The kernel sends us SIGHUP when the terminal hangs up: we lead the
  // session the terminal belongs to.
  bool hangup_signalled = false;
  // How many steps are applied, undone from the top. Atomic so that a
  // handler that interrupts an undo does not undo a step twice.
  std::atomic<int> applied{0};
};

// Ctrl+Z may stop us now: a job-control shell started us in a process group
// of our own and gave it the terminal, and SIGTSTP is not ignored. Asked when
// the key comes, since a job started in the background (rtconf &) gets the
// terminal later (fg).
bool session_job_control(const TerminalSession& session);

// Applies every step in order, up to `last`. On a failure, undoes what was
// applied and returns why ("standard input and standard output must be a
// terminal").
bool session_open(TerminalSession& session, std::string& error,
                  SessionStep last = SessionStep::screen_set_up);
// The first step alone, which changes nothing: false, with the reason, when
// the terminal cannot hold the program.
bool session_check(TerminalSession& session, std::string& error);
// Undoes the applied steps from `first` up, newest first. Async-signal-safe.
void session_undo_from(TerminalSession& session, SessionStep first);
// Undoes every applied step.
void session_close(TerminalSession& session);
// Applies the steps from `first` up again, in order: after a stop, or when
// something else had the terminal meanwhile (a continue after SIGSTOP, a
// resize). False, with the reason, when one fails; the session is then
// closed.
bool session_reapply(TerminalSession& session, SessionStep first, std::string& error);

}  // namespace rtconf
