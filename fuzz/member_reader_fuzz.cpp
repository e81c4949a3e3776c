// SPDX-License-Identifier: MIT
// Whole streams of packets, as a hostile room would send them, to the
// member's reader on a socket pair: screen updates, bells, ends and bytes
// of any kind. Each turn of the reader takes a bounded number of packets
// and rings once at most, and returns with the rest still waiting (the
// member's wait comes round, with its keys and signals); whatever the
// stream holds ends the member only through its exceptions, and the
// member's copy of the screen stays within the screen.
//
// The input is read as chunks: a kind byte, a length byte, that many bytes.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "member/room_link.h"
#include "sim/virtual_platform.h"
#include "wire/room_protocol.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// One packet of the stream from a chunk: mostly well-formed, so that the
// stream reaches deep, and now and then the raw bytes.
std::string packet_of(std::uint8_t kind, std::string_view bytes) {
  switch (kind % 8) {
    case 0:
    case 1:
      return rtconf::encode_bell();
    case 2: {
      const auto why =
          static_cast<rtconf::RoomEnd>(bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 6);
      return rtconf::encode_room_end(why);
    }
    case 3:
      return std::string(bytes);
    default: {
      rtconf::Console screen;
      rtconf::console_locate(screen, 1 + kind % rtconf::scroll_bottom,
                             1 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 80));
      rtconf::console_put_text(screen, bytes);
      return rtconf::encode_screen_update(screen, screen.damage);
    }
  }
}

bool waiting(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  return poll(&pfd, 1, 0) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return 0;
  const int room = pair[0];
  std::size_t sent = 0;
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::uint8_t kind = data[at];
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::string packet =
        packet_of(kind, std::string_view(reinterpret_cast<const char*>(data + at + 2), length));
    at += 2 + length;
    if (send(room, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) break;
    ++sent;
  }
  rtconf::VirtualPlatform platform;
  rtconf::RoomLink link(platform, pair[1]);
  std::size_t turns = 0;
  try {
    for (;;) {
      const long long presents = platform.presents;
      const int beeps = platform.beeps;
      rtconf::room_link_receive(link);
      ++turns;
      check(static_cast<std::size_t>(platform.presents - presents + (platform.beeps - beeps)) <=
            rtconf::room_packets_per_turn);
      check(platform.beeps - beeps <= 1);
      check(link.mirror.row >= 1 && link.mirror.row <= rtconf::scroll_bottom);
      check(link.mirror.column >= 1 && link.mirror.column <= rtconf::screen_columns + 1);
      if (!waiting(link.fd)) break;
      // A turn that leaves packets waiting took a whole turn's worth.
      check(turns * rtconf::room_packets_per_turn <= sent);
    }
  } catch (const rtconf::ProgramEnded&) {
  } catch (const std::runtime_error&) {  // refused, stopped, or unreadable: said and left
  }
  check(turns <= sent / rtconf::room_packets_per_turn + 1);
  close(room);
  close(pair[1]);
  return 0;
}
