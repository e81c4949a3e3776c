// SPDX-License-Identifier: MIT
#include "phrases/phrase_problems.h"

#include <algorithm>
#include <cstdio>

#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "phrases/phrase_layout.h"

namespace rtconf {

// Past the cap only `total` grows: 140 faults leave 100 entries and a total of 140, from which the
// report counts what it leaves out.
void problem_add(PhraseProblems& problems, int line, unsigned id, std::string what) {
  ++problems.total;
  if (problems.kept.size() < problems_kept) problems.kept.push_back({line, id, std::move(what)});
}

std::string problem_describe(std::string_view file, const PhraseProblem& problem) {
  std::string out = escaped_for_message(file);
  if (problem.line > 0) out += ':' + std::to_string(problem.line);
  out += ": ";
  if (const ListLayout* list = list_of_record(problem.id)) {
    out += formatted(tr("%s, record %u: "), std::string(list->name).c_str(), problem.id);
  } else if (problem.id != 0) {
    out += formatted(tr("record %u: "), problem.id);
  }
  return out + problem.what;
}

namespace {

// Shift out into the pack's words and back in: control bytes, which a pack
// is refused for and a message shows escaped.
constexpr char words_begin = '\x0e', words_end = '\x0f';

}  // namespace

std::string pack_words(std::string_view sjis) { return words_begin + std::string(sjis) + words_end; }

std::string shown_with_pack_words(std::string_view text, const TextShown& message, const TextShown& words) {
  std::string out;
  while (!text.empty()) {
    const std::size_t begin = text.find(words_begin);
    out += message(text.substr(0, begin));
    if (begin == std::string_view::npos) break;
    const std::size_t end = text.find(words_end, begin);
    out += words(text.substr(begin + 1, end == std::string_view::npos ? end : end - begin - 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

namespace {

std::string report(std::string_view file, const PhraseProblems& problems, std::size_t shown,
                   const char* rest_wording) {
  // In the order of the file, whichever check found them.
  std::vector<PhraseProblem> sorted = problems.kept;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PhraseProblem& a, const PhraseProblem& b) { return a.line < b.line; });
  std::string out;
  const std::size_t told = std::min(sorted.size(), shown);
  for (std::size_t i = 0; i < told; ++i) out += problem_describe(file, sorted[i]) + '\n';
  const int rest = problems.total - static_cast<int>(told);
  if (rest > 0) out += formatted(rest_wording, escaped_for_message(file).c_str(), rest) + "\n";
  return out;
}

}  // namespace

std::string problems_report(std::string_view file, const PhraseProblems& problems, std::size_t shown) {
  return report(file, problems, shown, tr("%s: and %d more problem(s)"));
}

std::string warnings_report(std::string_view file, const PhraseProblems& warnings) {
  // All that are kept: each names one item to re-cut, and a pack writer
  // works through them in one go.
  return report(file, warnings, problems_kept, tr("%s: and %d more warning(s)"));
}

}  // namespace rtconf
