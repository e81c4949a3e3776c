// SPDX-License-Identifier: MIT
// console_read_line per key: a chat line typed on the input row and entered.

#include <benchmark/benchmark.h>

#include "encoding/sjis_literal.h"
#include "screen/line_input.h"
#include "services/text.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

constexpr int lines_per_refill = 500;

void BM_ReadLineKey(benchmark::State& state) {
  const std::string_view typed = "今週のゲストは誰でしたっけ？ watching now"_sj;
  const long keys_per_line = char_count(typed) + 1;  // and Enter
  VirtualPlatform platform;
  Console console;
  console.platform = &platform;
  long keys = 0;
  for (auto _ : state) {
    if (platform.script.empty()) {
      // Typing the keys in is the script's cost, not the editor's.
      state.PauseTiming();
      for (int i = 0; i < lines_per_refill; ++i) platform.type_line(typed);
      state.ResumeTiming();
    }
    console_locate(console, 23, 1);
    benchmark::DoNotOptimize(console_read_line(console, ">"));
    keys += keys_per_line;
  }
  state.SetItemsProcessed(keys);
}
BENCHMARK(BM_ReadLineKey);

}  // namespace

}  // namespace rtconf::bench
