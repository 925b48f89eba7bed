// Ticks per second of the whole DoGameTick on a map of the greatest size
// (321 x 400 hexes, hills, made by the scenario kit with the game's rules)
// with 1,000 and 5,000 units of two hostile sides, riflemen and cannon
// vehicles, in three scenes:
//
//   idle      each side spread over its own third of the map, out of reach
//             of the other;
//   walking   the same, every unit ordered on its own 60 hexes towards the
//             other side; the timing starts once nine in ten units have
//             left the hex they stood on (their paths found);
//   fighting  the two sides in facing bands a few hexes apart, in reach,
//             a third of the hexes of the bands taken.
//
// Each benchmark reports ticks per second (items per second) and fits the
// cost to the number of units (the BigO and RMS lines), the growth from
// 1,000 to 5,000.  The _FullScan variants run the same ticks with the unit
// grid switched off, so every target search scans the whole unit table.
// BM_TickFighting_Onlooker fights with 1,000, 5,000 and 20,000 units (the
// unit table's size) while the local player watches from a side without
// units, so no dead-person record needs a number: the 20,000 fight stands
// as four 5,000 fights side by side.  Its BigO line and the unit_tick_time
// counter (the time of a tick over the units) give the cost a unit.
// Counters give the path searches charged to the shared search credit a
// tick and the steps they were charged (the credit grants 20,000 a tick),
// the hex steps (units that changed their hex in a tick, walking), the
// shots and deaths a tick, and the units alive at the end.
//
//   build/bench/bench_tick --benchmark_filter=Fighting
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/uwounds_shots.h"
#include "bench/fight_scene.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;
using namespace zarn_bench;

// Units alive: every unit but the dead-person records.
std::int32_t units_alive() {
  std::int32_t alive = 0;
  for (std::int32_t n = 1; n <= njednotek; ++n) alive += jednotky[n] != nullptr && !jednotky[n]->DeadUnit;
  return alive;
}

// The hex of each unit by number, -1 for none.
std::vector<std::int64_t> unit_hexes() {
  std::vector<std::int64_t> at(std::size_t(njednotek) + 1, -1);
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (const TKQUnit* u = jednotky[n]; u != nullptr && u->placed) at[std::size_t(n)] = std::int64_t(u->ys) << 32 | u->xs;
  return at;
}

// Units of `before` found on another hex now, or gone.
std::int64_t units_moved(const std::vector<std::int64_t>& before) {
  const std::vector<std::int64_t> now = unit_hexes();
  std::int64_t moved = 0;
  for (std::size_t n = 1; n < before.size(); ++n)
    moved += before[n] != -1 && (n >= now.size() || now[n] != before[n]);
  return moved;
}

// Walking: ticks until nine in ten units have left their hex, at most
// `limit`; the ticks taken.
std::int32_t wait_for_paths(Scenario& s, std::int32_t limit) {
  const std::vector<std::int64_t> start = unit_hexes();
  const std::int64_t placed = std::count_if(start.begin() + 1, start.end(), [](std::int64_t h) { return h != -1; });
  std::int32_t ticks = 0;
  while (ticks < limit && units_moved(start) * 10 < placed * 9) {
    s.run(10);
    ticks += 10;
  }
  return ticks;
}

void run_scene(benchmark::State& state, Scene scene, bool grid, std::uint8_t player = 1) {
  const std::int32_t units = std::int32_t(state.range(0));
  unitgrid_enable(grid);
  {
    Scenario s({.width = kWidth, .height = kHeight, .seed = 11, .relief = 3, .player = player});
    if (!populate(s, scene, units)) {
      unitgrid_enable(true);
      state.SkipWithError("no room on the map for the units");
      return;
    }
    // The first eight ticks, which take the orders: every unit's first
    // target search is behind.
    s.run(8);
    if (scene == Scene::walking) state.counters["warmup_ticks"] = double(wait_for_paths(s, 4000));
    const std::int64_t s0 = ai::searches_charged, k0 = ai::search_steps_charged;
    const std::int64_t shots0 = simulation::shots_fired;
    const std::int32_t alive0 = units_alive();
    std::int64_t steps = 0;
    for (auto _ : state) {
      if (scene != Scene::walking) {
        simulation::DoGameTick();
        continue;
      }
      state.PauseTiming();
      const std::vector<std::int64_t> before = unit_hexes();
      state.ResumeTiming();
      simulation::DoGameTick();
      state.PauseTiming();
      steps += units_moved(before);
      state.ResumeTiming();
    }
    const double ticks = double(state.iterations());
    state.counters["searches_per_tick"] = double(ai::searches_charged - s0) / ticks;
    state.counters["steps_per_tick"] = double(ai::search_steps_charged - k0) / ticks;
    if (scene == Scene::walking) state.counters["hex_steps_per_tick"] = double(steps) / ticks;
    state.counters["shots_per_tick"] = double(simulation::shots_fired - shots0) / ticks;
    const std::int32_t left = units_alive();
    state.counters["deaths_per_tick"] = double(alive0 - left) / ticks;
    state.counters["units_left"] = double(left);
    // The time of a tick a unit.
    state.counters["unit_tick_time"] =
        benchmark::Counter(double(units) * ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  unitgrid_enable(true);
  state.SetItemsProcessed(state.iterations());  // ticks
  state.SetComplexityN(units);
}

void BM_TickIdle(benchmark::State& s) { run_scene(s, Scene::idle, true); }
void BM_TickWalking(benchmark::State& s) { run_scene(s, Scene::walking, true); }
void BM_TickFighting(benchmark::State& s) { run_scene(s, Scene::fighting, true); }
void BM_TickIdle_FullScan(benchmark::State& s) { run_scene(s, Scene::idle, false); }
void BM_TickFighting_FullScan(benchmark::State& s) { run_scene(s, Scene::fighting, false); }
// The local player on side 3, which has no units.
void BM_TickFighting_Onlooker(benchmark::State& s) { run_scene(s, Scene::fighting, true, 3); }

// A run of a few hundred ticks each: the scenes change as they play.
void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Iterations(240)->Unit(benchmark::kMicrosecond)->Complexity();
}
BENCHMARK(BM_TickIdle)->Apply(sizes);
BENCHMARK(BM_TickWalking)->Apply(sizes);
BENCHMARK(BM_TickFighting)->Apply(sizes);
BENCHMARK(BM_TickIdle_FullScan)->Apply(sizes);
BENCHMARK(BM_TickFighting_FullScan)->Apply(sizes);
BENCHMARK(BM_TickFighting_Onlooker)->Apply(sizes)->Arg(20000);

}  // namespace
