// Ticks per second of a skirmish of two computer players with about 500
// units (testing/scenario_book.h: two bases, each run by a skirmish
// commander, and 240 soldiers per side in rows behind them), against the
// same units and map without the commanders, in the same run: the
// difference is the commanders' share of the tick.  The first 2,000 ticks
// (the bases' first buildings) are played before the measured ones.
//
//   build/bench/bench_commanders
#include <benchmark/benchmark.h>

#include <cstdint>

#include "testing/scenario_book.h"

namespace {

using zarn_testing::SkirmishBattle;

constexpr std::int32_t kCrowd = 240;
constexpr std::int32_t kWarmUp = 2000;
constexpr std::int32_t kMeasured = 1500;

void skirmish(benchmark::State& state, bool commanders) {
  SkirmishBattle battle({.commanders = commanders, .crowd = kCrowd});
  for (std::int32_t i = 0; i < kWarmUp; ++i) battle.tick();
  for (auto _ : state) battle.tick();
  state.SetItemsProcessed(state.iterations());
  state.counters["units"] = battle.units();
}

void BM_Skirmish_TwoCommanders(benchmark::State& state) { skirmish(state, true); }
void BM_Skirmish_NoCommanders(benchmark::State& state) { skirmish(state, false); }

BENCHMARK(BM_Skirmish_TwoCommanders)->Iterations(kMeasured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skirmish_NoCommanders)->Iterations(kMeasured)->Unit(benchmark::kMicrosecond);

}  // namespace
