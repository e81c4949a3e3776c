// SPDX-License-Identifier: MIT
// Joining a room nobody has started: the member starts it in a process of
// its own, joins it and shows it on the terminal, in a forked child on a pty.

#include "member/join_room.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "wire/room_protocol.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

// A room in small: it greets its first member with one line of screen and
// lets it go at once.
int greeting_room(int listen_fd, RoomLog&) {
  pollfd pfd{listen_fd, POLLIN, 0};
  if (poll(&pfd, 1, 10'000) != 1) return 3;
  const int member = accept(listen_fd, nullptr, nullptr);
  if (member < 0) return 4;
  char hello[64];
  if (recv(member, hello, sizeof hello, 0) <= 0) return 5;
  Console screen;
  console_locate(screen, 3, 1);
  console_put_text(screen, "ROOM-SAYS-HELLO");
  const std::string update = encode_screen_update(screen, screen.damage);
  send(member, update.data(), update.size(), MSG_NOSIGNAL);
  const std::string end = encode_room_end(RoomEnd::normal);
  send(member, end.data(), end.size(), MSG_NOSIGNAL);
  close(member);
  return 0;
}

TEST(JoinRoom, ARoomNobodyStartedIsStartedJoinedAndShown) {
  const testing::ScratchFolder folder;  // the room may still be on its way out as it goes
  const std::string& runtime = folder.path;
  testing::Pty pty = testing::pty_open();
  testing::Child child = testing::child_start(pty, testing::Seat::session_leader, [&] {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_STATE_HOME", runtime.c_str(), 1);
    return join_room(JoinRequest{"evening", {}, greeting_room});
  });
  std::string shown;
  EXPECT_TRUE(testing::read_until(pty, shown, "ROOM-SAYS-HELLO")) << shown;
  const int status = testing::child_wait(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << testing::child_errors(child);
  testing::pty_close(pty);
}

// The name the sign-on shows: Shift-JIS from the terminal's codeset, no
// byte that is not a whole printable character, and no longer than a
// hello carries.
TEST(JoinRoom, TheRoomsNameIsShownAsPrintableShiftJisCutToFit) {
  struct Case {
    std::string name, codeset, shown;
  };
  const std::string long_name(40, 'n');
  for (const Case& c : {
           Case{"sunday", "UTF-8", "sunday"},
           Case{"日曜", "UTF-8", "\x93\xfa\x97\x6a"},
           Case{"\x93\xfa\x97\x6a", "SHIFT_JIS", "\x93\xfa\x97\x6a"},
           Case{"\xc6\xfc\xcd\xcb", "EUC-JP", "\x93\xfa\x97\x6a"},
           Case{"a\x1b[2Jb", "UTF-8", "a?[2Jb"},
           Case{"bad\xff", "UTF-8", "bad?"},
           Case{"/srv/rtconf/sunday", "UTF-8", "/srv/rtconf/sunday"},
           Case{long_name, "UTF-8", std::string(hello_room_name_limit - 2, 'n') + ".."},
           Case{std::string(hello_room_name_limit, 'n'), "UTF-8", std::string(hello_room_name_limit, 'n')},
       }) {
    const std::string shown = shown_room_name(c.name, c.codeset);
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_LE(shown.size(), hello_room_name_limit);
    EXPECT_TRUE(parse_member_message(encode_member_hello(MemberHello{room_protocol_version, true, 0, shown})))
        << c.name;
  }
}

}  // namespace
}  // namespace rtconf
