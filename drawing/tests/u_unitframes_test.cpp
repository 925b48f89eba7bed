// Frames, bars and symbols of the units: which pictures go where.
#include "drawing/u_unitframes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_overlay.h"
#include "pictures/ugr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

// The share of the bar is rounded up and never falls below picture 1: 51 of 1000 in 20 steps is
// 1.02 and gives 2, exactly 50 gives 1, and health 0 still gives 1.
TEST(BarPicture, FullHealthShowsTheLastPictureAndAnyLifeTheFirst) {
  struct Case {
    std::int32_t health, maxhealth, steps, want;
  } const cases[] = {
      {1000, 1000, 20, 20}, {1000, 1000, 40, 40}, {1000, 1000, 80, 80}, {1, 1000, 20, 1}, {1, 1000, 80, 1},
      {50, 1000, 20, 1},    {51, 1000, 20, 2},    {500, 1000, 40, 20},  {0, 1000, 20, 1}, {700, 700, 20, 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bar_picture(c.health, c.maxhealth, c.steps), c.want) << c.health << "/" << c.maxhealth << " in " << c.steps;
}

// Points the global picture tables at sets owned by the fixture. Marks carry the address of their
// set, so a test can tell frames, bars, markers and digits apart even though most sets are empty.
class UnitFrames : public ObjScene {
 protected:
  UnitFrames() {
    // With the view at the origin, the expected places can be written straight from draw_x and
    // draw_y.
    world::mvr.x = 0;
    world::mvr.y = 0;
    ram_ = make_set('S', 50, 10, 8);  // frame 1 is 10 wide: occupants stand 12 apart
    pic::pg_sel_set_ram = ram_.get();
    // The global table counts from 1 and the array from 0, so table entry 1 is bars_[0].
    for (std::int32_t k = 1; k <= 3; ++k) pic::pg_sel_set[k] = &bars_[std::size_t(k - 1)];
    pic::pg_partner = &partner_;
    pic::pg_dummy_chars = &digits_;
    world::ktery_hrac = 1;
    world::init_attitudes();
    // Side 1 is the player, and this entry is what side 2 is to it. The frames 23 and 24 expected
    // for side 2 belong to this setting.
    world::attitudes[1][2] = 2;
  }
  ~UnitFrames() override {
    // The sets are members and are destroyed right after this body, so the globals must let go of
    // them first.
    pic::pg_sel_set_ram = nullptr;
    for (std::int32_t k = 1; k <= 3; ++k) pic::pg_sel_set[k] = nullptr;
    pic::pg_partner = nullptr;
    pic::pg_dummy_chars = nullptr;
    world::ActiveUnit = nullptr;
    world::init_attitudes();
    world::ktery_hrac = 0;
  }

  // The marks drawn from `set`, as (picture, x, y).
  static std::vector<std::array<std::int32_t, 3>> of(const TFrameMarks& marks, const pic::TPicSet* set) {
    std::vector<std::array<std::int32_t, 3>> v;
    // Matches by address and keeps the drawing order, which the tests compare as well.
    for (const TFrameMark& m : marks)
      if (m.set == set) v.push_back({m.pid, m.x, m.y});
    return v;
  }

  // The vehicle's anchor height: its partner marker stands 10 above it.
  static std::int32_t anchor_y(world::TKQVehicle& v) {
    const std::uint8_t was = v.SelectedCount;
    // Two selections, one of them the current one, is a state in which the partner marker is
    // drawn. The count is put back afterwards, but selected is left at 0, so the vehicle must come
    // in unselected.
    v.SelectedCount = 2;
    v.selected = 1;
    TFrameMarks marks;
    anim_draw_vozidlo_sel(v, marks);
    v.SelectedCount = was;
    v.selected = 0;
    for (const TFrameMark& m : marks)
      if (m.set == pic::pg_partner) return m.y + 10;
    // Reached only if no marker was drawn.
    return 0;
  }

  world::TKQHuman* person(std::uint8_t side, std::int32_t x, std::int32_t y) {
    world::TKQHuman* h = world_.human(side);
    h->draw_x = x;
    h->draw_y = y;
    h->maxhealth = 1000;
    // Full health, so a unit that is awake shows picture 20 of its bar.
    h->health = 1000;
    h->selected = 1;
    return h;
  }

  std::unique_ptr<pic::TPicSet> ram_;
  std::array<pic::TPicSet, 3> bars_{pic::TPicSet("", "", 1), pic::TPicSet("", "", 1), pic::TPicSet("", "", 1)};
  pic::TPicSet partner_{"", "", 1}, digits_{"", "", 1};
};

TEST_F(UnitFrames, AHumansFrameAndBarFollowSideSleepAndActivity) {
  const world::tdefclass& cls = world::defhumans.classes[1];
  struct Case {
    std::uint8_t side;
    bool active, asleep;
    // Own units take frame 2, or 1 when active; those of side 2 take 24, or 23 when active. Sleep
    // leaves the frame alone and turns the bar from 20 to 41.
    std::int32_t frame, bar;
  } const cases[] = {
      {1, false, false, 2, 20}, {1, true, false, 1, 20}, {2, false, false, 24, 20}, {2, true, false, 23, 20},
      {1, false, true, 2, 41},
  };
  for (const Case& c : cases) {
    world::TKQHuman* h = person(c.side, 100, 80);
    h->Slept = c.asleep ? 5 : 0;
    world::ActiveUnit = c.active ? h : nullptr;
    TFrameMarks marks;
    anim_draw_clovek_sel(*h, marks);
    const std::int32_t x = 100 + cls.sel_ox, y = 80 + cls.sel_oy;
    // Comparing the whole list also proves that there is exactly one frame. It starts 1 left of
    // and 5 above the bar.
    EXPECT_EQ(of(marks, ram_.get()), (std::vector<std::array<std::int32_t, 3>>{{c.frame, x - 1, y - 5}}))
        << "side " << int(c.side) << (c.active ? " active" : "") << (c.asleep ? " asleep" : "");
    EXPECT_EQ(of(marks, &bars_[0]), (std::vector<std::array<std::int32_t, 3>>{{c.bar, x, y}}));
  }
}

TEST_F(UnitFrames, APartnerMarkerShowsAUnitInAnotherSelection) {
  world::TKQHuman* h = person(1, 50, 50);
  const std::int32_t x = 50 + world::defhumans.classes[1].sel_ox, y = 50 + world::defhumans.classes[1].sel_oy;
  struct Case {
    std::uint8_t selected, count;
    bool marked;
  } const cases[] = {{1, 1, false}, {1, 2, true}, {0, 1, true}, {0, 0, false}};
  for (const Case& c : cases) {
    h->selected = c.selected;
    h->SelectedCount = c.count;
    TFrameMarks marks;
    anim_draw_clovek_sel(*h, marks);
    EXPECT_EQ(of(marks, &partner_).size(), c.marked ? 1u : 0u) << int(c.selected) << " " << int(c.count);
    if (c.marked) {
      EXPECT_EQ(of(marks, &partner_)[0], (std::array<std::int32_t, 3>{1, x, y - 10}));
    }
  }
}

TEST_F(UnitFrames, AVehicleNumberShowsItsDigitsAroundTheAnchor) {
  world::TKQVehicle* v = world_.vehicle(1);
  v->selected = 0;
  v->draw_x = 200;
  v->draw_y = 100;
  TFrameMarks none;
  anim_draw_vozidlo_sel(*v, none);
  // Before a number is set nothing may come from the digit set, or the cases below would count
  // foreign marks.
  ASSERT_TRUE(of(none, &digits_).empty());
  struct Case {
    std::int16_t n;
    std::vector<std::array<std::int32_t, 2>> digit_dx;  // picture, x offset
  } const cases[] = {
      {7, {{8, 0}}}, {42, {{5, 0}, {3, 8}}}, {105, {{2, -8}, {1, 0}, {6, 8}}}, {0, {}},
  };
  for (const Case& c : cases) {
    v->cislicko = c.n;
    TFrameMarks marks;
    anim_draw_vozidlo_sel(*v, marks);
    std::vector<std::array<std::int32_t, 2>> got;
    std::int32_t ax = 0, ay = 0;
    for (const TFrameMark& m : marks)
      if (m.set == &digits_) {
        if (got.empty()) {
          // Works the anchor back from the first digit. For 105 that digit stands at -8, so 8 is
          // added; the others are then measured from there.
          ax = m.x - c.digit_dx[0][1];
          ay = m.y;
        }
        got.push_back({m.pid, m.x - ax});
        EXPECT_EQ(m.z, -200);
      }
    EXPECT_EQ(got, c.digit_dx) << c.n;
    if (!got.empty()) {
      // The digits stand at the height of the partner marker, 10 above the anchor.
      EXPECT_EQ(ay, anchor_y(*v) - 10);
    }
  }
}

TEST_F(UnitFrames, ABuildingWithSevenSelectedOccupantsShowsThreeOverFour) {
  world::TKQBuilding* b = world_.building(1, 1);
  b->draw_x = 300;
  b->draw_y = 200;
  b->maxhealth = 1000;
  b->health = 1000;
  b->selected = 1;
  std::vector<world::TKQHuman*> people;
  for (int i = 0; i < 8; ++i) {
    people.push_back(person(1, 0, 0));
    // The fourth person drops out, so seven of the eight occupants are to be shown.
    people.back()->selected = i == 3 ? 0 : 1;  // one of eight is not selected
  }
  b->nuvnitr = 8;
  // The occupant list counts from 1: i = 0 puts the last person in place 1.
  for (int i = 0; i < 8; ++i) b->uvnitr[i + 1] = people[std::size_t(7 - i)];  // stored out of order
  TFrameMarks marks;
  anim_draw_budova_sel(*b, marks);
  const auto& defs = world::defbuildings.buildings;
  // Without a definition for this building the offset counts as 0.
  const std::int32_t x = 300 + (defs.size() > 1 ? defs[1].sel_ox : 0), y = 200 + (defs.size() > 1 ? defs[1].sel_oy : 0);
  std::vector<std::array<std::int32_t, 3>> want;
  // Each row is centred on the anchor with 12 between places. Three start at -(3 - 1) * 12 / 2 =
  // -12, four at -(4 - 1) * 12 / 2 = -18, and the second row is 8 higher.
  for (std::int32_t i = 0; i < 3; ++i) want.push_back({20, x - 12 + 12 * i, y - 9});
  for (std::int32_t i = 0; i < 4; ++i) want.push_back({20, x - 18 + 12 * i, y - 17});
  std::vector<std::array<std::int32_t, 3>> bars = of(marks, &bars_[0]);
  // The lists must match exactly, so the building's own bar is not drawn from this set.
  EXPECT_EQ(bars, want);
  // Each occupant's frame stands 1 left and 5 up of its bar.
  const std::vector<std::array<std::int32_t, 3>> frames = of(marks, ram_.get());
  ASSERT_EQ(frames.size(), 8u);  // the building's and seven occupants'
  for (std::size_t i = 0; i < 7; ++i) {
    // Frame 0 is the building's own, hence the shift by one against the bars.
    EXPECT_EQ(frames[i + 1][1], want[i][1] - 1);
    EXPECT_EQ(frames[i + 1][2], want[i][2] - 5);
  }
}

TEST_F(UnitFrames, ADyingVehicleBurnsAndItsSmokeRingIsDrawnNewestFirst) {
  const std::unique_ptr<pic::TPicSet> fire_set = make_set('S', 4, 4, 4);
  pic::TPicSet& fire = *fire_set;
  std::array<pic::TPicSet, 3> smoke{pic::TPicSet("", "", 1), pic::TPicSet("", "", 1), pic::TPicSet("", "", 1)};
  pic::pg_ohen = &fire;
  for (std::int32_t k = 1; k <= 3; ++k) pic::pg_kour[k] = &smoke[std::size_t(k - 1)];
  // Mode 2 shows everything, so fog does not hide the puffs.
  world::druh_fogu = 2;
  world::TKQVehicle* v = world_.vehicle(1);
  v->placed = true;
  v->draw_x = 100;
  v->draw_y = 90;
  // The time picks the flame: 7 / 3 = 2, 2 % 4 = 2, plus 1 gives picture 3.
  v->umira = -7;
  v->health = 250;
  v->kour.begi = 13;  // the ring wraps: puffs 13, 14, 0 and 1
  // The end index is one past the newest puff, so slot 1 is the last one in use.
  v->kour.endi = 2;
  // The fifth value picks the smoke set and the sixth its picture. Places are in hundredths, so x
  // 1000 becomes 10.
  v->kour.prvky[13] = {1000, 2000, 0, 0, 1, 3};
  v->kour.prvky[14] = {1100, 2100, 0, 0, 2, 0};  // not yet shown
  v->kour.prvky[0] = {1200, 2200, 0, 0, 3, 5};
  v->kour.prvky[1] = {1300, 2300, 0, 0, 1, 1};
  TFrameMarks marks;
  anim_draw_auto(*v, marks);
  // The fire comes first, then the puffs backwards through the wrap: 1, 0, 13. Puff 14 has picture
  // 0 and is passed over.
  const TFrameMarks want = {
      {&fire, nullptr, 7 / 3 % 4 + 1, 100, 45},
      {&smoke[0], nullptr, 1, 13, 0},
      {&smoke[2], nullptr, 5, 12, -1},
      {&smoke[0], nullptr, 3, 10, -3},
  };
  EXPECT_EQ(marks, want);
  // Health 250 still burns, 251 does not, so the limit itself belongs to dying. The three smoke
  // marks remain.
  v->health = 251;  // not dying yet: no fire
  marks.clear();
  anim_draw_auto(*v, marks);
  EXPECT_EQ(marks.size(), 3u);
  // The fire and smoke sets are locals of this test, so the global pointers are cleared before
  // they go.
  pic::pg_ohen = nullptr;
  for (std::int32_t k = 1; k <= 3; ++k) pic::pg_kour[k] = nullptr;
  world::druh_fogu = 0;
}

TEST_F(UnitFrames, TheSelectionPassDrawsTheUnitsOnDrawnHexes) {
  anim_init();
  pic::player layer = pic::create_zlayer(200, 150, "frames test");
  world::TKQHuman* h = world_.human(1, 4, 3);
  h->maxhealth = h->health = 1000;
  h->selected = 1;
  world::mvr.idx = 200;
  world::mvr.idy = 150;
  // Puts the person in the middle of the 200 by 150 view, so that being off the screen cannot be
  // why nothing is drawn.
  world::mvr.x = h->draw_x - 100;
  world::mvr.y = h->draw_y - 75;
  // Bit 2 marks the hex as drawn in this pass. The array is indexed row first, so hex (4, 3) is
  // [3][4].
  world::hexes[3][4].kreslit |= 2;
  anim_prepare(layer);
  EXPECT_EQ(overlay_store()->ItemCount(), 1);  // the frame: the bar sets are empty
  anim_undo();
  // Clears only bit 2. The unit is still selected and in view, so the 0 below comes from the hex,
  // and it shows that the first pass's item is gone.
  world::hexes[3][4].kreslit &= std::uint8_t(~2);
  anim_prepare(layer);
  EXPECT_EQ(overlay_store()->ItemCount(), 0);
  anim_close();
  pic::kill_layer(layer);
}

}  // namespace
}  // namespace drawing
