// SPDX-License-Identifier: MIT
#include "hosting/room_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "hosting/scratch_folder.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;

// The umask decides who may reach a shared socket; the lock follows it, and
// a read bit never stands without its write bit.
TEST(RoomLock, OnlyThoseWhoMayWriteMayOpenIt) {
  struct Case {
    mode_t umask_bits, lock_mode;
  };
  // Group or others get read and write together, and only if the umask leaves them write. Umask
  // 022 would turn a plain 0666 into 0644, readable but not writable, so 0600 is expected; 002
  // leaves the group its write bit and gives 0660.
  for (const Case c : {Case{022, 0600}, Case{077, 0600}, Case{007, 0660}, Case{002, 0660}, Case{000, 0666},
                       Case{027, 0600}}) {
    ScratchFolder scratch;
    const mode_t before = umask(c.umask_bits);
    std::string error;
    const int fd = room_lock(scratch / "room", error);
    // The umask belongs to the whole process, so it is put back before any ASSERT can return from
    // the test.
    umask(before);
    ASSERT_GE(fd, 0) << error;
    struct stat st {};
    ASSERT_EQ(stat((scratch / "room.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.lock_mode) << "umask " << std::oct << c.umask_bits;
    close(fd);
  }
}

TEST(RoomLock, ALockOfOursThatOthersCouldReadIsPutRight) {
  ScratchFolder scratch;
  const std::string lock = scratch / "room.lock";
  // One check covers both calls: if open fails it gives -1, and close(-1) fails as well.
  ASSERT_EQ(close(open(lock.c_str(), O_CREAT | O_WRONLY, 0644)), 0);
  // The mode given to open is cut down by the umask, but chmod's is not, so this makes sure the
  // file starts at 0644.
  ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
  std::string error;
  const int fd = room_lock(scratch / "room", error);
  ASSERT_GE(fd, 0) << error;
  struct stat st {};
  ASSERT_EQ(stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  close(fd);
}

TEST(RoomLock, ALockHeldByAnotherIsGivenUpOnInTime) {
  ScratchFolder scratch;
  std::string error;
  // The holder's descriptor stays open during the second call, which must then fail even though
  // both come from the same process.
  const int holder = room_lock(scratch / "room", error);
  ASSERT_GE(holder, 0) << error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(room_lock(scratch / "room", error, 50ms), -1);
  // The bound is far above the 50 ms asked for, so a slow machine passes and an endless wait does
  // not.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // 50 ms is 0.05 seconds, which the message gives to one decimal as 0.1.
  EXPECT_NE(error.find("room.lock' has been held by another program for 0.1 seconds"), std::string::npos)
      << error;
  // Closing the descriptor is enough to free the lock, as the next call shows by getting it.
  close(holder);
  const int after = room_lock(scratch / "room", error, 50ms);
  EXPECT_GE(after, 0) << error;
  close(after);
}

// A FIFO once kept every start waiting in open() for ever.
TEST(RoomLock, WhatIsNotAPlainFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    const char* make;
    const char* message;
  };
  for (const Case c :
       {Case{"a FIFO", "mkfifo room.lock", "room.lock' is not a plain file"},
        Case{"a folder", "mkdir room.lock", "room.lock': Is a directory"},
        Case{"a link", "touch target && ln -s target room.lock", "room.lock': Too many levels"}}) {
    ScratchFolder scratch;
    ASSERT_EQ(std::system(("cd '" + scratch.path + "' && " + c.make).c_str()), 0);
    struct stat before {};
    // lstat looks at the link itself; stat would follow it and report the target.
    ASSERT_EQ(lstat((scratch / "room.lock").c_str(), &before), 0);
    std::string error;
    EXPECT_EQ(room_lock(scratch / "room", error, 50ms), -1) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    struct stat after {};
    ASSERT_EQ(lstat((scratch / "room.lock").c_str(), &after), 0);
    // st_mode holds the file type as well as the permissions, so a FIFO, folder or link replaced
    // by a plain file would show here.
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
  }
}

// A user who may not join (the socket not theirs to write) cannot open the
// lock, so cannot hold it against the room and its next start.
TEST(RoomLock, AUserWhoMayNotJoinCannotHoldIt) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to another user needs root";
  ScratchFolder scratch;
  // The other user must be able to pass through the folder; otherwise the open below would fail
  // there and say nothing about the lock's own mode.
  ASSERT_EQ(chmod(scratch.path.c_str(), 0755), 0);
  const mode_t before = umask(022);
  std::string error;
  const int fd = room_lock(scratch / "room", error);
  umask(before);
  ASSERT_GE(fd, 0) << error;
  // The parent lets go first, so a failed flock in the child could not be put down to the parent
  // still holding the lock.
  close(fd);
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. Exit code 2 means the switch failed, 1 that the lock was taken, 0 that it was
    // not.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int reader = open((scratch / "room.lock").c_str(), O_RDONLY);
    if (reader >= 0 && flock(reader, LOCK_EX | LOCK_NB) == 0) _exit(1);
    // _exit ends the child without running destructors or exit handlers, which belong to the
    // parent's test run.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user held the lock: " << status;
}

}  // namespace
}  // namespace rtconf
