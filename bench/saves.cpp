// Saving and loading the map state stream of a map of the greatest size
// (321 x 400 hexes, hills, made by the scenario kit with the game's rules)
// with 1,000 and 5,000 units of two sides, riflemen and cannon vehicles
// that have walked for a while (so they carry tasks and paths):
//
//   SaveMap_bin2   save_map of the binary form a saved game holds, into memory
//   SaveMap_txt    the text form the mission editor writes
//   LoadMap_bin2   load_map of that stream into an empty world: the sections,
//                  the references and the rebuilt world (update_all)
//   LoadMap_txt    the same from the text form
//
// Each reports the stream's size (bytes counter) and fits the cost to the
// number of units.
//
//   build/bench/bench_saves --benchmark_filter=bin2
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "saves/umapstream.h"
#include "simulation/ugame.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kWidth = 321, kHeight = 400, kMargin = 5;

// Units of sides 1 and 2 alternately, each side in its own half, three in
// ten cannon vehicles first; every group of 40 ordered a few hexes on.
bool populate(Scenario& s, std::int32_t units) {
  std::mt19937 rng(std::uint32_t(units) * 13 + 1);
  for (std::int32_t k = 0; k < units; ++k) {
    const bool vehicle = k < units - units * 7 / 10;
    const int side = 1 + k % 2;
    bool made = false;
    for (int attempt = 0; attempt < 200 && !made; ++attempt) {
      const std::int32_t y = std::uniform_int_distribution<std::int32_t>(kMargin, kHeight - kMargin - 1)(rng);
      const std::int32_t half = (map->hmaxx[y] - map->hminx[y]) / 2;
      const std::int32_t lo = map->hminx[y] + (side == 1 ? kMargin : half + 2);
      const std::int32_t hi = side == 1 ? map->hminx[y] + half - 2 : map->hmaxx[y] - kMargin;
      const std::int32_t x = std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
      if (unit_at(x, y) != nullptr) continue;
      const std::string at = std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y);
      try {
        s.add_one(vehicle ? "vehicle " + at + " chassis 3 engine 1 control 3 weapon 5"
                          : "human " + at + " class 1 nation " + std::to_string(side));
        made = true;
      } catch (const std::exception&) {
        // the creation check refused the hex: another one
      }
    }
    if (!made) return false;
  }
  std::vector<std::int32_t> group;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    if (jednotky[n] == nullptr) continue;
    group.push_back(n);
    if (group.size() == 40 || n == njednotek) {
      const TKQUnit* first = jednotky[group.front()];
      s.order(1, '>', 'M', group, TestWorld::to_hex(first->xs + (first->strana == 1 ? 6 : -6), first->ys));
      group.clear();
    }
  }
  return true;
}

// The scene made once per size and form: 30 ticks played, then the stream.
struct World {
  std::unique_ptr<Scenario> game;
  saves::MapBytes bytes;
};

bool make_world(World& w, std::int32_t units, const char* form) {
  w.game = std::make_unique<Scenario>(Scenario::Setup{.width = kWidth, .height = kHeight, .seed = 11, .relief = 3});
  if (!populate(*w.game, units)) return false;
  w.game->run(30);
  w.bytes = saves::save_map_bytes(form);
  return true;
}

void save_map(benchmark::State& state, const char* form) {
  World w;
  if (!make_world(w, std::int32_t(state.range(0)), form)) {
    state.SkipWithError("no room on the map for the units");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const saves::MapBytes out = saves::save_map_bytes(form);
    bytes = out.stream.size() + out.nodes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.SetComplexityN(state.range(0));
}

void load_map(benchmark::State& state, const char* form) {
  World w;
  if (!make_world(w, std::int32_t(state.range(0)), form)) {
    state.SkipWithError("no room on the map for the units");
    return;
  }
  const std::size_t bytes = w.bytes.stream.size() + w.bytes.nodes.size();
  for (auto _ : state) {
    state.PauseTiming();
    destroy_game_structures();
    simulation::InitBefore();
    state.ResumeTiming();
    saves::load_map_bytes(form, w.bytes);
  }
  std::int32_t units = 0;
  for (std::int32_t n = 1; n <= njednotek; ++n) units += jednotky[n] != nullptr;
  state.counters["units"] = double(units);
  state.counters["bytes"] = double(bytes);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.SetComplexityN(state.range(0));
}

void BM_SaveMap_bin2(benchmark::State& s) { save_map(s, "map.bin2"); }
void BM_SaveMap_txt(benchmark::State& s) { save_map(s, "map.txt"); }
void BM_LoadMap_bin2(benchmark::State& s) { load_map(s, "map.bin2"); }
void BM_LoadMap_txt(benchmark::State& s) { load_map(s, "map.txt"); }

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
}
BENCHMARK(BM_SaveMap_bin2)->Apply(sizes);
BENCHMARK(BM_SaveMap_txt)->Apply(sizes);
BENCHMARK(BM_LoadMap_bin2)->Apply(sizes);
BENCHMARK(BM_LoadMap_txt)->Apply(sizes);

}  // namespace
