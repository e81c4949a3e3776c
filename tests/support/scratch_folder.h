// SPDX-License-Identifier: MIT
#pragma once
// A folder of the test's own: made fresh under the temporary directory and
// removed, with all it holds, when the test's scope ends, whether the test
// passed, failed or stopped at a fatal assertion. Every file a test writes
// goes in one, never under a fixed name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace rtconf::testing {

// The name is short, since a socket path made in it must fit in 107 bytes.
struct ScratchFolder {
  std::string path;
  explicit ScratchFolder(const char* prefix = "rtconf-") {
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (mkdtemp(name.data()) != nullptr) path = name;
    EXPECT_FALSE(path.empty()) << "cannot make a scratch folder";
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace rtconf::testing
