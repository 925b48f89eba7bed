// The overlay: items painted over the object layer for one frame and put
// back the next, the item cap, the message lines and the selection marks.
#include "drawing/u_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "pictures/ugr.h"
#include "render/tests/panx_fixture.h"
#include "simulation/ugame_result.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

constexpr std::int32_t kW = 160, kH = 120;

class Overlay : public ObjScene {
 protected:
  Overlay() {
    world::mvr.x = 0;
    world::mvr.y = 0;
    anim_init();
    layer_ = pic::create_zlayer(kW, kH, "overlay test");
    std::mt19937 rng(7);
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        pic::layer_getline(layer_, y)[x] = std::uint16_t(rng());
        pic::layer_getzline(layer_, y)[x] = std::uint16_t(rng() % 200);
      }
    for (std::int32_t k = 1; k <= 3; ++k) {
      marks_[std::size_t(k - 1)] = make_set('S', 4, 6, 6);
      pic::pg_animsel[k] = marks_[std::size_t(k - 1)].get();
    }
  }
  ~Overlay() override {
    for (std::int32_t k = 1; k <= 3; ++k) pic::pg_animsel[k] = nullptr;
    render::PANXLua = nullptr;
    anim_set_top_pass({});
    anim_close();
    pic::kill_layer(layer_);
    simulation::clear_rvypisy();
  }

  std::vector<std::uint16_t> pixels() const {
    std::vector<std::uint16_t> v;
    for (std::int32_t y = 0; y < kH; ++y) {
      const std::uint16_t* l = pic::layer_getline(layer_, y);
      const std::uint16_t* z = pic::layer_getzline(layer_, y);
      v.insert(v.end(), l, l + kW);
      v.insert(v.end(), z, z + kW);
    }
    return v;
  }

  pic::player layer_ = nullptr;
  std::array<std::unique_ptr<pic::TPicSet>, 3> marks_;
  pic::tpal pal_ = palette(0x1234);
};

TEST_F(Overlay, UndoLeavesTheObjectLayerAsItWas) {
  std::mt19937 rng(20261230);
  const pic::TPicSet* set = marks_[0].get();
  const std::unique_ptr<pic::TPicSet> zset = make_set('Z', 4, 8, 5);
  for (int frame = 0; frame < 60; ++frame) {
    const std::vector<std::uint16_t> before = pixels();
    const int n = 1 + int(rng() % 40);
    anim_set_top_pass([&] {
      for (int i = 0; i < n; ++i) {
        const std::int32_t x = std::int32_t(rng() % (kW + 40)) - 20, y = std::int32_t(rng() % (kH + 40)) - 20;
        switch (rng() % 4) {
          case 0: draw_backup_pic(x, y, set, &pal_, 1 + std::int32_t(rng() % 4)); break;
          case 1: draw_backup_text(x, y, std::uint16_t(rng()), u"Go 7"); break;
          case 2:
            draw_backup_line(x, y, std::int32_t(rng() % kW), std::int32_t(rng() % kH), std::uint16_t(rng()));
            break;
          default:  // tested against the depth, never written
            draw_backup_picz(x, y, -1 - std::int32_t(rng() % 300), &pal_, 1 + std::int32_t(rng() % 4), zset.get());
            break;
        }
      }
    });
    anim_prepare(layer_);
    if (overlay_store()->ItemCount() > 0) {
      EXPECT_NE(pixels(), before) << "frame " << frame;
    }
    anim_undo();
    const std::vector<std::uint16_t> after = pixels();
    std::size_t first = 0;
    while (first < after.size() && after[first] == before[first]) ++first;
    ASSERT_EQ(first, after.size()) << "frame " << frame << ", " << n << " items: first change at row "
                                   << first / (2 * kW) << (first % (2 * kW) < kW ? " colour" : " depth") << " x "
                                   << first % kW;
  }
}

TEST_F(Overlay, AFrameHoldsAtMost2000Items) {
  anim_set_top_pass([&] {
    for (int i = 0; i < 2100; ++i) draw_backup_pic(10 + i % 100, 10 + i % 80, marks_[0].get(), &pal_, 1);
  });
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), pic::kRegBackItems);
}

TEST_F(Overlay, NothingIsAddedForUnreadySetsNegativeFramesEmptyTextsAndPointLines) {
  pic::TPicSet unready("", "", 1);
  anim_set_top_pass([&] {
    draw_backup_pic(20, 20, &unready, &pal_, 1);
    draw_backup_pic(20, 20, marks_[0].get(), &pal_, -1);
    draw_backup_pic(20, 20, nullptr, &pal_, 1);
    draw_backup_line(5, 5, 5, 5, 0xFFFF);
    draw_backup_text(5, 5, 0xFFFF, u"");
  });
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);
}

TEST_F(Overlay, MessageLinesGoToTheInterfaceEveryFrame) {
  render::testing::RecordingLua lua;
  render::PANXLua = &lua;
  simulation::clear_rvypisy();
  simulation::rvypisy[0] = u"Gold ^ 5";
  simulation::rvypisy[1] = u"two";
  simulation::rvypisy[2] = u"not shown";
  simulation::nrvypisu = 2;
  anim_prepare(layer_);
  anim_undo();
  anim_prepare(layer_);
  const std::vector<std::string> sent = lua.With("FROMKQ_DISPLAY_STRINGS({");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  const std::string empty = lua.SafeString_UTF8(u"");
  std::string want = "FROMKQ_DISPLAY_STRINGS({" + lua.SafeString_UTF8(u"Gold #C 5") + "," + lua.SafeString_UTF8(u"two");
  for (int i = 2; i < 15; ++i) want += "," + empty;
  EXPECT_EQ(sent[0], want + "})");
}

// ---- Selection animations ----

TEST_F(Overlay, AMarkFliesFromItsStartToTheHexCentreAndEnds) {
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(5, 4, cx, cy);
  animsel_add(cx - 30, cy + 7, 5, 2, nullptr, 4);
  ASSERT_EQ(nasel, 1);
  const tasel& a = asel[1];
  EXPECT_TRUE(a.platny);
  EXPECT_EQ(a.pocfazi, 4);
  EXPECT_EQ(a.barva, 2);
  // start + (target - start) p / 4, rounded: -30 -> -22.5, -15, -7.5, 0 (x); 7 -> 5.25, 3.5, 1.75, 0 (y)
  const std::int32_t want_x[] = {-22, -15, -7, 0}, want_y[] = {5, 4, 2, 0};
  for (int p = 1; p <= 4; ++p) {
    animsel_tick();
    std::int32_t x = 0, y = 0;
    animsel_position(a, x, y);
    EXPECT_NEAR(x - cx, want_x[p - 1], 1) << "phase " << p;
    EXPECT_NEAR(y - cy, want_y[p - 1], 1) << "phase " << p;
  }
  EXPECT_EQ(a.cfaze, 4);
  animsel_tick();
  EXPECT_FALSE(a.platny);
  EXPECT_EQ(nasel, 0);
}

TEST_F(Overlay, AMarkOnAUnitKeepsThePointWhereTheUnitStood) {
  world::TKQUnit unit;
  unit.draw_x = 200;
  unit.draw_y = 150;
  animsel_add(0, 0, 3, 3, &unit, 3);
  unit.draw_x = 400;
  animsel_tick();
  EXPECT_EQ(asel[1].cilx, 200);
  EXPECT_EQ(asel[1].cily, 150);
  EXPECT_EQ(asel[1].cilobj, nullptr);
}

TEST_F(Overlay, AHundredAndFirstMarkAndMarksOffTheMapAreNotStarted) {
  animsel_add(0, 0, -50, 1, nullptr, -50);
  EXPECT_EQ(nasel, 0);
  for (int i = 0; i < 101; ++i) animsel_add(0, 0, 3, 1, nullptr, 3);
  EXPECT_EQ(nasel, kMaxSelAnims);
  for (std::int32_t i = 1; i <= kMaxSelAnims; ++i) EXPECT_TRUE(asel[std::size_t(i)].platny);
}

TEST_F(Overlay, MarksArePaintedAtTheirPhaseAndPutBack) {
  const std::vector<std::uint16_t> before = pixels();
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(2, 2, cx, cy);
  world::mvr.x = cx - kW / 2;
  world::mvr.y = cy - kH / 2;
  animsel_add(cx, cy, 2, 1, nullptr, 2);
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);  // phase 0 is not drawn
  anim_undo();
  animsel_tick();
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 1);
  EXPECT_NE(pixels(), before);
  anim_undo();
  EXPECT_EQ(pixels(), before);
}

TEST_F(Overlay, AWaypointPathWhoseStartUnitIsGoneIsSkippedToTheNextStart) {
  const std::unique_ptr<pic::TPicSet> flag = make_set('S', 2, 4, 4);
  pic::pg_vlajka = flag.get();
  world::TKQHuman* walker = world_.human(1, 6, 6);
  std::int32_t cx = 0, cy = 0;
  world::hex_coordinates(5, 5, cx, cy);
  world::mvr.x = cx - kW / 2;
  world::mvr.y = cy - kH / 2;
  world::mvlajecek = 0;
  world::nvlajecek = 5;
  world::vlajecky[1] = {-2, 9999};  // no such unit: its path is skipped
  world::vlajecky[2] = {4, 4};
  world::vlajecky[3] = {-3, walker->cislo};
  world::vlajecky[4] = {5, 5};
  world::vlajecky[5] = {6, 5};
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 4);  // two lines and two flags
  anim_undo();
  world::nvlajecek = 0;
  anim_prepare(layer_);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);
  world::vlajecky = {};
  pic::pg_vlajka = nullptr;
}

// ---- Special places ----

TEST(SpecIcon, TypesPickTheirSetFrameAndHeight) {
  struct Case {
    std::int32_t typ;
    const pic::TPicSet* set;
    std::int32_t pid, up;
  } const cases[] = {
      {0, pic::pg_symbol_mina, 16, 0},   {-100, pic::pg_symbol_mina, 1, 0}, {-50, pic::pg_symbol_mina, 8, 0},
      {-101, pic::pg_symbol_mina_remote, 1, 0}, {1, pic::pg_symbol_ropa, 1, 0}, {7, pic::pg_symbol_lab, 1, 30},
      {4, pic::pg_symbol_power[1], 1, 30}, {11, pic::pg_symbol_teleport, 1, 0},
  };
  for (const Case& c : cases) {
    TSpecIcon icon;
    ASSERT_TRUE(spec_icon(c.typ, 40, icon)) << c.typ;
    EXPECT_EQ(icon.set, c.set) << c.typ;
    EXPECT_EQ(icon.pid, c.pid) << c.typ;
    EXPECT_EQ(icon.up, c.up) << c.typ;
  }
}

TEST(SpecIcon, FramesFollowTheGameTick) {
  const std::unique_ptr<pic::TPicSet> set = make_set('S', 5, 4, 4);
  pic::pg_symbol_ropa = set.get();
  pic::pg_symbol_power[0] = set.get();
  TSpecIcon icon;
  spec_icon(1, 25, icon);  // (25 + 20) div 4 mod 5 + 1
  EXPECT_EQ(icon.pid, 2);
  spec_icon(3, 25, icon);  // 25 div 8 mod 5 + 1
  EXPECT_EQ(icon.pid, 4);
  pic::pg_symbol_ropa = nullptr;
  pic::pg_symbol_power[0] = nullptr;
}

TEST(SpecIcon, AnUnknownTypeAsserts) {
  TSpecIcon icon;
  for (std::int32_t typ : {14, 127, -102, -128}) {
    try {
      EXPECT_FALSE(spec_icon(typ, 0, icon)) << typ;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("animspec, nezname cislo ikony v specs[i].typ=" + std::to_string(typ)),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace drawing
