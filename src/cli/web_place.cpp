// SPDX-License-Identifier: MIT
#include "cli/web_place.h"

#include <string_view>

#include "phrases/pack_files.h"

namespace rtconf {

// Gives pack_directories the program-relative candidates, installation before build tree, together
// with the folder configured at build time.
std::vector<std::string> web_page_dirs() {
  static constexpr std::string_view from_program[] = {RTCONF_WEB_FROM_PROGRAM, RTCONF_WEB_IN_BUILD};
  return pack_directories(from_program, RTCONF_WEB_DIR);
}

}  // namespace rtconf
