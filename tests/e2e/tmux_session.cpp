// SPDX-License-Identifier: MIT
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/scratch_folder.h"

extern char** environ;

namespace rtconf::e2e {

namespace {

constexpr Duration poll_interval = 40ms;

struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs argv without a shell (no quoting to get wrong). Its output goes to a
// file rather than a pipe: the tmux server that the first command forks
// would hold a pipe open for as long as it lives.
CommandResult run_command(const std::vector<std::string>& args, const std::string& output_file) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  CommandResult result;
  if (spawned != 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(output_file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  result.output = content.str();
  return result;
}

// A word for the shell, quoted so that nothing in it is special.
std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string make_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rtconf-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch directory";
  return pattern;
}

std::vector<std::string> split_lines(const std::string& text, int rows) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line.erase(line.find_last_not_of(' ') + 1));
  lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace

bool tmux_available() { return run_command({"tmux", "-V"}, "/dev/null").status == 0; }

TmuxSession::TmuxSession(const Launch& launch) : dir_(make_directory()), socket_(dir_ + "/tmux.sock") {
  // The server takes its idea of UTF-8 from the first client's locale; the
  // pane inherits the same environment.
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("TMUX");
  const std::string size[] = {"-x", std::to_string(launch.columns), "-y", std::to_string(launch.rows)};
  std::string input_tty;
  if (launch.input_from_second_window) {
    tmux({"new-session", "-d", "-s", "e2e", "-n", "input", size[0], size[1], size[2], size[3],
          "exec sleep 600"});
    input_tty = tmux({"display-message", "-p", "-t", "e2e:input", "#{pane_tty}"});
    input_tty.erase(input_tty.find_last_not_of('\n') + 1);
  }
  write_wrapper(launch, input_tty);
  std::string command = "exec sh " + shell_quote(dir_ + "/run.sh");
  if (!launch.screen_rc.empty()) command = screen_command_line(launch.screen_rc);
  if (launch.input_from_second_window)
    tmux({"new-window", "-d", "-t", "e2e:", "-n", "main", command});
  else
    tmux({"new-session", "-d", "-s", "e2e", "-n", "main", size[0], size[1], size[2], size[3], command});
  tmux({"pipe-pane", "-O", "-t", "e2e:main", "exec cat >> " + shell_quote(dir_ + "/output")});
  std::ofstream(dir_ + "/go").put('\n');
}

// GNU screen keeps its sockets in a private folder of the scratch
// directory, so that a test never meets another test's session.
std::string TmuxSession::screen_command_line(const std::string& rc_lines) {
  uses_screen_ = true;
  const std::string sockets = dir_ + "/screens";
  mkdir(sockets.c_str(), 0700);
  setenv("SCREENDIR", sockets.c_str(), 1);
  std::string rc = rc_lines;
  for (std::size_t at = rc.find("{dir}"); at != std::string::npos; at = rc.find("{dir}", at + dir_.size()))
    rc.replace(at, 5, dir_);
  std::ofstream(dir_ + "/screenrc") << rc;
  return "exec screen -c " + shell_quote(dir_ + "/screenrc") + " -S " + screen_name + " sh " +
         shell_quote(dir_ + "/run.sh");
}

void TmuxSession::screen_command(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"screen", "-S", screen_name, "-X"};
  command.insert(command.end(), args.begin(), args.end());
  if (run_command(command, dir_ + "/screen.out").status != 0)
    ADD_FAILURE() << "screen " << args[0] << " failed";
}

// Every byte as an octal escape, which screen's command parser reads back
// as the byte itself: no character of the text is special to it.
void TmuxSession::screen_stuff(std::string_view bytes) {
  std::string escaped;
  char octal[5];
  for (unsigned char b : bytes) {
    std::snprintf(octal, sizeof octal, "\\%03o", b);
    escaped += octal;
  }
  screen_command({"stuff", escaped});
}

TmuxSession::~TmuxSession() {
  // A screen session outlives its display: end it, and the program in it.
  if (uses_screen_) run_command({"screen", "-S", screen_name, "-X", "quit"}, dir_ + "/screen.out");
  tmux({"kill-server"}, true);
  // A failed run's screen is in its failure message; the folder itself is
  // kept only when asked for.
  if (::testing::Test::HasFailure() && std::getenv("RTCONF_E2E_KEEP")) {
    std::cerr << "e2e scratch kept for inspection: " << dir_ << '\n';
    return;
  }
  // The wrapper may still be writing the status of a program that ended
  // as the server went.
  testing::remove_folder(dir_);
}

// The wrapper waits for the go file so that pipe-pane sees all the output,
// runs rtconf with SIGHUP at its default action (the shell itself ignores
// it, to live on and record the status of a hung-up program), then prints
// the marker and reads the terminal until it goes away. The shell's own
// report of a signal ("Terminated") goes nowhere: it is not the program's.
// With job control the program is a job of its own (set -m); each time it
// stops, the wrapper notes the modes, waits for the resume file, clears the
// screen as a shell's output would, and brings it back with fg.
void TmuxSession::write_wrapper(const Launch& launch, const std::string& input_tty) const {
  std::string redirections = launch.redirections;
  if (!input_tty.empty()) redirections += " < " + shell_quote(input_tty);
  std::ofstream script(dir_ + "/run.sh");
  script << "cd " << shell_quote(dir_) << " || exit 1\n"
         << "ulimit -c 0\n"
         << "exec 3>&2 2>/dev/null\n"
         << "until [ -e go ]; do sleep 0.02; done\n"
         << "stty -g < /dev/tty > before\n"
         << launch.setup << "\n"
         << "trap '' HUP\n"
         << (launch.job_control ? "set -m\n" : "")
         << "( trap - HUP; exec sh -c 'echo $$ > pid.tmp && mv pid.tmp pid && exec "
         << (launch.session_leader ? "setsid -c " : "") << "\"$0\" \"$@\"' "
         << shell_quote(launch.program.empty() ? std::string(RTCONF_PATH) : launch.program) << " --seed "
         << launch.seed << launch.arguments << " 2>&3 3>&-" << redirections << " )\n"
         << "rc=$?\n";
  // A job stopped by SIGTSTP reports 148; nothing ends by that signal.
  if (launch.job_control)
    script << "while [ $rc = 148 ]; do\n"
           << "  stty -g < /dev/tty > stopped.tmp && mv stopped.tmp stopped\n"
           << "  until [ -e resume ]; do sleep 0.02; done\n"
           // As a shell's own output would, leave nothing of the old screen
           // for the program to find: fg must bring it all back.
           << "  printf '\\033[H\\033[2J'\n"
           << "  rm -f resume stopped\n"
           << "  fg > /dev/null\n"
           << "  rc=$?\n"
           << "done\n";
  script << "stty -g < /dev/tty > after 2>/dev/null\n"
         << "echo $rc > status.tmp && mv status.tmp status\n"
         << "printf '%s' " << shell_quote(std::string(end_marker)) << "\n"
         << "trap - HUP\n"
         << "exec cat > /dev/null\n";
}

std::string TmuxSession::tmux(std::vector<std::string> args, bool may_fail) {
  args.insert(args.begin(), {"tmux", "-S", socket_, "-f", "/dev/null"});
  CommandResult result = run_command(args, dir_ + "/command.out");
  if (result.status != 0 && !may_fail) ADD_FAILURE() << "tmux " << args[5] << " failed";
  return result.output;
}

std::string TmuxSession::read_file(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void TmuxSession::type(std::string_view text) {
  tmux({"send-keys", "-t", "e2e:main", "-l", std::string(text)});
}

void TmuxSession::press(std::string_view key) { tmux({"send-keys", "-t", "e2e:main", std::string(key)}); }

void TmuxSession::send_bytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e:main", "-H"};
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.emplace_back(hex);
  }
  tmux(args);
}

std::vector<std::string> TmuxSession::screen() {
  const int rows = std::stoi("0" + pane_format("#{pane_height}"));
  return split_lines(tmux({"capture-pane", "-p", "-t", "e2e:main"}), rows);
}

std::string TmuxSession::screen_with_attributes() {
  return tmux({"capture-pane", "-p", "-e", "-N", "-t", "e2e:main"});
}

std::string TmuxSession::pane_format(std::string_view format) {
  std::string value = tmux({"display-message", "-p", "-t", "e2e:main", std::string(format)}, true);
  return value.erase(value.find_last_not_of('\n') + 1);
}

std::string dump(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) text += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return text;
}

::testing::AssertionResult TmuxSession::wait_for(const std::function<bool()>& done, Duration bound,
                                                 std::string_view what) {
  EXPECT_LE(bound, typing_bound) << "a wait longer than a failing test may take";
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return ::testing::AssertionFailure()
             << "waited " << bound.count() << " ms in vain for " << what << "; the pane:\n"
             << dump(screen());
    std::this_thread::sleep_for(poll_interval);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::wait_for_text(std::string_view text, Duration bound) {
  return wait_for(
      [&] {
        for (const std::string& line : screen())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      bound, "a row showing \"" + std::string(text) + "\"");
}

::testing::AssertionResult TmuxSession::wait_until_still(Duration quiet, Duration bound) {
  std::vector<std::string> last = screen();
  auto still_since = std::chrono::steady_clock::now();
  return wait_for(
      [&] {
        std::vector<std::string> now = screen();
        if (now != last) {
          last = now;
          still_since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - still_since >= quiet;
      },
      bound, "the screen to keep still for " + std::to_string(quiet.count()) + " ms");
}

int TmuxSession::program_pid() {
  const std::string pid = read_file("pid");
  return pid.empty() ? 0 : std::atoi(pid.c_str());
}

bool TmuxSession::program_running() {
  const int pid = program_pid();
  if (pid <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return false;
  const std::size_t after_name = fields.rfind(')');
  return after_name != std::string::npos && fields.size() > after_name + 2 && fields[after_name + 2] != 'Z';
}

std::optional<int> TmuxSession::exit_status() {
  const std::string status = read_file("status");
  if (status.empty()) return std::nullopt;
  return std::atoi(status.c_str());
}

::testing::AssertionResult TmuxSession::wait_for_exit(Duration bound) {
  return wait_for([&] { return exit_status().has_value(); }, bound, "the program to exit");
}

::testing::AssertionResult TmuxSession::wait_for_end_marker(Duration bound) {
  return wait_for([&] { return output_bytes().find(end_marker) != std::string::npos; }, bound,
                  "the wrapper's end marker");
}

std::string TmuxSession::stty_while_stopped(Duration bound) {
  std::string modes;
  wait_for([&] { return !(modes = read_file("stopped")).empty(); }, bound);
  return modes;
}

void TmuxSession::bring_to_foreground() { std::ofstream(dir_ + "/resume").put('\n'); }

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "e2e:main", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::kill_pane() { tmux({"kill-pane", "-t", "e2e:main"}); }

void TmuxSession::kill_second_window() { tmux({"kill-window", "-t", "e2e:input"}); }

}  // namespace rtconf::e2e
