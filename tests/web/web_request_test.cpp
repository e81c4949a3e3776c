// SPDX-License-Identifier: MIT
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <set>

#include "web/web_token.h"

namespace rtconf {
namespace {

// Tests what a web request must get past: the token, the path under it, and the Host and Origin
// headers. Matching and routing use one fixed token so that results can be written out; freshly
// made tokens are judged by their form and by not repeating. Host values are held against the
// names made from a door's address, and an Origin against the Host value itself.
constexpr std::string_view token = "00112233445566778899aabbccddeeff";

TEST(WebToken, IsFreshHexOfTheKernelsBytesAndMatchesOnlyItself) {
  std::set<std::string> seen;
  // Sixteen tokens go into a set, so a single repeat would leave it smaller than 16.
  for (int i = 0; i < 16; ++i) {
    const std::string made = make_web_token();
    EXPECT_EQ(made.size(), 2 * web_token_bytes);
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos) << made;
    seen.insert(made);
  }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_TRUE(web_token_matches(token, token));
  // In order: nothing, the last digit changed, one digit too many, upper case, the first digit
  // changed. Neither a matching prefix nor a match that ignores case may pass.
  for (std::string_view wrong : {"", "00112233445566778899aabbccddeefe", "00112233445566778899aabbccddeeff0",
                                 "00112233445566778899AABBCCDDEEFF", "10112233445566778899aabbccddeeff"})
    EXPECT_FALSE(web_token_matches(wrong, token)) << wrong;
}

TEST(WebRequest, OnlyTheFixedPathsUnderTheTokenAreServed) {
  const std::string under = "/" + std::string(token);
  const struct {
    std::string target;
    WebTargetKind kind;
    std::string_view file;
  } cases[] = {
      {under + "/", WebTargetKind::file, "index.html"},
      {under + "/?from=mail", WebTargetKind::file, "index.html"},
      {under + "/xterm.js", WebTargetKind::file, "xterm.js"},
      {under + "/icon.svg", WebTargetKind::file, "icon.svg"},
      {under + "/socket", WebTargetKind::socket, {}},
      {under, WebTargetKind::add_slash, {}},
      {"/", WebTargetKind::forbidden, {}},
      {"", WebTargetKind::forbidden, {}},
      {"/favicon.ico", WebTargetKind::forbidden, {}},
      {"/" + std::string(token.substr(1)) + "/", WebTargetKind::forbidden, {}},
      {"/wrong/xterm.js", WebTargetKind::forbidden, {}},
      {under + "/../" + std::string(token) + "/xterm.js", WebTargetKind::forbidden, {}},
      {under + "/vendor/xterm.js", WebTargetKind::forbidden, {}},
      {under + "/%78term.js", WebTargetKind::forbidden, {}},
      {under + "/", WebTargetKind::file, "index.html"},
      {under + "//", WebTargetKind::forbidden, {}},
      {under + "/index.html/", WebTargetKind::forbidden, {}},
      {"http://host" + under + "/", WebTargetKind::forbidden, {}},
  };
  // Apart from the query, a target is matched as sent: %78 is the escape for x, yet /%78term.js is
  // forbidden, and so is a path whose dots lead back to a served file. The file is compared for
  // every kind, so a target that is no file must leave it empty.
  for (const auto& c : cases) {
    const WebTarget target = route_web_target(c.target, token);
    EXPECT_EQ(target.kind, c.kind) << c.target;
    EXPECT_EQ(target.file, c.file) << c.target;
  }
}

TEST(WebRequest, HostMustNameTheDoorAndOriginItsPage) {
  const std::vector<std::string> loopback = door_host_names("127.0.0.1");
  for (std::string_view host : {"127.0.0.1:8080", "localhost:9000", "LOCALHOST", "[::1]:8080", "127.0.0.1"})
    EXPECT_TRUE(host_allowed(host, loopback)) << host;
  for (std::string_view host :
       {"", "evil.example:8080", "127.0.0.1.evil.example", "localhost:80x", "localhost:", "[::1",
        "user@localhost", "localhost/x", "127.0.0.2:8080", ":8080"})
    EXPECT_FALSE(host_allowed(host, loopback)) << host;
  const std::vector<std::string> own = door_host_names("192.0.2.7");
  EXPECT_TRUE(host_allowed("192.0.2.7:8080", own));
  EXPECT_FALSE(host_allowed("localhost:8080", own))
      << "a door on another address is not reached as localhost";
  EXPECT_TRUE(host_allowed("[::1]:1", door_host_names("::")));

  // Both http and https pass and case is ignored, but the port must equal the Host's: 8081 fails
  // against 8080.
  EXPECT_TRUE(origin_allowed("http://localhost:8080", "localhost:8080"));
  EXPECT_TRUE(origin_allowed("https://LocalHost:8080", "localhost:8080"));
  for (std::string_view origin : {"", "null", "http://evil.example", "http://localhost:8081",
                                  "http://localhost", "ws://localhost:8080", "http://localhost:8080/"})
    EXPECT_FALSE(origin_allowed(origin, "localhost:8080")) << origin;
  EXPECT_FALSE(origin_allowed("http://", ""));
}

}  // namespace
}  // namespace rtconf
