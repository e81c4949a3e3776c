// SPDX-License-Identifier: MIT
#include "room/run_room.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "room/room.h"
#include "room/room_log_text.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// Packets read from one member before the others get their turn, and new
// connections taken at once.
constexpr int packets_per_turn = 16;
constexpr int accepts_per_turn = 64;
// A room's send buffer for each member: a let-go member's connection is
// full by definition, and raising the buffer then makes room for the notice
// saying why.
constexpr int member_send_buffer = 64 * 1024;
constexpr int notice_send_buffer = 2 * member_send_buffer;
// Refusals that an attacker can make by the thousand are logged as one
// line per this long, with their count.
constexpr auto refusal_summary_period = std::chrono::seconds(10);

// What is known about a connection beside its seat.
struct Peer {
  RoomTime connected{};
  unsigned uid = 0;
  std::optional<RoomTime> let_go;  // when it was let go, its last packets still on the way
  // How far the log has told of it.
  enum class Logged { nothing, came_in, broke, gone } logged = Logged::nothing;
  int job = 0;
  Text handle;
};

// Connections closed by the dozen (no hello, too many waiting), counted.
struct QuietRefusals {
  int no_hello = 0;
  int crowded_out = 0;
  int no_descriptor = 0;
  std::optional<RoomTime> since;
};

struct RoomLoop {
  RoomLoop(int listen, const RoomChoices& chosen, const RoomWorld& w)
      : world(w), room(chosen, w.date), listen_fd(listen), started(w.now()) {}

  const RoomWorld& world;
  Room room;
  int listen_fd;
  int stop_fd = -1;
  bool own_stop_fd = false;
  RoomTime started;
  std::optional<RoomTime> over_at;      // when everyone was let go
  std::optional<RoomTime> listen_from;  // no descriptor was left: the socket rests until then
  std::map<int, Peer> peers;            // by descriptor
  QuietRefusals quiet;
  std::vector<pollfd> fds;
  std::string end;  // why the room ended, for the log
  int status = 0;
};

void log(RoomLoop& loop, const std::string& line) { loop.world.log(line); }

// The signals that end the room, read as data so the loop never races them.
// A room given its signals by its caller leaves the process's dispositions
// alone (a test's process runs many rooms); its own process ignores SIGPIPE
// besides, though every send says MSG_NOSIGNAL.
bool watch_ending_signals(RoomLoop& loop) {
  if (loop.world.stop_fd >= 0) {
    loop.stop_fd = loop.world.stop_fd;
    return true;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGPIPE, &ignore, nullptr) != 0) {
    log(loop, formatted(tr("cannot ignore SIGPIPE: %s"), std::strerror(errno)));
    return false;
  }
  sigset_t set;
  sigemptyset(&set);
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signo);
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0 ||
      (loop.stop_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC)) < 0) {
    log(loop, formatted(tr("cannot watch the signals that stop the room: %s"), std::strerror(errno)));
    return false;
  }
  loop.own_stop_fd = true;
  return true;
}

// The signal read, or 0 when none was.
int stop_signal(int stop_fd) {
  signalfd_siginfo info{};
  const ssize_t got = read(stop_fd, &info, sizeof info);
  return got == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

void note_refusal(RoomLoop& loop, int QuietRefusals::*kind, RoomTime now) {
  ++(loop.quiet.*kind);
  if (!loop.quiet.since) loop.quiet.since = now;
}

void log_refusals(RoomLoop& loop, RoomTime now, bool at_end) {
  QuietRefusals& q = loop.quiet;
  if (!q.since || (!at_end && now - *q.since < refusal_summary_period)) return;
  if (q.no_hello > 0)
    log(loop,
        formatted(
            tr("%d connection(s) closed: no hello within %lld seconds"), q.no_hello,
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::seconds>(loop.world.limits.hello_wait).count())));
  if (q.crowded_out > 0)
    log(loop, formatted(tr("%d connection(s) closed: more than %zu were waiting to say hello"), q.crowded_out,
                        loop.world.limits.waiting_for_hello));
  if (q.no_descriptor > 0)
    log(loop, formatted(tr("%d time(s) out of descriptors for a new connection"), q.no_descriptor));
  q = QuietRefusals{};
}

unsigned peer_uid(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 ? credentials.uid : ~0U;
}

// The connection waiting longest for its hello, closed to make room.
void crowd_out_oldest(RoomLoop& loop, RoomTime now) {
  Seat* oldest = nullptr;
  RoomTime when{};
  for (const auto& seat : loop.room.seats) {
    if (seat->stage != SeatStage::hello) continue;
    const RoomTime connected = loop.peers[seat->fd].connected;
    if (oldest == nullptr || connected < when) {
      oldest = seat.get();
      when = connected;
    }
  }
  if (oldest == nullptr) return;
  room_seat_lost(loop.room, *oldest);
  note_refusal(loop, &QuietRefusals::crowded_out, now);
}

std::size_t waiting_for_hello(const Room& room) {
  return static_cast<std::size_t>(std::count_if(room.seats.begin(), room.seats.end(),
                                                [](const auto& s) { return s->stage == SeatStage::hello; }));
}

void accept_members(RoomLoop& loop, RoomTime now) {
  for (int i = 0; i < accepts_per_turn; ++i) {
    const int fd = accept4(loop.listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        loop.listen_from = now + loop.world.limits.accept_pause;
        note_refusal(loop, &QuietRefusals::no_descriptor, now);
      } else if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED && errno != EPROTO) {
        log(loop, formatted(tr("cannot take a new connection: %s"), std::strerror(errno)));
        loop.listen_from = now + loop.world.limits.accept_pause;
      }
      return;
    }
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &member_send_buffer, sizeof member_send_buffer);
    if (waiting_for_hello(loop.room) >= loop.world.limits.waiting_for_hello) crowd_out_oldest(loop, now);
    Seat& seat = room_add_seat(loop.room, fd, now);
    Peer& peer = loop.peers[fd] = Peer{};
    peer.connected = now;
    peer.uid = peer_uid(fd);
    seat.uid = peer.uid;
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

// A member whose screen took nothing for too long leaves as if its
// connection had closed, and is told why in the room the raised buffer
// makes: what was waiting for it is dropped for that notice.
void drop_stalled(RoomLoop& loop, RoomTime now) {
  for (const auto& seat : loop.room.seats) {
    if (seat->stage == SeatStage::gone || !seat->stalled_since ||
        now - *seat->stalled_since < loop.world.limits.stalled_member_limit)
      continue;
    Peer& peer = loop.peers[seat->fd];
    log(loop, formatted(tr("JOB %d %s let go: their screen took nothing for %lld seconds"), peer.job,
                        log_handle(peer.handle).c_str(),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                                   loop.world.limits.stalled_member_limit)
                                                   .count())));
    peer.logged = Peer::Logged::gone;
    room_seat_lost(loop.room, *seat);
    setsockopt(seat->fd, SOL_SOCKET, SO_SNDBUF, &notice_send_buffer, sizeof notice_send_buffer);
    const std::string notice = encode_room_end(RoomEnd::dropped);
    seat->outbox.push_back(notice);
    seat->outbox_bytes = notice.size();
    seat->stalled_since.reset();
  }
}

// Connections that never said hello, and members let go whose last
// packets found no taker in time, are closed.
void close_the_silent(RoomLoop& loop, RoomTime now) {
  const RoomLimits& limits = loop.world.limits;
  for (const auto& seat : loop.room.seats) {
    Peer& peer = loop.peers[seat->fd];
    if (seat->stage == SeatStage::hello && now - peer.connected >= limits.hello_wait) {
      room_seat_lost(loop.room, *seat);
      note_refusal(loop, &QuietRefusals::no_hello, now);
    } else if (seat->stage == SeatStage::gone && !seat->outbox.empty()) {
      if (!peer.let_go) peer.let_go = now;
      if (now - *peer.let_go >= limits.last_word_wait) room_seat_lost(loop.room, *seat);
    }
  }
}

// The end a seat's last packet names, if its last packet is one.
std::optional<RoomEnd> last_end(const Seat& seat) {
  if (seat.outbox.empty()) return std::nullopt;
  const std::optional<RoomMessage> message = parse_room_message(seat.outbox.back());
  if (const auto* end = message ? std::get_if<RoomEndMessage>(&*message) : nullptr) return end->why;
  return std::nullopt;
}

std::string why_left(const Seat& seat) {
  switch (last_end(seat).value_or(RoomEnd::normal)) {
    case RoomEnd::break_key:
      return tr("the break key");
    case RoomEnd::stopped:
      return tr("the room was stopped");
    default:
      return seat.outbox.empty() ? tr("the connection closed") : tr("/E or the end of the conference");
  }
}

// One line for each member who came in, left or was refused since the last
// look, as the seats now stand.
void log_members(RoomLoop& loop) {
  using Logged = Peer::Logged;
  for (const auto& seat : loop.room.seats) {
    Peer& peer = loop.peers[seat->fd];
    const Speaker& who = seat->speaker;
    if (in_channel(*seat)) {
      if (peer.logged != Logged::came_in)
        log(loop,
            formatted(tr("JOB %d %s came in (uid %u)"), who.job, log_handle(who.handle).c_str(), peer.uid));
      peer.logged = Logged::came_in;
      peer.job = who.job;
      peer.handle = who.handle;
    } else if (seat->stage == SeatStage::gone && peer.logged != Logged::gone) {
      const std::optional<RoomEnd> end = last_end(*seat);
      if (peer.logged == Logged::came_in || peer.logged == Logged::broke)
        log(loop, formatted(tr("JOB %d %s left: %s"), peer.job, log_handle(peer.handle).c_str(),
                            why_left(*seat).c_str()));
      else if (end == RoomEnd::version)
        log(loop, formatted(tr("a member was refused (uid %u): another version of rtconf"), peer.uid));
      else if (end == RoomEnd::full)
        log(loop, formatted(tr("a member was refused (uid %u): the room is full"), peer.uid));
      peer.logged = Logged::gone;
    } else if (seat->stage == SeatStage::speaking && who.stage == SpeakerStage::after_break) {
      peer.logged = Logged::broke;
    }
  }
}

void close_swept(RoomLoop& loop) {
  for (const int fd : room_sweep(loop.room)) {
    close(fd);
    loop.peers.erase(fd);
  }
}

// The room is told to stop: every member is told so, with its last
// packets, as far as its connection takes them now.
void stop_for_everyone(RoomLoop& loop, int signo, RoomTime now) {
  for (const auto& seat : loop.room.seats)
    if (seat->stage != SeatStage::gone) let_seat_go(*seat, RoomEnd::stopped);
  loop.room.over = true;
  room_flush(loop.room);
  log_members(loop);
  for (const auto& seat : loop.room.seats) write_member(*seat, now);
  loop.end =
      formatted(tr("stopped by signal %d (%s)"), signo, sigabbrev_np(signo) ? sigabbrev_np(signo) : "?");
}

std::optional<RoomTime> earliest(std::optional<RoomTime> due, RoomTime other) {
  return due ? std::min(*due, other) : other;
}

int timeout_ms(std::optional<RoomTime> due, RoomTime now) {
  if (!due) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
  return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

bool finished(RoomLoop& loop, RoomTime now) {
  const Room& room = loop.room;
  const RoomLimits& limits = loop.world.limits;
  if (room.over) {
    if (!room.seats.empty() && now - *loop.over_at < limits.last_word_wait) return false;
    loop.end = tr("the conference ended");
    return true;
  }
  if (room.anyone_joined) {
    if (!room.seats.empty()) return false;
    loop.end = tr("the last member left");
    return true;
  }
  if (now - loop.started < limits.first_member_wait || !room.seats.empty()) return false;
  loop.end =
      formatted(tr("nobody came within %lld seconds"),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::seconds>(limits.first_member_wait).count()));
  return true;
}

// When the room next has something to do of its own: a step, a deadline.
std::optional<RoomTime> next_due(const RoomLoop& loop, std::optional<RoomTime> due) {
  const RoomLimits& limits = loop.world.limits;
  if (!loop.room.anyone_joined) due = earliest(due, loop.started + limits.first_member_wait);
  if (loop.over_at) due = earliest(due, *loop.over_at + limits.last_word_wait);
  if (loop.listen_from) due = earliest(due, *loop.listen_from);
  for (const auto& seat : loop.room.seats) {
    const auto peer = loop.peers.find(seat->fd);
    if (peer == loop.peers.end()) continue;
    if (seat->stage == SeatStage::hello) due = earliest(due, peer->second.connected + limits.hello_wait);
    if (peer->second.let_go) due = earliest(due, *peer->second.let_go + limits.last_word_wait);
    if (seat->stalled_since && seat->stage != SeatStage::gone)
      due = earliest(due, *seat->stalled_since + limits.stalled_member_limit);
  }
  return due;
}

// What to wait for: new members (unless the socket rests), the signals, and
// each seat, whose reading stops once it has gone (its packets would only be
// thrown away), and which is written to while it has packets waiting.
void watch(RoomLoop& loop, RoomTime now) {
  if (loop.listen_from && now >= *loop.listen_from) loop.listen_from.reset();
  const bool listening = !loop.room.over && !loop.listen_from;
  loop.fds.assign(
      {{loop.listen_fd, static_cast<short>(listening ? POLLIN : 0), 0}, {loop.stop_fd, POLLIN, 0}});
  for (const auto& seat : loop.room.seats) {
    const short in = seat->stage == SeatStage::gone ? 0 : POLLIN;
    loop.fds.push_back({seat->fd, static_cast<short>(in | (seat->outbox.empty() ? 0 : POLLOUT)), 0});
  }
}

void take_what_came(RoomLoop& loop, RoomTime now) {
  if (loop.fds[0].revents & POLLIN) accept_members(loop, now);
  for (std::size_t i = 2; i < loop.fds.size(); ++i) {
    Seat& seat = *loop.room.seats[i - 2];
    if (loop.fds[i].revents & POLLIN)
      read_member(loop.room, seat, now);
    else if (loop.fds[i].revents & (POLLHUP | POLLERR))
      room_seat_lost(loop.room, seat);
  }
}

void log_start(RoomLoop& loop, const RoomChoices& choices) {
  const ConferenceChoices& c = choices.conference;
  const std::string seed = c.seed ? formatted("%.0f", *c.seed) : tr("from the clock");
  const std::string phrases =
      choices.pack.empty() ? tr("the built-in phrases")
                           : formatted(tr("the phrase pack '%s'"), escaped_for_message(choices.pack).c_str());
  log(loop, formatted(tr("the room opened: %g minutes, seed %s, speed %g, %s"),
                      static_cast<double>(c.minutes), seed.c_str(), choices.speed, phrases.c_str()));
}

// Runs the room until it ends; false when the loop could not go on.
bool serve(RoomLoop& loop) {
  for (;;) {
    RoomTime now = loop.world.now();
    const std::optional<RoomTime> due = room_advance(loop.room, now);
    log_members(loop);  // before the end packets it reads go out
    // Twice: a member that takes its backlog now is sent at once what
    // changed while it was stalled, though the room may then wait a while.
    for (int round = 0; round < 2; ++round) {
      room_flush(loop.room);
      for (const auto& seat : loop.room.seats) write_member(*seat, now);
    }
    drop_stalled(loop, now);
    close_the_silent(loop, now);
    log_members(loop);
    close_swept(loop);
    log_refusals(loop, now, false);
    if (loop.room.over && !loop.over_at) loop.over_at = now;
    if (finished(loop, now)) return true;
    watch(loop, now);
    if (loop.world.wait(loop.fds.data(), loop.fds.size(), timeout_ms(next_due(loop, due), now)) < 0 &&
        errno != EINTR) {
      loop.end = formatted(tr("waiting for members failed: %s"), std::strerror(errno));
      return false;
    }
    now = loop.world.now();
    if (loop.fds[1].revents & POLLIN) {
      if (const int signo = stop_signal(loop.stop_fd)) {
        stop_for_everyone(loop, signo, now);
        return true;
      }
    }
    take_what_came(loop, now);
  }
}

}  // namespace

int run_room(int listen_fd, const RoomChoices& choices, const RoomWorld& world) {
  RoomLoop loop(listen_fd, choices, world);
  log_start(loop, choices);
  const bool served = watch_ending_signals(loop) && serve(loop);
  if (loop.end.empty()) loop.end = tr("the room could not watch for signals");
  log_refusals(loop, world.now(), true);
  log(loop, formatted(tr("the room closed: %s"), loop.end.c_str()));
  for (const auto& seat : loop.room.seats) close(seat->fd);
  if (loop.own_stop_fd) close(loop.stop_fd);
  close(listen_fd);
  return served ? 0 : 1;
}

}  // namespace rtconf
