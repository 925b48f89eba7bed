// Minimap refreshes of the greatest map (321 x 400 hexes, hills, rocks and
// water, made by the scenario kit with the game's rules) with 1,000 units
// of two hostile sides, each against the game tick of the same scene in
// the same run: the counter "ticks" is a refresh's time in game ticks.
//
//   BM_Tick             the baseline: one DoGameTick of the scene
//   BM_FullRefresh      a frame whose full redraw is due (more than 500 ms
//                       since the last): terrain colours of every hex, every
//                       hex drawn, the overlay passes, the screen copy
//   BM_RedrawOnly       the same redraw with the terrain colours still fresh
//                       (a redraw within 250 ms of the last terrain pass)
//   BM_IdleFrame        a frame with nothing due
//
//   build/bench/bench_minimap
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "drawing/u_minimap.h"
#include "foundation/timesource.h"
#include "simulation/ugame.h"
#include "bench/in_ticks.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

constexpr std::int32_t kWidth = 321, kHeight = 400;  // the greatest map: width + height / 2 = 521
constexpr std::int32_t kUnits = 1000;

// The scene: riflemen of sides 1 and 2 in the left and right thirds, fog on
// with the player's side watching.
struct Scene {
  zarn_testing::Scenario s{{.width = kWidth, .height = kHeight, .seed = 5, .relief = 4, .obstacles = true}};
  foundation::TManualTimeSource clock{100000};

  Scene() {
    std::mt19937 rng(17);
    for (std::int32_t k = 0, made = 0; made < kUnits && k < 20 * kUnits; ++k) {
      const int side = 1 + made % 2;
      const std::int32_t y = std::uniform_int_distribution<std::int32_t>(6, kHeight - 7)(rng);
      const std::int32_t x0 = world::map->hminx[y] + (side == 1 ? 6 : 2 * kWidth / 3);
      const std::int32_t x = std::uniform_int_distribution<std::int32_t>(x0, x0 + kWidth / 3 - 8)(rng);
      if (world::unit_at(x, y) != nullptr) continue;
      try {
        s.add_one("human " + std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y) + " class 1");
        ++made;
      } catch (const std::exception&) {
        // a blocked hex: another one
      }
    }
    s.run(5);
    world::druh_fogu = 0;
    foundation::SetGameTimeSource(&clock);
    drawing::init_minimap32();
    drawing::reset_minimap32();
    drawing::draw_minimap32(false);
  }
  ~Scene() {
    drawing::close_minimap32();
    foundation::SetGameTimeSource(nullptr);
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

TickMeter& meter() {
  static TickMeter m([] { scene().s.run(1); });
  return m;
}

void BM_Tick(benchmark::State& state) {
  meter().measure(state);
  state.counters["units"] = double(world::njednotek);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

void BM_FullRefresh(benchmark::State& state) {
  Scene& sc = scene();
  meter().run(state, [&] {
    sc.clock.Advance(501);
    benchmark::DoNotOptimize(drawing::draw_minimap32(false));
  });
  state.counters["scale"] = drawing::u_minimap::minimap_scale;
}
BENCHMARK(BM_FullRefresh)->Unit(benchmark::kMillisecond);

void BM_RedrawOnly(benchmark::State& state) {
  Scene& sc = scene();
  meter().run(state, [&] {
    sc.clock.Advance(501);
    drawing::u_minimap::LastPrepareMinimap = std::int64_t(sc.clock.Now);
    benchmark::DoNotOptimize(drawing::draw_minimap32(false));
  });
}
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  Scene& sc = scene();
  sc.clock.Advance(501);
  drawing::draw_minimap32(false);
  meter().run(state, [&] { benchmark::DoNotOptimize(drawing::draw_minimap32(false)); });
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
