// SPDX-License-Identifier: MIT
#include "hosting/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "encoding/escaped.h"
#include "messages/catalogue.h"

namespace rtconf {

// Looking without following a link: in /tmp anyone may have put something
// at that name first, and a room must never listen (or log) where others
// can reach or replace its files.
bool private_folder_ready(const std::string& folder, std::string& error) {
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

}  // namespace rtconf
