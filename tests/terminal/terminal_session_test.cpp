// SPDX-License-Identifier: MIT
// The terminal session in a forked child on a pseudo-terminal, as the real
// program holds its terminal: every signal that ends it restores the
// terminal first, a stop hands the terminal back and a continue takes it
// again with one repaint, a resize below the size needed says so, a
// hang-up ends as a hang-up, and a terminal that refuses our modes stops
// the start.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "terminal/run_terminal_session.h"
#include "terminal/screen_modes.h"

namespace rtconf {
namespace {

using testing::Child;
using testing::Pty;
using testing::Seat;

// Drawn once per full screen, so tests wait for this text to know the program is up and count it
// to know how often the screen was repainted.
constexpr std::string_view model_text = "MODEL-TEXT";
// The byte a terminal sends for Ctrl+Z: the letter's code 0x5A with only its low five bits kept,
// 0x1A.
constexpr std::uint8_t suspend_key = 0x1A;

// Exit status of a run whose line input would have been handed Ctrl+Z.
constexpr int got_suspend_key = 3;

// The program in small: a screen with one line, then keys until "q" (or a
// pause, with `pausing`).
int run_small_program(bool pausing = false) {
  // Kept outside the session so that it can replace the session's status afterwards: a run that
  // reads Ctrl+Z and then "q" returns 3, not 0.
  bool suspend_seen = false;
  const int status = run_terminal_session([&](Platform& platform) {
    testing::console_showing(platform, model_text);
    if (pausing) {
      // A pause that runs out returns false and the next one starts, so only the break key leaves
      // this loop by itself.
      while (!platform.pause(1'000'000)) {
      }
      return ProgramEnded{EndReason::break_key};
    }
    Key key;
    while (platform.read_key(key)) {
      if (key == Key{'q'}) return ProgramEnded{EndReason::normal};
      if (key == control_key(suspend_key)) suspend_seen = true;
    }
    return ProgramEnded{EndReason::input_ended};
  });
  return suspend_seen ? got_suspend_key : status;
}

// The modes a restore must give back, as the shell left them.
bool same_modes(const termios& a, const termios& b) {
  // Only the four flag words are compared; control characters and line speeds do not take part.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

// True only when line buffering, echo and signal keys are all off. Without ISIG the kernel passes
// Ctrl+Z on as a plain byte, so the program has to turn it into a stop itself.
bool raw(const termios& t) { return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0; }

bool ends_with(std::string_view text, std::string_view end) {
  // The size is checked first because a shorter text would make the subtraction wrap round and
  // substr throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class TerminalSessionTest : public ::testing::Test {
 protected:
  ~TerminalSessionTest() override { testing::pty_close(pty); }

  // Starts the small program and waits until its screen is shown.
  ::testing::AssertionResult start(
      Seat seat, const std::function<int()>& body = [] { return run_small_program(); }) {
    child = testing::child_start(pty, seat, body);
    // Everything read stays in `output`, so a test can note output.size() and later look only at
    // what came after that point.
    if (!testing::read_until(pty, output, model_text))
      return ::testing::AssertionFailure() << "no screen; stderr: " << testing::child_errors(child);
    return ::testing::AssertionSuccess();
  }

  // Ends the child (typing "q" first when `quit`) and takes the rest of
  // what it wrote.
  int finish(bool quit = true) {
    if (quit) testing::pty_type(pty, "q");
    // The wait comes before the last read, so that what the program writes while ending, its
    // restore sequence included, is there to be taken.
    const int status = testing::child_wait(child);
    output += testing::read_available(pty);
    return status;
  }

  Pty pty = testing::pty_open();
  // Read before any child starts, and declared after `pty` because members are initialised in that
  // order. This is the state each restore is measured against.
  termios cooked = testing::pty_modes(pty);
  Child child;
  std::string output;
};

class EndingSignalTest : public TerminalSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, RestoresTheTerminalThenEndsByTheSignal) {
  const int signo = GetParam();
  ASSERT_TRUE(start(Seat::session_leader));
  // Without this check the comparison with `cooked` at the end would also pass for a program that
  // never changed the modes.
  ASSERT_TRUE(raw(testing::pty_modes(pty)));
  kill(child.pid, signo);
  const int status = finish(false);
  // The program must die by the signal itself, so that its parent sees that signal in the wait
  // status; a plain exit with a number such as 128 + signo fails here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "; stderr: " << testing::child_errors(child);
  EXPECT_EQ(WTERMSIG(status), signo);
  EXPECT_TRUE(ends_with(output, terminal_restore_sequence));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
                                           SIGPWR, SIGSYS, SIGTRAP, SIGSTKFLT, SIGIO, SIGRTMIN, SIGRTMAX,
                                           SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                                           SIGABRT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const char* name = sigabbrev_np(info.param);
                           // sigabbrev_np returns null for real-time signals, from which no
                           // std::string may be built. Where SIGRTMIN is 34, its case is named
                           // "RT34".
                           return name ? std::string(name) : "RT" + std::to_string(info.param);
                         });

TEST_F(TerminalSessionTest, AnUncaughtFailureRestoresTheTerminalBeforeTheAbort) {
  // Started directly, not through start(), which would wait for a model text that this body never
  // draws.
  child = testing::child_start(pty, Seat::session_leader, [] {
    return run_terminal_session([](Platform&) -> ProgramEnded { std::terminate(); });
  });
  const int status = finish(false);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  // Compared whole: the body draws nothing, so the setup must be followed directly by one restore,
  // with no second restore from the abort.
  EXPECT_EQ(output, std::string(terminal_setup) + std::string(terminal_restore_sequence));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
}

struct StopCase {
  const char* name;
  bool typed;  // Ctrl+Z typed, or SIGTSTP sent from outside
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopTest : public TerminalSessionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, HandsTheTerminalBackAndOnContinueRepaintsOnce) {
  ASSERT_TRUE(start(Seat::job));
  const std::size_t before_stop = output.size();
  // The two cases take different roads to the same stop: the typed byte arrives through the
  // program's key reading, SIGTSTP straight from the kernel.
  if (GetParam().typed)
    testing::pty_type(pty, std::string(1, static_cast<char>(suspend_key)));
  else
    kill(child.pid, SIGTSTP);
  ASSERT_TRUE(testing::wait_for_stop(child));
  output += testing::read_available(pty);
  // An exact match, so a stop may write nothing besides the restore.
  EXPECT_EQ(output.substr(before_stop), terminal_restore_sequence);
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));

  const std::size_t before_continue = output.size();
  kill(child.pid, SIGCONT);  // what fg does once it has given the job the terminal
  // The search starts at before_continue, since the model text of the first drawing is still in
  // `output` and would match at once.
  ASSERT_TRUE(testing::read_until(pty, output, model_text, before_continue));
  EXPECT_TRUE(raw(testing::pty_modes(pty)));
  EXPECT_EQ(finish(), 0);
  const std::string after = output.substr(before_continue);
  EXPECT_EQ(testing::occurrences(after, terminal_setup), 1) << "one repaint";
  EXPECT_EQ(testing::occurrences(after, model_text), 1);
  EXPECT_TRUE(ends_with(after, terminal_restore_sequence));
  // Leaves out the closing restore, so the figure covers the setup and the drawing after the
  // continue.
  RecordProperty("repaint_bytes", static_cast<int>(after.size() - terminal_restore_sequence.size()));
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Values(StopCase{"CtrlZ", true}, StopCase{"Sigtstp", false}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// Started in the background (rtconf &), the shell keeping the terminal,
// and brought to the foreground once it runs (fg).
int run_started_in_background() {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);  // a background job may still set the modes
  // Gives the foreground to the parent's group before the session begins, so the session starts as
  // a background job. From then on this process needs SIGTTOU blocked, or its own calls that
  // change the terminal would stop it.
  tcsetpgrp(STDIN_FILENO, getpgid(getppid()));
  return run_terminal_session([](Platform& platform) {
    // Takes the foreground only once the session is running. A decision about job control made
    // once at the start would therefore be out of date when Ctrl+Z comes.
    tcsetpgrp(STDIN_FILENO, getpgrp());
    testing::console_showing(platform, model_text);
    Key key;
    // A Ctrl+Z that arrives as a key ends the program, so the test's wait for a stop fails instead
    // of hanging on a live program.
    while (platform.read_key(key))
      if (key == control_key(suspend_key)) return ProgramEnded{EndReason::break_key};
    return ProgramEnded{EndReason::input_ended};
  });
}

TEST_F(TerminalSessionTest, CtrlZStopsAJobBroughtToTheForegroundAfterItStarted) {
  ASSERT_TRUE(start(Seat::job, run_started_in_background));
  testing::pty_type(pty, std::string(1, static_cast<char>(suspend_key)));
  EXPECT_TRUE(testing::wait_for_stop(child)) << "Ctrl+Z went to the line input";
  // The kill is sent while the job is stopped, ahead of the continue, so the program does not run
  // on and repaint.
  kill(child.pid, SIGKILL);
  kill(child.pid, SIGCONT);
  testing::child_wait(child);
}

struct NoJobControlCase {
  const char* name;
  Seat seat;
  bool ignore_tstp;
};

void PrintTo(const NoJobControlCase& c, std::ostream* out) { *out << c.name; }

class NoJobControlTest : public TerminalSessionTest,
                         public ::testing::WithParamInterface<NoJobControlCase> {};

TEST_P(NoJobControlTest, CtrlZGoesToTheLineInputToBeRefused) {
  const NoJobControlCase& c = GetParam();
  ASSERT_TRUE(start(c.seat, [&] {
    // Set in the child before the session starts, as a program inherits it from a shell without
    // job control.
    if (c.ignore_tstp) signal(SIGTSTP, SIG_IGN);
    return run_small_program();
  }));
  testing::pty_type(pty, std::string(1, static_cast<char>(suspend_key)));
  // The "q" is queued behind the Ctrl+Z, so the program reads the suspend key first and then ends
  // with got_suspend_key.
  const int status = finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), got_suspend_key);
}

INSTANTIATE_TEST_SUITE_P(Shells, NoJobControlTest,
                         ::testing::Values(NoJobControlCase{"InTheShellsGroup", Seat::leader_group, false},
                                           NoJobControlCase{"SigtstpIgnored", Seat::job, true}),
                         [](const ::testing::TestParamInfo<NoJobControlCase>& info) {
                           return info.param.name;
                         });

TEST_F(TerminalSessionTest, ATooSmallWindowShowsTheSizeNeededAndGrowingBackRepaints) {
  ASSERT_TRUE(start(Seat::session_leader));
  testing::pty_resize(pty, 60, 20);
  // The window is given as columns then rows, 60 by 20, while the resize command in the message
  // takes rows first: 24 80. This text is awaited first, and the two checks below rely on the
  // sizes having arrived by then.
  ASSERT_TRUE(testing::read_until(pty, output, "resize -s 24 80", output.size()));
  EXPECT_NE(output.find("at least 80x24"), std::string::npos);
  EXPECT_NE(output.find("this one is 60x20"), std::string::npos);
  const std::size_t before_growing = output.size();
  testing::pty_resize(pty, 80, 24);
  ASSERT_TRUE(testing::read_until(pty, output, model_text, before_growing));
  EXPECT_EQ(testing::occurrences(output.substr(before_growing), terminal_setup), 1);
  EXPECT_EQ(finish(), 0);
}

class HangupTest : public TerminalSessionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HangupTest, EndsWithTheHangupsStatus) {
  const bool pausing = GetParam();
  ASSERT_TRUE(start(Seat::session_leader, [=] { return run_small_program(pausing); }));
  close(pty.master);  // the terminal goes away
  // Marks the descriptor as gone, because the fixture's destructor still passes `pty` to
  // pty_close.
  pty.master = -1;
  const int status = testing::child_wait(child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "; stderr: " << testing::child_errors(child);
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

TEST_P(HangupTest, EndsWithTheHangupsStatusWhenSighupIsIgnored) {
  const bool pausing = GetParam();
  ASSERT_TRUE(start(Seat::session_leader, [=] {
    signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    return run_small_program(pausing);
  }));
  close(pty.master);
  pty.master = -1;
  const int status = testing::child_wait(child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // With SIGHUP ignored the signal cannot end the process, so the lost terminal itself must be
  // noticed and reported the way a shell would: 128 + 1 = 129.
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

INSTANTIATE_TEST_SUITE_P(Waits, HangupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "InAPause" : "WaitingForAKey";
                         });

TEST_F(TerminalSessionTest, ATerminalThatRefusesOurModesEndsTheStartWithAMessage) {
  // The kernel answers a mode change from an orphaned background group with an error instead of
  // stopping it, so the program gets a failure it can report. No screen appears, hence no start().
  child = testing::child_start(pty, Seat::orphaned_background, [] { return run_small_program(); });
  const int status = testing::child_wait(child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(testing::child_errors(child).find("cannot set the terminal's modes"), std::string::npos);
  // Even the setup sequence must be absent, so the modes have to be set before anything is
  // written.
  EXPECT_EQ(testing::read_available(pty), "") << "nothing drawn";
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
}

TEST_F(TerminalSessionTest, TheNormalEndRestoresTheScreenAndTheModes) {
  ASSERT_TRUE(start(Seat::session_leader));
  // The setup must be the very first output, with nothing written ahead of it.
  EXPECT_EQ(output.substr(0, terminal_setup.size()), terminal_setup);
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(ends_with(output, terminal_restore_sequence));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
}

}  // namespace
}  // namespace rtconf
