// SPDX-License-Identifier: MIT
// rtconf-bench-room: the room of the room benchmark, a process of its own so
// that its CPU time and memory are the room's alone. It is the room that
// `rtconf --room` starts, on a socket the benchmark already listens on.
//
//   rtconf-bench-room FD SPEED SEED

#include <cstdio>
#include <cstdlib>

#include "room/run_room.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: rtconf-bench-room LISTEN_FD SPEED SEED\n");
    return 2;
  }
  rtconf::RoomChoices choices;
  choices.speed = std::strtod(argv[2], nullptr);
  choices.conference.seed = std::strtod(argv[3], nullptr);
  return rtconf::run_room(std::atoi(argv[1]), choices);
}
