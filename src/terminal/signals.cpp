// SPDX-License-Identifier: MIT
// The only process-wide state of the program: what a signal handler needs
// and cannot be handed as an argument. Flags set by the handlers, the
// session a fault handler undoes, and the alternate stack it runs on.

#include "terminal/signals.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>

#include "terminal/terminal_session.h"

namespace rtconf {

namespace {

// Signals from outside whose default action ends the process. SIGKILL and
// SIGSTOP cannot be caught; SIGPIPE is ignored (a lost terminal shows as a
// failed write).
constexpr int termination_signals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                       SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR,  SIGIO,   SIGSTKFLT};
// Signals a fault raises at the faulting instruction: blocking them would
// not delay them (the kernel kills at once), so they undo in the handler.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGXFSZ};
constexpr int job_signals[] = {SIGWINCH, SIGCONT, SIGTSTP};

volatile sig_atomic_t termination_signal = 0;
volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t continue_pending = 0;
volatile sig_atomic_t stop_pending = 0;

std::atomic<TerminalSession*> active_session{nullptr};  // lock-free, so a handler may read it
sigset_t wait_mask;
alignas(16) char fault_stack[64 * 1024];

void on_termination(int signo) { termination_signal = signo; }
void on_resize(int) { resize_pending = 1; }
void on_continue(int) { continue_pending = 1; }
void on_stop(int) { stop_pending = 1; }

void undo_session() {
  if (TerminalSession* session = active_session.load()) session_close(*session);
}

void on_fault(int signo) {
  undo_session();
  raise(signo);  // SA_RESETHAND has put the default action back
}

void on_terminate() {
  undo_session();
  std::abort();
}

// Every signal from outside whose default action ends the process: the
// fixed ones and the real-time range.
template <typename Each>
void for_each_ending(Each each) {
  for (int s : termination_signals) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

template <typename Each>
void for_each_polite(Each each) {
  for_each_ending(each);
  for (int s : job_signals) each(s);
}

void install(int signo, void (*handler)(int), int flags) {
  if (signal_ignored(signo)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(signo, &sa, nullptr);
}

void block_polite_signals() {
  sigset_t polite;
  sigemptyset(&polite);
  for_each_polite([&](int s) { sigaddset(&polite, s); });
  sigprocmask(SIG_BLOCK, &polite, &wait_mask);
  for_each_polite([&](int s) { sigdelset(&wait_mask, s); });
}

void install_fault_handlers() {
  stack_t stack{};
  stack.ss_sp = fault_stack;
  stack.ss_size = sizeof fault_stack;
  sigaltstack(&stack, nullptr);
  for (int s : fault_signals) install(s, on_fault, SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
}

bool take(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

void set_blocked(int signo, bool blocked) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signo);
  sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &one, nullptr);
}

// Takes a SIGCONT that is pending while blocked, without its handler.
void drop_pending_continue() {
  sigset_t cont;
  sigemptyset(&cont);
  sigaddset(&cont, SIGCONT);
  const timespec now{0, 0};
  while (sigtimedwait(&cont, nullptr, &now) == SIGCONT) {
  }
  continue_pending = 0;
}

}  // namespace

bool signal_ignored(int signo) {
  struct sigaction old {};
  sigaction(signo, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

void signals_install(TerminalSession& session) {
  active_session.store(&session);
  signal(SIGPIPE, SIG_IGN);
  block_polite_signals();
  for_each_ending([](int s) { install(s, on_termination, 0); });
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install_fault_handlers();
  std::set_terminate(on_terminate);
}

void signals_disarm() { active_session.store(nullptr); }

const sigset_t* signals_wait_mask() { return &wait_mask; }

const sigset_t* signals_helper_thread_mask() {
  static const sigset_t mask = [] {
    sigset_t all;
    sigfillset(&all);
    for (int s : fault_signals)
      if (s != SIGXFSZ) sigdelset(&all, s);
    return all;
  }();
  return &mask;
}

int signals_termination() { return termination_signal; }
bool signals_take_resize() { return take(resize_pending); }
bool signals_take_continue() { return take(continue_pending); }
bool signals_take_stop() { return take(stop_pending); }
bool signals_stop_pending() { return stop_pending != 0; }

void stop_self() {
  if (signal_ignored(SIGTSTP)) return;
  signal(SIGTSTP, SIG_DFL);
  set_blocked(SIGTSTP, false);
  raise(SIGTSTP);
  set_blocked(SIGTSTP, true);
  install(SIGTSTP, on_stop, SA_RESTART);
  drop_pending_continue();
}

void reraise_default(int signo) {
  signal(signo, SIG_DFL);
  set_blocked(signo, false);
  raise(signo);
  _exit(128 + signo);
}

}  // namespace rtconf
