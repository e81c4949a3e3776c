// SPDX-License-Identifier: MIT
#include <vector>

#include "member/join_room.h"
#include "member/room_link.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// The room's socket is watched only while the member runs: the callback
// works on the member's link.
struct Watching {
  explicit Watching(RoomLink& link) : platform(link.platform) {
    platform.watch_input(link.fd, [&link] { room_link_receive(link); });
  }
  ~Watching() { platform.watch_input(-1, {}); }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;
  Platform& platform;
};

}  // namespace

// Keys go to the room as they are read, the ones typed ahead with them in
// one packet; the room's updates come in through the watch meanwhile. The
// terminal's own keys (Ctrl+Z, the break key's stop of typing ahead) stay
// with the platform; the break key itself goes to the room, which runs it.
ProgramEnded run_member(Platform& platform, int room_fd, const MemberHello& hello) {
  RoomLink link{platform, room_fd, {}, {}};
  room_link_send(link, encode_member_hello(hello));
  const Watching watching(link);
  std::vector<Key> keys;
  for (;;) {
    Key key;
    if (!platform.read_key(key)) return ProgramEnded{EndReason::input_ended};
    keys.assign(1, key);
    while (keys.size() < keys_per_packet && platform.key_waiting() && platform.read_key(key))
      keys.push_back(key);
    room_link_send(link, encode_member_keys(keys));
  }
}

}  // namespace rtconf
