// SPDX-License-Identifier: MIT
// Packet sequences from several members to one room on a virtual clock: the
// bytes say who connects, who sends what (a hello, keys, or any bytes at
// all), who hangs up or stops reading, and how far the clock moves. Whatever
// comes, every packet the room sends parses as a room message, what waits
// for a member stays bounded, and the room never takes more members than it
// holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "room/room.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  bool more() const { return pos < size; }
  std::uint8_t next() { return pos < size ? data[pos++] : 0; }
};

struct FuzzMember {
  rtconf::Seat* seat = nullptr;
  bool reading = true;
};

// A hello of this version: the room's own or, now and then, any other.
std::string hello(std::uint8_t version) {
  return rtconf::encode_member_hello(rtconf::hello_of_version(version));
}

constexpr std::size_t most_connections = 64;
// Each round of the room's own steps is bounded, so that one input stays quick.
constexpr int steps_per_advance = 20000;

void read_outboxes(std::vector<FuzzMember>& members) {
  for (FuzzMember& m : members) {
    if (m.seat == nullptr) continue;
    // What waits is bounded: past the bound the room drops it for a whole
    // screen, so it never holds much more than the bound and one screen.
    check(m.seat->outbox_bytes <= rtconf::seat_outbox_limit + 2 * rtconf::room_packet_limit);
    if (!m.reading) continue;
    for (const std::string& packet : m.seat->outbox) check(rtconf::parse_room_message(packet).has_value());
    m.seat->outbox.clear();
    m.seat->outbox_bytes = 0;
  }
}

void settle(rtconf::Room& room, std::vector<FuzzMember>& members) {
  rtconf::room_flush(room);
  read_outboxes(members);
  rtconf::room_sweep(room);
  for (FuzzMember& m : members) {
    const bool kept = std::any_of(room.seats.begin(), room.seats.end(),
                                  [&](const auto& seat) { return seat.get() == m.seat; });
    if (!kept) m.seat = nullptr;
  }
  const auto in = std::count_if(room.seats.begin(), room.seats.end(), [](const auto& s) {
    return s->stage != rtconf::SeatStage::hello && s->stage != rtconf::SeatStage::gone;
  });
  check(in <= rtconf::most_members);
}

void advance(rtconf::Room& room, rtconf::RoomTime& now, rtconf::RoomTime until) {
  for (int i = 0; i < steps_per_advance; ++i) {
    const std::optional<rtconf::RoomTime> due = rtconf::room_advance(room, now);
    if (!due || *due > until) break;
    now = std::max(now, *due);
  }
  now = std::max(now, until);
  rtconf::room_advance(room, now);
}

std::vector<rtconf::Key> keys_from(Bytes& in) {
  std::vector<rtconf::Key> keys;
  const std::size_t count = 1 + in.next() % 24;
  for (std::size_t i = 0; i < count && in.more(); ++i) {
    const std::uint8_t b = in.next();
    // A few bytes stand for what people type most: Enter, a slash, a digit.
    const std::uint8_t lead = b < 16 ? static_cast<std::uint8_t>("\r\r\r/1EeUHA 0x\x7f\x03\x08"[b]) : b;
    const bool double_byte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    keys.push_back(rtconf::Key{lead, double_byte ? in.next() : std::uint8_t{0}});
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtconf::RoomChoices choices;
  choices.conference.seed = 7;
  choices.speed = 16;
  rtconf::Room room(choices, [] { return rtconf::ClockReading{1996, 11, 8, 21 * 360000}; });
  rtconf::RoomTime now{};
  std::vector<FuzzMember> members;
  Bytes in{data, size};
  while (in.more() && !room.over) {
    const std::uint8_t op = in.next();
    FuzzMember* m = members.empty() ? nullptr : &members[in.next() % members.size()];
    rtconf::Seat* seat = m != nullptr ? m->seat : nullptr;
    switch (op % 8) {
      case 0:
        if (members.size() < most_connections) members.push_back({&rtconf::room_add_seat(room, -1, now)});
        break;
      case 1:
        if (seat != nullptr)
          rtconf::room_take_packet(room, *seat,
                                   hello(in.next() < 240 ? rtconf::room_protocol_version : in.next()), now);
        break;
      case 2:
      case 3:
        if (seat != nullptr) {
          const std::vector<rtconf::Key> keys = keys_from(in);
          if (!keys.empty()) rtconf::room_take_packet(room, *seat, rtconf::encode_member_keys(keys), now);
        }
        break;
      case 4: {
        std::string packet;
        for (std::size_t n = in.next() % 32; n > 0 && in.more(); --n) packet += static_cast<char>(in.next());
        if (seat != nullptr) rtconf::room_take_packet(room, *seat, packet, now);
        break;
      }
      case 5:
        advance(room, now, now + std::chrono::milliseconds(50 * (1 + in.next())));
        break;
      case 6:
        if (seat != nullptr) rtconf::room_seat_lost(room, *seat);
        break;
      case 7:
        if (m != nullptr) m->reading = !m->reading;
        break;
    }
    settle(room, members);
  }
  return 0;
}
