// SPDX-License-Identifier: MIT
#include "hosting/room_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "encoding/escaped.h"
#include "hosting/private_folder.h"
#include "hosting/socket_address.h"
#include "messages/catalogue.h"

namespace rtconf {

// The runtime folder the session manager made for the user when there is
// one (an absolute path only: a relative one would move with the working
// folder), else one of our own in /tmp.
std::string room_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/rtconf";
  return "/tmp/rtconf-" + std::to_string(geteuid());
}

bool room_socket_path(std::string_view name, std::string& path, std::string& error) {
  const std::string shown = escaped_for_message(name);
  if (name.empty()) {
    error = tr("the room needs a name (or a socket path holding '/')");
    return false;
  }
  if (name == "." || name == "..") {
    error = formatted(tr("'%s' cannot be the name of a room"), shown.c_str());
    return false;
  }
  const bool chosen = name.find('/') != std::string_view::npos;
  const std::string folder = chosen ? std::string() : room_folder();
  path = chosen ? std::string(name) : folder + "/" + std::string(name);
  if (path.size() > socket_path_limit) {
    error = formatted(tr("the room's socket path '%s' is too long (%zu bytes, at most %zu)"),
                      escaped_for_message(path).c_str(), path.size(), socket_path_limit);
    return false;
  }
  return chosen || private_folder_ready(folder, error);
}

}  // namespace rtconf
