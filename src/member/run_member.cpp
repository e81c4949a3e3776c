// SPDX-License-Identifier: MIT
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "member/join_room.h"
#include "member/room_link.h"
#include "messages/catalogue.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

[[noreturn]] void cannot_watch() {
  throw std::runtime_error(formatted(tr("cannot wait on the room: %s"), std::strerror(errno)));
}

// The platform waits on one descriptor beside the keys: an epoll set of
// the room's socket (its packets, and room for ours while some are kept)
// and a timer for the link's patience. Watched only while the member runs.
class Watching {
 public:
  explicit Watching(RoomLink& link)
      : link_(link),
        set_(epoll_create1(EPOLL_CLOEXEC)),
        timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (set_ < 0 || timer_ < 0) {
      close_all();
      cannot_watch();
    }
    epoll_event timer_event{EPOLLIN, {.fd = timer_}};
    epoll_event room_event{EPOLLIN, {.fd = link.fd}};
    if (epoll_ctl(set_, EPOLL_CTL_ADD, timer_, &timer_event) != 0 ||
        epoll_ctl(set_, EPOLL_CTL_ADD, link.fd, &room_event) != 0) {
      close_all();
      cannot_watch();
    }
    link.platform.watch_input(set_, [this] { ready(); });
    settle();
  }
  ~Watching() {
    link_.platform.watch_input(-1, {});
    close_all();
  }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

  void send(std::string_view packet, std::span<const Key> keys) {
    room_link_send(link_, packet, keys, LinkClock::now());
    settle();
  }

 private:
  // The room's packets first: what it said while the member could not
  // listen (a terminal that took no output) is its answer.
  void ready() {
    epoll_event events[2];
    const int n = epoll_wait(set_, events, 2, 0);
    for (int i = 0; i < n; ++i) {
      if (events[i].data.fd != link_.fd) continue;
      if (events[i].events & ~EPOLLOUT) room_link_receive(link_);
      if (events[i].events & EPOLLOUT) room_link_flush(link_, LinkClock::now());
    }
    std::uint64_t expirations;
    while (read(timer_, &expirations, sizeof expirations) > 0) {
    }
    settle();
  }

  // Leaves a room out of patience; otherwise sets the timer and the wait
  // for room to send to what the link now needs.
  void settle() {
    const std::optional<LinkClock::time_point> next = room_link_check(link_, LinkClock::now());
    itimerspec when{};
    if (next) {
      const auto since_epoch = next->time_since_epoch();
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
      when.it_value.tv_sec = static_cast<time_t>(seconds.count());
      when.it_value.tv_nsec = static_cast<long>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
      if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    }
    if (timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr) != 0) cannot_watch();
    const bool holding = room_link_holding(link_);
    if (holding != watching_output_) {
      epoll_event room_event{EPOLLIN | (holding ? EPOLLOUT : 0u), {.fd = link_.fd}};
      if (epoll_ctl(set_, EPOLL_CTL_MOD, link_.fd, &room_event) != 0) cannot_watch();
      watching_output_ = holding;
    }
  }

  void close_all() {
    if (set_ >= 0) close(set_);
    if (timer_ >= 0) close(timer_);
  }

  RoomLink& link_;
  int set_;
  int timer_;
  bool watching_output_ = false;
};

}  // namespace

// Keys go to the room as they are read, the ones typed ahead with them in
// one packet; the room's updates come in through the watch meanwhile. The
// terminal's own keys (Ctrl+Z, the break key's stop of typing ahead) stay
// with the platform; the break key itself goes to the room, which runs it.
ProgramEnded run_member(Platform& platform, int room_fd, const MemberHello& hello,
                        const RoomPatience& patience) {
  RoomLink link(platform, room_fd);
  link.patience = patience;
  Watching watching(link);
  watching.send(encode_member_hello(hello), {});
  std::vector<Key> keys;
  for (;;) {
    Key key;
    if (!platform.read_key(key)) return ProgramEnded{EndReason::input_ended};
    keys.assign(1, key);
    while (keys.size() < keys_per_packet && platform.key_waiting() && platform.read_key(key))
      keys.push_back(key);
    watching.send(encode_member_keys(keys), keys);
  }
}

}  // namespace rtconf
