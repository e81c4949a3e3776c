// SPDX-License-Identifier: MIT
#include "wire/room_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "wire/socket_address.h"

namespace rtconf {
namespace {

// The folder of the rooms of this user: the runtime folder the session
// manager made for them when there is one (an absolute path only: a relative
// one would move with the working folder), else one of our own in /tmp.
std::string room_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/rtconf";
  return "/tmp/rtconf-" + std::to_string(geteuid());
}

// Makes the folder when it is missing, then looks at what is there without
// following a link: in /tmp anyone may have put something at that name
// first, and a room must never listen where others can reach or replace its
// socket.
bool room_folder_ready(const std::string& folder, std::string& error) {
  const std::string shown = escaped_for_message(folder);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = formatted(tr("cannot make the room's folder '%s': %s"), shown.c_str(), std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) {
    error = formatted(tr("cannot make the room's folder '%s': %s"), shown.c_str(), std::strerror(errno));
  } else if (S_ISLNK(st.st_mode)) {
    error = formatted(tr("the room's folder '%s' is a symbolic link, so it is not used; remove the link "
                         "(rm %s) and rtconf makes a private folder there, or give the room a socket path "
                         "(--room PATH)"),
                      shown.c_str(), escaped_for_message(shell_word(folder)).c_str());
  } else if (!S_ISDIR(st.st_mode)) {
    error = formatted(tr("the room's folder '%s' is not a folder, so it is not used"), shown.c_str());
  } else if (st.st_uid != geteuid()) {
    error = formatted(tr("the room's folder '%s' belongs to another user (uid %u), so it is not used"),
                      shown.c_str(), static_cast<unsigned>(st.st_uid));
  } else if ((st.st_mode & 077) != 0) {
    error = formatted(tr("the room's folder '%s' is open to other users (mode %03o), so it is not used; "
                         "chmod 700 makes it private"),
                      shown.c_str(), static_cast<unsigned>(st.st_mode & 0777));
  } else {
    return true;
  }
  return false;
}

}  // namespace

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
  return chosen || room_folder_ready(folder, error);
}

}  // namespace rtconf
