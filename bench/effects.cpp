// The projectile and explosion effects with all 30,000 projectile slots of
// which 2,000 fly (every 15th; rockets with trails, shells, bolts and
// flames) and 60 explosions, each against the game tick of the same scene
// in the same run: the counter "ticks" is a step's time in game ticks.
//
//   BM_Tick          the baseline: one DoGameTick of the scene (200 riflemen
//                    of two sides; the projectiles' flight is part of it)
//   BM_EffectsTick   the effects' step of one tick: the flight of every
//                    slot (strely_tick) and the explosions' pictures
//   BM_EffectsFrame  one frame of the effects in a 1920 x 1080 view: the
//                    overlay's projectiles and explosions drawn with the
//                    game's own pictures, saved under and put back
//
// The pictures come from the game folder of a built tree: ZARN_HOME, else
// this build's game folder (the scenario's rules: ZARN_SCENARIO_DATA).
//
//   build/bench/bench_effects
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "drawing/u_overlay.h"
#include "drawing/u_strely2.h"
#include "drawing/u_vybuch.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "platform/fs.h"
#include "simulation/gameengine.h"
#include "simulation/ustrely.h"
#include "bench/in_ticks.h"
#include "testing/scenario.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

namespace {

constexpr std::int32_t kWidth = 80, kHeight = 60;
constexpr std::int32_t kLive = 2000, kEvery = simulation::kMaxStrely / kLive;
constexpr std::int32_t kViewW = 1920, kViewH = 1080;

std::string game_folder() {
  const char* home = std::getenv("ZARN_HOME");
  return home != nullptr ? home : std::string(ZARN_BINARY_DIR) + "/game";
}

struct Scene {
  zarn_testing::Scenario s{{.width = kWidth, .height = kHeight, .seed = 5, .relief = 2}};
  pictures::player layer = nullptr;

  Scene() {
    for (std::int32_t i = 0; i < 200; ++i) {
      const int side = 1 + i % 2;
      const std::int32_t y = 6 + (i / 2) % 48, x = world::map->hminx[y] + (side == 1 ? 8 : 60) + (i / 96) * 2;
      try {
        s.add_one("human " + std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y) + " class 1");
      } catch (const std::exception&) {
        // a blocked hex: one fewer
      }
    }
    s.run(5);
    // The pictures of the game folder.
    platform::set_game_dir(game_folder());
    foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(game_folder()));
    foundation::PixForm565 = true;
    foundation::GamePak->AddPakFile("data5", false, -1);
    pictures::upalreg_init();
    pictures::init_gr();
    world::mvr = {};
    world::mvr.dx = world::mvr.idx = kViewW;
    world::mvr.dy = world::mvr.idy = kViewH;
    layer = pictures::create_zlayer(kViewW, kViewH, "bench effects");
    drawing::anim_init();
    fill();
  }
  ~Scene() {
    drawing::anim_close();
    pictures::kill_layer(layer);
    pictures::close_gr();
  }

  // 2,000 long flights across the view and 60 explosions on its hexes.
  static void fill() {
    static constexpr std::int32_t modes[] = {1, 2, 3, 5, 7, 8, 9, 4};
    simulation::strely_init();
    for (std::int32_t n = 0; n < kLive; ++n) {
      simulation::TStrela& t = simulation::strely[std::size_t(n * kEvery)];
      const std::int32_t x0 = (n * 37) % kViewW, y0 = (n * 53) % kViewH;
      t.set_new(x0, y0, true, n % 9, modes[n % 8], simulation::tick + 1000000, simulation::tick - 10, 30, 30,
                (y0 + 400) % kViewH, (x0 + 700) % kViewW, 30);
      t.valid = true;
    }
    drawing::vybuch_clear();
    for (std::int32_t k = 0; k < 60; ++k)
      drawing::vybuch_load_storenew({8 + k % 40, 6 + k / 40 * 10, std::uint8_t(k % 7), 1 + k % 12, 3, std::uint8_t(k % 3)});
    simulation::strely_tick();  // positions and trails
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

std::int32_t live() {
  std::int32_t n = 0;
  for (const simulation::TStrela& t : simulation::strely) n += t.valid;
  return n;
}

void BM_Tick(benchmark::State& state) {
  meter().measure(state);
  state.counters["units"] = double(world::njednotek);
  state.counters["live"] = double(live());
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMillisecond);

void BM_EffectsTick(benchmark::State& state) {
  scene();
  meter().run(state, [&] {
    ++simulation::tick;
    simulation::strely_tick();
    drawing::anim_tick();
  });
  state.counters["live"] = double(live());
  Scene::fill();
}
BENCHMARK(BM_EffectsTick)->Unit(benchmark::kMicrosecond);

void BM_EffectsFrame(benchmark::State& state) {
  Scene& sc = scene();
  meter().run(state, [&] {
    drawing::anim_undo();
    drawing::anim_prepare(sc.layer);
  });
  state.counters["rects"] = double(drawing::overlay_store()->RectCount());
  state.counters["live"] = double(live());
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
