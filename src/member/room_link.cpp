// SPDX-License-Identifier: MIT
#include "member/room_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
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
      throw RoomStopped(tr("the room was stopped before the conference ended"));
  }
  unreadable_packet();
}

// A packet of no bytes reads as the end of the stream too; only a hang-up
// is one.
bool room_hung_up(int fd) {
  // A timeout of 0 only looks and never waits. POLLHUP and POLLERR are reported without being
  // asked for; POLLRDHUP has to be requested.
  pollfd pfd{fd, POLLIN | POLLRDHUP, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

// Whether the room shows something for this key: a character is echoed or
// refused with a beep, Enter moves on, the break key shows its notice, and
// after it any key ends the member. Other keys may change nothing at all
// (a move at the end of the line).
bool answered(const RoomLink& link, Key key) {
  return link.break_sent || !key.is_control() || key.lead == keys::enter || key.lead == keys::break_key;
}

void expect_answer(RoomLink& link, std::span<const Key> keys, LinkClock::time_point now) {
  const auto owe = [&](LinkClock::duration within) {
    const LinkClock::time_point due = now + within;
    link.answer_due = link.answer_due ? std::min(*link.answer_due, due) : due;
  };
  if (keys.empty()) owe(link.patience.answer);  // the hello: the room answers with the screen
  for (const Key& key : keys) {
    if (link.break_sent) owe(link.patience.leaving);  // the member is leaving
    if (answered(link, key)) owe(link.patience.answer);
    if (key == control_key(keys::break_key)) link.break_sent = true;
  }
}

// True when the socket took the packet, false when it is full.
bool try_send(RoomLink& link, std::string_view packet) {
  for (;;) {
    const ssize_t n = send(link.fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) return true;  // a packet goes whole or not at all
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
    if (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN) {
      room_link_receive(link);  // the room's last word, when it said one
      room_closed();
    }
    leave(formatted(tr("cannot send to the room: %s"), std::strerror(errno)));
  }
}

}  // namespace

void room_link_receive(RoomLink& link) {
  // One byte more than a packet may hold, so that an oversized one shows.
  link.packet.resize(room_packet_limit + 1);
  bool rang = false;  // the bells of one turn come together, and ring once
  for (std::size_t taken = 0; taken < room_packets_per_turn;) {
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
    ++taken;
    link.answer_due.reset();  // the room speaks: it is there
    const auto size = static_cast<std::size_t>(n);
    if ((header.msg_flags & MSG_TRUNC) || size > room_packet_limit) unreadable_packet();
    const std::optional<RoomMessage> message = parse_room_message(std::string_view(link.packet.data(), size));
    if (!message) unreadable_packet();
    if (const auto* update = std::get_if<ScreenUpdateMessage>(&*message)) {
      apply_screen_update(*update, link.mirror);
      link.platform.present(link.mirror);
      link.mirror.damage.reset();
    } else if (std::holds_alternative<BellMessage>(*message)) {
      if (!std::exchange(rang, true)) link.platform.beep();
    } else if (const auto* line = std::get_if<TranscriptLineMessage>(&*message)) {
      link.platform.record_line(line->line);  // to the member's log, if they keep one
    } else if (const auto* end = std::get_if<RoomEndMessage>(&*message)) {
      room_ended(end->why);
    } else {
      unreadable_packet();  // a status answer: only a lister asks for one
    }
  }
}

void room_link_send(RoomLink& link, std::string_view packet, std::span<const Key> keys,
                    LinkClock::time_point now) {
  expect_answer(link, keys, now);
  room_link_flush(link, now);
  if (link.outbox.empty() && try_send(link, packet)) return;
  if (link.outbox.size() >= room_outbox_limit) {
    link.platform.beep();  // as keys past the type-ahead are refused
    return;
  }
  if (link.outbox.empty()) link.outbox_since = now;
  link.outbox.emplace_back(packet);
}

void room_link_flush(RoomLink& link, LinkClock::time_point now) {
  while (!link.outbox.empty() && try_send(link, link.outbox.front())) {
    link.outbox.pop_front();
    link.outbox_since = now;  // the room takes packets: its patience starts again
  }
  if (link.outbox.empty()) link.outbox_since.reset();
}

bool room_link_holding(const RoomLink& link) { return !link.outbox.empty(); }

std::optional<LinkClock::time_point> room_link_check(const RoomLink& link, LinkClock::time_point now) {
  std::optional<LinkClock::time_point> next;
  if (link.outbox_since) {
    const LinkClock::time_point due = *link.outbox_since + link.patience.answer;
    if (now >= due) leave(tr("the room has stopped taking keys"));
    next = due;
  }
  if (link.answer_due) {
    if (now >= *link.answer_due) leave(tr("the room has stopped answering"));
    next = next ? std::min(*next, *link.answer_due) : *link.answer_due;
  }
  return next;
}

}  // namespace rtconf
