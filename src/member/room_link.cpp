// SPDX-License-Identifier: MIT
#include "member/room_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "messages/catalogue.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// Ends the member with `message`, said once the terminal is restored.
[[noreturn]] void leave(const std::string& message) { throw std::runtime_error(message); }

[[noreturn]] void room_closed() { leave(tr("the room has closed")); }

[[noreturn]] void unreadable_packet() { leave(tr("the room sent a packet this version cannot read")); }

[[noreturn]] void room_ended(RoomEnd why) {
  switch (why) {
    case RoomEnd::normal:
      throw ProgramEnded{EndReason::normal};
    case RoomEnd::break_key:
      throw ProgramEnded{EndReason::break_key};
    case RoomEnd::version:
      leave(tr("the room runs another version of rtconf"));
    case RoomEnd::dropped:
      leave(tr("the room let you go: your terminal took nothing for too long"));
    case RoomEnd::full:
      leave(tr("the room is full"));
    case RoomEnd::stopped:
      leave(tr("the room was stopped before the conference ended"));
  }
  unreadable_packet();
}

// A packet of no bytes reads as the end of the stream too; only a hang-up
// is one.
bool room_hung_up(int fd) {
  pollfd pfd{fd, POLLIN | POLLRDHUP, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

void show(RoomLink& link, const RoomMessage& message) {
  if (const auto* update = std::get_if<ScreenUpdateMessage>(&message)) {
    apply_screen_update(*update, link.mirror);
    link.platform.present(link.mirror);
    link.mirror.damage.reset();
  } else if (std::holds_alternative<BellMessage>(message)) {
    link.platform.beep();
  } else if (const auto* line = std::get_if<TranscriptLineMessage>(&message)) {
    link.platform.record_line(line->line);  // to the member's log, if they keep one
  } else {
    room_ended(std::get<RoomEndMessage>(message).why);
  }
}

}  // namespace

void room_link_receive(RoomLink& link) {
  // One byte more than a packet may hold, so that an oversized one shows.
  link.packet.resize(room_packet_limit + 1);
  for (;;) {
    iovec part{link.packet.data(), link.packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    const ssize_t n = recvmsg(link.fd, &header, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == ECONNRESET) room_closed();
    if (n < 0) leave(formatted(tr("cannot receive from the room: %s"), std::strerror(errno)));
    if (n == 0 && room_hung_up(link.fd)) room_closed();
    const auto size = static_cast<std::size_t>(n);
    if ((header.msg_flags & MSG_TRUNC) || size > room_packet_limit) unreadable_packet();
    const std::optional<RoomMessage> message = parse_room_message(std::string_view(link.packet.data(), size));
    if (!message) unreadable_packet();
    show(link, *message);
  }
}

void room_link_send(RoomLink& link, std::string_view packet) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(link.patience_ms);
  for (;;) {
    const ssize_t n = send(link.fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return;  // a packet goes whole or not at all
    if (errno == EINTR) continue;
    if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) {
      room_link_receive(link);  // the room's last word, when it said one
      room_closed();
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      leave(formatted(tr("cannot send to the room: %s"), std::strerror(errno)));
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    pollfd pfd{link.fd, POLLIN | POLLOUT, 0};
    const int ready = left.count() > 0 ? poll(&pfd, 1, static_cast<int>(left.count())) : 0;
    if (ready == 0) leave(tr("the room has stopped taking keys"));
    if (ready > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR))) room_link_receive(link);
  }
}

}  // namespace rtconf
