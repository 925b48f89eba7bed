// The built-ins on hexes, areas, building shapes and mines in areas, the
// area matrix with its waypoints, and task lists with the map queries, run
// by mission scripts through the scripting rig.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/velmfce_hexes.h"
#include "script/velmfce_mines.h"
#include "simulation/umikrotasks.h"
#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/hexgeom.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/upower.h"

namespace {

using testing::HasSubstr;
using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// Returns the new area's number as text, so a test can paste it straight into script source;
// std::stoi turns it back into an index of areas. The mask holds one byte per hex, row by row from
// x0, y0. With no data given each hex gets 1. Data that is given must hold dx * dy bytes, since
// nothing here checks the length.
std::string area(const std::string& name, std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy,
                 std::vector<std::uint8_t> data = {}) {
  tselection* sel = create_selection(x0, y0, dx, dy);
  if (data.empty()) data.assign(std::size_t(dx * dy), 1);
  sel->data = data;
  return std::to_string(add_area(name, sel));
}

// Counts nspecs up before writing, so the record just made is specs[nspecs]. Tests rely on that
// when they set miner or videt straight afterwards. There is no bounds check: the caller has to
// keep nspecs below maxspecs.
void add_spec(std::int32_t x, std::int32_t y, std::int8_t typ) {
  tspec& s = specs[++nspecs];
  // Clears what an earlier entry may have left in this slot, so miner and videt start from zero.
  s = tspec{};
  s.hx = x;
  s.hy = y;
  s.typ = typ;
}

// Numbers follow the order of the lines, as the trailing notes show, and the figure after "human"
// is the side that [f_side, n] filters on. Moving or reordering a line changes expected values in
// most tests below.
const VelmRig::Setup kWorld{.world = {.width = 60, .height = 40, .seed = 5, .relief = 0},
                            .units = "building 1 at 16,22 type 1\n"  // 1 depot
                                     "human 1 at 4,4 class 1\n"      // 2
                                     "human 2 at 6,4 class 1\n"      // 3
                                     "human 2 at 8,4 class 1\n"      // 4
                                     "human 2 at 30,30 class 1\n"};  // 5

// ---- Hexes, areas and shapes ---------------------------------------------------------

TEST(VelmPlaces, HexTestsAndRecords) {
  VelmRig rig(kWorld);
  // The table is indexed row first, so this is the hex a script calls 7, 5.
  const thex& h = hexes[5][7];
  // Built from the live hex rather than written out, so the expectation holds for whatever terrain
  // the seed gives. The leading 0 marks a hex on the map; for 600, 10 the answer is the
  // one-element list [1].
  const std::string info = "[0," + std::to_string(h.vyska2) + "," + std::to_string(h.svah) + "," +
                           std::to_string(h.hladina) + "," + std::to_string(h.typ) + "," + std::to_string(h.teren) + "]";
  // Two edge cases sit among the plain ones. FindNearestPoint reads its list in pairs, so the odd
  // 7 in [9,9,7] is dropped and [3] holds no point at all. Unit numbers that name nobody, 0 and
  // 20001, give activity 0.
  expect_values(rig, {
      {"[ValidHex(0, 0), ValidHex(-1, 5), ValidHex(30, 20)]", "[1,0,2]"},
      {"[GetHexInfo(600, 10), GetHexInfo(7, 5)]", "[[1]," + info + "]"},
      {"[HexInfo(4, 4), HexInfo(5, 4), HexInfo(-3, 4), GetUnitNumber(6, 4), GetUnitNumber(7, 4)]", "[2,0,0,3,0]"},
      {"[FindNearestPoint([5, 5, 7, 7], 6, 6), FindNearestPoint([9, 9, 7], 1, 1), FindNearestPoint([3], 1, 1)]",
       "[[5,5],[9,9],[]]"},
      {"[GetUnitActivity(2), GetUnitActivity(0), GetUnitActivity(20001)]",
       "[" + std::to_string(jednotky[2]->activity) + ",0,0]"},
  });
}

TEST(VelmPlaces, AreaListsHexesAndMarkers) {
  VelmRig rig(kWorld);
  const std::string a = area("Field", 10, 10, 3, 2, {1, 0, 1, 0, 3, 0});  // (10,10) (12,10) (11,11)
  // An area that exists but has no selection. It is a different case from a number without an
  // area, and AreaToList tells them apart: [[],[]] here, [] for area 0.
  const std::string bare = std::to_string(add_area("Bare", nullptr));
  const std::string edge = area("Edge", -1, 0, 2, 1);                   // (-1,0) lies off the map
  add_spec(10, 10, spec_oil);   // first row and column
  add_spec(11, 10, spec_dodireza);  // not in the area
  add_spec(11, 11, -5);         // a charge
  add_spec(12, 10, spec_dodireza);
  // Mode 0 walks row by row: 10 and 12 from row 10, then 11 from row 11. Mode 1 walks column by
  // column, which gives the y values 10, 11, 10. The mask value 3 counts as inside, like 1.
  // Resources come as x, y, kind triples, and the charge at 11,11 is left out because its typ is
  // negative.
  expect_values(rig, {
      {"AreaToList(" + a + ", 0)", "[[10,12,11],[10,10,11]]"},
      {"AreaToList(" + a + ", 1)", "[[10,11,12],[10,11,10]]"},
      {"[AreaToList(" + a + ", 7), AreaToList(0, 0), AreaToList(" + bare + ", 0), AreaToList(" + edge + ", 0)]",
       "[[[],[]],[],[[],[]],[[0],[0]]]"},
      {"GetListOfResourcesInArea(" + a + ")", "[10,10,1,12,10,2]"},
      {"[GetListOfResourcesInArea(" + bare + "), GetListOfResourcesInArea(99), SeeGreyArea(1, " + bare + ")]",
       "[[],[],0]"},
  });
}

TEST(VelmPlaces, BuildingShapesTurnedAndEnlarged) {
  VelmRig rig(kWorld);
  const thexshape& shape = building_def(1)->shape;
  ASSERT_GT(shape.count, 0);
  // The expected text is put together from the definition's own points, so it follows the data if
  // the shape of building type 1 changes.
  std::string plain = "[";
  for (std::int32_t k = 0; k < shape.count; ++k)
    plain += (k ? ",[" : "[") + std::to_string(shape.points[std::size_t(k)].x) + "," +
             std::to_string(shape.points[std::size_t(k)].y) + "]";
  plain += "]";
  // The bad list tries building types 0 and 101 and directions 6 and -1. Each of the four calls
  // yields an empty value, which prints as nothing, hence "[,,,]". Enlarging by 0 has to give the
  // same shape as enlarging by 1.
  ASSERT_TRUE(rig.compile(
      "var plain, e0, e1, e2, bad, turned; starting begin"
      " plain := GetBuildingShape(1, 0); e0 := GetBuildingShape_Enlarge(1, 0, 0);"
      " e1 := GetBuildingShape_Enlarge(1, 0, 1); e2 := GetBuildingShape_Enlarge(1, 0, 2);"
      " bad := [GetBuildingShape(0, 0), GetBuildingShape(101, 0), GetBuildingShape(1, 6), GetBuildingShape(1, -1)];"
      " turned := GetBuildingShape(1, 3);"
      " end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("plain"), plain);
  EXPECT_EQ(rig.local("e0"), rig.local("e1"));
  EXPECT_EQ(rig.local("bad"), "[,,,]");
  EXPECT_NE(rig.local("turned"), plain);

  // One ring around a single hex: the hex, then six surroundings in order.
  thexshape one;
  // IncreaseShape is called directly here, because its exact order of points and its size limit
  // are easier to check on a single hex than through a script.
  one.count = 1;
  one.points = {{0, 0}};
  const std::vector<tshortpoint> ring = script::IncreaseShape(one, 1);
  EXPECT_EQ(ring, (std::vector<tshortpoint>{{0, 0}, {-1, 1}, {1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {0, 1}}));
  // A full hexagon of radius r has 3r(r+1)+1 hexes: 7 for one ring, as above, but 3003001 for a
  // thousand. The result is cut at 65535 points.
  EXPECT_EQ(script::IncreaseShape(one, 1000).size(), 65535u);  // bounded
}

TEST(VelmPlaces, RemoveBuildingShapeFromArea) {
  VelmRig rig(kWorld);
  const std::string a = area("Site", 20, 10, 8, 8);
  // A reference to the area's live selection, so the bytes counted after the run are the ones the
  // script changed.
  tselection& s = *areas[std::stoi(a)]->sel;
  // The first call is the real one. The second has direction 9 and the third area 0, and both must
  // leave the mask alone.
  ASSERT_TRUE(rig.compile("starting begin RemoveBuildingShapeFromArea(1, 0, 0, 23, 13, " + a +
                          "); RemoveBuildingShapeFromArea(1, 9, 0, 21, 11, " + a +
                          "); RemoveBuildingShapeFromArea(1, 0, 0, 23, 13, 0); end;"))
      << rig.error();
  rig.run(1);
  const thexshape& shape = building_def(1)->shape;
  std::int32_t cleared = 0;
  // The area was filled with 1, so each zero byte now was cleared by the script.
  for (const std::uint8_t b : s.data) cleared += b == 0;
  std::int32_t inside = 0;
  for (std::int32_t k = 0; k < shape.count; ++k) {
    // Turns a shape point into a position inside the 8 by 8 mask. The building stands at 23,13 and
    // the area starts at 20,10, so point 0,0 becomes 3,3, byte 27. Points that fall outside the
    // mask have nothing to clear and are not counted.
    const std::int32_t x = 23 + shape.points[std::size_t(k)].x - 20, y = 13 + shape.points[std::size_t(k)].y - 10;
    if (x >= 0 && x < 8 && y >= 0 && y < 8) {
      ++inside;
      EXPECT_EQ(s.data[std::size_t(y * 8 + x)], 0) << k;
    }
  }
  EXPECT_EQ(cleared, inside);  // a bad direction and a bad area clear nothing
}

// ---- Units of an area ----------------------------------------------------------------

TEST(VelmPlaces, UnitsNearAUnitAndHealing) {
  VelmRig rig(kWorld);
  const std::string a = area("West", 0, 0, 10, 10);
  jednotky[3]->health = 500;
  jednotky[4]->health = 500;
  jednotky[5]->health = 500;
  // Around unit 2 at 4,4, units 3 and 4 stand two and four hexes away on the same row, so distance
  // 4 finds both and distance 1 neither. The unit asked about is left out of its own list, as the
  // second case shows for unit 3. The healing calls return empty values.
  expect_values(rig, {
      {"[GetUnitsNearUnit([], 2, 4), GetUnitsNearUnit([], 2, 1), GetUnitsNearUnit([], 99, 4)]", "[[3,4],[],[]]"},
      {"GetUnitsNearUnit([f_side, 2], 3, 100)", "[4,5]"},
      {"[RegenerateArea(30, " + a + ", [f_side, 2]), RegenerateUnits(-20, [f_side, 2]), RegenerateArea(5, 0, [])]",
       "[,,]"},
  });
  // Units 3 and 4 get both changes, 500 + 30 - 20 = 510. Unit 5 stands outside the area and gets
  // the second alone, 500 - 20 = 480. The call on area 0 changes nothing.
  EXPECT_EQ(jednotky[3]->health, 510);
  EXPECT_EQ(jednotky[4]->health, 510);
  EXPECT_EQ(jednotky[5]->health, 480);
}

TEST(VelmPlaces, HealingStopsAtTheEndsOfTheHealthRange) {
  VelmRig rig(kWorld);
  const std::string a = area("West", 0, 0, 5, 10);  // unit 2 only
  for (const std::int32_t n : {2, 3, 4, 5}) jednotky[n]->health = 500;
  // Both amounts would overflow a 32-bit sum if simply added to 500 or taken past the limits. The
  // lowest integer is written as -2147483647 - 1 because 2147483648 on its own does not fit a
  // signed 32-bit integer.
  expect_values(rig, {
      {"[RegenerateUnits(2147483647, [f_side, 2]), RegenerateArea(-2147483647 - 1, " + a + ", [])]", "[,]"},
  });
  // The upper limit is half the integer range, 1073741823, not the largest integer.
  for (const std::int32_t n : {3, 4, 5}) EXPECT_EQ(jednotky[n]->health, 2147483647 / 2) << n;
  // Health at the bottom of the range may remove the unit from the table, so the check allows for
  // a unit that is no longer there.
  if (jednotky[2] != nullptr) {
    EXPECT_EQ(jednotky[2]->health, 0);
  }
}

TEST(VelmPlaces, PlacingMinesOverAnArea) {
  VelmRig rig(kWorld);
  const std::string a = area("Mines", 20, 20, 5, 5);
  const std::int32_t before = nspecs;
  // Four refusals: a negative count, a count of 0, area 0 and side 12. Each returns 0, and so does
  // the successful call further down, so the result can't tell them apart and nspecs is what the
  // test looks at.
  expect_values(rig, {
      {"[PlaceMinesToArea(" + a + ", -3, 0, 1, 20), PlaceMinesToArea(" + a + ", 0, 0, 1, 20), " +
           "PlaceMinesToArea(0, 5, 0, 1, 20), PlaceMinesToArea(" + a + ", 5, 0, 12, 20)]",
       "[0,0,0,0]"},
  });
  EXPECT_EQ(nspecs, before);
  ASSERT_TRUE(rig.compile("var r; starting begin r := PlaceMinesToArea(" + a + ", 6, 0, 1, 20); end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "0");
  // The count asked for is an upper limit: the test accepts one to six mines.
  const std::int32_t laid = nspecs - before;
  EXPECT_GE(laid, 1);
  EXPECT_LE(laid, 6);
  // Starting at 1 relies on this world beginning with an empty specs table.
  for (std::int32_t j = 1; j <= laid; ++j) {
    // A charge keeps its fuse as a negative typ, here -20 counting up towards 0, while resources
    // have positive ones.
    EXPECT_TRUE(specs[j].typ >= -20 && specs[j].typ < 0);  // the fuse may have run a tick
    EXPECT_TRUE(specs[j].hx >= 20 && specs[j].hx < 25 && specs[j].hy >= 20 && specs[j].hy < 25);
    EXPECT_TRUE(script::impl_MineAtPos(specs[j].hx, specs[j].hy));
  }
  // A crowded neighbourhood (distance 14 and more with no mines around) lays nothing.
  const std::int32_t now = nspecs;
  // The fuse of 20 outlasts the few ticks run here, so no earlier mine leaves the table and the
  // count can be compared for equality.
  ASSERT_TRUE(rig.compile("starting begin PlaceMinesToArea(" + a + ", 3, 40, 1, 20); end;")) << rig.error();
  rig.run(1);
  EXPECT_EQ(nspecs, now);
}

TEST(VelmPlaces, MinesWhenTheChargeTableIsFull) {
  VelmRig rig(kWorld);
  // The filler entries lie at 50,30, well outside this area, so it is the full table that stops
  // the mines and not a lack of free hexes.
  const std::string a = area("Mines", 20, 20, 5, 5);
  while (nspecs < maxspecs) add_spec(50, 30, spec_oil);
  ASSERT_TRUE(rig.compile("var r; starting begin r := PlaceMinesToArea(" + a + ", 3, 0, 1, 0); end;")) << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "0");
  EXPECT_EQ(nspecs, maxspecs);
  // Three mines are asked for, yet one report is made, not one for each.
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_THAT(rig.reports()[0], HasSubstr("Charges: Out of specs."));
}

TEST(VelmPlaces, MinesGoOffUnderEveryEnemyOfTheArea) {
  VelmRig rig(kWorld);
  const std::string a = area("Camp", 0, 0, 32, 32);
  // Lays a mine that belongs to one side and is seen by that side alone. It goes through add_spec,
  // so later calls come later in the table, which matters for the two mines on one hex.
  auto mine = [](std::int32_t x, std::int32_t y, std::int16_t side) {
    add_spec(x, y, -101);
    specs[nspecs].miner = side;
    specs[nspecs].videt[side] = true;
  };
  mine(4, 4, 1);    // under unit 2 of side 1: its own
  mine(6, 4, 1);    // under unit 3 of side 2: goes off
  mine(8, 4, 1);    // under unit 4 of side 2,
  mine(8, 4, 2);    // but the last on the hex gives the side: 2, unit 4's own
  mine(30, 30, 1);  // under unit 5 of side 2, the last unit visited: goes off
  mine(20, 20, 1);  // under nobody
  const std::int32_t health3 = jednotky[3]->health, health5 = jednotky[5]->health;
  // Returns a reference into the node under the hex, so the same helper sets the grass before the
  // run and reads it afterwards.
  auto grass = [](std::int32_t x, std::int32_t y) -> std::uint8_t& {
    std::int32_t nx = 0, ny = 0;
    hex_to_node(x, y, nx, ny);
    return nodes[ny][nx].trava1;
  };
  // Fills the low four bits under both mines that must go off and under 20,20, where nobody
  // stands, as a control.
  for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 4}, {30, 30}, {20, 20}})
    grass(x, y) = 0x0F;
  // The answer is 1 although two mines are set off: it says that something went off, not how many.
  expect_values(rig, {{"CheckMinesInArea(" + a + ", [])", "1"}});
  rig.run(3);  // the charges set off explode, their blasts land
  EXPECT_FALSE(script::impl_MineAtPos(6, 4));
  EXPECT_FALSE(script::impl_MineAtPos(30, 30));
  for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 4}, {8, 4}, {20, 20}})
    EXPECT_TRUE(script::impl_MineAtPos(x, y)) << x << "," << y;
  // Six were laid and two have exploded.
  EXPECT_EQ(nspecs, 4);
  // The grass torn where each went off.
  EXPECT_EQ(grass(6, 4) & 15, 0);
  EXPECT_EQ(grass(30, 30) & 15, 0);
  EXPECT_EQ(grass(20, 20) & 15, 15);
  EXPECT_LT(jednotky[3]->health, health3);
  EXPECT_LT(jednotky[5]->health, health5);
}

TEST(VelmPlaces, UnitsMovedOutOfAnArea) {
  VelmRig rig(kWorld);
  const std::string a = area("Site", 0, 0, 10, 10);
  const std::string exit = area("Exit", 40, 20, 4, 4);
  const std::string full = area("Full", 30, 30, 1, 1);  // unit 5 stands there
  // The first call moves units 3 and 4. The second finds its single exit hex taken by unit 5, so
  // unit 2 has nowhere to go, and the third names no exit area. All three return 0, so the checks
  // below have to look at the units themselves.
  expect_values(rig, {
      {"CheckBuildUpArea(" + a + ", " + exit + ", [f_side, 2])", "0"},
      {"CheckBuildUpArea(" + a + ", " + full + ", [f_side, 1])", "0"},
      {"CheckBuildUpArea(" + a + ", 0, [])", "0"},
  });
  // The jump is under way: the target lies near the exit area, the unit
  // arrives when the teleport delay has run.
  for (const std::int32_t n : {3, 4}) {
    // The teleport is an activity that runs over several ticks. At this point the target
    // coordinates are set while the unit has not yet arrived.
    EXPECT_EQ(jednotky[n]->activity, act_teleport) << n;
    EXPECT_GE(jednotky[n]->cincilx, 30) << n;
  }
  EXPECT_EQ(rig.view().count("Zapni_jednotce_spec_zvuk"), 2u);
  EXPECT_EQ(rig.view().count("vybuch_warp"), 4u);  // a glow where each leaves and where it lands
  rig.run(TeleportDelay + 2);
  for (const std::int32_t n : {3, 4}) {
    EXPECT_GE(jednotky[n]->xs, 30) << n;
    EXPECT_LE(vzdalenost(jednotky[n]->xs, jednotky[n]->ys, 41, 21), 14) << n;
    // The unit's own position and the hex table must agree after the jump, and the check below
    // makes sure the hex it left was released.
    EXPECT_EQ(hexes[jednotky[n]->ys][jednotky[n]->xs].jedn, jednotky[n]) << n;
  }
  EXPECT_EQ(hexes[4][6].jedn, nullptr);
  EXPECT_EQ(jednotky[2]->xs, 4);  // no free exit hex: stays
  EXPECT_EQ(jednotky[2]->ys, 4);
}

TEST(VelmPlaces, CreateDepotNamedAndStocked) {
  VelmRig rig(kWorld);
  // The uc_ variables are set before CreateDepot, which takes no side or nation among its
  // arguments. The name has 30 characters to test the length limit, and the second call lies off
  // the map.
  ASSERT_TRUE(rig.compile("var n, bad; starting begin InitUc; uc_side := 1; uc_nation := 1;"
                          " n := CreateDepot(40, 12, 0, '123456789012345678901234567890', 70, 8, 3);"
                          " bad := CreateDepot(-5, 12, 0, 'x', 1, 1, 1); end;"))
      << rig.error();
  rig.run(1);
  const TKQBuilding* b = as_building(unit_by_number(std::stoi(rig.local("n"))));
  ASSERT_NE(b, nullptr) << rig.local("n");
  EXPECT_EQ(rig.local("bad"), "0");
  // The name is cut to its first 20 characters.
  EXPECT_EQ(b->bname.str(), "12345678901234567890");
  ASSERT_GE(b->base, 1);
  EXPECT_EQ(bases[b->base]->depot, b);  // it founded a base of its own
  const tpool* p = base_pool(b->base);
  ASSERT_NE(p, nullptr);
  // The last three arguments fill materials 1, 2 and 3 in that order.
  EXPECT_EQ(p->mats[1], 70);
  EXPECT_EQ(p->mats[2], 8);
  EXPECT_EQ(p->mats[3], 3);
}

// ---- Area matrix and waypoints -------------------------------------------------------

TEST(VelmPlaces, AreaMatrices) {
  VelmRig rig(kWorld);
  const std::string thin = area("Thin", 5, 5, 20, 2);
  const std::string pair = area("Pair", 10, 20, 5, 3);
  const std::string other = area("Other", 30, 10, 3, 3, {1, 1, 1, 1, 3, 1, 1, 1, 1});
  // A copy of the mask, not a reference, so the comparison at the end can show that building a
  // matrix leaves the area as it was.
  const std::vector<std::uint8_t> mask = areas[std::stoi(other)]->sel->data;
  // The first list holds the points, the second the links, one row for each point after the first
  // with an entry for each point before it. The 5 by 3 area gives two linked points, so its single
  // row is [1]; the 3 by 3 area gives one point and no rows. A strip two hexes high gives no
  // points. Asking for the pair twice shows that the area in between leaves no trace.
  expect_values(rig, {
      {"[AreaToMatrix(" + thin + "), AreaToMatrix(0), AreaToMatrix(99)]", "[[[],[]],[],[]]"},
      {"AreaToMatrix(" + pair + ")", "[[[11,21],[13,21]],[[1]]]"},
      {"AreaToMatrix(" + other + ")", "[[[31,11]],[]]"},
      {"AreaToMatrix(" + pair + ")", "[[[11,21],[13,21]],[[1]]]"},
  });
  EXPECT_EQ(areas[std::stoi(other)]->sel->data, mask);
}

TEST(VelmPlaces, WaypointsThroughAMatrix) {
  VelmRig rig(kWorld);
  const std::string field = area("Field", 0, 0, 3, 3);
  const std::string m = "[[[0,0],[5,0],[10,0],[30,30]], [[1],[0,1],[0,0,0]]]";  // 1-2-3 and 4 apart
  // A target is first taken to the nearest matrix point, so 6,1 becomes 5,0, and repeating it adds
  // nothing. Between targets the points on the way are filled in: 0,0 to 10,0 goes through 5,0.
  // Point 30,30 has no links, so it is skipped and the route continues from 10,0 to 0,0.
  expect_values(rig, {
      {"WaypointsFromMatrix(" + m + ", [[6, 1]])", "[[5,0]]"},
      {"WaypointsFromMatrix(" + m + ", [[6, 1], [6, 1]])", "[[5,0]]"},
      {"WaypointsFromMatrix(" + m + ", [[0, 0], [10, 0]])", "[[0,0],[5,0],[10,0]]"},
      {"WaypointsFromMatrix(" + m + ", [[10, 0], [30, 30], [0, 0]])", "[[10,0],[5,0],[0,0]]"},
      {"WaypointsFromMatrix(" + m + ", [" + field + ", [30, 30, 2]])", "[[0,0]]"},
      {"[WaypointsFromMatrix(" + m + ", []), WaypointsFromMatrix([], [[1, 1]]), WaypointsFromMatrix(" + m + ", [0])]",
       "[[],[],[]]"},
  });
}

TEST(VelmPlaces, WaypointsOfEquallyShortRoutesAndBadValues) {
  VelmRig rig(kWorld);
  // A square 1-2-4 and 1-3-4: both routes are equally short.
  const std::string m = "[[[0,0],[5,0],[0,5],[5,5]], [[1],[1,0],[0,1,1]]]";
  // The same question is asked eight times in one mission. Both routes have to turn up among the
  // answers, so picking the same one each time would fail the test.
  ASSERT_TRUE(rig.compile("var seen, bad, wrong, i; starting begin seen := [];"
                          " seen := [WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]]), WaypointsFromMatrix(" + m + ", [[0, 0], [5, 5]])];"
                          " bad := WaypointsFromMatrix([5, 6], [[1, 1]]);"
                          " wrong := WaypointsFromMatrix(" + m + ", [[7], [5, 5]]); end;"))
      << rig.error();
  rig.run(1);
  const std::string seen = rig.local("seen");
  EXPECT_THAT(seen, HasSubstr("[[0,0],[5,0],[5,5]]"));
  EXPECT_THAT(seen, HasSubstr("[[0,0],[0,5],[5,5]]"));
  // A list that is no matrix ends the call with an empty route. A bad target is reported and
  // passed over, and the good one after it is still used.
  EXPECT_EQ(rig.local("bad"), "[]");
  EXPECT_EQ(rig.local("wrong"), "[[5,5]]");
  ASSERT_EQ(rig.reports().size(), 2u);
  EXPECT_THAT(rig.reports()[0], HasSubstr("Wrong matrix in WaypointsFromMatrix"));
  EXPECT_THAT(rig.reports()[1], HasSubstr("Wrong area in WaypointsFromMatrix"));
}

// ---- Task lists and map queries ------------------------------------------------------

TEST(VelmPlaces, TaskListsReadWrittenAndCopied) {
  VelmRig rig(kWorld);
  // A task is a letter and six numbers. The copying built-ins take the receiving unit first and
  // the source second. Unit 5 has no tasks when it is used as a source, and unit 99 does not
  // exist.
  ASSERT_TRUE(rig.compile(
      "var set, got, copy, half, halfset, none, self, empty; starting begin"
      " set := SetTaskList(2, [['M', 10, 11, 3, 7, -8, 1], ['A', 0, 0, 4, 0, 0, 0]]);"
      " got := GetTaskList(2);"
      " copy := [SetTaskList(3, got), GetTaskList(3)];"
      " half := [SetTaskList(4, [['M', 1, 2, 0, 0, 0, 0], ['G']]), GetTaskList(4)];"
      " halfset := AddTaskList(4, [['xx', 1]]);"
      " none := [GetTaskList(99), SetTaskList(0, []), CopyTasks(5, 99), CopyTasks(99, 2)];"
      " empty := [CopyTasks(3, 5), AddCopyTasks(3, 5), GetTaskList(3) = got];"
      " self := [CopyTasks(2, 2), GetTaskList(2) = got, AddCopyTasks(5, 2), CopyTasks(5, 2), GetTaskList(5) = got];"
      " end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("set"), "1");
  EXPECT_EQ(rig.local("got"), "[[M,10,11,3,7,-8,1],[A,0,0,4,0,0,0]]");
  EXPECT_EQ(rig.local("copy"), "[1,[[M,10,11,3,7,-8,1],[A,0,0,4,0,0,0]]]");
  // The 0 reports the incomplete task, yet the list has been stored with the missing numbers
  // filled with 0. A caller must not read 0 as "nothing changed".
  EXPECT_EQ(rig.local("half"), "[0,[[M,1,2,0,0,0,0],[G,0,0,0,0,0,0]]]");
  EXPECT_EQ(rig.local("halfset"), "0");
  EXPECT_EQ(rig.local("none"), "[[],0,0,0]");
  // Copying from a unit without tasks is refused, and unit 3 keeps the list it had.
  EXPECT_EQ(rig.local("empty"), "[0,0,1]");
  EXPECT_EQ(rig.local("self"), "[1,1,1,1,0]");  // a copy leaves the patrol mark off
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});  // the format report is the editor's
}

TEST(VelmPlaces, AreasShownMovedAndSearched) {
  VelmRig rig(kWorld);
  const std::string a = area("Box", 10, 10, 4, 2);
  const std::string bare = std::to_string(add_area("Bare", nullptr));
  rig.game().add("crate at 11,10 amount 30\ncrate at 13,11 amount 20\ncrate at 40,30 amount 5\n");
  // Of the three crates, this one is in the area but must not be listed yet, and the one at 40,30
  // lies outside, so 11,10 alone remains.
  hexes[11][13].jedn->stav2 = 1000000;  // not there yet
  add_spec(12, 11, spec_oil);
  specs[nspecs].videt[3] = true;
  hexes[10][10].jakvidet[1] = 2;
  // These cases run in order on one world: visibility for side 2 is 0 until SetResourceVisibility
  // grants it. The map marks 11 and -1 are refused and leave the 4 in place. Sides out of range
  // answer 0, and so does a hex without a resource.
  expect_values(rig, {
      {"[SetAreaMapShow(" + a + ", 4), SetAreaMapShow(" + a + ", 11), SetAreaMapShow(" + a + ", -1)]", "[,,]"},
      {"[GetListOfCratesInArea(" + a + "), GetListOfCratesInArea(" + bare + "), GetListOfCratesInArea(0)]",
       "[[11,10],[],[]]"},
      {"[GetResourceVisibility(12, 11, 3), GetResourceVisibility(12, 11, 2), GetResourceVisibility(12, 11, 9),"
       " GetResourceVisibility(13, 11, 3)]",
       "[1,0,0,0]"},
      {"[SetResourceVisibility(12, 11, 2), GetResourceVisibility(12, 11, 2), SetResourceVisibility(12, 11, -1),"
       " SetResourceVisibility(1, 1, 2)]",
       "[1,1,0,0]"},
      {"[SeeGreyArea(1, " + a + "), SeeGreyArea(2, " + a + "), SeeGreyArea(9, " + a + "), SeeGreyArea(1, 0)]",
       "[8,8,0,0]"},  // the fog class the view answers is not 2
      {"[MoveAreaXY(" + a + ", 30, 5), MoveAreaXY(" + bare + ", 30, 5), MoveAreaXY(0, 1, 1)]", "[,,]"},
  });
  EXPECT_EQ(areas[std::stoi(a)]->index_minimap, 4);
  EXPECT_EQ(areas[std::stoi(a)]->sel->x0, 30);
  EXPECT_EQ(areas[std::stoi(a)]->sel->y0, 5);
  EXPECT_EQ(areas[std::stoi(bare)]->sel, nullptr);
  // The mark stays on the hex where the area was shown, although the area itself has since moved
  // to 30,5.
  EXPECT_EQ(hexes[10][10].area_mmap, 4);
}

// An area moved to the ends of the integer range holds no hex of the map
// for any built-in that reads it, and moves back onto the map.
TEST(VelmPlaces, AnAreaMovedFarOffTheMapHoldsNoHex) {
  VelmRig rig(kWorld);
  const std::string a = area("Box", 3, 3, 4, 2);  // the soldier 2 stands at 4,4
  rig.game().add("crate at 5,3 amount 30\n");
  const std::string checks = "[IsInArea(2, " + a + "), InArea(4, 4, " + a + "), SeeArea(1, " + a +
                             "), GetDistUnitArea(2, " + a + "), GetListOfCratesInArea(" + a + ")]";
  // At these positions, adding the width or height to the corner would overflow, so each built-in
  // has to cope with the corner before it computes the far edge.
  for (const char* to : {"2147483647, 3", "3, 2147483647", "2147483647, 2147483647", "-2147483647, 3",
                         "3, -2147483647", "-2147483647, -2147483647", "2147483647, -2147483647"}) {
    SCOPED_TRACE(to);
    // The move runs before the expressions are evaluated. With no hex on the map, the distance
    // comes back as 9999.
    expect_values(rig, {{checks, "[0,0,0,9999,[]]"}}, "MoveAreaXY(" + a + ", " + to + "); ");
    EXPECT_TRUE(areas[std::stoi(a)]->drawrect == blankrect);
  }
  // Back in place, the same checks find the soldier, all 4 * 2 = 8 hexes seen, distance 0 and the
  // crate, so the far moves did not damage the area.
  expect_values(rig, {{checks, "[1,1,8,0,[5,3]]"}}, "MoveAreaXY(" + a + ", 3, 3); ");
}

TEST(VelmPlaces, SeeGreyAreaCountsTheSeenHexesUnderGreyFog) {
  VelmRig rig(kWorld);
  const std::string a = area("Box", 40, 10, 4, 2);
  rig.view().zobrfog_old = 2;  // every hex shown grey
  // The value in jakvidet does not matter as long as it is above 0: side 1 has a 2 and a 1 and
  // counts two hexes, side 2 counts one by the 3, side 3 has none.
  hexes[10][41].jakvidet[1] = 2;
  hexes[11][43].jakvidet[1] = 1;
  hexes[11][42].jakvidet[2] = 3;
  expect_values(rig, {{"[SeeGreyArea(1, " + a + "), SeeGreyArea(2, " + a + "), SeeGreyArea(3, " + a + ")]", "[2,1,0]"}});
  EXPECT_TRUE(rig.view().has("sectors_get_zobrfog_old 40 10"));
}

}  // namespace
