// SPDX-License-Identifier: MIT
#include "hosting/room_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "hosting/room_lock.h"
#include "hosting/room_socket.h"
#include "hosting/scratch_folder.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;

using testing::readable_soon;
using testing::ScratchFolder;
using testing::ScratchStateFolder;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool same_file(int fd, const std::string& path) {
  struct stat file {
  }, st{};
  return stat(path.c_str(), &file) == 0 && fstat(fd, &st) == 0 && st.st_ino == file.st_ino &&
         st.st_dev == file.st_dev;
}

bool is_dev_null(int fd) {
  struct stat null {
  }, st{};
  return stat("/dev/null", &null) == 0 && fstat(fd, &st) == 0 && st.st_rdev == null.st_rdev &&
         S_ISCHR(st.st_mode);
}

// The pipe a descriptor number stands for, if any: the number alone may
// have been taken again by the room's own files.
ino_t pipe_of(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) ? st.st_ino : 0;
}

// What the room's process finds about itself, as one line.
std::string room_process_report(pid_t starter_session, int starter_fd, ino_t starter_pipe,
                                const std::string& log_path) {
  sigset_t blocked;
  sigprocmask(SIG_SETMASK, nullptr, &blocked);
  struct sigaction usr2 {};
  sigaction(SIGUSR2, nullptr, &usr2);
  std::string out;
  out += getsid(0) != starter_session && getsid(0) != getpid() ? "detached" : "in the starter's session";
  out += is_dev_null(0) ? ", input /dev/null" : ", input kept";
  out += same_file(1, log_path) && same_file(2, log_path) ? ", output to the log" : ", output kept";
  out += pipe_of(starter_fd) != starter_pipe ? ", closed" : ", starter's fd open";
  out += sigismember(&blocked, SIGUSR1) ? ", mask kept" : ", no mask";
  out += usr2.sa_handler == SIG_DFL ? ", defaults" : ", dispositions kept";
  return out + " " + std::to_string(getpid());
}

// A room that takes one member, tells them what it found, and ends when
// they hang up.
int one_member_room(int listen_fd, RoomLog& log, pid_t starter_session, int starter_fd, ino_t starter_pipe) {
  const std::string report = room_process_report(starter_session, starter_fd, starter_pipe, log.path);
  if (!readable_soon(listen_fd)) return 1;
  const int member = accept(listen_fd, nullptr, nullptr);
  if (member < 0) return 1;
  send(member, report.data(), report.size(), MSG_NOSIGNAL);
  char byte;
  if (readable_soon(member)) (void)recv(member, &byte, 1, 0);
  close(member);
  return 0;
}

// The caller's signal state, changed for a test and put back after it.
struct ChangedSignals {
  sigset_t mask{};
  struct sigaction usr2 {};
  ChangedSignals() {
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigprocmask(SIG_BLOCK, &usr1, &mask);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignore, &usr2);
  }
  ~ChangedSignals() {
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGUSR2, &usr2, nullptr);
  }
};

TEST(RoomStart, TheRoomRunsDetachedAndRemovesItsSocketWhenItEnds) {
  ScratchStateFolder scratch;
  const std::string path = scratch / "room";
  ChangedSignals changed;
  int starter_fds[2];
  ASSERT_EQ(pipe(starter_fds), 0);
  const pid_t session = getsid(0);
  const int starter_fd = starter_fds[0];
  const ino_t starter_pipe = pipe_of(starter_fd);
  std::string error;
  ASSERT_TRUE(room_start(
      path,
      [&](int listen_fd, RoomLog& log) {
        return one_member_room(listen_fd, log, session, starter_fd, starter_pipe);
      },
      error))
      << error;
  close(starter_fds[0]);
  close(starter_fds[1]);

  int member = -1;
  ASSERT_EQ(room_connect(path, member, error), RoomConnect::connected) << error;
  ASSERT_TRUE(readable_soon(member));
  char packet[256];
  const ssize_t got = recv(member, packet, sizeof packet, 0);
  ASSERT_GT(got, 0);
  const std::string report(packet, static_cast<std::size_t>(got));
  const std::string found = report.substr(0, report.rfind(' '));
  EXPECT_EQ(found, "detached, input /dev/null, output to the log, closed, no mask, defaults");

  // A descriptor that becomes readable when the room's process ends (it is
  // nobody's child here, so there is no waiting for it).
  const int room =
      static_cast<int>(syscall(SYS_pidfd_open, std::stoi(report.substr(report.rfind(' ') + 1)), 0));
  ASSERT_GE(room, 0);
  close(member);
  ASSERT_TRUE(readable_soon(room)) << "the room did not end when its member left";
  close(room);
  struct stat st {};
  EXPECT_NE(lstat(path.c_str(), &st), 0) << "the room left its socket behind";
  EXPECT_NE(slurp(scratch.log_of("room")).find("listening at '" + path + "' as process "), std::string::npos);
}

TEST(RoomStart, ARoomAlreadyThereIsJoinedNotReplaced) {
  ScratchStateFolder scratch;
  const std::string path = scratch / "room";
  int listen_fd = -1;
  bool taken = false;
  std::string error;
  ASSERT_TRUE(room_listen(path, listen_fd, taken, error)) << error;
  struct stat before {
  }, after{};
  ASSERT_EQ(lstat(path.c_str(), &before), 0);
  EXPECT_TRUE(room_start(
      path, [](int, RoomLog&) { return 0; }, error))
      << error;
  ASSERT_EQ(lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  close(listen_fd);
}

TEST(RoomStart, ARoomThatCannotListenSaysWhy) {
  ScratchStateFolder scratch;
  const std::string path = scratch / "missing/room";
  std::string error;
  EXPECT_FALSE(room_start(
      path, [](int, RoomLog&) { return 0; }, error));
  EXPECT_NE(error.find("missing/room.lock': "), std::string::npos) << error;
}

// A starter that stops waiting (here the lock is held past its patience)
// leaves nothing: the room, once it gets there, finds nobody to tell and
// goes without its socket. Run where the room's process, orphaned, comes
// back to be waited for.
TEST(RoomStart, AStartThatTimesOutLeavesNoProcessAndNoSocket) {
  ScratchStateFolder scratch;
  const std::string path = scratch / "room";
  const pid_t tester = fork();
  if (tester == 0) {
    alarm(20);
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) _exit(10);
    std::string error;
    const int lock = room_lock(path, error);
    if (lock < 0) _exit(11);
    if (room_start(
            path, [](int, RoomLog&) { return 0; }, error, RoomStartLimits{100ms, 10s}))
      _exit(12);
    if (error.find("did not start within 0.1 seconds") == std::string::npos) _exit(13);
    close(lock);
    int status = 0;
    while (wait(&status) > 0) {
    }
    struct stat st {};
    _exit(lstat(path.c_str(), &st) == 0 ? 14 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(tester, &status, 0), tester);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_NE(slurp(scratch.log_of("room")).find("stopped waiting for it"), std::string::npos);
}

TEST(RoomStart, TheLogIsKeptWhereTheStateFolderSays) {
  ScratchStateFolder scratch;
  const std::string path = scratch / "room";
  std::string error;
  ASSERT_TRUE(room_start(
      path,
      [](int, RoomLog& log) {
        room_log_write(log, "from the room", 0);
        return 0;
      },
      error))
      << error;
  struct stat folder {};
  ASSERT_EQ(stat((scratch.path + "/rtconf").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // The room may still be writing: wait for its last line, within the bound.
  const std::string log = scratch.log_of("room");
  for (int i = 0; i < 2000 && slurp(log).find("from the room") == std::string::npos; ++i) usleep(10'000);
  EXPECT_NE(slurp(log).find("from the room"), std::string::npos) << slurp(log);
}

TEST(RoomStart, AStateFolderOpenToOthersIsRefusedBeforeAnyRoomStarts) {
  ScratchStateFolder scratch;
  ASSERT_EQ(mkdir((scratch.path + "/rtconf").c_str(), 0777), 0);
  ASSERT_EQ(chmod((scratch.path + "/rtconf").c_str(), 0777), 0);
  std::string error;
  EXPECT_FALSE(room_start(
      scratch / "room", [](int, RoomLog&) { return 0; }, error));
  EXPECT_NE(error.find("is open to other users"), std::string::npos) << error;
  struct stat st {};
  EXPECT_NE(lstat((scratch / "room").c_str(), &st), 0);
}

#if defined(__SANITIZE_ADDRESS__)
#define ROOM_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROOM_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef ROOM_TEST_LEAK_CHECK
[[gnu::noinline]] int* lost_memory() { return new int[64]; }

// The room's process ends with _exit, as a fork must; the sanitizer build
// checks it for leaks first, and the report lands in the room's log.
TEST(RoomStart, TheSanitizerBuildChecksTheRoomForLeaks) {
  ScratchStateFolder scratch;
  std::string error;
  ASSERT_TRUE(room_start(
      scratch / "room",
      [](int, RoomLog&) {
        int* volatile lost = lost_memory();
        lost = nullptr;
        return lost == nullptr ? 0 : 1;
      },
      error))
      << error;
  const std::string log = scratch.log_of("room");
  for (int i = 0; i < 2000 && slurp(log).find("detected memory leaks") == std::string::npos; ++i)
    usleep(10'000);
  EXPECT_NE(slurp(log).find("detected memory leaks"), std::string::npos) << slurp(log);
}
#endif

}  // namespace
}  // namespace rtconf
