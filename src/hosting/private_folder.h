// SPDX-License-Identifier: MIT
#pragma once
// A folder of this user's alone, where a room keeps its socket or its log.

#include <string>

namespace rtconf {

// Makes the folder (mode 0700) when it is missing; false, with a message
// for the user, when what is there is not the user's own, is a symbolic
// link, is not a folder or is open to others in any way.
bool private_folder_ready(const std::string& folder, std::string& error);

}  // namespace rtconf
