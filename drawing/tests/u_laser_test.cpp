// Laser beams: their life and shape, the segments, the saved form and the
// full table; the double-laser glow and its pair bookkeeping.
#include "drawing/u_laser.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_overlay.h"
#include "foundation/exception.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

constexpr std::int32_t kW = 320, kH = 240;

// A 24 x 20 map, a placed person with its muzzle at (100, 80, 12), and
// one segment set with an end glow (shadow pictures, which draw without a
// palette).
class Beams : public ObjScene {
 protected:
  Beams() {
    // With the view origin at 0 the layer and map coordinates are the same, so the muzzle lies at
    // (100, 80) on the layer.
    world::mvr.x = 0;
    world::mvr.y = 0;
    anim_init();
    layer_ = pic::create_zlayer(kW, kH, "beams test");
    segs_ = make_set('S', kLaserSegmentPics, 2, 2);
    glow_ = make_set('S', 4, 3, 3);
    // Only style 1 has pictures. Slot 0 stays empty, and the tests of bad calls rely on that.
    u_laser::pg_laser[1] = segs_.get();
    u_laser::pg_laser_end[1] = glow_.get();
    u_laser::nlaser_sets = 1;
    shooter_ = world_.human(1, 5, 5);
    shooter_->hlaven_draw_x = 100;
    shooter_->hlaven_draw_y = 80;
    shooter_->hlaven_draw_z = 12;
  }
  ~Beams() override {
    // The tables hold bare pointers to the sets, so they are cleared before the members free them.
    u_laser::pg_laser[1] = u_laser::pg_laser_end[1] = nullptr;
    u_laser::nlaser_sets = 0;
    pic::pg_dlaser = nullptr;
    anim_close();
    pic::kill_layer(layer_);
  }

  std::int32_t drawn() { return overlay_items_of_a_frame(layer_); }

  pic::player layer_ = nullptr;
  std::unique_ptr<pic::TPicSet> segs_, glow_;
  world::TKQHuman* shooter_ = nullptr;
};

struct Segment {
  std::int32_t x, y, z, pic;
  bool operator==(const Segment&) const = default;
};

// Collects the segments in the order they are produced, starting from (10, 20) at height -5, so
// that tests can compare whole lists.
std::vector<Segment> segments(std::int32_t dx, std::int32_t dy, std::int32_t thickness = 1) {
  std::vector<Segment> v;
  laser_segments(10, 20, dx, dy, -5, thickness,
                 [&](std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t n) { v.push_back({x, y, z, n}); });
  return v;
}

TEST_F(Beams, ABeamOfTwentyTicksGrowsThenThinsWithItsEndGlowAndGoes) {
  laser_new2(shooter_->cislo, 180, 40, 1, 20, 7);
  ASSERT_EQ(u_laser::nlaseru, 1);
  // The reference follows slot 0 of the table, so the age and shape checks below see each tick's
  // change.
  const tlaser& b = u_laser::las[0];
  EXPECT_EQ(b, (tlaser{100, 80, 12, 180, 40, 7, 20, shooter_->cislo, 0, 1}));
  // Thickness and fading by age 0..19; full length (80, -40) from age 10.
  const std::int32_t thick[20] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 1};
  for (std::int32_t age = 0; age < 20; ++age) {
    ASSERT_EQ(u_laser::nlaseru, 1) << "age " << age;
    ASSERT_EQ(b.acttime, age);
    TLaserShape s;
    ASSERT_TRUE(laser_shape(b, s));
    EXPECT_EQ(s.thickness, thick[age]) << "age " << age;
    EXPECT_EQ(s.fading, age >= 11) << "age " << age;
    // The beam grows over half its time and then keeps its length: at age 5 it reaches (40, -20),
    // from age 10 on (80, -40). Fading starts one tick later, at 11.
    const std::int32_t l = age <= 10 ? age : 10;
    EXPECT_EQ(s.dx, l * 80 / 10) << "age " << age;
    EXPECT_EQ(s.dy, l * -40 / 10) << "age " << age;
    // The segments, and the end glow while fading.
    const std::int32_t pieces = std::int32_t(segments(s.dx, s.dy).size());
    EXPECT_EQ(drawn(), pieces + (s.fading ? 1 : 0)) << "age " << age;
    laser_tick();
  }
  EXPECT_EQ(u_laser::nlaseru, 0);
}

TEST_F(Beams, TheStartFollowsTheMuzzleWhileTheUnitLives) {
  laser_new2(shooter_->cislo, 180, 80, 1, 20, 0);
  shooter_->hlaven_draw_x = 120;
  shooter_->hlaven_draw_z = 3;
  // Drawing is what copies the muzzle position into the beam; no tick is run here.
  drawn();
  EXPECT_EQ(u_laser::las[0].x0, 120);
  EXPECT_EQ(u_laser::las[0].z0, 3);
  world_.vacate(shooter_->cislo);
  // The unit has been taken off the map, so the beam keeps its last start of 120 and ignores this
  // move.
  shooter_->hlaven_draw_x = 140;
  drawn();
  EXPECT_EQ(u_laser::las[0].x0, 120);
}

TEST_F(Beams, SegmentsStepEightPixelsAlongTheMainAxis) {
  // Seven pixels across draw nothing, seven up and down one segment.
  EXPECT_TRUE(segments(7, 0).empty());
  EXPECT_TRUE(segments(-7, 3).empty());
  // The picture number adds up from 25 for the positive direction, 34 for running along y, 68 for
  // the first segment and 1 because pictures count from 1, which makes 128.
  EXPECT_EQ(segments(0, 7), (std::vector<Segment>{{10, 20, -5, 25 + 34 + 68 + 1}}));
  EXPECT_TRUE(segments(0, 0).empty());

  // Right, straight: first segment pictures 68 + 25, then 25 (+1 each).
  EXPECT_EQ(segments(16, 0), (std::vector<Segment>{{10, 20, -5, 94}, {18, 20, -5, 26}}));
  // Left and rising 6 over 3 segments (e = -17, rise round(-6 * -17 / -24) = -4): steps -1, -2, -1.
  EXPECT_EQ(segments(-24, -6),
            (std::vector<Segment>{{10, 20, -5, 68 + 8 - 1 + 1}, {2, 19, -5, 8 - 2 + 1}, {-6, 17, -5, 8 - 1 + 1}}));
  // Up 20: e = -24, three segments along y toward the negative side.
  EXPECT_EQ(segments(0, -20),
            (std::vector<Segment>{{10, 20, -5, 8 + 34 + 68 + 1}, {10, 12, -5, 8 + 34 + 1}, {10, 4, -5, 8 + 34 + 1}}));
  // Thickness picks the block of 136.
  EXPECT_EQ(segments(16, 0, 3)[1].pic, 26 + 272);
  // A diagonal goes along y and ends where it aims.
  const std::vector<Segment> d = segments(40, 40);
  // 40 pixels make five segments of 8. The last one starts 32 along, at (42, 52), and covers the
  // rest of the way.
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d.back().x, 10 + 32);
  EXPECT_EQ(d.back().y, 20 + 32);
  EXPECT_EQ(d.back().pic, 8 + 25 + 34 + 1);
  // Within a thickness block of 136 the pictures form groups of 34, and odd groups run along y.
  // The extra 68 of a first segment is two groups, so it does not change the parity.
  for (const Segment& s : d) EXPECT_EQ((s.pic - 1) % 136 / 34 % 2, 1) << "along y";
}

TEST_F(Beams, AFullTableDropsNewBeamsAndBadCallsAreInternalErrors) {
  // A full table drops a new beam quietly, whereas the calls further down raise errors.
  for (int i = 0; i < 101; ++i) laser_new2(shooter_->cislo, 150, 90, 1, 10, 0);
  EXPECT_EQ(u_laser::nlaseru, kMaxLasers);
  laser_clear();
  EXPECT_THROW(laser_new2(shooter_->cislo, 150, 90, 2, 10, 0), foundation::Exception) << "style past the sets";
  EXPECT_THROW(laser_new2(shooter_->cislo, 150, 90, -1, 10, 0), foundation::Exception);
  EXPECT_THROW(laser_new2(shooter_->cislo, 150, 90, 0, 10, 0), foundation::Exception) << "set 0 is empty";
  EXPECT_THROW(laser_new2(shooter_->cislo, 150, 90, 1, 1, 0), foundation::Exception) << "time 1";
  EXPECT_THROW(laser_new2(999, 150, 90, 1, 10, 0), foundation::Exception) << "no such unit";
  // A person made without a hex exists but is not placed, which is a different failure from the
  // unknown number above.
  world::TKQHuman* idle = world_.human(1);
  EXPECT_THROW(laser_new2(idle->cislo, 150, 90, 1, 10, 0), foundation::Exception) << "not placed";
  // A rejected call must leave no half-made beam in the table.
  EXPECT_EQ(u_laser::nlaseru, 0);
}

TEST_F(Beams, TheSavedFormKeepsTheFieldsAndDropsWhatCannotBeDrawn) {
  laser_new2(shooter_->cislo, 150, 90, 1, 30, 4);
  laser_tick();
  std::array<std::int32_t, 10> v{};
  ASSERT_EQ(laser_save_getn(), 1);
  laser_save_getone(0, v);
  // The order is start x, y and height, end x, y and height, total time, unit, age and style. The
  // age is 1 after the single tick.
  EXPECT_EQ(v, (std::array<std::int32_t, 10>{100, 80, 12, 150, 90, 4, 30, shooter_->cislo, 1, 1}));
  laser_clear();
  laser_load_store(v);
  laser_load_store({1, 2, 3, 4, 5, 6, 1, -1, 0, 1});   // time 1
  laser_load_store({1, 2, 3, 4, 5, 6, 9, -1, 0, 2});   // no set 2
  laser_load_store({1, 2, 3, 4, 5, 6, 9, -1, 0, 0});   // no set 0
  // Loading skips unusable entries without an error, though the same time or style makes
  // laser_new2 throw. Only the first entry stays.
  ASSERT_EQ(u_laser::nlaseru, 1);
  EXPECT_EQ(u_laser::las[0].acttime, 1);
  for (int i = 0; i < 120; ++i) laser_load_store(v);
  EXPECT_EQ(u_laser::nlaseru, kMaxLasers);
}

// ---- Double lasers ----

class DoubleLasers : public Beams {
 protected:
  DoubleLasers() {
    glows_ = make_set('S', 3, 3, 3);
    pic::pg_dlaser = glows_.get();
    partner_ = world_.human(1, 9, 5);
    partner_->hlaven_draw_x = 130;
    partner_->hlaven_draw_y = 120;
    // The shooter's laser path has to name the partner, otherwise the update throws, as the end of
    // the next test shows.
    shooter_->LaserPath[2].Laser = partner_->cislo;
    // Side 1 uses fog view 1 and that is also the view shown, so the pair may have a beam.
    world::side_fog[1] = 1;
    world::ktery_fog = 1;
  }
  ~DoubleLasers() override { world::init_side_fog(); }
  std::unique_ptr<pic::TPicSet> glows_;
  world::TKQHuman* partner_ = nullptr;
};

TEST_F(DoubleLasers, ThePairKeepsABeamOnlyWhileItsSideUsesTheShownFogView) {
  DrawDoubleLaser_UpDate(shooter_, partner_);
  ASSERT_EQ(u_dlaser::ndlaseru, 1);
  const tdlaser& d = u_dlaser::dlas[0];
  EXPECT_EQ(d.npoints, 2);
  EXPECT_EQ(d.points[0].x, 100);
  EXPECT_EQ(d.points[1].y, 120);
  EXPECT_EQ(d.points[1].rl, 50);  // (30, 40) away
  // rl is the distance from the previous point, here the root of 900 + 1600. The time follows from
  // the length at 15 pixels a step: 50 / 15 = 3.
  EXPECT_EQ(d.time, 50 / 15);
  EXPECT_EQ(d.timepp, 15);
  DrawDoubleLaser_UpDate(shooter_, partner_);
  EXPECT_EQ(u_dlaser::ndlaseru, 1) << "refreshed, not doubled";
  EXPECT_EQ(dlaser_find_id(partner_, shooter_), -1) << "pairs are ordered";

  world::side_fog[1] = 2;
  // An update also removes: once the side's view differs from the shown one, the existing beam
  // goes.
  DrawDoubleLaser_UpDate(shooter_, partner_);
  EXPECT_EQ(u_dlaser::ndlaseru, 0);
  world::side_fog[1] = 1;
  // Without a muzzle the end lies 20 pixels over the hex.
  partner_->hlaven_draw_x = partner_->hlaven_draw_y = 0;
  DrawDoubleLaser_UpDate(shooter_, partner_);
  ASSERT_EQ(u_dlaser::ndlaseru, 1);
  std::int32_t hx = 0, hy = 0;
  world::hex_coordinates(9, 5, hx, hy);
  EXPECT_EQ(u_dlaser::dlas[0].points[1].x, hx);
  EXPECT_EQ(u_dlaser::dlas[0].points[1].y, hy - 20);

  DrawDoubleLaser_Delete(shooter_, partner_);
  EXPECT_EQ(u_dlaser::ndlaseru, 0);
  shooter_->LaserPath[2].Laser = 0;
  EXPECT_THROW(DrawDoubleLaser_UpDate(shooter_, partner_), foundation::Exception) << "no laser path";
}

TEST_F(DoubleLasers, TheGlowRunsBackAndForthAndDrawsFivePictures) {
  DrawDoubleLaser_UpDate(shooter_, partner_);  // time 3
  tdlaser& d = u_dlaser::dlas[0];
  // With time 3 the positions are 0 to 2, and the glow stays two ticks at either end before it
  // turns.
  const std::int32_t want[] = {1, 2, 2, 1, 0, 0, 1, 2};
  for (std::int32_t w : want) {
    dlaser_tick();
    EXPECT_EQ(d.actpos, w);
  }
  EXPECT_EQ(drawn(), 5);
  // Position 1 of 3: a third of the 50 pixels (16) along the line.
  std::int32_t x = 0, y = 0;
  dlaser_get_drawxy(0, 1, 3, x, y);
  // The divisions round down at each stage: 50 / 3 = 16, then 30 * 16 / 50 = 9 and 40 * 16 / 50 =
  // 12, which gives (109, 92).
  EXPECT_EQ(x, 100 + 30 * 16 / 50);
  EXPECT_EQ(y, 80 + 40 * 16 / 50);
  dlaser_get_drawxy(0, -4, 3, x, y);  // held at the ends
  EXPECT_EQ(x, 100);
  // Position 9 is held at 2, the last of three, so the glow stops at 33 of the 50 pixels and not
  // at the end point.
  dlaser_get_drawxy(0, 9, 3, x, y);
  EXPECT_EQ(y, 80 + 40 * 33 / 50);
  // Two points in one place: the glow stays there.
  dlaser_delpoints(0);
  // Two equal points make a line of length 0, and the length is the divisor in the formula above,
  // so this case has to be handled apart.
  dlaser_addpoint(0, 60, 60);
  dlaser_addpoint(0, 60, 60);
  dlaser_get_drawxy(0, 0, 1, x, y);
  EXPECT_EQ(x, 60);
}

TEST_F(DoubleLasers, TheHundredAndFirstPointReplacesTheLastAndTheTableHolds250) {
  const std::int32_t id = DrawDoubleLaser_New(shooter_, partner_);
  for (std::int32_t i = 0; i < 101; ++i) dlaser_addpoint(id, 10 * i, 0);
  const tdlaser& d = u_dlaser::dlas[std::size_t(id)];
  EXPECT_EQ(d.npoints, kMaxDLaserPoints);
  // Point 101, at x 1000, overwrites the one at 990. Its distance is therefore measured from the
  // point at 980, giving 20, and the running length is 980 + 20.
  EXPECT_EQ(d.points[99].x, 1000);
  EXPECT_EQ(d.points[99].rl, 1000 - 980);
  EXPECT_EQ(d.points[99].l, 980 + 20);
  // Creating directly does not look for an existing pair, so one pair can fill the table; the
  // update would refresh its single entry.
  for (std::int32_t i = 1; i < kMaxDLasers; ++i) DrawDoubleLaser_New(shooter_, partner_);
  EXPECT_THROW(DrawDoubleLaser_New(shooter_, partner_), foundation::Exception);
  EXPECT_EQ(u_dlaser::ndlaseru, kMaxDLasers);
  // Deleting moves the last into the gap.
  u_dlaser::dlas[249].obj1 = partner_;
  dlaser_del(0);
  EXPECT_EQ(u_dlaser::dlas[0].obj1, partner_);
  EXPECT_EQ(u_dlaser::ndlaseru, kMaxDLasers - 1);
}

}  // namespace
}  // namespace drawing
