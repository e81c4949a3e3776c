// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/replay.h"
#include "cli/shown_argument.h"

namespace rtconf {
namespace {

// getopt wants writable words; keep them alive for the parse.
ParsedCommandLine parse(const std::vector<const char*>& words) {
  // getopt takes word 0 as the program's name and starts reading at word 1, so the name must stand
  // before the words under test.
  std::vector<std::string> storage{"rtconf"};
  for (const char* w : words) storage.emplace_back(w);
  // The pointers are taken only once storage is full. A later emplace_back could move the strings
  // and leave the earlier pointers dangling.
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  // By the argv convention a null pointer follows the last word. The count passed below comes from
  // storage and so leaves it out: parse({}) passes 1.
  argv.push_back(nullptr);
  // Both vectors end with this call, while the tests go on reading the result, so the result has
  // to own whatever text it keeps.
  return parse_command_line(static_cast<int>(storage.size()), argv.data());
}

TEST(Options, ShortLongAndJoinedFormsSetEveryField) {
  // In "-ql" the q is a flag and the l takes a value, which is the next word, so one cluster sets
  // quiet and log_path.
  const ParsedCommandLine p = parse({"-s", "2.5", "--minutes=3", "--seed", "7", "-ql", "x.log"});
  ASSERT_EQ(p.action, CommandAction::run) << p.error;
  EXPECT_EQ(p.options.speed, 2.5);
  EXPECT_EQ(p.options.minutes, 3);
  EXPECT_EQ(p.options.seed, 7u);
  EXPECT_TRUE(p.options.quiet);
  EXPECT_EQ(p.options.log_path, "x.log");

  // Here the values stand in the same word as their options. The lone "-" after "--log=" is kept
  // as an ordinary value.
  const ParsedCommandLine joined = parse({"-s4", "-m60", "--speed=0.25", "--log=-"});
  ASSERT_EQ(joined.action, CommandAction::run) << joined.error;
  EXPECT_EQ(joined.options.speed, 0.25);  // the last one given counts
  EXPECT_EQ(joined.options.minutes, 60);
  EXPECT_EQ(joined.options.log_path, "-");
}

TEST(Options, NoArgumentsAndALoneDoubleDashKeepTheDefaults) {
  // "--" only ends the options. With no word after it there is no operand to refuse, so both lines
  // must give the same result.
  for (const ParsedCommandLine& p : {parse({}), parse({"--"})}) {
    ASSERT_EQ(p.action, CommandAction::run) << p.error;
    EXPECT_EQ(p.options.speed, 1);
    EXPECT_EQ(p.options.minutes, 15);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.quiet);
    // An absent log path is told apart from an empty one, which "--log=" would give and which is a
    // usage error.
    EXPECT_FALSE(p.options.log_path);
  }
}

TEST(Options, HelpAndVersionWinWhereverTheyStandTheFirstOfThemFirst) {
  // Both the unknown option and the 99 minutes are mistakes and both come first, yet help is still
  // found behind them.
  EXPECT_EQ(parse({"--bogus", "-m", "99", "--help"}).action, CommandAction::help);
  EXPECT_EQ(parse({"x", "--version"}).action, CommandAction::version);
  // Between help and version only the order counts, as this line and the next show with the two
  // swapped.
  EXPECT_EQ(parse({"--version", "--help"}).action, CommandAction::version);
  EXPECT_EQ(parse({"-q", "--help", "--version"}).action, CommandAction::help);
  EXPECT_EQ(parse({"--he"}).action, CommandAction::help);  // an unambiguous abbreviation
  EXPECT_EQ(parse({"-h"}).action, CommandAction::help);
  // The V is found inside a cluster, after the flag q, and so comes before the separate "-h".
  EXPECT_EQ(parse({"-qV", "-h"}).action, CommandAction::version);
  // After "--" every word is an operand, which rtconf does not take.
  EXPECT_EQ(parse({"--", "--help"}).action, CommandAction::usage_error);
}

TEST(Options, PhrasePackOptions) {
  const ParsedCommandLine named = parse({"--phrases", "sorakujira", "-m", "5"});
  ASSERT_EQ(named.action, CommandAction::run) << named.error;
  EXPECT_EQ(named.options.phrases, "sorakujira");
  // The blank belongs to the value because the shell has already split the words, and the parser
  // must not split them again.
  EXPECT_EQ(parse({"--phrases=my pack.txt"}).options.phrases, "my pack.txt");
  EXPECT_FALSE(parse({}).options.phrases);

  EXPECT_EQ(parse({"--print-phrases"}).action, CommandAction::print_phrases);
  // Of the two phrase actions the first one given counts, just as between help and version.
  EXPECT_EQ(parse({"-q", "--list-phrases", "--print-phrases"}).action, CommandAction::list_phrases);
  EXPECT_EQ(parse({"--print-phrases", "--help"}).action, CommandAction::help);  // help wins
  // Unlike help, a phrase action does not excuse a mistake elsewhere on the line: 99 minutes is
  // still refused.
  EXPECT_EQ(parse({"--list-phrases", "-m", "99"}).action, CommandAction::usage_error);
  const ParsedCommandLine empty = parse({"--phrases="});
  EXPECT_EQ(empty.action, CommandAction::usage_error);
  EXPECT_EQ(empty.error, "option '--phrases' needs a file or the name of an installed pack");
  EXPECT_EQ(parse({"--phr", "x"}).action, CommandAction::run);   // --phrases, unambiguous
  EXPECT_EQ(parse({"--p"}).action, CommandAction::usage_error);  // three options begin so
}

TEST(Options, RoomTakesANameOrASocketPath) {
  const ParsedCommandLine named = parse({"--room", "sunday", "-s", "4", "--seed=7"});
  ASSERT_EQ(named.action, CommandAction::run) << named.error;
  // The value is stored as typed, whether it is a bare name or, as below, a path with a slash and
  // a blank in it.
  EXPECT_EQ(named.options.room, "sunday");
  EXPECT_EQ(named.options.speed, 4);  // the starter's choices come along
  EXPECT_EQ(parse({"--room=shared/our room"}).options.room, "shared/our room");
  EXPECT_EQ(parse({"--ro", "x"}).options.room, "x");
  EXPECT_FALSE(parse({}).options.room);
  EXPECT_EQ(parse({"--room", "x", "--help"}).action, CommandAction::help);
}

TEST(Options, WebTakesAPortAndANumericAddress) {
  const struct {
    const char* value;
    WebListen listen;
  } cases[] = {
      {"8080", {"127.0.0.1", 8080}},   {"0", {"127.0.0.1", 0}},
      {"0.0.0.0:80", {"0.0.0.0", 80}}, {"localhost:65535", {"127.0.0.1", 65535}},
      {"[::1]:8080", {"::1", 8080}},   {"[::]:1", {"::", 1}},
  };
  for (const auto& c : cases) {
    // "--web" without "--room" is a usage error of its own, so the room is always given here to
    // let the address alone decide.
    const ParsedCommandLine p = parse({"--room", "x", "--web", c.value});
    ASSERT_EQ(p.action, CommandAction::run) << c.value << ": " << p.error;
    EXPECT_EQ(p.options.web, c.listen) << c.value;
  }
  // Refused are ports outside 0 to 65535 or with trailing letters, a missing host or port, a host
  // name other than localhost, IPv6 without brackets, IPv4 inside them, and an address of three
  // parts.
  for (const char* wrong : {"", "65536", "-1", "80x", ":80", "example.org:80", "::1:80", "[127.0.0.1]:80",
                            "1.2.3:80", "[::1]", "localhost"}) {
    const ParsedCommandLine p = parse({"--room", "x", "--web", wrong});
    EXPECT_EQ(p.action, CommandAction::usage_error) << wrong;
    // The action alone would also match other usage errors, so the text must show that the address
    // was the reason.
    EXPECT_NE(p.error.find("invalid web address"), std::string::npos) << wrong << ": " << p.error;
  }
}

// A faulty command line and the whole message it must produce. The message is compared exactly, so
// a change of wording has to be made here too.
struct BadLine {
  std::vector<const char*> words;
  const char* error;
};

TEST(Options, EveryMistakeIsAUsageErrorNamingIt) {
  // "--room=" gives an empty value and "--room" at the end gives none, so their messages differ.
  // From the cluster "-xq" only the letter at fault is named. Where a line holds several mistakes,
  // the first is reported: "-m 0 -s 0" complains about the minutes.
  const std::vector<BadLine> cases = {
      {{"-s", "0.2"}, "invalid speed '0.2' (a factor from 0.25 to 16; 2 is twice as fast)"},
      {{"--speed=17"}, "invalid speed '17' (a factor from 0.25 to 16; 2 is twice as fast)"},
      {{"-s", "2x"}, "invalid speed '2x' (a factor from 0.25 to 16; 2 is twice as fast)"},
      {{"-s", "nan"}, "invalid speed 'nan' (a factor from 0.25 to 16; 2 is twice as fast)"},
      {{"-m", "0"}, "invalid minutes '0' (a whole number from 1 to 60)"},
      {{"-m", "61"}, "invalid minutes '61' (a whole number from 1 to 60)"},
      {{"--minutes", "1.5"}, "invalid minutes '1.5' (a whole number from 1 to 60)"},
      {{"--seed", "-1"}, "invalid seed '-1' (a whole number from 0 to 4294967295)"},
      {{"--seed=4294967296"}, "invalid seed '4294967296' (a whole number from 0 to 4294967295)"},
      {{"--seed="}, "invalid seed '' (a whole number from 0 to 4294967295)"},
      {{"--log="}, "option '--log' needs a file name"},
      {{"--room="}, "option '--room' needs the name of a room or the path of its socket"},
      {{"--room"}, "option '--room' needs a value"},
      {{"--room", "x", "-m", "0", "-l", "x.log"}, "invalid minutes '0' (a whole number from 1 to 60)"},
      {{"--web", "8080"}, "option '--web' needs '--room', the room it opens a door to"},
      {{"--room", "x", "--web", "8080", "-l", "x.log"},
       "options '--log' and '--web' cannot be used together"},
      {{"-l"}, "option '-l' needs a value"},
      {{"--minutes"}, "option '--minutes' needs a value"},
      {{"--quiet=yes"}, "option '--quiet=yes' takes no value"},
      {{"--quiet", "-xq"}, "unknown or ambiguous option '-x'"},
      {{"--s", "1"}, "unknown or ambiguous option '--s'"},  // --speed or --seed
      {{"--colour"}, "unknown or ambiguous option '--colour'"},
      {{"extra"}, "unexpected argument 'extra' (rtconf takes options only)"},
      {{"--", "-q"}, "unexpected argument '-q' (rtconf takes options only)"},
      {{"-m", "0", "-s", "0"}, "invalid minutes '0' (a whole number from 1 to 60)"},  // the first mistake
  };
  for (const BadLine& bad : cases) {
    const ParsedCommandLine p = parse(bad.words);
    // The first word serves as the label of a failure, so each row needs at least one word.
    EXPECT_EQ(p.action, CommandAction::usage_error) << bad.words[0];
    EXPECT_EQ(p.error, bad.error) << bad.words[0];
  }
}

TEST(Options, ValuesAtTheEdgesOfTheirRanges) {
  // The start value 0 is none of the speeds expected below, so a parser that returned true without
  // storing its result would fail.
  double speed = 0;
  EXPECT_TRUE(parse_speed("0.25", speed) && speed == 0.25);
  EXPECT_TRUE(parse_speed("16", speed) && speed == 16);
  // Exponent notation counts as a number: 1e1 is 10 and lies within 0.25 to 16.
  EXPECT_TRUE(parse_speed("1e1", speed) && speed == 10);
  EXPECT_FALSE(parse_speed("", speed));
  EXPECT_FALSE(parse_speed("inf", speed));
  // The whole text must be the number. A leading blank is refused although 2 itself is in range.
  EXPECT_FALSE(parse_speed(" 2", speed));
  int minutes = 0;
  EXPECT_TRUE(parse_minutes("1", minutes) && minutes == 1);
  EXPECT_TRUE(parse_minutes("60", minutes) && minutes == 60);
  // A plus sign is refused even though 5 is a valid number of minutes.
  EXPECT_FALSE(parse_minutes("+5", minutes));
  // Starts at 1 because the first value expected is 0, which an untouched variable would otherwise
  // match.
  std::uint32_t seed = 1;
  EXPECT_TRUE(parse_seed("0", seed) && seed == 0);
  EXPECT_TRUE(parse_seed("4294967295", seed) && seed == 4294967295u);
}

TEST(ShownArgument, ControlBytesBackslashesAndBrokenUtf8AreEscaped) {
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\x9b31m" would read 9b31 as one escape. A backslash is doubled so that a typed one cannot be
  // taken for the start of an escaped byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain -x", "'plain -x'"},
      {"\x1b]0;x\a", "'\\x1b]0;x\\x07'"},
      {"a\\b", "'a\\\\b'"},
      {"\x7f\t\n", "'\\x7f\\x09\\x0a'"},
      {"\xc2\x9b"
       "31m",
       "'\\xc2\\x9b31m'"},  // C1 CSI written in UTF-8
      {"\x9b"
       "31m",
       "'\\x9b31m'"},                                // the same as one 8-bit byte
      {"会議", "'\\xe4\\xbc\\x9a\\xe8\\xad\\xb0'"},  // safe in any terminal encoding
      {"\xe4\xbc", "'\\xe4\\xbc'"},                  // a cut-off character
      {"\xc0\xaf", "'\\xc0\\xaf'"},                  // an overlong slash
  };
  for (const auto& [argument, shown] : cases) EXPECT_EQ(shown_argument(argument), shown) << shown;
}

TEST(Replay, TheOptionsThatChangeWhatIsSaidAsShellWords) {
  struct Case {
    std::optional<std::string> phrases;
    std::string shown;
  };
  // A plain word stays bare, while one with a blank or quote gets single quotes. Nothing can be
  // escaped inside those, so the quote in "it's" closes them, adds \' and opens them again.
  const Case cases[] = {
      {std::nullopt, "--seed=42 --minutes=5"},
      {"sorakujira", "--seed=42 --minutes=5 --phrases=sorakujira"},
      {"my packs/it's.txt", "--seed=42 --minutes=5 --phrases='my packs/it'\\''s.txt'"},
      {"\x1b]0;x\a会", "--seed=42 --minutes=5 --phrases='\\x1b]0;x\\x07\\xe4\\xbc\\x9a'"},
  };
  for (const Case& c : cases) {
    Options options;
    options.minutes = 5;
    options.speed = 4;  // the pace changes no draw
    options.phrases = c.phrases;
    // The seed is passed separately and options.seed stays unset, so the 42 shown can only come
    // from the argument.
    EXPECT_EQ(replay_options(options, 42), c.shown);
  }
}

}  // namespace
}  // namespace rtconf
