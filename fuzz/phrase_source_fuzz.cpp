// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the phrase source compiler, as a pack given with
// --phrases would be. Besides not crashing: every fault names a line of the
// input; an accepted source gives a store that every list can be read from
// in full, holding no control byte, and whose warnings, each on a line of a
// sound source, hold no control byte either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conference/phrase_store.h"
#include "phrases/phrase_layout.h"
#include "phrases/phrase_problems.h"
#include "phrases/phrase_source.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void check_store(const std::string& bytes) {
  rtconf::PhraseStore store = rtconf::phrase_store_of(bytes);
  for (const rtconf::ListLayout& list : rtconf::phrase_layout) {
    rtconf::store_seek(store, list.first_id);
    for (int i = 0; i < rtconf::item_count(list); ++i) {
      const rtconf::Text item = rtconf::store_read(store);
      check(!item.empty());
      for (unsigned char c : item) check(c >= 0x20 && c != 0x7F);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const rtconf::PhraseCompilation compiled = rtconf::compile_phrase_source(text, true);
  long lines = 1;
  for (char c : text) lines += c == '\n';
  for (const rtconf::PhraseProblem& problem : compiled.problems.kept)
    check(problem.line >= 0 && problem.line <= lines && !problem.what.empty());
  if (compiled.problems.total == 0) check_store(compiled.store);
  for (unsigned char c : rtconf::problems_report("f", compiled.problems)) check(c >= 0x20 || c == '\n');
  for (const rtconf::PhraseProblem& warning : compiled.warnings.kept)
    check(warning.line >= 0 && warning.line <= lines);
  // As the check writes them: the pack's words they quote apart from the message's.
  const auto as_is = [](std::string_view words) { return std::string(words); };
  const std::string warnings =
      rtconf::shown_with_pack_words(rtconf::warnings_report("f", compiled.warnings), as_is, as_is);
  for (unsigned char c : warnings) check(c >= 0x20 || c == '\n');
  return 0;
}
