// SPDX-License-Identifier: MIT
#pragma once
// Signals: flags for the platform to act on, and the way every signal that
// would end the process hands the terminal back first, through the
// session's one undo path.

#include <signal.h>

namespace rtconf {

struct TerminalSession;

// Installs the handlers and keeps `session` for them to undo. The polite
// signals (INT, TERM, HUP, QUIT, WINCH, CONT, TSTP, and every other signal
// that arrives from outside and would end the process: USR1, USR2, ALRM,
// VTALRM, PROF, XCPU, PWR, IO, STKFLT, the real-time ones) only set a flag
// and stay blocked except while the platform waits in ppoll, so no escape
// sequence is cut in half. The signals a fault raises (SEGV, BUS, ILL, FPE,
// ABRT, TRAP, SYS, XFSZ) undo the session on an alternate stack and end the
// process by the same signal. SIGPIPE is ignored. A signal the caller
// ignores (nohup, a background job) stays ignored.
void signals_install(TerminalSession& session);
// The session is gone: a later signal has nothing to undo.
void signals_disarm();

bool signal_ignored(int signo);

// The signal mask to wait with in ppoll: the polite signals let through.
const sigset_t* signals_wait_mask();

// The mask of a helper thread: every signal but those a fault raises, which
// must reach their handlers. The others are for the main thread to take; a
// file-size signal from the helper's own write stays pending, so the write
// fails (EFBIG) instead of ending the program.
const sigset_t* signals_helper_thread_mask();

// The ending signal that came, or 0.
int signals_termination();
// Each of these reports a signal once and forgets it.
bool signals_take_resize();
bool signals_take_continue();
bool signals_take_stop();
// A stop came and is not taken yet.
bool signals_stop_pending();

// Stops the process as SIGTSTP would; returns once it is continued. The
// caller has undone its modes and sets them again afterwards. The SIGCONT
// that continued us is taken here, so it causes no second repaint.
void stop_self();

// Ends the process by `signo` with the signal's default action (exit status
// 128 + signo if that does not end it).
[[noreturn]] void reraise_default(int signo);

}  // namespace rtconf
