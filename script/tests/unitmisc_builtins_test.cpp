// The unit miscellany of built-ins (target priorities, artefacts,
// teleports, contamination, selection, experience, tasks, names and
// numbers) run by mission scripts in a real game through the scripting
// test rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/exception.h"
#include "script/velm_events.h"
#include "script/velmvariables.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/u_msg.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uexp.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


// The recorded view calls whose names are among `names`, in order.
std::vector<std::string> calls_named(VelmRig& rig, std::initializer_list<std::string_view> names) {
  std::vector<std::string> out;
  // A recorded call is its name, or its name followed by a space and the arguments. The space in
  // the prefix test keeps a name from matching a longer one that merely begins with it:
  // "SetSelected" takes "SetSelected 1 1" but would not take "SetSelectedAll 1".
  for (const std::string& c : rig.calls())
    for (std::string_view n : names)
      if (c == n || c.rfind(std::string(n) + " ", 0) == 0) out.push_back(c);
  return out;
}

// Built without spaces, as the rig prints a script list, so the text compares equal to a result:
// xy(4, 4) gives "[4,4]".
std::string xy(std::int32_t x, std::int32_t y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }

// ---- Target priorities ------------------------------------------------------------------

TEST(VelmUnitMisc, TargetPrioritiesSetTheSidesEntryOrRefuseBadSidesAndUnits) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 2 at 8,4 class 1\n"});
  TKQUnit* u = jednotky[1];
  // 7 is none of the values the three built-ins write (0, -2 and -1), so any entry still at 7
  // afterwards was not touched.
  for (int s = 0; s <= 8; ++s) u->Nevhodnost_cile[s] = 7;
  // Sides 0 to 8 are taken and 9 and -1 refused. Unit numbers 0, -1, 99 and 20001 name no unit and
  // are refused too, with result 0 and no error.
  expect_values(rig, {
      {"[PriorityAttack(9, 1), PriorityAttack(-1, 1), PriorityAttack(0, 0), PriorityAttack(0, -1)]", "[0,0,0,0]"},
      {"[PriorityAttack(0, 99), DoNotAttack(1, 20001), NormalAttack(9, 1)]", "[0,0,0]"},
      {"[PriorityAttack(0, 1), DoNotAttack(2, 1), NormalAttack(8, 1)]", "[1,1,1]"},
  });
  EXPECT_EQ(u->Nevhodnost_cile[0], 0);
  EXPECT_EQ(u->Nevhodnost_cile[2], -2);
  EXPECT_EQ(u->Nevhodnost_cile[8], -1);
  // Side 1 belongs here although DoNotAttack(1, 20001) named it: that call was refused for its
  // unit number, so it must not have written anything.
  for (int s : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(u->Nevhodnost_cile[s], 7) << s;
  for (int s = 0; s <= 8; ++s) EXPECT_EQ(jednotky[2]->Nevhodnost_cile[s], -1) << s;  // rated normally
}

// ---- Artefacts ----------------------------------------------------------------------------

TEST(VelmUnitMisc, FindArtifactSearchesTheCratesFirstThenThePlacedUnits) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\n"                                     // 1 carries artefact 1
                        "human 1 at 6,4 class 1\n"                                     // 2 not placed, carries too
                        "vehicle 1 at 12,4 chassis 1 engine 1 control 3 weapon 1\n"   // 3 carries artefact 3
                        "building 1 at 16,12 type 1\n"                                 // 4
                        "crate at 20,6 amount 2 material 4\n"                          // artefact 2
                        "crate at 22,6 amount 4 material 1\n"});                       // cans
  // A person has no artefact number of their own: carrying mat_artefact counts as artefact 1. A
  // vehicle's cargo entry for the material holds the number itself, 3 for unit 3 below.
  as_human(jednotky[1])->conese = mat_artefact;
  as_human(jednotky[2])->conese = mat_artefact;
  // Unit 2 leaves the map but keeps its cargo, so it has an artefact without being placed.
  simulation::remove_unit(jednotky[2], 1);
  jednotky[2]->placed = false;
  as_vehicle(jednotky[3])->Kolik_ceho_veze[mat_artefact] = 3;
  // Each result is the hex of the finder's match, or plain 0 when there is none, which is also the
  // answer for 0, negative numbers and the unused number 4.
  expect_values(rig, {
      {"FindArtifact(1)", xy(4, 4)},  // the soldier, though a crate of artefact 2 lies on the map
      {"FindArtifact(2)", xy(20, 6)},
      {"FindArtifact(3)", xy(12, 4)},
      {"[FindArtifact(0), FindArtifact(-3), FindArtifact(4)]", "[0,0,0]"},
  });
}

// The crate's amount is its artefact number, so crate and soldier both answer to 1 here and the
// crate must win. Number 2 matches neither: the soldier stands for artefact 1 only.
TEST(VelmUnitMisc, FindArtifactPrefersACrateAndNeverTakesAHumanForAnotherNumber) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\ncrate at 20,6 amount 1 material 4\n"});
  as_human(jednotky[1])->conese = mat_artefact;
  expect_values(rig, {{"FindArtifact(1)", xy(20, 6)}, {"FindArtifact(2)", "0"}});
}

TEST(VelmUnitMisc, FindArtifactMeetingAUnitOfNoKnownKindFailsTheConsistencyCheck) {
  VelmRig rig({.units = "building 1 at 16,12 type 1\n"});
  ASSERT_TRUE(rig.compile("var r; starting begin r := FindArtifact(1) end;")) << rig.error();
  // No crate is on the map, so the search has to go on to the units, where it meets the invalid
  // kind. It is set after the rig has built the game and the script has compiled, so that only the
  // run sees it.
  jednotky[1]->FTyp = 9;
  try {
    rig.run(1);
    // Reached only when the run returns normally. ADD_FAILURE records the failure without
    // throwing, so the test still goes on to put the unit's kind back.
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(e.message().find("FindArtifact: Nonsense in unit structure."), std::string::npos) << e.message();
  }
  // The real kind goes back before the rig leaves scope, so nothing that runs later meets the bad
  // value.
  jednotky[1]->FTyp = typ_building;
}

// ---- Teleports --------------------------------------------------------------------------

TEST(VelmUnitMisc, TeleportUnitStartsTheJumpOfAPersonOrVehicleOnly) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\n"                                    // 1
                        "human 1 at 10,4 class 1\n"                                   // 2 drives 3
                        "vehicle 1 at 10,4 chassis 1 engine 1 control 1 weapon 1\n"  // 3
                        "building 1 at 16,12 type 1\n"                                // 4
                        "human 1 at 6,8 class 1\n"                                    // 5 not placed
                        "human 1 at 8,8 class 1\n"});                                 // 6
  // Unit 2 was created on the vehicle's hex and must really be inside it, otherwise the refusal of
  // TeleportUnit(2, ...) below would not show that a person in a vehicle cannot jump.
  ASSERT_NE(as_human(jednotky[2])->jeuvnitr, nullptr);
  simulation::remove_unit(jednotky[5], 1);
  jednotky[5]->placed = false;
  // The arguments are unit, x, y, range and a flag for the sound. The rows build on each other:
  // unit 3 has begun its jump in the second row, yet in the last one its old hex 10,4 still counts
  // as taken. A range of 5 does not help a target off the map, as 999 shows.
  expect_values(rig, {
      {"TeleportUnit(1, 20, 10, 0, true)", "1"},
      {"TeleportUnit(3, 20, 14, 0, false)", "1"},
      {"[TeleportUnit(4, 20, 6, 0, true), TeleportUnit(2, 20, 6, 0, true)]", "[0,0]"},  // building; inside
      {"[TeleportUnit(99, 20, 6, 0, true), TeleportUnit(6, 999, 6, 5, true), TeleportUnit(5, 20, 6, 0, true)]",
       "[0,0,0]"},
      {"TeleportUnit(6, 10, 4, 0, true)", "0"},  // the vehicle's hex, no range to look round
  });
  EXPECT_EQ(jednotky[1]->activity, act_teleport);
  EXPECT_EQ(jednotky[1]->cincilx, 20);
  EXPECT_EQ(jednotky[1]->cincily, 10);
  EXPECT_EQ(jednotky[3]->activity, act_teleport);
  EXPECT_NE(jednotky[6]->activity, act_teleport);
  EXPECT_FALSE(jednotky[5]->placed);
  // The hex table is indexed row first: the unit created at 6,8 belongs to hexes[8][6].
  EXPECT_EQ(hexes[8][6].jedn.get(), nullptr);  // the unplaced one's stale hex stays free
  // An accepted jump glows twice, kind 1 at the start hex and kind 2 at the target. Only unit 1
  // was sent with the flag true, so it alone adds the sound call, and the refused calls leave no
  // entry at all.
  EXPECT_EQ(calls_named(rig, {"vybuch_warp", "Zapni_jednotce_spec_zvuk"}),
            (std::vector<std::string>{"vybuch_warp 4 4 1", "vybuch_warp 20 10 2", "Zapni_jednotce_spec_zvuk 1 1",
                                      "vybuch_warp 10 4 1", "vybuch_warp 20 14 2"}));
}

// The lowest integer is written as -2147483647 - 1 because 2147483648 does not fit in 32 bits.
// Negating or widening such a range can overflow, and the call must still end with 0 and leave the
// unit where it is.
TEST(VelmUnitMisc, TeleportUnitWithARangeAtTheEndsOfTheIntegerRangeStaysPut) {
  VelmRig rig({.units = "human 1 at 8,8 class 1\nvehicle 1 at 10,4 chassis 1 engine 1 control 3 weapon 1\n"});
  // The target hex is taken: every further try draws round it, far off the map.
  expect_values(rig, {
      {"[TeleportUnit(1, 10, 4, -2147483647 - 1, true), TeleportUnit(1, 10, 4, 2147483647, true),"
       " TeleportUnit(1, 10, 4, -2147483647, true), TeleportUnit(2, 8, 8, -2147483647 - 1, true)]",
       "[0,0,0,0]"},
  });
  EXPECT_NE(jednotky[1]->activity, act_teleport);
  EXPECT_NE(jednotky[2]->activity, act_teleport);
  // The map cell and the unit's own coordinates are checked separately, since a half-done move
  // could change one and not the other.
  EXPECT_EQ(hexes[8][8].jedn.get(), jednotky[1]);
  EXPECT_EQ(jednotky[1]->xs, 8);
  EXPECT_EQ(jednotky[1]->ys, 8);
  expect_values(rig, {{"TeleportUnit(1, 10, 4, 3, true)", "1"}});  // an ordinary range finds a hex near it
  EXPECT_EQ(jednotky[1]->activity, act_teleport);
  // The bound is 6, twice the range of 3 that was passed, so a hex farther than 3 from 10,4 is
  // accepted as well.
  EXPECT_LE(vzdalenost(jednotky[1]->cincilx, jednotky[1]->cincily, 10, 4), 6);
}

TEST(VelmUnitMisc, EffectTeleportGlowsOnlyOnTheMap) {
  VelmRig rig;
  expect_values(rig, {{"[EffectTeleport(5, 6), EffectTeleport(999, 6), EffectTeleport(5, -1)]", "[1,0,0]"}});
  EXPECT_EQ(calls_named(rig, {"vybuch_warp"}), std::vector<std::string>{"vybuch_warp 5 6 1"});
}

// ---- Contamination ------------------------------------------------------------------------

struct EventLog : script::EventWatcher {
  // Collects the contamination events as text lines for as long as it lives. The constructor hands
  // out its own address and the destructor withdraws it, so the list of watchers never keeps a
  // pointer to a dead log. Declare it after the rig, so that it is destroyed first.
  std::vector<std::string> lines;
  EventLog() { script::AddEventWatcher(this); }
  ~EventLog() override { script::RemoveEventWatcher(this); }
  // Other events are dropped. The values are joined by single spaces with none in front, so 0, 10
  // and 10 become "0 10 10".
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    if (event != script::SE_VevDepositContaminated) return;
    std::string line;
    for (std::size_t i = 0; i < count; ++i) line += (i ? " " : "") + std::to_string(values[i]);
    lines.push_back(line);
  }
};

// Walks the linked list of running attacks and returns the first on the hex, or null. The node
// belongs to the simulation and goes away when the attack ends, so look it up again after running
// more ticks.
const simulation::tutok* attack_at(std::int32_t x, std::int32_t y) {
  for (const simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next)
    if (a->xh == x && a->yh == y) return a;
  return nullptr;
}

TEST(VelmUnitMisc, ContaminateTakesAVeverovoDepositOnceWhileItsContaminationRuns) {
  VelmRig rig({.units = "source veverovo at 10,10\nsource oil at 14,10\n"});
  // The refusals and the success below mean something only if the deposit at 10,10 was really
  // created with this kind.
  ASSERT_EQ(specs[hexes[10][10].spec].typ, spec_dodireza);
  EventLog events;
  // The order of the rows matters: the last call is refused only because the one before it started
  // a contamination at the same deposit, and passing another side does not change that.
  expect_values(rig, {
      {"[Contaminate(9, 10, 10), Contaminate(-1, 10, 10), Contaminate(1, 999, 10)]", "[0,0,0]"},
      {"[Contaminate(1, 14, 10), Contaminate(1, 12, 12)]", "[0,0]"},  // oil; no deposit
      {"Contaminate(1, 10, 10)", "1"},
      {"Contaminate(2, 10, 10)", "0"},
  });
  const simulation::tutok* a = attack_at(10, 10);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->typ, typutoku_Contamination);
  // Rebuilds the expected damage from the base table with the upgrade value of side 1 as a
  // percentage, truncated to an integer: a base of 15 at 110 percent gives 16.
  tdamage scaled = Contamination_Damage;
  for (std::int32_t& d : scaled) d = d * get_upgrade_value(upgr_Contamination, 1) / 100;
  EXPECT_EQ(a->sila, scaled);
  EXPECT_EQ(a->odkoho, nullptr);
  EXPECT_EQ(attack_at(14, 10), nullptr);
  // One line only: the refused calls raise no event. The first value is 0, not the side 1 that was
  // passed.
  EXPECT_EQ(events.lines, std::vector<std::string>{"0 10 10"});
}

TEST(VelmUnitMisc, ArtContaminationLastsItsShareOfTheExplosionsContaminationTime) {
  VelmRig rig;
  expect_values(rig, {{"[ArtContamination(6, 6, 50), ArtContamination(8, 6, 100), ArtContamination(999, 6, 50)]",
                       "[1,1,0]"}});
  // Only the difference of the two counters is compared, because ticks already run lower both
  // alike. If the full duration were 1000, the counters would start at 1000 and 500, and after one
  // tick 999 and 499 would still differ by 500.
  const simulation::tutok* half = attack_at(6, 6);
  const simulation::tutok* full = attack_at(8, 6);
  ASSERT_NE(half, nullptr);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(half->typ, typutoku_VeverovoExplosion_Contamination);
  EXPECT_EQ(half->sila, VeverovoExplosion_Contamination_Damage);
  // One tick of the pass has counted both down since.
  EXPECT_EQ(full->cas - half->cas, VeverovoExplosion_Contamination_Duration - VeverovoExplosion_Contamination_Duration * 50 / 100);
}

TEST(VelmUnitMisc, ArtContaminationOfNoOrANegativeShareEndsAtTheNextPass) {
  VelmRig rig;
  // A share of zero or less is still accepted with result 1. The two lowest shares are there
  // because multiplying them by the duration leaves the 32-bit range, and a wrapped product could
  // turn into a long positive time.
  expect_values(rig, {{"[ArtContamination(6, 6, 0), ArtContamination(8, 6, -50), ArtContamination(10, 6, -2147483647 - 1),"
                       " ArtContamination(12, 6, -2147483647)]",
                       "[1,1,1,1]"}});
  rig.run(2);
  for (const std::int32_t x : {6, 8, 10, 12}) EXPECT_EQ(attack_at(x, 6), nullptr) << x;
}

// ---- Who shot, names, numbers, invisibility -------------------------------------------------

TEST(VelmUnitMisc, ReadersAndNamesOfUnits) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nbuilding 1 at 16,12 type 1\nhuman 1 at 8,4 class 1\n"});
  jednotky[1]->kdo_postrelil = 3;
  jednotky[1]->strana_postrelila = 2;
  as_building(jednotky[2])->bname = "Old";
  // The shooter readers answer -1 for a number without a unit, IsInvisible answers 0. In SetBName
  // a human in the list makes the result 0, whereas the number 99, which has no unit, does not
  // spoil it.
  expect_values(rig, {
      {"[SideShoot(1), UnitShoot(1), SideShoot(0), UnitShoot(-2), SideShoot(99), UnitShoot(20001)]",
       "[2,3,-1,-1,-1,-1]"},
      {"SetBName([2, 1], 'Depot')", "0"},  // 1 is a human
      {"SetBName([99, 2], 'Supply depot of the north')", "1"},
      {"[IsInvisible(1), IsInvisible(0), IsInvisible(20001), IsInvisible(99)]", "[0,0,0,0]"},
  });
  // The name is cut to 20 characters, and the last one kept is the space after "the".
  EXPECT_EQ(as_building(jednotky[2])->bname.str(), "Supply depot of the ");
}

TEST(VelmUnitMisc, SetUnitDisplayNumberKeepsTheLow16Bits) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 8,4 class 1\nhuman 1 at 12,4 class 1\n"});
  ASSERT_TRUE(rig.compile("starting begin SetUnitDisplayNumber(1, 70000); SetUnitDisplayNumber(2, 40000); "
                          "SetUnitDisplayNumber(3, -5); SetUnitDisplayNumber(99, 7); SetUnitDisplayNumber(0, 7) end;"))
      << rig.error();
  rig.run(1);
  // 70000 - 65536 = 4464. 40000 is above 32767, so its low 16 bits read as signed give 40000 -
  // 65536 = -25536. -5 fits and stays as it is.
  EXPECT_EQ(jednotky[1]->cislicko, 4464);
  EXPECT_EQ(jednotky[2]->cislicko, -25536);
  EXPECT_EQ(jednotky[3]->cislicko, -5);
  // The numbers 99 and 0 name no unit and are passed over without a report.
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmUnitMisc, IsInvisibleReadsTheActivity) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 8,4 class 1\n"});
  // The closing enable arms the trigger again, so that the second run evaluates r anew after the
  // activity has been changed by hand.
  ASSERT_TRUE(rig.compile("var r; every 1 do begin r := [IsInvisible(1), IsInvisible(2)]; enable end;")) << rig.error();
  rig.run(1);
  jednotky[1]->activity = act_invisible;
  jednotky[1]->novacinnost = false;
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "[1,0]");
}

// ---- Selection ------------------------------------------------------------------------------

TEST(VelmUnitMisc, SelectionGoesThroughTheViewAndChoosesTheActiveUnitAgain) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 8,4 class 1\n"});
  ASSERT_TRUE(rig.compile("starting begin SelectUnits([1, 99, 2, 0]); DeselectUnits([2, 20001]) end;")) << rig.error();
  // Set beforehand so that the null found after the run proves that the built-ins dropped the
  // active unit. The rig's view only records the request to choose a new one.
  ActiveUnit = jednotky[2];
  rig.run(1);
  EXPECT_EQ(ActiveUnit, nullptr);
  // The second number is 1 for selecting and 0 for deselecting. 99, 0 and 20001 produce no call,
  // and the new active unit is asked for once per built-in, after its whole list.
  EXPECT_EQ(calls_named(rig, {"SetSelected", "find_and_set_active_unit"}),
            (std::vector<std::string>{"SetSelected 1 1", "SetSelected 2 1", "find_and_set_active_unit",
                                      "SetSelected 2 0", "find_and_set_active_unit"}));
}

// ---- Experience and skills ------------------------------------------------------------------

TEST(VelmUnitMisc, ExperienceAndSkillsOfPeopleOnly) {
  VelmRig rig({.units = "human 1 at 4,4 class 1 skill 3\n"                               // 1
                        "human 1 at 8,4 class 1 skill 3\n"                               // 2 the twin of 1
                        "human 1 at 12,4 class 4 skill 8\n"                              // 3
                        "vehicle 1 at 16,4 chassis 1 engine 1 control 3 weapon 1\n"      // 4
                        "human 1 at 20,4 class 1 skill 1\n"                              // 5
                        "human 1 at 10,8 class 2 skill 6\n"                              // 6
                        "human 1 at 14,8 class 2 skill 6\n"});                           // 7 the twin of 6
  TKQHuman* h1 = as_human(jednotky[1]);
  TKQHuman* h2 = as_human(jednotky[2]);
  TKQHuman* h3 = as_human(jednotky[3]);
  TKQHuman* h5 = as_human(jednotky[5]);
  TKQHuman* h6 = as_human(jednotky[6]);
  TKQHuman* h7 = as_human(jednotky[7]);
  // Each twin must start from the same experience as its partner, or the comparisons at the end
  // would show the starting difference and not the effect of the built-ins.
  h1->experiences = h2->experiences;
  h6->experiences = h7->experiences;
  // A copy by value, taken before the script runs, to show later that the experience really
  // changed.
  const auto before = h1->experiences;
  // Experience kinds 0 and 5 are out of range. CopySkills takes the source first and the target
  // second, and needs a person at both ends.
  expect_values(rig, {
      {"[AddExperience(1, 0, 10), AddExperience(1, 5, 10), AddExperience(4, 1, 10), AddExperience(99, 1, 10)]",
       "[0,0,0,0]"},
      {"AddExperience(1, 2, 40)", "1"},
      {"[SetPerfectExperience(4), SetPerfectExperience(0), SetPerfectExperience(6)]", "[0,0,1]"},
      {"[CopySkills(3, 4), CopySkills(4, 3), CopySkills(99, 3), CopySkills(3, 99), CopySkills(3, 5)]", "[0,0,0,0,1]"},
  });
  // What the built-ins did, done by hand to the twins.
  give_custom_experience(h2, 2, 40);
  perfect_experiences(*h7);
  // Guards the next comparison, which would also hold if neither the built-in nor the call by hand
  // had done anything.
  EXPECT_NE(h1->experiences, before);
  EXPECT_EQ(h1->experiences, h2->experiences);
  EXPECT_EQ(h1->skills, h2->skills);
  EXPECT_EQ(h6->experiences, h7->experiences);
  EXPECT_EQ(h5->skills, h3->skills);
  EXPECT_EQ(h5->bskills, h3->bskills);
  EXPECT_EQ(h5->experiences, h3->experiences);
  // Shows the direction of the copy: equality alone would also hold if unit 3 had taken over the
  // skill 1 of unit 5.
  EXPECT_EQ(h5->skills[1], 8);
}

// ---- Tasks and orders -----------------------------------------------------------------------

TEST(VelmUnitMisc, RemoveTasksClearsTheListedUnitsAndTellsOfAMissingOne) {
  VelmRig rig({.units = "human 1 at 4,4 class 1\nhuman 1 at 6,4 class 1\nhuman 1 at 8,4 class 1\n"
                        "human 1 at 10,4 class 1\nhuman 1 at 12,4 class 1\nhuman 1 at 14,4 class 1\n"
                        "human 1 at 16,4 class 1\n"});
  for (int n : {5, 6, 7}) {
    jednotky[n]->ukol = simulation::new_task();
    jednotky[n]->ukol->druh = 'M';  // a walk that lasts
    jednotky[n]->ukol->cilxs = 20;
    jednotky[n]->ukol->cilys = 14;
  }
  // The 0 in the middle makes the result 0 but does not stop the work: unit 7 after it is cleared
  // too. An empty list has nothing missing and gives 1.
  expect_values(rig, {{"RemoveTasks([5, 0, 7])", "0"}, {"RemoveTasks([])", "1"}});
  EXPECT_EQ(jednotky[5]->ukol, nullptr);
  EXPECT_EQ(jednotky[7]->ukol, nullptr);
  // Unit 6 stands between the two listed units and must keep its task. The assertion stops the
  // test before a null task could be read.
  ASSERT_NE(jednotky[6]->ukol, nullptr);
  EXPECT_EQ(jednotky[6]->ukol->druh, 'M');
}

// Lives outside the test because MultiMsgAdd is given a plain function, which has no object to
// store into. It keeps its contents between cases, so each one clears it first.
std::vector<std::string> sent;
// The text is copied into a string, as a view need not stay valid after the call.
void capture(std::string_view m) { sent.emplace_back(m); }

TEST(VelmUnitMisc, ForcedInvisibilityOrdersReplaceOrAppendAsTheQueueSettingSays) {
  struct OrderCase {
    const char* source;
    std::vector<std::string> texts;
  };
  // The order's code is a single byte, joined on as a string of its own. Written as a hex escape
  // inside the texts it would swallow the digits that follow it.
  const std::string code(1, char(142));
  // After the zeros, '>' replaces the unit's orders and '+' appends. Then come the code byte, the
  // count in four digits and each unit number in four characters. Number 99 is sent although no
  // such unit exists. For 12345 the thousands, 12, go into one character: '0' is 48, 48 + 12 = 60
  // is '<', hence "<345". An empty list sends nothing.
  const std::vector<OrderCase> cases = {
      {"ComForceInvisible([1, 99])", {"000000>" + code + "0002:0001,0099"}},
      {"com_queue := true; ComForceInvisible([1])", {"000000+" + code + "0001:0001"}},
      {"AddComForceInvisible([12345]); r := com_queue", {"000000+" + code + "0001:<345"}},
      {"ComForceInvisible([])", {}},
  };
  for (const OrderCase& c : cases) {
    VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
    ASSERT_TRUE(rig.compile(std::string("var r; starting begin ") + c.source + " end;")) << rig.error();
    // The queue setting is a global that outlives the rig. It is reset before each run, because
    // the second case switches it on, and again afterwards for later tests.
    script::VELMcomqueue = false;
    sent.clear();
    simulation::MultiMsgAdd = &capture;
    rig.run(1);
    // The hook is global too and comes off right after the run, so that later messages do not end
    // up in sent.
    simulation::MultiMsgAdd = nullptr;
    script::VELMcomqueue = false;
    EXPECT_EQ(sent, c.texts) << c.source;
    // Only the Add case stores the setting in r: it must append its order and still leave
    // com_queue reading 0.
    if (std::string(c.source).find("r := com_queue") != std::string::npos) {
      EXPECT_EQ(rig.local("r"), "0");
    }
  }
}

TEST(VelmUnitMisc, ForcedInvisibilityOrderReachesTheUnit) {
  VelmRig rig({.units = "human 1 at 8,8 class 1\n"});
  ASSERT_TRUE(rig.compile("starting begin ComForceInvisible([1]) end;")) << rig.error();
  script::VELMcomqueue = false;
  rig.run(1);
  const TKQUnit* u = jednotky[1];
  // After one tick the order may still be a waiting task or may already have become an activity,
  // so each of these stages counts as arrived.
  const bool has_task = u->ukol != nullptr && u->ukol->druh == 'I' && u->ukol->param1 == 1;
  EXPECT_TRUE(has_task || u->activity == act_make_invisible || u->activity == act_invisible) << u->activity;
}

// ---- Campaign characters ----------------------------------------------------------------------

TEST(VelmUnitMisc, LoadCharacterOfAnUnknownIdentifierIsNewCharacter) {
  // Both calls end alike: with the same value, or with the same error.
  auto outcome = [](const std::string& call) {
    // Every call gets a fresh game, so the first character built-in cannot influence the second.
    VelmRig rig;
    EXPECT_TRUE(rig.compile("var r; starting begin r := " + call + " end;")) << rig.error();
    try {
      rig.run(1);
    } catch (const foundation::Exception& e) {
      const std::string m = e.message();
      const auto at = m.find("\" : ");
      // Drops everything up to and including the mark, which is four characters long (quote,
      // space, colon, space), so only the error's own text is compared. Without the mark the whole
      // message counts. The words "error" and "value" keep a failure from ever equalling a result.
      return "error " + (at == std::string::npos ? m : m.substr(at + 4));
    }
    return "value " + rig.local("r");
  };
  EXPECT_EQ(outcome("LoadCharacter('Nobody', 0, 0)"), outcome("NewCharacter('Nobody')"));
  EXPECT_EQ(outcome("LoadCharacter('Nobody', 3, 2)"), outcome("NewCharacter('Nobody')"));
}

}  // namespace
