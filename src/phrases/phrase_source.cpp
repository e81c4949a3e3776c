// SPDX-License-Identifier: MIT
#include "phrases/phrase_source.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "encoding/utf8.h"
#include "messages/catalogue.h"
#include "phrases/line_wraps.h"
#include "phrases/phrase_checks.h"
#include "phrases/phrase_layout.h"

namespace rtconf {

namespace {

// A header line, before the first record: its mark, what it names in the
// messages, how wide it may be, and where it goes.
struct Header {
  std::string_view mark;
  const char* what;
  // Compared with the converted text's size, so it counts Shift-JIS bytes: 20 leaves room for ten
  // full-width characters.
  int columns;
  // A pointer to member lets header_line fill the title or the forum from the table row alone.
  std::string PhraseCompilation::*field;
  bool an_item;  // kept in the store as an item, so no comma or quote
};
constexpr Header headers[] = {
    {"# title:", N_("the title"), 60, &PhraseCompilation::title, false},
    // The banner "－－－－ NAME ＳＴＡＲＴ date time－－－－" stays within two rows.
    {"# forum:", N_("the forum's name"), 20, &PhraseCompilation::forum, true},
};

// The state of one compilation, passed to every step. source_line feeds it line by line, finish
// checks what only the end of the source can show, and compile_phrase_source then closes the
// store.
struct Compiler {
  PhraseCompilation out;
  unsigned next = first_record_id;  // the id the next record must have
  // Set by the first record line, even a malformed one; from then on header marks are plain
  // comments.
  bool any_record = false;
  bool seen_headers[std::size(headers)] = {};
  // Stays 0 without a usable forum header; problem_describe then prints no line number.
  int forum_line = 0;
  // One entry per row of phrase_layout, in the same order, holding only the items check_item could
  // convert.
  std::vector<std::vector<ListItem>> lists = std::vector<std::vector<ListItem>>(phrase_layout.size());

  void problem(int line, unsigned id, std::string what) {
    problem_add(out.problems, line, id, std::move(what));
  }
};

// Works by pointer distance, so `list` must be a reference into phrase_layout itself; a copy would
// give a meaningless index.
std::size_t list_index(const ListLayout& list) {
  return static_cast<std::size_t>(&list - phrase_layout.data());
}

// Low byte first: 13377 is 0x3441 and goes in as 0x41, 0x34. Only ids of 16 bits fit, up to
// end_record_id.
void append_id(std::string& store, unsigned id) {
  store += static_cast<char>(id & 0xFF);
  store += static_cast<char>(id >> 8);
}

// Splits the items of one record line; reports what is malformed.
std::vector<SourceItem> split_items(std::string_view rest, int line, unsigned id, Compiler& c) {
  std::vector<SourceItem> items;
  std::size_t pos = 0;
  while (true) {
    SourceItem item;
    const int n = static_cast<int>(items.size() + 1);
    if (pos < rest.size() && rest[pos] == '"') {
      std::size_t close = rest.find('"', pos + 1);
      if (close == std::string_view::npos) {
        c.problem(line, id, formatted(tr("item %d has no closing quote"), n));
        // Takes the end of the line as the close, so the item is still counted and the loop ends.
        close = rest.size();
      }
      item = {std::string(rest.substr(pos + 1, close - pos - 1)), true};
      // Without a closing quote, close + 1 lies past the end, hence the min.
      pos = std::min(close + 1, rest.size());
      if (pos < rest.size() && rest[pos] != ',') {
        c.problem(line, id, formatted(tr("item %d: text after the closing quote"), n));
        // Skips to the next comma, so one bad item does not upset the numbering of those after it.
        pos = std::min(rest.find(',', pos), rest.size());
      }
    } else {
      const std::size_t comma = std::min(rest.find(',', pos), rest.size());
      item.text = std::string(rest.substr(pos, comma - pos));
      pos = comma;
      if (item.text.find('"') != std::string::npos)
        c.problem(line, id, formatted(tr("item %d has a stray quote"), n));
    }
    items.push_back(std::move(item));
    // A comma at the very end leaves `pos` short of the size, so `a,` yields two items, the second
    // empty; an empty `rest` yields one empty item.
    if (pos >= rest.size()) return items;
    ++pos;  // past the comma
  }
}

// Reports the records `from`..`to`, which the source skipped.
void report_missing(int line, unsigned from, unsigned to, bool at_end, Compiler& c) {
  if (to == from)
    c.problem(line, from, at_end ? tr("missing at the end of the file") : tr("missing"));
  else
    c.problem(
        line, from,
        formatted(at_end ? tr("missing at the end of the file, and so are the records after it up to %u")
                         : tr("missing, and so are the records after it up to %u"),
                  to));
}

// Whether `id` may come next; reports why not.
bool take_id(unsigned id, int line, Compiler& c) {
  if (id < first_record_id || id > last_record_id) {
    // Filed under record 0, as no list owns this id; `next` is left alone.
    c.problem(line, 0,
              formatted(tr("record %u is not a phrase record (the ids run from %u to %u)"), id,
                        first_record_id, last_record_id));
    return false;
  }
  if (id < c.next) {
    // `next` stays put, so a second 13385 costs one message and 13386 is still accepted after it.
    c.problem(line, id, formatted(tr("out of order or repeated (expected record %u)"), c.next));
    return false;
  }
  // A gap is reported once, then skipped: expecting 13400 and meeting 13403 reports 13400 to 13402
  // and moves `next` to 13404.
  if (id > c.next) report_missing(line, c.next, id - 1, false, c);
  c.next = id + 1;
  return true;
}

// Checks the items of record `id` and appends the record to the store.
void compile_record(unsigned id, int line, const std::vector<SourceItem>& items, Compiler& c) {
  // Never null here: take_id lets through only ids in the phrase range, and the layout's
  // static_assert makes the lists cover it without gaps.
  const ListLayout& list = *list_of_record(id);
  // Record 13379 is the handles' third (k = 2), so six items are expected.
  const int expected = items_in_record(list, static_cast<int>(id - list.first_id));
  if (static_cast<int>(items.size()) != expected)
    c.problem(line, id, formatted(tr("expected %d items, found %zu"), expected, items.size()));
  std::string& store = c.out.store;
  append_id(store, id);
  store += ' ';
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::optional<std::string> sjis =
        check_item(list, items[i], static_cast<int>(i + 1), line, id, c.out.problems);
    if (i > 0) store += ',';
    // The quotes go into the store too, so that a comma inside an item is not taken for a
    // separator.
    const char* quote = items[i].quoted ? "\"" : "";
    // An item that cannot be converted is stored as empty, which keeps the record's commas in
    // place, but it is left out of `lists`.
    store += quote + sjis.value_or("") + quote;
    if (sjis) c.lists[list_index(list)].push_back({*sjis, line, id});
  }
  store += '\0';
}

// A record line: the id, one blank, the items.
void record_line(std::string_view text, int line, bool clean, Compiler& c) {
  c.any_record = true;
  const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
  // The limit of five digits also keeps std::stoul from overflowing. An id with nothing after it
  // is refused here; an id and a blank pass as one empty item.
  if (digits == 0 || digits > 5 || digits == text.size() || text[digits] != ' ') {
    c.problem(line, 0, tr("expected a record id, one blank and the items"));
    return;
  }
  const auto id = static_cast<unsigned>(std::stoul(std::string(text.substr(0, digits))));
  // Must run before `clean` is looked at, since it is what moves `next` on.
  if (!take_id(id, line, c)) return;
  const std::vector<SourceItem> items = split_items(text.substr(digits + 1), line, id, c);
  // A line already refused as a whole still counts as its record, so that
  // the records after it are not called out of order.
  if (clean) compile_record(id, line, items, c);
}

void header_line(const Header& header, std::string_view text, int line, Compiler& c) {
  std::string_view value = text.substr(header.mark.size());
  while (value.starts_with(' ')) value.remove_prefix(1);
  const char* what = tr(header.what);
  char32_t bad = 0;
  const std::optional<std::string> sjis = sjis_from_utf8(value, bad);
  if (!sjis) {
    c.problem(line, 0,
              formatted(tr("%s has a character code page 932 cannot hold: %s"), what,
                        code_point_name(bad).c_str()));
    return;
  }
  // The faults from here on do not stop the value from being stored; the recorded problem is what
  // marks the compilation as failed.
  if (static_cast<int>(sjis->size()) > header.columns)
    c.problem(line, 0,
              formatted(tr("%s is too long: %zu columns, at most %d"), what, sjis->size(), header.columns));
  if (header.an_item && (value.empty() || value.ends_with(' ') || value.ends_with("　")))
    c.problem(line, 0, formatted(tr("%s is empty or ends with a blank"), what));
  if (header.an_item && value.find_first_of(",\"") != std::string_view::npos)
    c.problem(line, 0, formatted(tr("%s holds a comma or a double quote"), what));
  c.out.*header.field = *sjis;
  if (header.field == &PhraseCompilation::forum) c.forum_line = line;
}

// False when the line cannot be read at all: not UTF-8, or a control character.
bool line_is_clean(std::string_view text, int line, unsigned id, Compiler& c) {
  // Checked first because first_control_character expects valid UTF-8. The offset is 0-based, the
  // message counts from 1.
  if (const std::size_t bad = first_invalid_utf8(text); bad != std::string_view::npos) {
    c.problem(line, id, formatted(tr("invalid UTF-8 at byte %zu of the line"), bad + 1));
    return false;
  }
  if (const char32_t control = first_control_character(text)) {
    c.problem(line, id, formatted(tr("holds a control character, %s"), code_point_name(control).c_str()));
    return false;
  }
  return true;
}

// The id a record line names, for the messages about the whole line.
unsigned id_of_line(std::string_view text) {
  // Reads the id as record_line does but reports nothing; an id outside the lists becomes 0, so
  // the message names no record.
  const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
  if (digits == 0 || digits > 5) return 0;
  const auto id = static_cast<unsigned>(std::stoul(std::string(text.substr(0, digits))));
  return list_of_record(id) ? id : 0;
}

void source_line(std::string_view text, int line, Compiler& c) {
  // Has to come before line_is_clean, which would refuse the carriage return of a CRLF line end as
  // a control character.
  if (text.ends_with('\r')) text.remove_suffix(1);
  const bool is_comment = text.empty() || text.front() == '#';
  const bool clean = line_is_clean(text, line, is_comment ? 0 : id_of_line(text), c);
  if (!is_comment) {
    // Called for unclean lines too, so that their ids are still counted.
    record_line(text, line, clean, c);
  } else if (clean && !c.any_record) {
    // Only the first line with a given mark counts; a repeat is an ordinary comment.
    for (const Header& header : headers)
      if (text.starts_with(header.mark) && !c.seen_headers[&header - headers]) {
        c.seen_headers[&header - headers] = true;
        header_line(header, text, line, c);
      }
  }
}

void finish(int last_line, Compiler& c) {
  // One message in place of a report on every missing record and list.
  if (!c.any_record) {
    c.problem(std::max(last_line, 1), 0,
              formatted(tr("no phrase records: a phrase source holds the records %u to %u "
                           "(see man 5 rtconf-phrases)"),
                        first_record_id, last_record_id));
    return;
  }
  // After a complete source `next` is last_record_id + 1, and nothing is missing.
  if (c.next <= last_record_id) report_missing(last_line, c.next, last_record_id, true, c);
  for (const ListLayout& list : phrase_layout)
    check_list_shape(list, c.lists[list_index(list)], c.out.problems);
}

}  // namespace

// Refuses NUL bytes and oversized input before reading any line, returning an empty store.
// Otherwise it goes on through every fault, so one run reports them together, and callers must
// look at `problems` before using the store.
PhraseCompilation compile_phrase_source(std::string_view text, bool lay_out_lines) {
  Compiler c;
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
    c.problem(line, 0, tr("binary data (a NUL byte), not a phrase source"));
    return c.out;
  }
  if (text.size() > phrase_source_limit) {
    c.problem(0, 0,
              formatted(tr("too large for a phrase source (%zu bytes, at most %zu)"), text.size(),
                        phrase_source_limit));
    return c.out;
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors add
  int line = 0;
  // A final newline puts `start` at the size, so no extra empty line is counted.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    source_line(text.substr(start, end - start), ++line, c);
    start = end + 1;
  }
  finish(line, c);
  // Also reached when the header's text could not be converted.
  if (c.out.forum.empty()) {
    char32_t bad = 0;
    c.out.forum = sjis_from_utf8(default_forum_name, bad).value_or("");
  }
  // Laid out only without problems, when each list has its full number of items.
  if (lay_out_lines && c.out.problems.total == 0)
    check_line_wraps(c.lists, c.out.forum, c.forum_line, c.out.warnings);
  // The forum and end records come last, after every phrase record, in the same form: id, blank,
  // content, NUL.
  append_id(c.out.store, forum_record_id);
  c.out.store += ' ' + c.out.forum + '\0';
  append_id(c.out.store, end_record_id);
  c.out.store += ' ';
  c.out.store += '\0';
  return c.out;
}

}  // namespace rtconf
