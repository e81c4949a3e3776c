// The only process-wide state of the program: what a signal handler needs
// and cannot be handed as an argument. Flags set by the handlers, the saved
// termios and descriptors for restoring the terminal from a crash handler,
// and the alternate stack the crash handlers run on.

#include "terminal/signals.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "terminal/fd_io.h"

namespace rtconf {

namespace {

// Attributes off, then the scrolling region (which homes the cursor), autowrap
// on, cursor visible, and the cursor to row 25, below everything we drew.
constexpr std::string_view restore_bytes = "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[25;1H";

constexpr int termination_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

volatile sig_atomic_t termination_signal = 0;
volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t continue_pending = 0;
volatile sig_atomic_t stop_pending = 0;

std::atomic<bool> restore_armed{false};  // lock-free, so a handler may swap it
int restore_in = -1;
int restore_out = -1;
termios saved_modes{};
sigset_t wait_mask;
alignas(16) char crash_stack[64 * 1024];

void on_termination(int signo) { termination_signal = signo; }
void on_resize(int) { resize_pending = 1; }
void on_continue(int) { continue_pending = 1; }
void on_stop(int) { stop_pending = 1; }

void on_crash(int signo) {
  terminal_restore();
  raise(signo);  // SA_RESETHAND has put the default action back
}

void on_terminate() {
  terminal_restore();
  std::abort();
}

bool ignored(int signo) {
  struct sigaction old {};
  sigaction(signo, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

void install(int signo, void (*handler)(int), int flags) {
  if (ignored(signo)) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(signo, &sa, nullptr);
}

void block_polite_signals() {
  sigset_t polite;
  sigemptyset(&polite);
  for (int s : termination_signals) sigaddset(&polite, s);
  for (int s : {SIGWINCH, SIGCONT, SIGTSTP}) sigaddset(&polite, s);
  sigprocmask(SIG_BLOCK, &polite, &wait_mask);
  for (int s : termination_signals) sigdelset(&wait_mask, s);
  for (int s : {SIGWINCH, SIGCONT, SIGTSTP}) sigdelset(&wait_mask, s);
}

void install_crash_handlers() {
  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  sigaltstack(&stack, nullptr);
  for (int s : crash_signals) install(s, on_crash, SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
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

}  // namespace

void signals_install(int tty_in, int tty_out, const termios& saved) {
  restore_in = tty_in;
  restore_out = tty_out;
  saved_modes = saved;
  signal(SIGPIPE, SIG_IGN);
  block_polite_signals();
  for (int s : termination_signals) install(s, on_termination, 0);
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGTSTP, on_stop, SA_RESTART);
  install_crash_handlers();
  std::set_terminate(on_terminate);
}

const sigset_t* signals_wait_mask() { return &wait_mask; }

int signals_termination() { return termination_signal; }
bool signals_take_resize() { return take(resize_pending); }
bool signals_take_continue() { return take(continue_pending); }
bool signals_take_stop() { return take(stop_pending); }

void terminal_arm_restore() { restore_armed.store(true); }

void terminal_restore() {
  if (!restore_armed.exchange(false)) return;
  write_all(restore_out, restore_bytes);
  // Keys typed for us go with us rather than to the shell.
  tcsetattr(restore_in, TCSAFLUSH, &saved_modes);
}

void stop_self() {
  if (ignored(SIGTSTP)) return;
  signal(SIGTSTP, SIG_DFL);
  set_blocked(SIGTSTP, false);
  raise(SIGTSTP);
  set_blocked(SIGTSTP, true);
  install(SIGTSTP, on_stop, SA_RESTART);
}

void reraise_default(int signo) {
  signal(signo, SIG_DFL);
  set_blocked(signo, false);
  raise(signo);
  _exit(128 + signo);
}

}  // namespace rtconf
