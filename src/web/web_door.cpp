// SPDX-License-Identifier: MIT
#include "web/web_door.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "encoding/escaped.h"
#include "hosting/room_place.h"
#include "hosting/room_socket.h"
#include "hosting/room_start.h"
#include "messages/catalogue.h"
#include "web/page_files.h"
#include "web/web_request.h"
#include "web/web_tab.h"
#include "web/web_token.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr auto with_error = asio::as_tuple(asio::use_awaitable);

// A browser has this long for its request head, and for the WebSocket
// handshake.
constexpr auto request_deadline = 10s;
// A page that answers nothing (not even the pings sent at half this) is
// let go.
constexpr auto page_idle_limit = 30s;
// Connections at once: more than the members a room takes (the room refuses
// those beyond its own limit, and the page says so), with a few to spare
// for the page's files.
constexpr int most_connections = 64;
constexpr std::size_t request_header_limit = 8192;
// Bytes waiting for a page before the room's packets wait too: the room
// then sees a stalled member, as it would a stalled terminal.
constexpr std::size_t page_backlog_limit = 256 * 1024;
// How often the door looks whether the room it let browsers into has ended.
constexpr auto room_watch_period = 1s;
// Rooms started for a path that still has none to connect to.
constexpr int room_start_tries = 3;
// The most a WebSocket close frame says.
constexpr std::size_t close_reason_limit = 123;

// Said once the door is open; each line has the time first.
void door_say(const std::string& utf8) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  const std::string line = in_locale_encoding(std::string(stamp) + " " + utf8) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string endpoint_text(const tcp::endpoint& endpoint) {
  const std::string address = endpoint.address().to_string();
  return (endpoint.address().is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(endpoint.port());
}

std::string cut_to_close_reason(std::string text) {
  if (text.size() <= close_reason_limit) return text;
  std::size_t end = close_reason_limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole characters
  return text.substr(0, end);
}

struct Door;

// One browser tab in the room.
struct Tab : std::enable_shared_from_this<Tab> {
  Tab(Door& door, int number, std::string peer, beast::tcp_stream stream);

  Door& door;
  int number;
  std::string peer;
  websocket::stream<beast::tcp_stream> page;
  asio::posix::stream_descriptor room;
  WebTab state;
  std::string outgoing;  // bytes for the page not yet handed to a write
  bool writing = false;
  asio::steady_timer drained;  // the room's reader waits on it while the page lags
  bool over = false;           // let go: nothing more is read, the last bytes and the close go out
  bool close_sent = false;
  std::string close_text;
};

struct Door {
  explicit Door(const WebDoorRequest& request) : request(request) {}

  const WebDoorRequest& request;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::signal_set signals{io, SIGINT, SIGTERM, SIGHUP};
  asio::steady_timer room_watch{io};
  asio::steady_timer stop{io};
  std::string socket_path;
  std::string token;
  std::vector<std::string> host_names;
  std::vector<PageFile> files;
  int connections = 0;
  int next_tab = 1;
  std::set<std::shared_ptr<Tab>> tabs;
  // The room's socket as the first browser found it: once it is gone and no
  // browser is left, the room has ended.
  std::optional<struct stat> joined;
  bool closing = false;
};

Tab::Tab(Door& door, int number, std::string peer, beast::tcp_stream stream)
    : door(door),
      number(number),
      peer(std::move(peer)),
      page(std::move(stream)),
      room(door.io),
      drained(door.io) {}

void close_door(Door& door, const std::string& why);

void write_to_page(const std::shared_ptr<Tab>& tab);

// Bytes for the page go out in the order made; while one write is under
// way the next ones gather, so a busy room costs a page few messages.
void queue_for_page(const std::shared_ptr<Tab>& tab, std::string bytes) {
  if (bytes.empty() || tab->close_sent) return;
  tab->outgoing += bytes;
  if (!tab->writing) write_to_page(tab);
}

asio::awaitable<void> close_page(std::shared_ptr<Tab> tab) {
  tab->close_sent = true;
  const websocket::close_reason reason(websocket::close_code::normal, cut_to_close_reason(tab->close_text));
  co_await tab->page.async_close(reason, with_error);
}

void end_tab(const std::shared_ptr<Tab>& tab, const std::string& why, const std::string& to_page);

asio::awaitable<void> write_page(std::shared_ptr<Tab> tab) {
  tab->writing = true;
  while (!tab->outgoing.empty()) {
    const std::string chunk = std::move(tab->outgoing);
    tab->outgoing.clear();
    tab->drained.cancel();
    tab->page.binary(true);
    const auto [error, written] = co_await tab->page.async_write(asio::buffer(chunk), with_error);
    if (error) {
      tab->writing = false;
      tab->close_sent = true;  // the connection is gone: no close goes out
      end_tab(tab, tr("the page stopped taking the screen"), "");
      co_return;
    }
  }
  tab->writing = false;
  if (tab->over && !tab->close_sent) co_await close_page(tab);
}

void write_to_page(const std::shared_ptr<Tab>& tab) {
  asio::co_spawn(tab->door.io, write_page(tab), asio::detached);
}

// Lets the tab go: its room connection closes (the room says its farewell
// to the others), the last bytes and a close with `to_page` go to the page.
void end_tab(const std::shared_ptr<Tab>& tab, const std::string& why, const std::string& to_page) {
  if (tab->over) return;
  tab->over = true;
  tab->close_text = to_page;
  boost::system::error_code ignored;
  tab->room.close(ignored);
  tab->drained.cancel();
  tab->door.tabs.erase(tab);
  door_say(formatted(tr("browser %d (%s) left: %s"), tab->number, tab->peer.c_str(), why.c_str()));
  if (!tab->writing && !tab->close_sent) asio::co_spawn(tab->door.io, close_page(tab), asio::detached);
}

std::string room_end_text(RoomEnd why) {
  switch (why) {
    case RoomEnd::normal:
      return tr("the conference has ended for you");
    case RoomEnd::break_key:
      return tr("you broke off");
    case RoomEnd::version:
      return tr("the room runs another version of rtconf");
    case RoomEnd::dropped:
      return tr("the room let you go: your page took nothing for too long");
    case RoomEnd::full:
      return tr("the room is full");
    case RoomEnd::stopped:
      return tr("the room was stopped before the conference ended");
  }
  return tr("the room sent a packet this version cannot read");
}

void send_keys(Tab& tab, std::span<const Key> keys) {
  for (std::size_t at = 0; at < keys.size(); at += keys_per_packet) {
    const std::string packet =
        encode_member_keys(keys.subspan(at, std::min(keys_per_packet, keys.size() - at)));
    const ssize_t n =
        send(tab.room.native_handle(), packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) continue;
    // A room that takes no keys now refuses them as a full keyboard buffer
    // would; one that is gone is noticed by the room's reader.
    if (errno == EAGAIN || errno == EWOULDBLOCK) tab.state.bell_owed = true;
    return;
  }
}

asio::awaitable<void> read_page(std::shared_ptr<Tab> tab) {
  beast::flat_buffer buffer;
  for (;;) {
    const auto [error, size] = co_await tab->page.async_read(buffer, with_error);
    if (tab->over) co_return;
    if (error == websocket::error::closed || error == asio::error::eof ||
        error == asio::error::connection_reset || error == asio::error::not_connected ||
        error == asio::error::broken_pipe) {
      end_tab(tab, tr("the page was closed"), "");
      co_return;
    }
    if (error == beast::error::timeout) {
      end_tab(tab, tr("the page stopped answering"), "");
      co_return;
    }
    if (error == websocket::error::message_too_big) {
      end_tab(tab, tr("the page sent a message larger than a page sends"), tr("a message was too large"));
      co_return;
    }
    if (error) {
      end_tab(tab, formatted(tr("the connection broke (%s)"), error.message().c_str()), "");
      co_return;
    }
    // The page sends text messages only.
    const std::string_view message(static_cast<const char*>(buffer.data().data()), buffer.size());
    const FromPage from = tab->page.got_text()
                              ? tab_from_page(tab->state, message, std::chrono::steady_clock::now())
                              : FromPage{{}, 0, true};
    buffer.consume(buffer.size());
    if (from.unreadable) {
      end_tab(tab, tr("the page sent a message the door cannot read"), tr("a message could not be read"));
      co_return;
    }
    send_keys(*tab, from.keys);
    queue_for_page(tab, tab_take_output(tab->state));
  }
}

// A packet of no bytes reads as the end of the stream too; only a hang-up
// is one.
bool room_hung_up(int fd) {
  pollfd pfd{fd, POLLIN | POLLRDHUP, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

// Takes every packet the room has sent; false once the tab is let go.
bool take_room_packets(const std::shared_ptr<Tab>& tab, std::string& packet) {
  const int fd = tab->room.native_handle();
  for (;;) {
    const ssize_t n = recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    if ((n < 0 && errno == ECONNRESET) || (n == 0 && room_hung_up(fd))) {
      queue_for_page(tab, tab_take_output(tab->state));
      end_tab(tab, tr("the room has closed"), tr("the room has closed"));
      return false;
    }
    if (n < 0) {
      const std::string why = formatted(tr("cannot receive from the room: %s"), std::strerror(errno));
      end_tab(tab, why, why);
      return false;
    }
    const auto size = static_cast<std::size_t>(n);
    const FromRoom from = size > room_packet_limit
                              ? FromRoom{{}, true}
                              : tab_from_room(tab->state, std::string_view(packet.data(), size));
    if (from.unreadable) {
      const std::string why = tr("the room sent a packet this version cannot read");
      end_tab(tab, why, why);
      return false;
    }
    if (from.end) {
      queue_for_page(tab, tab_take_output(tab->state));
      end_tab(tab, room_end_text(*from.end), room_end_text(*from.end));
      return false;
    }
  }
}

asio::awaitable<void> read_room(std::shared_ptr<Tab> tab) {
  // One byte more than a packet may hold, so that an oversized one shows.
  std::string packet(room_packet_limit + 1, '\0');
  for (;;) {
    while (!tab->over && tab->outgoing.size() > page_backlog_limit) {
      tab->drained.expires_at(asio::steady_timer::time_point::max());
      co_await tab->drained.async_wait(with_error);
    }
    if (tab->over) co_return;
    const auto [error] = co_await tab->room.async_wait(asio::posix::descriptor_base::wait_read, with_error);
    if (tab->over) co_return;
    if (error) {
      end_tab(tab, formatted(tr("cannot receive from the room: %s"), error.message().c_str()),
              tr("the room has closed"));
      co_return;
    }
    if (!take_room_packets(tab, packet)) co_return;
    queue_for_page(tab, tab_take_output(tab->state));
  }
}

// The room's socket, started first when nobody has: -1 with error when the
// room cannot be joined.
int join_room_socket(Door& door, std::string& error) {
  for (int started = 0;; ++started) {
    int fd = -1;
    switch (room_connect(door.socket_path, fd, error)) {
      case RoomConnect::connected:
        return fd;
      case RoomConnect::failed:
        return -1;
      case RoomConnect::absent:
        break;
    }
    if (started == room_start_tries) {
      error = tr("the room was started but could not be joined");
      return -1;
    }
    door_say(tr("nobody has started the room: starting it"));
    if (!room_start(door.socket_path, door.request.start_room, error)) return -1;
  }
}

void watch_room(Door& door);

asio::awaitable<void> run_tab(Door& door, beast::tcp_stream stream, http::request<http::empty_body> request,
                              std::string peer) {
  auto tab = std::make_shared<Tab>(door, door.next_tab++, std::move(peer), std::move(stream));
  beast::get_lowest_layer(tab->page).expires_never();
  tab->page.set_option(websocket::stream_base::timeout{request_deadline, page_idle_limit, true});
  tab->page.set_option(websocket::stream_base::decorator(
      [](websocket::response_type& response) { response.set(http::field::server, "rtconf"); }));
  tab->page.read_message_max(tab_message_limit);
  if (const auto [error] = co_await tab->page.async_accept(request, with_error); error) {
    door_say(formatted(tr("refused %s: the WebSocket handshake failed (%s)"), tab->peer.c_str(),
                       error.message().c_str()));
    co_return;
  }
  std::string error;
  const int fd = door.closing ? -1 : join_room_socket(door, error);
  if (fd < 0) {
    door_say(
        formatted(tr("browser %d (%s) could not join: %s"), tab->number, tab->peer.c_str(), error.c_str()));
    tab->close_text = error;
    co_await close_page(tab);
    co_return;
  }
  tab->room.assign(fd);
  const std::string hello = encode_member_hello();
  [[maybe_unused]] const ssize_t sent = send(fd, hello.data(), hello.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (!door.joined) {
    struct stat socket_file {};
    if (lstat(door.socket_path.c_str(), &socket_file) == 0) {
      door.joined = socket_file;
      watch_room(door);
    }
  }
  door.tabs.insert(tab);
  door_say(formatted(tr("browser %d (%s) joined the room"), tab->number, tab->peer.c_str()));
  queue_for_page(tab, tab_start(tab->state));
  asio::co_spawn(door.io, read_room(tab), asio::detached);
  co_await read_page(tab);
}

template <typename Body>
void add_safety_headers(http::response<Body>& response) {
  response.set(http::field::server, "rtconf");
  response.set(http::field::cache_control, "no-store");
  // The browser terminal writes its cell styles into style elements of its
  // own; scripts, and everything else, come from the door alone.
  response.set("Content-Security-Policy",
               "default-src 'self'; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'");
  response.set("Referrer-Policy", "no-referrer");
  response.set("X-Content-Type-Options", "nosniff");
  response.set("X-Frame-Options", "DENY");
}

http::response<http::string_body> answer(http::status status, unsigned version, bool keep_alive) {
  http::response<http::string_body> response{status, version};
  add_safety_headers(response);
  response.keep_alive(keep_alive);
  return response;
}

// The refusal of a request: the status and nothing else, and the
// connection closed.
http::response<http::string_body> refusal(http::status status, unsigned version) {
  http::response<http::string_body> response = answer(status, version, false);
  response.prepare_payload();
  return response;
}

asio::awaitable<void> serve_connection(Door& door, tcp::socket socket) {
  ++door.connections;
  struct Counted {
    Door& door;
    ~Counted() { --door.connections; }
  } counted{door};
  boost::system::error_code ignored;
  const std::string peer = endpoint_text(socket.remote_endpoint(ignored));
  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  for (;;) {
    stream.expires_after(request_deadline);
    http::request_parser<http::empty_body> parser;
    parser.header_limit(request_header_limit);
    const auto [error, size] = co_await http::async_read(stream, buffer, parser, with_error);
    if (error == http::error::end_of_stream || (error && !parser.got_some())) co_return;
    if (error) {
      door_say(formatted(tr("refused %s: a request the door cannot read (%s)"), peer.c_str(),
                         error.message().c_str()));
      co_return;
    }
    http::request<http::empty_body> request = parser.release();
    const WebTarget target = route_web_target(request.target(), door.token);
    const std::string_view host = request[http::field::host];
    std::optional<std::string> refused;
    if (target.kind == WebTargetKind::forbidden)
      refused = tr("a wrong or missing token");
    else if (!host_allowed(host, door.host_names))
      refused = formatted(tr("the Host %s is not the door's"), escaped_for_message(host).c_str());
    else if (request.method() != http::verb::get)
      refused = tr("a method other than GET");
    else if (websocket::is_upgrade(request) != (target.kind == WebTargetKind::socket))
      refused = tr("a WebSocket asked for at another path, or that path asked for without one");
    else if (target.kind == WebTargetKind::socket && !origin_allowed(request[http::field::origin], host))
      refused = formatted(tr("the Origin %s is not the door's page"),
                          escaped_for_message(request[http::field::origin]).c_str());
    if (refused) {
      door_say(formatted(tr("refused %s: %s"), peer.c_str(), refused->c_str()));
      co_await http::async_write(stream, refusal(http::status::forbidden, request.version()), with_error);
      stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
      co_return;
    }
    if (target.kind == WebTargetKind::socket) {
      co_await run_tab(door, std::move(stream), std::move(request), peer);
      co_return;
    }
    http::response<http::string_body> response =
        answer(http::status::ok, request.version(), request.keep_alive());
    if (target.kind == WebTargetKind::add_slash) {
      response.result(http::status::permanent_redirect);
      response.set(http::field::location, "/" + door.token + "/");
    } else {
      const PageFile* file = find_page_file(door.files, target.file);
      response.set(http::field::content_type, file->content_type);
      response.body() = file->body;
    }
    response.prepare_payload();
    if (const auto [written, bytes] = co_await http::async_write(stream, response, with_error);
        written || !response.keep_alive())
      co_return;
  }
}

asio::awaitable<void> accept_browsers(Door& door) {
  for (;;) {
    auto [error, socket] = co_await door.acceptor.async_accept(with_error);
    if (door.closing) co_return;
    if (error) {
      // Out of descriptors, say: the next try comes a little later.
      door_say(formatted(tr("cannot take a connection: %s"), error.message().c_str()));
      asio::steady_timer pause(door.io, 100ms);
      co_await pause.async_wait(with_error);
      continue;
    }
    if (door.connections >= most_connections) {
      boost::system::error_code ignored;
      door_say(formatted(tr("refused %s: the door has as many connections as it takes"),
                         endpoint_text(socket.remote_endpoint(ignored)).c_str()));
      socket.close(ignored);
      continue;
    }
    asio::co_spawn(door.io, serve_connection(door, std::move(socket)), asio::detached);
  }
}

void watch_room(Door& door) {
  door.room_watch.expires_after(room_watch_period);
  door.room_watch.async_wait([&door](const boost::system::error_code& error) {
    if (error || door.closing) return;
    struct stat now {};
    const bool same = lstat(door.socket_path.c_str(), &now) == 0 && now.st_dev == door.joined->st_dev &&
                      now.st_ino == door.joined->st_ino;
    if (!same && door.tabs.empty())
      close_door(door, tr("the room has ended"));
    else
      watch_room(door);
  });
}

void close_door(Door& door, const std::string& why) {
  if (door.closing) return;
  door.closing = true;
  door_say(formatted(tr("the door closes: %s"), why.c_str()));
  boost::system::error_code ignored;
  door.acceptor.close(ignored);
  door.signals.cancel(ignored);
  door.room_watch.cancel();
  const std::set<std::shared_ptr<Tab>> tabs = door.tabs;
  for (const std::shared_ptr<Tab>& tab : tabs)
    end_tab(tab, tr("the door has closed"), tr("the door has closed"));
  // The closes have a moment to go out; connections still waiting for a
  // request are not waited for.
  door.stop.expires_after(tabs.empty() ? 0ms : 500ms);
  door.stop.async_wait([&door](const boost::system::error_code&) { door.io.stop(); });
}

std::string invitation_host(const Door& door) {
  const std::string& address = door.request.address;
  if (address == "0.0.0.0" || address == "::") {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return name;
  }
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

bool open_door(Door& door, std::string& error) {
  if (!room_socket_path(door.request.room, door.socket_path, error)) return false;
  if (!load_page_files(door.request.page_dirs, door.files, error)) return false;
  door.token = make_web_token();
  door.host_names = door_host_names(door.request.address);
  boost::system::error_code failed;
  const asio::ip::address address = asio::ip::make_address(door.request.address, failed);
  const tcp::endpoint endpoint(address, door.request.port);
  if (!failed) door.acceptor.open(endpoint.protocol(), failed);
  if (!failed) door.acceptor.set_option(tcp::acceptor::reuse_address(true), failed);
  if (!failed) door.acceptor.bind(endpoint, failed);
  if (!failed) door.acceptor.listen(asio::socket_base::max_listen_connections, failed);
  if (failed) {
    error =
        formatted(tr("cannot listen on %s: %s"), endpoint_text(endpoint).c_str(), failed.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int run_web_door(const WebDoorRequest& request) {
  Door door(request);
  std::string error;
  if (!open_door(door, error)) {
    const std::string line = in_locale_encoding("rtconf: " + error) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);
  const std::uint16_t port = door.acceptor.local_endpoint().port();
  const std::string url =
      "http://" + invitation_host(door) + ":" + std::to_string(port) + "/" + door.token + "/";
  door_say(formatted(tr("the web door to the room %s is open; invite your friends with this address:"),
                     escaped_for_message(request.room).c_str()));
  std::fwrite((url + "\n").data(), 1, url.size() + 1, stdout);
  const bool loopback = request.address == "::1" || request.address.starts_with("127.");
  if (!loopback)
    door_say(
        tr("anyone who has the address can join; there is no TLS here (an SSH tunnel or a TLS proxy "
           "keeps it private: see the manual)"));
  door_say(tr("Ctrl+C closes the door"));
  door.signals.async_wait([&door](const boost::system::error_code& failed, int signal) {
    if (!failed) close_door(door, formatted(tr("stopped by %s"), sigabbrev_np(signal)));
  });
  asio::co_spawn(door.io, accept_browsers(door), asio::detached);
  door.io.run();
  return 0;
}

}  // namespace rtconf
