// SPDX-License-Identifier: MIT
#pragma once
// The command line, parsed the GNU way before the terminal is touched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

// Where the web door listens: a numeric address (IPv4, or IPv6 without its
// brackets) and a port, 0 for one the system picks.
struct WebListen {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  friend bool operator==(const WebListen&, const WebListen&) = default;
};

// What the player chose; every field holds its default when not given.
struct Options {
  double speed = 1;                         // typing pace factor: 2 is twice as fast
  int minutes = 15;                         // length of the conference
  bool speed_given = false;                 // --speed was given, even as its default
  bool minutes_given = false;               // --minutes likewise
  std::optional<std::uint32_t> seed;        // instead of the clock reading
  bool quiet = false;                       // no beep
  std::optional<std::string> log_path;      // append the transcript there
  std::optional<std::string> phrases;       // the pack to play: a file or an installed pack's name
  std::optional<std::string> pack_to_show;  // --print-phrases NAME or --check-phrases NAME
  std::optional<std::string> room;          // the live room to join: a name, or a socket path with '/'
  std::optional<WebListen> web;             // open the room's web door there
};

enum class CommandAction {
  run,
  help,
  version,
  usage_error,
  print_phrases,
  list_phrases,
  check_phrases,
  list_rooms
};

struct ParsedCommandLine {
  CommandAction action = CommandAction::run;
  Options options;
  std::string error;  // for usage_error: one line, arguments shown safely
};

inline constexpr double min_speed = 0.25, max_speed = 16;
inline constexpr int min_minutes = 1, max_minutes = 60;

// getopt_long over argv (which it may reorder). --help and --version win
// wherever they stand, over each other in the order given and over any error;
// --print-phrases, --check-phrases and --list-phrases, the first of them
// given, win over a conference but not over an error. --print-phrases takes
// the word after it as its NAME when that word is not an option.
ParsedCommandLine parse_command_line(int argc, char** argv);

// The values of the options, shared with rtconf-sim; false when out of range
// or not wholly a number.
bool parse_speed(std::string_view text, double& speed);
bool parse_minutes(std::string_view text, int& minutes);
bool parse_seed(std::string_view text, std::uint32_t& seed);
// "[ADDR:]PORT": ADDR a numeric IPv4 address, an IPv6 one in brackets or
// "localhost" (127.0.0.1), 127.0.0.1 when left out.
bool parse_web_listen(std::string_view text, WebListen& listen);

}  // namespace rtconf
