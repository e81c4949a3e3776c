// SPDX-License-Identifier: MIT
#pragma once
// A live room with browser pages through the web door: how soon a line
// typed by a member is on every page, and what the door costs.

#include <string>
#include <vector>

namespace rtconf::bench {

struct WebPlan {
  int pages = 10;
  int timed_lines = 20;
  double cpu_seconds = 10;  // how long the door's CPU is watched while the crowd types
};

struct WebFigures {
  bool ok = false;
  std::string error;
  std::vector<double> line_ms;  // Enter in the member to the line's bytes at every page
  double typing_cpu = 0;        // the door's CPU seconds per wall second while the crowd typed
  long rss_before_kib = 0;      // the door's VmRSS with no page
  long rss_pages_kib = 0;       // and with every page signed on
  double seconds = 0;
};

// `rtconf` runs the door, `room_program` (rtconf-bench-room) the room.
WebFigures measure_web(const std::string& rtconf, const std::string& room_program, const WebPlan& plan);

}  // namespace rtconf::bench
