// The skirmish commander's crate memory with many crates lying about: two
// computer players (testing/scenario_book.h) on a map strewn with 800
// crates that both sides see, their memory lists full.  Measures the game
// tick (a commander run every 15th tick), the indexed renewal of one
// commander's memory (ActualizeCrates) and, on the same state, the walk of
// the whole crate list for every remembered entry that it replaced.
//
//   build/bench/bench_crate_memory
#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "ai/tests/crate_scan.h"
#include "ai/umc.h"
#include "ai/umc_skirmish.h"
#include "testing/scenario_book.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

using zarn_testing::SkirmishBattle;

constexpr std::int32_t kCrates = 800;
constexpr std::int32_t kWarmUp = 300;

// Crates on free hexes everywhere, in sight of both sides.
std::unique_ptr<SkirmishBattle> strewn() {
  auto battle = std::make_unique<SkirmishBattle>(zarn_testing::SkirmishPlan{.commanders = true});
  std::int32_t placed = 0;
  for (std::int32_t y = 3; y < 200 && placed < kCrates; y += 2)
    for (std::int32_t x = y / 2 + 3; x < y / 2 + 200 && placed < kCrates; x += 2) {
      if (!world::valid_hex(x, y) || world::unit_at(x, y) != nullptr) continue;
      try {
        battle->game().add_one("crate at " + std::to_string(x) + "," + std::to_string(y) + " amount " +
                               std::to_string(1 + (x + y) % 5));
        ++placed;
      } catch (const std::exception&) {
      }
    }
  for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next)
    for (std::int32_t s = 1; s <= 2; ++s) {
      p->obj->kdokolikvidi[world::side_fog[s]] = 1;
      world::hexes[p->obj->ys][p->obj->xs].jakvidet[std::size_t(world::side_fog[s])] = 1;
    }
  for (std::int32_t i = 0; i < kWarmUp; ++i) battle->tick();
  return battle;
}

void BM_CrateMemory_Tick(benchmark::State& state) {
  auto battle = strewn();
  for (auto _ : state) battle->tick();
  state.counters["crates"] = kCrates;
}

ai::SkirmishRun side_one_run(const SkirmishBattle& battle) {
  ai::SkirmishRun run;
  run.slot = battle.commander(1) & 255;
  run.r = ai::mc[std::size_t(run.slot)].ski;
  return run;
}

void BM_CrateMemory_Indexed(benchmark::State& state) {
  auto battle = strewn();
  auto run = std::make_unique<ai::SkirmishRun>(side_one_run(*battle));
  for (auto _ : state) ai::ActualizeCrates(*run);
}

void BM_CrateMemory_FullScan(benchmark::State& state) {
  auto battle = strewn();
  auto run = std::make_unique<ai::SkirmishRun>(side_one_run(*battle));
  for (auto _ : state) ai::full_scan_crates(run->r->side, run->r->crates);
}

BENCHMARK(BM_CrateMemory_Tick)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrateMemory_Indexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrateMemory_FullScan)->Unit(benchmark::kMicrosecond);

}  // namespace
