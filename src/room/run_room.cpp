// SPDX-License-Identifier: MIT
#include "room/run_room.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "room/room.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// The first member has this long to come after the room starts.
constexpr auto first_member_wait = std::chrono::seconds(10);
// A member whose program takes no packet for this long is let go: a screen
// stopped (Ctrl+S, a frozen link) costs the room nothing meanwhile, since
// its updates are dropped past a bound and the whole screen sent later.
constexpr auto stalled_member_limit = std::chrono::minutes(5);
// Packets read from one member before the others get their turn.
constexpr int packets_per_turn = 16;

// The signals that end the room, read as data so the loop never races them.
int ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signo);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);
  return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

void accept_members(Room& room, int listen_fd, RoomTime now) {
  for (;;) {
    const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    room_add_seat(room, fd, now);
  }
}

void read_member(Room& room, Seat& seat, RoomTime now) {
  std::array<char, room_packet_limit + 1> buffer;
  for (int i = 0; i < packets_per_turn && seat.stage != SeatStage::gone; ++i) {
    const ssize_t n = recv(seat.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0 || static_cast<std::size_t>(n) > room_packet_limit) {
      room_seat_lost(room, seat);  // gone, or a packet no member sends
      return;
    }
    room_take_packet(room, seat, std::string_view(buffer.data(), static_cast<std::size_t>(n)), now);
  }
}

void write_member(Seat& seat, RoomTime now) {
  while (!seat.outbox.empty()) {
    const std::string& packet = seat.outbox.front();
    const ssize_t n = send(seat.fd, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!seat.stalled_since) seat.stalled_since = now;
      return;
    }
    seat.outbox_bytes -= packet.size();
    seat.outbox.pop_front();
    if (n < 0) {  // the connection failed: nothing more goes out
      seat.outbox.clear();
      seat.outbox_bytes = 0;
    }
  }
  seat.stalled_since.reset();
}

void drop_stalled(Room& room, RoomTime now) {
  for (const auto& seat : room.seats) {
    if (!seat->stalled_since || now - *seat->stalled_since < stalled_member_limit) continue;
    const std::string notice = encode_room_end(RoomEnd::dropped);
    send(seat->fd, notice.data(), notice.size(), MSG_DONTWAIT | MSG_NOSIGNAL);  // if there is room for it
    room_seat_lost(room, *seat);
  }
}

// The room is told to end: every member gets its last packets and its end,
// as far as its connection takes them now.
void say_goodbye_to_all(Room& room) {
  room_let_everyone_go(room);
  const RoomTime now = RoomClock::now();
  for (const auto& seat : room.seats) write_member(*seat, now);
}

std::optional<RoomTime> earliest(std::optional<RoomTime> due, RoomTime other) {
  return due ? std::min(*due, other) : other;
}

int timeout_ms(std::optional<RoomTime> due, RoomTime now) {
  if (!due) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
  return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

// Once the room is over, its members have this long to take their last
// packets: one that is stalled then is not waited for.
constexpr auto last_word_wait = std::chrono::seconds(2);

bool finished(const Room& room, RoomTime started, RoomTime over_at, RoomTime now) {
  if (room.over) return room.seats.empty() || now - over_at > last_word_wait;
  if (room.anyone_joined) return room.seats.empty();
  return now - started > first_member_wait && room.seats.empty();
}

}  // namespace

int run_room(int listen_fd, const RoomChoices& choices) {
  const int signal_fd = ending_signals();
  Room room(choices, system_clock_reading);
  const RoomTime started = RoomClock::now();
  std::optional<RoomTime> over_at;  // when everyone was let go
  std::vector<pollfd> fds;
  for (;;) {
    RoomTime now = RoomClock::now();
    std::optional<RoomTime> due = room_advance(room, now);
    // Twice: a member that takes its backlog now is sent at once what
    // changed while it was stalled, though the room may then wait a while.
    for (int round = 0; round < 2; ++round) {
      room_flush(room);
      for (const auto& seat : room.seats) write_member(*seat, now);
    }
    drop_stalled(room, now);
    for (const int fd : room_sweep(room)) close(fd);
    if (room.over && !over_at) over_at = now;
    if (finished(room, started, over_at.value_or(now), now)) break;
    if (!room.anyone_joined) due = earliest(due, started + first_member_wait);
    if (over_at) due = earliest(due, *over_at + last_word_wait);
    fds.assign({{listen_fd, room.over ? short(0) : short(POLLIN), 0}, {signal_fd, POLLIN, 0}});
    for (const auto& seat : room.seats)
      fds.push_back({seat->fd, static_cast<short>(POLLIN | (seat->outbox.empty() ? 0 : POLLOUT)), 0});
    if (poll(fds.data(), fds.size(), timeout_ms(due, now)) < 0 && errno != EINTR) break;
    now = RoomClock::now();
    if (fds[1].revents & POLLIN) {
      say_goodbye_to_all(room);
      break;
    }
    if (fds[0].revents & POLLIN) accept_members(room, listen_fd, now);
    for (std::size_t i = 2; i < fds.size(); ++i) {
      Seat& seat = *room.seats[i - 2];
      if (fds[i].revents & POLLIN)
        read_member(room, seat, now);
      else if (fds[i].revents & (POLLHUP | POLLERR))
        room_seat_lost(room, seat);
    }
  }
  for (const auto& seat : room.seats) close(seat->fd);
  close(listen_fd);
  return 0;
}

}  // namespace rtconf
