// SPDX-License-Identifier: MIT
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_names.h"

namespace rtconf {
namespace {

// A decoded key written compactly: "k8160" a two-byte key, "k41" a one-byte
// key, "!" a refusal.
std::string describe(const KeyEvent& e) {
  // A refusal is settled first, so the key of a refused event is never looked at.
  if (e.refused) return "!";
  char buf[8];
  if (e.key.is_double())
    std::snprintf(buf, sizeof buf, "k%02X%02X", e.key.lead, e.key.trail);
  else
    std::snprintf(buf, sizeof buf, "k%02X", e.key.lead);
  return buf;
}

// Feeds every byte, then lets the escape timeout pass.
std::string decode(KeyDecoder& d, std::string_view bytes) {
  std::string out;
  // A feed may yield no event, one or several; they are joined by single blanks, with none in
  // front of the first.
  auto add = [&](const KeyEvents& events) {
    for (const KeyEvent& e : events) out += (out.empty() ? "" : " ") + describe(e);
  };
  // Plain char may be signed, and the cast keeps bytes from 80 up in the range 80 to FF.
  for (char c : bytes) add(decoder_feed(d, static_cast<std::uint8_t>(c)));
  // Whatever is still incomplete when the bytes run out is settled here. Without it a lone escape
  // or a character cut short would leave no trace in the result.
  add(decoder_timeout(d));
  return out;
}

// Starts from a fresh decoder, while the overload above carries on with the caller's, whose state
// or options a test may have set beforehand.
std::string decode(Codeset codeset, std::string_view bytes, std::uint8_t erase = 0x7F) {
  KeyDecoder d = make_key_decoder(codeset, erase);
  return decode(d, bytes);
}

// The name becomes part of the test's name with its punctuation and blanks dropped, so two names
// in one suite must differ in letters or digits. The bytes are a view made from a literal and
// would end at a NUL.
struct Case {
  const char* name;
  std::string_view bytes;
  const char* keys;
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw structure.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf8Input : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Input, DecodesToShiftJisKeys) {
  EXPECT_EQ(decode(Codeset::utf8, GetParam().bytes), GetParam().keys) << GetParam().name;
}

// Several characters may share one key: U+FF5E and U+301C both give 8160, and both minus forms
// give 817C. Where code page 932 holds a character twice, as with 纊 in rows ED and FA, the
// expected key fixes which code is used.
INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8Input,
    ::testing::Values(
        Case{"hiragana", "あ", "k82A0"}, Case{"kanji", "会議", "k89EF k8B63"}, Case{"ascii", "a~", "k61 k7E"},
        Case{"backslash stays 5C", "\\", "k5C"}, Case{"fullwidth tilde", "～", "k8160"},
        Case{"wave dash", "〜", "k8160"}, Case{"fullwidth hyphen-minus", "－", "k817C"},
        Case{"minus sign", "−", "k817C"}, Case{"fullwidth reverse solidus", "＼", "k815F"},
        Case{"half-width katakana", "ｱﾞ", "kB1 kDE"}, Case{"NEC row 13", "①№㈱", "k8740 k8782 k878A"},
        Case{"IBM extension", "ⅰ髙", "kFA40 kFBFC"},
        Case{"NEC-selected IBM kanji goes to the IBM row", "纊", "kFA5C"},
        Case{"ambiguous width", "○※§Αα─", "k819B k81A6 k8198 k839F k83BF k849F"},
        Case{"pasted text is many keys", "こんにちはabc", "k82B1 k82F1 k82C9 k82BF k82CD k61 k62 k63"}),
    testing::WordsName{});

// The number of refusals shows where decoding resumes. E3 81 is a good beginning, so the two bytes
// cost one refusal and the "z" after them is still typed. In E0 80 AF the second byte can't follow
// the first, so E0 is refused alone, and then 80 and AF as stray bytes: three in all. C2 85 is
// well formed but a control, hence a single refusal.
INSTANTIATE_TEST_SUITE_P(
    Refusals, Utf8Input,
    ::testing::Values(
        Case{"emoji", "😀", "!"}, Case{"hangul", "한", "!"}, Case{"emoji amid text", "a😀b", "k61 ! k62"},
        Case{"C1 control as UTF-8", "\xC2\x85", "!"}, Case{"stray continuation", "\x80", "!"},
        Case{"overlong", "\xC0\xAF", "! !"}, Case{"overlong three-byte form", "\xE0\x80\xAF", "! ! !"},
        Case{"overlong four-byte form", "\xF0\x80\x80\xAF", "! ! ! !"}, Case{"invalid lead", "\xFF", "!"},
        Case{"cut short by ASCII", "\xE3\x81z", "! k7A"}, Case{"cut short by the end", "\xE3\x81", "!"},
        Case{"surrogate", "\xED\xA0\x80", "! ! !"}, Case{"beyond U+10FFFF", "\xF4\x90\x80\x80", "! ! ! !"}),
    testing::WordsName{});

// An unknown sequence is refused as one unit, however long, so its digits and letters are never
// typed. A control byte that interrupts a sequence keeps its effect: ESC [ 3 followed by 03 gives
// a refusal and then the break key. Escape and a letter, by contrast, make one refusal that takes
// the letter with it. The literal for alt+key is split because a hex escape would otherwise absorb
// the "a".
INSTANTIATE_TEST_SUITE_P(
    Keys, Utf8Input,
    ::testing::Values(
        Case{"enter", "\r", "k0D"}, Case{"line feed is its own key", "\n", "k0A"},
        Case{"backspace from VERASE", "\x7F", "k08"}, Case{"ctrl+h", "\x08", "k08"},
        Case{"break key", "\x03", "k03"}, Case{"tab", "\t", "k09"},
        Case{"other controls pass", "\x02\x14\x01", "k02 k14 k01"}, Case{"left", "\x1b[D", "k1D"},
        Case{"right", "\x1b[C", "k1C"}, Case{"left SS3", "\x1bOD", "k1D"}, Case{"right SS3", "\x1bOC", "k1C"},
        Case{"delete", "\x1b[3~", "k7F"}, Case{"home forms", "\x1b[H\x1bOH\x1b[1~\x1b[7~", "k0B k0B k0B k0B"},
        Case{"end forms", "\x1b[F\x1bOF\x1b[4~\x1b[8~", "k0E k0E k0E k0E"}, Case{"insert", "\x1b[2~", "k12"},
        Case{"up and down", "\x1b[A\x1b[B\x1bOA\x1bOB", "! ! ! !"},
        Case{"function keys", "\x1bOP\x1b[15~\x1b[24~", "! ! !"}, Case{"Linux console F1", "\x1b[[A", "!"},
        Case{"ctrl+left", "\x1b[1;5D", "!"}, Case{"lone escape", "\x1b", "!"},
        Case{"alt+key",
             "\x1b"
             "a",
             "!"},
        Case{"escape then a sequence", "\x1b\x1b[D", "! k1D"}, Case{"escape then enter", "\x1b\r", "! k0D"},
        Case{"sequence cut by a control", "\x1b[3\x03", "! k03"},
        Case{"overlong sequence", "\x1b[11111111111111111111111111111~", "!"},
        Case{"arrows amid text", "a\x1b[Db", "k61 k1D k62"}),
    testing::WordsName{});

// Terminal replies, mouse reports and sequences with a payload: each is one
// unknown key, and nothing of it is typed.
struct CodesetCase {
  const char* name;
  Codeset codeset;
  std::string_view bytes;
  const char* keys;
};

void PrintTo(const CodesetCase& c, std::ostream* os) { *os << c.name; }

class SequenceInput : public ::testing::TestWithParam<CodesetCase> {};

TEST_P(SequenceInput, IsOneKeyOrNone) {
  EXPECT_EQ(decode(GetParam().codeset, GetParam().bytes), GetParam().keys) << GetParam().name;
}

constexpr Codeset utf8 = Codeset::utf8, euc = Codeset::euc_jp, sjis = Codeset::cp932;

// A string sequence swallows its payload up to ST, and BEL ends an OSC but not a DCS. An X10 mouse
// report takes exactly three bytes after ESC [ M, whatever they are, so F0 E0 is not read as the
// start of a character. Paste markers give no event, and the text between them is decoded as
// usual. The 8-bit controls depend on the codeset: C2 9B in UTF-8, a bare 9B in EUC-JP, and none
// in code page 932, where 9B is a lead byte.
INSTANTIATE_TEST_SUITE_P(
    Payloads, SequenceInput,
    ::testing::Values(
        CodesetCase{"OSC colour reply ended by ST", utf8, "\x1b]11;rgb:0000/0000/0000\x1b\\a", "! k61"},
        CodesetCase{"OSC ended by BEL", utf8,
                    "\x1b]0;title\x07"
                    "a",
                    "! k61"},
        CodesetCase{"OSC with UTF-8 in it", utf8, "\x1b]0;\xC3\xA9\xC2\xA0\x07", "!"},
        CodesetCase{"DCS reply", utf8, "\x1bP>|term 1.0\x1b\\", "!"},
        CodesetCase{"BEL does not end a DCS", utf8,
                    "\x1bPab\x07"
                    "cd\x1b\\",
                    "!"},
        CodesetCase{"SOS, PM and APC", utf8, "\x1bXa\x1b\\\x1b^b\x1b\\\x1b_c\x1b\\", "! ! !"},
        CodesetCase{"string cut off by a sequence", utf8, "\x1b]11;x\x1b[D", "! k1D"},
        CodesetCase{"string cut off by ESC and a control", utf8, "\x1b]x\x1b\x03", "! ! k03"},
        CodesetCase{"string cancelled by CAN", utf8,
                    "\x1b]x\x18"
                    "a",
                    "! k61"},
        CodesetCase{"string never ended", utf8, "\x1b]11;rgb", "!"},
        CodesetCase{"8-bit CSI as UTF-8", utf8,
                    "\xC2\x9B"
                    "D\xC2\x9B"
                    "12;40R",
                    "k1D !"},
        CodesetCase{"8-bit SS3 as UTF-8", utf8,
                    "\xC2\x8F"
                    "C",
                    "k1C"},
        CodesetCase{"8-bit OSC and ST as UTF-8", utf8,
                    "\xC2\x9D"
                    "11;x\xC2\x9C"
                    "a",
                    "! k61"},
        CodesetCase{"8-bit DCS as UTF-8", utf8,
                    "\xC2\x90"
                    "1$r0m\x1b\\",
                    "!"},
        CodesetCase{"other C1 as UTF-8", utf8, "\xC2\x85\xC2\x9C", "! !"},
        CodesetCase{"X10 mouse report", utf8, "\x1b[M !!a", "! k61"},
        CodesetCase{"X10 mouse report far right", utf8, "\x1b[M#\xF0\xE0", "!"},
        CodesetCase{"SGR mouse press and release", utf8, "\x1b[<0;10;5M\x1b[<0;10;5m", "! !"},
        CodesetCase{"urxvt mouse report", utf8, "\x1b[32;10;5M", "!"},
        CodesetCase{"bracketed paste is its text", utf8,
                    "\x1b[200~\xE3\x81\x82"
                    "a\x1b[201~",
                    "k82A0 k61"},
        CodesetCase{"8-bit CSI in EUC-JP", euc,
                    "\x9B"
                    "D\x9B"
                    "2~",
                    "k1D k12"},
        CodesetCase{"8-bit OSC and ST in EUC-JP", euc,
                    "\x9D"
                    "11;x\x9C\xA4\xA2",
                    "! k82A0"},
        CodesetCase{"SS2 and SS3 stay shifts in EUC-JP", euc, "\x8E\xB1\x8F\xF3\xF3", "kB1 kFA40"},
        CodesetCase{"no C1 in code page 932", sjis, "\x9B\x40\x9D\x9C\x90\x9F", "k9B40 k9D9C k909F"}),
    testing::WordsName{});

// Byte 08 is Backspace under both settings; 7F is Backspace when it is the erase byte and Delete
// when it is not.
TEST(KeyDecoder, EraseByteDecidesWhatDelMeans) {
  EXPECT_EQ(decode(Codeset::utf8, "\x7F\x08", 0x08), "k7F k08");  // DEL is the Delete key here
  EXPECT_EQ(decode(Codeset::utf8, "\x7F\x08", 0x7F), "k08 k08");
}

// Alone, Up and Down are refused as ever; a live room's member takes them.
TEST(KeyDecoder, UpAndDownAreKeysOnlyWhereAskedFor) {
  constexpr std::string_view arrows = "\x1b[A\x1bOA\x1b[B\x1bOB";
  EXPECT_EQ(decode(Codeset::utf8, arrows), "! ! ! !");
  KeyDecoder member = make_key_decoder(Codeset::utf8, 0x7F, true);
  EXPECT_EQ(decode(member, arrows), "k1E k1E k1F k1F");
  // The same decoder can be used again because decode ends with the timeout, which leaves nothing
  // pending. ESC [ Z shows that the option does not let other unknown sequences through.
  EXPECT_EQ(decode(member, "\x1b[C\x1b[Z"), "k1C !");
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder d = make_key_decoder(Codeset::utf8, 0x7F);
  EXPECT_EQ(decoder_feed(d, 0x1B).count, 0);
  EXPECT_TRUE(decoder_pending(d));
  KeyEvents settled = decoder_timeout(d);
  ASSERT_EQ(settled.count, 1);
  EXPECT_TRUE(settled.items[0].refused);
  EXPECT_FALSE(decoder_pending(d));
  // The first timeout settled the escape, so a further one must not report it again.
  EXPECT_EQ(decoder_timeout(d).count, 0);
}

TEST(KeyDecoder, ResetForgetsAHalfSequence) {
  KeyDecoder d = make_key_decoder(Codeset::utf8, 0x7F);
  decoder_feed(d, 0xE3);
  // Without the reset, E3 would still be waiting for its next byte and the "a" would give "! k61".
  decoder_reset(d);
  EXPECT_EQ(decode(d, "a"), "k61");
}

TEST(KeyDecoder, ShiftJisTerminal) {
  // A lead byte claims the byte after it even if that is ASCII: 40 and 5F are trail bytes here,
  // not "@" and "_". B1 is a half-width katakana and stands alone.
  EXPECT_EQ(decode(Codeset::cp932, "\x82\xA0\xB1\x87\x40\xFA\x40\x81\x5F"), "k82A0 kB1 k8740 kFA40 k815F");
  EXPECT_EQ(decode(Codeset::cp932, "\x85\x40"), "!");          // unassigned
  EXPECT_EQ(decode(Codeset::cp932, "\x81\r"), "! k0D");        // lead byte without trail
  EXPECT_EQ(decode(Codeset::cp932, "\xA0\xFD\x80"), "! ! !");  // bytes that start nothing
}

TEST(KeyDecoder, EucJpTerminal) {
  // A4 A2 is row 4, cell 2, which Shift-JIS writes as 82 A0. 8E announces a one-byte katakana, so
  // 8E B1 becomes the single byte B1.
  EXPECT_EQ(decode(Codeset::euc_jp, "\xA4\xA2\x8E\xB1\xA1\xC1"), "k82A0 kB1 k8160");
  EXPECT_EQ(decode(Codeset::euc_jp, "\xAD\xA1\x8F\xF3\xF3"), "k8740 kFA40");  // NEC row 13, IBM row
  EXPECT_EQ(decode(Codeset::euc_jp, "\xA4z"), "! k7A");
}

}  // namespace
}  // namespace rtconf
