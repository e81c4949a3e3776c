// SPDX-License-Identifier: MIT
#pragma once
// Measurements of the real rtconf under a pseudo-terminal.

#include <string>
#include <vector>

namespace rtconf::bench {

// One signed-on session with some chat lines, ended with the break key.
struct SessionFigures {
  bool ok = false;
  std::string error;          // what went wrong when !ok
  double typing_cpu = 0;      // CPU seconds per wall second while the crowd typed
  double idle_cpu = 0;        // the same while the program waited for a line
  double typing_seconds = 0;  // wall time the typing took
  double idle_seconds = 0;
  double bytes_per_visible = 0;  // all output bytes over the visible ones
  std::size_t output_bytes = 0;
  std::size_t line_feeds = 0;  // the renderer scrolls with line feeds
  long peak_rss_kib = 0;       // VmHWM of the program's own image
  long maxrss_kib = 0;         // wait4's ru_maxrss
  std::string output;          // everything the program wrote, for a closer look
};

SessionFigures run_session(const std::string& rtconf_path, int chat_lines, double idle_seconds);

// Wall time from the fork to the handle prompt on the terminal, and from
// the fork to the exit of /bin/true, started the same way in turn.
struct StartupFigures {
  bool ok = false;
  std::string error;
  std::vector<double> rtconf_ms;
  std::vector<double> true_ms;
};

StartupFigures measure_startup(const std::string& rtconf_path, int runs);

// A paste of `bytes` into the input row after sign-on, with the break key
// right behind it: how long until all of it was taken, how long the break
// prompt then took, and the bells it rang.
struct PasteFigures {
  bool ok = false;
  std::string error;
  double absorb_ms = 0;  // from the first byte sent to the last, break key included
  double break_ms = 0;   // from the last byte sent to the break prompt
  long bells = 0;
  std::size_t output_bytes = 0;
};

PasteFigures measure_paste(const std::string& rtconf_path, std::size_t bytes);

}  // namespace rtconf::bench
