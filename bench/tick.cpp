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

constexpr std::int32_t kWidth = 321, kHeight = 400;  // the greatest map: width + height / 2 = 521

enum class Scene { idle, walking, fighting };

// Units keep this far from the map's edges.
constexpr std::int32_t kMargin = 5;

// A hex of the map within columns [x0, x1) of its row and rows
// kMargin..rows where no unit stands, drawn from rng.
bool free_hex(std::mt19937& rng, std::int32_t x0, std::int32_t x1, std::int32_t rows, std::int32_t& x,
              std::int32_t& y) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    y = std::uniform_int_distribution<std::int32_t>(kMargin, rows)(rng);
    const std::int32_t lo = std::max<std::int32_t>(map->hminx[y] + kMargin, map->hminx[y] + x0);
    const std::int32_t hi = std::min<std::int32_t>(map->hmaxx[y] - kMargin, map->hminx[y] + x1 - 1);
    if (lo > hi) continue;
    x = std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    if (unit_at(x, y) == nullptr) return true;
  }
  return false;
}

// The scene's units, made by the scenario kit with the game's rules: side
// 1 then side 2 alternately by number, three in ten computer-driven cannon
// vehicles (chassis 3, weapon 5) first, then riflemen (class 1).
// Fighting sides stand in bands 20 hexes wide and 4 hexes apart, a unit on
// one hex in three of a band: the more units, the longer the front.  Above
// 5,000 units the fight is split into fronts of at most 5,000 each, side by
// side across the map, their units taken in turn.
// False when the map had no room for them all.
constexpr std::int32_t kFrontUnits = 5000;
// The hexes a walking unit is sent.
constexpr std::int32_t kWalk = 60;

bool populate(Scenario& s, Scene scene, std::int32_t units) {
  std::mt19937 rng(std::uint32_t(units) * 7 + std::uint32_t(scene));
  const std::int32_t band = scene == Scene::fighting ? 20 : kWidth / 3;
  const std::int32_t fronts = scene == Scene::fighting ? (units + kFrontUnits - 1) / kFrontUnits : 1;
  const std::int32_t front_units = units / fronts;
  const std::int32_t rows =
      scene == Scene::fighting
          ? std::min<std::int32_t>(kHeight - kMargin - 1, kMargin + 3 * front_units / (2 * band) + 1)
          : kHeight - kMargin - 1;
  // Vehicles first: their bodies may cover more than one hex.
  for (std::int32_t k = 0; k < units; ++k) {
    const std::int32_t vehicles = units - units * 7 / 10;
    const bool vehicle = k < vehicles;
    const int side = 1 + k % 2;
    const std::int32_t mid = kWidth * (2 * (k / 2 % fronts) + 1) / (2 * fronts);
    std::int32_t x0 = 0, x1 = band;
    if (scene == Scene::fighting) {
      x0 = side == 1 ? mid - 2 - band : mid + 2;
      x1 = x0 + band;
    } else if (side == 2) {
      x0 = kWidth - band;
      x1 = kWidth;
    }
    bool made = false;
    for (int attempt = 0; attempt < 20 && !made; ++attempt) {
      std::int32_t x = 0, y = 0;
      if (!free_hex(rng, x0, x1, rows, x, y)) return false;
      const std::string at = std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y);
      const std::string facing = " facing " + std::to_string(side == 1 ? 1 : 4);  // towards the other side
      const std::string line = !vehicle ? "human " + at + " class 1 nation " + std::to_string(side) + facing
                                        : "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5" + facing;
      try {
        s.add_one(line);
        made = true;
      } catch (const std::exception& e) {
        // the creation check refused the hex: another one
        if (std::getenv("ZARN_BENCH_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
      }
    }
    if (!made) return false;
  }
  if (scene != Scene::walking) return true;
  // Each unit walks on its own order to a hex of its row 60 hexes towards
  // the other side.  (Orders for groups send a group to one hex, where it
  // crowds and waits for searches most of the time.)
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    const std::int32_t tx = u->strana == 1 ? u->xs + kWalk : u->xs - kWalk;
    s.order(1, '>', 'M', {n}, TestWorld::to_hex(tx, u->ys));
  }
  return true;
}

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
