// SPDX-License-Identifier: MIT
#pragma once
// The built-in phrase store: records of "id (16-bit little-endian), blank,
// items separated by commas (optionally in double quotes), NUL", in ascending
// id order, ended by a record with id 0xFFFF. One read cursor is shared by
// every reader.

#include <cstddef>
#include <string_view>

#include "phrases/phrase_layout.h"
#include "services/text.h"

namespace rtconf {

struct PhraseStore {
  std::string_view bytes;  // the whole store, end record included
  std::size_t cursor = 0;  // at the next item to read
};

// The store compiled into the program from data/phrases.txt.
PhraseStore shipped_phrase_store();

// A store of compiled records (a loaded pack's), read from its start. The
// bytes must outlive the store.
PhraseStore phrase_store_of(std::string_view bytes);

// data/phrases.txt itself, the source the built-in store was compiled from.
std::string_view shipped_phrase_source();

// Moves the cursor to the first item of the first record whose id is at
// least `id`.
void store_seek(PhraseStore& store, unsigned id);

// Whether the store holds a record with id `id`.
bool store_holds(const PhraseStore& store, unsigned id);

// Returns the item at the cursor and moves past it, on into the next record
// when this one has no more items.
Text store_read(PhraseStore& store);

}  // namespace rtconf
