// rtconf-store-compiler INPUT.txt OUTPUT.inc
//
// Turns data/phrases.txt (UTF-8, one record a line: `ID item,item,"it, em"`)
// into the Shift-JIS phrase store, written as a list of byte values to be
// #included into an array initializer. Any record that does not match the
// shipped layout stops the build with a message naming the list, the record
// and the line.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conference/phrase_layout.h"
#include "conference/phrase_store.h"

namespace {

using rtconf::ListLayout;

struct Item {
  std::string text;  // UTF-8, without quotes
  bool quoted = false;
};

struct Record {
  unsigned id = 0;
  int line = 0;
  std::vector<Item> items;
};

struct Problems {
  std::string file;
  int count = 0;

  void report(int line, unsigned id, const std::string& what) {
    std::cerr << file << ':' << line << ": ";
    if (const ListLayout* list = rtconf::list_of_record(id))
      std::cerr << list->name << ", record " << id << ": ";
    else if (id != 0)
      std::cerr << "record " << id << ": ";
    std::cerr << what << '\n';
    ++count;
  }
};

// Converts with glibc's converter; nothing when any character does not convert.
std::optional<std::string> convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1) && src_left == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

// Shift-JIS bytes of `utf8`, refusing characters that would not come back as
// written (a wave dash, say, silently turning into a full-width tilde).
std::optional<std::string> to_cp932(const std::string& utf8) {
  std::optional<std::string> sjis = convert("CP932", "UTF-8", utf8);
  if (!sjis) return std::nullopt;
  std::optional<std::string> back = convert("UTF-8", "CP932", *sjis);
  if (!back || *back != utf8) return std::nullopt;
  return sjis;
}

// The first character of `text` that does not survive the round trip.
std::string first_bad_character(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string ch = text.substr(i, len);
    if (!to_cp932(ch)) return ch;
    i += len;
  }
  return {};
}

bool is_blank_at(std::string_view s, std::size_t pos) {
  return s.substr(pos, 1) == " " || s.substr(pos, 3) == "\u3000";
}

bool has_edge_blank(std::string_view s) {
  return is_blank_at(s, 0) || (!s.empty() && s.back() == ' ') ||
         (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000");
}

// Splits the items of one line; reports what is malformed.
std::vector<Item> split_items(std::string_view rest, int line, unsigned id, Problems& problems) {
  std::vector<Item> items;
  std::size_t pos = 0;
  while (true) {
    Item item;
    if (pos < rest.size() && rest[pos] == '"') {
      std::size_t close = rest.find('"', pos + 1);
      if (close == std::string_view::npos) {
        problems.report(line, id, "item " + std::to_string(items.size() + 1) + " has no closing quote");
        close = rest.size();
      }
      item = {std::string(rest.substr(pos + 1, close - pos - 1)), true};
      pos = std::min(close + 1, rest.size());
      if (pos < rest.size() && rest[pos] != ',') {
        problems.report(line, id,
                        "item " + std::to_string(items.size() + 1) + ": text after the closing quote");
        pos = rest.find(',', pos);
        if (pos == std::string_view::npos) pos = rest.size();
      }
    } else {
      std::size_t comma = std::min(rest.find(',', pos), rest.size());
      item.text = std::string(rest.substr(pos, comma - pos));
      pos = comma;
      if (item.text.find('"') != std::string::npos)
        problems.report(line, id, "item " + std::to_string(items.size() + 1) + " has a stray quote");
    }
    items.push_back(item);
    if (pos >= rest.size()) return items;
    ++pos;  // past the comma
  }
}

// One record from a line that is neither a comment nor blank.
std::optional<Record> parse_line(const std::string& text, int line, Problems& problems) {
  std::size_t digits = text.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string::npos || digits > 5 || text[digits] != ' ') {
    problems.report(line, 0, "expected a record id, one blank and the items");
    return std::nullopt;
  }
  Record record{static_cast<unsigned>(std::stoul(text.substr(0, digits))), line, {}};
  record.items = split_items(std::string_view(text).substr(digits + 1), line, record.id, problems);
  return record;
}

// Checks one item; returns its Shift-JIS bytes when it is fine.
std::optional<std::string> check_item(const Item& item, std::size_t n, const Record& record,
                                      Problems& problems) {
  std::string where = "item " + std::to_string(n) + " ";
  if (item.text.empty()) {
    problems.report(record.line, record.id, where + "is empty");
    return std::nullopt;
  }
  if (has_edge_blank(item.text))
    problems.report(record.line, record.id, where + "begins or ends with a blank");
  for (unsigned char c : item.text)
    if (c < 0x20 || c == 0x7F) {
      problems.report(record.line, record.id, where + "holds a control character");
      return std::nullopt;
    }
  if (!item.quoted && item.text.find(',') != std::string::npos)
    problems.report(record.line, record.id, where + "holds a comma but is not quoted");
  std::optional<std::string> sjis = to_cp932(item.text);
  if (!sjis)
    problems.report(
        record.line, record.id,
        where + "has a character code page 932 cannot hold: \"" + first_bad_character(item.text) + "\"");
  return sjis;
}

void append_id(std::string& out, unsigned id) {
  out += static_cast<char>(id & 0xFF);
  out += static_cast<char>(id >> 8);
}

// Checks the record against its list and appends its bytes to `store`.
void compile_record(const Record& record, std::string& store, Problems& problems) {
  const ListLayout* list = rtconf::list_of_record(record.id);
  int expected = rtconf::items_in_record(*list, static_cast<int>(record.id - list->first_id));
  if (static_cast<int>(record.items.size()) != expected)
    problems.report(
        record.line, record.id,
        "expected " + std::to_string(expected) + " items, found " + std::to_string(record.items.size()));
  append_id(store, record.id);
  store += ' ';
  for (std::size_t i = 0; i < record.items.size(); ++i) {
    std::optional<std::string> sjis = check_item(record.items[i], i + 1, record, problems);
    if (i > 0) store += ',';
    const char* quote = record.items[i].quoted ? "\"" : "";
    store += quote + sjis.value_or("") + quote;
  }
  store += '\0';
}

// Reports the records `from`..`to`, which the file skipped.
void report_missing(int line, unsigned from, unsigned to, bool at_end, Problems& problems) {
  std::string what = at_end ? "missing at the end of the file" : "missing";
  if (to > from) what += ", and so are the records after it up to " + std::to_string(to);
  problems.report(line, from, what);
}

struct Compilation {
  std::string store;
  unsigned next = rtconf::first_record_id;  // the id the next record must have
};

// Every shipped id once, in ascending order.
void add_record(const Record& record, Compilation& out, Problems& problems) {
  if (record.id < out.next) {
    problems.report(record.line, record.id,
                    "out of order or repeated (expected record " + std::to_string(out.next) + ")");
    return;
  }
  if (record.id > rtconf::last_record_id) {
    problems.report(record.line, record.id,
                    "beyond the last record " + std::to_string(rtconf::last_record_id));
    return;
  }
  if (record.id > out.next) report_missing(record.line, out.next, record.id - 1, false, problems);
  compile_record(record, out.store, problems);
  out.next = record.id + 1;
}

// Reads the records of `in`, skipping comments and blank lines; returns the
// store bytes, end record included.
std::string compile(std::istream& in, Problems& problems) {
  Compilation out;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    if (std::optional<Record> record = parse_line(text, line, problems)) add_record(*record, out, problems);
  }
  if (out.next <= rtconf::last_record_id)
    report_missing(line, out.next, rtconf::last_record_id, true, problems);
  append_id(out.store, rtconf::end_record_id);
  out.store += ' ';
  out.store += '\0';
  return out.store;
}

std::string as_initializer(const std::string& store) {
  std::ostringstream out;
  out << "// Generated from data/phrases.txt by rtconf-store-compiler. Do not edit.\n";
  char hex[8];
  for (std::size_t i = 0; i < store.size(); ++i) {
    std::snprintf(hex, sizeof hex, "0x%02X,", static_cast<unsigned char>(store[i]));
    out << hex << ((i % 16 == 15 || i + 1 == store.size()) ? "\n" : "");
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: rtconf-store-compiler INPUT.txt OUTPUT.inc\n";
    return 2;
  }
  // A failed run must not leave an old store behind for the build to use.
  std::remove(argv[2]);
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  Problems problems{argv[1]};
  std::string store = compile(in, problems);
  if (problems.count > 0) {
    std::cerr << argv[1] << ": " << problems.count << " problem(s); phrase store not written\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << as_initializer(store);
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
