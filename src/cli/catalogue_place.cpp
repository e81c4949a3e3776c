// SPDX-License-Identifier: MIT
#include "cli/catalogue_place.h"

#include <string_view>

#include "phrases/pack_files.h"

namespace rtconf {

// Hands two build-time paths relative to the program, then a fixed folder, to the phrase packs'
// directory search.
std::vector<std::string> catalogue_dirs() {
  static constexpr std::string_view from_program[] = {RTCONF_LOCALE_FROM_PROGRAM, RTCONF_LOCALE_IN_BUILD};
  return pack_directories(from_program, RTCONF_LOCALE_DIR);
}

}  // namespace rtconf
