// SPDX-License-Identifier: MIT
// Three members of one live room, each in a terminal of its own: what one
// says reaches all, what one does to their own program (leave, die, stop,
// resize, suspend) leaves the others chatting, a peer that writes nonsense
// to the room's socket harms nobody, and the closing ends everyone.

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <variant>

#include "e2e/e2e_test.h"
#include "wire/room_protocol.h"
#include "support/scratch_folder.h"

namespace rtconf::e2e {
namespace {

// The members, in the order they join: the first starts the room.
constexpr std::array<std::string_view, 3> handles = {"ゆうき", "かなた", "はると"};
constexpr std::string_view opening_line = "こんばんは";
constexpr std::string_view user_list_header = "JOB CH  ID       HANDLE";
// The transcript: rows 1 to 22, above the rules.
constexpr int last_transcript_row = 22;
constexpr std::string_view too_small = "the terminal must be at least 80x24";

std::string said(std::string_view handle, std::string_view text) {
  return "(1," + std::string(handle) + ")" + std::string(text);
}

// The host's words to a member; the star before them is as wide as tmux
// thinks, so only what follows it is matched.
bool host_greets(std::string_view row, std::string_view handle) {
  return row.find("(代表挨拶中です)＞" + std::string(handle)) != std::string_view::npos &&
         row.ends_with("＞" + std::string(handle)) && row.find("またねぇ") == std::string_view::npos;
}
bool host_bids_farewell(std::string_view row, std::string_view handle) {
  return row.find("またねぇ") != std::string_view::npos &&
         row.ends_with("(代表挨拶中です)＞" + std::string(handle));
}

using RowTest = std::function<bool(std::string_view)>;

RowTest containing(std::string text) {
  return [text = std::move(text)](std::string_view row) { return row.find(text) != std::string_view::npos; };
}

bool shows(TmuxSession& pane, const RowTest& row_test) {
  for (const std::string& row : pane.screen())
    if (row_test(row)) return true;
  return false;
}

// Whatever stopped is let go on at the end, even when the test fails early.
struct AtExit {
  std::function<void()> run;
  ~AtExit() { run(); }
};

// A connection to the room as a stranger would open one, with no client.
class Peer {
 public:
  explicit Peer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    connected_ = fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Peer() {
    if (fd_ >= 0) close(fd_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool connected() const { return connected_; }
  bool send_packet(std::string_view bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  bool wait_writable(Duration bound) {
    pollfd ready{fd_, POLLOUT, 0};
    return poll(&ready, 1, static_cast<int>(bound.count())) > 0;
  }
  // Reads what the room says until it hangs up, for `bound` at most: the
  // packets it sent, or nothing when it did not hang up.
  std::optional<std::vector<std::string>> packets_until_hang_up(Duration bound = quick_bound) {
    std::vector<std::string> packets;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::string buffer(room_packet_limit + 1, '\0');
    for (;;) {
      const auto left = std::chrono::duration_cast<Duration>(deadline - std::chrono::steady_clock::now());
      pollfd ready{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      const ssize_t n = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return packets;
      if (n > 0) packets.emplace_back(buffer.data(), static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

class RoomE2e : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (IsSkipped()) return;
    // A runtime folder of the test's own (mkdtemp makes it 0700), so that
    // no other test's room is ever met; it goes when the fixture does.
    runtime_ = std::make_unique<testing::ScratchFolder>();
    ASSERT_FALSE(runtime_->path.empty());
    runtime_dir_ = runtime_->path;
  }
  void TearDown() override {
    members_.clear();  // each pane's end ends its program, and the room once all are gone
  }

  std::string socket_path() const { return runtime_dir_ + "/rtconf/room"; }
  TmuxSession& member(std::size_t i) { return *members_.at(i); }
  std::vector<TmuxSession*> everyone() { return {&member(0), &member(1), &member(2)}; }
  std::vector<TmuxSession*> all_but(std::size_t i) {
    std::vector<TmuxSession*> panes = everyone();
    panes.erase(panes.begin() + static_cast<std::ptrdiff_t>(i));
    return panes;
  }

  // Starts the three programs, the first one alone until its room answers
  // (so that its --seed and --speed make the room), and signs each on.
  // `job_control` runs the second member under a job-control shell.
  ::testing::AssertionResult sign_three_on(bool job_control = false) {
    for (std::size_t i = 0; i < handles.size(); ++i) {
      Launch launch;
      launch.setup = "export XDG_RUNTIME_DIR='" + runtime_dir_ + "' XDG_STATE_HOME='" + runtime_dir_ + "'";
      launch.arguments = i == 0 ? " --speed 16 --room room" : " --room room";
      if (i == 1) launch.arguments += second_member_arguments_;
      launch.job_control = job_control && i == 1;
      members_.push_back(std::make_unique<TmuxSession>(launch));
      if (::testing::AssertionResult prompt = member(i).wait_for_text(handle_prompt, quick_bound); !prompt)
        return prompt;
    }
    for (std::size_t i = 0; i < handles.size(); ++i) {
      member(i).type_line(handles[i]);
      member(i).type_line("1");
    }
    for (TmuxSession* pane : everyone())
      if (::testing::AssertionResult in = pane->wait_for_text(start_notice); !in) return in;
    return ::testing::AssertionSuccess();
  }

  // The first chat line, by the first member, opens the conference.
  ::testing::AssertionResult sign_three_on_and_open(bool job_control = false) {
    if (::testing::AssertionResult signed_on = sign_three_on(job_control); !signed_on) return signed_on;
    return chats(0, opening_line, everyone());
  }

  // Waits until every pane has shown a row that passes the test (not
  // necessarily at once: a row the crowd scrolls away still counts).
  static ::testing::AssertionResult all_show(const std::vector<TmuxSession*>& panes, const RowTest& row_test,
                                             std::string_view what, Duration bound = typing_bound) {
    std::vector<bool> seen(panes.size(), false);
    ::testing::AssertionResult result = panes.front()->wait_for(
        [&] {
          bool all = true;
          for (std::size_t i = 0; i < panes.size(); ++i)
            all = (seen[i] = seen[i] || shows(*panes[i], row_test)) && all;
          return all;
        },
        bound, what);
    if (!result)
      for (std::size_t i = 0; i < panes.size(); ++i)
        if (!seen[i]) result << "\nnot shown on this one:\n" << dump(panes[i]->screen());
    return result;
  }

  // Member `who` says `text`; every one of `listeners` shows it said.
  ::testing::AssertionResult chats(std::size_t who, std::string_view text,
                                   const std::vector<TmuxSession*>& listeners) {
    member(who).type_line(text);
    const std::string line = said(handles[who], text);
    return all_show(listeners, containing(line), "\"" + line + "\"");
  }

  ::testing::AssertionResult farewell_shown(std::size_t who, const std::vector<TmuxSession*>& panes) {
    return all_show(
        panes, [&](std::string_view row) { return host_bids_farewell(row, handles[who]); },
        "the host's farewell to " + std::string(handles[who]));
  }

  // While the second member is stopped, the first and the third talk on
  // and the crowd answers each line until it falls quiet: more than the
  // stopped member's connection and its bounded queue in the room hold.
  // The third member's lines are added to `third_lines`.
  ::testing::AssertionResult talk_past_the_stopped_member(std::vector<std::string>& third_lines) {
    const std::vector<TmuxSession*> others = all_but(1);
    for (std::string_view line : {"止まってる？", "おーい", "おきて"}) {
      if (::testing::AssertionResult heard = chats(0, line, others); !heard) return heard;
      third_lines.push_back(std::string(line) + "！");
      if (::testing::AssertionResult heard = chats(2, third_lines.back(), others); !heard) return heard;
    }
    return member(2).wait_until_still(1500ms);
  }

  // The program ended by itself with status 0 and gave the terminal back.
  static ::testing::AssertionResult ended_cleanly(TmuxSession& pane) {
    if (::testing::AssertionResult exited = pane.wait_for_exit(); !exited) return exited;
    if (pane.exit_status() != 0)
      return ::testing::AssertionFailure() << "exit status " << *pane.exit_status() << "\n"
                                           << dump(pane.screen());
    if (pane.stty_after() != pane.stty_before())
      return ::testing::AssertionFailure() << "terminal modes not restored: " << pane.stty_after();
    return ::testing::AssertionSuccess();
  }

  // The room's own process: the one that runs with this test's runtime
  // folder and is none of the members' programs; 0 when none is found.
  int room_pid() {
    const std::string mark = "XDG_RUNTIME_DIR=" + runtime_dir_;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const int pid = std::stoi(name);
      if (std::any_of(members_.begin(), members_.end(),
                      [&](const auto& m) { return m->program_pid() == pid; }))
        continue;
      std::ifstream environment(entry.path() / "environ");
      std::ifstream command(entry.path() / "cmdline");
      std::string variable, program;
      std::getline(command, program, '\0');
      if (!program.ends_with("/rtconf")) continue;
      while (std::getline(environment, variable, '\0'))
        if (variable == mark) return pid;
    }
    return 0;
  }

  std::unique_ptr<testing::ScratchFolder> runtime_;
  std::string runtime_dir_;
  std::string second_member_arguments_;  // the second member's own options
  std::vector<std::unique_ptr<TmuxSession>> members_;
};

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(RoomE2e, AChatLineOfOneMemberIsOnEveryScreenAndTheHostGreetsEach) {
  ASSERT_TRUE(sign_three_on_and_open());
  for (std::string_view handle : handles)
    EXPECT_TRUE(all_show(
        everyone(), [&](std::string_view row) { return host_greets(row, handle); },
        "the host's welcome to " + std::string(handle)));
  EXPECT_TRUE(chats(1, "今週の話、見た？", everyone()));
  EXPECT_TRUE(chats(2, "見た見た", everyone()));
}

// --list-rooms in a terminal of its own, as a user asks: nothing running,
// then the room with its members before and after it opens. A socket left
// by a room that is gone is not listed.
TEST_F(RoomE2e, ListRoomsShowsTheLiveRoomWithItsMembersAndMinutes) {
  const auto listed = [&](std::string_view expected) {
    Launch launch;
    launch.setup = "export XDG_RUNTIME_DIR='" + runtime_dir_ + "'";
    launch.arguments = " --list-rooms";
    TmuxSession lister(launch);
    ::testing::AssertionResult shown = lister.wait_for_text(expected, quick_bound);
    if (shown) shown = lister.wait_for_exit(quick_bound);
    if (shown && lister.exit_status() != 0) shown = ::testing::AssertionFailure() << "exit status not 0";
    if (shown && shows(lister, containing("gone")))
      shown = ::testing::AssertionFailure() << "a dead room's socket is listed:\n" << dump(lister.screen());
    return shown;
  };
  EXPECT_TRUE(listed("nothing is running: no live room in " + runtime_dir_ + "/rtconf"));
  ASSERT_TRUE(sign_three_on());
  {
    // A room that died and left its socket.
    const int stale = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = runtime_dir_ + "/rtconf/gone";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(stale);
  }
  EXPECT_TRUE(listed("  room          3 member(s), not started"));
  ASSERT_TRUE(chats(0, opening_line, everyone()));
  EXPECT_TRUE(listed("  room          3 member(s), 15 minute(s) left"));
  EXPECT_TRUE(chats(2, "まだいる？", everyone()));
}

// Joining a room already running: the sign-on says once which room, and
// that this command line's --minutes and --seed are not used; the one who
// started it is told nothing of the kind.
TEST_F(RoomE2e, AMemberJoiningARunningRoomIsToldWhichAndWhatIsNotUsed) {
  std::vector<std::unique_ptr<TmuxSession>> panes;
  for (const char* arguments : {" --speed 16 --room room", " --room room -m 5"}) {
    Launch launch;
    launch.setup = "export XDG_RUNTIME_DIR='" + runtime_dir_ + "' XDG_STATE_HOME='" + runtime_dir_ + "'";
    launch.arguments = arguments;
    panes.push_back(std::make_unique<TmuxSession>(launch));
    ASSERT_TRUE(panes.back()->wait_for_text(handle_prompt, quick_bound));
    panes.back()->type_line(handles[panes.size() - 1]);
  }
  // Launch puts a --seed before the arguments: both are the joiner's own.
  // (The diamond is as wide as tmux thinks: only what follows it is matched.)
  ASSERT_TRUE(panes[1]->wait_for_text("会議室 room は開催中です。途中から入ります ◆"));
  ASSERT_TRUE(panes[1]->wait_for_text(" --minutes --seed は使いません(会議は開いた人の設定です) ◆"));
  ASSERT_TRUE(panes[0]->wait_for_text("チャンネル"));
  EXPECT_FALSE(shows(*panes[0], containing("開催中です"))) << dump(panes[0]->screen());
}

// Up and Down on a member's terminal bring back that member's own lines,
// as a shell's prompt does, never another's.
TEST_F(RoomE2e, UpAndDownRecallTheMembersOwnLines) {
  ASSERT_TRUE(sign_three_on_and_open());
  ASSERT_TRUE(chats(1, "今週の話、見た？", everyone()));
  ASSERT_TRUE(chats(2, "見た見た", everyone()));
  ASSERT_TRUE(chats(1, "来週も見る", everyone()));
  const auto input_row_is = [&](std::string_view text) {
    return member(1).wait_for([&] { return member(1).screen().at(input_row - 1) == text; }, typing_bound,
                              "\"" + std::string(text) + "\" on the input row");
  };
  member(1).type("とちゅう");
  member(1).press("Up");
  EXPECT_TRUE(input_row_is("来週も見る"));
  member(1).press("Up");
  EXPECT_TRUE(input_row_is("今週の話、見た？"));
  member(1).press("Down");
  member(1).press("Down");
  EXPECT_TRUE(input_row_is("とちゅう"));
  member(2).press("Up");
  member(2).press("Up");
  EXPECT_TRUE(member(2).wait_for([&] { return member(2).screen().at(input_row - 1) == "見た見た"; },
                                 typing_bound, "the third's own line alone"));
}

TEST_F(RoomE2e, TheMemberListAnswersOnlyItsTypistAndHoldsEveryMember) {
  ASSERT_TRUE(sign_three_on_and_open());
  member(1).type_line("/U");
  ASSERT_TRUE(member(1).wait_for(
      [&] {
        return shows(member(1), containing("50   1  ******** ゆうき")) &&
               shows(member(1), containing("51   1  ******** かなた")) &&
               shows(member(1), containing("52   1  ******** はると"));
      },
      typing_bound, "the three members with JOB 50, 51 and 52 in the list"));
  // A line said after the list is on every screen after it: had the list
  // gone to the others, they would have been sent it by then.
  ASSERT_TRUE(chats(0, "一覧みた？", everyone()));
  EXPECT_EQ(member(0).output_bytes().find(user_list_header), std::string::npos)
      << "the list went to the first";
  EXPECT_EQ(member(2).output_bytes().find(user_list_header), std::string::npos)
      << "the list went to the third";
}

TEST_F(RoomE2e, AMemberWhoLeavesEndsWellAndTheOthersGoOn) {
  ASSERT_TRUE(sign_three_on_and_open());
  member(1).type_line("/E");
  EXPECT_TRUE(member(1).wait_for_text(end_notice));
  EXPECT_TRUE(ended_cleanly(member(1)));
  EXPECT_TRUE(farewell_shown(1, all_but(1)));
  EXPECT_TRUE(chats(2, "おつかれさま", all_but(1)));
  EXPECT_TRUE(chats(0, "またね", all_but(1)));
}

// A member's --log holds the conference as their own screen showed it:
// their channel answer, everyone's lines, and their own end.
TEST_F(RoomE2e, AMembersLogHoldsTheirOwnTranscript) {
  second_member_arguments_ = " --log talk.log";
  ASSERT_TRUE(sign_three_on_and_open());
  ASSERT_TRUE(chats(2, "ログとってる？", everyone()));
  member(1).type_line("/E");
  ASSERT_TRUE(member(1).wait_for_text(end_notice));
  ASSERT_TRUE(ended_cleanly(member(1)));
  const std::string log = read_whole(member(1).directory() + "/talk.log");
  for (const std::string& line : {std::string("チャンネル (1から1まで):1"), std::string(start_notice),
                                  said(handles[0], opening_line), said(handles[2], "ログとってる？")})
    EXPECT_NE(log.find("\n" + line + "\n"), std::string::npos) << line << "\n" << log;
  EXPECT_TRUE(log.ends_with("\n" + std::string(end_notice) + "\n")) << log;
}

TEST_F(RoomE2e, AMemberKilledLeavesWithTheHostsFarewell) {
  ASSERT_TRUE(sign_three_on_and_open());
  ASSERT_GT(member(1).program_pid(), 0);
  kill(member(1).program_pid(), SIGKILL);
  ASSERT_TRUE(member(1).wait_for_exit(quick_bound));
  EXPECT_EQ(member(1).exit_status(), 128 + SIGKILL);
  EXPECT_TRUE(farewell_shown(1, all_but(1)));
  EXPECT_TRUE(chats(0, "落ちたかな", all_but(1)));
}

TEST_F(RoomE2e, AStoppedMemberStallsNobodyAndIsShownTheConferenceOnceItGoesOn) {
  ASSERT_TRUE(sign_three_on_and_open());
  const int pid = member(1).program_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGSTOP);
  const AtExit resumed_at_last{[pid] { kill(pid, SIGCONT); }};
  std::vector<std::string> third_lines;
  ASSERT_TRUE(talk_past_the_stopped_member(third_lines));
  EXPECT_FALSE(shows(member(1), containing(said(handles[0], "止まってる？")))) << "the stop did not stop it";
  kill(pid, SIGCONT);
  // The transcript on the resumed screen is the third member's, but for
  // the echoes of what the third typed: rows from the bottom up.
  auto transcript = [](TmuxSession& pane) {
    std::vector<std::string> rows = pane.screen();
    rows.resize(last_transcript_row);
    return rows;
  };
  EXPECT_TRUE(member(1).wait_for(
      [&] {
        std::vector<std::string> shared = transcript(member(2));
        std::erase_if(shared,
                      [&](const std::string& row) { return std::ranges::count(third_lines, row) > 0; });
        const std::vector<std::string> resumed = transcript(member(1));
        return std::equal(shared.rbegin(), shared.rend(), resumed.rbegin());
      },
      typing_bound, "the transcript the third member sees"))
      << "the third member's screen:\n"
      << dump(member(2).screen());
  EXPECT_TRUE(chats(1, "戻りました", everyone()));
}

TEST_F(RoomE2e, AHostilePeerHarmsNeitherTheRoomNorItsMembers) {
  ASSERT_TRUE(sign_three_on_and_open());
  // Garbage, a truncated hello, keys out of turn, a packet longer than any
  // message, and a hello of another version: each connection is refused
  // alone, the last one told why.
  const std::string hello = encode_member_hello();
  const std::string keys = encode_member_keys(std::vector<Key>{Key{'a', 0}});
  const struct {
    const char* what;
    std::vector<std::string> packets;
  } refused[] = {
      {"garbage", {std::string("\xff\x00\x1b[2J\x07garbage", 14)}},
      {"a truncated hello", {hello.substr(0, hello.size() - 1)}},
      {"keys before a hello", {keys}},
      {"an oversized packet", {hello, std::string(room_packet_limit + 100, 'x')}},
  };
  for (const auto& peer : refused) {
    Peer bad(socket_path());
    ASSERT_TRUE(bad.connected()) << peer.what;
    for (const std::string& packet : peer.packets) EXPECT_TRUE(bad.send_packet(packet)) << peer.what;
    EXPECT_TRUE(bad.packets_until_hang_up()) << peer.what << " not refused";
  }
  Peer stranger(socket_path());
  ASSERT_TRUE(stranger.connected());
  EXPECT_TRUE(stranger.send_packet(encode_member_hello(hello_of_version(room_protocol_version + 1))));
  const std::optional<std::vector<std::string>> told = stranger.packets_until_hang_up();
  ASSERT_TRUE(told) << "another version not refused";
  ASSERT_FALSE(told->empty());
  const std::optional<RoomMessage> last = parse_room_message(told->back());
  ASSERT_TRUE(last && std::holds_alternative<RoomEndMessage>(*last));
  EXPECT_EQ(std::get<RoomEndMessage>(*last).why, RoomEnd::version);

  // A flood of keys, going on while the members talk, from a peer that
  // never reads what the room sends back.
  Peer flood(socket_path());
  ASSERT_TRUE(flood.connected());
  EXPECT_TRUE(flood.send_packet(encode_member_hello()));
  std::atomic<bool> flooding = true;
  std::atomic<int> sent = 0;
  std::jthread flooder([&] {
    const std::string packet = encode_member_keys(std::vector<Key>(keys_per_packet, Key{'x', 0}));
    while (flooding && sent < 1'000'000) {
      if (flood.send_packet(packet))
        ++sent;
      else if (errno == EAGAIN)
        flood.wait_writable(50ms);
      else
        return;  // the room let it go
    }
  });
  // The members' lines reach every screen at once, so the flood is under
  // way before they talk.
  const auto flood_deadline = std::chrono::steady_clock::now() + typing_bound;
  while (sent <= 1000 && std::chrono::steady_clock::now() < flood_deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(chats(0, "いまの何？", everyone()));
  EXPECT_TRUE(chats(1, "さあ？", everyone()));
  EXPECT_TRUE(chats(2, "気にしない", everyone()));
  flooding = false;
  flooder.join();
  EXPECT_GT(sent, 1000) << "no flood";
}

TEST_F(RoomE2e, AWindowTooSmallShowsTheNoticeAndTheConferenceComesBack) {
  ASSERT_TRUE(sign_three_on_and_open());
  member(1).resize(70, 20);
  ASSERT_TRUE(member(1).wait_for_text(too_small, quick_bound));
  ASSERT_TRUE(chats(0, "小さくなった？", all_but(1)));
  member(1).resize(80, 25);
  EXPECT_TRUE(member(1).wait_for_text(said(handles[0], "小さくなった？")));
  EXPECT_TRUE(member(1).wait_for([&] { return !shows(member(1), containing(std::string(too_small))); },
                                 quick_bound, "the notice gone"));
  EXPECT_TRUE(chats(1, "元に戻った", everyone()));
}

TEST_F(RoomE2e, AMemberSuspendedWithCtrlZComesBackToTheConferenceWithFg) {
  ASSERT_TRUE(sign_three_on_and_open(/*job_control=*/true));
  TmuxSession& suspended = member(1);
  suspended.press("C-z");
  const AtExit resumed_at_last{[&suspended] { suspended.bring_to_foreground(); }};
  EXPECT_EQ(suspended.stty_while_stopped(), suspended.stty_before()) << "modes while stopped";
  ASSERT_TRUE(chats(0, "寝ちゃった？", all_but(1)));
  ASSERT_TRUE(chats(2, "たぶんね", all_but(1)));
  // The shell clears the screen before fg: the room must paint it all.
  suspended.bring_to_foreground();
  EXPECT_TRUE(suspended.wait_for_text(said(handles[2], "たぶんね")));
  EXPECT_TRUE(chats(1, "起きてるよ", everyone()));
}

TEST_F(RoomE2e, ABreakClosesTheRoomForEveryoneAndRemovesItsSocket) {
  ASSERT_TRUE(sign_three_on_and_open());
  ASSERT_TRUE(std::filesystem::exists(socket_path()));
  member(0).type_line("/BREAK");
  EXPECT_TRUE(all_show(everyone(), containing(std::string(end_notice)), "the end notice"));
  for (TmuxSession* pane : everyone()) EXPECT_TRUE(ended_cleanly(*pane));
  EXPECT_TRUE(member(0).wait_for([&] { return !std::filesystem::exists(socket_path()); }, quick_bound,
                                 "the room's socket to be removed"));
}

// A member stopped while the room says more than its connection holds is
// not waited for at the end: the others are let go and the room is gone at
// once; the stopped one, continued, hands its terminal back too.
TEST_F(RoomE2e, AClosingRoomDoesNotWaitForAStoppedMember) {
  ASSERT_TRUE(sign_three_on_and_open());
  const int pid = member(1).program_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGSTOP);
  const AtExit resumed_at_last{[pid] { kill(pid, SIGCONT); }};
  std::vector<std::string> third_lines;
  ASSERT_TRUE(talk_past_the_stopped_member(third_lines));
  member(0).type_line("/BREAK");
  for (TmuxSession* pane : all_but(1)) EXPECT_TRUE(ended_cleanly(*pane));
  EXPECT_TRUE(member(0).wait_for([&] { return !std::filesystem::exists(socket_path()); }, quick_bound,
                                 "the room's socket to be removed while a member is stopped"));
  kill(pid, SIGCONT);
  ASSERT_TRUE(member(1).wait_for_exit(quick_bound));
  EXPECT_EQ(member(1).stty_after(), member(1).stty_before());
}

// A room that stops answering (here stopped with SIGSTOP) cannot keep its
// members: the break key and a key end one at once, /E another after the
// room's patience, each with a message and its terminal given back.
TEST_F(RoomE2e, AMemberLeavesARoomThatStoppedAnswering) {
  ASSERT_TRUE(sign_three_on_and_open());
  const int room = room_pid();
  ASSERT_GT(room, 0) << "no room process found";
  kill(room, SIGSTOP);
  const AtExit resumed_at_last{[room] { kill(room, SIGCONT); }};
  const auto pressed = std::chrono::steady_clock::now();
  member(0).press("C-c");
  member(0).type("x");
  member(1).type_line("/E");
  ASSERT_TRUE(member(0).wait_for_exit(quick_bound));
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 5s) << "the break key waited on the room";
  ASSERT_TRUE(member(1).wait_for_exit(typing_bound));
  for (TmuxSession* pane : all_but(2)) {
    EXPECT_EQ(pane->exit_status(), 1);
    EXPECT_TRUE(pane->wait_for_text("rtconf: the room has stopped answering", quick_bound));
    EXPECT_EQ(pane->stty_after(), pane->stty_before());
  }
}

// As alone: the break ends its notice's line, so what the shell writes
// next goes below it; and a burst past the type-ahead rings once.
TEST_F(RoomE2e, ABurstRingsOnceAndTheBreakKeepsItsNotice) {
  ASSERT_TRUE(sign_three_on_and_open());
  TmuxSession& pane = member(2);
  const auto bells = [&] {
    const std::string bytes = pane.output_bytes();
    return std::count(bytes.begin(), bytes.end(), '\a');
  };
  const auto bells_before = bells();
  pane.type(std::string(3000, 'x'));
  ASSERT_TRUE(pane.wait_for([&] { return bells() > bells_before; }, quick_bound, "a bell"));
  ASSERT_TRUE(pane.wait_until_still(1500ms));
  EXPECT_EQ(bells(), bells_before + 1);

  pane.press("C-c");
  ASSERT_TRUE(pane.wait_for_text(break_prompt, quick_bound));
  pane.type("x");
  ASSERT_TRUE(pane.wait_for_end_marker());
  EXPECT_EQ(pane.exit_status(), 0);
  const std::vector<std::string> rows = pane.screen();
  EXPECT_TRUE(std::find(rows.begin(), rows.end(), std::string(break_prompt)) != rows.end()) << dump(rows);
}

// A room stopped by its owner says so on every member's terminal, and
// the members end with a status of their own for it.
TEST_F(RoomE2e, ARoomStoppedWithSigtermEndsEveryMemberWithStatus3) {
  ASSERT_TRUE(sign_three_on_and_open());
  const int room = room_pid();
  ASSERT_GT(room, 0) << "no room process found";
  kill(room, SIGTERM);
  for (TmuxSession* pane : everyone()) {
    ASSERT_TRUE(pane->wait_for_exit(quick_bound));
    EXPECT_EQ(pane->exit_status(), 3);
    EXPECT_TRUE(pane->wait_for_text("rtconf: the room was stopped before the conference ended", quick_bound));
    EXPECT_EQ(pane->stty_after(), pane->stty_before());
  }
}

}  // namespace
}  // namespace rtconf::e2e
