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

// Removes `path` and all it holds. A program the test started may still be
// on its way out and write one last file while the folder is being emptied;
// the removal is tried again until the folder is gone, for a bounded time
// (once it is gone, nothing more can be made in it).
inline void remove_folder(const std::string& path) {
  for (int tries = 0; tries < 250; ++tries) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (!std::filesystem::exists(path, error)) return;
    usleep(20000);
  }
  ADD_FAILURE() << "cannot remove the scratch folder " << path;
}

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
    if (!path.empty()) remove_folder(path);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace rtconf::testing
