// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <arpa/inet.h>
#include <getopt.h>

#include <charconv>
#include <cmath>
#include <optional>

#include "cli/shown_argument.h"
#include "messages/catalogue.h"

namespace rtconf {

namespace {

// Long options without a short form get codes outside the characters.
enum : int {
  // The codes count up from 256, and offending_option relies on that to tell them from letters.
  // Help and version have codes here besides 'h' and 'V', so take lists both for each.
  seed_code = 256,
  help_code,
  version_code,
  phrases_code,
  print_phrases_code,
  list_phrases_code,
  check_phrases_code,
  room_code,
  list_rooms_code,
  web_code
};

// A letter followed by ':' takes a value. The leading ':' also makes a missing value come back as
// ':' instead of '?', so take can word the two apart.
constexpr const char* short_options = ":s:m:ql:hV";  // the ':' lets us word the errors ourselves

// With a null flag, getopt_long returns the last field. The options that give a letter there share
// one case with their short form. The row of zeros ends the table for getopt.
constexpr option long_options[] = {
    {"speed", required_argument, nullptr, 's'},
    {"minutes", required_argument, nullptr, 'm'},
    {"seed", required_argument, nullptr, seed_code},
    {"quiet", no_argument, nullptr, 'q'},
    {"log", required_argument, nullptr, 'l'},
    {"help", no_argument, nullptr, help_code},
    {"version", no_argument, nullptr, version_code},
    {"phrases", required_argument, nullptr, phrases_code},
    {"print-phrases", optional_argument, nullptr, print_phrases_code},
    {"check-phrases", required_argument, nullptr, check_phrases_code},
    {"list-phrases", no_argument, nullptr, list_phrases_code},
    {"room", required_argument, nullptr, room_code},
    {"list-rooms", no_argument, nullptr, list_rooms_code},
    {"web", required_argument, nullptr, web_code},
    {nullptr, 0, nullptr, 0},
};

// The whole text must be the number: "12x" fails because ptr stops before end, and spaces or a '+'
// fail too. A value too large for Number is refused rather than wrapped. On "12x" value has
// already become 12, so use it after true alone.
template <typename Number>
bool parse_whole(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The word must start with "--". Getopt accepts shortened names, hence the prefix test: "--min=5"
// is cut to "min", which matches "minutes". Without '=' the count stays huge and substr takes the
// rest of the word.
bool names_long_option(std::string_view word, int code) {
  const std::string_view name = word.substr(2, word.find('=') - 2);
  for (const option& o : long_options) {
    if (o.name != nullptr && o.val == code && std::string_view(o.name).starts_with(name)) return true;
  }
  return false;
}

// The option as the user wrote it: the whole word of a long option, "-x" of
// a short one, which may sit inside a cluster such as -qx (getopt then keeps
// optind on that word, or moves past it when x was its last letter).
std::string offending_option(char** argv, int next_index, int code) {
  // optind points at the word to be read next, so the one just read is before it.
  const std::string_view last_word = argv[next_index - 1];
  if (last_word.starts_with("--") && (code == 0 || names_long_option(last_word, code)))
    return shown_argument(last_word);
  if (code != 0 && code < 256) {
    const char letter = static_cast<char>(code & 0xFF);  // glibc stores a high byte as a negative char
    return shown_argument(std::string("-") + letter);
  }
  return shown_argument(last_word);
}

// Gathers what the whole scan finds without choosing between the findings; parse_command_line
// ranks winner, first_error and pack_action once the scan is over.
struct Parser {
  ParsedCommandLine result;
  std::optional<CommandAction> winner;       // --help or --version, the first given
  std::optional<CommandAction> pack_action;  // a pack answer or --list-rooms, the first given
  std::string first_error;

  // Keeps the first message and lets the scan go on, so that a later --help can still win.
  void fail(std::string message) {
    if (first_error.empty()) first_error = std::move(message);
  }

  // Reached for codes whose value is required, so optarg is not null. A repeated option overwrites
  // the earlier value, but an earlier error stays.
  void take_value(int code, std::string_view value) {
    Options& o = result.options;
    bool ok = true;
    switch (code) {
      case 's':
        o.speed_given = true;
        ok = parse_speed(value, o.speed);
        if (!ok)
          fail(formatted(tr("invalid speed %s (a factor from 0.25 to 16; 2 is twice as fast)"),
                         shown_argument(value).c_str()));
        break;
      case 'm':
        o.minutes_given = true;
        ok = parse_minutes(value, o.minutes);
        if (!ok)
          fail(formatted(tr("invalid minutes %s (a whole number from 1 to 60)"),
                         shown_argument(value).c_str()));
        break;
      case seed_code: {
        // Parsed into a local so that o.seed stays empty on failure; an empty seed means the
        // clock, which differs from seed 0.
        std::uint32_t seed = 0;
        ok = parse_seed(value, seed);
        if (ok)
          o.seed = seed;
        else
          fail(formatted(tr("invalid seed %s (a whole number from 0 to 4294967295)"),
                         shown_argument(value).c_str()));
        break;
      }
      case 'l':
        if (value.empty())
          fail(tr("option '--log' needs a file name"));
        else
          o.log_path = std::string(value);
        break;
      case phrases_code:
        if (value.empty())
          fail(formatted(tr("option '%s' needs a file or the name of an installed pack"), "--phrases"));
        else
          o.phrases = std::string(value);
        break;
      case room_code:
        if (value.empty())
          fail(tr("option '--room' needs the name of a room or the path of its socket"));
        else
          o.room = std::string(value);
        break;
      case web_code: {
        WebListen listen;
        if (parse_web_listen(value, listen))
          o.web = listen;
        else
          fail(formatted(tr("invalid web address %s (PORT or ADDR:PORT, ADDR a numeric address)"),
                         shown_argument(value).c_str()));
        break;
      }
      default:
        break;
    }
  }

  void take_pack_to_show(std::string_view value, const char* option) {
    if (value.empty())
      fail(formatted(tr("option '%s' needs a file or the name of an installed pack"), option));
    else
      result.options.pack_to_show = std::string(value);
  }

  void take(int code, int argc, char** argv) {
    switch (code) {
      case help_code:
      case 'h':
        if (!winner) winner = CommandAction::help;
        break;
      case version_code:
      case 'V':
        if (!winner) winner = CommandAction::version;
        break;
      case 'q':
        result.options.quiet = true;
        break;
      case print_phrases_code:
        // The optional NAME may stand as the next word too.
        if (optarg == nullptr && optind < argc && argv[optind][0] != '-') optarg = argv[optind++];
        // The next word is consumed above even when an earlier pack answer stands, or it would be
        // reported as an unexpected argument.
        if (!pack_action) {
          pack_action = CommandAction::print_phrases;
          if (optarg != nullptr) take_pack_to_show(optarg, "--print-phrases");
        }
        break;
      case check_phrases_code:
        if (!pack_action) {
          pack_action = CommandAction::check_phrases;
          // Inside the test, so that pack_to_show belongs to the action that was kept.
          take_pack_to_show(optarg, "--check-phrases");
        }
        break;
      case list_phrases_code:
        if (!pack_action) pack_action = CommandAction::list_phrases;
        break;
      case list_rooms_code:
        if (!pack_action) pack_action = CommandAction::list_rooms;
        break;
      case ':':
        fail(formatted(tr("option %s needs a value"), offending_option(argv, optind, optopt).c_str()));
        break;
      // optopt is 0 for an unknown long option, the letter for an unknown short one, and the
      // table's code for a value given in vain: "--quiet=1" brings 'q'.
      case '?':
        // A known long option comes back as '?' only when given a value it does not take.
        if (optopt != 0 && std::string_view(argv[optind - 1]).starts_with("--") &&
            names_long_option(argv[optind - 1], optopt))
          fail(formatted(tr("option %s takes no value"), offending_option(argv, optind, optopt).c_str()));
        else
          fail(formatted(tr("unknown or ambiguous option %s"),
                         offending_option(argv, optind, optopt).c_str()));
        break;
      default:
        take_value(code, optarg);
        break;
    }
  }
};

}  // namespace

bool parse_speed(std::string_view text, double& speed) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan". A NaN would slip through the range test below, as both
  // comparisons are false for it.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  if (value < min_speed || value > max_speed) return false;
  speed = value;
  return true;
}

bool parse_minutes(std::string_view text, int& minutes) {
  int value = 0;
  if (!parse_whole(text, value) || value < min_minutes || value > max_minutes) return false;
  minutes = value;
  return true;
}

// The type sets the range: 4294967296 overflows and "-1" has a sign an unsigned number does not
// take, so both are refused.
bool parse_seed(std::string_view text, std::uint32_t& seed) { return parse_whole(text, seed); }

bool parse_web_listen(std::string_view text, WebListen& listen) {
  WebListen parsed;
  std::string_view port = text;
  // The last colon splits address from port, so "[::1]:8080" gives "[::1]" and "8080". Without a
  // colon the whole text is the port and the default address stays.
  if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    std::string_view address = text.substr(0, colon);
    port = text.substr(colon + 1);
    const bool bracketed = address.size() > 2 && address.front() == '[' && address.back() == ']';
    if (bracketed) address = address.substr(1, address.size() - 2);
    parsed.address = address == "localhost" && !bracketed ? "127.0.0.1" : std::string(address);
    unsigned char bytes[sizeof(in6_addr)];
    // IPv6 needs its brackets: "::1:8080" splits into "::1" and "8080", and "::1" then fails as
    // IPv4.
    const int family = bracketed ? AF_INET6 : AF_INET;
    // Just a check of the form; the bytes are dropped and the text is kept. An empty address, as
    // in ":8080", fails here.
    if (inet_pton(family, parsed.address.c_str(), bytes) != 1) return false;
  }
  // The 16-bit port refuses 65536 and above.
  if (!parse_whole(port, parsed.port)) return false;
  listen = parsed;
  return true;
}

ParsedCommandLine parse_command_line(int argc, char** argv) {
  Parser p;
  optind = 0;  // a fresh scan: getopt keeps its place in globals between calls
  opterr = 0;  // its own messages would echo the argument raw
  for (;;) {
    const int code = getopt_long(argc, argv, short_options, long_options, nullptr);
    if (code == -1) break;
    p.take(code, argc, argv);
  }
  // GNU getopt moves words that are not options to the end, so argv[optind] is the first of them.
  if (optind < argc)
    p.fail(formatted(tr("unexpected argument %s (rtconf takes options only)"),
                     shown_argument(argv[optind]).c_str()));
  // Tested after the scan, so --web and --room may come in either order.
  if (p.result.options.web && !p.result.options.room)
    p.fail(tr("option '--web' needs '--room', the room it opens a door to"));
  // The door keeps no one's transcript: each browser shows its own.
  if (p.result.options.web && p.result.options.log_path)
    p.fail(tr("options '--log' and '--web' cannot be used together"));
  // Help or version beats an error, and an error beats a pack answer: "--minutes=90 --help" shows
  // the help, "--list-phrases --minutes=90" is a usage error. With none of them the action stays
  // run.
  if (p.winner) {
    p.result.action = *p.winner;
  } else if (!p.first_error.empty()) {
    p.result.action = CommandAction::usage_error;
    p.result.error = p.first_error;
  } else if (p.pack_action) {
    p.result.action = *p.pack_action;
  }
  return p.result;
}

}  // namespace rtconf
