// SPDX-License-Identifier: MIT
#pragma once
// A live room with many members and no terminals: how soon a member's line
// is on every screen, and what the room process costs.

#include <string>
#include <vector>

namespace rtconf::bench {

struct RoomPlan {
  int members = 50;  // all of them sign on and read
  // Members that type a timed line, one each, in turn. The crowd's seven
  // turns after each line take some 2.5 s even at the fastest pace, so not
  // every member does, to keep the run short.
  int timed_lines = 30;
  double cpu_seconds = 10;  // how long the CPU is watched while the crowd types
  int busy_lines = 20;      // lines timed while the crowd is typing, after that window
};

struct RoomFigures {
  bool ok = false;
  std::string error;
  std::vector<double> line_ms;       // Enter to the line on every member's screen, one per timed line
  std::vector<double> busy_line_ms;  // the same, each typed while the crowd was typing a line
  double typing_cpu = 0;             // CPU seconds per wall second while the crowd typed at the normal pace
  double cpu_seconds = 0;            // the wall time that was measured over
  int prompts = 0;                   // lines members typed meanwhile to keep the crowd talking
  long rss_kib = 0;                  // VmRSS once every member has signed on
  long peak_rss_kib = 0;             // VmHWM after the timed lines
  double seconds = 0;                // wall time of the whole workload
};

// `room_program` is rtconf-bench-room.
RoomFigures measure_room(const std::string& room_program, const RoomPlan& plan);

}  // namespace rtconf::bench
