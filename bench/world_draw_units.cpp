// Frames of the world drawing in a 1920 x 1080 view full of moving and
// fighting people, drawn with the game's own pictures through the client's
// view, each against one copy of the whole 565 layer measured in the same
// run: the counter "copies" is a frame's time in copies of the layer.
//
//   BM_CopyLayer565   the baseline: memcpy of the layer
//   BM_UnitsFrame/N   one frame (draw_prepare) after a game tick of N
//                     riflemen and rocketeers of two sides in view (500 and
//                     2,000) who march across at each other and fight; the
//                     tick is not timed.  "moving" and "firing" count the
//                     people walking and firing (means over the frames),
//                     "redrawn" is the share of the view repainted
//   BM_UnitsWholeFrame/N  the same with the whole view repainted
//
// The pictures come from the game folder of a built tree: ZARN_HOME, else
// this build's game folder (the scenario's rules: ZARN_SCENARIO_DATA).
//
//   build/bench/bench_world_draw_units
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/in_copies.h"
#include "content/tests/client_drawing.h"
#include "drawing/u_draw.h"
#include "foundation/global.h"
#include "foundation/pakhelpers.h"
#include "pictures/u_drawdat.h"
#include "pictures/ugr.h"
#include "pictures/upalreg.h"
#include "platform/fs.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace {

constexpr std::int32_t kMapW = 100, kMapH = 70;

std::string game_folder() {
  const char* home = std::getenv("ZARN_HOME");
  return home != nullptr ? home : std::string(ZARN_BINARY_DIR) + "/game";
}

// Two armies of n / 2 each in the rows of the view, side 1 on the left,
// side 2 on the right, their fronts 8 hexes apart, every tenth a
// rocketeer, sent across through each other.
struct Battle {
  std::unique_ptr<zarn_testing::Scenario> s;
  std::int32_t clock = 1000;

  explicit Battle(std::int32_t n) {
    world::set_view(nullptr);
    s = std::make_unique<zarn_testing::Scenario>(
        zarn_testing::Scenario::Setup{.width = kMapW, .height = kMapH, .seed = 9, .relief = 2});
    platform::set_game_dir(game_folder());
    foundation::PakExeDir = foundation::AddBackSlash(foundation::PakGamePath(game_folder()));
    foundation::PixForm565 = true;
    pictures::upalreg_init();
    pictures::init_gr();
    zarn_content_testing::hand_to_client_view(bench_copies::kWidth, bench_copies::kHeight, 300, 150);
    constexpr std::int32_t kRows = 50;
    const std::int32_t per_row = std::max(1, n / (2 * kRows));
    std::vector<std::int32_t> army[3];
    for (std::int32_t side = 1; side <= 2; ++side)
      for (std::int32_t r = 0; r < kRows; ++r)
        for (std::int32_t k = 0; k < per_row; ++k) {
          const std::int32_t y = 12 + r, column = side == 1 ? 29 - k : 38 + k;
          const std::string cls = (r + k) % 10 == 0 ? "9" : "1";
          world::TKQUnit* u = s->add_one("human " + std::to_string(side) + " at " +
                                         std::to_string(column + (y + 1) / 2) + "," + std::to_string(y) +
                                         " class " + cls + (side == 2 ? " nation 2" : ""));
          army[side].push_back(u->cislo);
        }
    // Row by row, a row a tick, each row to the far side of the map.
    for (std::int32_t side = 1; side <= 2; ++side)
      for (std::int32_t r = 0; r < kRows; ++r) {
        const std::int32_t y = 12 + r, column = side == 1 ? 90 : 8;
        const auto first = army[side].begin() + r * per_row;
        s->order(2 + r, '>', 'M', std::vector<std::int32_t>(first, first + per_row),
                 zarn_testing::TestWorld::to_hex(column + (y + 1) / 2, y));
      }
    for (std::int32_t t = 0; t < 30; ++t) step();
  }
  ~Battle() {
    zarn_content_testing::close_client_drawing();
    s.reset();
    world::set_view(nullptr);
    pictures::close_gr();
  }
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  void tick() { s->run(1); }
  void frame() {
    world::time_tick = ++clock;
    drawing::draw_prepare(false);
  }
  void step() {
    tick();
    frame();
  }
  // People walking a step, and people firing or about to.
  static std::int32_t moving() {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= world::njednotek; ++i)
      if (const world::TKQUnit* u = world::jednotky[i]; u != nullptr && u->activity >= 1 && u->activity <= 6) ++k;
    return k;
  }
  static std::int32_t firing() {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= world::njednotek; ++i)
      if (const world::TKQHuman* h = world::as_human(world::jednotky[i]); h != nullptr && (h->chce_strilet || h->kdystrilel > 0))
        ++k;
    return k;
  }
  std::int32_t units() const {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= world::njednotek; ++i) k += world::jednotky[i] != nullptr ? 1 : 0;
    return k;
  }
};

void BM_CopyLayer565(benchmark::State& state) { bench_copies::copy_layer_565(state); }
BENCHMARK(BM_CopyLayer565);

// One frame after a tick, timed alone; `whole` has the view repainted.
void units_frame(benchmark::State& state, bool whole) {
  Battle b(std::int32_t(state.range(0)));
  const double copy = bench_copies::copy_seconds();
  double frames = 0, moving = 0, firing = 0, redrawn = 0;
  for (auto _ : state) {
    b.tick();
    if (whole) drawing::draw_repaint();
    const auto t0 = std::chrono::steady_clock::now();
    b.frame();
    benchmark::ClobberMemory();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took);
    frames += took;
    moving += Battle::moving();
    firing += Battle::firing();
    redrawn += pictures::redrawsize;
  }
  const double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["copies"] = frames / n / copy;
  state.counters["ms"] = frames / n * 1000;
  state.counters["units"] = double(b.units());
  state.counters["moving"] = moving / n;
  state.counters["firing"] = firing / n;
  state.counters["redrawn"] = redrawn / n / (double(bench_copies::kWidth) * bench_copies::kHeight);
}
void BM_UnitsFrame(benchmark::State& state) { units_frame(state, false); }
BENCHMARK(BM_UnitsFrame)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
void BM_UnitsWholeFrame(benchmark::State& state) { units_frame(state, true); }
BENCHMARK(BM_UnitsWholeFrame)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
