// SPDX-License-Identifier: MIT
// The room's loop on a virtual clock: real sockets, members that are small
// programs of the test, and a poll that, when nothing is ready, moves the
// clock to the next thing due instead of sleeping.
#include "room/run_room.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hosting/room_socket.h"
#include "hosting/scratch_folder.h"
#include "room/room.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;

struct TestMember {
  int fd = -1;
  std::vector<RoomMessage> got;
  Console screen;

  void read_all() {
    char buffer[room_packet_limit];
    for (;;) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return;
      const std::optional<RoomMessage> message =
          parse_room_message(std::string_view(buffer, static_cast<std::size_t>(n)));
      ASSERT_TRUE(message.has_value());
      if (const auto* update = std::get_if<ScreenUpdateMessage>(&*message))
        apply_screen_update(*update, screen);
      got.push_back(*message);
    }
  }
  std::optional<RoomEnd> end_at(std::size_t i) const {
    if (i >= got.size()) return std::nullopt;
    const auto* end = std::get_if<RoomEndMessage>(&got[i]);
    return end ? std::optional(end->why) : std::nullopt;
  }
  std::optional<RoomEnd> last_end() const { return got.empty() ? std::nullopt : end_at(got.size() - 1); }
  bool shows(std::string_view text) const {
    for (int r = 1; r <= screen_rows; ++r)
      if (row_text(screen.cells, r).find(text) != std::string::npos) return true;
    return false;
  }
  bool closed() const {
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
  }
};

std::string keys_packet(std::string_view typed) {
  std::vector<Key> keys;
  for (const char c : typed) keys.push_back(Key{static_cast<std::uint8_t>(c), 0});
  return encode_member_keys(keys);
}

struct VirtualRoom {
  ScratchFolder scratch;
  std::string path = scratch / "room";
  int listen_fd = -1;
  int stop[2] = {-1, -1};
  RoomTime now{};
  std::vector<std::string> log;
  std::multimap<RoomTime, std::function<void()>> script;
  std::vector<TestMember> members;
  RoomWorld world;
  long waits = 0;
  long spins = 0;  // waits in a row that found something ready at once

  VirtualRoom() {
    bool taken = false;
    std::string error;
    EXPECT_TRUE(room_listen(path, listen_fd, taken, error)) << error;
    EXPECT_EQ(pipe2(stop, O_NONBLOCK | O_CLOEXEC), 0);
    world.now = [this] { return now; };
    world.date = [] { return ClockReading{1996, 11, 8, 21 * 360000}; };
    world.log = [this](std::string_view line) { log.emplace_back(line); };
    world.stop_fd = stop[0];
    world.wait = [this](pollfd* fds, nfds_t count, int timeout_ms) { return wait(fds, count, timeout_ms); };
  }
  ~VirtualRoom() {
    for (const TestMember& m : members)
      if (m.fd >= 0) close(m.fd);
    close(stop[0]);
    close(stop[1]);
  }

  int wait(pollfd* fds, nfds_t count, int timeout_ms) {
    ++waits;
    const int ready = ::poll(fds, count, 0);
    if (ready != 0) {
      if (++spins > 10'000) throw std::runtime_error("the room spins: something is ready and never taken");
      return ready;
    }
    if (timeout_ms == 0 && ++spins > 10'000) throw std::runtime_error("the room spins: it waits for no time");
    if (timeout_ms != 0) spins = 0;
    const RoomTime until = timeout_ms < 0 ? RoomTime::max() : now + std::chrono::milliseconds(timeout_ms);
    if (!script.empty() && script.begin()->first <= until) {
      now = std::max(now, script.begin()->first);
      const std::function<void()> act = script.begin()->second;
      script.erase(script.begin());
      act();
      return ::poll(fds, count, 0);
    }
    if (timeout_ms < 0) throw std::runtime_error("the room waits for ever with nothing left to happen");
    now = until;
    return 0;
  }

  void at(RoomClock::duration when, std::function<void()> act) {
    script.emplace(RoomTime{} + when, std::move(act));
  }

  // A new connection; returns its index (members may grow meanwhile).
  std::size_t connect(std::string_view first_packet = encode_member_hello()) {
    TestMember m;
    std::string error;
    EXPECT_EQ(room_connect(path, m.fd, error), RoomConnect::connected) << error;
    if (!first_packet.empty()) send(m.fd, first_packet.data(), first_packet.size(), MSG_NOSIGNAL);
    members.push_back(m);
    return members.size() - 1;
  }
  std::size_t sign_on(std::string_view handle, std::string_view then = "") {
    const std::size_t i = connect();
    const std::string keys = keys_packet(std::string(handle) + "\r1\r" + std::string(then));
    send(members[i].fd, keys.data(), keys.size(), MSG_NOSIGNAL);
    return i;
  }
  // The member goes on typing a line now and then, so that the crowd goes
  // on talking and a member that reads nothing fills its connection.
  void keep_talking(const std::size_t& member, RoomClock::duration until) {
    for (auto t = RoomClock::duration(5s); t < until; t += 5s)
      at(t, [this, &member] {
        const std::string line = keys_packet("more\r");
        send(members[member].fd, line.data(), line.size(), MSG_NOSIGNAL);
      });
  }
  void signal(int signo) {
    signalfd_siginfo info{};
    info.ssi_signo = static_cast<std::uint32_t>(signo);
    ASSERT_EQ(write(stop[1], &info, sizeof info), static_cast<ssize_t>(sizeof info));
  }
  int run(RoomChoices choices = {}) {
    choices.conference.seed = 7;
    return run_room(listen_fd, choices, world);
  }
  void read_everyone() {
    for (TestMember& m : members) m.read_all();
  }
  bool logged(std::string_view text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string whole_log() const {
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    return all;
  }
};

TEST(RunRoom, NobodyComingEndsTheRoomAfterTheFirstMemberWait) {
  VirtualRoom room;
  EXPECT_EQ(room.run(), 0);
  EXPECT_GE(room.now - RoomTime{}, 10s);
  EXPECT_LT(room.now - RoomTime{}, 11s);
  EXPECT_TRUE(room.logged("the room opened: 15 minutes, seed 7, speed 1, the built-in phrases"))
      << room.whole_log();
  EXPECT_TRUE(room.logged("the room closed: nobody came within 10 seconds")) << room.whole_log();
}

// The 51st member and a member of another version are refused, and the
// refusal is the first thing each hears.
TEST(RunRoom, RefusalsAreTheFirstPacketAMemberGets) {
  VirtualRoom room;
  std::size_t late = 0, foreign = 0;
  room.at(0s, [&] {
    for (int i = 0; i < 50; ++i) room.connect();
    late = room.connect();
    foreign = room.connect(encode_member_hello(hello_of_version(9)));
  });
  room.at(1s, [&] { room.signal(SIGTERM); });
  EXPECT_EQ(room.run(), 0);
  room.read_everyone();
  EXPECT_EQ(room.members[late].end_at(0), RoomEnd::full);
  EXPECT_EQ(room.members[foreign].end_at(0), RoomEnd::version);
  EXPECT_TRUE(room.logged("refused (uid " + std::to_string(geteuid()) + "): the room is full"))
      << room.whole_log();
  EXPECT_TRUE(room.logged("another version of rtconf")) << room.whole_log();
}

TEST(RunRoom, ASignalTellsEveryMemberTheRoomWasStopped) {
  VirtualRoom room;
  room.at(0s, [&] {
    room.sign_on("ami");
    room.sign_on("bon");
  });
  room.at(3s, [&] { room.signal(SIGHUP); });
  EXPECT_EQ(room.run(), 0);
  room.read_everyone();
  for (const TestMember& m : room.members) EXPECT_EQ(m.last_end(), RoomEnd::stopped);
  EXPECT_TRUE(room.logged("JOB 50 「ami」 came in")) << room.whole_log();
  EXPECT_TRUE(room.logged("JOB 51 「bon」 came in")) << room.whole_log();
  EXPECT_TRUE(room.logged("left: the room was stopped")) << room.whole_log();
  EXPECT_TRUE(room.logged("the room closed: stopped by signal 1 (HUP)")) << room.whole_log();
}

// A member whose terminal takes nothing for five minutes is let go, and the
// notice saying so reaches it though its connection was full.
TEST(RunRoom, AStalledMemberIsLetGoAfterFiveMinutesAndToldWhy) {
  VirtualRoom room;
  std::size_t stalled = 0;
  room.at(0s, [&] { stalled = room.sign_on("zzz", "hello\r"); });
  room.keep_talking(stalled, 7min);
  EXPECT_EQ(room.run(), 0);
  EXPECT_GE(room.now - RoomTime{}, 5min);
  room.read_everyone();
  EXPECT_EQ(room.members[stalled].last_end(), RoomEnd::dropped);
  EXPECT_TRUE(room.logged("JOB 50 「zzz」 let go: their screen took nothing for 300 seconds"))
      << room.whole_log();
  EXPECT_TRUE(room.logged("the room closed: the last member left")) << room.whole_log();
}

// A stalled member that leaves with more packets on the way has gone: the
// room neither reads them nor waits on them.
TEST(RunRoom, AMemberThatHasGoneCostsTheRoomNothing) {
  VirtualRoom room;
  std::size_t stalled = 0;
  room.at(0s, [&] { stalled = room.sign_on("zzz", "hello\r"); });
  room.keep_talking(stalled, 170s);
  room.at(3min, [&] {
    const std::string leave = keys_packet("/E\r");
    send(room.members[stalled].fd, leave.data(), leave.size(), MSG_NOSIGNAL);
  });
  room.at(3min + 500ms, [&] {
    const std::string more = keys_packet("x");
    send(room.members[stalled].fd, more.data(), more.size(), MSG_NOSIGNAL);
  });
  EXPECT_EQ(room.run(), 0);  // throws if the room spins on the gone seat
  EXPECT_LT(room.now - RoomTime{}, 3min + 5s);
  EXPECT_TRUE(room.logged("the room closed: the last member left")) << room.whole_log();
}

// Connections that never say hello are closed after a few seconds and
// never more than so many wait at once; a member signs on meanwhile.
TEST(RunRoom, ConnectionsThatNeverSayHelloAreBoundedAndClosed) {
  VirtualRoom room;
  std::vector<std::size_t> silent;
  std::size_t member = 0;
  room.at(0s, [&] {
    for (int i = 0; i < 60; ++i) silent.push_back(room.connect(""));
  });
  room.at(100ms, [&] {
    for (int i = 0; i < 60; ++i) silent.push_back(room.connect(""));
    member = room.sign_on("real");
  });
  room.at(20s, [&] { room.signal(SIGTERM); });
  EXPECT_EQ(room.run(), 0);
  for (const std::size_t i : silent) EXPECT_TRUE(room.members[i].closed()) << "connection " << i;
  EXPECT_TRUE(room.logged("JOB 50 「real」 came in")) << room.whole_log();
  EXPECT_TRUE(room.logged("connection(s) closed: more than 64 were waiting to say hello"))
      << room.whole_log();
  EXPECT_TRUE(room.logged("connection(s) closed: no hello within 5 seconds")) << room.whole_log();
  room.members[member].read_all();
  EXPECT_EQ(room.members[member].last_end(), RoomEnd::stopped);
}

// The undefined-behaviour sanitizer checks each type behind a virtual
// call the first time it meets it, through a pipe. A room that has signed a
// member on and heard its first line has printed through every sink it has,
// so its types are checked while descriptors are left.
void print_through_every_room_sink() {
  Room room(RoomChoices{}, [] { return ClockReading{}; });
  Seat& seat = room_add_seat(room, -1, RoomTime{});
  room_take_packet(room, seat, encode_member_hello(), RoomTime{});
  std::vector<Key> keys;
  for (const char c : std::string_view("aki\r1\rhi\r")) keys.push_back(Key{static_cast<std::uint8_t>(c), 0});
  room_take_packet(room, seat, encode_member_keys(keys), RoomTime{});
  room_advance(room, RoomTime{});
}

// Out of descriptors, the room rests its socket instead of polling it in a
// loop; run in a child, whose descriptor limit is lowered.
TEST(RunRoom, OutOfDescriptorsTheRoomRestsInsteadOfSpinning) {
  const pid_t child = fork();
  if (child == 0) {
    int code = 0;
    print_through_every_room_sink();
    {
      VirtualRoom room;
      for (int i = 0; i < 8; ++i) room.connect();
      // Lowered once the room is built and waits: the sanitizers' runtimes
      // may want a descriptor of their own while it is being built.
      const auto wait = room.world.wait;
      room.world.wait = [wait, lowered = false](pollfd* fds, nfds_t count, int timeout_ms) mutable {
        if (!std::exchange(lowered, true)) {
          const int high = fcntl(0, F_DUPFD, 0);
          close(high);
          const rlimit tight{static_cast<rlim_t>(high), static_cast<rlim_t>(high)};
          if (setrlimit(RLIMIT_NOFILE, &tight) != 0) _exit(10);
        }
        return wait(fds, count, timeout_ms);
      };
      room.at(2s, [&] { room.signal(SIGTERM); });
      try {
        room.run();
        code = room.waits < 100 && room.logged("out of descriptors") ? 0 : 11;
      } catch (const std::exception&) {
        code = 12;
      }
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A program that joins and leaves in a loop is greeted and seen off only
// as far as its user's allowance goes: a real member's line is not held
// behind a wall of greetings and farewells.
TEST(RunRoom, JoinAndLeaveCyclesDoNotHoldUpARealLine) {
  VirtualRoom room;
  std::size_t ami = 0;
  std::optional<RoomClock::duration> seen;
  room.at(0s, [&] { ami = room.sign_on("ami", "hello\r"); });
  const auto attack = RoomClock::duration(3min);
  // A hundred cycles in little over a second, a few at a time (more would
  // fill the socket's backlog before the room could take them).
  for (int batch = 0; batch < 13; ++batch)
    room.at(attack - 2s + batch * 100ms, [&, batch] {
      for (int i = 0; i < 8 && batch * 8 + i < 100; ++i) {
        const std::size_t loop = room.sign_on("x" + std::to_string(batch * 8 + i));
        close(room.members[loop].fd);
        room.members[loop].fd = -1;
      }
    });
  room.at(attack + 1s, [&] {
    const std::string line = keys_packet("ping\r");
    send(room.members[ami].fd, line.data(), line.size(), MSG_NOSIGNAL);
  });
  for (auto t = attack + 1s; t < attack + 60s; t += 100ms)
    room.at(t, [&, t] {
      room.members[ami].read_all();
      if (!seen && room.members[ami].shows("(1,ami)ping")) seen = t - (attack + 1s);
    });
  room.at(attack + 61s, [&] { room.signal(SIGTERM); });
  EXPECT_EQ(room.run(), 0);
  ASSERT_TRUE(seen.has_value()) << "the line never came";
  EXPECT_LT(*seen, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(*seen).count() << " ms";
}

// The real signals, in a room of its own process: SIGTERM reaches the
// member as the notice that the room was stopped.
TEST(RunRoom, SigtermToTheRoomsProcessStopsItForEveryone) {
  ScratchFolder scratch;
  int listen_fd = -1;
  bool taken = false;
  std::string error;
  ASSERT_TRUE(room_listen(scratch / "room", listen_fd, taken, error)) << error;
  const pid_t room = fork();
  if (room == 0) {
    RoomChoices choices;
    choices.conference.seed = 7;
    _exit(run_room(listen_fd, choices));
  }
  close(listen_fd);
  TestMember member;
  ASSERT_EQ(room_connect(scratch / "room", member.fd, error), RoomConnect::connected) << error;
  const std::string hello = encode_member_hello();
  ASSERT_EQ(send(member.fd, hello.data(), hello.size(), MSG_NOSIGNAL), static_cast<ssize_t>(hello.size()));
  // Its first screen says that the room watches for signals by now.
  ASSERT_TRUE(testing::readable_soon(member.fd));
  ASSERT_EQ(kill(room, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(room, &status, 0), room);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  member.read_all();
  EXPECT_EQ(member.last_end(), RoomEnd::stopped);
  close(member.fd);
}

}  // namespace
}  // namespace rtconf
