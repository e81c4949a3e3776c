// SPDX-License-Identifier: MIT
#include "web/web_request.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>

#include "web/web_token.h"

namespace rtconf {

namespace {

// Judges a request from its plain text: what its target asks for and whether its Host and Origin
// fit the door. Routing checks the token before it looks at any name, so a wrong token and an
// unknown name end in the same forbidden result. A Host is cut down to its lowercase name and
// looked up in the list door_host_names builds, while an Origin is compared with the whole Host
// text, port included. That comparison says nothing about whether the Host is the door's, so
// host_allowed has to answer that separately.
std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

bool is_loopback(std::string_view address) { return address == "::1" || address.starts_with("127."); }

bool is_wildcard(std::string_view address) { return address == "0.0.0.0" || address == "::"; }

// IPv6 addresses go in brackets in a Host header.
std::string as_host_name(std::string_view address) {
  return address.find(':') != std::string_view::npos ? "[" + std::string(address) + "]"
                                                     : std::string(address);
}

void add_machine_names(std::vector<std::string>& names) {
  // The array starts zeroed and its last byte is never offered to gethostname, so the name is
  // terminated even if the call cuts it short.
  std::array<char, HOST_NAME_MAX + 1> host{};
  if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
    names.push_back(lowercase(host.data()));
    names.push_back(lowercase(host.data()) + ".local");
  }
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    // getifaddrs lists interfaces that have no address with a null pointer here; reading the
    // family through it would crash.
    if (i->ifa_addr == nullptr) continue;
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* bytes = nullptr;
    if (i->ifa_addr->sa_family == AF_INET)
      bytes = &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    else if (i->ifa_addr->sa_family == AF_INET6)
      bytes = &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
    // Families other than IPv4 and IPv6 left bytes null and add no name.
    if (bytes != nullptr && inet_ntop(i->ifa_addr->sa_family, bytes, text.data(), text.size()) != nullptr)
      names.push_back(as_host_name(text.data()));
  }
  freeifaddrs(interfaces);
}

}  // namespace

WebTarget route_web_target(std::string_view target, std::string_view token) {
  // Without a '?' find gives npos, and substr then keeps the whole target.
  target = target.substr(0, target.find('?'));
  if (!target.starts_with('/')) return {};
  target.remove_prefix(1);
  const std::size_t slash = target.find('/');
  if (!web_token_matches(target.substr(0, slash), token)) return {};
  if (slash == std::string_view::npos) return {WebTargetKind::add_slash, {}};
  const std::string_view name = target.substr(slash + 1);
  if (name.empty()) return {WebTargetKind::file, page_file_names[0]};
  if (name == web_socket_name) return {WebTargetKind::socket, {}};
  // The view returned is the constant's, not the target's, so it stays valid after the request's
  // buffer is gone. Only a whole name matches, so a path with further slashes is forbidden.
  for (const std::string_view file : page_file_names)
    if (name == file) return {WebTargetKind::file, file};
  return {};
}

std::vector<std::string> door_host_names(std::string_view listen_address) {
  std::vector<std::string> names{as_host_name(lowercase(listen_address))};
  // A wildcard address passes both this test and the next, so it gets the loopback and the
  // machine's names.
  if (is_loopback(listen_address) || is_wildcard(listen_address))
    names.insert(names.end(), {"localhost", "127.0.0.1", "[::1]"});
  if (!is_loopback(listen_address)) add_machine_names(names);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string host_header_name(std::string_view host) {
  std::string_view name = host;
  std::string_view port;
  // "[::1]:8080" splits into "[::1]" and ":8080"; the brackets stay, as as_host_name writes them.
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return {};
    name = host.substr(0, close + 1);
    port = host.substr(close + 1);
    if (!port.empty() && !port.starts_with(':')) return {};
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    port = host.substr(colon);
  }
  // The port still carries its colon here, which tells "name:" (refused) from "name" (accepted).
  if (!port.empty()) {
    port.remove_prefix(1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return {};
  }
  if (name.empty()) return {};
  for (const char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@' || static_cast<unsigned char>(c) >= 0x7F)
      return {};
  return lowercase(name);
}

bool host_allowed(std::string_view host, const std::vector<std::string>& names) {
  const std::string name = host_header_name(host);
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

bool origin_allowed(std::string_view origin, std::string_view host) {
  const std::string lower_origin = lowercase(origin), lower_host = lowercase(host);
  return !lower_host.empty() &&
         (lower_origin == "http://" + lower_host || lower_origin == "https://" + lower_host);
}

}  // namespace rtconf
