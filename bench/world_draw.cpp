// Frames of the world drawing in a 1920 x 1080 view, each against one copy
// of the whole 565 layer (memcpy of its bytes) measured in the same run:
// the counter "copies" is a frame's time in copies of the layer.
//
//   BM_CopyLayer565      the baseline: memcpy of the layer
//   BM_ScrollBy8         a frame after an 8-pixel move: ground and final
//                        layer scrolled, the uncovered strip drawn again
//   BM_FullRedraw        a frame with the whole view drawn again
//   BM_IdleFrame         a frame without a move or a change
//   BM_SectorFogChange   one hex's fog change queued and its sectors taken
//                        back, as the object layer takes them each frame
//   BM_SectorsInit       the sector grid of the largest map (321 x 400 hexes),
//                        built once when its units load
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "bench/in_copies.h"
#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "pictures/u_layer.h"
#include "pictures/upalreg.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/u_map.h"

namespace {

using namespace pictures;

using bench_copies::kHeight;
using bench_copies::kWidth;
using bench_copies::run_in_copies;

// A generated map wide and tall enough for the view to move, its ground
// the overview picture of its terrain, fog bands across it, and the
// drawing set up with the first frame drawn.
struct World {
  World() {
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    world::map_create(160, 120);
    zarn_testing::generate_terrain({.seed = 3, .relief = 3});
    for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = 0x203040 * t + 0x10;
    world::druh_fogu = 0;
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
        world::hexes[y][x].draw_fog = std::uint8_t(1 << ((x / 9) % 3));
    world::mvr = world::tmapviewrect{};
    world::mvr.dx = kWidth;
    world::mvr.dy = kHeight;
    world::mvr.x = 600;
    world::mvr.y = 400;
    drawing::draw_init();
    drawing::sectors_update();
    drawing::draw_initmap();
    drawing::ground_set_image_mode(true);
    drawing::draw_prepare(false);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World() {
    drawing::ground_set_image_mode(false);
    drawing::draw_closemap();
    drawing::draw_close();
    world::map_kill(world::map);
    world::druh_fogu = 2;
  }
};

void BM_CopyLayer565(benchmark::State& state) { bench_copies::copy_layer_565(state); }
BENCHMARK(BM_CopyLayer565);

void BM_ScrollBy8(benchmark::State& state) {
  World w;
  std::int32_t step = 8;
  run_in_copies(state, [&] {
    world::mvr.x += step;
    drawing::draw_prepare(false);
    step = -step;
  });
}
BENCHMARK(BM_ScrollBy8);

void BM_FullRedraw(benchmark::State& state) {
  World w;
  run_in_copies(state, [&] {
    drawing::draw_repaint();
    drawing::draw_prepare(false);
  });
}
BENCHMARK(BM_FullRedraw);

void BM_IdleFrame(benchmark::State& state) {
  World w;
  run_in_copies(state, [&] { drawing::draw_prepare(false); });
}
BENCHMARK(BM_IdleFrame);

void BM_SectorFogChange(benchmark::State& state) {
  World w;
  std::uint8_t fog = 1;
  run_in_copies(state, [&] {
    drawing::sectors_set_zobrfog(40, 30, std::uint8_t(0x80 | fog));
    fog = fog == 1 ? 2 : 1;
    world::TRect r;
    std::uint8_t bits = 0;
    bool full = false;
    while (drawing::sectors_get_ground_to_draw(r, bits, full)) benchmark::DoNotOptimize(r);
  });
}
BENCHMARK(BM_SectorFogChange);

void BM_SectorsInit(benchmark::State& state) {
  world::map_create(321, 400);
  run_in_copies(state, [&] { drawing::sectors_update(); });
  drawing::sectors_close();
  world::map_kill(world::map);
}
BENCHMARK(BM_SectorsInit)->Unit(benchmark::kMillisecond);

}  // namespace
