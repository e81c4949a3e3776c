// SPDX-License-Identifier: MIT
#include "hosting/room_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "hosting/scratch_folder.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::RuntimeFolderVariable;
using testing::ScratchFolder;

// Checks how a room's name is turned into the path of its socket, and which names and folders are
// refused. A bare name goes into a folder under the runtime folder, or under /tmp when that
// variable is unset, empty or relative; a name with a slash is taken as a path. Tests set the
// runtime folder variable to a scratch folder before they ask for a path. The refusals are a
// table: each row arranges the folder, then the error must hold the row's text and show no raw
// control byte.
bool shows_control_bytes(const std::string& message) {
  return std::any_of(message.begin(), message.end(), [](char c) {
    // Where char is signed, a byte such as 0xE3 is negative and would count as below 0x20; the
    // cast keeps it at 227.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Gives 0 when nothing can be found at the path, which no existing file has, since the type bits
// are part of the mode. Links are not followed.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(RoomPlace, TheDefaultPlaceIsAPrivateFolderInTheRuntimeFolder) {
  ScratchFolder runtime;
  RuntimeFolderVariable variable;
  variable.set(runtime.path);
  std::string path, error;
  ASSERT_TRUE(room_socket_path("lobby", path, error)) << error;
  EXPECT_EQ(path, runtime / "rtconf/lobby");
  // The type bits are compared too, so this asks for a real folder, not a link to one, with access
  // for its owner alone.
  EXPECT_EQ(mode_of(runtime / "rtconf"), S_IFDIR | 0700);
  // The folder made once is used again as it is.
  ASSERT_TRUE(room_socket_path("lobby", path, error)) << error;
}

// Relative runtime folders would move with the working folder. Only the
// choice is checked here: making the folder (0700) is the runtime folder's
// case above, so the real user's room folder in /tmp is never touched.
class WithoutARuntimeFolder : public ::testing::TestWithParam<std::optional<std::string>> {};
TEST_P(WithoutARuntimeFolder, TheRoomsLiveInTmp) {
  RuntimeFolderVariable variable;
  variable.set(GetParam());
  EXPECT_EQ(room_folder(), "/tmp/rtconf-" + std::to_string(geteuid()));
}
INSTANTIATE_TEST_SUITE_P(Variable, WithoutARuntimeFolder,
                         ::testing::Values(std::nullopt, std::string(), std::string("run/user")),
                         [](const auto& info) -> std::string {
                           // An unset variable must be caught first, because the next line looks
                           // inside the optional. The names hold letters alone, as GoogleTest does
                           // not allow blanks or punctuation in them.
                           if (!info.param) return "Unset";
                           return info.param->empty() ? "Empty" : "Relative";
                         });

TEST(RoomPlace, APathWithASlashIsUsedAsItIsAndNoFolderIsMade) {
  ScratchFolder scratch;
  const std::string chosen = scratch / "not-made/room";
  std::string path, error;
  ASSERT_TRUE(room_socket_path(chosen, path, error)) << error;
  EXPECT_EQ(path, chosen);
  // The path is accepted although its folder does not exist; 0 shows that the call did not make
  // it.
  EXPECT_EQ(mode_of(scratch / "not-made"), 0u);
}

// One refusal: the room asked for, the state of the folder, and a piece of the expected error. The
// piece is searched for, not compared whole, because the full message can hold the scratch
// folder's path.
struct RefusedPlace {
  const char* name;
  std::string room;
  void (*arrange)(const std::string& runtime);  // makes the runtime folder's rtconf/ as the case needs
  const char* says;
  bool needs_root = false;
};
// GoogleTest finds this by the type of its argument and prints the name in place of the struct's
// raw bytes.
void PrintTo(const RefusedPlace& place, std::ostream* out) { *out << place.name; }

void nothing(const std::string&) {}
// The target is a folder of the same user with mode 0700, so the link itself is the one thing left
// to refuse. Its target is relative and resolves beside it, inside the runtime folder.
void symbolic_link(const std::string& runtime) {
  mkdir((runtime + "/elsewhere").c_str(), 0700);
  symlink("elsewhere", (runtime + "/rtconf").c_str());
}
void open_to_others(const std::string& runtime) {
  mkdir((runtime + "/rtconf").c_str(), 0700);
  // chmod is not cut down by the umask, so the mode is exactly the 755 that the message must
  // quote.
  chmod((runtime + "/rtconf").c_str(), 0755);
}
void another_users(const std::string& runtime) {
  mkdir((runtime + "/rtconf").c_str(), 0700);
  // Adding to the effective id gives an owner that differs from the caller. Giving a folder away
  // needs root, hence needs_root in this row.
  if (chown((runtime + "/rtconf").c_str(), geteuid() + 4242, getegid()) != 0) ADD_FAILURE() << "chown";
}
void a_file(const std::string& runtime) { std::ofstream(runtime + "/rtconf") << "not a folder\n"; }
// rmdir removes empty folders only, so this must run before anything is put in the runtime folder.
void runtime_gone(const std::string& runtime) { rmdir(runtime.c_str()); }

// On Linux a socket address holds 108 bytes of path, so 120 are too many before any folder is
// added.
const std::string long_name(120, 'n');

class Refused : public ::testing::TestWithParam<RefusedPlace> {};
TEST_P(Refused, SaysWhyWithThePathShownSafely) {
  const RefusedPlace& place = GetParam();
  if (place.needs_root && geteuid() != 0) GTEST_SKIP() << "needs root, to give a folder to another user";
  ScratchFolder runtime;
  RuntimeFolderVariable variable;
  variable.set(runtime.path);
  place.arrange(runtime.path);
  std::string path, error;
  EXPECT_FALSE(room_socket_path(place.room, path, error));
  EXPECT_NE(error.find(place.says), std::string::npos) << error;
  // The row with the escape byte gives this check its weight: a raw 0x1B would fail it, while the
  // same byte spelled out as \x1b passes.
  EXPECT_FALSE(shows_control_bytes(error)) << error;
}
INSTANTIATE_TEST_SUITE_P(
    Places, Refused,
    ::testing::Values(
        RefusedPlace{"empty name", "", nothing, "needs a name"},
        RefusedPlace{"dot", ".", nothing, "'.' cannot be the name"},
        RefusedPlace{"dot dot", "..", nothing, "'..' cannot be the name"},
        RefusedPlace{"name too long", long_name, nothing, "too long (1"},
        RefusedPlace{"chosen path too long", "/\x1b[2J" + long_name, nothing, "'/\\x1b[2Jnnn"},
        RefusedPlace{"folder a symbolic link", "lobby", symbolic_link,
                     "is a symbolic link, so it is not used; remove the link (rm "},
        RefusedPlace{"folder open to others", "lobby", open_to_others, "(mode 755)"},
        RefusedPlace{"folder of another user", "lobby", another_users, "belongs to another user", true},
        RefusedPlace{"folder a file", "lobby", a_file, "is not a folder"},
        RefusedPlace{"runtime folder gone", "lobby", runtime_gone, "cannot make the room's folder"}),
    testing::WordsName());

}  // namespace
}  // namespace rtconf
