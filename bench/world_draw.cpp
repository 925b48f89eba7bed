// Frames of the world drawing in a 1920 x 1080 view, each against one copy
// of the whole 565 layer (memcpy of its bytes) measured in the same run:
// the counter "copies" is a frame's time in copies of the layer.
//
//   BM_CopyLayer565      the baseline: memcpy of the layer
//   BM_ScrollBy8         a frame after an 8-pixel move: ground and final
//                        layer scrolled, the uncovered strip drawn again
//   BM_FullRedraw        a frame with the whole view drawn again
//   BM_IdleFrame         a frame without a move or a change
//   BM_IdleFrameAnimated a frame without a move while 500 or 2,000 people
//                        walk: every one shows its next step, so its old
//                        and new rectangles are drawn again
//   BM_SectorFogChange   one hex's fog change queued and its sectors taken
//                        back, as the object layer takes them each frame
//   BM_SectorsInit       the sector grid of the largest map (321 x 400 hexes),
//                        built once when its units load
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/in_copies.h"
#include "drawing/u_draw.h"
#include "drawing/u_ground.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "pictures/regpic.h"
#include "pictures/tests/sprite_sets.h"
#include "pictures/u_layer.h"
#include "pictures/u_rp.h"
#include "pictures/ugr.h"
#include "pictures/u_drawdat.h"
#include "pictures/upalreg.h"
#include "simulation/unewcin_clovek.h"
#include "testing/scenario.h"
#include "world/udatstr_globals.h"
#include "world/hexgeom.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"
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

// People walking over the view: a body of 24 x 40 pixels and a shadow in
// memory, every person in sight, one step in place repeated.
class Walkers {
 public:
  explicit Walkers(std::int32_t n) {
    saved_class_ = world::defhumans.classes[1];
    world::tdefclass& c = world::defhumans.classes[1];
    c.class_type = world::classtype_soldier;
    c.defined[1][1] = true;
    c.anim_count = kAnimCount;
    body_ = pictures_testing::make_set('Z', 6 * kAnimCount, 24, 40, 20);
    shadow_ = pictures_testing::make_set('S', 6 * kAnimCount, 24, 6);
    pictures::pg_lidi[1][1][1] = body_.get();
    pictures::pg_lidi_stin[1][1][1] = shadow_.get();
    // Every hex of the view in turn, spread evenly over it.
    std::vector<std::pair<std::int32_t, std::int32_t>> hexes;
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) {
        std::int32_t px = 0, py = 0;
        world::hex_coordinates(x, y, px, py);
        if (px >= world::mvr.x + 20 && px < world::mvr.x + kWidth - 20 && py >= world::mvr.y + 50 &&
            py < world::mvr.y + kHeight - 10)
          hexes.emplace_back(x, y);
      }
    const std::size_t stride = std::max<std::size_t>(1, hexes.size() / std::size_t(n));
    for (std::int32_t i = 0; i < n && std::size_t(i) * stride < hexes.size(); ++i) {
      auto h = std::make_unique<world::TKQHuman>();
      h->narod = h->povolani = h->pohlavi = 1;
      h->FTyp = world::typ_human;
      h->placed = true;
      std::tie(h->xs, h->ys) = hexes[std::size_t(i) * stride];
      h->telopal = &pal_;
      h->AktivniUtok = 1;
      h->kdokolikvidi[world::ktery_fog] = 1;
      h->activity = 2;
      h->smer = std::uint8_t(i % 6);
      h->faze = 1 + i % 4;
      h->nfazi = 4;
      h->draw_rp = new pictures::TRegPic(h.get(), "clovek ");
      h->draw_old_rp = new pictures::TRegPic(h.get(), "clovek ");
      h->novacinnost = true;
      simulation::draw_cloveknewcin(*h);
      world::jednotky[i + 1] = h.get();
      people_.push_back(std::move(h));
    }
    world::njednotek = std::int32_t(people_.size());
  }
  Walkers(const Walkers&) = delete;
  Walkers& operator=(const Walkers&) = delete;
  ~Walkers() {
    for (std::size_t i = 0; i < people_.size(); ++i) {
      world::jednotky[std::int32_t(i) + 1] = nullptr;
      pictures::FreeRegPic(people_[i]->draw_rp);
      pictures::FreeRegPic(people_[i]->draw_old_rp);
    }
    world::njednotek = 0;
    pictures::pg_lidi[1][1][1] = nullptr;
    pictures::pg_lidi_stin[1][1][1] = nullptr;
    world::defhumans.classes[1] = saved_class_;
  }
  // Everyone one phase further on the step.
  void step() {
    for (auto& h : people_) {
      h->faze = h->faze % h->nfazi + 1;
      if (h->faze == 1) h->leva_noha = !h->leva_noha;
    }
  }
  std::size_t size() const { return people_.size(); }

 private:
  static constexpr std::int32_t kAnimCount = 90;
  world::tdefclass saved_class_;
  pictures::tpal pal_ = pictures_testing::palette(0x1000);
  std::unique_ptr<pictures::TPicSet> body_, shadow_;
  std::vector<std::unique_ptr<world::TKQHuman>> people_;
};

void BM_IdleFrameAnimated(benchmark::State& state) {
  World w;
  Walkers people(std::int32_t(state.range(0)));
  drawing::draw_prepare(false);
  run_in_copies(state, [&] {
    people.step();
    drawing::draw_prepare(false);
  });
  state.counters["people"] = double(people.size());
  state.counters["rects"] = double(pictures::rects);
}
BENCHMARK(BM_IdleFrameAnimated)->Arg(500)->Arg(2000);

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
