// SPDX-License-Identifier: MIT
#include "live_room/room_member.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>

#include "hosting/room_socket.h"
#include "wire/room_protocol.h"

namespace rtconf::bench {

namespace {

// Plays benchmark members against a live room: a member connects and says hello, sends keys as
// packets, and draws the packets it gets back on its own copy of the screen. BenchMember holds the
// state that passes between the calls: drawing sets changed, and an end message or a closed socket
// sets gone. audience_read polls the sockets of a whole room on one thread and turns gone into an
// error.
bool send_packet(BenchMember& member, const std::string& packet, std::string& error) {
  if (send(member.fd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size()))
    return true;
  error = member.handle + ": cannot send to the room: " + std::strerror(errno);
  return false;
}

// One packet from the room; false when it is none the room sends.
bool take_packet(BenchMember& member, std::string_view packet, std::string& error) {
  const std::optional<RoomMessage> message = parse_room_message(packet);
  if (!message) {
    error = member.handle + ": the room sent a packet that does not parse";
    return false;
  }
  if (const auto* update = std::get_if<ScreenUpdateMessage>(&*message)) {
    apply_screen_update(*update, member.screen);
    member.changed = true;
  } else if (std::holds_alternative<RoomEndMessage>(*message)) {
    member.gone = true;
  }
  return true;
}

}  // namespace

bool member_connect(BenchMember& member, const std::string& path, std::string& error) {
  if (room_connect(path, member.fd, error) != RoomConnect::connected) {
    if (error.empty()) error = "no room listens at " + path;
    return false;
  }
  return send_packet(member, encode_member_hello(), error);
}

bool member_type(BenchMember& member, std::string_view ascii, std::string& error) {
  std::vector<Key> keys;
  for (const char c : ascii) keys.push_back(Key{static_cast<std::uint8_t>(c), 0});
  return send_packet(member, encode_member_keys(keys), error);
}

bool member_read(BenchMember& member, std::string& error) {
  // One byte over the limit, so a packet that is too long still measures too long instead of being
  // cut to a legal length.
  std::array<char, room_packet_limit + 1> buffer;
  while (!member.gone) {
    const ssize_t n = recv(member.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    // A hang-up or a failed read is no error here: the call still returns true, and the caller
    // learns of it from gone.
    if (n <= 0) {
      member.gone = true;
      break;
    }
    if (!take_packet(member, std::string_view(buffer.data(), static_cast<std::size_t>(n)), error))
      return false;
  }
  return true;
}

// Each row is searched by itself, so text that wraps onto a second row is not found.
bool member_shows(const BenchMember& member, std::string_view text) {
  for (int row = 1; row <= screen_rows; ++row)
    if (row_text(member.screen.cells, row).find(text) != std::string::npos) return true;
  return false;
}

void member_hang_up(BenchMember& member) {
  if (member.fd >= 0) close(member.fd);
  member.fd = -1;
}

bool audience_read(RoomAudience& audience, std::chrono::milliseconds wait, std::string& error) {
  std::vector<pollfd> fds;
  for (const BenchMember& m : audience.members) fds.push_back({m.fd, POLLIN, 0});
  const int ready = poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) {
    error = std::string("poll: ") + std::strerror(errno);
    return false;
  }
  // A timeout and an interrupted poll both return true with nothing read, so callers loop against
  // deadlines of their own.
  if (ready <= 0) return true;
  audience.last_packet = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < fds.size(); ++i) {
    // Any event counts, not just POLLIN, so a hang-up also reaches member_read and sets gone
    // there.
    if (fds[i].revents == 0) continue;
    BenchMember& m = audience.members[i];
    if (!member_read(m, error)) return false;
    if (m.gone) {
      error = m.handle + ": the room let this member go";
      return false;
    }
  }
  return true;
}

}  // namespace rtconf::bench
