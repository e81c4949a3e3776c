// SPDX-License-Identifier: MIT
#include "micro/bench_fixtures.h"

#include <array>

#include "alloc_counter.h"
#include "encoding/sjis_literal.h"
#include "screen/print_sinks.h"
#include "services/text.h"

namespace rtconf::bench {

namespace {

// Gives the micro-benchmarks their shared input: four fixed chat lines handed out in rotation, a
// loop that prints them to warm up a transcript, and a scenario text for a whole conference. It
// also turns an allocation count into a per-character counter.
constexpr std::array<std::string_view, sample_line_count> lines = {
    "(1,みかん星人)こんばんは！今週の話、最後のところで泣きそうになりました"_sj,
    "(1,JOB12)それ分かる～。ED前の台詞が良かったよね。来週も楽しみ"_sj,
    "(1,ななし)ｷﾀｰ!! 第23話の感想スレはここですか？"_sj,
    "(1,司会)★残り時間はあと5分です。言い残したことはありませんか★"_sj,
};

}  // namespace

std::string_view sample_line(std::size_t i) { return lines[i % lines.size()]; }

// Stops after the line that reaches the count, so it can overshoot by part of a line, and a count
// of zero or less prints nothing.
long print_sample_lines(Console& console, Transcript& transcript, Random& random, long characters) {
  long printed = 0;
  for (std::size_t i = 0; printed < characters; ++i) {
    const std::string_view line = sample_line(i);
    PacedScreen screen(console, transcript);
    print_text(screen, random, line);
    print_line_end(screen, random);
    // Counts characters, not bytes; the line end is left out.
    printed += char_count(line);
  }
  return printed;
}

// Fifty steps of 18.5 seconds make 925 seconds, just over the fifteen minutes of a conference.
std::string fifty_line_scenario() {
  std::string s = "start 2024-05-17 21:00:00.00\nline ベンチ\nline 1\n";
  for (int i = 1; i <= 50; ++i) {
    s += "line こんばんは、" + std::to_string(i) + "回目の発言です\n";
    s += "advance 18.5\n";
  }
  return s;
}

void report_allocations(benchmark::State& state, std::uint64_t before, long characters) {
  const double allocations = static_cast<double>(allocations_so_far() - before);
  state.counters["allocs_per_char"] = characters > 0 ? allocations / static_cast<double>(characters) : 0;
}

}  // namespace rtconf::bench
