// The resources family of built-ins (stocks, power, cargo, crates, sight,
// distances and areas) run by mission scripts through the scripting rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// Units are numbered from 1 in the order of these lines, and the scripts below use those numbers;
// 99 stands for a unit that does not exist. The stock line gives materials 1, 2 and 3.
const VelmRig::Setup kWorld{.world = {.width = 60, .height = 40, .seed = 5, .relief = 0},
                            .units = "building 1 at 16,22 type 1\n"                                 // 1 depot
                                     "stock 1 cans 100 oil 20 veverovo 5\n"
                                     "human 1 at 4,4 class 2\n"                                     // 2 engineer
                                     "human 1 at 6,4 class 2\n"                                     // 3 engineer
                                     "human 1 at 8,4 class 1\n"                                     // 4 soldier
                                     "vehicle 1 at 20,4 chassis 1 engine 2 control 3 weapon 12\n"   // 5 cargo
                                     "vehicle 1 at 24,4 chassis 1 engine 2 control 3 weapon 12\n"}; // 6 cargo

TEST(VelmResources, StocksAndPowerOfABase) {
  VelmRig rig(kWorld);
  // The stock built-ins take the number of a base, not of a unit, so it is read from the depot.
  const std::string b = std::to_string(as_building(jednotky[1])->base);
  // The rows share one rig and build on each other: 100 cans less 130 leave -30, material 3 goes
  // from 5 to 7, and the last row sees both. Adding to material 0 returns 1 yet changes no stock.
  expect_values(rig, {
      {"GetResources(" + b + ")", "[100,20,5]"},
      {"[GetResources(0), GetResources(51), GetEnergy(0)]", "[[],[],[]]"},
      {"[GetResourceType(" + b + ", 2), GetResourceType(0, 1), GetResourceType(" + b + ", 9)]", "[20,-1,0]"},
      {"[AddResourceType(" + b + ", 1, -130), GetResourceType(" + b + ", 1)]", "[1,-30]"},  // nothing clamps
      {"[SetResourceType(" + b + ", 3, 7), SetResourceType(9, 3, 7), GetResourceType(" + b + ", 3)]", "[1,0,7]"},
      {"[AddResourceType(" + b + ", 0, 5), GetResources(" + b + ")]", "[1,[-30,20,7]]"},
  });
}

TEST(VelmResources, CargoOfPeopleAndVehicles) {
  VelmRig rig(kWorld);
  const std::int32_t room = vehicle_max_cargo(*as_vehicle(jednotky[5]));
  // Vehicle 5 is given 20 oil and then 10 cans below, and the row expects all 30 aboard.
  ASSERT_GE(room, 30);
  const std::string cap = std::to_string(room);
  // Loads carry over from row to row. A result of 0 does not mean that nothing was loaded: 15 cans
  // for an engineer return 0 but leave 10, and the list with units 4 and 99 returns 0 while unit 2
  // still gets its 5. Kind 5 reads the sum of the materials, 20 + 10 = 30.
  expect_values(rig, {
      {"[CanCarry(2), CanCarry(4), CanCarry(5), CanCarry(99)]", "[1,0,1,0]"},
      {"[SetCargo([2], 1, 15), GetCargo([2], 1)]", "[0,10]"},  // an engineer carries 10
      {"[AddCargo([2], 2, 3), GetCargoType([2])]", "[0,1]"},   // carrying cans, he takes no oil
      {"[SetCargo([3], 2, 4), GetCargoType([3]), Carry(3), CanCarryNext(3)]", "[1,2,1,0]"},
      {"[SetCargo([5], 2, 20), AddCargo([5], 1, 10), GetCargo([5], 5), GetCargo([5], 0)]", "[1,1,30,0]"},
      {"GetCargoType([5])", "5"},  // oil and cans
      {"[SetCargo([6], 2, 5), GetCargoType([6, 3])]", "[1,5]"},  // both only oil: still several loads
      {"[AddCargo([6], 2, " + cap + "), GetCargo([6], 2)]", "[0," + cap + "]"},
      {"[SetCargo([2, 4, 99], 1, 5), GetCargo([2], 1)]", "[0,5]"},
      {"[SetCargo([2, 5], 0, 9), GetCargo([2, 5], 5), GetCargoType([2, 5]), Carry(2)]", "[1,0,0,0]"},
      {"[SetCargo([2], 5, 1), AddCargo([2], 7, 1), AddCargo([4], 0, 3)]", "[0,0,1]"},
  });
}

TEST(VelmResources, DistancesSightAndAreas) {
  VelmRig rig(kWorld);
  tselection* sel = create_selection(10, 10, 3, 2);
  // The cells run row by row, three to a row, so index 4 is column 1 of row 1, which is hex
  // (11,11).
  sel->data = {1, 0, 1, 0, 3, 0};  // (10,10), (12,10), (11,11)
  const std::string a = std::to_string(add_area("Ring", sel));
  // The four hexes of this area lie outside the map. They test that sight and distance pass over
  // such hexes instead of indexing the map with negative numbers.
  tselection* off = create_selection(-20, -20, 2, 2);
  off->data = {1, 1, 1, 1};
  const std::string o = std::to_string(add_area("Off", off));
  // Hexes are indexed row first, then column. Side 2 sees two of Ring's three hexes, and SeeArea
  // gives 2: it counts hexes and does not add up the stored values, which would give 4.
  hexes[10][10].jakvidet[2] = 1;
  hexes[11][11].jakvidet[2] = 3;
  hexes[4][4].jakvidet[2] = 1;
  jednotky[2]->kdokolikvidi[2] = 1;
  // Steps along both axes combine when they have the same sign, so (3,3) is 3 away but (3,-3) is
  // 6. Unit 2 at (4,4) is 6 from Ring, by its nearest hex (10,10). A missing unit or area 0 gives
  // 99999, an area with no hex on the map 9999.
  expect_values(rig, {
      {"[GetDistXY(0, 0, 3, 3), GetDistXY(0, 0, 3, -3), GetDistUnitXY(2, 4, 9), GetDistUnitXY(99, 1, 1)]",
       "[3,6,5,99999]"},
      {"[GetDistUnits(2, 3), GetDistUnits(2, 99)]", "[2,99999]"},
      {"[See(2, 2), See(2, 3), See(1, 99), SeeXY(2, 4, 4), SeeXY(2, 5, 4), SeeXY(2, -1, 4), SeeXY(9, 4, 4)]",
       "[1,0,0,1,0,0,0]"},
      {"[SeeArea(2, " + a + "), SeeArea(3, " + a + "), SeeArea(2, 0), SeeArea(2, " + o + ")]", "[2,0,0,0]"},
      {"[InArea(10, 10, " + a + "), InArea(11, 10, " + a + "), InArea(11, 11, " + a + "), InArea(10, 10, 0)]",
       "[1,0,1,0]"},
      {"[IsInArea(2, " + a + "), GetDistUnitArea(2, " + a + "), GetDistUnitArea(2, " + o + "), GetDistUnitArea(99, " +
           a + "), GetDistUnitArea(2, 0)]",
       "[0,6,9999,99999,99999]"},
  });
}

TEST(VelmResources, CratesOnTheMapAndInAreas) {
  VelmRig rig({.world = {.width = 60, .height = 40, .seed = 5, .relief = 0},
               .units = "crate at 10,10 amount 30\ncrate at 12,10 amount 20 material 2\ncrate at 30,30 amount 10\n"});
  tselection* sel = create_selection(9, 9, 5, 3);
  // Five by three cells from (9,9) reach to (13,11), which takes in the first two crates and
  // leaves out the one at (30,30).
  sel->data.assign(15, 1);
  const std::string a = std::to_string(add_area("Field", sel));
  ASSERT_NE(hexes[10][10].jedn, nullptr);
  hexes[10][10].jedn->stav2 = 1000000;  // not there yet
  // The order of statements matters: the area is summed before its cans are erased, and the crate
  // at (12,10) is read before its amount is set to 0, which removes it.
  ASSERT_TRUE(rig.compile(
      "var types, none, area, erased, amount, gone; starting begin"
      " types := [GetResourceTypeXY(10, 10), GetResourceAmountXY(12, 10), GetResourceTypeXY(12, 10)];"
      " none := GetResourceAmountXY(11, 10);"
      " area := [GetResourceArea(" + a + ", 1), GetResourceArea(" + a + ", 2), GetResourceArea(0, 1)];"
      " erased := [EraseResourceArea(" + a + ", 1), EraseResourceArea(0, 2)];"
      " ChangeResourceAmountXY(30, 30, 7); amount := GetResourceAmountXY(30, 30);"
      " ChangeResourceAmountXY(12, 10, 0); ChangeResourceAmountXY(-4, 10, 0); gone := GetResourceTypeXY(12, 10);"
      " end;"))
      << rig.error();
  // The starting block never waits, so one tick runs it to its end.
  rig.run(1);
  // A crate that has not come yet still shows its type when its hex is asked directly, unlike in
  // the area sum below.
  EXPECT_EQ(rig.local("types"), "[1,20,2]");
  EXPECT_EQ(rig.local("none"), "");  // no crate there: no value
  EXPECT_EQ(rig.local("area"), "[0,20,0]");  // the crate of cans has not come yet
  EXPECT_EQ(rig.local("erased"), "[1,0]");  // but it is removed
  EXPECT_EQ(rig.local("amount"), "7");
  EXPECT_EQ(rig.local("gone"), "");
  EXPECT_EQ(hexes[10][10].jedn, nullptr);
  EXPECT_EQ(hexes[10][12].jedn, nullptr);
  // A change to a nonzero amount keeps the crate on its hex.
  EXPECT_NE(hexes[30][30].jedn, nullptr);
  // The change at (-4,10), off the map, must pass without a report as well.
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

}  // namespace
