#pragma once
// Signals, and the one routine that hands the terminal back, reached from
// every way out: the normal end, an uncaught exception, a signal from
// outside, and a crash.

#include <signal.h>
#include <termios.h>

namespace rtconf {

// Keeps what restoring needs and installs the handlers. The polite signals
// (INT, TERM, HUP, QUIT, WINCH, CONT, TSTP) only set a flag and stay blocked
// except while the platform waits in ppoll, so no escape sequence is cut in
// half; crash signals (SEGV, BUS, ILL, FPE, ABRT) restore the terminal on an
// alternate stack and re-raise; SIGPIPE is ignored. A signal the caller
// ignores (nohup, a background job) stays ignored.
void signals_install(int tty_in, int tty_out, const termios& saved);

// The signal mask to wait with in ppoll: the polite signals let through.
const sigset_t* signals_wait_mask();

// The termination signal that came (INT, TERM, HUP or QUIT), or 0.
int signals_termination();
// Each of these reports a signal once and forgets it.
bool signals_take_resize();
bool signals_take_continue();
bool signals_take_stop();

// Puts our modes on record as set: the next terminal_restore undoes them.
void terminal_arm_restore();
// Resets attributes, the scrolling region and autowrap, shows the cursor,
// moves it below the screen contents (row 25) and puts termios back as it
// was saved. Runs once per arming; async-signal-safe.
void terminal_restore();

// Stops the process as SIGTSTP would; returns once it is continued. The
// caller has restored the terminal and sets its modes again afterwards.
void stop_self();

// Ends the process by `signo` with the signal's default action (exit status
// 128 + signo if that does not end it).
[[noreturn]] void reraise_default(int signo);

}  // namespace rtconf
