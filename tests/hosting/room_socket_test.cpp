// SPDX-License-Identifier: MIT
#include "hosting/room_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosting/scratch_folder.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::full_room;
using testing::readable_soon;
using testing::ScratchFolder;

// A socket bound at `path` as some other program would, listening or not;
// the caller closes it.
int bound_socket(const std::string& path, int type, bool listening) {
  const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the array holds leaves the zero from the initialiser at the end, so
  // the path stays terminated; a longer path would be cut short.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns int.
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  EXPECT_EQ(listening ? listen(fd, 4) : 0, 0);
  return fd;
}

// A room that died: its socket is still there, and nobody listens on it.
void stale_socket(const std::string& path) { close(bound_socket(path, SOCK_SEQPACKET, true)); }

// A file that cannot be opened reads as empty text, so a caller that wants to notice a lost file
// must compare with text that is not empty.
std::string contents(const std::string& path) {
  std::ostringstream out;
  out << std::ifstream(path).rdbuf();
  return out.str();
}

// One path to connect to: arrange puts something there, or nothing, before the call, and result is
// the answer expected.
struct ConnectCase {
  const char* name;
  void (*arrange)(const std::string& path);
  RoomConnect result;
  const char* says;  // in the error, when it fails
};
void PrintTo(const ConnectCase& c, std::ostream* out) { *out << c.name; }

class Connecting : public ::testing::TestWithParam<ConnectCase> {};
TEST_P(Connecting, TellsAnAbsentRoomFromAFault) {
  ScratchFolder scratch;
  const std::string path = scratch / "room";
  GetParam().arrange(path);
  // Neither a descriptor nor the -1 that marks failure, so the check below shows that room_connect
  // set it.
  int fd = -2;
  std::string error;
  EXPECT_EQ(room_connect(path, fd, error), GetParam().result);
  EXPECT_EQ(fd, -1);
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}
// A missing path and a socket nobody listens on both count as absent. A plain file or a socket of
// another type is a fault, with an error that says so.
INSTANTIATE_TEST_SUITE_P(
    Paths, Connecting,
    ::testing::Values(ConnectCase{"nothing there", [](const std::string&) {}, RoomConnect::absent, ""},
                      ConnectCase{"stale socket", stale_socket, RoomConnect::absent, ""},
                      ConnectCase{"a file", [](const std::string& path) { std::ofstream(path) << "x"; },
                                  RoomConnect::failed, "is not a socket"},
                      ConnectCase{"a stream socket",
                                  [](const std::string& path) { bound_socket(path, SOCK_STREAM, true); },
                                  RoomConnect::failed, "cannot connect to the room at '"}),
    testing::WordsName());

TEST(RoomSocket, AListeningRoomIsJoinedOnABlockingConnection) {
  ScratchFolder scratch;
  const std::string path = scratch / "room";
  int listen_fd = -1;
  // Starts as the opposite of what is expected, so the call has to clear it.
  bool taken = true;
  std::string error;
  ASSERT_TRUE(room_listen(path, listen_fd, taken, error)) << error;
  EXPECT_FALSE(taken);
  // The listening end does not block, while the member's end below does. F_GETFL reads the status
  // flags and F_GETFD the descriptor flags, so the two checks need different calls.
  EXPECT_NE(fcntl(listen_fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(listen_fd, F_GETFD) & FD_CLOEXEC, 0);

  int member = -1;
  ASSERT_EQ(room_connect(path, member, error), RoomConnect::connected) << error;
  EXPECT_EQ(fcntl(member, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(member, F_GETFD) & FD_CLOEXEC, 0);
  // accept on a listener that does not block fails at once if no call is waiting, so the test
  // waits for one first.
  ASSERT_TRUE(readable_soon(listen_fd));
  const int accepted = accept(listen_fd, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  // Packets stay whole and apart.
  ASSERT_EQ(send(member, "ab", 2, 0), 2);
  // Both packets are sent before either is read. A byte stream could hand over all three bytes in
  // the first recv; here the reads must give 2 and then 1.
  ASSERT_EQ(send(member, "c", 1, 0), 1);
  char packet[8];
  EXPECT_EQ(recv(accepted, packet, sizeof packet, 0), 2);
  EXPECT_EQ(recv(accepted, packet, sizeof packet, 0), 1);
  close(accepted);
  close(member);
  close(listen_fd);
}

// A caller that must not hang is given a room's connection when it takes
// calls, and nothing, in time, while its queue is full.
TEST(RoomSocket, ARoomThatTakesNoCallIsGivenUpOnInTime) {
  ScratchFolder scratch;
  const std::string path = scratch / "room";
  std::vector<int> fds;
  full_room(path, fds);
  int fd = -2;
  std::string error;
  // An empty optional means that time ran out, which is neither absent nor failed: the room is
  // there, but its queue has no place.
  EXPECT_EQ(room_connect_within(path, fd, error, std::chrono::milliseconds(30)), std::nullopt) << error;
  EXPECT_EQ(fd, -1);
  // One call taken, and the next gets through, on a blocking connection.
  close(accept(fds[0], nullptr, nullptr));
  EXPECT_EQ(room_connect_within(path, fd, error, std::chrono::milliseconds(30)), RoomConnect::connected)
      << error;
  // The time limit covers the connecting alone; the descriptor handed back blocks like one from
  // room_connect.
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  close(fd);
  // With nobody listening there is nothing to wait for, and the answer is absent rather than a
  // time-out.
  stale_socket(scratch / "gone");
  EXPECT_EQ(room_connect_within(scratch / "gone", fd, error, std::chrono::milliseconds(30)),
            RoomConnect::absent);
  for (const int open : fds) close(open);
}

TEST(RoomSocket, AStaleSocketIsReplaced) {
  ScratchFolder scratch;
  const std::string path = scratch / "room";
  // The socket file outlives its descriptor, and bind refuses a path that exists, so room_listen
  // has to clear it away to succeed.
  stale_socket(path);
  int listen_fd = -1;
  bool taken = true;
  std::string error;
  ASSERT_TRUE(room_listen(path, listen_fd, taken, error)) << error;
  EXPECT_FALSE(taken);
  int member = -1;
  // Connecting shows that the path now leads to the new listener and not to the dead socket.
  EXPECT_EQ(room_connect(path, member, error), RoomConnect::connected) << error;
  close(member);
  close(listen_fd);
}

TEST(RoomSocket, ALiveRoomIsTakenAndKeepsItsSocket) {
  ScratchFolder scratch;
  const std::string path = scratch / "room";
  int first = -1, second = -2;
  bool taken = false;
  std::string error;
  ASSERT_TRUE(room_listen(path, first, taken, error)) << error;
  struct stat before {
  }, after{};
  ASSERT_EQ(lstat(path.c_str(), &before), 0);
  // A false return has two meanings, told apart by taken: set, as here, a live room has the path;
  // clear, as in the last test, something is wrong and error says what.
  EXPECT_FALSE(room_listen(path, second, taken, error));
  EXPECT_TRUE(taken);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(error, "");
  ASSERT_EQ(lstat(path.c_str(), &after), 0);
  // The same inode means the file was not removed and made anew, which would have cut the first
  // room off from new members.
  EXPECT_EQ(after.st_ino, before.st_ino);
  int member = -1;
  EXPECT_EQ(room_connect(path, member, error), RoomConnect::connected) << error;
  close(member);
  close(first);
}

TEST(RoomSocket, SomethingElseAtThePathIsRefusedAndLeftAlone) {
  ScratchFolder scratch;
  // The name holds an escape byte, so the test also covers how the error shows a path. The hex
  // escape ends at the bracket, which is not a hex digit.
  const std::string path = scratch / "room\x1b]0;";
  std::ofstream(path) << "someone's notes\n";
  int fd = -2;
  bool taken = true;
  std::string error;
  EXPECT_FALSE(room_listen(path, fd, taken, error));
  EXPECT_FALSE(taken);
  EXPECT_EQ(fd, -1);
  // The doubled backslash stands for one in the message: the escape byte must come out as the four
  // characters \x1b.
  EXPECT_NE(error.find("room\\x1b]0;' is not a socket"), std::string::npos) << error;
  // The text is compared as well as the refusal, since a file emptied or replaced on the way would
  // be a loss to its owner.
  EXPECT_EQ(contents(path), "someone's notes\n");
}

}  // namespace
}  // namespace rtconf
