// SPDX-License-Identifier: MIT
#pragma once
// A whole file's bytes, for tests that read back what was written or load a
// pack as it ships.

#include <fstream>
#include <sstream>
#include <string>

namespace rtconf::testing {

// Empty when the file cannot be read.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rtconf::testing
