/*
 * Tests laser beams between pairs of units and the time-shifting fields around others, both of
 * which leave numbers on the map's hexes. A beam raises LasersCount on the hexes between its two
 * ends and is held in a slot of the lower-numbered end; a field adds to TimeShifting, and its
 * centre is kept in the unit's LapserPlaced. Since placing and removing must cancel out, many
 * tests sum the whole map and expect zero at the end. The fixture sets ranges and intensity to
 * round values and frees the beam paths before the world is taken down. A recording view notes
 * when beams are drawn or deleted.
 */
#include "world/ulasers.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "testing/recording_view.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/ugameinit_env.h"
#include "world/ushapes.h"

namespace predicates_test {
namespace {

constexpr std::uint8_t kLaserWeapon = us_double_laser;
constexpr std::uint8_t kLapserWeapon = ru_time_lapser;

// Holds the call's name and the low end's address for comparison only. SetUp empties it, and some
// tests clear it again to look at a single step.
std::vector<std::pair<std::string, const void*>> drawn;

// A view that keeps the beams drawn and removed, by their lower-numbered end.
class BeamView : public zarn_testing::RecordingView {
 public:
  void DrawDoubleLaser_UpDate(TKQUnit* low, TKQUnit* high) override {
    RecordingView::DrawDoubleLaser_UpDate(low, high);
    drawn.emplace_back("DrawDoubleLaser_UpDate", low);
  }
  void DrawDoubleLaser_Delete(TKQUnit* low, TKQUnit* high) override {
    RecordingView::DrawDoubleLaser_Delete(low, high);
    drawn.emplace_back("DrawDoubleLaser_Delete", low);
  }
};

// The world is built without movement and not running, so units change position when a test sets
// it and beams or fields change when a test calls for it.
class LasersTest : public PredicatesTest {
 protected:
  LasersTest() : PredicatesTest({.width = 80, .height = 40, .seed = 7, .movement = false, .running = false}) {}

  void SetUp() override {
    PredicatesTest::SetUp();
    drawn.clear();
    DoubleLaser_max_range = 35;
    TimeLapser_MaxLimit = 1000;
    defvehicles.weapons[kLapserWeapon].attack.maxrange = 10;
    // Upgrade 38 is the percentage applied to the field's intensity: 100 leaves the limit of 1000
    // as it is, and 150 makes it 1500.
    defupgrades[38].values[0] = 100;
  }

  void TearDown() override {
    // Slots still in use own a path, which has to be released while the units exist.
    for (TKQUnit* u : world_.units())
      for (TLaserPath& slot : u->LaserPath) destroy_shape(slot.Path);
    // The shapes are global, and one test fills two of them.
    for (thexshape& s : defshapes) s = {};
    defupgrades[38] = {};
    PredicatesTest::TearDown();
  }
  BeamView view_;

  // Sets the unit's own fields and nothing on the map. Returning the same type lets a helper place
  // a unit and go on using it as a vehicle, person or building.
  template <class T>
  T* at(T* u, std::int32_t x, std::int32_t y) {
    u->xs = x;
    u->ys = y;
    u->placed = true;
    return u;
  }
  TKQVehicle* laser(std::uint8_t side, std::int32_t number, std::int32_t x, std::int32_t y) {
    TKQVehicle* v = at(vehicle(controler_computer, side, number), x, y);
    v->zbran = kLaserWeapon;
    return v;
  }
  TKQVehicle* lapser(std::uint8_t side, std::int32_t number, std::int32_t x, std::int32_t y) {
    TKQVehicle* v = at(vehicle(controler_computer, side, number), x, y);
    v->zbran = kLapserWeapon;
    return v;
  }
  // The side's placed double lasers, as the simulation lists them.
  static void list_lasers(std::uint8_t side, std::initializer_list<TKQUnit*> units) {
    // The list counts from 1, hence the increment before use. Tests about standing in a beam fill
    // it by hand after linking.
    TMikroItem& m = MikroParams[side];
    m.DoubleLasersCount = 0;
    for (TKQUnit* u : units) m.DoubleLasers[++m.DoubleLasersCount] = u;
  }
  static std::int32_t total_lasers() {
    // Each row has its own first and last column, so the sum follows those bounds rather than a
    // plain rectangle.
    std::int32_t n = 0;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) n += hexes[y][x].LasersCount;
    return n;
  }
  static std::int64_t total_shifting() {
    // The levels are 16 bits wide and may be negative; the sum over the map needs more room.
    std::int64_t n = 0;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) n += hexes[y][x].TimeShifting;
    return n;
  }
  // Takes x before y, while the hexes are indexed by row first.
  static std::int16_t shifting(std::int32_t x, std::int32_t y) { return hexes[y][x].TimeShifting; }
  static std::int32_t used_slots(const TKQUnit& u) {
    std::int32_t n = 0;
    // A slot is free when its partner number is 0.
    for (const TLaserPath& s : u.LaserPath) n += s.Laser != 0;
    return n;
  }
};

// ---- Beams ---------------------------------------------------------------------------

TEST_F(LasersTest, NeighbouringLasersHoldNoBeam) {
  TKQVehicle* a = laser(1, 1, 10, 10);
  TKQVehicle* b = laser(1, 2, 11, 10);
  Process_DoubleLaser(*a);
  TKQVehicle* c = laser(2, 3, 20, 10);
  TKQVehicle* d = laser(2, 4, 20, 10);  // on one hex with c
  Link_DoubleLaser(*c, *d);
  EXPECT_EQ(total_lasers(), 0);
  EXPECT_TRUE(drawn.empty());
  // No slot is taken by a pair without hexes between them.
  EXPECT_EQ(used_slots(*a), 0);
  EXPECT_EQ(used_slots(*c), 0);
  EXPECT_FALSE(Unlink_DoubleLaser(*a, b, true));
  EXPECT_TRUE(drawn.empty());
  // Now 11 and 12 lie between, so a beam appears. It is stored with a, the lower number, although
  // b was processed.
  b->xs = 13;
  Process_DoubleLaser(*b);
  EXPECT_EQ(a->LaserPath[1].Laser, 2);
  EXPECT_EQ(total_lasers(), 2);
}

// The ends are 40 hexes apart, more than the range of 35: linking directly does not test the
// range, Process_DoubleLaser does. Between x 10 and x 50 lie 39 hexes.
TEST_F(LasersTest, BeamAcrossARowCountsTheHexesBetween) {
  TKQVehicle* hi = laser(1, 7, 50, 20);
  TKQVehicle* lo = laser(1, 3, 10, 20);
  Link_DoubleLaser(*hi, *lo);  // held by the lower number whatever the order
  EXPECT_EQ(used_slots(*hi), 0);
  ASSERT_EQ(lo->LaserPath[1].Laser, 7);
  ASSERT_NE(lo->LaserPath[1].Path, nullptr);
  EXPECT_EQ(shape_points(*lo->LaserPath[1].Path), 39);
  EXPECT_EQ(total_lasers(), 39);
  for (std::int32_t x = 11; x <= 49; ++x) EXPECT_EQ(hexes[20][x].LasersCount, 1) << x;
  EXPECT_EQ(hexes[20][10].LasersCount, 0);
  EXPECT_EQ(hexes[20][50].LasersCount, 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], std::make_pair(std::string("DrawDoubleLaser_UpDate"), (const void*)lo));

  EXPECT_TRUE(Unlink_DoubleLaser(*hi, lo, true));
  EXPECT_EQ(total_lasers(), 0);
  // The slot has to return to its initial state, path included, to be free for another beam.
  EXPECT_EQ(lo->LaserPath[1], TLaserPath{});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1], std::make_pair(std::string("DrawDoubleLaser_Delete"), (const void*)lo));
  // A second removal finds nothing, reports false and draws nothing.
  EXPECT_FALSE(Unlink_DoubleLaser(*lo, hi, true));
  EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(LasersTest, ProcessLinksWithinRangeWhenBothReady) {
  struct Case {
    std::int32_t distance;
    bool partner_fit;
    std::int32_t partner_side;
    bool linked;
  } cases[] = {
      {35, true, 1, true},    // the default range
      {36, true, 1, false},   // one hex too far
      {20, false, 1, false},  // partner not ready
      {20, true, 2, false},   // another side's laser
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    TKQVehicle* a = laser(1, 1, 12, 20);
    TKQVehicle* b = laser(std::uint8_t(c.partner_side), 2, 12 + c.distance, 20);
    // At this health a laser is not ready, whatever its distance.
    if (!c.partner_fit) b->health = hranice_umirani;
    Process_DoubleLaser(*a);
    EXPECT_EQ(used_slots(*a), c.linked ? 1 : 0);
    EXPECT_EQ(total_lasers(), c.linked ? c.distance - 1 : 0);
    // Removed before the units go, so that the next case starts with no counts on the map.
    Unlink_DoubleLaser(*a);
    EXPECT_EQ(total_lasers(), 0);
    // Each case uses the numbers 1 and 2 again, so they have to be given up first.
    world_.vacate(1);
    world_.vacate(2);
  }
}

TEST_F(LasersTest, BeamFollowsAMovingLaserAndBreaksOutOfRange) {
  TKQVehicle* a = laser(1, 1, 10, 20);
  TKQVehicle* b = laser(1, 2, 20, 20);
  Process_DoubleLaser(*a);
  EXPECT_EQ(total_lasers(), 9);
  // The old beam has to be uncounted before the new one is laid. Otherwise hexes 11 to 19 would
  // count twice and the sum would be 28 instead of 19.
  b->xs = 30;
  drawn.clear();
  Process_DoubleLaser(*b);  // re-made from the other end
  EXPECT_EQ(total_lasers(), 19);
  EXPECT_EQ(hexes[20][25].LasersCount, 1);
  EXPECT_EQ(used_slots(*a), 1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, "DrawDoubleLaser_UpDate");  // drawn anew, not deleted
  // Now 40 hexes away, beyond 35, so processing either end removes the beam.
  b->xs = 50;
  drawn.clear();
  Process_DoubleLaser(*a);
  EXPECT_EQ(total_lasers(), 0);
  EXPECT_EQ(used_slots(*a), 0);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], std::make_pair(std::string("DrawDoubleLaser_Delete"), (const void*)a));
}

// A unit holds at most four beams. The hub has the lowest number, so all five requests fall on its
// slots, and the last one leaves no count and no drawing.
TEST_F(LasersTest, AFifthBeamIsRefused) {
  TKQVehicle* hub = laser(1, 1, 20, 20);
  for (std::int32_t n = 2; n <= 6; ++n) Link_DoubleLaser(*hub, *laser(1, n, 20 + 3 * n, 20));
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(hub->LaserPath[s].Laser, s + 1);
  // Beams to 2..5 end at x 26, 29, 32, 35: 5 + 8 + 11 + 14 hexes.
  EXPECT_EQ(total_lasers(), 38);
  EXPECT_EQ(hexes[20][37].LasersCount, 0);
  EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(LasersTest, UnlinkLowersOnlyCountsAboveZero) {
  TKQVehicle* a = laser(1, 1, 10, 20);
  TKQVehicle* b = laser(1, 2, 14, 20);  // hexes 11, 12, 13
  Link_DoubleLaser(*a, *b);
  // Simulates a hex whose count is already gone. Removing the beam must stop at zero and not go to
  // -1.
  hexes[20][12].LasersCount = 0;
  EXPECT_TRUE(Unlink_DoubleLaser(*a, b, false));
  EXPECT_EQ(hexes[20][12].LasersCount, 0);
  EXPECT_EQ(total_lasers(), 0);
  EXPECT_EQ(drawn.size(), 1u);  // without DeleteLaser the drawing stays

  Link_DoubleLaser(*a, *b);
  // With all counts gone the result is false, although the beam was there: it reports lowered
  // hexes, not a freed slot.
  for (std::int32_t x = 11; x <= 13; ++x) hexes[20][x].LasersCount = 0;
  EXPECT_FALSE(Unlink_DoubleLaser(*a, b, false));  // nothing uncounted
  EXPECT_EQ(used_slots(*a), 0);                    // yet the slot is freed
  EXPECT_EQ(total_lasers(), 0);
}

// The middle laser, number 5, holds the beam to 9, while number 1 holds the one to 5. Removing all
// its beams means searching the partners' slots as well as its own.
TEST_F(LasersTest, UnlinkingALaserRemovesTheBeamsItsPartnersHold) {
  TKQVehicle* a = laser(1, 1, 10, 20);
  TKQVehicle* mid = laser(1, 5, 20, 20);
  TKQVehicle* c = laser(1, 9, 30, 20);
  Process_DoubleLaser(*mid);
  // Created after mid was processed, so mid has no beam to it.
  TKQVehicle* far = laser(1, 3, 20, 30);  // linked with a only
  Link_DoubleLaser(*a, *far);
  EXPECT_EQ(used_slots(*a), 2);  // with mid and far
  EXPECT_EQ(used_slots(*mid), 1);
  drawn.clear();
  Unlink_DoubleLaser(*mid);
  EXPECT_EQ(used_slots(*a), 1);
  // The remaining beam stays in slot 2; freeing slot 1 does not move it up.
  EXPECT_EQ(a->LaserPath[2].Laser, 3);
  EXPECT_EQ(used_slots(*mid), 0);
  EXPECT_EQ(total_lasers(), shape_points(*a->LaserPath[2].Path));
  EXPECT_EQ(drawn.size(), 2u);
  for (const auto& d : drawn) EXPECT_EQ(d.first, "DrawDoubleLaser_Delete");
  (void)c;
}

// ---- Standing in a beam ------------------------------------------------------------------

TEST_F(LasersTest, PeopleAndCratesStandInEnemyBeamsOnly) {
  TKQVehicle* a = laser(1, 1, 10, 20);
  TKQVehicle* b = laser(1, 2, 30, 20);
  Link_DoubleLaser(*a, *b);
  list_lasers(1, {a, b});
  // Starts filled with a unit, and is used again for each question, so a negative answer has to
  // clear both ends.
  TFindLaserPath r{a, a};

  Unit_is_in_DoubleLaser(at(person(1, 2), 15, 20), r);
  EXPECT_EQ(r.obj1, a);
  EXPECT_EQ(r.obj2, b);

  Unit_is_in_DoubleLaser(at(person(1, 1), 15, 20), r);  // a friend
  EXPECT_EQ(r.obj1, nullptr);
  EXPECT_EQ(r.obj2, nullptr);

  TKQHuman* inside = at(person(1, 2), 15, 20);
  // Someone inside another unit is not touched by a beam, even with a position under it.
  inside->jeuvnitr = a;
  Unit_is_in_DoubleLaser(inside, r);
  EXPECT_EQ(r.obj1, nullptr);

  Unit_is_in_DoubleLaser(at(person(1, 2), 15, 21), r);  // beside the beam
  EXPECT_EQ(r.obj1, nullptr);

  // x 29 is the last hex before the far end, so the beam's edge is covered too.
  Unit_is_in_DoubleLaser(at(make<TKQUnit>(2), 29, 20), r);  // a crate
  EXPECT_EQ(r.obj1, a);

  TKQBuilding* bld = at(building(b_depot, 2), 20, 21);
  // The building itself stands on row 21. One hex of its shape lies a row higher, and that one is
  // under the beam.
  thexshape shape{1, {{0, -1}}};
  bld->tvar = &shape;
  Unit_is_in_DoubleLaser(bld, r);
  EXPECT_EQ(r.obj2, b);
  // The shape is a local variable, so the building must let go of it.
  bld->tvar = nullptr;

  Unit_is_in_DoubleLaser(nullptr, r);
  EXPECT_EQ(r.obj1, nullptr);
}

// The search ends at the first shape hex that carries a beam, whoever owns it. A friendly beam
// found first therefore hides an enemy beam over a later hex.
TEST_F(LasersTest, LargeVehicleIsJudgedByTheFirstShapeHexUnderABeam) {
  // An enemy beam over row 20 and a friendly one over row 22; the vehicle
  // stands between them on row 21 and reaches both.
  TKQVehicle* e1 = laser(1, 1, 10, 20);
  TKQVehicle* e2 = laser(1, 2, 30, 20);
  TKQVehicle* f1 = laser(2, 3, 10, 22);
  TKQVehicle* f2 = laser(2, 4, 30, 22);
  Link_DoubleLaser(*e1, *e2);
  Link_DoubleLaser(*f1, *f2);
  list_lasers(1, {e1, e2});
  list_lasers(2, {f1, f2});
  defshapes[4] = {1, {{0, -1}}};
  defshapes[5] = {2, {{0, -1}, {0, 1}}};
  struct Case {
    std::uint8_t size, facing;
    bool in_beam;
  } cases[] = {
      {4, 0, true},   // (0,-1) first: the enemy beam
      {4, 3, false},  // turned: (0,1) first, the friendly beam decides
      {4, 1, false},  // turned beside both beams
      {3, 3, true},   // size 3 shapes are not turned
      {2, 0, false},  // other sizes test no hex
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.size) * 10 + c.facing);
    TKQVehicle* v = at(vehicle(controler_computer, 2), 20, 21);
    v->velikost = c.size;
    v->smer = c.facing;
    TFindLaserPath r;
    Unit_is_in_DoubleLaser(v, r);
    EXPECT_EQ(r.obj1, c.in_beam ? e1 : nullptr);
    EXPECT_EQ(r.obj2, c.in_beam ? e2 : nullptr);
  }
}

// ---- Time-shifting fields ----------------------------------------------------------------

TEST_F(LasersTest, FieldLevelFallsWithTheSquareOfTheDistance) {
  // The level is intensity * 73960 / (86 * d)^2, which comes to 10 * intensity / d^2. At distance
  // 2 that is 10000 / 4 = 2500, at 5 it is 400 and at 10 it is 100. Distance 0 gives 0 instead of
  // dividing by it.
  EXPECT_EQ(TimeShifting_level(2, 0, 1000), 2500);
  EXPECT_EQ(TimeShifting_level(5, 0, 1000), 400);
  EXPECT_EQ(TimeShifting_level(10, 0, 1000), 100);
  EXPECT_EQ(TimeShifting_level(-3, 0, 1000), 1111);  // 73960000 / 258^2 = 1111.1
  EXPECT_EQ(TimeShifting_level(0, 0, 1000), 0);
  // 700 x 73960 / 516^2 = 194.44; 7 x 73960 / 172^2 = 17.5 -> 18 and
  // 5 x 73960 / 172^2 = 12.5 -> 12 (halves to even).
  EXPECT_EQ(TimeShifting_level(6, 0, 700), 194);
  EXPECT_EQ(TimeShifting_level(2, 0, 7), 18);
  EXPECT_EQ(TimeShifting_level(2, 0, 5), 12);
  EXPECT_EQ(TimeShifting_level(2, 0, -5), -12);

  Place_TimeShifting(40, 20, 10, 1000);
  EXPECT_EQ(shifting(38, 20), 2500);
  EXPECT_EQ(shifting(35, 20), 400);
  EXPECT_EQ(shifting(30, 20), 100);
  EXPECT_EQ(shifting(42, 20), 2500);
  EXPECT_EQ(shifting(40, 20), 0);
  // The centre and its six neighbours stay at 0: the field starts with the ring at distance 2.
  for (int d = 0; d < 6; ++d) EXPECT_EQ(shifting(40 + dxh[d], 20 + dyh[d]), 0) << d;
  EXPECT_EQ(shifting(29, 20), 0);  // beyond the range
  Unplace_TimeShifting(40, 20, 10, 1000);
  EXPECT_EQ(total_shifting(), 0);

  Place_TimeShifting(40, 20, 1, 1000);  // no ring within range 1
  EXPECT_EQ(total_shifting(), 0);
  // Hexes outside the map are passed over. Placing and removing have to skip the same ones, or a
  // remainder would stay.
  Place_TimeShifting(1, 1, 10, 1000);  // rings cut by the map's edge
  Unplace_TimeShifting(1, 1, 10, 1000);
  EXPECT_EQ(total_shifting(), 0);
}

TEST_F(LasersTest, OverlappingFieldsAreHeldAtTheSixteenBitBounds) {
  // 13 fields give 32500 and the 14th would give 35000, so the level stops at 32767. What is cut
  // off is lost: removing as many fields as were placed would then not lead back to zero.
  for (int i = 0; i < 14; ++i) Place_TimeShifting(40, 20, 2, 1000);  // 14 x 2500
  EXPECT_EQ(shifting(38, 20), 32767);
  for (int i = 0; i < 30; ++i) Unplace_TimeShifting(40, 20, 2, 1000);
  EXPECT_EQ(shifting(38, 20), -32768);
}

// The recorded position tells where the field lies. It prevents a second field on the same hex and
// lets a moved unit remove the old one first.
TEST_F(LasersTest, TimeLapserPlacesItsFieldOnceAndMovesIt) {
  TKQVehicle* v = lapser(1, 1, 40, 20);
  Place_TimeLapser(*v);
  EXPECT_EQ(v->LapserPlaced, (TPoint{40, 20}));
  EXPECT_EQ(shifting(38, 20), 2500);
  Place_TimeLapser(*v);  // at the same hex: nothing
  EXPECT_EQ(shifting(38, 20), 2500);

  v->xs = 41;
  Place_TimeLapser(*v);
  EXPECT_EQ(v->LapserPlaced, (TPoint{41, 20}));
  EXPECT_EQ(shifting(39, 20), 2500);
  // Distance 3 from the new centre gives 1111. Had the old field stayed, its 2500 would be added.
  EXPECT_EQ(shifting(38, 20), 1111);
  EXPECT_EQ(shifting(41, 20), 0);

  Unplace_TimeLapser(*v);
  EXPECT_EQ(v->LapserPlaced, TPoint{});
  EXPECT_EQ(total_shifting(), 0);
  Unplace_TimeLapser(*v);  // none placed
  EXPECT_EQ(total_shifting(), 0);

  defupgrades[38].values[0] = 150;  // intensity 1500
  Place_TimeLapser(*v);
  // 10 * 1500 / 4 = 3750, so the upgrade takes effect at the time of placing.
  EXPECT_EQ(shifting(39, 20), 3750);
  Unplace_TimeLapser(*v);

  v->health = hranice_umirani;  // not ready
  Place_TimeLapser(*v);
  EXPECT_EQ(v->LapserPlaced, TPoint{});
  EXPECT_EQ(total_shifting(), 0);
}

// Without a base, or with a base whose power pool has no production, the building places no field
// and records no position.
TEST_F(LasersTest, LapserBuildingNeedsAPoweredBase) {
  TKQBuilding* b = at(building(b_turret, 1, 1), 40, 20);
  b->zbran = kLapserWeapon;
  Place_TimeLapser(*b);  // no base
  EXPECT_EQ(total_shifting(), 0);
  base1(100, 0);
  b->base = 1;
  Place_TimeLapser(*b);  // a pool without production
  EXPECT_EQ(total_shifting(), 0);
  EXPECT_EQ(b->LapserPlaced, TPoint{});
  pool_.power.prodmax = 10;
  Place_TimeLapser(*b);
  EXPECT_EQ(shifting(38, 20), 2500);
  Unplace_TimeLapser(*b);
  EXPECT_EQ(total_shifting(), 0);
}

TEST_F(LasersTest, ProcessTimeLapserReplacesPlacedVehiclesAndBuildingsOnly) {
  TKQVehicle* v = lapser(1, 1, 40, 20);
  Place_TimeLapser(*v);
  v->xs = 45;
  Process_TimeLapser(*v);
  EXPECT_EQ(v->LapserPlaced, (TPoint{45, 20}));
  EXPECT_EQ(shifting(43, 20), 2500);
  // This hex was in the old field and lies outside the new one, so its zero shows that the old
  // field was removed.
  EXPECT_EQ(shifting(34, 20), 0);  // 6 from the old hex, 11 from the new
  v->health = hranice_umirani;
  // The field is taken away first, and only then is the unit's readiness tested for a new one.
  Process_TimeLapser(*v);  // removed, not placed again
  EXPECT_EQ(total_shifting(), 0);

  TKQHuman* h = person(1, 1, 1, 2);
  Process_TimeLapser(*h);  // not placed: nothing
  h->placed = true;
  // EXPECT_THROW would not give access to the message, so the exception is caught by hand.
  // Reaching the line after the call counts as a failure.
  try {
    Process_TimeLapser(*h);
    ADD_FAILURE() << "no consistency failure";
  } catch (const foundation::Exception& e) {
    EXPECT_THAT(e.message(), ::testing::HasSubstr("Assertion failure (Process_TimeLapser"));
  }
}

TEST_F(LasersTest, UpdateTimeLapsersRebuildsEveryLevel) {
  TKQVehicle* v = lapser(1, 1, 40, 20);
  TKQVehicle* w = lapser(2, 2, 20, 30);
  Place_TimeShifting(40, 20, 10, 1000);
  // The sum of a single undisturbed field, measured on an empty map, is the value the rebuilt map
  // must match.
  const std::int64_t one_field = total_shifting();
  Unplace_TimeShifting(40, 20, 10, 1000);

  Place_TimeLapser(*v);
  Place_TimeLapser(*w);
  w->health = hranice_umirani;     // w no longer ready
  defupgrades[38].values[0] = 50;  // changed since placing
  hexes[5][10].TimeShifting = 777;  // stray level
  // The field really lies at (40, 20). Removing it by this record would leave its levels there and
  // subtract others around (60, 10), so the rebuild has to clear the hexes and not rely on
  // records.
  v->LapserPlaced = {60, 10};       // stale record
  defupgrades[38].values[0] = 100;
  Update_TimeLapsers();
  EXPECT_EQ(shifting(10, 5), 0);
  EXPECT_EQ(v->LapserPlaced, (TPoint{40, 20}));
  EXPECT_EQ(w->LapserPlaced, TPoint{});
  // The stray 777, the field of w and the doubled field of v would each change this sum.
  EXPECT_EQ(total_shifting(), one_field);
  EXPECT_EQ(shifting(38, 20), 2500);
}

}  // namespace
}  // namespace predicates_test
