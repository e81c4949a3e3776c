// SPDX-License-Identifier: MIT
#pragma once
// Where the message catalogues are: found from the program's own place, as
// the packs are.

#include <string>
#include <vector>

namespace rtconf {

// share/locale beside the program's installation, then the build tree's
// locale/ beside its program, then where the build was configured to
// install them.
std::vector<std::string> catalogue_dirs();

}  // namespace rtconf
