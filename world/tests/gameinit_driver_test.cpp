/*
 * Writes small rules files into a game folder, or hands texts straight to the readers, and checks
 * how the rules are found, walked and reported. The globals Multiplayer, skirmish and
 * GameInit_Separate_Files decide for each file whether its mode folder or the base folder supplies
 * it. Within a file the driver looks for GAMEINIT and then dispatches on section words. The
 * readers fill global records that a new reading does not clear, so tests that read twice see both
 * layers. Failures arrive as EReadException, with the line and, for whole files, the path.
 */
#include <string>
#include <vector>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_objects.h"

namespace {

using namespace gameinit_test;
using world::defsides;
using world::f;

class GameInitDriver : public RulesTest {};

const std::string kSides1 = lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Base", "COLOR 0000FF",
                                   "END_OF_SIDES", "END_OF_GAMEINIT"});

TEST_F(GameInitDriver, ChoosesTheModeFolderFileByFile) {
  struct Case {
    bool multiplayer, skirmish, separate, in_mode_folder;
    std::string expected;
  };
  // Multiplayer wins when both modes are set. The third case has mode and setting but no file in
  // the mode folder, so the base file is taken; the last two have the file there, but the setting
  // is off.
  const Case cases[] = {
      {false, false, true, true, "data\\gameinit\\sides.txt"},
      {true, false, true, true, "data\\multiplayer\\gameinit\\sides.txt"},
      {true, false, true, false, "data\\gameinit\\sides.txt"},
      {false, true, true, true, "data\\skirmish\\gameinit\\sides.txt"},
      {true, true, true, true, "data\\multiplayer\\gameinit\\sides.txt"},
      {true, false, false, true, "data\\gameinit\\sides.txt"},
      {false, true, false, true, "data\\gameinit\\sides.txt"},
  };
  put("data/gameinit/sides.txt", kSides1);
  for (const Case& c : cases) {
    // Files put by an earlier case would still be there: the third case needs an empty multiplayer
    // folder, and the second has just filled it.
    fs::remove_all(root_ / "game/data/multiplayer");
    fs::remove_all(root_ / "game/data/skirmish");
    if (c.in_mode_folder) {
      put("data/multiplayer/gameinit/sides.txt", kSides1);
      put("data/skirmish/gameinit/sides.txt", kSides1);
    }
    world::Multiplayer = c.multiplayer;
    world::skirmish = c.skirmish;
    foundation::GameInit_Separate_Files = c.separate;
    EXPECT_EQ(world::get_gameinit_filename("sides.txt", false), c.expected)
        << c.multiplayer << c.skirmish << c.separate << c.in_mode_folder;
  }
}

// When both flags are set the mode is 1, the same precedence the folder choice has; the two must
// agree, or the mode would not match the files that were read.
TEST_F(GameInitDriver, CurrentModeFollowsMultiplayerThenSkirmish) {
  struct Case {
    bool multiplayer, skirmish;
    std::uint8_t mode;
  };
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 2},
                        Case{true, true, 1}}) {
    world::Multiplayer = c.multiplayer;
    world::skirmish = c.skirmish;
    EXPECT_EQ(world::GameInit_CurrentMode(), c.mode);
  }
}

TEST_F(GameInitDriver, ReadsModeFilesAndBaseFilesTogether) {
  put("data/gameinit/sides.txt", kSides1);
  put("data/gameinit/grounds.txt",
      lines({"GAMEINIT", "GROUNDS", "GROUND 2", "NAME Sand", "END_OF_GROUNDS", "END_OF_GAMEINIT"}));
  put("data/multiplayer/gameinit/sides.txt",
      lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Multi", "END_OF_SIDES", "END_OF_GAMEINIT"}));
  // Only sides.txt has a multiplayer version, so grounds.txt comes from the base folder in the
  // same reading. The base sides.txt is passed over, not read first and overlaid.
  world::Multiplayer = true;
  world::read_gameinit();
  EXPECT_EQ(defsides.sides[1].name, "Multi");
  EXPECT_EQ(world::defgrounds.grounds[2].name, "Sand");
}

TEST_F(GameInitDriver, ModLayerReplacesAFileAndItsSettingDecidesTheModeFolders) {
  put("data/gameinit/sides.txt", kSides1);
  put("data/multiplayer/gameinit/sides.txt",
      lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Multi", "END_OF_SIDES", "END_OF_GAMEINIT"}));
  put_mod("data/gameinit/sides.txt",
          lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Modded", "END_OF_SIDES", "END_OF_GAMEINIT"}));
  // A mod without GameInit_Separate_Files: the mode folders are not asked.
  foundation::GameInit_Separate_Files = false;
  world::Multiplayer = true;
  world::read_gameinit();
  // Three files name side 1, so the name tells which was read: Base would mean that the mod layer
  // was missed, Multi that the mode folder was searched despite the setting.
  EXPECT_EQ(defsides.sides[1].name, "Modded");
}

TEST_F(GameInitDriver, ReReadingKeepsWhatTheNewFilesDoNotName) {
  put("data/gameinit/sides.txt",
      lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Base", "COLOR 0000FF", "SIDE 3", "NAME Third",
             "END_OF_SIDES", "END_OF_GAMEINIT"}));
  put("data/gameinit/grounds.txt", lines({"GAMEINIT", "GROUNDS", "GROUND 4", "NARTAB 7",
                                          "END_OF_GROUNDS", "END_OF_GAMEINIT"}));
  world::read_gameinit();
  put("data/skirmish/gameinit/sides.txt",
      lines({"GAMEINIT", "SIDES", "SIDE 1", "NAME Skirmish", "END_OF_SIDES", "END_OF_GAMEINIT"}));
  put("data/skirmish/gameinit/grounds.txt",
      lines({"GAMEINIT", "GROUNDS", "GROUND 4", "END_OF_GROUNDS", "END_OF_GAMEINIT"}));
  world::skirmish = true;
  // Nothing is reset between the two readings, so the second one writes over the records of the
  // first.
  world::read_gameinit();
  EXPECT_EQ(defsides.sides[1].name, "Skirmish");
  EXPECT_EQ(defsides.sides[1].color, 0x0000FF) << "the new file names no COLOR";
  EXPECT_EQ(defsides.sides[3].name, "Third") << "side 3 is not in the new file";
  // The count belongs to the latest reading while the records outlive it: side 3 still has its
  // name, but a loop up to nsides no longer reaches it.
  EXPECT_EQ(world::nsides, 1);
  EXPECT_EQ(world::nartab[4], 7) << "GROUND without NARTAB keeps the class";
}

TEST_F(GameInitDriver, FileGrammarAroundTheSections) {
  struct Case {
    std::string text;
    std::string error;       // empty: reads without error
    std::string side1_name;  // after the reading
  };
  const std::string body = "SIDES SIDE 1 NAME X END_OF_SIDES";
  // Words before GAMEINIT and after END_OF_GAMEINIT are passed over, and a text without GAMEINIT
  // gives no data and no error. An unknown section is skipped up to its own END_OF_ word, along
  // with any SIDES inside it. If that word never comes, the error names the section and the line
  // where it began, not the end of the file. Section words are compared with case, so sides is
  // unknown and END_OF_SIDES does not close it.
  const Case cases[] = {
      {"", "", ""},
      {"words before it GAMEINIT " + body + " END_OF_GAMEINIT", "", "X"},
      {"GAMEINIT " + body + " END_OF_GAMEINIT SIDES SIDE 1 NAME Y END_OF_SIDES", "", "X"},
      {body, "", ""},
      {lines({"GAMEINIT", body, "", ""}), "Unknown identifier <end of file> (at line 5)", "X"},
      {"GAMEINIT FOO SIDES SIDE 1 NAME Y END_OF_SIDES END_OF_FOO " + body + " END_OF_GAMEINIT", "", "X"},
      {lines({"GAMEINIT", "", "FOO bar", "END_OF_GAMEINIT"}), "Unknown identifier FOO (at line 3)", ""},
      {lines({"GAMEINIT", "sides SIDE 1 NAME Y END_OF_SIDES END_OF_GAMEINIT"}),
       "Unknown identifier sides (at line 2)", ""},
  };
  for (const Case& c : cases) {
    world::UGameInitInit();
    EXPECT_EQ(rules_error(c.text), c.error.empty() ? "" : "test.txt: " + c.error) << c.text;
    EXPECT_EQ(defsides.sides[1].name, c.side1_name) << c.text;
  }
}

TEST_F(GameInitDriver, ErrorsNameTheFileAndLine) {
  put("data/gameinit/sides.txt",
      lines({"GAMEINIT", "SIDES", "SIDE 1", "", "", "", "", "", "", "", "", "COLOUR 00FF00 SIDE 2",
             "END_OF_SIDES", "END_OF_GAMEINIT"}));
  try {
    world::read_gameinit();
    // FAIL leaves the test at once, so the check of nsides below runs only after the expected
    // error.
    FAIL() << "no error";
  } catch (const foundation::EReadException& e) {
    EXPECT_EQ(e.message(),
              "data\\gameinit\\sides.txt: Unexpected identifier COLOUR in SIDES (at line 12)");
  }
  // SIDE 2 stands behind the bad word and is never reached, so the count stays at 1.
  EXPECT_EQ(world::nsides, 1) << "the data read so far stays";
}

TEST_F(GameInitDriver, ValueErrorsCarryTheLine) {
  struct Case {
    std::string text, error;
  };
  // The end of the text is read as the word <end of file>, which fails as a number after SIDE.
  // After NAME it raises no number error; it is then refused as a section word.
  const Case cases[] = {
      {lines({"SIDES", "SIDE one NAME x", "END_OF_SIDES"}), "'one' is not a valid integer value (at line 2)"},
      // A word that ends its line counts the next one.
      {lines({"SIDES", "SIDE one", "END_OF_SIDES"}), "'one' is not a valid integer value (at line 3)"},
      {lines({"SIDES", "SIDE 9"}), "Range check error: SIDE 9 in SIDES is outside 0..8 (at line 3)"},
      {"SIDES SIDE", "'<end of file>' is not a valid integer value (at line 1)"},
      {lines({"SIDES", "SIDE 1 NAME"}), "Unexpected identifier <end of file> in SIDES (at line 3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(section_error(c.text), c.error) << c.text;
}

TEST_F(GameInitDriver, AttackBlocks) {
  // These four fields are filled first to show which of them a block that does not name them
  // clears: minrange and render_type go to 0, damage and anim_file stay.
  world::tdefattack a;
  a.damage[2] = 55;
  a.minrange = 3;
  a.render_type = 4;
  a.anim_file = 9;
  foundation::open_text_buffer(f, "t.txt", "RANGE 8 END_OF_ATTACK");
  // The text starts behind the word that opens the block. The second argument is the section name
  // used in messages, as in BUILDINGS ATTACK below.
  world::read_defattack(a, "PEOPLE CLASSES");
  EXPECT_EQ(a.maxrange, 8);
  EXPECT_EQ(a.minrange, 0);
  EXPECT_EQ(a.damage[2], 55) << "damage kept from an earlier reading";
  EXPECT_EQ(a.render_type, 0);
  EXPECT_EQ(a.anim_file, 9);

  foundation::open_text_buffer(f, "t.txt",
                               "DAMAGE 1 2 3 EFF 4 5 6 FREQUENCY 7 8 ANIM 9 10 11 MINMAX_RANGE 2 6 "
                               "ATTACKGROUND RENDER_TYPE 12 END_OF_ATTACK");
  // Each keyword takes a fixed run of numbers in a fixed order: FREQUENCY gives firing before
  // aiming time, ANIM count, type and file, MINMAX_RANGE the lower bound first. ATTACKGROUND takes
  // none, so RENDER_TYPE follows it directly.
  world::read_defattack(a, "BUILDINGS");
  EXPECT_EQ(a.damage, (world::tdamage{{1, 2, 3}}));
  EXPECT_EQ(a.efficiency, (world::parray<std::int32_t, 1, 3>{{4, 5, 6}}));
  EXPECT_EQ(a.firing_time, 7);
  EXPECT_EQ(a.aiming_time, 8);
  EXPECT_EQ(a.anim_count, 9);
  EXPECT_EQ(a.anim_type, 10);
  EXPECT_EQ(a.anim_file, 11);
  EXPECT_EQ(a.minrange, 2);
  EXPECT_EQ(a.maxrange, 6);
  EXPECT_TRUE(a.attackGround);
  EXPECT_EQ(a.render_type, 12);

  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"RANGE 1\r\nSPEED 3", "Unexpected identifier SPEED in BUILDINGS ATTACK (at line 2)"},
      {"ANIM 1 256 0", "Range check error: ANIM 256 in BUILDINGS ATTACK is outside 0..255 (at line 1)"},
      {"RENDER_TYPE -1", "Range check error: RENDER_TYPE -1 in BUILDINGS ATTACK is outside 0..255 (at line 1)"},
  };
  for (const Case& c : cases) {
    // Opening a new buffer starts the line count at 1 again, which the expected messages depend
    // on.
    foundation::open_text_buffer(f, "t.txt", c.text);
    try {
      world::read_defattack(a, "BUILDINGS");
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (const foundation::EReadException& e) {
      EXPECT_EQ(e.message(), c.error);
    }
  }
}

TEST_F(GameInitDriver, PicksTheLanguagePartOfATexts) {
  struct Case {
    std::string in, out;
  };
  // The E part wins wherever it stands, and the C part is used only when there is no E part. Text
  // without either mark comes back whole, and a missing closing bracket lets the part run to the
  // end.
  for (const Case& c : {Case{"E(Tank)C(Tanky)", "Tank"}, Case{"C(Tanky)", "Tanky"}, Case{"Tank", "Tank"},
                        Case{"E(Tank", "Tank"}, Case{"C(Tanky)E(Tank)", "Tank"}, Case{"", ""}})
    EXPECT_EQ(world::get_string(c.in), c.out) << c.in;
}

TEST_F(GameInitDriver, EverySectionWordHasOneEntry) {
  for (const char* w : {"OBJECTS", "SIDES", "GROUNDS", "GRASS", "NATIONS", "PEOPLE", "BUILDINGS",
                        "BUILDINGS_ANIM", "BUILDINGS_EFECTS"})
    EXPECT_NE(world::find_gameinit_section(w), nullptr) << w;
  // The lookup is exact in case, which is why the file grammar test gets an unknown identifier for
  // sides.
  EXPECT_EQ(world::find_gameinit_section("sides"), nullptr);
  EXPECT_EQ(world::find_gameinit_section("END_OF_GAMEINIT"), nullptr);
}

TEST_F(GameInitDriver, FreeReleasesBuildingShapes) {
  read_section(lines({"BUILDINGS", "BUILDING 2", "SHAPE 2 0 0 1 0", "ENTRANCES 1 0 1",
                      "END_OF_BUILDINGS"}));
  // ASSERT stops the test here if no points were read; otherwise the emptiness checked after the
  // release would prove nothing.
  ASSERT_EQ(world::defbuildings.buildings[2].shape.points.size(), 2u);
  world::free_gameinit();
  EXPECT_EQ(world::nbuildings, 0);
  EXPECT_TRUE(world::defbuildings.buildings[2].shape.points.empty());
  EXPECT_TRUE(world::defbuildings.buildings[2].entrances.points.empty());
}

}  // namespace
