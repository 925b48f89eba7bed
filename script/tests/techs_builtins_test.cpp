// The technology and buildings families of built-ins (technologies,
// restrictions, work progress, fog, production queries, building status,
// costs and unit properties) run by mission scripts through the rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/usight.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// Writes the numbers as the expected results spell a script list: commas without blanks, and "[]"
// for an empty one.
std::string list_of(const std::vector<std::int32_t>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}

std::string n(std::int32_t v) { return std::to_string(v); }

// Buildings of nation 1: 3 workshop, 4 factory, 7 laboratory, 32 turret.
const VelmRig::Setup kWorld{.world = {.width = 60, .height = 40, .seed = 5, .relief = 0},
                            .units = "building 1 at 16,22 type 1\n"                                // 1 depot
                                     "building 1 at 28,22 type 4\n"                                // 2 factory
                                     "building 1 at 40,22 type 7\n"                                // 3 laboratory
                                     "building 1 at 50,22 type 32\n"                               // 4 turret
                                     "human 1 at 4,4 class 2\n"                                    // 5 engineer
                                     "human 1 at 6,4 class 1\n"                                    // 6 soldier
                                     "vehicle 1 at 20,4 chassis 1 engine 2 control 3 weapon 12\n"  // 7 cargo
                                     "building 1 at 34,12 type 2\n"};                              // 8 warehouse

TEST(VelmTechs, StatesProgressAndRestrictions) {
  VelmRig rig(kWorld);
  // Both records are blanked so that no starting technology of the world affects the states and
  // progress read below. The first index is the technology and the second the nation.
  techs[5][1] = ttech{};
  techs[1][1] = ttech{};
  // The work that counts as 100 percent. It must be above zero, or the percentages in the rows
  // would have nothing to be a share of.
  const std::int32_t full = deftechs[1].time * 50;
  ASSERT_GT(full, 0);
  // The rows run in order on one rig and build on each other: the second expects state 2 because
  // the first set it. SetTech and GetTech take the technology before the nation, Researched takes
  // the nation first, so Researched(5, 1) asks about technology 1 of nation 5 and gives 0.
  // Progress is held between 0 and 100 percent.
  expect_values(rig, {
      {"[SetTech(5, 1, state_researched), GetTech(5, 1), Researched(1, 5), Researched(5, 1)]", "[1,2,1,0]"},
      {"[SetTech(5, 1, 7), GetTech(5, 1)]", "[0,2]"},  // an unknown state changes nothing
      {"[SetTech(5, 1, state_enabled), GetTech(5, 1), Researched(1, 5)]", "[1,1,0]"},
      {"[SetTech(5, 1, state_disabled), GetTech(5, 1)]", "[1,0]"},
      {"[SetTech(0, 1, 1), SetTech(201, 1, 1), SetTech(5, 9, 1), SetTech(5, -1, 1)]", "[0,0,0,0]"},
      {"[GetTech(201, 1), GetTech(5, 9), Researched(9, 5), Researched(1, 0)]", "[0,0,0,0]"},
      {"[SetTechProgress(1, 1, 150), GetTechProgress(1, 1)]", "[1,100]"},
      {"[SetTechProgress(1, 1, 33), GetTechProgress(1, 1)]", "[1,33]"},
      {"[SetTechProgress(1, 1, -5), GetTechProgress(1, 1)]", "[1,0]"},
      {"[SetTechProgress(0, 1, 5), SetTechProgress(1, 9, 5), GetTechProgress(201, 1), GetTechProgress(1, -1)]",
       "[0,0,0,0]"},
      {"[SetTechProgress(1, 1, 40), GetTechProgress(1, 1)]", "[1,40]"},
      {"[GetRestrict(41, 1), GetRestrict(3, 9), GetRestrict(-1, 1)]", "[0,0,0]"},
      {"[SetRestrict(3, 1, false), GetRestrict(3, 1), SetRestrict(3, 1, true), GetRestrict(3, 1)]", "[1,0,1,1]"},
      {"[SetRestrict(41, 1, true), SetRestrict(3, 9, true)]", "[0,0]"},
  });
  // The last accepted SetTechProgress asked for 40 percent, and the record holds work done rather
  // than a percentage. The refused calls in later rows must not have touched it.
  EXPECT_EQ(techs[1][1].progress, 40 * full / 100);
  EXPECT_FALSE(techs[5][1].enab);
}

TEST(VelmTechs, WorkProgressOfUnits) {
  VelmRig rig(kWorld);
  auto* depot = jednotky[1];
  auto* warehouse = jednotky[8];
  auto* soldier = jednotky[6];
  depot->activity = act_on_hold, depot->nfazi = 300, depot->faze = 150;  // 50 %
  warehouse->activity = act_on_hold, warehouse->nfazi = 4, warehouse->faze = 1;  // 25 %
  soldier->activity = 0, soldier->nfazi = 10, soldier->faze = 5;  // no activity: left out
  // The result is the mean over the units that have an activity: (50 + 25) / 2 gives 37 after the
  // fraction is dropped. The soldier and the missing unit 99 do not lower it, so [1, 6, 99] still
  // gives 50. With no unit left to count the result is 0.
  expect_values(rig, {
      {"[GetWorkingProgress([1, 8]), GetWorkingProgress([1, 6, 99]), GetWorkingProgress([6]), GetWorkingProgress([])]",
       "[37,50,0,0]"},
      {"[SetWorkingProgress([1], 0), GetWorkingProgress([1])]", "[1,0]"},  // phase 1, not 0
      {"[SetWorkingProgress([1], 500), GetWorkingProgress([1])]", "[1,100]"},
      {"[SetWorkingProgress([8], 62), GetWorkingProgress([8])]", "[1,50]"},  // 2.48 rounds to phase 2
      {"[SetWorkingProgress([8], 37), GetWorkingProgress([8])]", "[1,25]"},  // 1.48 to phase 1
      {"[SetWorkingProgress([6, 99], 50), SetWorkingProgress([], 50)]", "[0,0]"},
  });
}

// Counts the sight sources on one hex for all sides together, so two sides looking at the same
// place give 2.
std::int32_t sources_at(std::int32_t x, std::int32_t y) {
  std::int32_t count = 0;
  for (const simulation::tsee* s = simulation::seeing; s != nullptr; s = s->next) count += s->x == x && s->y == y;
  return count;
}

TEST(VelmTechs, SightSourcesPlacedAndRemoved) {
  VelmRig rig(kWorld);
  const std::int32_t f1 = side_fog[1];
  // The map is indexed by row and then column, while scripts pass x first: PlaceSeeing(45, 12,
  // ...) acts on hexes[12][45]. The count is read before the script runs, as the baseline for the
  // check after removal.
  const std::int32_t before = hexes[12][45].jakvidet[std::size_t(f1)];
  ASSERT_TRUE(rig.compile("starting begin PlaceSeeing(45, 12, 1, 3); PlaceSeeing(45, 12, 2, 3); "
                          "PlaceSeeing(-4, 12, 1, 3); HiddenCamera(47, 30, 1) end; "
                          "every 2 do RemoveSeeing(45, 12, -1);"))
      << rig.error();
  // One step runs the starting block but must stop short of the "every 2" task, which would remove
  // the sources before they are counted.
  rig.run(1);
  EXPECT_EQ(sources_at(45, 12), 2);
  EXPECT_EQ(sources_at(-4, 12), 0);
  EXPECT_EQ(sources_at(47, 30), 0);  // a camera needs an environment object
  ASSERT_NE(simulation::seeing, nullptr);
  EXPECT_TRUE(simulation::seeing->Fixed);
  EXPECT_GT(hexes[12][45].jakvidet[std::size_t(f1)], before);
  // Now the task has run. The sight count must return exactly to its old value, so removing a
  // source has to take away as much as placing it added.
  rig.run(4);
  EXPECT_EQ(sources_at(45, 12), 0);  // side -1: every side's source
  EXPECT_EQ(hexes[12][45].jakvidet[std::size_t(f1)], before);
  // The place off the map at x = -4 and the camera without its object are ignored without a script
  // report.
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmTechs, FogOfAreas) {
  VelmRig rig(kWorld);
  // An area 2 hexes wide and 1 high at (40,5), with one data entry per hex; 1 makes the hex part
  // of it. The numbers returned by add_area are written into the script text, so the areas must
  // exist before it is compiled.
  tselection* sel = create_selection(40, 5, 2, 1);
  sel->data = {1, 1};  // (40,5), (41,5)
  const std::string a = n(add_area("Field", sel));
  tselection* other = create_selection(44, 8, 1, 1);
  other->data = {1};
  const std::string b = n(add_area("Corner", other));
  const std::size_t f = std::size_t(side_fog[2]);
  // Taken before the script runs, since HideArea followed by ShowArea has to bring back this very
  // count.
  const std::int32_t sight = hexes[5][40].jakvidet[f];
  ASSERT_TRUE(rig.compile("var phase; starting begin RevealFogArea(2, " + a + "); HideArea(2, " + a +
                          "); ShowArea(2, " + a + "); HideArea(2, " + b + "); RevealFogArea(2, 0); HideArea(2, 99) end;"))
      << rig.error();
  rig.run(1);
  // Hidden then shown: the sight counts as before, the hexes no longer explored.
  EXPECT_EQ(hexes[5][40].jakvidet[f], sight);
  EXPECT_EQ(hexes[5][40].fog & bitf[f], 0);
  EXPECT_EQ(hexes[5][41].fog & bitf[f], 0);
  // HideArea lowers the count so far that the sight of ordinary units cannot lift it above zero.
  // This area was not shown again, so the low value remains.
  EXPECT_LE(hexes[8][44].jakvidet[f], -16384);  // hidden stays dark
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmTechs, WholeMapFog) {
  VelmRig rig(kWorld);
  const std::size_t f = std::size_t(side_fog[2]);
  ASSERT_TRUE(rig.compile("var step; starting ClearAllFogForSide(2); every 2 do ResetFog;")) << rig.error();
  rig.run(1);
  std::int32_t dark = 0, all = 0;
  // Each row has its own first and last column, so the limits are read per row. Counting all hexes
  // as well guards against an empty loop, in which dark would be 0 without anything having been
  // tested.
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[std::size_t(y)]; x <= map->hmaxx[std::size_t(y)]; ++x, ++all)
      dark += (hexes[y][x].fog & bitf[f]) == 0;
  EXPECT_GT(all, 0);
  EXPECT_EQ(dark, 0);
  // These steps let the "every 2" task call ResetFog, which takes back the exploring done by the
  // starting block.
  rig.run(4);
  EXPECT_EQ(hexes[30][55].fog & bitf[f], 0);  // far from every unit of side 2
}

TEST(VelmTechs, PartListsAndTechnologyQueries) {
  VelmRig rig(kWorld);
  const auto* factory = as_building(jednotky[2]);
  // What the factory offers, from the rules: its nation's researched parts
  // for which it has the extension.
  std::vector<std::int32_t> chassis, weapons;
  // The expected list is worked out from the same rule tables the game uses, so it follows changes
  // in the data. A tech of 0 means that the part needs no research.
  for (std::int32_t i = 1; i <= nchassis; ++i) {
    const auto& c = defvehicles.chassis[i];
    if (c.nation == factory->narod && (c.tech == 0 || techs[c.tech][1].res) && has_extension(*factory, c.produced_in))
      chassis.push_back(i);
  }
  for (std::int32_t i = 1; i <= nweapons; ++i) {
    const auto& w = defvehicles.weapons[i];
    if (w.nation == factory->narod && (w.tech == 0 || techs[w.tech][1].res) && has_extension(*factory, w.produced_in))
      weapons.push_back(i);
  }
  // An empty list would also equal the answer for a unit that is no factory, so the comparison
  // below would prove little.
  ASSERT_FALSE(chassis.empty());
  // Units of the wrong kind, like laboratory 3 and cargo vehicle 7, and unknown units give empty
  // lists. For GetBuildingTechReq 0 means that no technology is needed, while -1 marks a building
  // type or nation outside the tables. The GetCustomRate row compares calls with each other: 9
  // counts as 6, 99 as 50, -3 as 0 and -20 as -10.
  expect_values(rig, {
      {"[AvailableChassisList(3), AvailableChassisList(7), AvailableChassisList(0), AvailableEngineList(99)]",
       "[[],[],[],[]]"},
      {"AvailableChassisList(2)", list_of(chassis)},
      {"AvailableWeaponList(2)", list_of(weapons)},
      {"[AvailableWeaponList(1), AvailableControlList(3)]", "[[],[]]"},
      {"[GetTechTechsReq(0), GetTechTechsReq(201), GetTechTechsReq(1), GetTechTechsReq(2)]", "[[],[],[],[1]]"},
      {"[GetTechLab(201), GetTechLab(0), GetTechLab(1)]", "[-1,-1," + n(deftechs[1].lab) + "]"},
      {"[TechNationAvailable(5, 4), TechNationAvailable(5, 0), TechNationAvailable(1, 1), TechNationAvailable(1, 3)]",
       "[0,0,1,0]"},
      {"[GetBuildingTechReq(11, 1), GetBuildingTechReq(0, 1), GetBuildingTechReq(14, 1), GetBuildingTechReq(0, 7)]",
       "[20,0,-1,-1]"},
      {"[GetBuildingCost(1), GetBuildingCost(0), GetBuildingCost(9999), GetBuildingCost(-3)]",
       "[[40,0,0],[0,0,0],[0,0,0],[0,0,0]]"},
      {"[GetCustomRate(100, 9, 99) = GetCustomRate(100, 6, 50), GetCustomRate(100, -3, -20) = GetCustomRate(100, 0, -10)]",
       "[1,1]"},
      {"[Constructable(0, 1, 1, 1), Constructable(1, 1, 1, 0)]", "[0,0]"},
      {"[GetRestrictions(true, -1), GetRestrictions(false, 9999)]", "[1,1]"},  // single player
  });
}

TEST(VelmTechs, ConstructableRefusesPartsOutsideTheirTables) {
  VelmRig rig(kWorld);
  // Each call has one part outside its table, below or above it, while the others are in range, so
  // the 0 can be traced to that part. The largest 32-bit number must be refused before it is used
  // as an index.
  expect_values(rig, {
      {"[Constructable(101, 1, 1, 1), Constructable(-2, 1, 1, 1)]", "[0,0]"},
      {"[Constructable(1, 6, 1, 1), Constructable(1, 1, 6, 1), Constructable(1, 1, -1, 1)]", "[0,0,0]"},
      {"[Constructable(1, 1, 1, 201), Constructable(1, 1, 1, -3), Constructable(2147483647, 1, 1, 1)]",
       "[0,0,0]"},
  });
}

TEST(VelmTechs, TurretListsWeaponsForFixedDefence) {
  VelmRig rig(kWorld);
  const auto* turret = as_building(jednotky[4]);
  std::vector<std::int32_t> expected;
  // A turret without a base expects an empty list. Otherwise the extension may stand anywhere in
  // the base, unlike for the factory, where the building itself must have it.
  if (turret->base > 0)
    for (std::int32_t i = 1; i <= nweapons; ++i) {
      const auto& w = defvehicles.weapons[i];
      // A weapon suits fixed defence if it can attack farther than 1, has a negative sight value
      // or is marked turretable; one of the three is enough.
      const bool defence = (w.canattack && w.attack.maxrange > 1) || w.sight < 0 || w.turretable;
      if (w.nation == turret->narod && defence && (w.tech == 0 || techs[w.tech][1].res) &&
          base_has_extension(turret->base, w.produced_in, turret->narod))
        expected.push_back(i);
    }
  expect_values(rig, {{"AvailableWeaponList(4)", list_of(expected)}});
}

TEST(VelmTechs, ResearchAndActivitySwitches) {
  VelmRig rig(kWorld);
  auto* lab = as_building(jednotky[3]);
  auto* warehouse = as_building(jednotky[8]);
  warehouse->activity = act_build;
  expect_values(rig, {
      {"[SetSpecResearch(3, 0, true), SetSpecResearch(8, 3, true), SetSpecResearch(5, 3, true), SetSpecResearch(99, 3, false)]",
       "[0,0,0,0]"},
      {"[SetSpecResearch(3, 3, false), GetActResearch(3), GetActResearch(5)]", "[1,0,0]"},
      {"[SetNoActivity(5), SetNoActivity(99)]", "[0,0]"},
  });
  // Only the call with laboratory 3 and kind 3 was accepted, so these values come from it and show
  // that the refused calls left the laboratory alone.
  EXPECT_EQ(lab->nfazi, 150);
  EXPECT_EQ(lab->cilcinnosti, nullptr);
}

TEST(VelmTechs, NoActivityStopsTheBuilding) {
  VelmRig rig(kWorld);
  auto* lab = as_building(jednotky[3]);
  // Both calls stand in one row so that the activity is cleared right after the research was set.
  expect_values(rig, {{"[SetSpecResearch(3, 2, true), SetNoActivity(3)]", "[1,1]"}});
  EXPECT_EQ(lab->activity, 0);
  EXPECT_EQ(lab->nfazi, 2);
}

// ---- Buildings, costs, properties ----------------------------------------------------

TEST(VelmBuildings, StatusFromActivity) {
  VelmRig rig(kWorld);
  // Each building gets another activity, so each branch of the status is seen once: on hold gives
  // 2, build 1, suspend 5, stand by 4 and drive out 9. Only the warehouse is being built, so
  // BuildingsInProgress(1) is 1.
  as_building(jednotky[1])->activity = act_on_hold;
  as_building(jednotky[8])->activity = act_build;
  as_building(jednotky[3])->activity = act_suspend;
  as_building(jednotky[4])->activity = act_stand_by;
  as_building(jednotky[2])->activity = act_drive_out;
  expect_values(rig, {
      {"[BuildingStatus(5), BuildingStatus(7), BuildingStatus(0), BuildingStatus(20001)]", "[0,0,0,0]"},
      {"[BuildingStatus(1), BuildingStatus(8), BuildingStatus(3), BuildingStatus(4), BuildingStatus(2)]",
       "[2,1,5,4,9]"},
      {"[BuildingsInProgress(1), BuildingsInProgress(2), BuildingsInProgress(-1)]", "[1,0,0]"},
  });
}

TEST(VelmBuildings, EmptyLaboratoryNeedsPeople) {
  VelmRig rig(kWorld);
  auto* lab = as_building(jednotky[3]);
  lab->activity = act_research;
  // The status 6 depends on nobody being able to work there; with staff inside, the same activity
  // would not test this case.
  ASSERT_FALSE(can_work(*lab));
  expect_values(rig, {{"BuildingStatus(3)", "6"}});
}

TEST(VelmBuildings, ResearchAndConstructionChecks) {
  VelmRig rig(kWorld);
  // The laboratory requirement of technology 34 comes from the rules, so it is checked before the
  // rows rely on it. The three records then differ only in state: enabled, already researched, and
  // not enabled. Just the first can be researched.
  ASSERT_EQ(deftechs[34].lab, 9);
  techs[34][1] = ttech{.enab = true};
  techs[35][1] = ttech{.enab = true, .res = true};
  techs[36][1] = ttech{};
  expect_values(rig, {
      {"[CanBeResearched(3, 34), CanBeResearched(3, 35), CanBeResearched(3, 36)]", "[1,0,0]"},
      {"[CanBeResearched(2, 34), CanBeResearched(0, 34), CanBeResearched(3, 0), CanBeResearched(3, 201)]",
       "[0,0,0,0]"},
      {"[CanBeConstructed(0, 1, 1, 1, 1), CanBeConstructed(99, 1, 1, 1, 1), CanBeConstructed(3, 1, 1, 1, 1)]",
       "[0,0,0]"},
  });
}

TEST(VelmBuildings, Costs) {
  VelmRig rig(kWorld);
  tcost vehicle;
  // Fills vehicle through the reference; its entries count from 1, as do those of the weapon's
  // material. If any part is out of range or does not fit, the script gets three zeros and not the
  // sum of the remaining parts.
  cena_vozidla(1, 1, 1, vehicle, 12);
  const auto& w = defvehicles.weapons[12].material;
  expect_values(rig, {
      {"[CostOfVehicle(1, 4, 1, 12), CostOfVehicle(0, 1, 1, 12), CostOfVehicle(1, 1, 6, 12), CostOfVehicle(1, 1, 1, 201)]",
       "[[0,0,0],[0,0,0],[0,0,0],[0,0,0]]"},
      {"CostOfVehicle(1, 1, 1, 12)", list_of({vehicle[1], vehicle[2], vehicle[3]})},
      {"[CostOfBuilding(0, 1), CostOfBuilding(14, 1), CostOfBuilding(0, 9)]", "[[40,0,0],[0,0,0],[0,0,0]]"},
      {"[CostOfWeapon(0), CostOfWeapon(201), CostOfWeapon(-7)]", "[[0,0,0],[0,0,0],[0,0,0]]"},
      {"CostOfWeapon(12)", list_of({w[1], w[2], w[3]})},
  });
}

TEST(VelmBuildings, TurretWeaponChange) {
  VelmRig rig(kWorld);
  auto* turret = as_building(jednotky[4]);
  auto* depot = as_building(jednotky[1]);
  const std::uint8_t depot_weapon = depot->zbran;
  // The number 259 is 256 + 3 and would turn into weapon 3 if it were cut to a byte. GetBWeapon
  // would then still show 3, so the returned 0 is what proves the refusal.
  expect_values(rig, {{"[PlaceWeaponTurret(1, 3), PlaceWeaponTurret(5, 3), PlaceWeaponTurret(99, 3)]", "[0,0,0]"},
                      {"[PlaceWeaponTurret(4, 3), GetBWeapon(4)]", "[1,3]"},
                      // Beyond the weapon table: nothing changes.
                      {"[PlaceWeaponTurret(4, 201), PlaceWeaponTurret(4, 259), PlaceWeaponTurret(4, -1), GetBWeapon(4)]",
                       "[0,0,0,3]"}});
  EXPECT_EQ(turret->zbran, 3);
  EXPECT_TRUE(turret->placed);
  EXPECT_EQ(depot->zbran, depot_weapon);
  // A changed weapon needs new pictures of the building, so the rig's record of calls must hold
  // the request for them.
  EXPECT_TRUE(std::any_of(rig.calls().begin(), rig.calls().end(), [](const std::string& c) {
    return c.find("priprav_obrazky_zbrane_budovy") != std::string::npos;
  }));
}

std::string params(const TUnitParameters& p) {
  return list_of({p.speed, p.defend, p.sight, p.range, p.eff1, p.eff2, p.eff3});
}

TEST(VelmBuildings, PropertiesAndCarrying) {
  VelmRig rig(kWorld);
  const auto* soldier = as_human(jednotky[6]);
  const auto* cargo = as_vehicle(jednotky[7]);
  const auto* turret = jednotky[4];
  const std::string zeros = "[0,0,0,0,0,0,0]";
  // The expected texts come from calling the game's own functions directly, so the rows test the
  // passing of arguments and results, not the formulas. A unit that cannot be imagined or a last
  // argument of 100 or -1 gives seven zeros. CanCarryHowMuch returns the room left, so the cargo
  // vehicle's present load is taken off 100.
  expect_values(rig, {
      {"GetProperties(6)", params(get_unit_parameters(*soldier))},
      {"[GetProperties(99), GetProperties(0)]", "[" + zeros + "," + zeros + "]"},
      {"ImagineProperties(7, 7, 0)", params(imagine(cargo, nullptr, 0))},  // a vehicle as the person: no crew
      {"ImagineProperties(4, 6, 0)", params(imagine(turret, soldier, 0))},
      {"ImagineProperties(4, 6, 5)", params(imagine(turret, soldier, 5))},
      {"[ImagineProperties(6, 5, 0), ImagineProperties(99, 6, 0), ImagineProperties(4, 6, 100), ImagineProperties(4, 6, -1)]",
       "[" + zeros + "," + zeros + "," + zeros + "," + zeros + "]"},
      {"[UnitsLinked(5), UnitsLinked(7), UnitsLinked(99)]", "[0,0,0]"},
      {"[CanCarryHowMuch(5), CanCarryHowMuch(6), CanCarryHowMuch(1), CanCarryHowMuch(99)]", "[10,0,0,0]"},
      {"CanCarryHowMuch(7)", n(100 - cargo->Kolik_ceho_veze[0])},
  });
}

}  // namespace
