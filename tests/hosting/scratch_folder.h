// SPDX-License-Identifier: MIT
#pragma once
// What the room socket tests share: a private folder of their own, the
// runtime and state folder variables set for one test and put back after
// it, a bounded wait on a descriptor, and a room that takes no call.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace rtconf::testing {

// An environment variable set for the length of a test and put back after
// it.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;
  ~SavedVariable() { set(saved_); }
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

struct RuntimeFolderVariable : SavedVariable {
  RuntimeFolderVariable() : SavedVariable("XDG_RUNTIME_DIR") {}
};
struct StateFolderVariable : SavedVariable {
  StateFolderVariable() : SavedVariable("XDG_STATE_HOME") {}
};

// Whether `fd` becomes readable within the bound: a test never waits longer
// than this on a room, however busy the machine.
inline bool readable_soon(int fd) {
  constexpr int bound_ms = 20000;
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, bound_ms) == 1;
}

// A room that takes no call, as a stopped one soon is: a socket listening
// at `path` whose queue of callers is full. `fds` gets the listener first,
// then the callers in the queue; the caller closes them.
inline void full_room(const std::string& path, std::vector<int>& fds) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const auto* to = reinterpret_cast<const sockaddr*>(&address);
  fds.push_back(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  ASSERT_EQ(bind(fds[0], to, sizeof address), 0);
  ASSERT_EQ(listen(fds[0], 0), 0);
  for (int caller = 0; caller < 64; ++caller) {
    fds.push_back(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connect(fds.back(), to, sizeof address) != 0) {
      ASSERT_EQ(errno, EAGAIN);
      return;
    }
  }
  FAIL() << "the queue never filled";
}

// A scratch folder that is also the state folder, where a started room
// keeps its log, for the length of a test. The rooms that logged there are
// waited for before it goes: one still removing its socket would otherwise
// race the folder's removal and leave it behind.
struct ScratchStateFolder : ScratchFolder {
  StateFolderVariable variable;
  ScratchStateFolder() { variable.set(path); }
  ~ScratchStateFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path + "/rtconf", ignored))
      if (entry.path().extension() == ".log") wait_for_rooms_of(entry.path());
  }
  std::string log_of(const std::string& name) const { return path + "/rtconf/" + name + ".log"; }

 private:
  static void wait_for_rooms_of(const std::filesystem::path& log) {
    std::ifstream in(log);
    const std::string marker = "as process ";
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      const int room =
          static_cast<int>(syscall(SYS_pidfd_open, std::atoi(line.c_str() + at + marker.size()), 0));
      if (room < 0) continue;  // gone already
      EXPECT_TRUE(readable_soon(room)) << "a room started in the test did not end";
      close(room);
    }
  }
};

}  // namespace rtconf::testing
