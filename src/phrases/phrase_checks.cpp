// SPDX-License-Identifier: MIT
#include "phrases/phrase_checks.h"

#include <algorithm>
#include <cstdio>

#include "encoding/cp932_encode.h"
#include "encoding/sjis_literal.h"
#include "encoding/utf8.h"
#include "messages/catalogue.h"
#include "services/text.h"

namespace rtconf {

namespace {

// Widths. A handle is at most 20 columns, so "(1," + handle + ")" leaves most
// of a row to what is said; the goblin's handle is an adjective + 妖怪. A chat
// line with a handle before and after it then fits in two rows, a skit or a
// closing shout in three, a banner in one and a half.
struct ColumnLimit {
  std::string_view list;
  int columns;
};
constexpr int chat_columns = 100;
constexpr ColumnLimit column_limits[] = {
    {"handles", 20},    {"goblin_adjectives", 16}, {"gadget_names", 32}, {"staff_names", 20},
    {"song_picks", 60}, {"other_rt_banners", 100}, {"skit_pairs", 200},  {"closing_shouts", 200},
};

// A name the table lacks gives nullptr, which equals no list's address, so a check chosen by that
// name in check_list_shape would silently never run.
const ListLayout* layout_named(std::string_view name) {
  for (const ListLayout& list : phrase_layout)
    if (list.name == name) return &list;
  return nullptr;
}

// Whether `pos` starts a character of `text`: Shift-JIS is only safe to scan
// from the front, since a trail byte can look like a character of its own.
bool is_char_start(std::string_view text, std::size_t pos) {
  // Steps over whole characters until `at` reaches or passes `pos`: with a two-byte character at 0
  // and `pos` 1, `at` goes from 0 to 2 and the answer is no.
  std::size_t at = 0;
  while (at < pos) at += static_cast<std::size_t>(char_length_at(text, at));
  return at == pos;
}

// The subtraction runs only once ends_with has succeeded, so it cannot wrap. The bytes 8A 82 A2
// end like い (82 A2), but 82 is there the trail byte of another character, so the match is
// refused.
bool sjis_ends_with(std::string_view text, std::string_view tail) {
  return text.ends_with(tail) && is_char_start(text, text.size() - tail.size());
}

bool sjis_contains(std::string_view text, std::string_view part) {
  // A match inside a character is passed over and the search resumes one byte on, so a later true
  // match is still found.
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    if (is_char_start(text, at)) return true;
  return false;
}

// Takes UTF-8, before conversion, and needs a non-empty string for front() and back(); check_item
// returns on an empty item first.
bool is_blank_at_edge(std::string_view s) {
  const std::string_view wide = "\u3000";
  return s.front() == ' ' || s.back() == ' ' || s.starts_with(wide) || s.ends_with(wide);
}

// A fixed text of these rules in Shift-JIS; they are ours and all convert.
std::string sjis_of(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) cp932_append(utf8_next(utf8, pos).value_or(U'?'), out);
  return out;
}

// How the program joins an item into its lines, as rules on its ending.
struct Ending {
  std::string_view list;
  std::string_view text;
  // True: each item must end with `text`. False: none may, since what the program appends begins
  // with it and it would show twice.
  bool wanted;
  const char* why;
};
constexpr Ending endings[] = {
    {"episode_questions", "＞", true, N_("the addressee's handle follows")},
    {"replies", "＞", true, N_("the asker's handle follows")},
    {"farewells", "＞ＡＬＬ", true, N_("the leaver says goodbye to all")},
    {"greetings", "＞", false, N_("\"＞ＡＬＬ\" is appended")},
    {"murmurs", "＞", false, N_("\"＞\" and a handle are appended")},
    {"penalty_calls", "＞", false, N_("\"＞\" and a handle are appended")},
    {"goblin_adjectives", "妖怪", false, N_("\"妖怪\" is appended")},
    {"song_picks", "でもどうぞ", false, N_("\"でもどうぞ\" is appended")},
    {"gadget_names", "に", false, N_("\"にきをつけてね\" is appended")},
};

struct Must {
  std::string_view list;
  // Counts from 1 across the whole list, not within a record.
  int item;  // 0: every item
  std::string_view text;
  // The order matters: must_wording uses the value as an index into `words`.
  enum { ends, contains, begins } how;
};
constexpr Must musts[] = {
    {"handles", 1, "ぺんた", Must::ends},  // the organizer of the /SC notice
    {"penalty_calls", 1, "警告", Must::contains},
    {"penalty_calls", 2, "警告", Must::contains},
    {"penalty_calls", 3, "警告", Must::contains},
    {"penalty_calls", 4, "イエローカード１枚目", Must::contains},
    {"penalty_calls", 5, "イエローカード２枚目", Must::contains},
    {"penalty_calls", 6, "レッドカード", Must::contains},
    {"staff_names", 0, "〇", Must::contains},
    {"other_rt_banners", 0, "－－－－ ", Must::begins},
    {"other_rt_banners", 0, "－－－－", Must::ends},
    {"other_rt_banners", 0, "ＳＴＡＲＴ", Must::contains},
};

// The rule's text is converted first because items are held in Shift-JIS. `begins` needs no
// boundary test, since the front of a string is where a character starts.
bool keeps(const Must& must, std::string_view text) {
  const std::string sjis = sjis_of(must.text);
  switch (must.how) {
    case Must::ends:
      return sjis_ends_with(text, sjis);
    case Must::contains:
      return sjis_contains(text, sjis);
    case Must::begins:
      return text.starts_with(sjis);
  }
  return false;
}

std::string must_wording(const Must& must, int n) {
  static constexpr const char* words[] = {N_("list item %d must end with \"%s\""),
                                          N_("list item %d must hold \"%s\""),
                                          N_("list item %d must begin with \"%s\"")};
  return formatted(tr(words[must.how]), n, std::string(must.text).c_str());
}

void report(PhraseProblems& problems, const ListItem& item, const std::string& what) {
  problem_add(problems, item.line, item.id, what);
}

void check_endings(const ListLayout& list, const std::vector<ListItem>& items, PhraseProblems& problems) {
  for (const Ending& rule : endings) {
    if (rule.list != list.name) continue;
    // Comparing with `wanted` serves both kinds of rule: a greeting ending with ＞ gives true
    // against false and is reported, and so is a reply without it, false against true.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (sjis_ends_with(items[i].text, sjis_of(rule.text)) != rule.wanted)
        report(problems, items[i],
               formatted(rule.wanted ? tr("list item %d must end with \"%s\" (%s)")
                                     : tr("list item %d must not end with \"%s\" (%s)"),
                         static_cast<int>(i + 1), std::string(rule.text).c_str(), tr(rule.why)));
  }
}

void check_musts(const ListLayout& list, const std::vector<ListItem>& items, PhraseProblems& problems) {
  for (const Must& must : musts) {
    if (must.list != list.name) continue;
    // A rule for item 5 tests only i = 4, and a rule for item 0 tests each i. A rule for an item
    // beyond the end of the list reports nothing.
    for (std::size_t i = 0; i < items.size(); ++i)
      if ((must.item == 0 || must.item == static_cast<int>(i + 1)) && !keeps(must, items[i].text))
        report(problems, items[i], must_wording(must, static_cast<int>(i + 1)));
  }
}

// Attributive forms, so that "妖怪" can follow.
void check_adjectives(const std::vector<ListItem>& items, PhraseProblems& problems) {
  // An adjective that ends with 妖怪 is reported twice, here and by its rule in `endings`.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view t = items[i].text;
    if (!sjis_ends_with(t, "い"_sj) && !sjis_ends_with(t, "な"_sj) && !sjis_ends_with(t, "の"_sj))
      report(problems, items[i],
             formatted(tr("list item %d must end with い, な or の to stand before 妖怪"),
                       static_cast<int>(i + 1)));
  }
}

// The handles the tests of joined lines rely on: one with a comma, one with
// two blanks in a row.
void check_handle_oddities(const std::vector<ListItem>& items, PhraseProblems& problems) {
  if (items.empty()) return;
  // Counts handles, not occurrences: a handle with two commas counts once. A plain find is enough,
  // as neither a comma nor a blank can be a Shift-JIS trail byte (those start at 0x40).
  auto count = [&](std::string_view part) {
    return std::count_if(items.begin(), items.end(),
                         [&](const ListItem& h) { return h.text.find(part) != std::string::npos; });
  };
  if (count(",") != 1)
    problem_add(
        problems, items.front().line, items.front().id,
        formatted(tr("exactly one handle must hold a comma (found %d)"), static_cast<int>(count(","))));
  if (count("  ") != 1)
    problem_add(problems, items.front().line, items.front().id,
                formatted(tr("exactly one handle must hold two blanks in a row (found %d)"),
                          static_cast<int>(count("  "))));
}

// Each skit record is a scene and a retelling of it, never the same twice.
void check_skit_pairs(const std::vector<ListItem>& items, PhraseProblems& problems) {
  // Takes items 0 and 1, then 2 and 3, and leaves out an odd last one. The ids are compared too,
  // so that items of different records are not taken for a pair.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2)
    if (items[i].id == items[i + 1].id && items[i].text == items[i + 1].text)
      problem_add(problems, items[i].line, items[i].id,
                  tr("the twist must differ from the scene it retells"));
}

}  // namespace

std::string code_point_name(char32_t u) {
  // Room for "U+", up to eight hex digits and the null byte; four digits are the minimum, so 0x9
  // gives U+0009 and 0x1F600 gives U+1F600.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(u));
  return name;
}

char32_t first_control_character(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> u = utf8_next(text, pos);
    // Tests decoded characters, not bytes, because bytes 0x80 to 0x9F also occur inside ordinary
    // UTF-8 characters.
    if (u && (*u < 0x20 || (*u >= 0x7F && *u <= 0x9F))) return *u;
  }
  return 0;
}

std::optional<std::string> sjis_from_utf8(std::string_view text, char32_t& bad) {
  std::string sjis;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> u = utf8_next(text, pos);
    if (!u || !cp932_append(*u, sjis)) {
      // 0 can only mean invalid UTF-8, because cp932_append takes U+0000 like other ASCII. What
      // was converted so far is dropped.
      bad = u.value_or(0);
      return std::nullopt;
    }
  }
  return sjis;
}

int item_column_limit(const ListLayout& list) {
  for (const ColumnLimit& limit : column_limits)
    if (limit.list == list.name) return limit.columns;
  return chat_columns;
}

// Only an empty item or one that does not convert returns nothing. Other faults are reported and
// the text is still returned, so one pass can name several faults, and a returned text does not
// mean the item passed.
std::optional<std::string> check_item(const ListLayout& list, const SourceItem& item, int n, int line,
                                      unsigned id, PhraseProblems& problems) {
  auto problem = [&](const std::string& what) { problem_add(problems, line, id, what); };
  if (item.text.empty()) {
    problem(formatted(tr("item %d is empty"), n));
    return std::nullopt;
  }
  if (is_blank_at_edge(item.text)) problem(formatted(tr("item %d begins or ends with a blank"), n));
  // Quotes and a comma must go together: these two tests pass an item that has both or neither.
  if (!item.quoted && item.text.find(',') != std::string::npos)
    problem(formatted(tr("item %d holds a comma but is not quoted"), n));
  if (item.quoted && item.text.find(',') == std::string::npos)
    problem(formatted(tr("item %d is quoted but holds no comma (only items with a comma are quoted)"), n));
  char32_t bad = 0;
  const std::optional<std::string> sjis = sjis_from_utf8(item.text, bad);
  if (!sjis) {
    problem(formatted(tr("item %d has a character code page 932 cannot hold: %s"), n,
                      bad ? code_point_name(bad).c_str() : tr("invalid UTF-8")));
    return std::nullopt;
  }
  // A full-width character is two bytes and two columns, so a handle of ten makes 20 and passes,
  // while eleven make 22 and are reported.
  const int limit = item_column_limit(list);
  if (static_cast<int>(sjis->size()) > limit)
    problem(
        formatted(tr("item %d is too long for its place: %zu columns, at most %d"), n, sjis->size(), limit));
  return sjis;
}

// `list` must be an element of phrase_layout itself: the last three tests compare addresses, so a
// copy would get the rules matched by name but miss these.
void check_list_shape(const ListLayout& list, const std::vector<ListItem>& items, PhraseProblems& problems) {
  check_endings(list, items, problems);
  check_musts(list, items, problems);
  if (&list == layout_named("goblin_adjectives")) check_adjectives(items, problems);
  if (&list == layout_named("handles")) check_handle_oddities(items, problems);
  if (&list == layout_named("skit_pairs")) check_skit_pairs(items, problems);
}

}  // namespace rtconf
