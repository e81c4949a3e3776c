// SPDX-License-Identifier: MIT
#include "phrases/line_wraps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conference/phrase_store.h"
#include "encoding/sjis_literal.h"
#include "phrases/phrase_source.h"

namespace rtconf {
namespace {

struct BreakCase {
  std::string name;
  std::string before, after;  // the break falls between them
  WrapFault fault;
};

// Each line is broken between `before` and `after`; no handle in it.
TEST(BreakFault, KnowsWhereAReaderStumbles) {
  const BreakCase cases[] = {
      {"two kana of a word", std::string("まぶされた"_sj), std::string("い"_sj), WrapFault::inside_word},
      {"kanji and its kana", std::string("見"_sj), std::string("なおす"_sj), WrapFault::inside_word},
      {"after a comma", std::string("夜道で、"_sj), std::string("二人"_sj), WrapFault::none},
      {"a comma starting the row", std::string("夜道で"_sj), std::string("、二人"_sj),
       WrapFault::inside_word},
      {"a bang starting the row", std::string("ばんざい"_sj), std::string("！！"_sj), WrapFault::inside_word},
      {"an opening bracket ending it", std::string("小夜子「"_sj), std::string("はい"_sj),
       WrapFault::inside_word},
      {"before a bracket", std::string("小夜子"_sj), std::string("「はい」"_sj), WrapFault::none},
      {"after a closing bracket", std::string("「はい」"_sj), std::string("トメ"_sj), WrapFault::none},
      {"at a blank", std::string("ぜったい！ "_sj), std::string("約束"_sj), WrapFault::none},
      {"a sound drawn out", std::string("だーーー"_sj), std::string("ーい"_sj), WrapFault::none},
      {"a long mark twice is no drawn-out sound", std::string("だー"_sj), std::string("ーい"_sj),
       WrapFault::inside_word},
      {"a half-width letter and its sound mark", std::string("ﾋ"_sj), std::string("ﾞﾃﾞｵ"_sj),
       WrapFault::inside_word},
      {"full-width letters", std::string("ＲＴ"_sj), std::string("ＳＴ"_sj), WrapFault::inside_word},
      {"inside a face", std::string("ね(^"_sj), std::string("^)"_sj), WrapFault::inside_emoticon},
      {"inside an open face", std::string("かも(^"_sj), std::string("^;＞"_sj), WrapFault::inside_emoticon},
      {"before the arm of a face", std::string("ではでは(^^)"_sj), std::string("/~~"_sj),
       WrapFault::inside_emoticon},
      {"inside m(_ _)m", std::string("m(_"_sj), std::string(" _)m"_sj), WrapFault::inside_emoticon},
      {"between two faces", std::string("(-_-;)"_sj), std::string("(^^;"_sj), WrapFault::none},
      {"a word in parentheses is no face", std::string("(拍"_sj), std::string("手)"_sj),
       WrapFault::inside_word},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(break_fault(c.before + c.after, c.before.size(), {}), c.fault);
  }
}

TEST(BreakFault, AHandleIsNeverSplit) {
  const std::string line = std::string("そうだよね？＞おかき,せんべい"_sj);
  const std::size_t handle = std::string("そうだよね？＞"_sj).size();
  const std::vector<ByteSpan> handles{{handle, line.size()}};
  EXPECT_EQ(break_fault(line, handle + std::string("おかき,せん"_sj).size(), handles),
            WrapFault::inside_handle);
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
  return warnings_report("pack.txt", compiled.warnings);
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

  // 62 columns and a bang: the host, 14 columns wide, leaves it alone.
  const std::string shout = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま";
  const std::string lone = warnings_of(with_record(13419, "13419 " + shout + "！"));
  EXPECT_NE(
      lone.find("shouts, record 13419: warning: item 1 leaves 1 character(s) alone on the next row when "
                "ぐるぐるぺんた says it ("),
      std::string::npos)
      << lone;
  EXPECT_NE(
      lone.find("shouts, record 13419: warning: item 1 breaks inside a word when ぐるぐるぺんた says it ("),
      std::string::npos)
      << lone;
  EXPECT_NE(lone.find("  |(1,ぐるぐるぺんた)" + shout + "\n  |！\n"), std::string::npos) << lone;
}

TEST(LineWraps, ChecksTheForumInTheHostsBanners) {
  // Two columns wider than ＰＫ”Ｚ”ＲＴ: the START banner's last dash is left alone.
  std::string text(shipped_phrase_source());
  const std::size_t forum = text.find("# forum: ");
  text.replace(forum, text.find('\n', forum) - forum, "# forum: ＡＢＣＤＥＦＧＨ");
  const std::string warnings = warnings_of(text);
  EXPECT_NE(
      warnings.find("pack.txt:2: warning: the START banner leaves 1 character(s) alone on the next row when "
                    "ぐるぐるぺんた says it (1 of its 1 lines):\n  |(1,ぐるぐるぺんた)－－－－ "
                    "ＡＢＣＤＥＦＧＨ ＳＴＡＲＴ "
                    "2000-01-01 00:00:00－－－\n  |－\n"),
      std::string::npos)
      << warnings;
}

}  // namespace
}  // namespace rtconf
