// SPDX-License-Identifier: MIT
#include "phrases/pack_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "phrases/pack_encoding.h"
#include "phrases/phrase_layout.h"
#include "phrases/phrase_problems.h"
#include "phrases/phrase_source.h"

namespace rtconf {

namespace {

constexpr std::string_view pack_suffix = ".txt";

bool is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file --phrases can read: regular (through any links) and no larger than
// a source may be. What --list-phrases lists and what a pack name finds first.
bool is_usable_pack_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         static_cast<std::size_t>(st.st_size) <= phrase_source_limit;
}

// Something is there by that name, if only a link that leads nowhere.
bool something_there(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A pack name is a plain file name: nothing that leads out of the folder.
bool is_pack_name(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

bool read_all(int fd, std::string& text) {
  char buffer[65536];
  while (text.size() <= phrase_source_limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::string too_large(std::size_t size) {
  return formatted(tr("too large for a phrase source (%zu bytes or more, at most %zu)"), size,
                   phrase_source_limit);
}

}  // namespace

bool phrase_file_read(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking, so that a FIFO given by mistake cannot hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = tr("a directory, not a phrase source");
  } else if (!S_ISREG(st.st_mode)) {
    error = tr("not a regular file");
  } else if (static_cast<std::size_t>(st.st_size) > phrase_source_limit) {
    error = too_large(static_cast<std::size_t>(st.st_size));
  } else if (!read_all(fd, text)) {
    error = std::strerror(errno);
  } else if (text.size() > phrase_source_limit) {
    error = too_large(text.size());  // it grew while being read
  } else {
    ok = true;
  }
  ::close(fd);
  return ok;
}

// A pack name finds the first usable file of that name in the folders; a
// name or path with nothing usable behind it is still the file found, so
// that reading it says why it cannot be used (a directory, a FIFO, a link
// in a loop) rather than that there is no such pack.
std::string phrase_pack_path(std::string_view name_or_path, std::span<const std::string> dirs) {
  const std::string path(name_or_path);
  if (is_regular_file(path)) return path;
  std::vector<std::string> candidates;
  if (is_pack_name(name_or_path))
    for (const std::string& dir : dirs) candidates.push_back(dir + "/" + path + std::string(pack_suffix));
  for (const std::string& candidate : candidates)
    if (is_usable_pack_file(candidate)) return candidate;
  for (const std::string& candidate : candidates)
    if (something_there(candidate)) return candidate;
  return something_there(path) ? path : std::string();
}

std::vector<std::string> pack_directories(std::span<const std::string_view> relative_to_program,
                                          std::string_view configured) {
  std::vector<std::string> dirs;
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string program(self, static_cast<std::size_t>(n));
    program.erase(program.rfind('/') + 1);
    // The program's own path has no links in it, so `..` can be taken off
    // by the letter: /usr/local/bin/../share is /usr/local/share.
    for (const std::string_view relative : relative_to_program)
      dirs.push_back(std::filesystem::path(program + std::string(relative)).lexically_normal().string());
  }
  if (!configured.empty()) dirs.emplace_back(configured);
  return dirs;
}

std::string user_pack_directory(const char* xdg_data_home, const char* home) {
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/')
    return std::string(xdg_data_home) + "/rtconf/phrases";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/rtconf/phrases";
  return {};
}

std::vector<InstalledPack> installed_packs(std::span<const std::string> dirs) {
  std::vector<InstalledPack> packs;
  for (const std::string& dir : dirs) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) continue;
    std::vector<InstalledPack> here;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view file = entry->d_name;
      if (!file.ends_with(pack_suffix) || !is_pack_name(file)) continue;
      const std::string name(file.substr(0, file.size() - pack_suffix.size()));
      if (std::any_of(packs.begin(), packs.end(), [&](const InstalledPack& p) { return p.name == name; }))
        continue;
      // Only what --phrases NAME can then read.
      const std::string path = dir + "/" + std::string(file);
      std::string text, error;
      if (!is_usable_pack_file(path) || !phrase_file_read(path, text, error)) continue;
      InstalledPack pack{name, compile_phrase_source(pack_text_as_utf8(std::move(text)).utf8).title, dir};
      here.push_back(std::move(pack));
    }
    ::closedir(folder);
    std::sort(here.begin(), here.end(),
              [](const InstalledPack& a, const InstalledPack& b) { return a.name < b.name; });
    packs.insert(packs.end(), here.begin(), here.end());
  }
  return packs;
}

namespace {

// Without folders the argument is the path itself.
std::string pack_path_for(std::string_view name_or_path, std::span<const std::string> dirs) {
  return dirs.empty() ? std::string(name_or_path) : phrase_pack_path(name_or_path, dirs);
}

// Reads the pack found at `path` (empty when none was found for `name_or_path`).
bool read_pack_at(const std::string& path, std::string_view name_or_path, std::string& text,
                  std::string& report) {
  if (path.empty()) {
    report = formatted(tr("%s: no such phrase pack: not a file, nor the name of a pack in the pack folders "
                          "(see --list-phrases)"),
                       escaped_for_message(name_or_path).c_str()) +
             "\n";
    return false;
  }
  std::string error;
  if (!phrase_file_read(path, text, error)) {
    report = escaped_for_message(path) + ": " + error + "\n";
    return false;
  }
  return true;
}

}  // namespace

bool phrase_pack_file(std::string_view name_or_path, std::span<const std::string> dirs, std::string& text,
                      std::string& report) {
  return read_pack_at(pack_path_for(name_or_path, dirs), name_or_path, text, report);
}

bool phrase_pack_check(std::string_view name_or_path, std::span<const std::string> dirs, PackCheck& check,
                       bool lay_out_lines) {
  check.path = pack_path_for(name_or_path, dirs);
  std::string raw;
  if (!read_pack_at(check.path, name_or_path, raw, check.report)) return false;
  PackText text = pack_text_as_utf8(raw);
  check.read_as_cp932 = text.read_as == PackEncoding::cp932;
  PhraseCompilation compiled = compile_phrase_source(text.utf8, lay_out_lines);
  const bool foreign = text.read_as == PackEncoding::other;
  if (foreign || text.read_as == PackEncoding::broken_utf8)
    check.report = not_utf8_advice(raw, check.path) + "\n";
  if (compiled.problems.total > 0) {
    // In another encoding every line is a fault: after the advice, the first
    // one shows what it means and the rest are only counted.
    check.report += problems_report(check.path, compiled.problems, foreign ? 1 : problems_shown);
    return false;
  }
  if (compiled.warnings.total > 0) check.warnings = warnings_report(check.path, compiled.warnings);
  check.store = std::move(compiled.store);
  check.title = std::move(compiled.title);
  check.forum = std::move(compiled.forum);
  check.records = static_cast<int>(last_record_id - first_record_id + 1);
  return true;
}

bool phrase_pack_load(std::string_view name_or_path, std::span<const std::string> dirs, std::string& store,
                      std::string& report) {
  PackCheck check;
  if (!phrase_pack_check(name_or_path, dirs, check)) {
    report = std::move(check.report);
    return false;
  }
  store = std::move(check.store);
  return true;
}

}  // namespace rtconf
