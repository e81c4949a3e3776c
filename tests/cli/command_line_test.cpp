// SPDX-License-Identifier: MIT
// The real program's answers before it touches the terminal: run as a
// command with its output caught in files.

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

// Runs the built program through the shell and compares its exit status, standard output and
// standard error with what is expected. Every test goes through run_rtconf, which composes one
// command line, runs it to its end, reads the two capture files back into an Answer and deletes
// them. Input packs, logs and sockets live under the test temporary folder, and OwnPacks supplies
// a scratch pack folder by way of XDG_DATA_HOME. The capture files are named by process id alone,
// so runs within one process must follow one another.
struct Answer {
  int status = -1;
  std::string out, err;
};

using testing::slurp;

// An empty LC_ALL or LC_MESSAGES counts as unset, so LANG=C decides even if the caller's
// environment sets the other two. Tests append more assignments to this text, as it lands among
// the arguments of `env`.
constexpr const char* plain_locale = "LC_ALL= LC_MESSAGES= LANG=C";

// `words` is shell text after the program's path; `env` goes before it.
Answer run_rtconf(const std::string& words, const std::string& env = plain_locale,
                  const std::string& standard_output = "") {
  const testing::ScratchFolder scratch;
  const std::string base = scratch / "run";
  const std::string out = standard_output.empty() ? "'" + base + ".out'" : standard_output;
  const std::string command =
      "env " + env + " '" RTCONF_PATH "' " + words + " >" + out + " 2>'" + base + ".err' </dev/null";
  Answer a;
  const int raw = std::system(command.c_str());
  a.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  a.out = slurp(base + ".out");
  a.err = slurp(base + ".err");
  return a;
}

TEST(CommandLine, VersionInTheGnuFormWithTheLicence) {
  const Answer a = run_rtconf("--version");
  EXPECT_EQ(a.status, 0);
  // The match stops after "(C) ", so the year and the holder can change without breaking the test.
  EXPECT_TRUE(a.out.starts_with("rtconf " RTCONF_VERSION "\nCopyright (C) ")) << a.out;
  EXPECT_NE(a.out.find("\nLicense MIT"), std::string::npos) << a.out;
  EXPECT_EQ(a.err, "");
}

TEST(CommandLine, HelpFollowsTheLocaleAndTellsTheBreakKeyTruly) {
  const Answer english = run_rtconf("--help");
  EXPECT_EQ(english.status, 0);
  EXPECT_TRUE(english.out.starts_with("Usage: rtconf [OPTION]...")) << english.out;
  EXPECT_NE(english.out.find("Ctrl+C  break: asks for one more key, then ends the program"),
            std::string::npos);
  // The break key asks for one more key before the program ends, so help that promised an end "at
  // once" would contradict the line checked above.
  EXPECT_EQ(english.out.find("at once"), std::string::npos);
  for (const char* option : {"--speed", "--minutes", "--seed", "--quiet", "--log", "--room"})
    EXPECT_NE(english.out.find(option), std::string::npos) << option;

  EXPECT_EQ(run_rtconf("-h").out, english.out);
  EXPECT_EQ(run_rtconf("-V").out, run_rtconf("--version").out);
  // LC_ALL outranks LANG: with LC_ALL=C the Japanese LANG must have no effect, and the text must
  // equal the English help byte for byte.
  EXPECT_EQ(run_rtconf("--help", "LC_ALL=C LANG=ja_JP.UTF-8").out, english.out);
}

// The Japanese messages in each encoding a Japanese locale may have.
struct JapaneseLocale {
  const char* locale;
  const char* iconv_name;  // the encoding of what it writes
  // Kept apart from the locale's name because a gtest name may hold only letters, digits and
  // underscores, and "ja_JP.UTF-8" has a dot and a hyphen.
  const char* test_name;
};

// Whether this machine has the locale `name`.
bool locale_installed(const char* name) {
  const locale_t loaded = newlocale(LC_ALL_MASK, name, nullptr);
  if (loaded != nullptr) freelocale(loaded);
  return loaded != nullptr;
}

class JapaneseMessages : public ::testing::TestWithParam<JapaneseLocale> {};

// Converts program output to UTF-8, so one expected text serves the three encodings. Bytes that
// are not valid in `from` give a text such as "(not CP932)", which fails the comparison and shows
// why.
std::string as_utf8(const std::string& text, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  // Three output bytes for each input byte is the worst case here: a half-width katakana is one
  // byte in code page 932 and three in UTF-8.
  std::string in = text, out(text.size() * 3 + 16, '\0');
  char* in_p = in.data();
  char* out_p = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const bool ok = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  // iconv lowers out_left by what it wrote, so the difference is the length of the result; the
  // unused tail of zero bytes is cut off.
  out.resize(out.size() - out_left);
  return ok ? out : "(not " + std::string(from) + ")";
}

TEST_P(JapaneseMessages, AnErrorThePackFaultsAndTheHelpComeInTheLocalesEncoding) {
  const JapaneseLocale& l = GetParam();
  if (!locale_installed(l.locale))
    GTEST_SKIP() << "the locale " << l.locale << " is missing (.ci/run makes it with localedef)";
  const std::string env = std::string("LC_ALL= LC_MESSAGES= LANG=") + l.locale;
  const Answer usage = run_rtconf("-m 99", env);
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(as_utf8(usage.err, l.iconv_name),
            "rtconf: 会議の長さ '99' が不正です (1 から 60 までの整数)\n"
            "詳しくは 'rtconf --help' を見てください。\n");
  const testing::ScratchFolder scratch;
  const std::string pack = scratch / "pack.txt";
  std::ofstream(pack) << "13377 ぺんた\n";
  const std::string faults = as_utf8(run_rtconf("--phrases '" + pack + "'", env).err, l.iconv_name);
  EXPECT_TRUE(faults.starts_with("rtconf: フレーズパックを使えません:\n" + pack +
                                 ":1: handles、レコード 13377: 項目は 7 個のはずが、1 個あります\n"))
      << faults;
  const Answer help = run_rtconf("--help", env);
  EXPECT_TRUE(as_utf8(help.out, l.iconv_name).starts_with("使い方: rtconf [オプション]...\n")) << help.out;
}

// Where a newcomer is stuck, the message says what to do, in the words and
// the encoding of the locale: under SSH without a terminal, in front of a
// room folder that is a link, before their own pack folder exists.
TEST_P(JapaneseMessages, WhatToDoNextIsSaidInTheLocalesEncoding) {
  const JapaneseLocale& l = GetParam();
  if (!locale_installed(l.locale))
    GTEST_SKIP() << "the locale " << l.locale << " is missing (.ci/run makes it with localedef)";
  const testing::ScratchFolder folder;
  const std::string& scratch = folder.path;
  std::system(("mkdir -p '" + scratch + "/elsewhere' && ln -s elsewhere '" +
               scratch + "/rtconf'")
                  .c_str());
  const std::string env = std::string("LC_ALL= LC_MESSAGES= LANG=") + l.locale + " XDG_RUNTIME_DIR='" +
                          scratch + "' XDG_DATA_HOME='" + scratch + "/data'";
  const Answer ssh = run_rtconf("-m 5", env + " SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22'");
  EXPECT_EQ(ssh.status, 1);
  EXPECT_EQ(as_utf8(ssh.err, l.iconv_name),
            "rtconf: 標準入力と標準出力は端末でなければなりません。SSH では端末をつけてください: "
            "ssh -t ホスト rtconf ...\n");
  const Answer link = run_rtconf("--room sunday", env);
  EXPECT_EQ(link.status, 1);
  EXPECT_EQ(as_utf8(link.err, l.iconv_name),
            "rtconf: 会議室のフォルダー '" + scratch +
                "/rtconf' はシンボリックリンクなので、使いません。リンクを消せば (rm " + scratch +
                "/rtconf) rtconf がそこに自分だけのフォルダーを作ります。または会議室にソケットのパスを"
                "指定してください (--room パス)\n");
  const Answer rooms = run_rtconf("--list-rooms", env);
  EXPECT_EQ(rooms.status, 0);
  EXPECT_EQ(as_utf8(rooms.out, l.iconv_name),
            "動いている会議室はありません (" + scratch + "/rtconf にありません)\n");
  const std::string list = as_utf8(run_rtconf("--list-phrases", env).out, l.iconv_name);
  EXPECT_TRUE(list.starts_with(scratch +
                               "/data/rtconf/phrases: まだありません\n" RTCONF_BUILD_DIR
                               "/phrases:\n  default       ふくろう屋は今夜もあいてます ファン会議室\n"))
      << list;
}

INSTANTIATE_TEST_SUITE_P(Codesets, JapaneseMessages,
                         ::testing::Values(JapaneseLocale{"ja_JP.UTF-8", "UTF-8", "Utf8"},
                                           JapaneseLocale{"ja_JP.SJIS", "CP932", "ShiftJis"},
                                           JapaneseLocale{"ja_JP.eucJP", "EUC-JP-MS", "EucJp"}),
                         [](const ::testing::TestParamInfo<JapaneseLocale>& info) {
                           return std::string(info.param.test_name);
                         });

// A locale that cannot be loaded is the C locale: English, and ASCII only.
TEST(CommandLine, ALocaleThatFailsToLoadGivesPlainEnglish) {
  const Answer help = run_rtconf("--help", "LC_ALL= LC_MESSAGES= LANG=ja_JP.CP1252");
  EXPECT_EQ(help.out, run_rtconf("--help").out);
  const testing::ScratchFolder scratch;
  const std::string pack = scratch / "pack.txt";
  std::ofstream(pack) << "13385 見た？\n";
  const Answer faults = run_rtconf("--phrases '" + pack + "'", "LC_ALL= LC_MESSAGES= LANG=ja_JP.CP1252");
  EXPECT_NE(faults.err.find("must end with \"\\xef\\xbc\\x9e\""), std::string::npos) << faults.err;
  for (const char c : help.out + faults.err) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << faults.err;
}

// Every write to /dev/full fails with ENOSPC. With buffered output that may first appear at the
// flush, so the program must check that too before it reports success. The status is 1, since the
// command line itself was good.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnError) {
  for (const char* option : {"--help", "--version"}) {
    const Answer a = run_rtconf(option, plain_locale, "/dev/full");
    EXPECT_EQ(a.status, 1) << option;
    EXPECT_NE(a.err.find("No space left on device"), std::string::npos) << a.err;
  }
}

TEST(CommandLine, UsageErrorsExitTwoBeforeTheTerminalIsLookedAt) {
  // Standard input is not a terminal here: a usage error must still win.
  for (const char* words : {"-m 0", "--speed=fast", "--nope", "extra", "-l /nonexistent-dir/x.log"}) {
    const Answer a = run_rtconf(words);
    EXPECT_EQ(a.status, 2) << words;
    EXPECT_EQ(a.out, "") << words;
    EXPECT_TRUE(a.err.starts_with("rtconf: ")) << a.err;
  }
  EXPECT_NE(run_rtconf("-l /nonexistent-dir/x.log").err.find("cannot open the log '/nonexistent-dir/x.log'"),
            std::string::npos);
  EXPECT_EQ(run_rtconf("-m 5").status, 1);  // a good line goes on to the terminal check
}

TEST(CommandLine, AnArgumentNeverReachesTheTerminalRaw) {
  // The doubled backslashes leave the octal escapes for the shell's printf, which turns them into
  // raw bytes: ESC ] 0 ; x BEL sets a terminal's title, and \233 is 0x9B, the one-byte form of ESC
  // [.
  const Answer a =
      run_rtconf("\"$(printf '\\033]0;x\\007')\" --log \"$(printf '\\033[2J/nonexistent/\\233')\"");
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.err,
            "rtconf: unexpected argument '\\x1b]0;x\\x07' (rtconf takes options only)\n"
            "Try 'rtconf --help' for more information.\n");
  // The first run stopped at the stray argument and said nothing of the log, so the log's path
  // needs a run of its own to reach a message.
  const Answer log = run_rtconf("--log \"$(printf '\\033[2J/nonexistent/\\233')\"");
  EXPECT_NE(log.err.find("'\\x1b[2J/nonexistent/\\x9b'"), std::string::npos) << log.err;
  // The constant '\x9b' is a char just as c is, so the comparison holds whether char is signed or
  // not.
  for (const char c : a.err + log.err) EXPECT_FALSE(c == '\x1b' || c == '\a' || c == '\x9b');
}

TEST(CommandLine, PrintPhrasesWritesTheBuiltInSourceAndFailsOnAFullDisk) {
  const Answer a = run_rtconf("--print-phrases");
  EXPECT_EQ(a.status, 0) << a.err;
  // Compared byte for byte with the source file: the program must print the text itself, comments
  // included, not a rebuilt form of the parsed records.
  EXPECT_EQ(a.out, slurp(RTCONF_SOURCE_DIR "/data/phrases.txt"));
  const Answer full = run_rtconf("--print-phrases", plain_locale, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("rtconf: cannot write the phrases"), std::string::npos) << full.err;
}

// Before anything is installed, the program of a build tree plays the packs
// of its own source tree.
TEST(CommandLine, ABuildTreeListsItsOwnPacks) {
  const Answer a = run_rtconf("--list-phrases", std::string(plain_locale) + " XDG_DATA_HOME=/nonexistent");
  EXPECT_EQ(a.status, 0) << a.err;
  // The player's own folder is named before it exists, so they know where.
  EXPECT_EQ(
      a.out.rfind("/nonexistent/rtconf/phrases: none yet\n" RTCONF_BUILD_DIR "/phrases:\n  default ", 0), 0u)
      << a.out;
  EXPECT_NE(a.out.find("\n  sorakujira "), std::string::npos) << a.out;
}

TEST(CommandLine, ABrokenPackIsRefusedWithEveryFaultAndNothingDrawn) {
  const testing::ScratchFolder scratch;
  const std::string pack = scratch / "pack.txt";
  std::ofstream(pack) << "13377 ぺんた\n13378 \x1b[2J\n";
  const Answer a = run_rtconf("--phrases '" + pack + "'");
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.out, "");
  EXPECT_NE(a.err.find(pack + ":1: handles, record 13377: expected 7 items, found 1\n"), std::string::npos)
      << a.err;
  EXPECT_NE(a.err.find(pack + ":2: handles, record 13378: holds a control character, U+001B\n"),
            std::string::npos)
      << a.err;
  EXPECT_EQ(a.err.find('\x1b'), std::string::npos) << "no byte of the pack reaches the terminal";
  const Answer missing = run_rtconf("--phrases no-such-pack");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no-such-pack: no such phrase pack"), std::string::npos) << missing.err;
}

// A scratch folder of the player's own packs, as $XDG_DATA_HOME holds it.
struct OwnPacks {
  testing::ScratchFolder scratch;
  std::string data_home = scratch.path;
  std::string dir = data_home + "/rtconf/phrases";
  std::string env = std::string(plain_locale) + " XDG_DATA_HOME='" + data_home + "'";

  OwnPacks() { std::system(("mkdir -p '" + dir + "'").c_str()); }
  void add(const std::string& name, const std::string& text) const {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
};

TEST(CommandLine, ThePlayersOwnPacksComeFirstAndANameStaysInItsFolder) {
  const OwnPacks own;
  const std::string built_in = slurp(RTCONF_SOURCE_DIR "/data/phrases.txt");
  own.add("mine.txt", built_in);
  // The same phrases under another title, so the list can show which of the two "default" packs
  // won.
  own.add("default.txt", "# title: mine\n" + built_in);
  const Answer list = run_rtconf("--list-phrases", own.env);
  EXPECT_EQ(list.status, 0) << list.err;
  // The own folder first: its default hides the installed one.
  const std::string head = own.dir + ":\n  default       mine\n  mine          ";
  // Names are padded to 14 columns: "default" gets 7 spaces, "mine" 10 and "sorakujira" 4. A
  // change of the column width breaks these texts.
  EXPECT_EQ(list.out.rfind(head, 0), 0u) << list.out;
  // sorakujira comes directly under the build tree's folder name, where the hidden default would
  // otherwise stand.
  EXPECT_NE(list.out.find("\n" RTCONF_BUILD_DIR "/phrases:\n  sorakujira    "), std::string::npos)
      << list.out;
  // The search starts past the head, which holds the player's own "default"; another one further
  // on would mean that the hidden pack is still listed.
  EXPECT_EQ(list.out.find("  default", head.size()), std::string::npos) << list.out;
  EXPECT_EQ(run_rtconf("--print-phrases mine", own.env).out, built_in);

  // Without XDG_DATA_HOME, the folder under the home.
  const std::string home_env = std::string(plain_locale) + " XDG_DATA_HOME= HOME='" + own.data_home + "'";
  // An empty XDG_DATA_HOME counts as unset, which leaves $HOME/.local/share. HOME is the scratch
  // folder here, so the destructor removes this copy too.
  std::system(("mkdir -p '" + own.data_home + "/.local/share/rtconf/phrases' && cp '" + own.dir +
               "/mine.txt' '" + own.data_home + "/.local/share/rtconf/phrases/athome.txt'")
                  .c_str());
  EXPECT_EQ(run_rtconf("--print-phrases athome", home_env).out, built_in);

  // A name with a '/' or a leading '.' is only ever a file of that path.
  own.add("secret.txt", built_in);
  // If the name were simply joined to the folder and given ".txt", the first two would reach the
  // secret.txt just added: dir/../phrases/secret.txt is dir/secret.txt. They must fail although
  // that file exists.
  for (const char* name : {"../phrases/secret", "./secret", ".secret"}) {
    const Answer a = run_rtconf(std::string("--print-phrases ") + name, own.env);
    EXPECT_EQ(a.status, 2) << name;
    EXPECT_NE(a.err.find(": no such phrase pack"), std::string::npos) << a.err;
  }
}

// A start that is refused leaves no log file behind; a FIFO nobody reads
// is refused at once; the log is never the phrase pack.
TEST(CommandLine, TheLogIsMadeOnlyForARunThatStarts) {
  const testing::ScratchFolder scratch;
  const std::string base = scratch / "log_open";
  const std::string log = base + ".log";
  for (const char* refused : {"--phrases /nonexistent", ""}) {  // the second: standard input is no terminal
    const Answer a = run_rtconf(std::string(refused) + " -l '" + log + "'");
    EXPECT_NE(a.status, 0) << refused;
    EXPECT_NE(access(log.c_str(), F_OK), 0) << "a log made by a refused start: " << refused;
  }
  const std::string fifo = base + ".fifo";
  mkfifo(fifo.c_str(), 0600);
  const Answer unread = run_rtconf("-l '" + fifo + "'", std::string("timeout 10 env ") + plain_locale);
  EXPECT_EQ(unread.status, 2);
  EXPECT_NE(unread.err.find("nothing reads this FIFO"), std::string::npos) << unread.err;
  std::remove(fifo.c_str());
  const std::string pack = base + ".txt";
  const std::string built_in = slurp(RTCONF_SOURCE_DIR "/data/phrases.txt");
  std::ofstream(pack, std::ios::binary) << built_in;
  const Answer same = run_rtconf("--phrases '" + pack + "' -l '" + pack + "'");
  EXPECT_EQ(same.status, 2);
  EXPECT_NE(same.err.find("is the phrase pack"), std::string::npos) << same.err;
  EXPECT_EQ(slurp(pack), built_in);
}

// No room is started for a pack with faults or from a terminal that cannot
// hold the program: nobody would ever join it.
// A fresh machine has no locale: the titles of the packs come out as the
// list and the conference show them, not as escapes.
TEST(CommandLine, CheckPhrasesShowsTheTitleAsTheListDoes) {
  for (const char* locale : {"C", "ja_JP.UTF-8", "ja_JP.SJIS", "ja_JP.eucJP"}) {
    if (!locale_installed(locale)) continue;  // the Japanese ones are checked where they are made
    const std::string env = std::string("LC_ALL= LC_MESSAGES= LANG=") + locale;
    const std::string list = run_rtconf("--list-phrases", env).out;
    const std::size_t at = list.find("  sorakujira    ");
    ASSERT_NE(at, std::string::npos) << list;
    const std::string title = list.substr(at + 16, list.find('\n', at) - at - 16);
    EXPECT_NE(run_rtconf("--check-phrases sorakujira", env).out.find(title), std::string::npos) << locale;
  }
  EXPECT_NE(run_rtconf("--check-phrases sorakujira", "LC_ALL= LC_MESSAGES= LANG=")
                .out.find("title \"そらくじら牧場 ファン会議室\", forum \"そらくじＲＴ\""),
            std::string::npos);
}

TEST(CommandLine, ListRoomsSaysWhenNothingIsRunning) {
  const testing::ScratchFolder scratch;
  const std::string runtime = scratch / "run";
  const Answer a =
      run_rtconf("--list-rooms", std::string(plain_locale) + " XDG_RUNTIME_DIR='" + runtime + "'");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, "nothing is running: no live room in " + runtime + "/rtconf\n");
  EXPECT_NE(access(runtime.c_str(), F_OK), 0) << "listing made the rooms' folder";
}

// Under SSH without a terminal, the way to get one.
TEST(CommandLine, WithoutATerminalOverSshItSaysSshT) {
  const Answer a =
      run_rtconf("", std::string(plain_locale) + " SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22'");
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.err,
            "rtconf: standard input and standard output must be a terminal; over SSH, ask for one: "
            "ssh -t HOST rtconf ...\n");
  EXPECT_EQ(run_rtconf("").err, "rtconf: standard input and standard output must be a terminal\n");
}

TEST(CommandLine, ARoomIsStartedOnlyAfterThePackAndTheTerminalPass) {
  const testing::ScratchFolder scratch;
  const std::string runtime = scratch / "run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::string env = std::string(plain_locale) + " XDG_RUNTIME_DIR='" + runtime + "'";
  const Answer bad_pack = run_rtconf("--room sunday --phrases /nonexistent", env);
  EXPECT_EQ(bad_pack.status, 2) << bad_pack.err;
  const Answer no_terminal = run_rtconf("--room sunday", env);
  EXPECT_EQ(no_terminal.status, 1);
  EXPECT_NE(no_terminal.err.find("must be a terminal"), std::string::npos) << no_terminal.err;
  EXPECT_NE(access((runtime + "/rtconf/sunday").c_str(), F_OK), 0) << "a room was started";
  rmdir((runtime + "/rtconf").c_str());
  EXPECT_EQ(rmdir(runtime.c_str()), 0) << "something was left in " << runtime;
}

// What --phrases is given and cannot read is named with the reason; what
// --list-phrases lists, --phrases NAME reads.
TEST(CommandLine, APackThatCannotBeReadSaysWhyAndIsNotListed) {
  const OwnPacks own;
  const std::string loop = own.dir + "/loop";
  // `loop` is a link to itself and `loop.txt` a link to that, so the same failure is met by path
  // and by name. The target of dangling.txt is never made. huge.txt is 1,100,000 '#' characters, a
  // single comment line, so its size is what gets it refused.
  std::system(("mkfifo '" + own.dir + "/fifo.txt' && mkdir '" + own.dir + "/folder.txt' && ln -s '" + loop +
               "' '" + loop + "' && ln -s '" + loop + "' '" + own.dir + "/loop.txt' && ln -s '" + own.dir +
               "/gone' '" + own.dir + "/dangling.txt' && head -c 1100000 /dev/zero | tr '\\0' '#' > '" +
               own.dir + "/huge.txt'")
                  .c_str());
  struct Case {
    std::string argument, reason;
  };
  // Arguments with a '/' are taken as paths; the bare words are looked up as NAME.txt in the
  // player's folder. Both ways must give the reason itself, not merely that there is no such pack.
  for (const Case& c :
       {Case{own.dir, "a directory, not a phrase source"}, Case{"/dev/zero", "not a regular file"},
        Case{loop, "Too many levels of symbolic links"}, Case{"fifo", "not a regular file"},
        Case{"folder", "a directory, not a phrase source"}, Case{"loop", "Too many levels of symbolic links"},
        Case{"dangling", "No such file or directory"}, Case{"huge", "too large"}}) {
    const Answer a = run_rtconf("--phrases '" + c.argument + "'", own.env);
    EXPECT_EQ(a.status, 2) << c.argument;
    EXPECT_NE(a.err.find(c.reason), std::string::npos) << c.argument << ": " << a.err;
  }
  const Answer list = run_rtconf("--list-phrases", own.env);
  EXPECT_EQ(list.status, 0) << list.err;
  // The two leading spaces and the one after match how an entry is laid out, so the word inside a
  // folder's path does not count.
  for (const char* name : {"fifo", "folder", "loop", "dangling", "huge"})
    EXPECT_EQ(list.out.find(std::string("  ") + name + " "), std::string::npos) << name << " listed:\n"
                                                                                << list.out;
}

TEST(CommandLine, PrintPhrasesPrintsTheNamedPack) {
  const std::string sorakujira = slurp(RTCONF_SOURCE_DIR "/data/packs/sorakujira.txt");
  // The name may follow as a word, after '=', or come from --phrases; in the last case -q after
  // the name must still be read as an option.
  for (const char* words : {"--print-phrases sorakujira", "--print-phrases=sorakujira",
                            "--phrases sorakujira --print-phrases", "--print-phrases sorakujira -q"}) {
    const Answer a = run_rtconf(words);
    EXPECT_EQ(a.status, 0) << words << a.err;
    EXPECT_EQ(a.out, sorakujira) << words;
  }
  EXPECT_EQ(run_rtconf("--print-phrases nosuch").status, 2);
}

// --check-phrases reads the pack as --phrases would and never looks at the
// terminal: one line on standard output, or the faults and exit 2.
TEST(CommandLine, CheckPhrasesSumsUpASoundPackOrListsTheFaults) {
  const OwnPacks own;
  const std::string env = "LC_ALL=C.UTF-8 XDG_DATA_HOME='" + own.data_home + "'";
  const Answer named = run_rtconf("--check-phrases sorakujira", env);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out, RTCONF_BUILD_DIR
            "/phrases/sorakujira.txt: a sound phrase pack (UTF-8): 137 records, "
            "title \"そらくじら牧場 ファン会議室\", forum \"そらくじＲＴ\"\n");

  const std::string built_in = slurp(RTCONF_SOURCE_DIR "/data/phrases.txt");
  own.add("bom.txt", "\xEF\xBB\xBF" + built_in);
  EXPECT_EQ(run_rtconf("--check-phrases '" + own.dir + "/bom.txt'", env).status, 0);

  // Saved in code page 932, as many Japanese editors do: read as such.
  std::system(
      ("iconv -f UTF-8 -t CP932 '" RTCONF_SOURCE_DIR "/data/phrases.txt' > '" + own.dir + "/sjis.txt'")
          .c_str());
  const Answer sjis = run_rtconf("--check-phrases sjis", env);
  EXPECT_EQ(sjis.status, 0) << sjis.err;
  EXPECT_NE(sjis.out.find(": a sound phrase pack (code page 932): 137 records"), std::string::npos)
      << sjis.out;

  // Listed with its title, as the conference would show it.
  EXPECT_NE(run_rtconf("--list-phrases", env)
                .out.find("\n  sjis          ふくろう屋は今夜もあいてます ファン会議室\n"),
            std::string::npos);

  // EUC-JP: one line that says so, with the command, then the first line
  // fault; the rest are only counted, since every line would say the same.
  std::system(
      ("printf '# title: \\244\\242\\n13377 \\244\\244\\n13378 \\244\\244\\n13379 \\244\\244\\n' > '" +
       own.dir + "/euc pack.txt'")
          .c_str());
  const Answer euc = run_rtconf("--check-phrases 'euc pack'", env);
  EXPECT_EQ(euc.status, 2);
  EXPECT_EQ(euc.out, "");
  const std::string file = own.dir + "/euc pack.txt";
  EXPECT_EQ(euc.err,
            "rtconf: the phrase pack cannot be used:\n" + file +
                ": not UTF-8 text, nor code page 932; convert it with: iconv -f EUC-JP-MS -t UTF-8 '" + file +
                "' > '" + own.dir + "/euc pack-utf8.txt'\n" + file +
                ":1: invalid UTF-8 at byte 10 of the line\n" + file + ": and 4 more problem(s)\n");

  // UTF-8 with a broken byte is not taken for code page 932: the line says so.
  std::string damaged = built_in;
  damaged.insert(damaged.find("\n13399 ") + 8, "\xff");
  own.add("damaged.txt", damaged);
  const Answer bad_byte = run_rtconf("--check-phrases damaged", env);
  EXPECT_EQ(bad_byte.status, 2);
  EXPECT_NE(bad_byte.err.find("damaged.txt: not UTF-8 text: some bytes are broken"), std::string::npos)
      << bad_byte.err;
  EXPECT_NE(bad_byte.err.find(": replies, record 13399: invalid UTF-8 at byte 7 of the line"),
            std::string::npos)
      << bad_byte.err;

  const Answer broken = run_rtconf("--check-phrases '" + own.dir + "/none.txt'", env);
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("no such phrase pack"), std::string::npos) << broken.err;
}

// A line that would break badly on the screen is a warning: the pack is
// still sound, the summary still on standard output and the status 0, and
// the warning, in the locale's language, on the error output, with the rows
// and the handle it quotes shown as the pack's title is, even in a locale
// that has no codeset of its own.
TEST(CommandLine, CheckPhrasesWarnsOfABadBreakWithoutFailing) {
  const OwnPacks own;
  std::string pack = slurp(RTCONF_SOURCE_DIR "/data/phrases.txt");
  // 72 columns of grumble: a four-column handle fills the row with it.
  const std::size_t start = pack.find("\n13414 ") + 1;
  const std::string grumble = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや";
  pack.replace(start, pack.find('\n', start) - start, "13414 " + grumble);
  own.add("wraps.txt", pack);
  const std::string line =
      std::to_string(1 + std::count(pack.begin(), pack.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  struct Case {
    const char* locale;
    const char* iconv_name;  // the encoding of what it writes
    std::string head;        // in UTF-8
  };
  const Case cases[] = {
      {"", "UTF-8",
       "wraps.txt:" + line + ": grumbles, record 13414: warning: item 1 ends in the 80th column when "},
      {"C.UTF-8", "UTF-8",
       "wraps.txt:" + line + ": grumbles, record 13414: warning: item 1 ends in the 80th column when "},
      {"ja_JP.UTF-8", "UTF-8", "grumbles、レコード 13414: 警告: 項目 1 は、"},
      {"ja_JP.SJIS", "CP932", "grumbles、レコード 13414: 警告: 項目 1 は、"},
      {"ja_JP.eucJP", "EUC-JP-MS", "grumbles、レコード 13414: 警告: 項目 1 は、"},
  };
  for (const Case& c : cases) {
    if (!locale_installed(*c.locale ? c.locale : "C"))
      continue;  // the Japanese ones are checked where they are made
    const Answer a =
        run_rtconf("--check-phrases wraps", std::string("LC_ALL= LC_MESSAGES= LANG=") + c.locale +
                                                " XDG_DATA_HOME='" + own.data_home + "'");
    EXPECT_EQ(a.status, 0) << c.locale << a.err;
    EXPECT_NE(a.out.find("wraps.txt: "), std::string::npos) << c.locale << a.out;  // the summary
    const std::string err = as_utf8(a.err, c.iconv_name);
    EXPECT_NE(err.find(c.head), std::string::npos) << c.locale << "\n" << err;
    EXPECT_NE(err.find("\n  |"), std::string::npos) << c.locale << "\n" << err;
    EXPECT_NE(err.find(grumble.substr(0, grumble.size() / 2)), std::string::npos) << c.locale << "\n" << err;
    EXPECT_EQ(err.find("\\x"), std::string::npos) << c.locale << "\n" << err;
  }
}

}  // namespace
}  // namespace rtconf
