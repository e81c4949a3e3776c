// SPDX-License-Identifier: MIT
#pragma once
// What /proc says about a running process: CPU time used and peak memory.

#include <sys/types.h>

#include <cstdint>

namespace rtconf::bench {

// CPU time the process has used so far, in nanoseconds: from schedstat,
// which counts in nanoseconds, else from stat's clock ticks. -1 when gone.
std::int64_t process_cpu_ns(pid_t pid);

// The peak resident set of the process's current image in KiB (VmHWM), -1
// when unknown: a check on wait4's figure, which Linux may also fold the
// forked harness's pages into.
long process_peak_rss_kib(pid_t pid);

// A "kB" line of /proc/PID/status (VmRSS, VmHWM, ...) in KiB, -1 when unknown.
long process_status_kib(pid_t pid, const char* field);

}  // namespace rtconf::bench
