// SPDX-License-Identifier: MIT
#include "web/page_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "web/web_request.h"

namespace rtconf {

namespace {

// Any name without one of these three endings is labelled CSS, so a page file of another kind
// needs its own line here.
std::string_view content_type(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".svg")) return "image/svg+xml";
  return "text/css; charset=utf-8";
}

bool read_whole(const std::string& path, std::string& body) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it still counts as read, with an empty
  // body.
  text << in.rdbuf();
  body = text.str();
  return !in.bad();
}

}  // namespace

bool load_page_files(std::span<const std::string> dirs, std::vector<PageFile>& files, std::string& error) {
  for (const std::string& dir : dirs) {
    std::string index;
    // Finding index.html settles the directory: a later file missing there is an error, not a
    // reason to try the next one, so files of two directories never mix.
    if (!read_whole(dir + "/index.html", index)) continue;
    std::vector<PageFile> loaded;
    for (const std::string_view name : page_file_names) {
      PageFile file{name, content_type(name), {}};
      const std::string path = dir + "/" + std::string(name);
      if (!read_whole(path, file.body)) {
        error = formatted(tr("cannot read %s: %s"), escaped_for_message(path).c_str(), std::strerror(errno));
        return false;
      }
      loaded.push_back(std::move(file));
    }
    // Replaced only once every file is read; a failure leaves the caller's list as it was.
    files = std::move(loaded);
    return true;
  }
  // Names only the last directory tried; back() must not be called on an empty span.
  error = formatted(tr("the web page is not installed (looked in %s)"),
                    dirs.empty() ? "-" : escaped_for_message(dirs.back()).c_str());
  return false;
}

// The pointer is into the vector, so it lasts only while the vector is unchanged; null when no
// name matches exactly.
const PageFile* find_page_file(const std::vector<PageFile>& files, std::string_view name) {
  for (const PageFile& file : files)
    if (file.name == name) return &file;
  return nullptr;
}

}  // namespace rtconf
