// The unit family of built-ins (properties and state predicates) run by
// mission scripts in a real game through the scripting test rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/velm_events.h"
#include "script/velmfce_units.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/ugameinit_tech.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// Runs statements in the starting block; false on a compile error.
void run_statements(VelmRig& rig, const std::string& statements, const std::string& vars = "r") {
  // ASSERT_TRUE leaves only this helper on a compile error, so the calling test carries on and
  // then fails at its own check of r.
  ASSERT_TRUE(rig.compile("var " + vars + "; starting begin " + statements + " end;")) << rig.error();
  rig.run(1);
}

// The lines create units 1 to 6 in this order, and the scripts address them by those numbers, so a
// new line belongs at the end. The number after the kind is the side. A building's type here is
// one higher than what GetBType returns: type 4 reads back as 3 and type 7 as 6.
const char* const kUnits =
    "human 1 at 4,4 class 1 skill 7 stamina 12 speed 14\n"          // 1
    "human 2 at 6,4 class 4 skill 9\n"                               // 2
    "vehicle 1 at 10,4 chassis 1 engine 2 control 1 weapon 3 fuel 50\n"  // 3
    "building 1 at 16,22 type 1\n"                                    // 4 depot
    "building 1 at 28,22 type 4\n"                                   // 5 factory
    "building 1 at 40,22 type 7\n";                                  // 6 laboratory

// Numbers that name no unit, such as 0, 99 and 20001, are mixed in with real ones, because the
// failure value differs by getter: -1 from GetSide, GetX and GetDir, 0 from GetType and GetBase,
// and no value at all from GetMark.
TEST(VelmUnitProperties, GettersReadTheUnitOrGiveTheirFailureValue) {
  VelmRig rig({.world = {.width = 60, .height = 40, .seed = 5, .relief = 0}, .units = kUnits});
  // Stops here if a unit was not created, since the pointers below and the numbers in the scripts
  // would then mean other units.
  ASSERT_EQ(njednotek, 6);
  const auto* lab = as_building(jednotky[6]);
  const auto* factory = as_building(jednotky[5]);
  // The factory's five extension places around its hex and facing.
  std::string places = "[";
  // get_ext_pos gets fresh copies of the factory's hex and facing for each slot and turns x and y
  // into the place of that slot. The outer bracket stays open here and is closed in the table row
  // that uses the text.
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    std::int32_t x = factory->xs, y = factory->ys, s = factory->smer;
    get_ext_pos(x, y, s, slot);
    places += (slot > 1 ? ",[" : "[") + std::to_string(x) + "," + std::to_string(y) + "]";
  }
  // List getters average over the units that have the property: skills 7 and 9 give 8, and the
  // fuel of [1,3,99] stays 50 because the human and the missing unit do not pull it down. A skill
  // number outside the known ones gives 0.
  expect_values(rig, {
      {"[GetType(1), GetType(3), GetType(4), GetType(0), GetType(20001), GetType(99)]", "[1,2,3,0,0,0]"},
      {"[GetSide(2), GetSide(5), GetSide(99)]", "[2,1,-1]"},
      {"[GetX(1), GetY(1), GetX(99), GetY(-5)]", "[4,4,-1,-1]"},
      {"[GetDir(1), GetDir(99)]", "[0,-1]"},
      {"[GetClass(1), GetClass(2), GetClass(3), GetSex(1), GetSex(4)]", "[1,4,0,1,0]"},
      {"[GetEngine(3), GetControl(3), GetWeapon(3), GetChassis(3), GetEngine(1), GetChassis(5)]", "[2,1,3,1,0,0]"},
      {"[GetBType(4), GetBType(5), GetBType(6), GetBType(1), GetBType(0)]", "[0,3,6,-1,-1]"},
      {"[GetBLevel(5), GetBLevel(3), GetBWeapon(5), GetBWeapon(1)]", "[1,-1,0,0]"},
      {"[GetBase(5) = " + std::to_string(factory->base) + ", GetBase(1), GetBase(99)]", "[1,0,0]"},
      {"[GetNation(1), GetNation(99)]", "[1,0]"},
      {"GetIdent(99)", ""},
      {"[GetMark(1), GetRememberedX(1), GetRememberedY(99)]", "[0,0,-1]"},
      {"GetMark(99)", ""},  // no value
      {"[GetLabKind(6, 1), GetLabKind(6, 2), GetLabKind(5, 1), GetLabKind(1, 1)]",
       "[" + std::to_string(building_kind(lab->druh1)) + "," + std::to_string(building_kind(lab->druh2)) + ",0,0]"},
      {"GetLabKind(6, 3)", ""},  // no value
      {"[ShiftX(10, 4, 3), ShiftY(10, 6, 3), ShiftY(10, 0, 2), ShiftX(10, 1, -2)]", "[7,10,8,8]"},
      {"[ShiftX(10, 7, 3), ShiftY(10, -1, 3)]", "[10,10]"},  // no such direction: no step
      {"[GetLives([1, 0]), GetLives([]), GetLives([99])]", "[500,0,0]"},
      {"[GetSkill([1, 2], 1), GetSkill([3, 4], 1), GetSkill([1], 0), GetSkill([1], 5)]", "[8,0,0,0]"},
      {"[GetAttr([1], 1), GetAttr([1, 2, 3], 2), GetAttr([1], 3), GetAttr([3], 1)]", "[12,12,0,0]"},
      {"[GetFuel([3]), GetFuel([1, 3, 99]), GetFuel([1])]", "[50,50,0]"},
      {"GetExtPositions(6)", "[]"},
      {"GetExtPositions(5)", places + "]"},
  });
}

// Two people leave the map in different ways: one gets a container and takes over its position,
// the other has none and loses its position altogether.
TEST(VelmUnitProperties, GetXOfAPersonInsideGivesTheBuildingAndOfAnUnplacedUnitMinusOne) {
  VelmRig rig({.units = "building 1 at 10,10 type 31\nhuman 1 at 4,4 class 1\nhuman 1 at 20,4 class 1\n"});
  auto* bunker = as_building(jednotky[1]);
  auto* soldier = as_human(jednotky[2]);
  auto* loose = jednotky[3];
  // The soldier has to leave the map before it is put inside, otherwise it would stand on its hex
  // and be in the bunker at once. After that both directions of the link are set by hand and must
  // agree: the person's jeuvnitr and the building's uvnitr list.
  simulation::remove_unit(soldier, 1);
  soldier->jeuvnitr = bunker;
  // The occupant list counts from 1, so the count is raised first and then used as the index.
  bunker->uvnitr[++bunker->nuvnitr] = soldier;
  simulation::remove_unit(loose, 1);
  loose->placed = false;
  expect_values(rig, {{"[GetX(2), GetY(2), IsInUnit(2), IsInUnit(1)]", "[10,10,1,0]"},
                      {"[GetX(3), GetY(3)]", "[-1,-1]"},
                      {"UnitsInside(1)", "[2]"}});
}

TEST(VelmUnitProperties, SettersChangeTheFieldsWithinTheirLimits) {
  VelmRig rig({.world = {.width = 60, .height = 40, .seed = 5, .relief = 0}, .units = kUnits});
  auto* h1 = as_human(jednotky[1]);
  auto* h2 = as_human(jednotky[2]);
  auto* factory = as_building(jednotky[5]);
  // Both the current and the basic skill start at 9, so a bonus of 3 would reach 12 and has to
  // stop at 10 in each of them.
  h2->skills[2] = 9;
  h2->bskills[2] = 9;
  // Current and basic skill differ here, 2 and 1, and a bonus of -5 must take both to 0 and not
  // below.
  h1->skills[3] = 2;
  h1->bskills[3] = 1;
  // SetDir refuses a person standing on the map, as unit 1 shows, so unit 2 is taken off to test
  // the turning itself.
  simulation::remove_unit(h2, 1);
  h2->placed = false;
  h2->smer = 0;
  // A limit below the usual one shows that SetLives with 5000 stops at the building's own maximum
  // of 800.
  factory->maxhealth = 800;
  // Rows run in order and see the changes of earlier rows. A setter can return 0 because one
  // listed unit does not fit and still change the others: SetMark([1,99], 200) gives 0, yet unit 1
  // has the new mark. That mark reads -56, since 200 does not fit a signed byte and becomes 200 -
  // 256. Directions wrap by six: 7 becomes 1, and -13 becomes -13 + 18 = 5.
  expect_values(rig, {
      {"[SetRememberedX(1, 70000), SetRememberedY(1, -4), SetRememberedX(99, 1)]", "[1,1,0]"},
      {"[GetRememberedX(1), GetRememberedY(1)]", "[70000,-4]"},
      {"[SetDir(1, 3), GetDir(1), SetDir(2, -1), GetDir(2), SetDir(99, 1)]", "[0,0,1,5,0]"},
      {"[SetDir(2, 7), GetDir(2), SetDir(2, -13), GetDir(2)]", "[1,1,1,5]"},
      {"[SetBLevel([5, 1], 4), GetBLevel(5), SetBLevel([5], 25), GetBLevel(5), SetBLevel([5, 0], 2)]",
       "[0,4,1,10,0]"},
      {"[SetMark([1, 3], -3), GetMark(1), GetMark(3), SetMark([1, 99], 200), GetMark(1)]", "[1,-3,-3,0,-56]"},
      {"[SetFuel([1, 5], 30), SetFuel([3, 1], 25), GetFuel([3])]", "[0,1,25]"},
      {"[SetFuel([3], -10), GetFuel([3])]", "[1,0]"},
  },
                "SetLives([5], 5000); SetLives([1], -3); SetSkill([1], 1, 3); SetSkill([1], 5, 9); SetSkill([1], 0, 9);"
                "GiveSkillBonus([2, 3], 2, 3); GiveSkillBonus([1], 3, -5); GiveSkillBonus([1], 9, 1);"
                "SetAttr([1, 3], 1, 70000); SetAttr([1], 3, 5);"
                "SetLastMission([1, 3], 258); GiveMissionExperience([1], 21); ");
  EXPECT_EQ(factory->health, 800);
  // DismantleLife must follow the health that SetLives has just set, including its cap.
  EXPECT_EQ(factory->DismantleLife, 800);
  EXPECT_EQ(h1->health, 0);
  EXPECT_EQ(h1->skills[1], 7);  // raised to the basic skill 7 again
  EXPECT_EQ(h2->skills[2], 10);
  EXPECT_EQ(h2->bskills[2], 10);
  EXPECT_EQ(h1->skills[3], 0);  // a negative bonus stops at 0
  EXPECT_EQ(h1->bskills[3], 0);
  // Attributes are 16 bits wide, so 70000 is stored as 70000 - 65536 = 4464.
  EXPECT_EQ(h1->attr[1], std::int16_t(70000 & 0xFFFF));
  // Attribute number 3 is refused, so the speed given in the unit text is still there.
  EXPECT_EQ(h1->attr[2], 14);
  // Only the low byte of the mission number is kept: 258 - 256 = 2.
  EXPECT_EQ(h1->last_mission, 2);
}

TEST(VelmUnitProperties, SetFuelToZeroMarksTheVehicleOutOfFuel) {
  VelmRig rig({.units = "vehicle 1 at 10,4 chassis 1 engine 1 control 3 weapon 3\n"});
  auto* v = as_vehicle(jednotky[1]);
  const std::int32_t tank = v->maxfuel;
  // Without a tank the zero fuel checked below would prove nothing.
  ASSERT_GT(tank, 0);
  run_statements(rig, "r := [SetFuel([1], 0), GetFuel([1])];");
  EXPECT_EQ(rig.local("r"), "[1,0]");
  EXPECT_EQ(v->fuel, 0);
  EXPECT_TRUE(v->out_of_fuel);
}

// The vehicle starts with health 100 and is already dying. Lives of 600 end the dying and raise
// the event, while 200 only changes the health and leaves the countdown running.
TEST(VelmUnitProperties, SetLivesRevivesADyingVehicleOnceAboveTheBorder) {
  struct Row {
    const char* lives;
    bool revived;
  };
  for (const Row row : {Row{"600", true}, Row{"200", false}}) {
    VelmRig rig({.units = "vehicle 1 at 10,4 chassis 1 engine 2 control 3 weapon 3 health 100\n"});
    auto* v = as_vehicle(jednotky[1]);
    // A nonzero umira marks the vehicle as dying, and the check below expects exactly 0 after a
    // revival.
    v->umira = 40;
    ASSERT_TRUE(rig.compile(std::string("var got; on UnitGoesFromRed(u) do got := got ^ [u];"
                                        "starting SetLives([1], ") +
                            row.lives + ");"))
        << rig.error();
    rig.run(1);
    // The variable got is never assigned unless the handler runs, so the case without an event
    // reads as empty text and not as an empty list.
    EXPECT_EQ(rig.local("got"), row.revived ? "[1]" : "") << row.lives;
    EXPECT_EQ(v->umira == 0, row.revived) << row.lives;
    EXPECT_EQ(v->health, std::atoi(row.lives));
    EXPECT_TRUE(v->placed);
  }
}

TEST(VelmUnitProperties, SetSideBaseMovesTheBaseAndItsBuildings) {
  VelmRig rig({.world = {.width = 60, .height = 40, .seed = 5, .relief = 0}, .units = "building 1 at 16,22 type 1\nbuilding 1 at 28,22 type 4\nhuman 1 at 4,4 class 1\n"});
  auto* depot = as_building(jednotky[1]);
  auto* factory = as_building(jednotky[2]);
  ASSERT_GE(nbases, 1);
  const std::int32_t base = depot->base;
  // Both buildings must share one base, or the side change below could not reach the factory
  // through the depot's base number.
  ASSERT_EQ(factory->base, base);
  // Side 9 is refused with 0, while base numbers 0 and 51 return 1 without touching anything,
  // which the unchanged sides in the next row confirm. Human 3 belongs to no base and keeps side 1
  // through the real change.
  expect_values(rig, {{"[SetSideBase(" + std::to_string(base) + ", 9), SetSideBase(0, 2), SetSideBase(51, 2)]",
                       "[0,1,1]"},
                      {"[GetSide(1), GetSide(2)]", "[1,1]"},
                      {"SetSideBase(" + std::to_string(base) + ", 4)", "1"},
                      {"[GetSide(1), GetSide(2), GetSide(3)]", "[4,4,1]"}});
  EXPECT_EQ(bases[base]->side, 4);
  // The base's resource pool carries a side of its own that has to change together with the base.
  EXPECT_EQ(bases[base]->pool->side, 4);
  EXPECT_TRUE(depot->placed);
  // The building must still be registered on its hex after the change. The map is indexed by row
  // first, so ys comes before xs.
  EXPECT_EQ(hexes[depot->ys][depot->xs].jedn, depot);
  // Each building is repainted exactly once; a second call would mean that the change was applied
  // twice.
  EXPECT_EQ(std::count(rig.calls().begin(), rig.calls().end(), "prebarvi_jednotku 1"), 1);
  EXPECT_EQ(std::count(rig.calls().begin(), rig.calls().end(), "prebarvi_jednotku 2"), 1);
}

TEST(VelmUnitProperties, SetSideChangesSidesAtOnceOutsideAMatch) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 6,4 class 1\n"});
  // An invalid side fails the whole call, but a missing unit in the list does not: unit 1 still
  // changes and the result is 1.
  expect_values(rig, {{"SetSide([1, 99], 9)", "0"}, {"SetSide([1, 99], 3)", "1"}, {"[GetSide(1), GetSide(2)]", "[3,1]"}});
}

// These two lists live outside the test because the engine's message hooks are set to plain
// functions, which can carry no state of their own.
std::vector<std::string> sent;
std::vector<std::string> to_deliver;
void capture(std::string_view m) { sent.emplace_back(m); }
// Hands out the oldest waiting message and removes it. Text beyond max_length is dropped and not
// kept for the next call; false means nothing is waiting.
bool deliver(std::string& destination, std::size_t max_length) {
  if (to_deliver.empty()) return false;
  destination = to_deliver.front().substr(0, max_length);
  to_deliver.erase(to_deliver.begin());
  return true;
}

// In a match SetSide must not touch the units itself. It sends an order, and the sides change only
// when that order is received, so the test plays the network by feeding the sent text back.
TEST(VelmUnitProperties, SetSideInAMatchSendsTheGlobalOrderThatChangesTheSides) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 6,4 class 1\nhuman 1 at 8,4 class 1\n"});
  sent.clear();
  to_deliver.clear();
  simulation::MultiMsgAdd = capture;
  simulation::MultiGetMsg = deliver;
  Multiplayer = true;
  ASSERT_TRUE(rig.compile("var r; starting r := SetSide([3, 1, 20001, -1], 5);")) << rig.error();
  rig.run(1);
  // The order names units 3 and 1 in the sequence of the script's list, then side 5. The numbers
  // 20001 and -1 name no unit and are left out before sending.
  const std::vector<std::string> golden = {"000000&F0002:0003,0001;0005"};
  EXPECT_EQ(sent, golden);
  EXPECT_EQ(rig.local("r"), "1");
  EXPECT_EQ(jednotky[1]->strana, 1);  // nothing before the order comes back
  // Looping the message back makes the next run receive it as if it had come over the network.
  to_deliver = sent;
  rig.run(1);
  // The mode and the hooks are globals that would carry over into later tests, so they are put
  // back before the last checks.
  Multiplayer = false;
  simulation::MultiMsgAdd = nullptr;
  simulation::MultiGetMsg = nullptr;
  EXPECT_EQ(jednotky[1]->strana, 5);
  EXPECT_EQ(jednotky[2]->strana, 1);
  EXPECT_EQ(jednotky[3]->strana, 5);
}

TEST(VelmUnitProperties, TeleportExitMovesOnlyToAHexThatTakesTheMarker) {
  VelmRig rig({.units = "building 3 at 10,10 type 93\nhuman 1 at 20,10 class 1\nhuman 1 at 4,4 class 1\n"});
  auto* tp = as_building(jednotky[1]);
  ASSERT_TRUE(Unit_is_Teleport(tp));
  // The specs table counts from 1, so the last entry is nspecs itself.
  const auto marker_at = [](std::int32_t x, std::int32_t y) {
    for (std::int32_t i = 1; i <= nspecs; ++i)
      if (specs[i].typ == spec_TeleportExit && specs[i].hx == x && specs[i].hy == y) return true;
    return false;
  };
  // The rows build on each other: the exit is set at 15,6, refused on an occupied hex, set again
  // to the same place and then moved to 17,4. A person, a missing unit and a negative coordinate
  // all give 0.
  expect_values(rig, {{"[TeleportExit(1, 15, 6), TeleportExit(2, 15, 8), TeleportExit(1, -1, 3), TeleportExit(99, 1, 1)]",
                       "[1,0,0,0]"},
                      {"TeleportExit(1, 20, 10)", "0"},  // a unit stands there
                      {"TeleportExit(1, 15, 6)", "1"},   // the exit it has
                      {"TeleportExit(1, 17, 4)", "1"}});
  EXPECT_EQ(tp->TeleportExit, (TPoint{17, 4}));
  EXPECT_TRUE(marker_at(17, 4));
  EXPECT_FALSE(marker_at(15, 6));
  std::int32_t markers = 0;
  // Counting every exit marker, not just those at known places, shows that neither the repeated
  // call nor the move left an extra one behind.
  for (std::int32_t i = 1; i <= nspecs; ++i) markers += specs[i].typ == spec_TeleportExit;
  EXPECT_EQ(markers, 1);
}

TEST(VelmUnitProperties, TeleportExitRefusedKeepsTheOldExitAndItsMarker) {
  VelmRig rig({.units = "building 3 at 10,10 type 93\nhuman 1 at 20,10 class 1\n"});
  auto* tp = as_building(jednotky[1]);
  // The second target is occupied by the human, and its refusal must come before the old exit is
  // given up.
  run_statements(rig, "r := [TeleportExit(1, 15, 6), TeleportExit(1, 20, 10)];");
  EXPECT_EQ(rig.local("r"), "[1,0]");
  EXPECT_EQ(tp->TeleportExit, (TPoint{15, 6}));
  bool marker = false;
  for (std::int32_t i = 1; i <= nspecs; ++i)
    marker |= specs[i].typ == spec_TeleportExit && specs[i].hx == 15 && specs[i].hy == 6;
  EXPECT_TRUE(marker);
  // The hex has to refer to the marker as well as the table, so both sides of the link are checked
  // after the refusal.
  EXPECT_NE(hexes[6][15].spec, 0);
}

TEST(VelmUnitProperties, SetLivesOutOfRangeIsReportedInTheEditorOnly) {
  for (const bool editor : {false, true}) {
    VelmRig rig({.units = "human 1 at 4,4 class 1\n"});
    foundation::UseEditor = editor;
    // Only the first call counts as out of range. The -5 goes to an empty list, so there is no
    // unit to report, and 1000 is still allowed. The last call also fixes the final health for
    // both modes.
    run_statements(rig, "SetLives([1, 2], 1200); SetLives([], -5); SetLives([1], 1000);");
    // Cleared before the first check, since a failing ASSERT leaves the test and would keep the
    // editor flag on for others.
    foundation::UseEditor = false;
    ASSERT_EQ(rig.reports().size(), editor ? 1u : 0u);
    if (editor) {
      EXPECT_NE(rig.reports()[0].find(": SetLives: first unit 1, value 1200!"), std::string::npos);
    }
    EXPECT_EQ(jednotky[1]->health, 1000);
  }
}

// ---- State predicates -----------------------------------------------------------------

TEST(VelmUnitState, PredicatesOfLifeAndPlacement) {
  // Health 600 is fit and 200 is dying. Units 1 and 4 share side and health, so that only their
  // nation can make their results differ.
  VelmRig rig({.units = "human 1 at 4,4 class 1 health 600\nhuman 2 at 6,4 class 1 health 200\n"
                        "human 1 at 8,4 class 1\nhuman 1 at 10,4 class 1 health 600\n"});
  auto* loose = jednotky[3];
  // Unit 3 becomes a dead unit that still exists: off the map and without health. Numbers that
  // name no unit are reported as dead too.
  simulation::remove_unit(loose, 1);
  loose->placed = false;
  loose->health = 0;
  // Side 1 knows the stimulant drugs: its people of nation 1 are not stimulated, nation 0 or 2 are.
  techs[tech_StimDrugs][1].res = true;
  as_human(jednotky[4])->narod = 2;
  // Unit 3 keeps its last coordinates, yet IsAt gives 0 for them because it is no longer placed. A
  // stimulated person is OK and dying at the same time, so the two predicates are not opposites.
  expect_values(rig, {
      {"[IsLive(1), IsLive(2), IsLive(3), IsLive(99), IsLive(0)]", "[1,1,0,0,0]"},
      {"[IsDead(1), IsDead(3), IsDead(99), IsDead(0)]", "[0,1,1,1]"},
      {"[IsOK(1), IsOK(2), IsOK(3), IsDying(1), IsDying(2), IsDying(3)]", "[1,0,0,0,1,0]"},
      {"[IsOK(4), IsDying(4)]", "[1,1]"},  // stimulated
      {"[IsPlaced(0), IsPlaced(1), IsPlaced(3), IsPlaced(20001)]", "[0,1,0,0]"},
      {"[IsAt(1, 4, 4), IsAt(1, 4, 5), IsAt(3, " + std::to_string(loose->xs) + ", " + std::to_string(loose->ys) + ")]",
       "[1,0,0]"},
  });
}

TEST(VelmUnitState, PredicatesOfOccupantsDriversAndTasks) {
  VelmRig rig({.units = "building 1 at 10,10 type 6\nhuman 1 at 4,4 class 2\nhuman 1 at 6,4 class 1\n"
                        "human 1 at 8,4 class 1\nvehicle 1 at 20,4 chassis 1 engine 2 control 2 weapon 3\n"
                        "human 1 at 24,4 class 1\nvehicle 1 at 20,10 chassis 1 engine 2 control 1 weapon 3\n"});
  auto* barracks = as_building(jednotky[1]);
  ASSERT_EQ(building_kind(barracks->druh), b_barracks);
  // Unit 4 enters before unit 3 so that the expected list 4,3 shows the order of entry and not the
  // order of numbers.
  for (std::int32_t n : {4, 3}) {
    auto* h = as_human(jednotky[n]);
    simulation::remove_unit(h, 1);
    h->jeuvnitr = barracks;
    barracks->uvnitr[++barracks->nuvnitr] = h;
  }
  // The worker is held in a field of its own, outside the occupant list, and UnitsInside must
  // still put it first.
  barracks->zednik = jednotky[2];
  auto* remote = as_vehicle(jednotky[5]);
  // Both fields name unit 6 here, and the remote one decides: vehicle 5 counts as controlled but
  // not as driven. Vehicle 7 has only the plain driver and gives the opposite answers.
  remote->Remote_driver = as_human(jednotky[6]);
  remote->driver = jednotky[6];
  auto* manual = as_vehicle(jednotky[7]);
  manual->driver = jednotky[6];
  // 2: a move first, then an attack, from a player; 6: a task set by the game itself.
  simulation::tukol* t = simulation::pridej_dalsi_ukol(jednotky[2], true);
  t->druh = 'M';
  t = simulation::pridej_dalsi_ukol(jednotky[2], true);
  t->druh = 'A';
  t->cilobj = jednotky[5];
  t = simulation::pridej_dalsi_ukol(jednotky[6], false);
  t->druh = 'A';
  t->cilobj = jednotky[7];
  // Unit 6 has a task that no player gave, which makes it busy while HasTask stays 0.
  jednotky[6]->odhrace = false;
  // Attacks reads the current target and not the task list, so unit 2 with its waiting attack
  // gives 0.
  jednotky[6]->AttackTarget = jednotky[7];
  // An activity alone makes a building busy, so the barracks is neither idle nor in need of a
  // task.
  barracks->activity = act_change_class;
  as_human(jednotky[3])->plizi = true;
  as_human(jednotky[4])->plizi = true;
  as_human(jednotky[4])->Slept = 3;
  as_human(jednotky[3])->Tamer = as_human(jednotky[6]);
  jednotky[7]->selected = 1;
  // Sets the flag on every unit, so the expected values do not depend on what the units start
  // with.
  for (std::int32_t n = 1; n <= 7; ++n) jednotky[n]->freemode = n == 2;
  // Crawls returns a number, 2 for units 3 and 4, and skips the vehicle and the missing unit.
  // IsInUnit(6) is 0 because driving alone, without jeuvnitr, does not count as being inside.
  expect_values(rig, {
      {"UnitsInside(1)", "[2,4,3]"},  // the worker first
      {"[UnitsInside(7), UnitsInside(5), UnitsInside(2), UnitsInside(99)]", "[[6],[6],[],[]]"},
      {"[IsDrivenBy(5), IsControledBy(5), IsDrivenBy(7), IsControledBy(7), IsDrivenBy(2)]", "[0,6,6,0,0]"},
      {"[HasTask(2), HasTask(6), HasTask(5), IsBusy(6), IsBusy(1), IsBusy(5), IsIdle(5), IsIdle(1), IsIdle(6)]",
       "[1,0,0,1,1,0,1,0,0]"},
      {"[WantsToAttack(2), WantsToAttack(6), Attacks(6), Attacks(2), Attacks(99)]", "[0,7,7,0,0]"},
      {"[Crawls([3, 4, 5, 99]), Crawls([])]", "[2,0]"},
      {"[IsSleeping(4), IsSleeping(3), IsSleeping(5)]", "[1,0,0]"},
      {"[IsTamedBy(3), IsTamedBy(4), IsTamedBy(5)]", "[6,0,0]"},
      {"[IsSelected([99, 2, 7]), IsSelected([2, 0]), IsSelected([])]", "[1,0,0]"},
      {"[GetFreeMode(2), GetFreeMode(3), GetFreeMode(99)]", "[1,0,0]"},
      {"[IsConstructed(1), IsInUnit(3), IsInUnit(6)]", "[0,1,0]"},
  });
  // The references only the fixture made, taken back before the game ends.
  remote->driver = nullptr;
  remote->Remote_driver = nullptr;
  manual->driver = nullptr;
  barracks->zednik = nullptr;
  as_human(jednotky[3])->Tamer = nullptr;
  jednotky[6]->AttackTarget = nullptr;
}

}  // namespace
