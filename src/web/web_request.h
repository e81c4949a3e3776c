// SPDX-License-Identifier: MIT
#pragma once
// What the door makes of a request before answering it: which of its few
// fixed paths the target names, and whether the Host and Origin headers
// are the door's own. Pure, so every refusal is tested without a socket.

#include <string>
#include <string_view>
#include <vector>

namespace rtconf {

// The page's files, the only ones served (from the door's page folder).
inline constexpr std::string_view page_file_names[] = {"index.html", "rtconf.js", "rtconf.css",
                                                       "xterm.js",   "xterm.css", "icon.svg"};
// The path under the token that the page opens its WebSocket on.
inline constexpr std::string_view web_socket_name = "socket";

enum class WebTargetKind {
  file,       // one of page_file_names ("/TOKEN/" is index.html)
  socket,     // "/TOKEN/socket"
  add_slash,  // "/TOKEN": the page's own address ends in a slash
  forbidden,  // anything else, a wrong or missing token among them
};
struct WebTarget {
  WebTargetKind kind = WebTargetKind::forbidden;
  std::string_view file;  // for WebTargetKind::file
};

// The query, if any, is ignored; the token is compared in constant time.
WebTarget route_web_target(std::string_view target, std::string_view token);

// The names a browser may call the door by: the address it listens on, the
// loopback names when that is a loopback or wildcard address, and the
// machine's own names and addresses when it is not loopback.
std::vector<std::string> door_host_names(std::string_view listen_address);

// The name part of a Host header ("name:port", "[v6]:port" or "name"),
// lowercased; empty when the header is malformed.
std::string host_header_name(std::string_view host);
// The Host header names the door (in any letter case, any port: a tunnel
// may have moved it).
bool host_allowed(std::string_view host, const std::vector<std::string>& names);
// The Origin of a WebSocket upgrade is the page the door served, as the
// browser reached it: "http://" or "https://" and the request's Host.
bool origin_allowed(std::string_view origin, std::string_view host);

}  // namespace rtconf
