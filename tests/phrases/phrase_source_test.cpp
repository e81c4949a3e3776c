// SPDX-License-Identifier: MIT
#include "phrases/phrase_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conference/phrase_store.h"
#include "encoding/sjis_literal.h"
#include "phrases/phrase_layout.h"

namespace rtconf {
namespace {

// The built-in source, a line at a time, as the base every broken pack is
// made from.
std::vector<std::string> shipped_lines() {
  std::vector<std::string> lines;
  const std::string_view text = shipped_phrase_source();
  // A text that ends in a newline gives no empty last line, because start then equals the size; a
  // last line without a newline is still taken, because min turns npos into the size.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The index of record `id`'s line.
std::size_t index_of(const std::vector<std::string>& lines, unsigned id) {
  // The blank after the number makes the match exact: a line beginning with 133770 is not taken
  // for record 13377.
  const std::string head = std::to_string(id) + " ";
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(head)) return i;
  // The test fails here, but the caller still gets an index it can use.
  ADD_FAILURE() << "no record " << id;
  return 0;
}

// Messages count lines from 1, the vector from 0. The number comes from the unedited source, so it
// fits only where an edit leaves the number of lines above the record unchanged.
std::string line_of(unsigned id) { return std::to_string(index_of(shipped_lines(), id) + 1); }

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The built-in source with record `id`'s line replaced (or dropped, when
// `replacement` is empty).
std::string edited(unsigned id, const std::string& replacement) {
  std::vector<std::string> lines = shipped_lines();
  const std::size_t i = index_of(lines, id);
  if (replacement.empty()) {
    // Every later line moves up by one, which the expected line numbers have to allow for.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    lines[i] = replacement;
  }
  return joined(lines);
}

// The whole line, with the id and its blank, so it can be passed back to edited as it is or with
// something appended.
std::string record_text(unsigned id) { return shipped_lines()[index_of(shipped_lines(), id)]; }

// Record `id` with item `n` (1-based) replaced; the record must hold no quotes.
std::string item_replaced(unsigned id, int n, const std::string& item) {
  // Works on byte offsets. For "13377 a,b,c" and n = 2, start is 6 after the blank, then 8 after
  // the first comma; end is the next comma at 9, so "b" is replaced. For the last item find gives
  // npos and min puts the end at the end of the line. A comma inside quotes would be taken for a
  // separator.
  std::string line = record_text(id);
  std::size_t start = line.find(' ') + 1;
  for (int k = 1; k < n; ++k) start = line.find(',', start) + 1;
  const std::size_t end = std::min(line.find(',', start), line.size());
  return line.replace(start, end - start, item);
}

std::string report_of(const std::string& text) {
  return problems_report("pack.txt", compile_phrase_source(text).problems);
}

// Compares the compiled bytes with the built-in store, so a change to the phrase text, the
// compiler or the layout that touches only one side shows up here.
TEST(PhraseSource, TheBuiltInSourceCompilesToTheBuiltInStore) {
  const PhraseCompilation compiled = compile_phrase_source(shipped_phrase_source());
  EXPECT_EQ(compiled.problems.total, 0) << problems_report("built-in", compiled.problems);
  EXPECT_EQ(compiled.store, shipped_phrase_store().bytes);
  EXPECT_FALSE(compiled.title.empty());
}

TEST(PhraseSource, EveryBrokenPackGetsItsMessage) {
  struct Case {
    std::string name;
    std::string text;
    // Kept as text because it is pasted into the expected message.
    std::string line;     // where the message points
    std::string message;  // after "pack.txt:LINE: "
    // The total for the whole pack, which may exceed one: a single edit can break a second rule,
    // as when a dropped item also removes a handle that another rule asks for.
    int problems;
  };
  // One column over the 20 that the place allows.
  const std::string long_handle(21, 'x');
  // Some numbers to follow: in the missing list case the record after the gap had index i and line
  // i + 1, and with one line gone it stands on line i, so the bare index is right. In the UTF-8
  // cases "13399 " takes 6 bytes and the two kana 6 more, so the bad byte is number 13, counted
  // from 1. Eleven full-width characters make the 22 columns of the long forum name. The binary
  // case passes its length, 9, to keep the NUL.
  const Case cases[] = {
      {"missing list", edited(records::goblin_adjectives, ""),
       std::to_string(index_of(shipped_lines(), records::other_rt_banners)),  // one line up now
       "goblin_adjectives, record 13487: missing", 1},
      {"an item too many", edited(13384, record_text(13384) + ",やあ"), line_of(13384),
       "greetings, record 13384: expected 6 items, found 7", 1},
      {"an item too few", edited(13380, "13380 a,b,c,d"), line_of(13380),
       "handles, record 13380: expected 5 items, found 4", 2},  // and the handle with two blanks is gone
      {"outside code page 932", edited(13420, "13420 ぼんぼり\u301C"), line_of(13420),
       "shouts, record 13420: item 1 has a character code page 932 cannot hold: U+301C", 1},
      {"an escape", edited(13395, "13395 長電話の\x1b[2Jオチ＞"), line_of(13395),
       "episode_questions, record 13395: holds a control character, U+001B", 1},
      {"a C1 control", edited(13395, "13395 長電話の\u009bオチ＞"), line_of(13395),
       "episode_questions, record 13395: holds a control character, U+009B", 1},
      {"a tab", edited(13395, "13395 長電話の\tオチ＞"), line_of(13395),
       "episode_questions, record 13395: holds a control character, U+0009", 1},
      {"too long for its place", edited(13377, item_replaced(13377, 5, long_handle)), line_of(13377),
       "handles, record 13377: item 5 is too long for its place: 21 columns, at most 20", 1},
      {"an id outside the store", edited(13513, "13999 またね"), line_of(13513),
       "record 13999 is not a phrase record (the ids run from 13377 to 13513)", 2},
      {"a repeated id", edited(13414, "13413 again"), line_of(13414),
       "replies, record 13413: out of order or repeated (expected record 13414)", 2},
      {"empty file", "", "1",
       "no phrase records: a phrase source holds the records 13377 to 13513 (see man 5 rtconf-phrases)", 1},
      {"only comments", "# title: x\n# nothing else\n", "2",
       "no phrase records: a phrase source holds the records 13377 to 13513 (see man 5 rtconf-phrases)", 1},
      {"invalid UTF-8", edited(13399, "13399 うん\xff＞"), line_of(13399),
       "replies, record 13399: invalid UTF-8 at byte 13 of the line", 1},
      {"an overlong form", edited(13399, "13399 うん\xc0\xbe"), line_of(13399),
       "replies, record 13399: invalid UTF-8 at byte 13 of the line", 1},
      {"binary data", edited(13399, std::string("13399 \0\x01\x02", 9)), line_of(13399),
       "binary data (a NUL byte), not a phrase source", 1},
      {"a leading blank", edited(13466, item_replaced(13466, 2, " 〇子")), line_of(13466),
       "staff_names, record 13466: item 2 begins or ends with a blank", 1},
      {"no closing quote", edited(13500, "13500 \"ｷｬｰ"), line_of(13500),
       "closing_shouts, record 13500: item 1 has no closing quote", 2},
      {"a comma unquoted", edited(13500, "13500 ｷｬｰ,ｷｬｰ"), line_of(13500),
       "closing_shouts, record 13500: expected 1 items, found 2", 1},
      {"a quote without a comma", edited(13500, "13500 \"ｷｬｰ\""), line_of(13500),
       "closing_shouts, record 13500: item 1 is quoted but holds no comma (only items with a comma are "
       "quoted)",
       1},
      {"the host's handle", edited(13377, item_replaced(13377, 1, "ぐるぐる")), line_of(13377),
       "handles, record 13377: list item 1 must end with \"ぺんた\"", 1},
      {"a forum's name too long", "# forum: 一二三四五六七八九十壱\n" + edited(13377, record_text(13377)),
       "1", "the forum's name is too long: 22 columns, at most 20", 1},
      {"a comma in the forum's name", "# forum: A,B\n" + edited(13377, record_text(13377)), "1",
       "the forum's name holds a comma or a double quote", 1},
      {"a question without its mark", edited(13386, "13386 見た？"), line_of(13386),
       "episode_questions, record 13386: list item 2 must end with \"＞\" (the addressee's handle follows)",
       1},
      {"a greeting with the mark", edited(13384, item_replaced(13384, 1, "こんばんは＞")), line_of(13384),
       "greetings, record 13384: list item 1 must not end with \"＞\" (\"＞ＡＬＬ\" is appended)", 1},
      {"a farewell to one", edited(13436, "13436 またね＞"), line_of(13436),
       "farewells, record 13436: list item 1 must end with \"＞ＡＬＬ\" (the leaver says goodbye to all)", 1},
      {"the penalty ladder", edited(13444, "13444 退場！"), line_of(13444),
       "penalty_calls, record 13444: list item 4 must hold \"イエローカード１枚目\"", 1},
      {"a banner's frame", edited(13488, "13488 ＳＴＡＲＴ"), line_of(13488),
       "other_rt_banners, record 13488: list item 1 must begin with \"－－－－ \"", 2},
      {"an adjective", edited(13487, item_replaced(13487, 1, "走る")), line_of(13487),
       "goblin_adjectives, record 13487: list item 1 must end with い, な or の to stand before 妖怪", 1},
      {"a gadget ending in に", edited(13465, item_replaced(13465, 1, "算盤に")), line_of(13465),
       "gadget_names, record 13465: list item 1 must not end with \"に\" (\"にきをつけてね\" is appended)",
       1},
      {"a staff name unmasked", edited(13466, item_replaced(13466, 1, "山田")), line_of(13466),
       "staff_names, record 13466: list item 1 must hold \"〇\"", 1},
      {"a skit twist like its scene", edited(13469, "13469 「あ」,「あ」"), line_of(13469),
       "skit_pairs, record 13469: the twist must differ from the scene it retells", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PhraseCompilation compiled = compile_phrase_source(c.text);
    const std::string report = problems_report("pack.txt", compiled.problems);
    // The prefix and the newline tie the match to a whole report line, while other problems of the
    // same edit may stand around it.
    EXPECT_NE(report.find("pack.txt:" + c.line + ": " + c.message + "\n"), std::string::npos) << report;
    // Catches what the search above cannot: extra messages that follow from the same edit, or a
    // second one gone missing.
    EXPECT_EQ(compiled.problems.total, c.problems) << report;
  }
}

TEST(PhraseSource, ReportsEveryFaultUpToALimitInFileOrder) {
  std::vector<std::string> lines = shipped_lines();
  // Forty questions without their mark, and a control character at the top.
  lines[0] += "\x07";
  // The first id of the next list serves as the exclusive end, which holds as long as the two
  // lists are neighbours in the numbering.
  for (unsigned id = records::episode_questions; id < records::replies; ++id) {
    lines[index_of(lines, id)] = std::to_string(id) + " ？";
  }
  const PhraseCompilation compiled = compile_phrase_source(joined(lines));
  EXPECT_EQ(compiled.problems.total, 14);
  const std::string report = problems_report("pack.txt", compiled.problems);
  // The fault on the first line must lead the report although it lies outside the phrase records.
  EXPECT_TRUE(report.starts_with("pack.txt:1: holds a control character, U+0007\n")) << report;

  std::string many;
  for (int i = 0; i < 500; ++i) many += "bad line\n";
  const PhraseCompilation flood = compile_phrase_source(many);
  const std::string flood_report = problems_report("pack.txt", flood.problems);
  // 30 problems are listed and one line sums up the rest. The 471 left over make 501 in all, one
  // more than the 500 bad lines.
  EXPECT_EQ(std::count(flood_report.begin(), flood_report.end(), '\n'), 31);
  EXPECT_NE(flood_report.find("pack.txt: and 471 more problem(s)\n"), std::string::npos) << flood_report;
}

TEST(PhraseSource, RefusesASourceTooLargeWithoutReadingIt) {
  // One byte over the limit, all in a single comment line. The exact comparison below also shows
  // that no complaint about the content, such as missing records, joins the one about size.
  const std::string huge(phrase_source_limit + 1, '#');
  EXPECT_EQ(report_of(huge), "pack.txt: too large for a phrase source (1048577 bytes, at most 1048576)\n");
}

TEST(PhraseSource, TakesTheTitleFromTheHeaderAndShowsNoControlBytesOfTheName) {
  // Replacing record 13377 by its own text leaves the source as it was, so the new header on top
  // is the only difference.
  const std::string text = "# title: 第二の会議室\n" + edited(13377, record_text(13377));
  // The title comes out in code page 932, not in the UTF-8 of the source: six characters of two
  // bytes each.
  EXPECT_EQ(compile_phrase_source(text).title, "\x91\xe6\x93\xf1\x82\xcc\x89\xef\x8b\x63\x8e\xba");
  // ESC and BEL in the file name must appear as visible text, or printing the report would send
  // them to the terminal. The 20 characters compared are the escaped name, 17 long, and ":1:".
  EXPECT_EQ(problems_report("a\x1b]0;x\a.txt", compile_phrase_source("").problems).substr(0, 20),
            "a\\x1b]0;x\\x07.txt:1:");
}

// The forum's name goes into the store; the skit teller and the member
// whose chat script speaks may have any handle.
TEST(PhraseSource, APackNamesItsForumAndAnyHandles) {
  std::vector<std::string> lines = shipped_lines();
  // Without this the source's own forum header would still be there, and the second half could not
  // test the name used when there is none.
  lines.erase(lines.begin(), lines.begin() + 2);  // the title and the forum
  // The position is looked up in the shortened vector, since the two erased lines moved every
  // record up; the new text still comes from the unedited source.
  lines[index_of(lines, 13377)] = item_replaced(13377, 2, "浮き輪");
  lines[index_of(lines, 13379)] = item_replaced(13379, 4, "ねぼすけ");
  const PhraseCompilation named = compile_phrase_source("# forum: 第二ＲＴ\n" + joined(lines));
  // Fatal, because the store read below means nothing if the pack did not compile.
  ASSERT_EQ(named.problems.total, 0) << problems_report("pack", named.problems);
  PhraseStore store = phrase_store_of(named.store);
  ASSERT_TRUE(store_holds(store, forum_record_id));
  store_seek(store, forum_record_id);
  EXPECT_EQ(store_read(store), "第二ＲＴ"_sj);

  const PhraseCompilation unnamed = compile_phrase_source(joined(lines));
  store = phrase_store_of(unnamed.store);
  store_seek(store, forum_record_id);
  EXPECT_EQ(store_read(store), "ＲＴ"_sj) << "the name without a header";
}

TEST(PhraseSource, AcceptsCrLfLineEndsAndAByteOrderMark) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : shipped_lines()) text += line + "\r\n";
  const PhraseCompilation compiled = compile_phrase_source(text);
  EXPECT_EQ(compiled.problems.total, 0) << problems_report("crlf", compiled.problems);
  // Equal bytes show that neither the byte order mark nor a carriage return found its way into a
  // phrase.
  EXPECT_EQ(compiled.store, shipped_phrase_store().bytes);
}

}  // namespace
}  // namespace rtconf
