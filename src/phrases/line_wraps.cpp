// SPDX-License-Identifier: MIT
#include "phrases/line_wraps.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "messages/catalogue.h"
#include "phrases/line_forms.h"
#include "phrases/phrase_layout.h"
#include "services/rows.h"
#include "services/text.h"

namespace rtconf {

namespace {

// One character of a Shift-JIS line: where it starts, and its code, the lead
// byte above the trail byte for a two-byte one.
struct Char {
  std::size_t pos = 0;
  unsigned code = 0;
};

std::vector<Char> chars_of(std::string_view line) {
  std::vector<Char> chars;
  for (std::size_t pos = 0; pos < line.size();) {
    const int len = char_length_at(line, pos);
    unsigned code = static_cast<unsigned char>(line[pos]);
    if (len == 2) code = code << 8 | static_cast<unsigned char>(line[pos + 1]);
    chars.push_back({pos, code});
    pos += static_cast<std::size_t>(len);
  }
  return chars;
}

constexpr bool in(unsigned code, unsigned low, unsigned high) { return code >= low && code <= high; }

bool is_hiragana(unsigned c) { return in(c, 0x829F, 0x82F1); }
bool is_katakana(unsigned c) { return in(c, 0x8340, 0x8396) || c == 0x815B || in(c, 0xA6, 0xDF); }
// Kanji, and 々 〆 〇, which stand for kanji.
bool is_kanji(unsigned c) {
  const unsigned lead = c >> 8;
  return in(c, 0x8158, 0x815A) || (lead >= 0x88 && lead <= 0x9F && c >= 0x889F) || in(lead, 0xE0, 0xEA) ||
         in(lead, 0xED, 0xEE) || in(lead, 0xFA, 0xFC);
}
bool is_letter(unsigned c) {
  return is_hiragana(c) || is_katakana(c) || is_kanji(c) || in(c, 0x8152, 0x8155);
}
bool is_latin(unsigned c) {
  return in(c, '0', '9') || in(c, 'A', 'Z') || in(c, 'a', 'z') || in(c, 0x824F, 0x8258) ||
         in(c, 0x8260, 0x8279) || in(c, 0x8281, 0x829A);
}
bool is_ascii_letter(unsigned c) { return in(c, 'A', 'Z') || in(c, 'a', 'z'); }

// What closes the word before it, and may not begin a row: 、。！？」）…ー～,
// the half-width ｡､｣･ and sound marks, and the ASCII ones.
constexpr unsigned closing_marks[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x814A, 0x814B, 0x8152,
    0x8153, 0x8154, 0x8155, 0x8158, 0x815B, 0x8160, 0x8163, 0x8164, 0x8166, 0x8168, 0x816A, 0x816C,
    0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A, ')',    ']',    '}',    ',',    '.',
    '!',    '?',    ':',    ';',    0xA1,   0xA3,   0xA4,   0xA5,   0xB0,   0xDE,   0xDF};
// What opens the word after it, and may not end a row: 「（『 and the like,
// and ＞, which points at the handle after it.
constexpr unsigned opening_marks[] = {0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175,
                                      0x8177, 0x8179, 0x8183, 0x8184, '(',    '[',    '{',    0xA2};

bool is_one_of(unsigned c, std::span<const unsigned> codes) {
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

// The inside of an emoticon holds none of these.
bool is_wording(unsigned c) {
  return is_hiragana(c) || in(c, 0x8340, 0x8396) || is_kanji(c) || in(c, 0x824F, 0x829A) || c == 0x8183 ||
         c == 0x8184;
}

constexpr unsigned left_arms[] = {'m', 'o', 0x815F /* ＼ */, 0x83D3 /* φ */, 0x8152 /* ヽ */};
constexpr unsigned right_arms[] = {'/', '~', ';', 'm', 'o', 0x815E /* ／ */, 0xC9 /* ﾉ */};

// An arm that is a letter belongs to the face only when no letter touches it
// from outside: the m of "m(_ _)m", not of "hm(".
bool arm_stands_alone(const std::vector<Char>& chars, std::size_t arm, std::ptrdiff_t outward) {
  if (!is_ascii_letter(chars[arm].code)) return true;
  const std::ptrdiff_t next = static_cast<std::ptrdiff_t>(arm) + outward;
  return next < 0 || next >= static_cast<std::ptrdiff_t>(chars.size()) ||
         !is_ascii_letter(chars[static_cast<std::size_t>(next)].code);
}

// The faces of a line, as spans of character indexes [first, last]: an ASCII
// "(" and what follows up to ")" or up to the first kana, kanji or ＞ (so
// that "(^^;" counts), with no word of ASCII letters inside, and the arms
// that touch it (m(_ _)m, ＼(^o^)／, (^^)/~~).
std::vector<std::pair<std::size_t, std::size_t>> faces_of(const std::vector<Char>& chars) {
  std::vector<std::pair<std::size_t, std::size_t>> faces;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].code != '(') continue;
    std::size_t j = i + 1;
    bool closed = false, wordy = false, symbol = false;
    for (; j < chars.size(); ++j) {
      const unsigned c = chars[j].code;
      if (c == ')') {
        closed = true;
        break;
      }
      if (c == '(' || is_wording(c)) break;
      if (is_ascii_letter(c) && j > i + 1 && is_ascii_letter(chars[j - 1].code)) wordy = true;
      if (c < 0x80 && !is_latin(c) && c != ' ') symbol = true;
    }
    if (wordy || j == i + 1 || (!closed && (j < i + 3 || !symbol))) continue;
    std::size_t first = i, last = closed ? j : j - 1;
    if (first > 0 && is_one_of(chars[first - 1].code, left_arms) && arm_stands_alone(chars, first - 1, -1))
      --first;
    for (int arms = 0; arms < 3 && last + 1 < chars.size() && is_one_of(chars[last + 1].code, right_arms) &&
                       arm_stands_alone(chars, last + 1, 1);
         ++arms)
      ++last;
    faces.push_back({first, last});
    i = last;
  }
  return faces;
}

// A sound drawn out (ーーー, ぁぁぁ): a row may break inside a run of three
// or more of the same long mark or kana.
bool drawn_out(const std::vector<Char>& chars, std::size_t b) {
  const unsigned c = chars[b].code;
  if (chars[b - 1].code != c) return false;
  if (!(c == 0x815B || c == 0xB0 || c == 0x8160 || is_hiragana(c) || is_katakana(c))) return false;
  std::size_t first = b - 1, last = b;
  while (first > 0 && chars[first - 1].code == c) --first;
  while (last + 1 < chars.size() && chars[last + 1].code == c) ++last;
  return last - first + 1 >= 3;
}

// The rows of a line as text: row `k` of `rows`.
std::string_view row_text(std::string_view line, const LineRows& rows, std::size_t k) {
  const std::size_t end = k + 1 < rows.starts.size() ? rows.starts[k + 1] : line.size();
  return line.substr(rows.starts[k], end - rows.starts[k]);
}

// One line the check lays out, with who says it and the handles in it.
struct SaidLine {
  std::string line;
  std::vector<ByteSpan> handles;
  std::string speaker, addressee;  // Shift-JIS; the addressee empty when there is none
  int minutes = 15;
};

// The first line found with a fault, and how many lines of that item have it.
struct Example {
  SaidLine said;
  std::string first_row, second_row;  // the rows around the break, Shift-JIS
  int lines = 0;
  int chars_left = 0;  // on the last row, for a lone tail
};

struct Tally {
  int lines = 0;
  std::map<WrapFault, Example> faults;
};

// The faults of one line, each with the two rows it shows.
void lay_out(const SaidLine& said, Tally& tally) {
  ++tally.lines;
  const std::string_view line = said.line;
  const LineRows rows = line_rows(line);
  auto note = [&](WrapFault fault, std::size_t row, int chars_left) {
    Example& example = tally.faults[fault];
    if (example.lines++ > 0) return;
    example.said = said;
    example.first_row = row_text(line, rows, row);
    example.second_row = row + 1 < rows.starts.size() ? std::string(row_text(line, rows, row + 1)) : "";
    example.chars_left = chars_left;
  };
  const std::size_t last = rows.starts.size() - 1;
  if (rows.fills_last_row) note(WrapFault::fills_the_row, last, 0);
  const int tail = char_count(row_text(line, rows, last));
  if (last > 0 && tail <= 2) note(WrapFault::lone_tail, last - 1, tail);
  std::map<WrapFault, bool> seen;
  for (std::size_t k = 1; k < rows.starts.size(); ++k) {
    const WrapFault fault = break_fault(line, rows.starts[k], said.handles);
    if (fault != WrapFault::none && !seen[fault]) {
      seen[fault] = true;
      note(fault, k - 1, 0);
    }
  }
}

// The handles each participant can be shown under: the goblin's is made at
// start-up of an adjective and 妖怪.
using Handles = std::vector<std::vector<std::string>>;

Handles handles_of(const std::vector<std::vector<ListItem>>& lists) {
  Handles handles(participant_count + 1);
  const auto& names = lists[static_cast<std::size_t>(&layout_of("handles") - phrase_layout.data())];
  const auto& adjectives =
      lists[static_cast<std::size_t>(&layout_of("goblin_adjectives") - phrase_layout.data())];
  for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(participant_count); ++i)
    handles[i + 1] = {names[i].text};
  handles[goblin].clear();
  for (const ListItem& adjective : adjectives)
    handles[goblin].push_back(adjective.text + std::string("妖怪"_sj));
  return handles;
}

std::vector<int> speakers_of(const LineForm& form) {
  if (form.speaker > 0) return {form.speaker};
  std::vector<int> speakers;
  for (int p = 1; p <= participant_count; ++p)
    if (std::find(form.never.begin(), form.never.end(), p) == form.never.end()) speakers.push_back(p);
  return speakers;
}

std::vector<int> addressees_of(const LineForm& form, int speaker) {
  if (form.addressee == nobody) return {0};
  if (form.addressee > 0) return {form.addressee};
  std::vector<int> addressees;
  for (int p = 1; p <= participant_count; ++p)
    if (form.addressee == anyone || p != speaker) addressees.push_back(p);
  return addressees;
}

// The line `speaker` says, with the spans of the handles in it.
SaidLine said_line(std::string_view speaker, std::string_view body, std::string_view addressee,
                   std::string_view quoted) {
  SaidLine said{conference_line(speaker, body), {}, std::string(speaker), std::string(addressee)};
  const std::size_t body_start = said.line.size() - body.size();
  said.handles.push_back({line_opening.size(), line_opening.size() + speaker.size()});
  if (!quoted.empty()) said.handles.push_back({body_start, body_start + conference_line(quoted, "").size()});
  if (!addressee.empty()) said.handles.push_back({said.line.size() - addressee.size(), said.line.size()});
  return said;
}

// Every line `form` makes of `item` (in a conference of `minutes`).
void lay_out_form(const LineForm& form, std::string_view item, int minutes, const Handles& handles,
                  Tally& tally) {
  if (form.speaker == the_item) {
    SaidLine said = said_line(item, line_body(form, item), {}, {});
    said.minutes = minutes;
    lay_out(said, tally);
    return;
  }
  const std::vector<std::string> no_quote{""};
  const std::vector<std::string>& quotes = form.quoted != 0 ? handles[form.quoted] : no_quote;
  for (const int p : speakers_of(form))
    for (const std::string& speaker : handles[p])
      for (const int q : addressees_of(form, p))
        for (const std::string& addressee : q == 0 ? no_quote : handles[q])
          for (const std::string& quoted : quotes) {
            SaidLine said = said_line(speaker, line_body(form, item, addressee, quoted), addressee, quoted);
            said.minutes = minutes;
            lay_out(said, tally);
          }
}

const char* fault_wording(WrapFault fault) {
  switch (fault) {
    case WrapFault::fills_the_row:
      return N_("%s ends in the 80th column when %s, so an empty row follows (%d of its %d lines):");
    case WrapFault::lone_tail:
      return N_("%s leaves %d character(s) alone on the next row when %s (%d of its %d lines):");
    case WrapFault::inside_handle:
      return N_("%s breaks inside a handle when %s (%d of its %d lines):");
    case WrapFault::inside_emoticon:
      return N_("%s breaks inside an emoticon when %s (%d of its %d lines):");
    case WrapFault::inside_word:
      return N_("%s breaks inside a word when %s (%d of its %d lines):");
    case WrapFault::none:
      break;
  }
  return "";
}

std::string who_says(const SaidLine& said) {
  std::string who = said.addressee.empty()
                        ? formatted(tr("%s says it"), pack_words(said.speaker).c_str())
                        : formatted(tr("%s says it to %s"), pack_words(said.speaker).c_str(),
                                    pack_words(said.addressee).c_str());
  if (said.minutes < 10) who = formatted(tr("%s in a conference of 1 to 9 minutes"), who.c_str());
  return who;
}

// "warning: ..." and the two rows, each on a line of its own after a bar.
std::string warning_text(const std::string& subject, WrapFault fault, const Example& example, int lines) {
  const std::string who = who_says(example.said);
  const std::string head =
      fault == WrapFault::lone_tail
          ? formatted(tr(fault_wording(fault)), subject.c_str(), example.chars_left, who.c_str(),
                      example.lines, lines)
          : formatted(tr(fault_wording(fault)), subject.c_str(), who.c_str(), example.lines, lines);
  return formatted(tr("warning: %s"), head.c_str()) + "\n  |" + pack_words(example.first_row) + "\n  |" +
         pack_words(example.second_row);
}

void report_tally(const Tally& tally, const std::string& subject, int line, unsigned id,
                  PhraseProblems& warnings) {
  for (const auto& [fault, example] : tally.faults)
    problem_add(warnings, line, id, warning_text(subject, fault, example, tally.lines));
}

// Which item of its record each item of a list is, 1-based.
std::vector<int> places_in_records(const std::vector<ListItem>& items) {
  std::vector<int> places;
  for (std::size_t i = 0; i < items.size(); ++i)
    places.push_back(i > 0 && items[i - 1].id == items[i].id ? places.back() + 1 : 1);
  return places;
}

void check_form(const LineForm& form, const std::vector<ListItem>& items, const Handles& handles,
                PhraseProblems& warnings) {
  const std::vector<int> places = places_in_records(items);
  const int count = static_cast<int>(items.size());
  const int last = form.last_item == 0 ? count : std::min(form.last_item, count);
  for (int n = form.first_item; n <= last; ++n) {
    const ListItem& item = items[static_cast<std::size_t>(n - 1)];
    if (form.record_item != 0 && places[static_cast<std::size_t>(n - 1)] != form.record_item) continue;
    Tally tally;
    // A skit that tells the length is one character shorter in a
    // conference of fewer than ten minutes.
    for (const int minutes : {15, 5}) {
      const std::string told = form.list == "skit_pairs" ? skit_for_minutes(item.text, minutes) : item.text;
      if (minutes != 15 && told == item.text) break;
      lay_out_form(form, told, minutes, handles, tally);
    }
    report_tally(tally, formatted(tr("item %d"), places[static_cast<std::size_t>(n - 1)]), item.line, item.id,
                 warnings);
  }
}

void check_banners(std::string_view forum, int forum_line, const Handles& handles, PhraseProblems& warnings) {
  // Every date and time is as wide as this one.
  constexpr std::string_view stamp = "2000-01-01 00:00:00";
  for (const auto& [word, name] :
       {std::pair{start_word, N_("the START banner")}, {end_word, N_("the END banner")}}) {
    Tally tally;
    for (const std::string& host_handle : handles[host])
      lay_out(said_line(host_handle, banner_body(forum, word, stamp), {}, {}), tally);
    report_tally(tally, tr(name), forum_line, 0, warnings);
  }
}

}  // namespace

WrapFault break_fault(std::string_view line, std::size_t at, const std::vector<ByteSpan>& handles) {
  for (const ByteSpan& span : handles)
    if (span.begin < at && at < span.end) return WrapFault::inside_handle;
  const std::vector<Char> chars = chars_of(line);
  std::size_t b = 0;
  while (b < chars.size() && chars[b].pos < at) ++b;
  if (b == 0 || b == chars.size()) return WrapFault::none;
  for (const auto& [first, last] : faces_of(chars))
    if (first < b && b <= last) return WrapFault::inside_emoticon;
  const unsigned before = chars[b - 1].code, after = chars[b].code;
  if (drawn_out(chars, b)) return WrapFault::none;
  if (is_one_of(after, closing_marks) || is_one_of(before, opening_marks)) return WrapFault::inside_word;
  if (is_letter(before) && is_letter(after)) return WrapFault::inside_word;
  if (is_latin(before) && is_latin(after)) return WrapFault::inside_word;
  return WrapFault::none;
}

void check_line_wraps(const std::vector<std::vector<ListItem>>& lists, std::string_view forum, int forum_line,
                      PhraseProblems& warnings) {
  const Handles handles = handles_of(lists);
  for (const LineForm& form : forms::every_form) {
    const auto list = static_cast<std::size_t>(&layout_of(form.list) - phrase_layout.data());
    check_form(form, lists[list], handles, warnings);
  }
  check_banners(forum, forum_line, handles, warnings);
}

}  // namespace rtconf
