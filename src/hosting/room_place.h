// SPDX-License-Identifier: MIT
#pragma once
// Where a room's socket lives, and the checks on its folder.

#include <string>
#include <string_view>

namespace rtconf {

// The socket of the room `name`: $XDG_RUNTIME_DIR/rtconf/NAME, or
// /tmp/rtconf-UID/NAME (UID the effective user id) when that is unset, empty
// or not an absolute path. A name holding '/' is a socket path the user
// chose, used as it is, with no check of its folders (sharing with other
// users is then a matter of that file's and its folders' permissions).
// The folder is made with mode 0700 when missing. False, with a message for
// the user (every path in it shown with its control bytes escaped), when the
// folder is not the user's own, is a symbolic link, is not a folder or is
// open to others in any way, or when the name is empty, "." or "..", or the
// path is too long for a socket address.
bool room_socket_path(std::string_view name, std::string& path, std::string& error);

// The folder of the rooms of this user, by name, as above; it may not exist.
std::string room_folder();

}  // namespace rtconf
