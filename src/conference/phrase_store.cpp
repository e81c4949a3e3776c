// SPDX-License-Identifier: MIT
#include "conference/phrase_store.h"

#include <cassert>

namespace rtconf {

namespace {

constexpr unsigned char store_bytes[] = {
#include "phrase_store_bytes.inc"
};

constexpr unsigned char source_bytes[] = {
#include "phrase_source_bytes.inc"
};

// A record starts with its id (two bytes) and one separating blank.
constexpr std::size_t header_size = 3;

unsigned record_id_at(std::string_view bytes, std::size_t pos) {
  assert(pos + header_size <= bytes.size());
  return static_cast<unsigned char>(bytes[pos]) | static_cast<unsigned char>(bytes[pos + 1]) << 8;
}

// Start of the record after the one starting at `pos`. The search for the
// terminator begins past the header, whose id bytes may well be 0x00.
std::size_t next_record(std::string_view bytes, std::size_t pos) {
  std::size_t end = bytes.find('\0', pos + header_size);
  assert(end != std::string_view::npos);
  return end + 1;
}

// End of the item text starting at `pos`: the first of `stop` or the record's
// terminator.
std::size_t item_end(std::string_view bytes, std::size_t pos, char stop) {
  while (pos < bytes.size() && bytes[pos] != stop && bytes[pos] != '\0') ++pos;
  return pos;
}

}  // namespace

PhraseStore shipped_phrase_store() {
  return phrase_store_of(std::string_view(reinterpret_cast<const char*>(store_bytes), sizeof store_bytes));
}

PhraseStore phrase_store_of(std::string_view bytes) { return PhraseStore{bytes, header_size}; }

std::string_view shipped_phrase_source() {
  return std::string_view(reinterpret_cast<const char*>(source_bytes), sizeof source_bytes);
}

void store_seek(PhraseStore& store, unsigned id) {
  std::size_t pos = 0;
  while (record_id_at(store.bytes, pos) < id) pos = next_record(store.bytes, pos);
  store.cursor = pos + header_size;
}

bool store_holds(const PhraseStore& store, unsigned id) {
  std::size_t pos = 0;
  while (record_id_at(store.bytes, pos) < id) pos = next_record(store.bytes, pos);
  return record_id_at(store.bytes, pos) == id;
}

Text store_read(PhraseStore& store) {
  std::string_view bytes = store.bytes;
  std::size_t pos = store.cursor;
  if (bytes[pos] == '\0') {  // this record is used up: on to the next one
    ++pos;
    assert(record_id_at(bytes, pos) != end_record_id && "read past the last phrase record");
    pos += header_size;
  }
  while (bytes[pos] == ' ') ++pos;
  Text item;
  if (bytes[pos] == '"') {
    std::size_t close = item_end(bytes, pos + 1, '"');
    item.assign(bytes.substr(pos + 1, close - pos - 1));
    pos = bytes[close] == '"' ? close + 1 : close;  // an unclosed quote ends at the terminator
  } else {
    std::size_t end = item_end(bytes, pos, ',');
    item.assign(bytes.substr(pos, end - pos));
    pos = end;
  }
  if (bytes[pos] == ',') ++pos;
  store.cursor = pos;
  return item;
}

}  // namespace rtconf
