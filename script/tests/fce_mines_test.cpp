// The mines family of built-ins (charges, battle flags, the artifact tables
// and battle contact) run by mission scripts through the scripting rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/ucontact.h"
#include "simulation/umikroactions_charges.h"
#include "simulation/uwounds_attacks.h"
#include "script/tests/velm_cases.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upower.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

// Units are numbered from 1 in the order listed. The tests use these numbers both in script calls
// and as indexes of jednotky.
const VelmRig::Setup kWorld{.world = {.width = 40, .height = 30, .seed = 5, .relief = 0},
                            .units = "human 1 at 6,6 class 1\n"      // 1
                                     "human 2 at 20,20 class 1\n"    // 2
                                     "vehicle 1 at 30,6 chassis 1 engine 2 control 3 weapon 12\n"};  // 3

using Case = zarn_testing::VelmCase;
using zarn_testing::expect_values;


TEST(VelmMines, ChargesAreLaidNewestFirst) {
  VelmRig rig(kWorld);
  // The marker shares the table with the charges. Being laid first it ends up as the last entry,
  // number 4, once three charges are put in front of it.
  ASSERT_TRUE(Create_spec(25, 25, 1, 0));  // an oil deposit marker behind the charges
  // An answer of 0 is ambiguous for timed charges: the first call lays one and the second is
  // refused, yet both give 0. The entry count below shows that only one was laid.
  expect_values(rig, {
      {"PlaceMine(10, 10, 1, 250)", "0"},  // timed: no answer
      {"PlaceMine(10, 10, 1, -3)", "0"},   // the hex holds a timed charge already
      {"PlaceMine(12, 10, 1, 0)", "1"},    // remote: entry 1 now
      {"PlaceMine(12, 10, 2, 0)", "1"},    // remote charges share a hex
      {"PlaceMine(-1, 10, 1, 0)", "0"},
      {"PlaceMine(14, 10, 9, 0)", "0"},
      {"[MineAtPos(10, 10), MineAtPos(12, 10), MineAtPos(25, 25), MineAtPos(11, 10), MineAtPos(-9, 0)]",
       "[1,1,0,0,0]"},
      {"[LaunchMine(5), LaunchMine(4), LaunchMine(0), LaunchMine(401)]", "[0,0,0,0]"},  // 4: the deposit marker
  });
  ASSERT_EQ(nspecs, 4);
  EXPECT_EQ(specs[1].typ, simulation::charge_remote);
  // Side 2's charge was laid last and therefore stands first, with side 1's remote charge behind
  // it.
  EXPECT_EQ(specs[1].miner, 2);
  EXPECT_EQ(specs[2].typ, simulation::charge_remote);
  // A timed charge keeps its remaining ticks as a negative number that counts up to zero. The 250
  // asked for has been cut to 100.
  EXPECT_EQ(specs[3].typ, -99);  // 100 ticks, one gone already
  EXPECT_EQ(specs[3].hx, 10);
  EXPECT_EQ(specs[4].typ, 1);
  // The new charge is seen by side 0 and by its owner, side 1, but not by side 2.
  EXPECT_TRUE(specs[3].videt[0] && specs[3].videt[1] && !specs[3].videt[2]);
  rig.run(98);
  EXPECT_EQ(specs[3].typ, -1);
  rig.run(2);  // reaches 0, then explodes
  EXPECT_EQ(nspecs, 3);
  // The explosion took its entry out of the table, and the deposit marker moved down from 4 to 3.
  EXPECT_EQ(specs[3].typ, 1);
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmMines, AFullChargeTableIsReported) {
  VelmRig rig(kWorld);
  // The table is filled directly with deposit markers on a hex away from the charges, so that both
  // placements can fail only for lack of room.
  for (std::int32_t i = 1; i <= maxspecs; ++i) {
    specs[i] = tspec{};
    specs[i].hx = 30;
    specs[i].hy = 20;
    specs[i].typ = 1;
  }
  nspecs = maxspecs;
  expect_values(rig, {{"[PlaceMine(10, 10, 1, 0), PlaceMine(12, 10, 1, 5)]", "[0,0]"}}, "", false);
  // The remote and the timed placement each leave a report of their own.
  ASSERT_EQ(rig.reports().size(), 2u);
  for (const std::string& r : rig.reports()) EXPECT_NE(r.find(": Charges: Out of specs.!"), std::string::npos) << r;
  EXPECT_EQ(nspecs, maxspecs);
  nspecs = 0;
}

TEST(VelmMines, LaunchingAndShowingChargesGoesByTheFogSide) {
  VelmRig rig(kWorld);
  side_fog[3] = 1;  // side 3 sees what side 1 sees
  // The rows build on each other: side 2 cannot set off the charge on (12, 10) until ViewMineAtPos
  // has shown it to that side, and the same launch then succeeds. Side 3 launches on (10, 10)
  // through side 1's fog and so reaches only side 1's charge there.
  expect_values(rig, {
      {"[PlaceMine(10, 10, 1, 0), PlaceMine(10, 10, 2, 0), PlaceMine(12, 10, 1, 0), PlaceMine(14, 10, 1, 40)]",
       "[1,1,1,0]"},
      {"[LaunchMineAtPos(12, 10, 2), LaunchMineAtPos(12, 10, 9), LaunchMineAtPos(-1, 10, 1)]", "[0,0,0]"},
      {"[ViewMineAtPos(12, 10, 2), ViewMineAtPos(13, 10, 2), ViewMineAtPos(12, 10, -1)]", "[1,0,0]"},
      {"[LaunchMineAtPos(12, 10, 2), LaunchMineAtPos(10, 10, 3)]", "[1,1]"},
      {"LaunchMine(1)", "1"},  // the charge of 14,10
  });
  // Set off: everything but side 2's charge on 10,10, which side 1's fog
  // (through which side 3 sees) has not seen.
  rig.run(2);  // an entry that moves into a fired one's place waits a tick
  ASSERT_EQ(nspecs, 1);
  EXPECT_EQ(specs[1].miner, 2);
  EXPECT_EQ(specs[1].typ, simulation::charge_remote);
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmMines, ThePersonsRemoteCharge) {
  VelmRig rig(kWorld);
  TKQHuman* sapper = as_human(jednotky[1]);
  // The charge is laid on the person's own hex, (6, 6), and the person remembers its entry number,
  // here 1.
  simulation::poloz_odpalovanou_minu(*sapper);
  ASSERT_EQ(sapper->charge, 1);
  as_human(jednotky[2])->charge = 7;  // a number past the table
  // The script's charge goes in at the front and pushes the person's to entry 2. MineOfUnit can
  // still answer [6,6] only because the number kept by the person moves along. A vehicle and a
  // unit that does not exist answer 0.
  expect_values(rig, {
      {"PlaceMine(10, 10, 1, 0)", "1"},
      {"[MineOfUnit(1), MineOfUnit(2), MineOfUnit(3), MineOfUnit(99)]", "[[6,6],0,0,0]"},
      {"[RemoveMineOfUnit(2), RemoveMineOfUnit(3), RemoveMineOfUnit(1), RemoveMineOfUnit(1), MineOfUnit(1)]",
       "[1,0,1,0,0]"},
  });
  EXPECT_EQ(sapper->charge, 0);
  ASSERT_EQ(nspecs, 1);  // the person's charge went, the script's stays
  EXPECT_EQ(specs[1].hx, 10);
  EXPECT_EQ(as_human(jednotky[2])->charge, 7);  // moved back and forth with the entries, never used
  as_human(jednotky[2])->charge = 0;
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmMines, AMineExplosionAtAHex) {
  VelmRig rig(kWorld);
  // The last argument decides whether the explosion wounds. Both explosions hit a hex with a
  // person on it, so the two healths below show the difference; the hex off the map answers 0.
  expect_values(rig, {{"[MineExplosion(20, 20, 0), MineExplosion(6, 6, 1), MineExplosion(0, -2, 1)]", "[1,1,0]"}});
  EXPECT_EQ(rig.view().count("vybuch_generuj 20 20 6 0 5"), 1u);
  EXPECT_TRUE(rig.view().has("vybuch_generuj 6 6 6 0 5"));
  // Only the wounding explosion hurt the person on its hex, in the attack
  // pass of the same tick.
  EXPECT_LT(jednotky[1]->health, full_health);
  EXPECT_EQ(jednotky[2]->health, full_health);
}

TEST(VelmBattleFlags, OptionsIdsAndPositions) {
  VelmRig rig(kWorld);
  // Flags keep their id while their place in the table shifts. After flag 1 is removed,
  // FindBattleFlag(14, 10) answers place 2, yet the flag there is still addressed as 3 in the
  // later calls.
  expect_values(rig, {
      {"[SetBattleFlag(1, 10, 10, [[1, 0], [10, 5], [20, 150]]), SetBattleFlag(2, 12, 10, [[1, 25], [2, -50]]),"
       " SetBattleFlag(3, 14, 10, [])]",
       "[1,2,3]"},
      {"[SetBattleFlag(9, 16, 10, []), SetBattleFlag(-1, 16, 10, []), SetBattleFlag(1, -1, 10, [])]", "[0,0,0]"},
      {"[KillBattleFlag(1), KillBattleFlag(1), FindBattleFlag(14, 10), FindBattleFlag(10, 10)]", "[1,0,2,-1]"},
      {"[GetBattleFlagSide(2), GetBattleFlagSide(1), GetBattleFlagSide(0)]", "[2,0,0]"},
      {"[ChangeBattleFlagSide(3, 5), ChangeBattleFlagSide(3, 9), ChangeBattleFlagSide(1, 5), GetBattleFlagSide(3)]",
       "[1,0,0,5]"},
      {"[ChangeBattleFlagOptions(3, [[3, 100], [20, -4], [7, 1]]), ChangeBattleFlagOptions(8, [[3, 0]])]", "[1,0]"},
      {"SetBattleFlag(4, 20, 20, [[10, 70000]])", "4"},
  }, "", false);
  ASSERT_EQ(nbflags, 3);
  // Ids run on and are not reused: the fourth flag gets 4 although only two were left in the
  // table.
  EXPECT_EQ(bflagsid, 4);
  const tBflag& two = bflags[1];
  EXPECT_EQ(two.id, 2);
  // The stored protections fit 10000 / (100 + option): 25 gives 80, -50 gives 200, and the 100 set
  // later on flag 3 gives 50.
  EXPECT_EQ(two.prot[1], 80);
  EXPECT_EQ(two.prot[2], 200);
  EXPECT_EQ(two.prot[3], 100);
  // This flag was given no range, so 17 is the default.
  EXPECT_EQ(two.range, 17);
  const tBflag& three = bflags[2];
  EXPECT_EQ(three.side, 5);
  EXPECT_EQ(three.prot[3], 50);
  // The height is held within 0 to 100, so -4 becomes 0.
  EXPECT_EQ(three.height, 0);
  // 70000 - 65536 leaves a range of 4464.
  EXPECT_EQ(bflags[3].range, std::int16_t(70000 & 0xFFFF));  // 16 bits kept
  EXPECT_EQ(rig.reports().size(), 1u);  // the unknown option 7
  EXPECT_TRUE(rig.view().has("priprav_paletu_pro_bflag 2"));
}

// The test above removes its first flag before looking at the table, so that flag's options are
// checked here.
TEST(VelmBattleFlags, TheFirstFlagTakesTheOptions) {
  VelmRig rig(kWorld);
  expect_values(rig, {{"SetBattleFlag(1, 10, 10, [[1, 0], [10, 5], [20, 150]])", "1"}});
  EXPECT_EQ(bflags[1].prot[1], 100);
  // No option 2 was given, so 71 is what a flag starts with.
  EXPECT_EQ(bflags[1].prot[2], 71);
  EXPECT_EQ(bflags[1].range, 5);
  EXPECT_EQ(bflags[1].height, 100);
}

TEST(VelmBattleFlags, TheThirtyThirdFlagIsRefused) {
  VelmRig rig(kWorld);
  // The variable last first serves as the loop counter and then takes the answer of the extra
  // call. All 32 flags may share one hex.
  ASSERT_TRUE(rig.compile("var ids, last; starting begin ids := 0; for last := 1 to 32 do"
                          " ids := ids + SetBattleFlag(1, 15, 10, []); last := SetBattleFlag(1, 16, 12, []); end;"))
      << rig.error();
  rig.run(1);
  // Ids 1 to 32 add up to 528, so each call must have handed out the next number.
  EXPECT_EQ(rig.local("ids"), std::to_string(32 * 33 / 2));
  EXPECT_EQ(rig.local("last"), "0");
  EXPECT_EQ(nbflags, 32);
}

TEST(VelmArtifact, StatesPerSideAndUse) {
  VelmRig rig(kWorld);
  // Clearing a state also answers 1, since the answer tells only whether the side is valid. For
  // the uses, side 0 is accepted and the second argument must lie between 1 and 15.
  expect_values(rig, {
      {"[SetArtifactRes(2, true), SetArtifactRes(9, true), SetArtifactRes(-1, true), SetArtifactRes(3, false)]",
       "[1,0,0,1]"},
      {"[SetArtifactUse(2, 6, 3, 17), SetArtifactUse(0, 15, 12, 4), SetArtifactUse(2, 16, 1, 1),"
       " SetArtifactUse(2, 0, 1, 1), SetArtifactUse(9, 1, 1, 1)]",
       "[1,1,0,0,0]"},
  });
  EXPECT_TRUE(artifact_tech[2]);
  EXPECT_FALSE(artifact_tech[3]);
  EXPECT_EQ(artifact_use[2][6], (tartuse{3, 17}));
  EXPECT_EQ(artifact_use[0][15], (tartuse{12, 4}));
  EXPECT_EQ(artifact_use[2][1], tartuse{});
}

TEST(VelmContact, TimesSinceTheLastContactAndBattle) {
  VelmRig rig(kWorld);
  rig.run(5);
  simulation::eviduj_kontakt(1, 2);
  rig.run(10);
  // The battle is set in one direction only, from side 1 to side 3, so InBattle([3, 1]) shows that
  // the pair is looked up both ways.
  simulation::battle[1][3] = true;
  // One side, or a side with -1, asks about contact with any side, and a pair works in either
  // order. Sides without contact give 100000, while a bad side number or an empty list gives -1;
  // InBattle answers 0 for such lists.
  ASSERT_TRUE(rig.compile("var t, b; starting begin"
                          " t := [ContactTime([2]), ContactTime([1, 2]), ContactTime([2, 1]), ContactTime([4]),"
                          " ContactTime([1, 4]), ContactTime([1, -1]), ContactTime([9]), ContactTime([1, 9]),"
                          " ContactTime([-1]), ContactTime([1, -2]), ContactTime([])];"
                          " b := [InBattle([1]), InBattle([3, 1]), InBattle([1, 2]), InBattle([3, -1]), InBattle([9]),"
                          " InBattle([])];"
                          " end;"))
      << rig.error();
  const std::int32_t since = simulation::ContactTime(1, 2);  // the script runs before the tick counts on
  ASSERT_GE(since, 10);
  rig.run(1);
  const std::string s = std::to_string(since);
  EXPECT_EQ(rig.local("t"), "[" + s + "," + s + "," + s + ",100000,100000," + s + ",-1,-1,-1,-1,-1]");
  EXPECT_EQ(rig.local("b"), "[1,1,0,1,0,0]");
}

}  // namespace
