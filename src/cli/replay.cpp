// SPDX-License-Identifier: MIT
#include "cli/replay.h"

#include <ctime>

#include "encoding/escaped.h"

namespace rtconf {

std::uint32_t seed_from_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // At 01:02:03.45 local time this is 3723 * 100 + 45 = 372345. The last hundredth before midnight
  // gives 8639999, so the sum fits an int and the seed repeats daily at the same time.
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
                                    now.tv_nsec / 10'000'000);
}

std::string replay_options(const Options& options, std::uint32_t seed) {
  std::string out = "--seed=" + std::to_string(seed) + " --minutes=" + std::to_string(options.minutes);
  if (options.phrases) out += " --phrases=" + shell_word(*options.phrases);
  return out;
}

}  // namespace rtconf
