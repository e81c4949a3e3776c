// SPDX-License-Identifier: MIT
#include "cli/replay.h"

#include <ctime>

#include "encoding/escaped.h"

namespace rtconf {

namespace {

// A value as one shell word: as it is when plain, else quoted, with every
// byte outside printable ASCII written as \xNN so the log carries none.
std::string shell_value(const std::string& value) {
  const bool plain = !value.empty() && value.find_first_not_of(
                                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789._/-+") == std::string::npos;
  if (plain) return value;
  std::string quoted = "'";
  for (const char c : escaped_for_message(value))
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::uint32_t seed_from_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
                                    now.tv_nsec / 10'000'000);
}

std::string replay_options(const Options& options, std::uint32_t seed) {
  std::string out = "--seed=" + std::to_string(seed) + " --minutes=" + std::to_string(options.minutes);
  if (options.phrases) out += " --phrases=" + shell_value(*options.phrases);
  return out;
}

}  // namespace rtconf
