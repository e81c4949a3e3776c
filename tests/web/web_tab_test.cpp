// SPDX-License-Identifier: MIT
#include "web/web_tab.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"
#include "terminal/screen_modes.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;
// Drives a browser tab from both of its ends. Messages from the page go through tab_from_page and
// come out as Shift-JIS keys and a count of refused input; packets from the room go through
// tab_from_room and come out as terminal text, which tab_take_output hands over and empties. The
// tab keeps its screen, window size and key allowance between calls, so the order of calls within
// a test matters. Time is an argument, so the tests move the clock without waiting.
const auto start = std::chrono::steady_clock::time_point{} + 1h;

// Puts the keys back together as raw Shift-JIS. A trail of 0 means a one-byte key and adds
// nothing, so a double-byte character gives two bytes and a half-width kana one.
std::string keys_text(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += static_cast<char>(key.lead);
    if (key.trail != 0) text += static_cast<char>(key.trail);
  }
  return text;
}

// Each call writes to a new Console, so a second packet knows nothing of the first one's text; the
// damage says which cells it carries.
std::string room_update(std::string_view text, int row = 5) {
  Console room;
  console_locate(room, row, 1);
  console_put_text(room, text);
  return encode_screen_update(room, room.damage);
}

TEST(WebTab, ThePagesKeysAreAUtf8TerminalsAndWhatItCannotTypeRingsOnce) {
  const struct {
    std::string_view typed;
    std::string keys;  // Shift-JIS
    int refused;
  } cases[] = {
      {"abc\r", "abc\r", 0},
      {"こんばんは", std::string("こんばんは"_sj), 0},  // an IME's committed text comes whole
      {"全角ＡＢ", std::string("全角ＡＢ"_sj), 0},
      {"ｱ😀a",
       "\xb1"
       "a",
       1},                                      // as a UTF-8 terminal: the kana in, the emoji refused
      {"\x7f\x1b[D\x1b[C", "\x08\x1d\x1c", 0},  // Backspace, Left, Right
      {"\x1a", "", 1},                          // Ctrl+Z stops nothing in a page
      {"\x03", "\x03", 0},                      // the break key goes to the room
      {"\xff\xfe", "", 2},                      // not UTF-8
      {"\x1b[", "", 1},                         // a sequence the message leaves unfinished ends with it
  };
  for (const auto& c : cases) {
    // A new tab for each case, so that no allowance, unfinished sequence or waiting bell carries
    // over.
    WebTab tab;
    tab_start(tab);
    const FromPage from = tab_from_page(tab, "k" + std::string(c.typed), start);
    EXPECT_FALSE(from.unreadable) << c.typed;
    EXPECT_EQ(keys_text(from.keys), c.keys) << c.typed;
    EXPECT_EQ(from.refused, c.refused) << c.typed;
    // One bell for a whole message, however much was refused: the two bytes that are not UTF-8
    // count as 2 but ring once.
    EXPECT_EQ(tab_take_output(tab), c.refused > 0 ? "\a" : "") << c.typed;
  }
}

TEST(WebTab, AMessageNoPageSendsIsUnreadable) {
  for (std::string_view message : {"", "x", "Kabc", "s80", "sx24", "s80x", "s-1x24", "s80x24x", "s 80x24"}) {
    WebTab tab;
    EXPECT_TRUE(tab_from_page(tab, message, start).unreadable) << message;
  }
  WebTab tab;
  // The k makes this message one byte longer than the limit.
  EXPECT_TRUE(tab_from_page(tab, "k" + std::string(tab_message_limit, 'a'), start).unreadable);
}

// A status answer is for a lister, never for a member: a room that sends one
// is not understood, and the tab goes on unharmed.
TEST(WebTab, AStatusAnswerFromTheRoomIsUnreadable) {
  WebTab tab;
  tab_start(tab);
  const FromRoom from = tab_from_room(tab, encode_room_status(RoomStatus{}));
  EXPECT_TRUE(from.unreadable);
  EXPECT_FALSE(from.end);
}

TEST(WebTab, KeysComeNoFasterThanATerminalsTypeAheadAndTheAllowanceComesBack) {
  WebTab tab;
  tab_start(tab);
  const std::string flood(1000, 'a');
  EXPECT_EQ(tab_from_page(tab, "k" + flood, start).keys.size(), 1000u);
  // Sent at the same instant, so it gets what the first 1000 keys left of the burst. The rest is
  // dropped and counted, not kept for later.
  const FromPage over = tab_from_page(tab, "k" + flood, start);
  EXPECT_EQ(over.keys.size(), static_cast<std::size_t>(tab_key_burst) - 1000);
  EXPECT_EQ(over.refused, 1000 - over.keys.size());
  EXPECT_EQ(tab_take_output(tab), "\a");
  // The allowance was used up at start, so one second later it holds one second's worth and no
  // more.
  EXPECT_EQ(tab_from_page(tab, "k" + flood, start + 1s).keys.size(),
            static_cast<std::size_t>(tab_keys_per_second));
  // Nine more seconds bring back enough for the whole message.
  EXPECT_EQ(tab_from_page(tab, "k" + flood, start + 10s).keys.size(), 1000u);
}

TEST(WebTab, TheRoomsScreenIsDrawnAsUtf8AndOnlyWhatChangedAgain) {
  WebTab tab;
  EXPECT_EQ(tab_start(tab), terminal_setup);
  ASSERT_FALSE(tab_from_room(tab, room_update("会議室へようこそ"_sj)).unreadable);
  const std::string first = tab_take_output(tab);
  EXPECT_NE(first.find("会議室へようこそ"), std::string::npos) << first;
  // Taking the output empties it, so the next take shows only what the next packet draws.
  EXPECT_EQ(tab_take_output(tab), "");
  ASSERT_FALSE(tab_from_room(tab, room_update("#", 6)).unreadable);
  const std::string second = tab_take_output(tab);
  EXPECT_NE(second.find('#'), std::string::npos);
  EXPECT_EQ(second.find("会議"), std::string::npos) << "drawn again: " << second;

  EXPECT_FALSE(tab_from_room(tab, encode_bell()).unreadable);
  EXPECT_EQ(tab_take_output(tab).front(), '\a');
  EXPECT_EQ(tab_from_room(tab, encode_room_end(RoomEnd::full)).end, RoomEnd::full);
  // The explicit length keeps the view at three bytes whatever they hold.
  for (std::string_view garbage : {std::string_view(""), std::string_view("\x01\x02\x03", 3)})
    EXPECT_TRUE(tab_from_room(tab, garbage).unreadable);
}

TEST(WebTab, AWindowBelowTheScreenGetsTheAdviceAndTheWholeScreenOnceItFits) {
  WebTab tab;
  tab_start(tab);
  ASSERT_FALSE(tab_from_page(tab, "s120x40", start).unreadable);
  EXPECT_EQ(tab_take_output(tab), "") << "a page that fits is drawn as the room sends";
  ASSERT_FALSE(tab_from_page(tab, "s60x20", start).unreadable);
  const std::string advice = tab_take_output(tab);
  EXPECT_NE(advice.find("80x24"), std::string::npos) << advice;
  EXPECT_NE(advice.find("60x20"), std::string::npos) << advice;
  // The update is still applied to the tab's own screen although nothing is drawn. The full redraw
  // below depends on that, because the room does not send this text again.
  tab_from_room(tab, room_update("WHILE-SMALL"));
  EXPECT_EQ(tab_take_output(tab), "") << "nothing is drawn over the advice";
  ASSERT_FALSE(tab_from_page(tab, "s80x24", start).unreadable);
  const std::string again = tab_take_output(tab);
  // The advice has overwritten the terminal, so the redraw starts from the setup sequence instead
  // of sending changes alone.
  EXPECT_TRUE(again.starts_with(terminal_setup)) << again;
  EXPECT_NE(again.find("WHILE-SMALL"), std::string::npos) << again;
}

}  // namespace
}  // namespace rtconf
