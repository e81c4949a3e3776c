// A whole conference of fifty chat lines shown through the real renderer:
// its cost (its bytes per visible byte are among the report's workloads).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "flow/run_conference.h"
#include "micro/bench_fixtures.h"
#include "sim/scenario.h"
#include "sim/virtual_platform.h"

namespace rtconf::bench {

namespace {

// The virtual platform's keys, clock and pauses, with the real renderer
// showing every update into memory.
class RenderedVirtualPlatform final : public Platform {
 public:
  VirtualPlatform keys_and_clock;
  Renderer renderer = make_renderer(Codeset::utf8);
  std::string sent;  // everything the terminal would have been sent

  bool read_key(Key& key) override { return keys_and_clock.read_key(key); }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return keys_and_clock.read_clock(); }
  bool pause(int units) override { return keys_and_clock.pause(units); }
  bool wait_clock_tick() override { return keys_and_clock.wait_clock_tick(); }
  void beep() override { sent += '\a'; }
  void present(const Console& console) override {
    render_changes(renderer, console);
    sent += renderer.out;
    renderer.out.clear();
  }
};

void BM_RenderedConference(benchmark::State& state) {
  sim::Scenario scenario;
  std::string error;
  if (!sim::parse_scenario(fifty_line_scenario(), scenario, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto platform = std::make_unique<RenderedVirtualPlatform>();
    platform->keys_and_clock.clock = scenario.start;
    platform->keys_and_clock.script = scenario.script;
    render_reset(platform->renderer);
    auto conference = std::make_unique<Conference>();
    conference->console.platform = platform.get();
    run_conference(*conference);
    benchmark::DoNotOptimize(platform->sent.data());
  }
}
BENCHMARK(BM_RenderedConference)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rtconf::bench
