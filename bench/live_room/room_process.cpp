// SPDX-License-Identifier: MIT
#include "live_room/room_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "hosting/room_socket.h"

// Runs a room as a child process on a socket the benchmark has opened for it. room_process_start
// makes a folder, listens in it, and spawns the program with the socket as descriptor 3;
// room_process_finish waits for the exit, kills the room past the limit, and removes the folder.
// RoomProcess carries the state between them: a negative pid means no child to wait for, an empty
// folder name nothing to remove.
extern char** environ;

namespace rtconf::bench {

namespace {

// The descriptor the room finds its socket on.
constexpr int room_listen_fd = 3;

// %g keeps six significant digits: 16 becomes "16" and 0.5 becomes "0.5", but 1234567 becomes
// "1.23457e+06".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// rmdir takes only an empty folder, so the socket and its lock file go first. Clearing the name
// makes a second call do nothing.
void remove_folder(RoomProcess& room) {
  if (room.folder.empty()) return;
  unlink(room.path.c_str());
  unlink((room.path + ".lock").c_str());
  rmdir(room.folder.c_str());
  room.folder.clear();
}

// posix_spawn, which is safe beside the other threads of the report; the
// listening socket is the one descriptor it passes on.
bool spawn_room(RoomProcess& room, const std::string& program, int listen_fd, double speed, double seed,
                std::string& error) {
  std::vector<std::string> args = {program, std::to_string(room_listen_fd), number(speed), number(seed)};
  // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
  // returns; the null ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, listen_fd, room_listen_fd);
  const int failure = posix_spawn(&room.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so failure and not errno is what strerror gets
  // below.
  if (failure == 0) return true;
  room.pid = -1;
  error = "cannot start " + program + ": " + std::strerror(failure);
  return false;
}

}  // namespace

bool room_process_start(RoomProcess& room, const std::string& program, double speed, double seed,
                        std::string& error) {
  char folder[] = "/tmp/rtconf-bench-room-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    error = std::string("mkdtemp: ") + std::strerror(errno);
    return false;
  }
  room.folder = folder;
  room.path = room.folder + "/room";
  int fd = -1;
  bool taken = false;
  if (!room_listen(room.path, fd, taken, error)) {
    if (error.empty()) error = "a room already listens at " + room.path;
    remove_folder(room);
    return false;
  }
  // Above the descriptor the room takes it on, so that dup2 always makes a
  // copy without close-on-exec.
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, room_listen_fd + 1);
  close(fd);
  const bool started = high >= 0 && spawn_room(room, program, high, speed, seed, error);
  if (high < 0) error = std::string("fcntl: ") + std::strerror(errno);
  if (high >= 0) close(high);
  if (!started) remove_folder(room);
  return started;
}

bool room_process_finish(RoomProcess& room, std::chrono::milliseconds limit, std::string& error) {
  if (room.pid < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(room.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  bool ok = true;
  if (done == 0) {
    kill(room.pid, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait ends soon, and it reaps the child that would
    // otherwise stay a zombie.
    waitpid(room.pid, &status, 0);
    error = "the room did not end when its last member left";
    ok = false;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = WIFSIGNALED(status) ? "the room died of signal " + std::to_string(WTERMSIG(status))
                                : "the room exited with " + std::to_string(WEXITSTATUS(status));
    ok = false;
  }
  room.pid = -1;
  remove_folder(room);
  return ok;
}

}  // namespace rtconf::bench
