/*
 * Checks the readers of the technology and upgrade sections, which fill the global tables deftechs
 * and defupgrades. The tests pass section texts to a reader and compare the records, often after a
 * second reading, because the two sections differ in what they keep from an earlier one. Bad
 * entries are checked by their full message with its line. The last test runs both sections from
 * files through the driver.
 */
#include <string>

#include "world/tests/gameinit_direct_test.h"

namespace {

using namespace gameinit_test;
using world::deftechs;
using world::defupgrades;

class GameInitTech : public DirectRulesTest {};

TEST_F(GameInitTech, ReadsTechnologiesAndNumbersThemInFileOrder) {
  // The numbers 5, 2, 9 are out of order on purpose, to tell the table index from the position in
  // the file. REQUIRES starts with how many technologies follow, 0 to 2.
  read_with(world::read_deftech,
            lines({"TECHNOLOGIES", "TECHNOLOGY 5", "NAME Laser", "LAB 6", "NATIONS 1 0 2",
                   "REQUIRES 2 3 4", "TIME -5", "TECHNOLOGY 2", "NAME \"Solar power\"",
                   "REQUIRES 1 7", "TIME 32767", "TECHNOLOGY 9", "REQUIRES 0",
                   "END_OF_TECHNOLOGIES"}));
  // The highest number read, not the three entries.
  EXPECT_EQ(world::ntechs, 9);
  EXPECT_EQ(deftechs[5].sort, 1);
  EXPECT_EQ(deftechs[2].sort, 2);
  EXPECT_EQ(deftechs[9].sort, 3);
  EXPECT_EQ(deftechs[5].NAME, "Laser");
  EXPECT_EQ(deftechs[5].lab, 6);
  // NATIONS takes three values in order, and the 2 counts as true just as the 1 does.
  EXPECT_EQ(deftechs[5].nations, (world::parray<bool, 1, 3>{{true, false, true}}));
  EXPECT_EQ(deftechs[5].req1, 3);
  EXPECT_EQ(deftechs[5].req2, 4);
  EXPECT_EQ(deftechs[5].time, -5);
  EXPECT_EQ(deftechs[2].NAME, "Solar power");
  EXPECT_EQ(deftechs[2].req1, 7);
  // REQUIRES 1 7 fills the first requirement and leaves the second at 0.
  EXPECT_EQ(deftechs[2].req2, 0);
  // The largest TIME accepted; 32768 is refused in the error cases below.
  EXPECT_EQ(deftechs[2].time, 32767);
  EXPECT_EQ(deftechs[9].req1 + deftechs[9].req2, 0);
  EXPECT_TRUE(deftechs[9].ident.empty());
}

TEST_F(GameInitTech, ReadingAgainKeepsWhatTheSectionDoesNotName) {
  read_with(world::read_deftech,
            lines({"TECHNOLOGIES", "TECHNOLOGY 7", "NAME Radar", "LAB 9", "REQUIRES 2 1 2",
                   "TIME 300", "END_OF_TECHNOLOGIES"}));
  // TECHNOLOGY 3 stands first so that 7 moves from place 1 to place 2, which shows in its sort
  // number.
  read_with(world::read_deftech,
            lines({"TECHNOLOGIES", "TECHNOLOGY 3", "TECHNOLOGY 7", "REQUIRES 1 4", "END_OF_TECHNOLOGIES"}));
  EXPECT_EQ(world::ntechs, 7);
  EXPECT_EQ(deftechs[7].NAME, "Radar");
  EXPECT_EQ(deftechs[7].lab, 9);
  EXPECT_EQ(deftechs[7].time, 300);
  EXPECT_EQ(deftechs[7].req1, 4);
  // REQUIRES writes both fields even when it names one technology: the earlier pair 1, 2 becomes
  // 4, 0.
  EXPECT_EQ(deftechs[7].req2, 0);
  EXPECT_EQ(deftechs[7].sort, 2);
}

TEST_F(GameInitTech, ReadsUpgradeLevelsTechnologiesAndFlags) {
  read_with(world::read_defupgrades,
            lines({"UPGRADES", "UPGRADE 2", "LEVEL 0 100", "LEVEL 2 130", "LEVEL 4 200",
                   "TECH 48 49 50", "UHP", "LOS", "UPGRADE 4", "LEVEL 1 -7", "UVP", "UBP",
                   "END_OF_UPGRADES"}));
  EXPECT_EQ(world::nupgrades, 4);
  // LEVEL sets the value from its level up to level 3. LEVEL 0 100 gives 100 four times, LEVEL 2
  // 130 then changes the last two, and LEVEL 4 lies past the array and is accepted without effect.
  EXPECT_EQ(defupgrades[2].values, (world::parray<std::int32_t, 0, 3>{{100, 100, 130, 130}}));
  // TECH names the technologies of levels 1 to 3; level 0 has none and stays 0.
  EXPECT_EQ(defupgrades[2].tech, (world::parray<std::int32_t, 0, 3>{{0, 48, 49, 50}}));
  EXPECT_TRUE(defupgrades[2].uhp && defupgrades[2].los);
  EXPECT_FALSE(defupgrades[2].uvp || defupgrades[2].ubp);
  // Level 0 was not given, so the fill from level 1 leaves it at 0.
  EXPECT_EQ(defupgrades[4].values, (world::parray<std::int32_t, 0, 3>{{0, -7, -7, -7}}));
  EXPECT_TRUE(defupgrades[4].uvp && defupgrades[4].ubp);
  EXPECT_FALSE(defupgrades[4].uhp || defupgrades[4].los);
}

TEST_F(GameInitTech, ClearsAnUpgradeOnlyWhenItsNumberIsTheHighestSoFar) {
  read_with(world::read_defupgrades,
            lines({"UPGRADES", "UPGRADE 3", "LEVEL 0 110", "UHP", "UPGRADE 7", "LEVEL 0 120",
                   "END_OF_UPGRADES"}));
  // The order is turned round: 7 comes first and is cleared, then 3 is below it and is not.
  read_with(world::read_defupgrades,
            lines({"UPGRADES", "UPGRADE 7", "UVP", "UPGRADE 3", "LOS", "END_OF_UPGRADES"}));
  // The highest number starts again with each reading. Had the 7 of the first one still counted,
  // UPGRADE 7 would not have been above it and would have kept its 120.
  EXPECT_EQ(world::nupgrades, 7);
  // 7 is above every number before it: cleared before UVP.
  EXPECT_EQ(defupgrades[7].values[0], 0);
  EXPECT_TRUE(defupgrades[7].uvp);
  // 3 after 7 keeps what the first reading gave it.
  EXPECT_EQ(defupgrades[3].values[0], 110);
  EXPECT_TRUE(defupgrades[3].uhp && defupgrades[3].los);
}

TEST_F(GameInitTech, RefusesBadTechnologiesWithTheLine) {
  struct Case {
    std::string line, error;
  };
  // Most lines carry a further entry behind the bad one, so that the reported line stays 2 when
  // the reader has fetched a word ahead. A negative REQUIRES count gets the same message as one
  // above 2, and keywords must match in case, as the lower-case technology shows.
  const Case cases[] = {
      {"TECHNOLOGY 3 REQUIRES 3 1 2 3", "TECHNOLOGY 3 requires too much (at line 2)"},
      {"TECHNOLOGY 3 REQUIRES -1 5", "TECHNOLOGY 3 requires too much (at line 2)"},
      {"TECHNOLOGY 3 COLOUR 3", "Unexpected identifier COLOUR in TECHNOLOGIES (at line 2)"},
      {"technology 3", "Unexpected identifier technology in TECHNOLOGIES (at line 2)"},
      {"TECHNOLOGY 201 LAB 1",
       "Range check error: TECHNOLOGY 201 in TECHNOLOGIES is outside 1..200 (at line 2)"},
      {"TECHNOLOGY 0 LAB 1",
       "Range check error: TECHNOLOGY 0 in TECHNOLOGIES is outside 1..200 (at line 2)"},
      {"NAME Laser", "NAME before TECHNOLOGY in TECHNOLOGIES (at line 2)"},
      {"TIME 5", "TIME before TECHNOLOGY in TECHNOLOGIES (at line 2)"},
      {"TECHNOLOGY 1 LAB 256 TIME 1",
       "Range check error: LAB 256 in TECHNOLOGIES is outside 0..255 (at line 2)"},
      {"TECHNOLOGY 1 TIME 32768 LAB 1",
       "Range check error: TIME 32768 in TECHNOLOGIES is outside -32768..32767 (at line 2)"},
      {"TECHNOLOGY 1 REQUIRES 1 201 LAB 1",
       "Range check error: REQUIRES 201 in TECHNOLOGIES is outside 0..200 (at line 2)"},
      {"TECHNOLOGY 1 TIME fast LAB 1", "'fast' is not a valid integer value (at line 2)"},
  };
  for (const Case& c : cases) {
    // Starts each case from fresh records, since the one before stopped partway through its
    // section.
    world::init_gameinit_tech();
    // The lines around the case form a complete section, so the error has to come from the case's
    // own line.
    EXPECT_EQ(error_with(world::read_deftech,
                         lines({"TECHNOLOGIES", c.line, "TECHNOLOGY 1", "END_OF_TECHNOLOGIES"})),
              c.error)
        << c.line;
  }
  EXPECT_EQ(error_with(world::read_deftech, "TECHNOLOGIES\r\nTECHNOLOGY 1\r\n"),
            "Unexpected identifier <end of file> in TECHNOLOGIES (at line 3)");
}

TEST_F(GameInitTech, RefusesBadUpgradesWithTheLine) {
  struct Case {
    std::string line, error;
  };
  // A number above the table has its own message, while 0 falls to the range check. A negative
  // LEVEL is refused, unlike one that is too high. TECH does not accept 0, though REQUIRES in the
  // technology section does.
  const Case cases[] = {
      {"UPGRADE 51 UHP", "Maxupgrades! (at line 2)"},
      {"UPGRADE 0 UHP", "Range check error: UPGRADE 0 in UPGRADES is outside 1..50 (at line 2)"},
      {"LEVEL 0 100", "LEVEL before UPGRADE in UPGRADES (at line 2)"},
      {"UHP UVP", "UHP before UPGRADE in UPGRADES (at line 2)"},
      {"UPGRADE 1 LEVEL -1 100", "LEVEL -1 in UPGRADES is negative (at line 2)"},
      {"UPGRADE 1 TECH 1 2 201 UHP",
       "Range check error: TECH 201 in UPGRADES is outside 1..200 (at line 2)"},
      {"UPGRADE 1 TECH 0 2 3 UHP",
       "Range check error: TECH 0 in UPGRADES is outside 1..200 (at line 2)"},
      {"UPGRADE 1 VALUE 3", "Unexpected identifier VALUE in UPGRADES (at line 2)"},
  };
  for (const Case& c : cases) {
    world::init_gameinit_tech();
    EXPECT_EQ(error_with(world::read_defupgrades,
                         lines({"UPGRADES", c.line, "UPGRADE 1", "END_OF_UPGRADES"})),
              c.error)
        << c.line;
  }
  EXPECT_EQ(error_with(world::read_defupgrades, "UPGRADES UPGRADE 1"),
            "Unexpected identifier <end of file> in UPGRADES (at line 1)");
}

TEST_F(GameInitTech, ReadsBothSectionsThroughTheDriver) {
  // Both sections must be known to the driver, or the test is skipped.
  if (!dispatched("TECHNOLOGIES") || !dispatched("UPGRADES"))
    GTEST_SKIP() << "TECHNOLOGIES and UPGRADES are not in the section table yet";
  put("data/gameinit/technologies.txt",
      lines({"GAMEINIT", "TECHNOLOGIES", "TECHNOLOGY 4", "NAME Gun", "END_OF_TECHNOLOGIES",
             "END_OF_GAMEINIT"}));
  put("data/gameinit/upgrades.txt",
      lines({"GAMEINIT", "UPGRADES", "UPGRADE 1", "LEVEL 0 100", "COST 1", "END_OF_UPGRADES",
             "END_OF_GAMEINIT"}));
  world::read_specific_gameinit("technologies");
  EXPECT_EQ(deftechs[4].NAME, "Gun");
  // The exception is caught here, not just expected, because its message must carry both the file
  // path and the line.
  try {
    world::read_specific_gameinit("upgrades");
    ADD_FAILURE() << "no error";
  } catch (const foundation::EReadException& e) {
    EXPECT_EQ(e.message(),
              "data\\gameinit\\upgrades.txt: Unexpected identifier COST in UPGRADES (at line 5)");
  }
}

}  // namespace
