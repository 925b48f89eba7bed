// Time-lapser and contamination particles: their life, where they appear,
// the full table and the saved form; the teleport warps.
#include "drawing/u_lapser.h"

#include <gtest/gtest.h>

#include <memory>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_overlay.h"
#include "drawing/u_warp.h"
#include "foundation/exception.h"
#include "pictures/ugr.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/usight.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

// The 24 x 20 map seen (fog class 0) everywhere, fog on, a lapser set of
// 5 pictures and a contamination set of 3.
class Particles : public ObjScene {
 protected:
  // The view starts left of and above the map and the layer is large, so that particles on the map
  // can all be counted as drawn. One set of each kind is registered, at index 0.
  Particles() {
    world::mvr.x = -200;
    world::mvr.y = -100;
    anim_init();
    layer_ = pic::create_zlayer(1000, 600, "particles test");
    lapser_set_ = make_set('S', 5, 2, 2);
    vevcont_set_ = make_set('S', 3, 2, 2);
    pic::pg_lapser[0] = lapser_set_.get();
    pic::pg_vevcont[0] = vevcont_set_.get();
    pic::nlapser_gma = pic::nvevcont_gma = 1;
    world::druh_fogu = 0;
    each_hex([](world::thex& h) { h.draw_fog = 1; });
  }
  ~Particles() override {
    simulation::clear_attacks();
    // The globals hold bare pointers to the sets, so they are cleared before the members free
    // them.
    pic::pg_lapser[0] = pic::pg_vevcont[0] = nullptr;
    pic::nlapser_gma = pic::nvevcont_gma = 0;
    world::druh_fogu = 2;
    anim_close();
    pic::kill_layer(layer_);
  }

  // Calls f on each hex of the map. Each row has its own first and last column, and the hex table
  // is indexed by row first.
  template <class F>
  static void each_hex(F f) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x)
        f(world::hexes[y][x]);
  }

  std::int32_t drawn() { return overlay_items_of_a_frame(layer_); }

  pic::player layer_ = nullptr;
  std::unique_ptr<pic::TPicSet> lapser_set_, vevcont_set_;
};

const tstars& lapsers() { return u_lapser::lapser; }

TEST_F(Particles, ALapserParticleLivesTwentyTicksOnAShiftedHex) {
  // With the count set on each hex one tick is enough for some births, and particles born together
  // share the same life.
  each_hex([](world::thex& h) { h.TimeShiftingCount = 1; });
  lapser_tick();
  const std::int32_t n = lapsers().nstars;
  ASSERT_GT(n, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const tstar& s = lapsers().stars[std::size_t(i)];
    // Each of the 5 pictures lasts four ticks and the life counts down from 19, so the picture is
    // life / 4 + 1.
    EXPECT_EQ(s.frame, 4 * 5 - 1);
    EXPECT_EQ(s.sada, 0);
    std::int32_t x = 0, y = 0;
    world::hex_coordinates(s.hex_x, s.hex_y, x, y);
    EXPECT_EQ(s.draw_x, x);
    EXPECT_EQ(s.draw_y, y);
  }
  // Clearing the count stops further births, so the number stays at n until the whole group
  // expires.
  each_hex([](world::thex& h) { h.TimeShiftingCount = 0; });
  // Drawn on 20 ticks with life 19 .. 0 (pictures 5, 5, 5, 5, 4, ... 1),
  // removed on the 21st.
  for (std::int32_t life = 19; life >= 0; --life) {
    ASSERT_EQ(lapsers().nstars, n) << "life " << life;
    EXPECT_EQ(lapsers().stars[0].frame, life);
    EXPECT_EQ(drawn(), n);
    lapser_tick();
  }
  EXPECT_EQ(lapsers().nstars, 0);
}

TEST_F(Particles, TheShimmerNeedsAStrongShiftOrAFieldAndNoFog) {
  // Each measurement starts from an empty table. Ten ticks are fewer than the 20 a particle lives,
  // so whatever was born is still there to be counted.
  auto after = [](int ticks) {
    lapser_clear();
    for (int i = 0; i < ticks; ++i) lapser_tick();
    return lapsers().nstars;
  };
  // The limit itself counts as strong enough: one below gives nothing, the exact value gives
  // particles.
  each_hex([](world::thex& h) { h.TimeShifting = std::int16_t(world::TimeLapser_MinLimit - 1); });
  EXPECT_EQ(after(10), 0);
  each_hex([](world::thex& h) { h.TimeShifting = std::int16_t(world::TimeLapser_MinLimit); });
  EXPECT_GT(after(10), 0);
  each_hex([](world::thex& h) { h.draw_fog = 2; });  // seen before
  EXPECT_EQ(after(10), 0);
  // The hexes still hold fog 2 here; with fog off that value no longer matters.
  world::druh_fogu = 2;  // fog off
  EXPECT_GT(after(10), 0);
  pic::nlapser_gma = 0;  // no pictures: nothing
  EXPECT_EQ(after(10), 0);
}

TEST_F(Particles, AFullTableTakesNoNewParticlesUntilSomeExpire) {
  each_hex([](world::thex& h) { h.TimeShiftingCount = 1; });
  // Stored particles have life 3, unlike the 19 of a new one, so a birth that slipped into the
  // full table would show in the loop below.
  for (int i = 0; i < 301; ++i) lapser_load_store(i, 7, 0, 3);
  ASSERT_EQ(lapsers().nstars, kMaxStars);
  for (int t = 0; t < 3; ++t) {
    lapser_tick();
    ASSERT_EQ(lapsers().nstars, kMaxStars);
    for (const tstar& s : lapsers().stars) ASSERT_EQ(s.frame, 2 - t);
  }
  // Lives stand at 0 now. This one tick frees the places first and then fills some of them, so
  // everything left has life 19.
  lapser_tick();  // all expire, new ones come
  ASSERT_GT(lapsers().nstars, 0);
  ASSERT_LT(lapsers().nstars, kMaxStars);
  for (std::int32_t i = 0; i < lapsers().nstars; ++i) EXPECT_EQ(lapsers().stars[std::size_t(i)].frame, 19);
}

TEST_F(Particles, TheSavedFormGivesPositionSetAndLife) {
  // Set 7 and life 255 are the highest values taken. The place may lie off the map, and the set is
  // accepted although the fixture has pictures only for set 0.
  lapser_load_store(-30, 400, 7, 255);
  lapser_load_store(1, 2, 8, 3);    // no set 8
  lapser_load_store(1, 2, -1, 3);
  lapser_load_store(1, 2, 0, 256);  // life past a byte
  ASSERT_EQ(lapser_save_getn(), 1);
  std::int32_t x = 0, y = 0, s = 0, f = 0;
  lapser_save_getone(0, x, y, s, f);
  EXPECT_EQ(x, -30);
  EXPECT_EQ(y, 400);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(f, 255);
  lapser_clear();
  EXPECT_EQ(lapser_save_getn(), 0);
}

TEST_F(Particles, ContaminationSparklesOnlyNearPendingContaminations) {
  const std::int32_t saved = world::Contamination_Range;
  world::Contamination_Range = 4;
  // Births are random, so many ticks are run to show that none come without a source.
  for (int i = 0; i < 50; ++i) vevcont_tick();
  EXPECT_EQ(u_vevcont::vevcont.nstars, 0) << "no source";
  simulation::Register_SpecAttack(500, 20, nullptr, 12, 10, 6);
  simulation::Register_SpecAttack(500, 21, nullptr, 3, 3, 6);  // a time field: no source
  std::int32_t seen = 0;
  for (int i = 0; i < 400; ++i) {
    vevcont_tick();
    ASSERT_EQ(u_vevcont::ncont, 1);
    for (std::int32_t k = 0; k < u_vevcont::vevcont.nstars; ++k) {
      const tstar& s = u_vevcont::vevcont.stars[std::size_t(k)];
      ASSERT_LE(simulation::rvzd_of(12 - s.hex_x, 10 - s.hex_y) / 86, 4) << s.hex_x << "," << s.hex_y;
      ASSERT_LE(s.frame, 10 * 3 - 1);
      // Ten ticks for each of 3 pictures make 29 the life of a particle just born. Counting these
      // proves that the distance checks above had something to check.
      seen += s.frame == 10 * 3 - 1;
    }
  }
  EXPECT_GT(seen, 0);
  EXPECT_EQ(u_vevcont::cont[0].dist, 4);
  // Kind 25 is a source with its own range. The list is built from the newest attack back, so
  // these push the older one out of first place and fill the list to its limit.
  for (int i = 0; i < 11; ++i) simulation::Register_SpecAttack(500, 25, nullptr, 2, 2, 6);
  vevcont_tick();
  EXPECT_EQ(u_vevcont::ncont, kMaxContSources);
  EXPECT_EQ(u_vevcont::cont[0].dist, world::VeverovoExplosion_Contamination_Range) << "newest first";
  world::Contamination_Range = saved;
}

// ---- Warps ----

TEST_F(Particles, ATeleportGlowsOverItsHexForTheTeleportDelay) {
  vybuch_warp(5, 5, 2);
  ASSERT_EQ(u_warp::nwarpu, 1);
  std::int32_t x = 0, y = 0;
  world::hex_coordinates(5, 5, x, y);
  // The glow sits 30 pixels above the hex point and gets the teleport delay as its life.
  EXPECT_EQ(u_warp::warp[0], (twarp{x, y - 30, 0, 0, world::TeleportDelay, 0}));
  world::hexes[6][6].draw_fog = 2;
  vybuch_warp(6, 6, 1);
  EXPECT_EQ(u_warp::nwarpu, 1) << "in fog";
  world::druh_fogu = 2;
  vybuch_warp(6, 6, 1);
  vybuch_warp(-3, 6, 1);  // off the map
  EXPECT_EQ(u_warp::nwarpu, 2);

  warp_clear();
  warp_new(1, 2, 0, 3);
  warp_new(1, 2, 0, 0);  // no life: nothing
  // A life of 3 means the warp is still present before each of three ticks and gone after the
  // third.
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(u_warp::nwarpu, 1);
    warp_tick();
  }
  EXPECT_EQ(u_warp::nwarpu, 0);
  for (int i = 0; i < kMaxWarps; ++i) warp_new(1, 2, 0, 3);
  // A full warp table raises an error and keeps its contents, while surplus stored particles are
  // dropped quietly.
  EXPECT_THROW(warp_new(1, 2, 0, 3), foundation::Exception);
  EXPECT_EQ(u_warp::nwarpu, kMaxWarps);
}

}  // namespace
}  // namespace drawing
