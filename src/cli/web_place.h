// SPDX-License-Identifier: MIT
#pragma once
// Where the web door's page is: found from the program's own place, as the
// packs are.

#include <string>
#include <vector>

namespace rtconf {

// share/rtconf/web beside the program's installation, then the build tree's
// web/ beside its program, then where the build was configured to install it.
std::vector<std::string> web_page_dirs();

}  // namespace rtconf
