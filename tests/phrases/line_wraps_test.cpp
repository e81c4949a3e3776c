// SPDX-License-Identifier: MIT
#include "phrases/line_wraps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conference/phrase_store.h"
#include "encoding/codec.h"
#include "encoding/sjis_literal.h"
#include "phrases/phrase_source.h"
#include "support/file_text.h"

namespace rtconf {
namespace {

// Clang 14 takes a "…"_sj literal only through an expression.
std::string sj(std::string_view s) { return std::string(s); }

struct BreakCase {
  std::string name;
  std::string before, after;  // the break falls between them
  WrapFault fault;
};

// Each line is broken between `before` and `after`; no handle in it.
TEST(BreakFault, KnowsWhereAReaderStumbles) {
  const BreakCase cases[] = {
      {"two kana of a word", sj("まぶされた"_sj), sj("い"_sj), WrapFault::inside_word},
      {"kanji and its kana", sj("見"_sj), sj("なおす"_sj), WrapFault::inside_word},
      {"after a comma", sj("夜道で、"_sj), sj("二人"_sj), WrapFault::none},
      {"a comma starting the row", sj("夜道で"_sj), sj("、二人"_sj), WrapFault::inside_word},
      {"a bang starting the row", sj("ばんざい"_sj), sj("！！"_sj), WrapFault::inside_word},
      {"an opening bracket ending it", sj("小夜子「"_sj), sj("はい"_sj), WrapFault::inside_word},
      {"before a bracket", sj("小夜子"_sj), sj("「はい」"_sj), WrapFault::none},
      {"after a closing bracket", sj("「はい」"_sj), sj("トメ"_sj), WrapFault::none},
      {"at a blank", sj("ぜったい！ "_sj), sj("約束"_sj), WrapFault::none},
      {"a sound drawn out", sj("だーーー"_sj), sj("ーい"_sj), WrapFault::none},
      {"a long mark twice is no drawn-out sound", sj("だー"_sj), sj("ーい"_sj), WrapFault::inside_word},
      {"a half-width letter and its sound mark", sj("ﾋ"_sj), sj("ﾞﾃﾞｵ"_sj), WrapFault::inside_word},
      {"full-width letters", sj("ＲＴ"_sj), sj("ＳＴ"_sj), WrapFault::inside_word},
      {"inside a face", sj("ね(^"_sj), sj("^)"_sj), WrapFault::inside_emoticon},
      {"inside an open face", sj("かも(^"_sj), sj("^;＞"_sj), WrapFault::inside_emoticon},
      {"before the arm of a face", sj("ではでは(^^)"_sj), sj("/~~"_sj), WrapFault::inside_emoticon},
      {"inside m(_ _)m", sj("m(_"_sj), sj(" _)m"_sj), WrapFault::inside_emoticon},
      {"between two faces", sj("(-_-;)"_sj), sj("(^^;"_sj), WrapFault::none},
      {"a word in parentheses is no face", sj("(拍"_sj), sj("手)"_sj), WrapFault::inside_word},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(break_fault(c.before + c.after, c.before.size(), {}), c.fault);
  }
}

TEST(BreakFault, AHandleIsNeverSplit) {
  const std::string line = sj("そうだよね？＞おかき,せんべい"_sj);
  const std::size_t handle = sj("そうだよね？＞"_sj).size();
  const std::vector<ByteSpan> handles{{handle, line.size()}};
  EXPECT_EQ(break_fault(line, handle + sj("おかき,せん"_sj).size(), handles), WrapFault::inside_handle);
  // Not even from its ＞.
  EXPECT_EQ(break_fault(line, handle, handles), WrapFault::inside_word);
}

// The built-in source with one record's line replaced.
std::string with_record(unsigned id, const std::string& line) {
  std::string text(shipped_phrase_source());
  const std::size_t start = text.find("\n" + std::to_string(id) + " ") + 1;
  return text.replace(start, text.find('\n', start) - start, line);
}

std::string warnings_of(const std::string& text) {
  const PhraseCompilation compiled = compile_phrase_source(text, true);
  EXPECT_EQ(compiled.problems.total, 0) << problems_report("pack.txt", compiled.problems);
  // The pack's words quoted in them are Shift-JIS, as the pack holds them.
  return shown_with_pack_words(
      warnings_report("pack.txt", compiled.warnings),
      [](std::string_view words) { return std::string(words); },
      [](std::string_view words) { return utf8_from_cp932(words).value_or("?"); });
}

// Every fault names the record, the item, the handle that breaks it and the
// two rows as the screen shows them.
TEST(LineWraps, NamesTheItemTheHandleAndTheTwoRows) {
  // 72 columns: 浮標, mimi and ＃９, four columns wide, fill the row with it.
  const std::string grumble = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや";
  const std::string fills = warnings_of(with_record(13414, "13414 " + grumble));
  EXPECT_NE(
      fills.find("grumbles, record 13414: warning: item 1 ends in the 80th column when 浮標 says it, so an "
                 "empty row follows (3 of its 47 lines):\n  |(1,浮標)" +
                 grumble + "\n  |\n"),
      std::string::npos)
      << fills;

  // 66 columns and a bang: the host, 10 columns wide, leaves it alone.
  const std::string shout = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ";
  const std::string lone = warnings_of(with_record(13419, "13419 " + shout + "！"));
  EXPECT_NE(
      lone.find("shouts, record 13419: warning: item 1 leaves 1 character(s) alone on the next row when "
                "ぐるぺんた says it ("),
      std::string::npos)
      << lone;
  EXPECT_NE(lone.find("shouts, record 13419: warning: item 1 breaks inside a word when ぐるぺんた says it ("),
            std::string::npos)
      << lone;
  EXPECT_NE(lone.find("  |(1,ぐるぺんた)" + shout + "\n  |！\n"), std::string::npos) << lone;
}

TEST(LineWraps, ChecksTheForumInTheHostsBanners) {
  // Six columns wider than ＰＫ”Ｚ”ＲＴ: the START banner's last dash is left alone.
  std::string text(shipped_phrase_source());
  const std::size_t forum = text.find("# forum: ");
  text.replace(forum, text.find('\n', forum) - forum, "# forum: ＡＢＣＤＥＦＧＨＩＪ");
  const std::string warnings = warnings_of(text);
  EXPECT_NE(
      warnings.find("pack.txt:2: warning: the START banner leaves 1 character(s) alone on the next row when "
                    "ぐるぺんた says it (1 of its 1 lines):\n  |(1,ぐるぺんた)－－－－ "
                    "ＡＢＣＤＥＦＧＨＩＪ ＳＴＡＲＴ "
                    "2000-01-01 00:00:00－－－\n  |－\n"),
      std::string::npos)
      << warnings;
}

using testing::slurp;

TEST(LineWraps, TheShippedPacksBreakCleanlyForEveryHandle) {
  for (const char* pack : {"/data/phrases.txt", "/data/packs/sorakujira.txt"}) {
    SCOPED_TRACE(pack);
    EXPECT_EQ(warnings_of(slurp(RTCONF_SOURCE_DIR + std::string(pack))), "");
  }
}

}  // namespace
}  // namespace rtconf
