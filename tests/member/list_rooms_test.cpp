// SPDX-License-Identifier: MIT
#include "member/list_rooms.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "hosting/scratch_folder.h"

namespace rtconf {
namespace {

using testing::ScratchFolder;

// A room that takes no call is listed as not answering, and holds up
// neither the list nor the rooms after it; a gone room's socket is not listed.
TEST(ListRooms, ARoomThatTakesNoCallHoldsUpNoList) {
  ScratchFolder scratch;
  std::vector<int> fds;
  testing::full_room(scratch / "a-stopped", fds);
  std::vector<int> gone;
  testing::full_room(scratch / "b-gone", gone);
  for (const int fd : gone) close(fd);
  std::future<std::vector<ListedRoom>> listed =
      std::async(std::launch::async, [&] { return live_rooms(scratch.path, std::chrono::milliseconds(50)); });
  if (listed.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the list waited on the room";
    close(accept(fds[0], nullptr, nullptr));  // let it through, so that the test ends
  }
  const std::vector<ListedRoom> rooms = listed.get();
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].name, "a-stopped");
  EXPECT_EQ(rooms[0].status, std::nullopt);
  for (const int fd : fds) close(fd);
}

}  // namespace
}  // namespace rtconf
