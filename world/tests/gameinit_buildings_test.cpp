/*
 * Feeds short rules texts through read_section and section_error and checks what lands in the
 * building table, its counters and the effect list. All of that lives in globals of world, so what
 * one reading leaves behind is the starting state of the next; some tests rely on this, while the
 * error cases reset it with UGameInitInit. The error cases compare whole messages, including the
 * keyword and the line. The other tests follow the growth of the table, the field each keyword
 * fills, what a repeated entry resets and how upgrade links are found.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_buildings.h"

namespace {

using namespace gameinit_test;
using world::defbuildings;

class GameInitBuildings : public RulesTest {
 protected:
  // Goes through at(), so a number past the end of the table throws and fails the test. The
  // reference points into the table, so take it only after the reading that may grow the table.
  static world::tdefbuilding& b(int n) { return defbuildings.buildings.at(size_t(n)); }
};

// count_pictures can report only through these two globals. The flag holds the argument of the
// latest call, not of each call.
int pictures_calls = 0;
bool pictures_fill_all = false;
void count_pictures(bool FillAll) {
  ++pictures_calls;
  pictures_fill_all = FillAll;
}

TEST_F(GameInitBuildings, TableGrowsToTheHighestNumberWithThePictureCaches) {
  pictures_calls = 0;
  world::UpdateArrays_Pictures = count_pictures;
  read_section("BUILDINGS BUILDING 3 NAME three BUILDING 150 NAME far END_OF_BUILDINGS");
  // The hook is a global too, so it is taken out right after the reading; the second section below
  // then runs without being counted.
  world::UpdateArrays_Pictures = nullptr;
  // Entry 0 exists as well, so the highest number 150 makes 151 entries. nbuildings follows the
  // entry numbers: two BUILDING words are read, yet it is 150.
  EXPECT_EQ(defbuildings.buildings.size(), 151u);
  EXPECT_EQ(world::maxbuildings, 150);
  EXPECT_EQ(world::nbuildings, 150);
  EXPECT_EQ(b(150).NAME, "far");
  EXPECT_EQ(b(149).NAME, "");
  // The text has two BUILDING words, 3 and then 150, and the hook has run twice by the end. The
  // flag checked next belongs to the second call.
  EXPECT_EQ(pictures_calls, 2);
  EXPECT_FALSE(pictures_fill_all) << "the growth clears only the new entry";

  // A later section starts from a cleared table of the grown size.
  read_section("BUILDINGS BUILDING 1 END_OF_BUILDINGS");
  EXPECT_EQ(defbuildings.buildings.size(), 151u);
  EXPECT_EQ(b(150).NAME, "");
  // The table keeps its 151 entries while nbuildings falls to 1, so the size of the table does not
  // tell how many buildings the latest section reached.
  EXPECT_EQ(world::nbuildings, 1);
}

TEST_F(GameInitBuildings, SectionErrorsNameTheWordAndLine) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {lines({"BUILDINGS", "BUILDING 1", "COST 5"}), "Unexpected identifier COST in BUILDINGS (at line 3)"},
      {lines({"BUILDINGS", "", "BUILDING 256 NAME x"}),
       "Range check error: BUILDING 256 in BUILDINGS is outside 0..255 (at line 3)"},
      {"BUILDINGS BUILDING -1 NAME x", "Range check error: BUILDING -1 in BUILDINGS is outside 0..255 (at line 1)"},
      {"BUILDINGS BUILDING 1 NATION 256 x", "Range check error: NATION 256 in BUILDINGS is outside 0..255 (at line 1)"},
      {"BUILDINGS BUILDING 1 HEIGHT -32769 x",
       "Range check error: HEIGHT -32769 in BUILDINGS is outside -32768..32767 (at line 1)"},
      {"BUILDINGS BUILDING 1 SPAWNONDEATH 5 300 x",
       "Range check error: SPAWNONDEATH 300 in BUILDINGS is outside 0..255 (at line 1)"},
      {"BUILDINGS BUILDING 1 SHAPE 1 0 40000 x",
       "Range check error: point 40000 in BUILDINGS SHAPE is outside -32768..32767 (at line 1)"},
      {"BUILDINGS BUILDING 1 ATTACK_BRASK RANGE 2 SHAPE", "Unexpected identifier SHAPE in BUILDINGS ATTACK (at line 1)"},
      // A count far beyond the file fails at its end without reserving it.
      {"BUILDINGS BUILDING 1 SHAPE 2000000000 1 2", "'<end of file>' is not a valid integer value (at line 1)"},
      {lines({"BUILDINGS_EFECTS", "N a.gm", "Q b.gm"}), "Unexpected identifier Q in EFECTS (at line 3)"},
  };
  for (const Case& c : cases) {
    // A failed section leaves behind what it read before the bad word, so each case starts from a
    // fresh state.
    world::UGameInitInit();
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
  std::string many = "BUILDINGS_EFECTS";
  // The loop writes e0 to e301, which is 302 entries. Numbers 0 to 300 fit; entry 301 raises the
  // error, and e300 is still stored in the last slot.
  for (int i = 0; i < 302; ++i) many += " K e" + std::to_string(i);
  EXPECT_EQ(section_error(many), "Range check error: entry 301 in EFECTS is outside 0..300 (at line 1)");
  EXPECT_EQ(defbuildings.efects[300].filename, "e300");
}

TEST_F(GameInitBuildings, ReadsEveryField) {
  read_section(lines({"BUILDINGS", "BUILDING_LABEL Buildings", "BUILDING_SYMBOL sym", "BUILDING 4",
                      "IDENT depot", "NAME Depot", "NATION 2", "SINGLEDIRECTION 1", "SPAWNONDEATH -3 4",
                      "SIGHT 12", "REPAIR 50", "HEIGHT 9", "WEAPON 31", "ICON dep", "COMMBUTTONPAGE 2",
                      "KIND 0", "OBSTACLE 0", "SHAPE 3 0 0 1 0 -1 -1", "ENTRANCES 0", "PHASE 1 2 3",
                      "CANS 20", "MATERIAL 30", "OIL 5", "DODIREZA 6", "POWER -10", "DEFENSE 40",
                      "ATTACK 99", "ATTACK_BRASK", "DAMAGE 1 2 3", "RANGE 7", "END_OF_ATTACK",
                      "TIME 300", "HUMANS 6", "TECHNOLOGY 42", "FLEK_TYPE 3", "SEL_XY 5 -40",
                      "END_OF_BUILDINGS"}));
  EXPECT_EQ(defbuildings.BUILDING_LABEL, "Buildings");
  EXPECT_EQ(defbuildings.symbol, "sym");
  const world::tdefbuilding& d = b(4);
  EXPECT_EQ(d.ident, "depot");
  EXPECT_EQ(d.NAME, "Depot");
  EXPECT_EQ(d.nation, 2);
  EXPECT_TRUE(d.SingleDirection);
  EXPECT_EQ(d.spawnondeath, -3);
  EXPECT_EQ(d.spawnondeathcount, 4);
  EXPECT_EQ(d.sight, 12);
  EXPECT_EQ(d.repair, 50);
  EXPECT_EQ(d.height, 9);
  EXPECT_EQ(d.weapon, 31);
  EXPECT_EQ(d.icon, "dep");
  EXPECT_EQ(d.commbuttonpage, 2);
  // The number reads the other way round: OBSTACLE 0 gives true here, and OBSTACLE 1 in the
  // upgrade test ends as false.
  EXPECT_TRUE(d.obstacle);
  // The first number after SHAPE counts points, not numbers: 3 is followed by three x y pairs.
  // ENTRANCES 0 takes nothing more, so PHASE is read as the next keyword.
  EXPECT_EQ(d.shape.count, 3);
  EXPECT_EQ(d.shape.points, (std::vector<world::tshortpoint>{{0, 0}, {1, 0}, {-1, -1}}));
  EXPECT_EQ(d.entrances.count, 0);
  EXPECT_TRUE(d.entrances.points.empty());
  EXPECT_EQ(d.material[1], 30) << "CANS then MATERIAL: the later one";
  EXPECT_EQ(d.material[2], 5);
  EXPECT_EQ(d.material[3], 6);
  EXPECT_EQ(d.energy, -10);
  EXPECT_EQ(d.defend, 40);
  EXPECT_TRUE(d.canattack);
  // damage counts from 1, so DAMAGE 1 2 3 puts its middle number at index 2.
  EXPECT_EQ(d.attack.damage[2], 2);
  EXPECT_EQ(d.attack.maxrange, 7);
  EXPECT_EQ(d.time, 300);
  EXPECT_EQ(d.humans, 6);
  EXPECT_EQ(d.tech, 42);
  EXPECT_EQ(d.flek_type, 3);
  EXPECT_EQ(d.sel_ox, 5);
  EXPECT_EQ(d.sel_oy, -40);
  EXPECT_FALSE(d.pristavek);
}

TEST_F(GameInitBuildings, EntryResetKeepsIdentObstacleTimeFlekAndAttack) {
  read_section(lines({"BUILDINGS", "BUILDING 2", "IDENT id", "NAME n", "OBSTACLE 0", "TIME 5", "FLEK_TYPE 2",
                      "ATTACK_BRASK RANGE 4 END_OF_ATTACK", "HUMANS 3", "DEFENSE 9", "KIND 17",
                      "BUILDING 2", "END_OF_BUILDINGS"}));
  // The second BUILDING 2 names no field, so each value below was either kept from the first entry
  // or set by the reset: TIME 5 stays, while HUMANS 3 falls to 0.
  const world::tdefbuilding& d = b(2);
  EXPECT_EQ(d.ident, "id");
  EXPECT_TRUE(d.obstacle);
  EXPECT_EQ(d.time, 5);
  EXPECT_EQ(d.flek_type, 2);
  EXPECT_EQ(d.attack.maxrange, 4);
  // The attack block keeps its range of 4 although canattack is off, so a filled block does not
  // mean that the building can attack.
  EXPECT_FALSE(d.canattack);
  EXPECT_EQ(d.NAME, "");
  EXPECT_EQ(d.humans, 0);
  EXPECT_EQ(d.defend, 1);
  EXPECT_EQ(d.kind, 0);
  EXPECT_FALSE(d.pristavek);
  // The reset values are not all zero: -30 here, 100 for repair, -1 for commbuttonpage and 1 for
  // defend.
  EXPECT_EQ(d.sel_oy, -30);
  EXPECT_EQ(d.repair, 100);
  EXPECT_EQ(d.commbuttonpage, -1);
}

TEST_F(GameInitBuildings, KindsAndUpgradeLinks) {
  read_section(lines({"BUILDINGS",
                      "BUILDING 1", "NATION 1", "KIND 7",                     // half lab, nation 1
                      "BUILDING 2", "NATION 1", "KIND 8",                     // full lab, nation 1
                      "BUILDING 3", "NATION 2", "KIND 7",                     // half lab, nation 2
                      "BUILDING 4", "NATION 2", "KIND 8",
                      "BUILDING 5", "NATION 3", "KIND 8",                     // no half lab of nation 3
                      "BUILDING 6", "UPGRADED_TO 0", "UPGRADED_FROM 5",
                      "BUILDING 7", "KIND 7", "UPGRADED_TO 12",
                      "BUILDING 8", "UPGRADED_TO 12", "KIND 7",
                      "BUILDING 9", "KIND 16", "OBSTACLE 1",
                      "END_OF_BUILDINGS"}));
  // The links hold kinds, not building numbers. Building 1 gets 8, the kind of building 2, and
  // building 4 gets 7 although its half lab is building 3.
  EXPECT_EQ(b(1).upgraded_to, 8);
  EXPECT_EQ(b(2).upgraded_from, 7);
  EXPECT_EQ(b(4).upgraded_from, 7);
  EXPECT_EQ(b(5).upgraded_from, -1) << "links stay within a nation";
  // Neither number given for building 6 stays: UPGRADED_FROM 5 and UPGRADED_TO 0 both end as -1,
  // the value for no link.
  EXPECT_EQ(b(6).upgraded_from, -1);
  EXPECT_EQ(b(6).upgraded_to, -1);
  // KIND 7 itself sets upgraded_to to 8, so the order of the words counts: UPGRADED_TO 12 after it
  // wins, and before it is overwritten.
  EXPECT_EQ(b(7).upgraded_to, 12);
  EXPECT_EQ(b(8).upgraded_to, 8);
  EXPECT_TRUE(b(9).pristavek);
  EXPECT_FALSE(b(9).obstacle);
  EXPECT_EQ(b(0).upgraded_from, -1) << "entries never named get no links";
}

TEST_F(GameInitBuildings, EffectsAreNumberedInOrder) {
  // Slot 3 is filled beforehand because the section has three entries, for slots 0 to 2; the name
  // must survive the reading.
  defbuildings.efects[3].filename = "kept";
  read_section("BUILDINGS_EFECTS N a.gm P b.gm K \"c d.gm\" END_OF_BUILDINGS_EFECTS");
  EXPECT_EQ(defbuildings.efects[0].efmode, 0);
  EXPECT_EQ(defbuildings.efects[1].efmode, 1);
  EXPECT_EQ(defbuildings.efects[2].efmode, 2);
  EXPECT_EQ(defbuildings.efects[2].filename, "c d.gm");
  EXPECT_EQ(defbuildings.efects[3].filename, "kept");
}

}  // namespace
