/*
 * Checks the readers of the OBJECTS, SIDES, GROUNDS and GRASS sections, from the errors they raise
 * to the values they leave in global tables. A test passes section text to read_section or
 * section_error and then looks at defobjects, defsides, defgrounds, defgrass and their counters.
 * Several tests read a second section over the first, or leave words out, because what an entry
 * resets and what it keeps is part of the behaviour.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_objects.h"

namespace {

using namespace gameinit_test;
using world::defgrass;
using world::defgrounds;
using world::defsides;

class GameInitObjects : public RulesTest {};

TEST_F(GameInitObjects, SectionErrorsNameTheWordAndLine) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {lines({"OBJECTS", "OBJECT_LABEL Obj", "LABEL x"}), "Unexpected identifier LABEL in OBJECTS (at line 3)"},
      {lines({"SIDES", "SIDE 1", "", "", "", "", "", "", "", "", "", "COLOUR 0000FF"}),
       "Unexpected identifier COLOUR in SIDES (at line 12)"},
      {lines({"GROUNDS", "GROUND 1 NAME Grass", "GRASS 3"}), "Unexpected identifier GRASS in GROUNDS (at line 3)"},
      {lines({"GRASS", "GRASS_TYPE 1", "COLOUR 1 2 3"}), "Unexpected identifier COLOUR in GRASS (at line 3)"},
      {"SIDES SIDE 9 NAME x", "Range check error: SIDE 9 in SIDES is outside 0..8 (at line 1)"},
      {"SIDES SIDE -1 NAME x", "Range check error: SIDE -1 in SIDES is outside 0..8 (at line 1)"},
      {"GROUNDS GROUND 0 NAME x", "Range check error: GROUND 0 in GROUNDS is outside 1..20 (at line 1)"},
      {"GROUNDS GROUND 21 NAME x", "Range check error: GROUND 21 in GROUNDS is outside 1..20 (at line 1)"},
      {"GRASS GRASS_TYPE 11 NAME x", "Range check error: GRASS_TYPE 11 in GRASS is outside 1..10 (at line 1)"},
      {"GRASS GRASS_TYPE 1 COLOR 1 256 3", "Range check error: COLOR 256 in GRASS is outside 0..255 (at line 1)"},
      {"GRASS GRASS_TYPE 1 UNTRAMPLED 256", "Range check error: UNTRAMPLED 256 in GRASS is outside 0..255 (at line 1)"},
      {"GRASS GRASS_TYPE 1 UNTRAMPLED 17 a b c d e f g h i j k l m n o p q r",
       "Range check error: UNTRAMPLED picture 16 in GRASS is outside 0..15 (at line 1)"},
      {lines({"GROUNDS", "GROUND 1", "ACTIONS a b"}),
       "Unexpected identifier <end of file> in GROUNDS ACTIONS (at line 4)"},
  };
  for (const Case& c : cases) {
    world::UGameInitInit();
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
}

TEST_F(GameInitObjects, ReadsTheLabels) {
  read_section(
      "OBJECTS OBJECT_LABEL o XCOORD_LABEL x YCOORD_LABEL y DIRECTION_LABEL d FRAME_LABEL \"f r\" "
      "RANDOM_LABEL r END_OF_OBJECTS");
  const world::tdefobjects& o = world::defobjects;
  // Joining the labels checks six fields at once. The quoted word keeps its inner space, which
  // gives "f r" in the middle.
  EXPECT_EQ(o.OBJECT_LABEL + o.XCOORD_LABEL + o.YCOORD_LABEL + o.DIRECTION_LABEL + o.FRAME_LABEL +
                o.RANDOM_LABEL,
            "oxydf rr");
}

// The second read names side 2 again without DEFAULT_NATION or MINIMAP_COLOR. The nation falls
// back to -1, while the minimap colour and the text colour made from it stay.
TEST_F(GameInitObjects, SideEntriesResetNameAndNationOnly) {
  read_section(lines({"SIDES", "SIDE_LABEL Sides", "SIDE 2", "NAME Two", "DEFAULT_NATION 3",
                      "COLOR 112233", "MINIMAP_COLOR 000000", "SIDE 4", "NAME Four", "END_OF_SIDES"}));
  read_section(lines({"SIDES", "SIDE 0", "SIDE 1", "SIDE 2", "NAME Again", "COLOR 0000FF",
                      "SIDE 5", "END_OF_SIDES"}));
  // The counter is the highest side number and not the number of entries, since the second text
  // names just 0, 1, 2 and 5.
  EXPECT_EQ(world::nsides, 5);
  EXPECT_EQ(defsides.SIDE_LABEL, "Sides");
  const world::tdefside& s2 = defsides.sides[2];
  EXPECT_EQ(s2.name, "Again");
  EXPECT_EQ(s2.color, 0x0000FF);
  EXPECT_EQ(s2.minimap_color, 0) << "a side without MINIMAP_COLOR keeps its colours";
  EXPECT_EQ(s2.text_color, 0xB2B2B2);
  EXPECT_EQ(s2.default_nation, -1);
  EXPECT_EQ(defsides.sides[4].name, "Four") << "sides not named keep their values";
}

// Each colour byte moves 70 percent of the way to 255, and halves round to the even number. 0
// gives 178.5, so 178 (B2), and 100 gives 30 + 178.5 = 208.5, so 208 (D0).
TEST_F(GameInitObjects, TextColourIsTheMinimapColourLightened) {
  struct Case {
    world::TColor minimap, text;
  };
  const Case cases[] = {
      {0x000000, 0xB2B2B2}, {0x0000FF, 0xB2B2FF}, {0x646464, 0xD0D0D0},
      {0xFFFFFF, 0xFFFFFF}, {0x0000E6, 0xB2B2F8},  // 230 + 17.5 -> 248 (half to even)
  };
  for (const Case& c : cases) EXPECT_EQ(world::side_text_color(c.minimap), c.text) << std::hex << c.minimap;
  // COLOR comes last but has no effect on the text colour, which would otherwise be B2B2FF.
  read_section("SIDES SIDE 1 MINIMAP_COLOR 000000 COLOR 0000FF END_OF_SIDES");
  EXPECT_EQ(defsides.sides[1].text_color, 0xB2B2B2);
}

TEST_F(GameInitObjects, GroundsKeepNartabUnlessGiven) {
  // These are the values before any GROUNDS section is read. Ground 8 starts at 3, so the 0 found
  // at the end must come from its NARTAB word.
  EXPECT_EQ(world::nartab[3], 0);
  EXPECT_EQ(world::nartab[8], 3);
  EXPECT_EQ(world::nartab[20], 1);
  // The words inside ACTIONS look like a real entry and a real section end, so the test fails if
  // skipping stops before END_OF_ACTIONS.
  read_section(lines({"GROUNDS", "GROUND_LABEL G", "GROUND 3", "NAME Rock", "ACTIONS GROUND 5 NAME x END_OF_GROUNDS",
                      "END_OF_ACTIONS", "GROUND 8", "NAME Swamp", "DUMMY_COLOR 102030", "NARTAB 0",
                      "END_OF_GROUNDS"}));
  EXPECT_EQ(world::ngrounds, 8);
  EXPECT_EQ(defgrounds.grounds[3].name, "Rock");
  // Ground 3 has no DUMMY_COLOR, so this is the default.
  EXPECT_EQ(defgrounds.grounds[3].dummy_color, 0x507090);
  EXPECT_EQ(defgrounds.grounds[5].name, "") << "ACTIONS words are skipped";
  EXPECT_EQ(world::nartab[3], 0);
  EXPECT_EQ(defgrounds.grounds[8].dummy_color, 0x102030);
  EXPECT_EQ(world::nartab[8], 0);
}

// Type 2 is read before type 1 and the counter still ends at 2, the highest number. The first
// index of count and symbols is 1 for untrampled and 2 for trampled, while pictures count from 0.
// Picture names are cut to 16 characters.
TEST_F(GameInitObjects, GrassPicturesAndColour) {
  read_section(lines({"GRASS", "GRASS_TYPE 2", "NAME E(Grass)C(Trava)", "UNTRAMPLED 2 short twentycharacters123",
                      "TRAMPLED 0", "COLOR 1 2 3", "GRASS_TYPE 1", "END_OF_GRASS"}));
  EXPECT_EQ(world::ngrasstypes, 2);
  const world::tdefgrasstype& g = defgrass.types[2];
  EXPECT_EQ(world::get_string(g.name), "Grass");
  EXPECT_EQ(g.count[1], 2);
  EXPECT_EQ(g.count[2], 0);
  EXPECT_EQ(g.symbols[1][0], "short");
  EXPECT_EQ(g.symbols[1][1], "twentycharacters");
  EXPECT_EQ(g.R + g.G * 1000 + g.B * 1000000, 1 + 2000 + 3000000);
  // Type 1 gives no COLOR and gets the default one.
  EXPECT_EQ(defgrass.types[1].R, 80);
  EXPECT_EQ(defgrass.types[1].G, 112);
  EXPECT_EQ(defgrass.types[1].B, 8);

  // Sixteen pictures are the most that fit, with the last at index 15.
  read_section("GRASS GRASS_TYPE 3 UNTRAMPLED 16 a b c d e f g h i j k l m n o p END_OF_GRASS");
  EXPECT_EQ(defgrass.types[3].count[1], 16);
  EXPECT_EQ(defgrass.types[3].symbols[1][15], "p");
}

}  // namespace
