// Path searches on the largest map: a person and a seven-hex vehicle going
// a medium way and across the map, through ground of varied cost with long
// walls that leave gaps.  Every case's goal lies off the walls and is
// reached; a case whose search fails or hits the step limit stops with an
// error.  Counters give the charged steps per search and, from searches
// run after the timed ones, each alternating with a textbook A* on the same
// start and goal (bench/textbook_astar.h), expansions counted alike (states
// taken and priced; stale entries and a pass's closing empty take not):
//
//   ours_exp_per_s, astar_exp_per_s   expansions per second of each
//   rate_ratio                        the first over the second
//   ours_exp, astar_exp               expansions per search of each
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ai/umikrosearch.h"
#include "bench/textbook_astar.h"
#include "foundation/urandom.h"
#include "simulation/umikrotasks.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikrodata.h"

namespace {

using namespace world;

std::int32_t g_gx = 0, g_gy = 0;

void mark_goal(ai::tsearch& s, bool large) {
  if (large)
    for (int f = 0; f <= 6; ++f) s.set_goal7(g_gx, g_gy, f, 0);
  else
    s.set_goal1(g_gx, g_gy, 0);
  s.cilx = g_gx;
  s.cily = g_gy;
  s.bestmvpts = 25;
}
void ini1(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearch1(s);
  mark_goal(s, false);
  ai::store_start1(s, u);
}
void ini7(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearch7(s);
  mark_goal(s, true);
  ai::store_start7(s, u);
}
void iniSpec(ai::tsearch& s, TKQUnit& u) {
  ai::clrsearchSpec(s);
  mark_goal(s, true);
  ai::store_startSpec(s, u);
}

// 400 rows of 321 hexes: width + rows / 2 = 521.
void make_max_map() {
  foundation::init_rand(1);
  for (int k = 1; k <= 20; ++k) nartab[k] = kStartNartab[k - 1];
  mikrodat_init();
  init_side_fog();
  defml.search_min_plan = 65536;
  map_create(321, 400);
  for (std::int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
    for (std::int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
      nodes[ny][nx].trava1 = static_cast<std::uint8_t>((nx * 7 + ny * 3) & 7);
      nodes[ny][nx].trava2 = 0;
    }
  nastav_vsechno();
  // Walls across the rows every 40 columns, with a gap every 60 rows.
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t c = 40; c < 321; c += 40) {
      if ((y + c) % 60 < 4) continue;
      const std::int32_t x = map->hminx[y] + c;
      if (valid_hex(x, y)) hexes[y][x].blokovano |= 15;
    }
  ai::UMikroSearchInit();
}

template <class T>
void run(benchmark::State& state, int size, int movement) {
  make_max_map();
  const std::int32_t y = 200, x0 = map->hminx[y] + 20;
  const std::int32_t span = static_cast<std::int32_t>(state.range(0));
  auto unit = std::make_unique<T>();
  simulation::tukol task;
  task.druh = 'M';
  unit->ukol = &task;
  unit->xs = x0;
  unit->ys = y;
  unit->velikost = static_cast<std::uint8_t>(size);
  unit->nervozita = 100;
  if (auto* v = as_vehicle(unit.get())) {
    v->typ_pohybu = static_cast<std::uint8_t>(movement);
    v->smer = 1;
  }
  g_gx = task.cilxs = x0 + span;
  g_gy = task.cilys = y;
  const ai::tgoal_setup setup = size <= 2 ? ini1 : movement == pohyb_specialni_kola ? iniSpec : ini7;
  std::int64_t steps = 0;
  if (ai::hledej_cestu(*unit, 32000, setup) <= 0 || ai::search.expired) {
    state.SkipWithError(ai::search.expired ? "the step limit ends the search" : "the goal is not reached");
    unit->ukol = nullptr;
    map_kill(map);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ai::hledej_cestu(*unit, 32000, setup));
    steps += ai::search.testkroky;
  }
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));

  bench_astar::tastar a;
  using clock = std::chrono::steady_clock;
  double ours_s = 0, astar_s = 0;
  std::int64_t ours_steps = 0, astar_steps = 0;
  const int rounds = static_cast<int>(std::min<std::int64_t>(state.iterations(), 200));
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = clock::now();
    benchmark::DoNotOptimize(ai::hledej_cestu(*unit, 32000, setup));
    const auto t1 = clock::now();
    ours_steps += ai::expansions(ai::search);
    std::int32_t best = 0;
    astar_steps += bench_astar::astar(a, *unit, size > 2, best);
    const auto t2 = clock::now();
    benchmark::DoNotOptimize(best);
    ours_s += std::chrono::duration<double>(t1 - t0).count();
    astar_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double ours = ours_s > 0 ? double(ours_steps) / ours_s : 0;
  const double theirs = astar_s > 0 ? double(astar_steps) / astar_s : 0;
  state.counters["ours_exp_per_s"] = ours;
  state.counters["astar_exp_per_s"] = theirs;
  state.counters["rate_ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["ours_exp"] = rounds > 0 ? double(ours_steps) / rounds : 0;
  state.counters["astar_exp"] = rounds > 0 ? double(astar_steps) / rounds : 0;
  unit->ukol = nullptr;
  map_kill(map);
}

void BM_PathSearchPerson(benchmark::State& state) { run<TKQHuman>(state, 1, 0); }
BENCHMARK(BM_PathSearchPerson)->Arg(30)->Arg(110)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_PathSearchVehicle7(benchmark::State& state) {
  run<TKQVehicle>(state, 3, movement_Tracked);
}
BENCHMARK(BM_PathSearchVehicle7)->Arg(30)->Arg(110)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_PathSearchVehicleSpec(benchmark::State& state) {
  run<TKQVehicle>(state, 3, pohyb_specialni_kola);
}
BENCHMARK(BM_PathSearchVehicleSpec)->Arg(30)->Arg(110)->Arg(150)->Unit(benchmark::kMicrosecond);

}  // namespace
