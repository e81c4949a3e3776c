// SPDX-License-Identifier: MIT
#pragma once
// What the room socket tests share: a private folder of their own, the
// runtime and state folder variables set for one test and put back after
// it, and a bounded wait on a descriptor.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace rtconf::testing {

// A fresh folder, removed with all it holds at the end. Short, since a
// socket path must fit in 107 bytes.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string name = ::testing::TempDir() + "rtconf-wire-XXXXXX";
    if (mkdtemp(name.data()) != nullptr) path = name;
    EXPECT_FALSE(path.empty()) << "cannot make a scratch folder";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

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

// A scratch folder that is also the state folder, where a started room
// keeps its log, for the length of a test.
struct ScratchStateFolder : ScratchFolder {
  StateFolderVariable variable;
  ScratchStateFolder() { variable.set(path); }
  std::string log_of(const std::string& name) const { return path + "/rtconf/" + name + ".log"; }
};

// Whether `fd` becomes readable within the bound: a test never waits longer
// than this on a room, however busy the machine.
inline bool readable_soon(int fd) {
  constexpr int bound_ms = 20000;
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, bound_ms) == 1;
}

}  // namespace rtconf::testing
