// SPDX-License-Identifier: MIT
#include "conference/phrase_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "conference/phrase_lists.h"
#include "encoding/codec.h"
#include "encoding/sjis_literal.h"
#include "phrases/phrase_layout.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

// --- hand-made stores ---

std::string record(unsigned id, std::string_view items) {
  // The id is stored low byte first, followed by a blank: 0x012C becomes 2C 01 20, whose first
  // byte is also the code of a comma.
  std::string r{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8), ' '};
  r += items;
  // Appended as a single char, because appending the literal "\0" would add nothing.
  r += '\0';
  return r;
}

// Each hand-made store closes with this record. It has the header of any other record but no
// items.
const std::string end_record = record(end_record_id, "");

// The store is taken by reference, so each read moves the caller's cursor and the next call goes
// on from there.
std::vector<Text> read_n(PhraseStore& store, int n) {
  std::vector<Text> items;
  for (int i = 0; i < n; ++i) items.push_back(store_read(store));
  return items;
}

using Items = std::vector<Text>;

TEST(StoreSeek, LandsOnTheFirstRecordWhoseIdIsAtLeastTheOneSought) {
  // Ids whose bytes are NUL, comma, blank and quote: the scan must step over
  // headers, not search them for terminators.
  const std::string bytes =
      record(0x0100, "a,b") + record(0x012C, "c") + record(0x0220, "d") + record(0x2200, "e") + end_record;
  // Ids without a record fall through to the next higher one: 0x0101 finds 0x012C and reads "c",
  // and 0x0221 finds 0x2200 and reads "e".
  const std::pair<unsigned, Text> cases[] = {
      {0, "a"}, {0x0100, "a"}, {0x0101, "c"}, {0x012C, "c"}, {0x012D, "d"}, {0x0221, "e"}, {0x2200, "e"},
  };
  for (const auto& [id, first] : cases) {
    PhraseStore store{bytes};
    store.cursor = bytes.size() - 1;  // seeking always scans from the start
    store_seek(store, id);
    EXPECT_EQ(store_read(store), first) << "seek " << id;
  }
}

TEST(StoreRead, ContinuesIntoTheNextRecordWhenOneRunsOut) {
  const std::string bytes = record(10, "a,\"b,c\"") + record(11, "d") + record(12, "e,f") + end_record;
  PhraseStore store{bytes};
  store_seek(store, 10);
  // Five reads cross three records without another seek. The comma inside the quotes does not
  // split "b,c".
  EXPECT_EQ(read_n(store, 5), (Items{"a", "b,c", "d", "e", "f"}));
  store_seek(store, 11);  // a later seek starts over from the record sought
  EXPECT_EQ(read_n(store, 2), (Items{"d", "e"}));
}

TEST(StoreRead, UnquotesItemsSkipsLeadingBlanksKeepsInnerOnes) {
  // Seven items are expected. Blanks after a comma are dropped but the two inside "in  side" stay.
  // The empty place between two commas and the quoted empty text each count as an item, and only
  // then does the next record follow.
  const std::string bytes =
      record(1, "\"x, y\",  lead,in  side, \"q\",,\"\"") + record(2, "next") + end_record;
  PhraseStore store{bytes};
  store_seek(store, 1);
  EXPECT_EQ(read_n(store, 7), (Items{"x, y", "lead", "in  side", "q", "", "", "next"}));
}

TEST(StoreRead, KeepsShiftJisItemsWhole) {
  // Built from views: clang 14 crashes on a converted literal inside a larger initializer.
  const std::string_view quoted = "表,ソ"_sj, plain = "浮標"_sj;
  // The first item needs quotes because it holds a real comma. Both its characters end in the byte
  // 0x5C, the ASCII backslash, so a reader that took backslashes for escapes would damage them.
  const std::string bytes = record(7, "\"" + Text(quoted) + "\"," + Text(plain)) + end_record;
  PhraseStore store{bytes};
  store_seek(store, 7);
  EXPECT_EQ(read_n(store, 2), (Items{Text(quoted), Text(plain)}));
}

TEST(StoreReadDeathTest, ReadingPastTheEndRecordIsAProgrammingError) {
#ifdef NDEBUG
  // With NDEBUG, assert expands to nothing, so there would be no death to observe.
  GTEST_SKIP() << "assertions are compiled out";
#else
  const std::string bytes = record(1, "only") + end_record;
  PhraseStore store{bytes};
  store_seek(store, 1);
  store_read(store);
  // The statement runs in a child process, so the cursor of this process does not move and the
  // store can be used again below.
  EXPECT_DEATH(store_read(store), "");
  store_seek(store, 2);  // lands on the end record
  EXPECT_DEATH(store_read(store), "");
#endif
}

// --- the shipped store ---

const ListLayout& list_named(std::string_view name) {
  auto it = std::find_if(phrase_layout.begin(), phrase_layout.end(),
                         [&](const ListLayout& l) { return l.name == name; });
  EXPECT_NE(it, phrase_layout.end()) << name;
  return *it;
}

// The items of record `id` as the reader sees them.
Items read_record(PhraseStore& store, unsigned id) {
  // After the last item the cursor must rest on the terminating NUL and not yet in the next
  // record. The loop below relies on that to stop at the end of this record.
  store_seek(store, id);
  Items items;
  while (store.bytes[store.cursor] != '\0') items.push_back(store_read(store));
  return items;
}

// The record's stored text, quotes and all.
std::string_view raw_record(const PhraseStore& store, unsigned id) {
  // Seeking moves the cursor, so it is done on a copy and the caller's store stays as it was.
  PhraseStore s = store;
  store_seek(s, id);
  return s.bytes.substr(s.cursor, s.bytes.find('\0', s.cursor) - s.cursor);
}

Items shipped_list(std::string_view name) {
  const ListLayout& list = list_named(name);
  PhraseStore store = shipped_phrase_store();
  store_seek(store, list.first_id);
  // A list may span several records. One seek to its first id is enough, because reading runs on
  // from one record into the next.
  return read_n(store, item_count(list));
}

// The arrays have one slot more than there are items to count, hence the minus one.
template <typename List>
int size_of(const List&) {
  return static_cast<int>(std::tuple_size_v<List>) - 1;
}

TEST(ShippedStore, LayoutAgreesWithThePhraseLists) {
  const PhraseLists lists{};
  // Setups and twists share the records of skit_pairs, so their two sizes are added.
  const std::pair<std::string_view, int> sizes[] = {
      {"handles", 40},
      {"greetings", size_of(lists.greetings)},
      {"episode_questions", size_of(lists.episode_questions)},
      {"replies", size_of(lists.replies)},
      {"grumbles", size_of(lists.grumbles)},
      {"shouts", size_of(lists.shouts)},
      {"murmurs", size_of(lists.murmurs)},
      {"farewells", size_of(lists.farewells)},
      {"penalty_calls", size_of(lists.penalty_calls)},
      {"risque_lines", size_of(lists.risque_lines)},
      {"gadget_names", size_of(lists.gadget_names)},
      {"staff_names", size_of(lists.staff_names)},
      {"song_picks", size_of(lists.song_picks)},
      {"retort_line", 1},
      {"skit_pairs", size_of(lists.skit_setups) + size_of(lists.skit_twists)},
      {"goblin_adjectives", size_of(lists.goblin_adjectives)},
      {"other_rt_banners", size_of(lists.other_rt_banners)},
      {"closing_shouts", size_of(lists.closing_shouts)},
      {"after_show_lines", size_of(lists.after_show_lines)},
  };
  // The loop below only looks up the names in this table. Equal counts are needed to notice a list
  // that was added to the layout alone.
  ASSERT_EQ(std::size(sizes), phrase_layout.size());
  for (const auto& [name, size] : sizes) EXPECT_EQ(item_count(list_named(name)), size) << name;
}

TEST(ShippedStore, HoldsEveryIdOnceInOrderThenTheForumAndTheEndRecord) {
  const std::string_view bytes = shipped_phrase_store().bytes;
  std::size_t pos = 0;
  for (unsigned id = first_record_id; id <= last_record_id; ++id) {
    // Stops the test before the three header bytes are read beyond the end of the store.
    ASSERT_LT(pos + 3, bytes.size());
    // char may be signed, and a byte from 0x80 up would then turn negative and spoil the id, so
    // both bytes are cast before they are joined.
    ASSERT_EQ(static_cast<unsigned char>(bytes[pos]) | static_cast<unsigned char>(bytes[pos + 1]) << 8, id);
    ASSERT_EQ(bytes[pos + 2], ' ') << id;
    // The search starts behind the header because an id may itself contain a NUL, as 0x0100 does
    // in its low byte. The byte after the terminator begins the next record.
    pos = bytes.find('\0', pos + 3) + 1;
  }
  constexpr std::string_view forum_name = "ＰＫ”Ｚ”ＲＴ"_sj;
  // The first two bytes are the id 0xFFFE, low byte first, which places this record just before
  // the end record.
  const std::string forum = "\xFE\xFF " + std::string(forum_name) + '\0';
  // The length 4 is given because the text ends in a NUL, which a string built from the bare
  // literal would lose.
  EXPECT_EQ(bytes.substr(pos), forum + std::string("\xFF\xFF \0", 4));
}

TEST(ShippedStore, EveryRecordHoldsItsItemsAndEveryItemIsClean) {
  PhraseStore store = shipped_phrase_store();
  for (const ListLayout& list : phrase_layout) {
    for (int k = 0; k < list.records; ++k) {
      // The records of a list have consecutive ids, so the k-th one follows from the first.
      const unsigned id = list.first_id + k;
      const Items items = read_record(store, id);
      EXPECT_EQ(static_cast<int>(items.size()), items_in_record(list, k)) << list.name << " record " << id;
      for (const Text& item : items) {
        SCOPED_TRACE(::testing::Message() << list.name << " record " << id);
        // This one must end the test on failure, since front() and back() below are undefined for
        // an empty string.
        ASSERT_FALSE(item.empty());
        EXPECT_NE(item.front(), ' ');
        EXPECT_NE(item.back(), ' ');
        EXPECT_FALSE(item.starts_with("　"_sj));
        // Every item has to convert from CP932 to UTF-8, so a character cut in half would be found
        // here.
        EXPECT_TRUE(utf8_from_cp932(item).has_value()) << item;
      }
    }
  }
}

TEST(ShippedStore, HandlesHaveTheShapesOtherTextsRelyOn) {
  const Items handles = shipped_list("handles");
  ASSERT_EQ(handles.size(), 40u);
  EXPECT_TRUE(handles[0].ends_with("ぺんた"_sj)) << "the host is the organizer of the notice";
  EXPECT_EQ(
      std::count_if(handles.begin(), handles.end(), [](const Text& h) { return h.find(',') != Text::npos; }),
      1);
  EXPECT_EQ(
      std::count_if(handles.begin(), handles.end(), [](const Text& h) { return h.find("  ") != Text::npos; }),
      1);

  // The reader strips quotes, so they can only be counted in the stored text. Two quote marks make
  // one quoted handle.
  const PhraseStore store = shipped_phrase_store();
  const ListLayout& list = list_named("handles");
  int quotes = 0;
  for (int k = 0; k < list.records; ++k) {
    std::string_view raw = raw_record(store, list.first_id + k);
    quotes += static_cast<int>(std::count(raw.begin(), raw.end(), '"'));
  }
  EXPECT_EQ(quotes, 2) << "exactly one handle is stored in quotes";
}

TEST(ShippedStore, ListsEndTheWayTheirUsersAppendToThem) {
  struct Case {
    std::string_view list;
    std::string_view ending;
    bool wanted;
  };
  // Endings are checked both ways. Where the program appends "＞" itself, an item that already ends
  // so would show it twice; where only a handle follows, the item must bring its own.
  const Case cases[] = {
      {"episode_questions", "＞"_sj, true},  // the addressee's handle follows
      {"replies", "＞"_sj, true},
      {"farewells", "＞ＡＬＬ"_sj, true},
      {"greetings", "＞"_sj, false},  // "＞ＡＬＬ" is appended
      {"murmurs", "＞"_sj, false},    // "＞" and a handle are appended
      {"penalty_calls", "＞"_sj, false},
      {"goblin_adjectives", "妖怪"_sj, false},  // "妖怪" is appended
      {"song_picks", "でもどうぞ"_sj, false},
      {"gadget_names", "に"_sj, false},  // "にきをつけてね～" is appended
  };
  for (const Case& c : cases)
    for (const Text& item : shipped_list(c.list))
      EXPECT_EQ(item.ends_with(c.ending), c.wanted) << c.list << ": " << *utf8_from_cp932(item);
}

TEST(ShippedStore, ListsHaveTheirShapes) {
  for (const Text& banner : shipped_list("other_rt_banners")) {
    EXPECT_TRUE(banner.starts_with("－－－－ "_sj));
    EXPECT_TRUE(banner.ends_with("－－－－"_sj));
    EXPECT_NE(banner.find("ＳＴＡＲＴ"_sj), Text::npos);
  }
  for (const Text& name : shipped_list("staff_names")) EXPECT_NE(name.find("〇"_sj), Text::npos);
  // Attributive forms, so that "妖怪" can follow.
  for (const Text& adjective : shipped_list("goblin_adjectives"))
    EXPECT_TRUE(adjective.ends_with("い"_sj) || adjective.ends_with("な"_sj) || adjective.ends_with("の"_sj))
        << *utf8_from_cp932(adjective);

  const Items calls = shipped_list("penalty_calls");
  // The calls are counted from 0 here and from 1 in the failure message, so calls[3] is the fourth
  // call and carries the first yellow card.
  for (int i : {0, 1, 2}) EXPECT_NE(calls[i].find("警告"_sj), Text::npos) << i + 1;
  EXPECT_NE(calls[3].find("イエローカード１枚目"_sj), Text::npos);
  EXPECT_NE(calls[4].find("イエローカード２枚目"_sj), Text::npos);
  EXPECT_NE(calls[5].find("レッドカード"_sj), Text::npos);
}

TEST(ShippedStore, SkitPairsShareARecordAndTheTwistRewritesTheSetup) {
  PhraseStore store = shipped_phrase_store();
  const ListLayout& skits = list_named("skit_pairs");
  for (int k = 0; k < skits.records; ++k) {
    // Reading by record shows that setup and twist really stand together, which a plain run
    // through the whole list would not reveal.
    const Items pair = read_record(store, skits.first_id + k);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_NE(pair[0], pair[1]) << "skit " << k + 1;
  }
}

TEST(ShippedStore, RetortLineReadsTheSameEveryTime) {
  PhraseStore store = shipped_phrase_store();
  store_seek(store, records::retort_line);
  const Text first = store_read(store);
  EXPECT_TRUE(first.starts_with("・"_sj));
  read_n(store, 3);  // the cursor wanders off into the skits
  // Seeking again must bring back the same text, wherever the reads in between have left the
  // cursor.
  store_seek(store, records::retort_line);
  EXPECT_EQ(store_read(store), first);
}

// --- the store compiler (the checks themselves: tests/phrases) ---

struct CompilerRun {
  int status;
  std::string output;
};

CompilerRun run_compiler(const std::string& input, const std::string& store, const std::string& source) {
  // The single quotes keep paths with blanks in one piece, so the paths themselves must not
  // contain one. The error output is joined to the normal output because the pipe carries only the
  // latter.
  const std::string command =
      std::string(RTCONF_STORE_COMPILER_PATH) + " '" + input + "' '" + store + "' '" + source + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  CompilerRun run{-1, {}};
  // A line longer than the buffer arrives in several pieces, which are simply joined again in
  // output.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  // pclose waits for the command and returns a wait status, not the exit code. The code may be
  // taken from it only after a normal exit; otherwise the run reports -1.
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(StoreCompiler, WritesTheStoreAndTheSourceOfAGoodFile) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string store = scratch / "good_store.inc", source = scratch / "good_src.inc";
  const CompilerRun run = run_compiler(std::string(RTCONF_SOURCE_DIR) + "/data/phrases.txt", store, source);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(std::ifstream(store).good());
  EXPECT_TRUE(std::ifstream(source).good());
}

TEST(StoreCompiler, StopsOnABadFileNamingLineListAndRecordAndWritesNothing) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string input = scratch / "bad_source.txt";
  // Cutting the source after 4000 bytes leaves lists missing at its end. The temporary stream
  // closes at the end of the statement, so the text is on disk before the compiler starts.
  std::ofstream(input) << shipped_phrase_source().substr(0, 4000);
  const std::string store = scratch / "bad_store.inc", source = scratch / "bad_src.inc";
  std::ofstream(store) << "old";  // a store of an earlier build must not survive
  const CompilerRun run = run_compiler(input, store, source);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(input + ":"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(": missing at the end of the file"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("phrase store not written"), std::string::npos) << run.output;
  // The file existed with "old" in it, so failing to open it shows that the compiler removed it.
  EXPECT_FALSE(std::ifstream(store).good());
  EXPECT_FALSE(std::ifstream(source).good());
}

TEST(ShippedSource, IsTheFileTheStoreWasCompiledFrom) {
  // Binary mode keeps line ends untranslated, so the comparison below is byte for byte.
  std::ifstream in(std::string(RTCONF_SOURCE_DIR) + "/data/phrases.txt", std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(shipped_phrase_source(), file);
}

}  // namespace
}  // namespace rtconf
