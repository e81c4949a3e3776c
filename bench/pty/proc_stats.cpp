// SPDX-License-Identifier: MIT
#include "pty/proc_stats.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rtconf::bench {

namespace {

// Reads single figures out of a process's text files under /proc, opening and closing the file on
// each call, so no state is kept between calls. CPU time comes from schedstat first and from stat
// only when that gives nothing; memory figures come from the named lines of status. A file that
// cannot be opened or parsed gives -1, which callers have to tell apart from a real figure.
std::string proc_file(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

std::int64_t cpu_from_schedstat(pid_t pid) {
  std::FILE* f = std::fopen(proc_file(pid, "schedstat").c_str(), "r");
  if (f == nullptr) return -1;
  long long ns = -1;
  if (std::fscanf(f, "%lld", &ns) != 1) ns = -1;
  std::fclose(f);
  return ns;
}

// utime and stime are fields 14 and 15; the command name (field 2) may hold
// blanks, so counting starts after its closing parenthesis.
std::int64_t cpu_from_stat(pid_t pid) {
  std::FILE* f = std::fopen(proc_file(pid, "stat").c_str(), "r");
  if (f == nullptr) return -1;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  // The last parenthesis is sought, because the name itself may contain one.
  const char* after_name = read ? std::strrchr(line, ')') : nullptr;
  unsigned long long utime = 0, stime = 0;
  if (after_name == nullptr ||
      std::sscanf(after_name + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
          2)
    return -1;
  const long ticks = sysconf(_SC_CLK_TCK);
  // With 100 ticks a second, one tick is 10,000,000 ns, so 250 ticks give 2.5 s.
  return static_cast<std::int64_t>((utime + stime) *
                                   (1'000'000'000ULL / static_cast<unsigned long long>(ticks)));
}

}  // namespace

std::int64_t process_cpu_ns(pid_t pid) {
  const std::int64_t ns = cpu_from_schedstat(pid);
  return ns >= 0 ? ns : cpu_from_stat(pid);
}

long process_status_kib(pid_t pid, const char* field) {
  std::FILE* f = std::fopen(proc_file(pid, "status").c_str(), "r");
  if (f == nullptr) return -1;
  const std::size_t length = std::strlen(field);
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    // The colon makes the match exact: Cpus_allowed does not take the line of Cpus_allowed_list.
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kib = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return kib;
}

long process_peak_rss_kib(pid_t pid) { return process_status_kib(pid, "VmHWM"); }

}  // namespace rtconf::bench
