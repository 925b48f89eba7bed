// Path searches in a crowded game on a map of the greatest size (321 x 400
// hexes, hills, made by the scenario kit with the game's rules): 1,000 units
// of two sides, riflemen, cannon vehicles and seven-hex vehicles, stand in two bands of 40
// columns and are ordered across into the other side's band, so that the
// columns walk through each other in the middle of the map.
//
// BM_CrowdSearchesPerTick times the whole DoGameTick and counts the
// searches the units run in it under the shared credit of 20,000 steps:
//
//   searches        searches charged per tick (mean), searches_max the most
//                   in one tick
//   steps           their expansion steps per tick (mean)
//   steps_per_srch  expansion steps per search
//
// After the ticks, on the same map and units, every unit that still walks
// is searched for twice, by the project's search (hledej_cestu with the
// goals of its task) and by a textbook A* with a binary heap that uses the
// same step prices (cena1 for people; for vehicles cena7 of the hex left,
// facing-free), the same goals (the goal grid the project's search marked,
// a near-goal mark m as a way's end at 5m more) and the same limits (36,000
// expansions, cost 32,000):
//
// Both count expansions alike: states taken and priced, not stale entries
// nor the closing empty take of each of the project's passes.
//
//   ours_exp_per_s    expansions per second of the project's search
//   astar_exp_per_s   expansions per second of the A*
//   rate_ratio        the first over the second
//   ours_exp, astar_exp  expansions per search
//
//   build/bench/bench_pathsearch_crowd
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ai/umikrosearch.h"
#include "bench/textbook_astar.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikrodata.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 321, kHeight = 400;  // width + height / 2 = 521
constexpr std::int32_t kUnits = 1000;
constexpr std::int32_t kBand = 40;    // columns of each side's band
constexpr std::int32_t kMargin = 5;   // units keep this far from the edges
constexpr std::int32_t kTicks = 200;  // ticks timed
constexpr std::int32_t kSevenHex = 100;  // seven-hex vehicles among the units

// A free hex in columns [x0, x1) of its row, rows kMargin..kHeight-kMargin-1.
bool free_hex(std::mt19937& rng, std::int32_t x0, std::int32_t x1, std::int32_t& x, std::int32_t& y) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    y = std::uniform_int_distribution<std::int32_t>(kMargin, kHeight - kMargin - 1)(rng);
    const std::int32_t lo = std::max(map->hminx[y] + kMargin, map->hminx[y] + x0);
    const std::int32_t hi = std::min(map->hmaxx[y] - kMargin, map->hminx[y] + x1 - 1);
    if (lo > hi) continue;
    x = std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    if (unit_at(x, y) == nullptr) return true;
  }
  return false;
}

// Side 1 in the band at a quarter of the width, side 2 at three quarters;
// three in ten are computer-driven vehicles (made first, their bodies may
// cover several hexes: 100 seven-hex, 200 one-hex cannons), the rest
// riflemen.  Each side is ordered
// into the other's band, in groups of 40 an order.
bool populate(Scenario& s) {
  std::mt19937 rng(20240607);
  const std::int32_t vehicles = kUnits - kUnits * 7 / 10;
  for (std::int32_t k = 0; k < kUnits; ++k) {
    const int side = 1 + k % 2;
    const std::int32_t x0 = side == 1 ? kWidth / 4 - kBand / 2 : 3 * kWidth / 4 - kBand / 2;
    bool made = false;
    for (int attempt = 0; attempt < 20 && !made; ++attempt) {
      std::int32_t x = 0, y = 0;
      if (!free_hex(rng, x0, x0 + kBand, x, y)) return false;
      const std::string at = std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y);
      const std::string facing = " facing " + std::to_string(side == 1 ? 1 : 4);
      const std::string line =
          k >= vehicles     ? "human " + at + " class 1 nation " + std::to_string(side) + facing
          : k < kSevenHex ? "vehicle " + at + " chassis 31 engine 2 control 3 weapon 61" + facing
                            : "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5" + facing;
      try {
        s.add_one(line);
        made = true;
      } catch (const std::exception& e) {
        if (std::getenv("ZARN_BENCH_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
      }
    }
    if (!made) return false;
  }
  for (std::uint8_t side = 1; side <= 2; ++side) {
    std::vector<std::int32_t> group;
    auto send = [&] {
      if (group.empty()) return;
      const TKQUnit* first = jednotky[group.front()];
      const std::int32_t shift = kWidth / 2;
      const std::int32_t tx = side == 1 ? first->xs + shift : first->xs - shift;
      s.order(1, '>', 'M', group, TestWorld::to_hex(tx, first->ys));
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

// ---- The run ---------------------------------------------------------------------------

struct tcompare {
  double ours_seconds = 0, astar_seconds = 0;
  std::int64_t ours_steps = 0, astar_steps = 0, searches = 0;
};

// Searches every walking unit of the kind (large or not) `rounds` times
// with each engine.
void compare(bool large, int rounds, tcompare& r) {
  bench_astar::tastar a;
  using clock = std::chrono::steady_clock;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    TKQUnit* u = jednotky[n];
    if (u == nullptr || u->DeadUnit || u->ukol == nullptr || u->ukol->druh != 'M') continue;
    if ((u->velikost >= 3) != large || u->velikost > 5) continue;
    if (large) {
      const TKQVehicle* v = as_vehicle(u);
      if (v == nullptr || v->typ_pohybu == pohyb_specialni_kola || v->typ_pohybu == pohyb_specialni_pasy)
        continue;
    }
    for (int i = 0; i < rounds; ++i) {
      const auto t0 = clock::now();
      benchmark::DoNotOptimize(ai::hledej_cestu(*u, 32000));
      const auto t1 = clock::now();
      r.ours_seconds += std::chrono::duration<double>(t1 - t0).count();
      r.ours_steps += ai::expansions(ai::search);
      std::int32_t best = 0;
      const auto t2 = clock::now();
      r.astar_steps += bench_astar::astar(a, *u, large, best);
      const auto t3 = clock::now();
      benchmark::DoNotOptimize(best);
      if (std::getenv("ZARN_BENCH_VERBOSE") && i == 0)
        std::fprintf(stderr, "unit %d size %d at %d,%d goal %d,%d: ours %d steps, best %d%s; A* %d\n", n,
                     u->velikost, u->xs, u->ys, ai::search.cilx, ai::search.cily, ai::search.testkroky,
                     ai::search.bestres, ai::search.expired ? " expired" : "", best);
      r.astar_seconds += std::chrono::duration<double>(t3 - t2).count();
      ++r.searches;
    }
  }
}

void report(benchmark::State& state, const char* prefix, const tcompare& r) {
  const std::string p = prefix;
  const double ours = r.ours_seconds > 0 ? double(r.ours_steps) / r.ours_seconds : 0;
  const double theirs = r.astar_seconds > 0 ? double(r.astar_steps) / r.astar_seconds : 0;
  state.counters[p + "ours_exp_per_s"] = ours;
  state.counters[p + "astar_exp_per_s"] = theirs;
  state.counters[p + "rate_ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters[p + "ours_exp"] = r.searches > 0 ? double(r.ours_steps) / double(r.searches) : 0;
  state.counters[p + "astar_exp"] = r.searches > 0 ? double(r.astar_steps) / double(r.searches) : 0;
  state.counters[p + "searched"] = double(r.searches);
}

void BM_CrowdSearchesPerTick(benchmark::State& state) {
  Scenario s({.width = kWidth, .height = kHeight, .seed = 11, .relief = 3});
  if (!populate(s)) {
    state.SkipWithError("no room on the map for the units");
    return;
  }
  s.run(8);  // the orders are taken
  std::int64_t searches = 0, steps = 0, most = 0;
  for (auto _ : state) {
    const std::int64_t n0 = ai::searches_charged, s0 = ai::search_steps_charged;
    simulation::DoGameTick();
    const std::int64_t n = ai::searches_charged - n0;
    searches += n;
    steps += ai::search_steps_charged - s0;
    most = std::max(most, n);
  }
  const double ticks = double(state.iterations());
  state.counters["searches"] = double(searches) / ticks;
  state.counters["searches_max"] = double(most);
  state.counters["steps"] = double(steps) / ticks;
  state.counters["steps_per_srch"] = searches > 0 ? double(steps) / double(searches) : 0;
  state.SetItemsProcessed(state.iterations());  // ticks

  tcompare people, vehicles;
  compare(false, 3, people);
  compare(true, 3, vehicles);
  report(state, "p_", people);
  report(state, "v_", vehicles);
}
BENCHMARK(BM_CrowdSearchesPerTick)->Iterations(kTicks)->Unit(benchmark::kMillisecond);

}  // namespace
