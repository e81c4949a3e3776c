// SPDX-License-Identifier: MIT
#include "live_room/web_workload.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "live_room/room_member.h"
#include "live_room/room_process.h"
#include "pty/proc_stats.h"

// Measures how soon a chat line reaches a set of browser pages and what the web door in front of
// the room costs. Each run builds a Scene: a room process, a door process, WebSocket pages that go
// through the door, and one typist connected straight to the room. A reader thread per page
// collects its bytes under a mutex, while the main thread types, polls the typist's socket and
// searches those bytes. measure_web runs a fast scene for line times, then a normal-pace scene for
// CPU, and passes both through tear_down.
extern char** environ;

namespace rtconf::bench {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double room_seed = 16;
constexpr double fast_pace = 16;
constexpr double normal_pace = 1;
constexpr milliseconds wait_limit{60'000};
constexpr milliseconds quiet_at_fast_pace{300};
constexpr milliseconds quiet_at_normal_pace{400};
constexpr milliseconds room_end_limit{10'000};
// In UTF-8, as the pages' bytes are; the typist's screen is searched in Shift-JIS instead.
constexpr std::string_view banner = "－リアルタイム会議開始(終了:/E)－";

// The door in a process of its own, its standard output on a pipe.
struct DoorProcess {
  pid_t pid = -1;
  int out = -1;
  std::string url;
  std::string host_port, target;  // "127.0.0.1:PORT", "/TOKEN/socket"
};

// Starts the door and waits up to 10 s for it to print its address. A timeout leaves the child
// running and the pipe open in `door`, for door_stop to end.
bool door_start(DoorProcess& door, const std::string& rtconf, const std::string& room_path,
                std::string& error) {
  int pipe_fds[2];
  // Both ends close on exec; the copy that dup2 puts on descriptor 1 does not, so the door keeps
  // just its standard output. The comma sets error and then returns false.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return error = "pipe", false;
  std::vector<std::string> args = {rtconf, "--web", "0", "--room", room_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  const int failed = posix_spawn(&door.pid, rtconf.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns 0 once the door exits, and the loop need not
  // run to its deadline.
  close(pipe_fds[1]);
  door.out = pipe_fds[0];
  if (failed != 0) return error = "cannot start the door: " + std::string(std::strerror(failed)), false;
  std::string said;
  const auto deadline = Clock::now() + milliseconds(10'000);
  while (Clock::now() < deadline) {
    pollfd ready{door.out, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(door.out, buffer, sizeof buffer);
    if (n <= 0) break;
    // The address may come in pieces, so the output is gathered and the address taken only once a
    // newline follows it.
    said.append(buffer, static_cast<std::size_t>(n));
    const std::size_t at = said.find("http://");
    const std::size_t end = at == std::string::npos ? at : said.find('\n', at);
    if (end == std::string::npos) continue;
    door.url = said.substr(at, end - at);
    const std::size_t slash = door.url.find('/', 7);
    door.host_port = door.url.substr(7, slash - 7);
    door.target = door.url.substr(slash) + "socket";
    return true;
  }
  error = "the door gave no address: " + said;
  return false;
}

// Skips what was never opened, and the reset makes a second call do nothing. The wait has no
// limit: it lasts until the door has exited.
void door_stop(DoorProcess& door) {
  if (door.pid > 0) {
    kill(door.pid, SIGTERM);
    waitpid(door.pid, nullptr, 0);
  }
  if (door.out >= 0) close(door.out);
  door = DoorProcess{};
}

// A browser page as the door sees one: a WebSocket that sends what the
// page's terminal would and keeps every byte the door draws, read on a
// thread of its own.
struct Page {
  asio::io_context io;
  websocket::stream<tcp::socket> socket{io};
  std::thread reader;
  // Guards shown, which the reader thread appends to while the main thread measures and searches
  // it.
  std::mutex mutex;
  std::string shown;  // every byte received, UTF-8
  bool closed = false;

  std::size_t size() {
    const std::lock_guard lock(mutex);
    return shown.size();
  }
  // Looks only at bytes from `from` on, so text drawn earlier does not count. The text must have
  // arrived as one unbroken run of bytes.
  bool holds(std::string_view text, std::size_t from) {
    const std::lock_guard lock(mutex);
    return shown.find(text, std::min(from, shown.size())) != std::string::npos;
  }
};

bool page_open(Page& page, const DoorProcess& door, std::string& error) {
  try {
    const std::size_t colon = door.host_port.rfind(':');
    const tcp::endpoint at(asio::ip::make_address(door.host_port.substr(0, colon)),
                           static_cast<unsigned short>(std::stoi(door.host_port.substr(colon + 1))));
    page.socket.next_layer().connect(at);
    page.socket.set_option(websocket::stream_base::decorator([&door](websocket::request_type& request) {
      // The door's own address as origin, as a browser would send for a page loaded from there.
      request.set(beast::http::field::origin, "http://" + door.host_port);
    }));
    page.socket.handshake(door.host_port, door.target);
    page.socket.text(true);
    page.socket.write(asio::buffer(std::string("s120x40")));
  } catch (const std::exception& e) {
    error = std::string("a page could not open: ") + e.what();
    return false;
  }
  // Started only after the handshake, so a page that failed to open has no thread to join. The
  // thread keeps a reference to the page, which must stay in place until page_close.
  page.reader = std::thread([&page] {
    beast::flat_buffer buffer;
    for (;;) {
      beast::error_code failed;
      // This read blocks, so it runs before the lock is taken; otherwise size and holds would wait
      // for the door's next message.
      page.socket.read(buffer, failed);
      const std::lock_guard lock(page.mutex);
      if (failed) {
        page.closed = true;
        return;
      }
      page.shown.append(static_cast<const char*>(buffer.data().data()), buffer.size());
      buffer.consume(buffer.size());
    }
  });
  return true;
}

// Sends one message, "k" and then the keys: "w00\r1\r" goes out as "kw00\r1\r". The write is
// synchronous, so the temporary string outlives it.
bool page_type(Page& page, std::string_view keys) {
  beast::error_code failed;
  page.socket.write(asio::buffer("k" + std::string(keys)), failed);
  return !failed;
}

// The shutdown makes the reader's blocked read fail, which ends its thread; joining first could
// wait forever. A page that never opened has no thread and is passed over.
void page_close(Page& page) {
  beast::error_code ignored;
  page.socket.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
  if (page.reader.joinable()) page.reader.join();
}

// Ending a run is not left to destructors: tear_down must come first, since destroying a Page
// whose reader was not joined would terminate the benchmark.
struct Scene {
  RoomProcess room;
  DoorProcess door;
  std::vector<std::unique_ptr<Page>> pages;
  RoomAudience typist;  // one member with no terminal
};

// from[i] is the byte to search from in pages[i], so both need the same length. While the typist
// has no member yet, audience_read polls nothing and is merely a 1 ms pause.
bool wait_pages(Scene& scene, std::string_view text, const std::vector<std::size_t>& from,
                std::string& error) {
  const auto deadline = Clock::now() + wait_limit;
  for (;;) {
    bool all = true;
    for (std::size_t i = 0; i < scene.pages.size() && all; ++i) all = scene.pages[i]->holds(text, from[i]);
    if (all) return true;
    if (Clock::now() >= deadline) return error = "not on every page: " + std::string(text), false;
    // The typist's packets are taken meanwhile, so the room never waits for it.
    if (!audience_read(scene.typist, milliseconds(1), error)) return false;
  }
}

// Byte counts per page. As shown only grows, an unequal count means new output, and a count also
// serves as the starting point for wait_pages.
std::vector<std::size_t> marks(Scene& scene) {
  std::vector<std::size_t> at;
  for (auto& page : scene.pages) at.push_back(page->size());
  return at;
}

// Waits until no page has had a byte for `quiet`.
bool wait_quiet(Scene& scene, milliseconds quiet, std::string& error) {
  const auto deadline = Clock::now() + wait_limit;
  std::vector<std::size_t> before = marks(scene);
  // Quiet is counted from this call, not from earlier silence, so a wait of 300 ms takes at least
  // that long; a byte on any page starts it over.
  auto still_since = Clock::now();
  while (Clock::now() < deadline) {
    if (!audience_read(scene.typist, milliseconds(20), error)) return false;
    const std::vector<std::size_t> now = marks(scene);
    if (now != before) {
      before = now;
      still_since = Clock::now();
    } else if (Clock::now() - still_since >= quiet) {
      return true;
    }
  }
  return error = "the pages did not fall quiet", false;
}

// Labels repeat after a hundred: 7 and 107 both give "07".
std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// Each step needs the one before: the door is given the path of a room that already listens, and
// the pages need the door's address. A false return leaves the scene partly built, for tear_down
// to clear.
bool set_up(Scene& scene, const std::string& rtconf, const std::string& room_program, double pace,
            const WebPlan& plan, WebFigures& f) {
  if (!room_process_start(scene.room, room_program, pace, room_seed, f.error)) return false;
  if (!door_start(scene.door, rtconf, scene.room.path, f.error)) return false;
  // The door's memory before its first page, the baseline for rss_pages_kib.
  f.rss_before_kib = process_status_kib(scene.door.pid, "VmRSS");
  for (int i = 0; i < plan.pages; ++i) {
    scene.pages.push_back(std::make_unique<Page>());
    if (!page_open(*scene.pages.back(), scene.door, f.error)) return false;
  }
  for (int i = 0; i < plan.pages; ++i)
    if (!page_type(*scene.pages[static_cast<std::size_t>(i)], "w" + two_digits(i) + "\r1\r"))
      return f.error = "a page could not type", false;
  if (!wait_pages(scene, banner, std::vector<std::size_t>(scene.pages.size(), 0), f.error)) return false;
  // The typist joins after every page has shown the banner, so its first line finds them all in
  // the conference.
  scene.typist.members.resize(1);
  BenchMember& typist = scene.typist.members[0];
  typist.handle = "t00";
  if (!member_connect(typist, scene.room.path, f.error) ||
      !member_type(typist, "t00\r1\rkonbanwa\r", f.error))
    return false;
  f.rss_pages_kib = process_status_kib(scene.door.pid, "VmRSS");
  return wait_pages(scene, "(1,t00)konbanwa", std::vector<std::size_t>(scene.pages.size(), 0), f.error);
}

// Pages, typist and door go first, so that the room loses its members and can end by itself within
// the limit.
bool tear_down(Scene& scene, bool ok, WebFigures& f) {
  for (auto& page : scene.pages) page_close(*page);
  for (BenchMember& m : scene.typist.members) member_hang_up(m);
  door_stop(scene.door);
  std::string error;
  // The finish comes before the test of ok, so a room is also reaped after a failed run; that
  // run's own error is then kept.
  if (scene.room.pid > 0 && !room_process_finish(scene.room, room_end_limit, error) && ok) {
    f.error = error;
    return false;
  }
  return ok;
}

bool timed_lines(Scene& scene, const WebPlan& plan, WebFigures& f) {
  BenchMember& typist = scene.typist.members[0];
  for (int i = 0; i < plan.timed_lines; ++i) {
    const std::string text = "m" + two_digits(i);
    if (!wait_quiet(scene, quiet_at_fast_pace, f.error) || !member_type(typist, text, f.error)) return false;
    // Enter comes once the member's own input row shows the line.
    const auto deadline = Clock::now() + wait_limit;
    while (!member_shows(typist, text)) {
      if (Clock::now() >= deadline) return f.error = "the member's input row never showed " + text, false;
      if (!audience_read(scene.typist, milliseconds(20), f.error)) return false;
    }
    // Taken after the text is in the input row and before Enter, so just what the pages receive
    // from here on can match.
    const std::vector<std::size_t> from = marks(scene);
    const auto enter = Clock::now();
    if (!member_type(typist, "\r", f.error) || !wait_pages(scene, "(1,t00)" + text, from, f.error))
      return false;
    f.line_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - enter).count());
  }
  return true;
}

// Watches the door's CPU while the room types at the normal pace. If no page grows for over 400
// ms, the typist enters a line to get output going again.
bool typing_window(Scene& scene, const WebPlan& plan, WebFigures& f) {
  const std::int64_t before_cpu = process_cpu_ns(scene.door.pid);
  const auto before = Clock::now();
  auto last_change = Clock::now();
  std::vector<std::size_t> seen = marks(scene);
  int prompts = 0;
  while (Clock::now() - before < std::chrono::duration<double>(plan.cpu_seconds)) {
    if (!audience_read(scene.typist, milliseconds(50), f.error)) return false;
    if (marks(scene) != seen) {
      seen = marks(scene);
      last_change = Clock::now();
    } else if (Clock::now() - last_change > quiet_at_normal_pace) {
      if (!member_type(scene.typist.members[0], "c" + two_digits(prompts++) + "\r", f.error)) return false;
      // Restarts the silence, so the room gets another 400 ms to answer before the next prompt.
      last_change = Clock::now();
    }
  }
  const std::int64_t after_cpu = process_cpu_ns(scene.door.pid);
  const double wall = std::chrono::duration<double>(Clock::now() - before).count();
  if (before_cpu < 0 || after_cpu < 0) return f.error = "cannot read the door's CPU time", false;
  // Nanoseconds to seconds, then per second of wall time: 1.5e9 ns over 10 s gives 0.15 of a core.
  f.typing_cpu = static_cast<double>(after_cpu - before_cpu) / 1e9 / wall;
  return true;
}

}  // namespace

WebFigures measure_web(const std::string& rtconf, const std::string& room_program, const WebPlan& plan) {
  WebFigures f;
  const auto started = Clock::now();
  {
    Scene scene;
    // The run takes place while the arguments are evaluated, so tear_down follows whether it
    // succeeded or not.
    f.ok = tear_down(
        scene, set_up(scene, rtconf, room_program, fast_pace, plan, f) && timed_lines(scene, plan, f), f);
  }
  if (f.ok) {
    Scene scene;
    // set_up writes both memory figures again for the second scene; the first scene's are saved
    // here and put back.
    const long rss_before = f.rss_before_kib, rss_pages = f.rss_pages_kib;
    f.ok = tear_down(
        scene, set_up(scene, rtconf, room_program, normal_pace, plan, f) && typing_window(scene, plan, f), f);
    f.rss_before_kib = rss_before;
    f.rss_pages_kib = rss_pages;
  }
  f.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return f;
}

}  // namespace rtconf::bench
