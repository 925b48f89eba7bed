// Flowing-water waves: speeds and directions of the steps, starting waves on
// the stream lines, the wanted count, the cross-fades along a run and the
// blend on water pixels through the overlay.
#include "drawing/u_grwater.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "foundation/global.h"
#include "foundation/urandom.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_grwater.h"
#include "pictures/u_pic2.h"
#include "pictures/u_rp.h"
#include "pictures/ugr.h"
#include "saves/umaplooks.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/u_map.h"

namespace drawing {
namespace {

namespace pic = pictures;
using Bytes = std::vector<std::uint8_t>;

// Packs step bytes into a stream line. In a step byte the high four bits are the speed, bit 8
// marks a still step and the low three bits give the direction, so 0x62 is speed 6 going east.
pic::tproudnice line_of(Bytes steps, std::int32_t x0 = 100, std::int32_t y0 = 50, std::int32_t typ = 0) {
  pic::tproudnice p;
  p.x0 = x0;
  p.y0 = y0;
  // The length has to be read before the vector is moved into data below, because the move leaves
  // steps empty.
  p.n = std::int32_t(steps.size());
  p.typ = typ;
  p.data = std::move(steps);
  return p;
}

// The parentheses pick the constructor taking a count and a value, which gives n equal steps;
// braces would ask for a list of two elements.
Bytes steps_of(std::size_t n, std::uint8_t step) { return Bytes(n, step); }

// A ready set of intensity frames dx x dy; byte(frame, x, y).
std::unique_ptr<pic::TPicSet> q_set(int frames, std::uint16_t dx, std::uint16_t dy,
                                    const std::function<std::uint8_t(int, int, int)>& byte) {
  auto s = std::make_unique<pic::TPicSet>("", "", 1);
  s->typ = 'Q';
  s->pics_list.clear();
  // A placeholder takes index 0 so that frame f ends up at index f. Wave pictures are numbered
  // from 1, and 0 stands for no picture.
  s->pics_list.push_back(std::make_unique<pic::TPic>(s.get(), 'Q'));
  for (int f = 1; f <= frames; ++f) {
    pic::TGmFrame g;
    g.dx = dx;
    g.dy = dy;
    for (int y = 0; y < dy; ++y)
      for (int x = 0; x < dx; ++x) g.data.push_back(byte(f, x, y));
    auto p = std::make_unique<pic::TPic>(s.get(), 'Q');
    p->readpic(g, false);
    s->pics_list.push_back(std::move(p));
  }
  s->ready = true;
  return s;
}

// Waves, lines, map looks, view and fog kind are all globals, so the constructor gives each test a
// clean state and the destructor clears it again. The fixed random seed makes the drawn runs and
// pictures repeat from one run to the next.
class Waves : public ::testing::Test {
 protected:
  Waves() {
    saved_fog_ = world::druh_fogu;
    world::druh_fogu = 2;
    world::mvr = {};
    saves::map_looks = saves::TMapLooks{};
    foundation::init_rand(9);
    grwater_initmap();
  }
  ~Waves() override {
    pic::grwater_closemap();
    grwater_initmap();
    pic::rp_set_water_draw_vlnka({});
    saves::map_looks = saves::TMapLooks{};
    world::druh_fogu = saved_fog_;
    world::mvr = {};
  }
  // Wave 1 on line 1 from step `from` to `to`, with no fade due for long.
  static ttekoucivlnka& place(std::int32_t from, std::int32_t to) {
    // The reference points into the global table, so a test sees the fields change as the wave is
    // processed. Waves are numbered from 1. The position is set to the start of the line without
    // walking any steps, so it is right only for a `from` of 0, which is what the callers pass.
    ttekoucivlnka& w = tekoucivlnky[1];
    w = ttekoucivlnka{};
    w.proudnice = 1;
    w.odkud = w.pozice = from;
    w.kam = to;
    w.x = 100;  // the lines' start
    w.y = 50;
    w.nfadefazi = 1000;
    w.snimek2 = 1;
    ntekoucichvlnek = 1;
    return w;
  }
  std::uint8_t saved_fog_ = 2;
};

TEST_F(Waves, StepsPerTickFollowTheSpeedOfTheStep) {
  // 6 s + 32 per tick, a step for each 64 above 64: speed 0 first moves at
  // the third tick and then every second one; speed 15 one or two a tick.
  struct Case {
    std::uint8_t speed;
    // The remainder carries over between ticks. Speed 15 adds 122: 122 gives one step and leaves
    // 58, then 180 gives two and leaves 52. Speed 0 adds 32: 32, then 64, which is not above 64,
    // then 96, which gives a step and leaves 32.
    std::vector<std::int32_t> moves;  // steps taken in ticks 1..6
  } cases[] = {
      {0, {0, 0, 1, 0, 1, 0}},
      {5, {0, 1, 1, 1, 1, 1}},
      {6, {1, 1, 1, 1, 1, 1}},
      {15, {1, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    pic::grwater_setlines({line_of(steps_of(300, std::uint8_t(c.speed << 4 | 2)))});
    // Placing the wave again also sets its remainder to 0, so no case inherits a part step from
    // the one before. At most 11 steps are taken in six ticks, far from the end at 299.
    ttekoucivlnka& w = place(0, 299);
    std::vector<std::int32_t> moves;
    for (int t = 0; t < 6; ++t) {
      const std::int32_t before = w.pozice;
      zpracuj_tekoucivlnku(1);
      moves.push_back(w.pozice - before);
      EXPECT_EQ(w.x - 100, w.pozice) << "east steps move one pixel each";
    }
    EXPECT_EQ(moves, c.moves) << "speed " << int(c.speed);
  }
}

TEST_F(Waves, EachDirectionMovesOnePixelAndAStillStepNone) {
  // Directions run clockwise from straight up, with y growing downward: 0 is up, 2 is east, 4 is
  // down and 6 is west.
  const std::int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  for (std::uint8_t d = 0; d < 16; ++d) {
    pic::grwater_setlines({line_of(steps_of(100, std::uint8_t(0x60 | d)))});  // speed 6: one step a tick
    ttekoucivlnka& w = place(0, 99);
    zpracuj_tekoucivlnku(1);
    // The position along the line advances for a still step as well; only x and y stay where they
    // were.
    ASSERT_EQ(w.pozice, 1);
    const bool still = d >= 8;
    EXPECT_EQ(w.x, 100 + (still ? 0 : dx[d & 7])) << int(d);
    EXPECT_EQ(w.y, 50 + (still ? 0 : dy[d & 7])) << int(d);
    EXPECT_EQ(w.xold, 100);
  }
}

TEST_F(Waves, StartsOnlyOnRunsOfAtLeast41Steps) {
  Bytes mixed;
  // The directions turn through all eight values while every fifth step is still, so a start
  // computed without skipping still steps would come out wrong.
  for (int i = 0; i < 300; ++i) mixed.push_back(std::uint8_t(i % 8 | (i % 5 == 0 ? 8 : 0)));
  pic::grwater_setlines({line_of(steps_of(10, 2)), line_of(steps_of(20, 2)), line_of(steps_of(42, 3), 7, 9),
                         line_of(mixed, -20, 30)});
  // On the 42-step line the only run that fits is 0 to 41, a difference of exactly 41. The lines
  // of 10 and 20 steps can never give a wave, so every draw of them has to be retried.
  for (std::int32_t j = 1; j <= 100; ++j) {
    ASSERT_TRUE(vytvor_tekoucivlnku(j));
    const ttekoucivlnka& w = tekoucivlnky[std::size_t(j)];
    // Waves count the lines from 1 while proud is indexed from 0, so 3 is the 42-step line and 4
    // the mixed one.
    ASSERT_TRUE(w.proudnice == 3 || w.proudnice == 4) << j;
    EXPECT_GE(w.kam - w.odkud, 41);
    EXPECT_GE(w.nfadefazi, 1);
    EXPECT_LE(w.nfadefazi, 40);
    EXPECT_EQ(w.snimek1, 0);
    EXPECT_GE(w.snimek2, 1);
    EXPECT_LE(w.snimek2, 6);
    EXPECT_EQ(w.pozice, w.odkud);
    EXPECT_EQ(w.zbytek, 0);
    // The start follows the line's steps up to the run.
    const pic::tproudnice& p = pic::proud[std::size_t(w.proudnice - 1)];
    // On the mixed line, a run starting at step 5 begins at (-17, 31): step 0 is still, steps 1 to
    // 4 move by (1, -1), (1, 0), (1, 1) and (0, 1) from (-20, 30).
    std::int32_t x = p.x0, y = p.y0;
    for (std::int32_t s = 0; s < w.odkud; ++s)
      if ((p.data[std::size_t(s)] & 8) == 0) {
        x += dxrect[p.data[std::size_t(s)] & 7];
        y += dyrect[p.data[std::size_t(s)] & 7];
      }
    EXPECT_EQ(w.x, x);
    EXPECT_EQ(w.y, y);
  }
}

TEST_F(Waves, ShortRunsGiveNoWaveAndDrawNoFadeLength) {
  // Runs of 20 steps or less would draw the fade length below zero or a
  // negative bound; every line here is too short for a wave at all.
  pic::grwater_setlines({line_of(steps_of(5, 2)), line_of(steps_of(21, 2)), line_of(steps_of(41, 2))});
  saves::map_looks.waves = 10;
  const auto seeds = foundation::randomseeds;
  EXPECT_FALSE(vytvor_tekoucivlnku(1));
  // A second picture of 0 shows that the failed attempt left the slot without a wave.
  EXPECT_EQ(tekoucivlnky[1].snimek2, 0);
  // Each attempt draws the line and its two steps, nothing more.
  const auto after = foundation::randomseeds;
  // Rewinding the generator and replaying the expected number of draws must lead to the same
  // state. One draw more or less in the tried code, such as a fade length, would make the seeds
  // differ.
  foundation::randomseeds = seeds;
  for (std::int32_t i = 0; i < 3 * kWaveStartTries; ++i) foundation::rand_voda(2);
  EXPECT_EQ(foundation::randomseeds, after);
  for (int t = 0; t < 5; ++t) water_do_animation();
  EXPECT_EQ(ntekoucichvlnek, 0);
}

TEST_F(Waves, TheCountFollowsTheWantedNumber) {
  pic::grwater_setlines({line_of(steps_of(400, 0x12))});
  water_do_animation();
  EXPECT_EQ(ntekoucichvlnek, 0) << "no wave wanted";
  saves::map_looks.waves = 5;
  water_do_animation();
  EXPECT_EQ(ntekoucichvlnek, 5);
  // These are copies, because the next tick changes the table entries in place.
  const ttekoucivlnka first = tekoucivlnky[1], second = tekoucivlnky[2];
  saves::map_looks.waves = 2;
  water_do_animation();
  ASSERT_EQ(ntekoucichvlnek, 2);
  EXPECT_EQ(tekoucivlnky[1].odkud, first.odkud) << "the lowest-numbered waves go on";
  EXPECT_EQ(tekoucivlnky[2].kam, second.kam);
  // Speed 1 adds 38 a tick. A remainder of 38 becomes 76, which is above 64, so one step is taken
  // and 12 remains. A wave started anew would not continue this sum.
  EXPECT_EQ(tekoucivlnky[1].zbytek, first.zbytek + 6 + 32 - (first.zbytek + 38 > 64 ? 64 : 0));
  saves::map_looks.waves = 0;
  water_do_animation();
  EXPECT_EQ(ntekoucichvlnek, 0);
  // Without lines nothing runs.
  pic::grwater_closemap();
  saves::map_looks.waves = 5;
  water_do_animation();
  EXPECT_EQ(ntekoucichvlnek, 0);
}

TEST_F(Waves, ARunCrossFadesItsPicturesAndStartsAnewAtItsEnd) {
  pic::grwater_setlines({line_of(steps_of(600, 0xF2))});
  ASSERT_TRUE(vytvor_tekoucivlnku(1));
  ntekoucichvlnek = 1;
  const ttekoucivlnka start = tekoucivlnky[1];
  ttekoucivlnka prev = start;
  int fades = 0, restarts = 0;
  // At speed 15 a wave makes about 1.9 steps a tick, so even a run over the whole line ends after
  // some 315 ticks. The limit of 2000 only stops the loop if no restart ever comes.
  for (int t = 0; t < 2000 && restarts == 0; ++t) {
    zpracuj_tekoucivlnku(1);
    const ttekoucivlnka& w = tekoucivlnky[1];
    // A new run may by chance share one end with the old one, so a change of either end or a step
    // backward counts as a restart.
    if (w.odkud != prev.odkud || w.kam != prev.kam || w.pozice < prev.pozice) {
      ++restarts;
      EXPECT_EQ(prev.snimek2, 0) << "a run ends faded out";
      EXPECT_GE(w.kam - w.odkud, 41);
      EXPECT_EQ(w.snimek1, 0);
      break;
    }
    ASSERT_GE(w.nfadefazi, 1);
    ASSERT_LE(w.fadefaze, w.nfadefazi);
    // A new fade shows as another target picture or as a phase that has dropped. The phase need
    // not be 0 here, since a tick can take two steps and the second already counts toward the new
    // fade.
    if (w.snimek2 != prev.snimek2 || w.fadefaze < prev.fadefaze) {
      ++fades;
      EXPECT_EQ(w.snimek1, prev.snimek2) << "the faded-in picture is faded out next";
      // Steps left when the fade began (later steps of the tick count on).
      const std::int32_t left = w.kam - w.pozice + 1 + w.fadefaze;
      if (w.snimek2 == 0) {
        EXPECT_LE(left, 39);
        EXPECT_EQ(w.nfadefazi, left) << "the fade-out lasts to the end of the run";
      } else {
        EXPECT_GT(left, 39);
        EXPECT_NE(w.snimek2, w.snimek1);
        EXPECT_GE(w.snimek2, 1);
        EXPECT_LE(w.snimek2, 6);
        EXPECT_GE(w.nfadefazi, 20);
        EXPECT_LE(w.nfadefazi, 40);
      }
    }
    prev = w;
  }
  EXPECT_EQ(restarts, 1);
  // A picture fade covers at most 40 steps, which bounds the number of fades from below. A run of
  // 300 steps needs at least 1 + 260 / 40 = 7, the fade-out included.
  EXPECT_GE(fades, 1 + (start.kam - start.odkud - 40) / 40);
}

TEST(WaveBlend, ComponentsMoveTowardTheWaveColour) {
  struct Case {
    std::uint16_t old, wave;
    // The blend weight is B = a / (koef * 255), capped at 255, and the old colour keeps E = 255 -
    // B. A weight of 0 must return the old pixel untouched: scaling by 255 / 256 would already
    // turn the red 2 of 0x1234 into 1.
    std::int32_t a, koef;
    bool mode565;
    std::uint16_t want;
  } cases[] = {
      {0x1234, 0xFFFF, 0, 3, true, 0x1234},            // no intensity
      {0x1234, 0xFFFF, 3 * 255 - 1, 3, true, 0x1234},  // B 0
      {0x0000, 0xFFFF, 200 * 255, 3, true, 0x3A07},    // B 66: 31*66/256 = 7, 63*66/256 = 16
      {0xFFFF, 0x0000, 200 * 255, 3, true, 0xB5D6},    // E 189: 31*189/256 = 22, 63*189/256 = 46
      {0x0000, 0xFFFF, 2 * 255 * 255, 1, true, 0xF7DE},  // B capped at 255: 30, 62, 30
      {0x0000, 0x7FFF, 200 * 255, 3, false, 0x1CE7},   // 555: 7, 7, 7
      {0x0000, 0xFFFF, 200 * 255, 0, true, 0xC638},    // a divisor of 0 counts as 1: B 200
  };
  for (const Case& c : cases)
    EXPECT_EQ(wave_blend(c.old, c.wave, c.a, c.koef, c.mode565), c.want)
        << std::hex << c.old << " " << c.wave << " " << std::dec << c.a << " / " << c.koef;
}

// Wave pictures blended into a layer whose left half is water.
class WaveDrawing : public Waves {
 protected:
  static constexpr std::int32_t kW = 96, kH = 64;
  WaveDrawing() {
    saved565_ = foundation::PixForm565;
    foundation::PixForm565 = true;
    world::mvr.x = 200;
    world::mvr.y = 100;
    world::mvr.idx = kW;
    world::mvr.idy = kH;
    layer_ = pic::create_zlayer(kW, kH, "waves");
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        pic::layer_getline(layer_, y)[x] = 0x1234;
        // Both halves hold 0x20 in the low bits; only bit 0x8000 differs, and it marks water.
        pic::layer_getzline(layer_, y)[x] = x < kW / 2 ? 0x8020 : 32;
      }
    // Intensity is 255 minus the picture byte, so byte 55 gives 200 and byte 105 gives 150. Byte 0
    // is the exception and draws nothing, which the first row checks.
    set_ = q_set(6, 16, 6, [](int f, int, int y) { return std::uint8_t(y == 0 ? 0 : 5 + 50 * f); });
    pic::pg_vlnky[0] = set_.get();
    saves::map_looks.wave_color[0] = 0xFFFF;
    saves::map_looks.wave_coef[0] = 3;
    pic::grwater_setlines({line_of(steps_of(100, 2))});
    ttekoucivlnka& w = place(0, 99);
    w.x = world::mvr.x + kW / 2;  // the picture spans view x 40..55
    w.y = world::mvr.y + 20;      // and view y 17..22
    w.snimek2 = 1;
    // The phase equals the fade length, so picture 1 shows at full strength.
    w.fadefaze = w.nfadefazi = 10;
    anim_init();
  }
  ~WaveDrawing() override {
    anim_close();
    // The global holds a bare pointer, so it is cleared before set_ frees the pictures.
    pic::pg_vlnky[0] = nullptr;
    pic::kill_layer(layer_);
    foundation::PixForm565 = saved565_;
  }
  std::uint16_t px(std::int32_t x, std::int32_t y) const { return pic::layer_getline(layer_, y)[x]; }
  std::int32_t changed() const {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) n += px(x, y) != 0x1234;
    return n;
  }
  pic::player layer_ = nullptr;
  std::unique_ptr<pic::TPicSet> set_;
  bool saved565_ = true;
};

TEST_F(WaveDrawing, BlendsOnlyWaterPixelsUnderThePictureAndIsUndone) {
  pic::EngineOptions.WaterAnimations = true;
  EXPECT_EQ(rp_water_get_vlnka_rect(layer_, 1), (world::TRect{40, 17, 56, 23}));
  anim_prepare(layer_);
  // Picture bytes 55 at full fade-in: A = 200 * 255.
  const std::uint16_t blended = wave_blend(0x1234, 0xFFFF, 200 * 255, 3, true);
  ASSERT_NE(blended, 0x1234);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      // Water ends at x 47 and the picture starts at x 40, so only columns 40 to 47 may change.
      const bool under = x >= 40 && x < 56 && y >= 18 && y < 23;  // the first picture row is 0
      ASSERT_EQ(px(x, y), under && x < kW / 2 ? blended : 0x1234) << x << "," << y;
    }
  anim_undo();
  EXPECT_EQ(changed(), 0);

  // Half way between pictures 1 (bytes 55) and 2 (bytes 105).
  tekoucivlnky[1].snimek1 = 1;
  tekoucivlnky[1].snimek2 = 2;
  tekoucivlnky[1].fadefaze = 5;
  anim_prepare(layer_);
  // Phase 5 of 10 gives the second picture the weight 5 * 255 / 10 = 127 and leaves 128 for the
  // first. The sum is 25600 + 19050 = 44650, and divided by 765 it gives B 58.
  EXPECT_EQ(px(45, 20), wave_blend(0x1234, 0xFFFF, 200 * (255 - 127) + 150 * 127, 3, true));
  anim_undo();

  pic::EngineOptions.WaterAnimations = false;
  anim_prepare(layer_);
  EXPECT_EQ(changed(), 0) << "water animations off";
  pic::EngineOptions.WaterAnimations = true;
  tekoucivlnky[1].x = world::mvr.x - 40;
  EXPECT_EQ(rp_water_get_vlnka_rect(layer_, 1), world::nilrect) << "off the layer";
}

TEST_F(WaveDrawing, UnderFogOnlyAVisibleSectorShowsTheWave) {
  zarn_testing::TestWorld world({.width = 30, .height = 24, .seed = 4, .movement = false, .running = false});
  // The wave was placed relative to a view origin of (200, 100), so that origin is set again once
  // the world exists.
  world::mvr.x = 200;
  world::mvr.y = 100;
  world::druh_fogu = 0;
  pic::EngineOptions.WaterAnimations = true;
  for (const std::uint8_t fog : {std::uint8_t(1), std::uint8_t(4)}) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) world::hexes[y][x].draw_fog = fog;
    sectors_update();
    anim_prepare(layer_);
    EXPECT_EQ(changed() > 0, fog == 1) << "draw_fog " << int(fog);
    // The layer must be back to its plain colour before the next fog value, or changed() would
    // count pixels of the previous pass.
    anim_undo();
    sectors_close();
  }
}

}  // namespace
}  // namespace drawing
