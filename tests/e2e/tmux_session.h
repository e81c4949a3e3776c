// SPDX-License-Identifier: MIT
#pragma once
// A private tmux server with one pane, for driving the real program as a
// user would: type into the pane, read the screen back, watch the process.
// Every wait polls with a bound instead of sleeping a fixed time.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtconf::e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

// The program types about 30 ms a character at its own pace: sign-on alone
// takes some ten seconds. No wait is longer than typing_bound, so a test
// that fails does so within it, with the pane shown.
constexpr Duration typing_bound = 30s;
constexpr Duration quick_bound = 10s;

// Every launch draws from this seed, never from the clock: with it the
// crowd's seven turns after the second chat line say some forty lines
// (`rtconf-sim --seed 16` on such a scenario shows them), so a test that
// waits for the crowd to talk never finds it done after three.
constexpr int crowd_seed = 16;

bool tmux_available();

// How rtconf is started inside the pane.
struct Launch {
  std::string redirections;  // added to its command line: " < /dev/null", " > out"
  int columns = 80;
  int rows = 25;
  // Read the keyboard from the terminal of a second window, which the test
  // can hang up while the program's own screen stays (standard input closed).
  bool input_from_second_window = false;
  // Shell commands the wrapper runs before the program, quietly (exports).
  std::string setup = {};
  // Run it as a job of a shell with job control (sh's set -m), which notes
  // the terminal's modes when it stops and brings it back with fg.
  bool job_control = false;
  // Make it the leader of a session of its own on the pane's terminal, so
  // that a hang-up reaches it as SIGHUP.
  bool session_leader = false;
  // Another copy of the program to run instead (an installed tree).
  std::string program = {};
  // Options for rtconf itself (" --speed 16"), after " --seed N".
  std::string arguments = {};
  // Run the program in a window of GNU screen inside the pane, with these
  // lines of screenrc ("{dir}" stands for the scratch directory); screen's
  // own commands reach it through screen_command().
  std::string screen_rc = {};
  int seed = crowd_seed;
};

// The crowd at its fastest, for tests that wait on its typing rather than
// watch it: the suite is done in a fraction of the time.
inline Launch fast_launch() {
  Launch launch;
  launch.arguments = " --speed 16";
  return launch;
}

class TmuxSession {
 public:
  // Starts a server and a pane running rtconf through a small wrapper script
  // that records the terminal settings before and after, the program's pid
  // and its exit status, then prints an end marker and idles.
  explicit TmuxSession(const Launch& launch = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Literal text (UTF-8), a tmux key name ("Enter", "C-c"), raw bytes.
  void type(std::string_view text);
  void press(std::string_view key);
  void send_bytes(std::string_view bytes);
  void type_line(std::string_view text) {
    type(text);
    press("Enter");
  }

  // The rows of the pane as tmux shows them, trailing blanks removed.
  std::vector<std::string> screen();
  std::string row(int row) { return screen().at(static_cast<std::size_t>(row - 1)); }
  // The pane with its attributes as escape sequences (capture-pane -e -N).
  std::string screen_with_attributes();
  // A tmux format of the pane ("#{cursor_flag}").
  std::string pane_format(std::string_view format);

  // Every wait polls what the pane shows or the wrapper wrote until `done`
  // or `bound`; a failure names what it waited for and shows the pane.
  ::testing::AssertionResult wait_for(const std::function<bool()>& done, Duration bound = typing_bound,
                                      std::string_view what = "the condition");
  // Waits until some row contains `text`.
  ::testing::AssertionResult wait_for_text(std::string_view text, Duration bound = typing_bound);
  // Waits until the screen stops changing for `quiet`.
  ::testing::AssertionResult wait_until_still(Duration quiet, Duration bound = typing_bound);

  // The program's pid, once the wrapper has recorded it (0 before).
  int program_pid();
  bool program_running();
  // Exit status as the shell saw it (128 + signal for a signal).
  std::optional<int> exit_status();
  ::testing::AssertionResult wait_for_exit(Duration bound = typing_bound);
  // The wrapper printed its marker: the program has ended and the shell has
  // recorded everything.
  ::testing::AssertionResult wait_for_end_marker(Duration bound = quick_bound);

  std::string stty_before() { return read_file("before"); }
  // With job_control: the modes the shell found once the program stopped
  // (empty if it did not stop within the bound), and the shell's fg.
  std::string stty_while_stopped(Duration bound = quick_bound);
  void bring_to_foreground();
  std::string stty_after() { return read_file("after"); }
  // Bytes written to the pane so far (pipe-pane), for bells and stray output.
  std::string output_bytes() { return read_file("output"); }

  void resize(int columns, int rows);
  void kill_pane();
  // Hangs up the terminal of the second window (input_from_second_window);
  // keys for the program go there too.
  void kill_second_window();

  // Runs a command of GNU screen in the session (Launch::screen_rc), such as
  // {"hardcopy", path}; a failure is a test failure.
  void screen_command(const std::vector<std::string>& args);
  // Types raw bytes into the screen window, as a keyboard of the window's
  // own codeset would.
  void screen_stuff(std::string_view bytes);

  // The scratch directory the pane's shell runs in.
  const std::string& directory() const { return dir_; }

 private:
  // Runs a tmux command on our server and returns its output; a failure is
  // a test failure unless `may_fail`.
  std::string tmux(std::vector<std::string> args, bool may_fail = false);
  std::string read_file(const std::string& name) const;
  void write_wrapper(const Launch& launch, const std::string& input_tty) const;
  std::string screen_command_line(const std::string& rc_lines);
  static constexpr const char* screen_name = "rtconf-e2e";

  std::string dir_;
  std::string socket_;
  bool uses_screen_ = false;
};

// The screen as text, one row a line, for failure messages.
std::string dump(const std::vector<std::string>& rows);

// The end marker the wrapper prints after the program has gone.
inline constexpr std::string_view end_marker = "[rtconf-ended]";

}  // namespace rtconf::e2e
