// Ticks per second of the whole DoGameTick on a map of the greatest size
// (321 x 400 hexes) with 1,000 and 5,000 units of two hostile sides, soldiers
// and gun vehicles, in three scenes:
//
//   idle      each side spread over its own third of the map, out of reach
//             of the other;
//   walking   the same, every unit ordered across the map to the other
//             side's third;
//   fighting  the two sides in facing bands a few hexes apart, in reach,
//             half the hexes of the bands taken.
//
// Each benchmark reports ticks per second (items per second) and fits the
// cost to the number of units (the BigO and RMS lines), the growth from
// 1,000 to 5,000.  The _FullScan variants run the same ticks with the unit
// grid switched off, so every target search scans the whole unit table.
//
//   build/bench/bench_tick --benchmark_filter=Fighting
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 321, kHeight = 400;  // the greatest map: width + height / 2 = 521
constexpr std::uint8_t kSoldier = 1;
constexpr std::uint8_t kGun = 12;  // a cannon of the vehicles

enum class Scene { idle, walking, fighting };

// The rules records the scene uses; the micrologic values are those of the
// game's own rules.
void rules() {
  defhumans.classes[kSoldier].class_type = 1;
  defvehicles.weapons[kGun].canattack = true;
  defml.nerv_base = 100;
  defml.search_subst_target_count = 6;
  defml.search_subst_target_incr = 2;
  defml.search_max_job = 40;
  defml.search_min_plan = 4096;
  defml.waiting_cannot = 30;
  defml.waiting_attack = 20;
  defml.waiting_someone = 15;
  defml.waiting_follow = 10;
}

// A free hex of the map within columns [x0, x1) of its row and rows
// 1..rows, drawn from rng.
bool free_hex(std::mt19937& rng, std::int32_t x0, std::int32_t x1, std::int32_t rows, std::int32_t& x,
              std::int32_t& y) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    y = std::uniform_int_distribution<std::int32_t>(1, rows)(rng);
    const std::int32_t lo = std::max<std::int32_t>(map->hminx[y] + 1, map->hminx[y] + x0);
    const std::int32_t hi = std::min<std::int32_t>(map->hmaxx[y] - 1, map->hminx[y] + x1 - 1);
    if (lo > hi) continue;
    x = std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    if (unit_at(x, y) == nullptr) return true;
  }
  return false;
}

// The scene's units: side 1 then side 2 alternately by number, seven in
// ten soldiers, the rest gun vehicles; sight 10.  Fighting sides stand in
// bands 12 hexes wide and 4 hexes apart, each hex of a band taken by one
// unit in two: the more units, the longer the front.
// False when the map had no room for them all.
bool populate(TestWorld& w, Scene scene, std::int32_t units) {
  std::mt19937 rng(std::uint32_t(units) * 7 + std::uint32_t(scene));
  const std::int32_t band = scene == Scene::fighting ? 12 : kWidth / 3;
  const std::int32_t mid = kWidth / 2;
  const std::int32_t rows =
      scene == Scene::fighting ? std::min<std::int32_t>(kHeight - 2, units / band + 1) : kHeight - 2;
  for (std::int32_t i = 0; i < units; ++i) {
    const std::uint8_t side = std::uint8_t(1 + i % 2);
    std::int32_t x0 = 0, x1 = band;
    if (scene == Scene::fighting) {
      x0 = side == 1 ? mid - 2 - band : mid + 2;
      x1 = x0 + band;
    } else if (side == 2) {
      x0 = kWidth - band;
      x1 = kWidth;
    }
    std::int32_t x = 0, y = 0;
    if (!free_hex(rng, x0, x1, rows, x, y)) return false;
    TKQUnit* u = nullptr;
    if (i % 10 < 7) {
      TKQHuman* h = w.human(side, 0, 0, kSoldier);
      h->typ_utoku = typutoku_puska;
      h->AktivniUtok = 1;
      h->utok = tdamage{{8, 8, 8}};
      h->max_dosah_utoku = 8;
      u = h;
    } else {
      TKQVehicle* v = w.vehicle(side, 0, 0, kGun);
      v->typ_utoku = typutoku_delo;
      v->utok = tdamage{{24, 24, 24}};
      v->max_dosah_utoku = 10;
      u = v;
    }
    u->obrana = 10;
    u->dohled = 10;
    u->Nevhodnost_cile.fill(-1);  // as the creation of units leaves it: no side's target unless an enemy
    TestWorld::place(u, x, y, side == 1 ? 1 : 4);  // facing the other side
  }
  if (scene != Scene::walking) return true;
  // Each side walks to the other's third, in groups of 40 a message.
  for (std::uint8_t side = 1; side <= 2; ++side) {
    std::vector<std::int32_t> group;
    auto send = [&] {
      if (group.empty()) return;
      const TKQUnit* first = jednotky[group.front()];
      const std::int32_t tx = side == 1 ? first->xs + 2 * kWidth / 3 : first->xs - 2 * kWidth / 3;
      TestWorld::queue(TestWorld::order(1, '>', 'M', group, TestWorld::to_hex(tx, first->ys)));
      group.clear();
    };
    for (std::int32_t n = 1; n <= njednotek; ++n) {
      if (jednotky[n] == nullptr || jednotky[n]->strana != side) continue;
      group.push_back(n);
      if (group.size() == 40) send();
    }
    send();
  }
  return true;
}

void run_scene(benchmark::State& state, Scene scene, bool grid) {
  const std::int32_t units = std::int32_t(state.range(0));
  unitgrid_enable(grid);
  {
    TestWorld w(kWidth, kHeight, 11);
    rules();
    ktery_hrac = 1;
    if (!populate(w, scene, units)) {
      unitgrid_enable(true);
      state.SkipWithError("no room on the map for the units");
      return;
    }
    // The first eight ticks: every unit's first target search is behind.
    for (int t = 0; t < 8; ++t) simulation::DoGameTick();
    for (auto _ : state) simulation::DoGameTick();
    std::int32_t left = 0;
    for (std::int32_t n = 1; n <= njednotek; ++n) left += jednotky[n] != nullptr && !jednotky[n]->DeadUnit;
    state.counters["units_left"] = double(left);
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

// A run of a few hundred ticks each: the scenes change as they play.
void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Iterations(240)->Unit(benchmark::kMicrosecond)->Complexity();
}
BENCHMARK(BM_TickIdle)->Apply(sizes);
BENCHMARK(BM_TickWalking)->Apply(sizes);
BENCHMARK(BM_TickFighting)->Apply(sizes);
BENCHMARK(BM_TickIdle_FullScan)->Apply(sizes);
BENCHMARK(BM_TickFighting_FullScan)->Apply(sizes);

}  // namespace
