// SPDX-License-Identifier: MIT
#pragma once
// The same key scripts through GNU readline (bash's read -e) on a
// pseudo-terminal, as a yardstick for the line editor's bytes.

#include <optional>
#include <string>
#include <vector>

namespace rtconf::bench {

// The bytes readline writes for `keys`, sent one at a time, each once the
// answer to the last has come; nothing when bash is not there.
std::optional<std::size_t> readline_bytes(const std::vector<std::string>& keys);

}  // namespace rtconf::bench
