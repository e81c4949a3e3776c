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

}  // namespace rtconf::bench
