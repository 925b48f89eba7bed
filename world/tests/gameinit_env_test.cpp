/*
 * Checks the ENVIROMENTS and SHAPES sections, read from texts and from files. The reader works
 * with a current kind and a current picture: words such as SHAPE and XY_OFF fill whatever the last
 * ENVIROMENT_TYPE and PIC chose, so the order of words decides where a value goes. Kinds, standard
 * shapes and the counter nenviroments are globals that outlive a section, and a new section clears
 * only part of them. The fixture therefore puts them back before and after each test.
 */
#include <string>

#include "world/tests/gameinit_test.h"
#include "world/ugameinit_env.h"

namespace {

using namespace gameinit_test;
using world::defenviroments;
using world::defshapes;

class GameInitEnv : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    world::init_gameinit_env();
  }
  // The records are reset first and the base fixture is taken down last, the reverse of SetUp, so
  // no kinds or shapes reach the next test.
  void TearDown() override {
    world::init_gameinit_env();
    RulesTest::TearDown();
  }
  static const world::tdefenviroment& kind(int n) { return defenviroments.enviroments[n]; }
};

TEST_F(GameInitEnv, SectionErrorsNameTheWordAndLine) {
  struct Case {
    std::string text, error;
  };
  // Kinds and sets run from 1 to 100 and shape types from 1 to 10, so both 0 and the number past
  // the end are tried. ENVIROMENTS NAME tree fails only at the end of the text: NAME before any
  // ENVIROMENT_TYPE is accepted, as kind 1 is current from the start. Inside SHAPES the points
  // come after HEXES, and SHAPE is refused.
  const Case cases[] = {
      {lines({"ENVIROMENTS", "ENVIROMENT_TYPE 1", "HEIGHT 3"}),
       "Unexpected identifier HEIGHT in ENVIROMENTS (at line 3)"},
      {"ENVIROMENTS NAME tree", "Unexpected identifier <end of file> in ENVIROMENTS (at line 1)"},
      {"ENVIROMENTS ENVIROMENT_TYPE 101 NAME x", "Maxenviroments! (at line 1)"},
      {"ENVIROMENTS ENVIROMENT_TYPE 0 NAME x", "Maxenviroments! (at line 1)"},
      {"ENVIROMENTS ENVIROMENT_SET 0 rocks", "EnvSet out of range 0 in ENVIROMENTS (at line 1)"},
      {"ENVIROMENTS ENVIROMENT_SET 101 rocks", "EnvSet out of range 101 in ENVIROMENTS (at line 1)"},
      {"ENVIROMENTS TYPE Bush NAME x", "unknow enviroment type Bush (at line 1)"},
      {"ENVIROMENTS PIC 401 NAME x",
       "Range check error: PIC 401 in ENVIROMENTS is outside 1..400 (at line 1)"},
      {"ENVIROMENTS PIC 0 NAME x", "Range check error: PIC 0 in ENVIROMENTS is outside 1..400 (at line 1)"},
      {"ENVIROMENTS SET 128 NAME x",
       "Range check error: SET 128 in ENVIROMENTS is outside -128..127 (at line 1)"},
      {"ENVIROMENTS SHAPE 1 0 40000 x",
       "Range check error: point 40000 in ENVIROMENTS SHAPE is outside -32768..32767 (at line 1)"},
      {"SHAPES SHAPE_TYPE 11 HEXES 0", "in SHAPES_TYPE (at line 1)"},
      {"SHAPES SHAPE_TYPE 0 HEXES 0", "in SHAPES_TYPE (at line 1)"},
      {lines({"SHAPES", "SHAPE_TYPE 2", "SHAPE 1 0 0"}), "Unexpected identifier SHAPE in SHAPES (at line 3)"},
      {"SHAPES HEXES 1 0 0", "Unexpected identifier <end of file> in SHAPES (at line 1)"},
  };
  for (const Case& c : cases) {
    // A failed section leaves its kinds and shapes behind, so each case starts from the reset
    // state.
    world::init_gameinit_env();
    EXPECT_EQ(section_error(c.text), c.error) << c.text;
  }
}

TEST_F(GameInitEnv, ReadsAKindWithEveryKeyword) {
  // ZBUFFER, OBSTACLE, GROUND, CAMERA and DESTROY take no number here, unlike OBSTACLE in
  // BUILDINGS. PIC 2 has to come before SHAPE and XY_OFF, which store into picture 2.
  read_section(lines({
      "ENVIROMENTS", "ENVIROMENT_LABEL Environment", "ENVIROMENT_SYMBOL env", "ENVIROMENT_SET 3 Rocks",
      "ENVIROMENT_TYPE 12", "NAME Oak", "IDENT oak1", "SYMBOL oak", "SET -2", "ZBUFFER", "OBSTACLE",
      "GROUND", "CAMERA", "DESTROY", "TYPE Boulder_shadow", "COUNT 3", "ANIM_COUNT 4",
      "PIC 2", "SHAPE 2 0 0 1 -1", "XY_OFF -5 7", "FIRMNESS_RANGE 10 20",
      "BRANCH_FIRMNESS_RANGE 30 40", "END_OF_ENVIROMENTS"}));
  EXPECT_EQ(defenviroments.ENVIROMENT_LABEL, "Environment");
  EXPECT_EQ(defenviroments.enviroment_symbol, "env");
  EXPECT_EQ(defenviroments.envsets[3], "Rocks");
  // One kind is declared and the value is 12: it is the kind's number, not a count of kinds.
  EXPECT_EQ(world::nenviroments, 12);
  const world::tdefenviroment& e = kind(12);
  EXPECT_TRUE(e.defined);
  EXPECT_EQ(e.name, "Oak");
  EXPECT_EQ(e.ident, "oak1");
  EXPECT_EQ(e.symbol, "oak");
  EXPECT_EQ(e.envset, -2);
  EXPECT_TRUE(e.obstacle && e.ground_type && e.camera && e.destroy);
  EXPECT_EQ(e.envtype, world::envtype_boulder_shadow);
  EXPECT_EQ(e.count, 3);
  EXPECT_EQ(e.anim_count, 4);
  EXPECT_EQ(e.shapes[2].count, 2);
  EXPECT_EQ(e.shapes[2].points, (std::vector<world::tshortpoint>{{0, 0}, {1, -1}}));
  // off_xy is kept per picture, like the shapes, so the offset lies at index 2 and not with the
  // kind as a whole.
  EXPECT_EQ(e.off_xy[2], (world::TPoint{-5, 7}));
  EXPECT_EQ(e.firmness, (world::parray<std::int32_t, 1, 2>{{10, 20}}));
  EXPECT_EQ(e.branch_firmness, (world::parray<std::int32_t, 1, 2>{{30, 40}}));

  read_section("ENVIROMENTS ENVIROMENT_TYPE 1 TYPE Single_tree ENVIROMENT_TYPE 2 TYPE Boulder "
               "NOOBSTACLE NOGROUND NOCAMERA NODESTROY END_OF_ENVIROMENTS");
  EXPECT_EQ(kind(1).envtype, world::envtype_single_tree);
  EXPECT_EQ(kind(2).envtype, world::envtype_boulder);
}

TEST_F(GameInitEnv, KindEntryMarksDeclaredAndResetsNameAndSet) {
  read_section("ENVIROMENTS ENVIROMENT_TYPE 7 NAME Seven SET 4 COUNT 2 END_OF_ENVIROMENTS");
  // Declaring kind 7 again gives back the start values of its name and set, so SET 4 falls to 0,
  // but COUNT 2 stays.
  read_section("ENVIROMENTS ENVIROMENT_TYPE 7 END_OF_ENVIROMENTS");
  EXPECT_TRUE(kind(7).defined);
  EXPECT_EQ(kind(7).name, "");
  EXPECT_EQ(kind(7).envset, 0);
  EXPECT_EQ(kind(7).count, 2);
  EXPECT_GE(world::nenviroments, 7);
  // nenviroments is at least 7 although kinds 1 to 6 were never declared, so a loop up to it has
  // to look at defined.
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(kind(k).defined) << k;
}

TEST_F(GameInitEnv, CurrentPictureStaysAcrossKinds) {
  // PIC 5 is given under kind 2, but the next SHAPE comes under kind 3, so the point 9 9 lands in
  // picture 5 of kind 3 and kind 2 gets none. OBSTACLE followed by NOOBSTACLE leaves the flag off:
  // the later word wins.
  read_section(lines({"ENVIROMENTS", "PIC 3", "SHAPE 1 4 4", "ENVIROMENT_TYPE 2", "PIC 5",
                      "ENVIROMENT_TYPE 3", "ZBUFFER", "SHAPE 1 9 9", "XY_OFF 1 2", "OBSTACLE", "NOOBSTACLE",
                      "END_OF_ENVIROMENTS"}));
  EXPECT_EQ(kind(1).shapes[3].count, 1);  // before the first ENVIROMENT_TYPE: kind 1
  EXPECT_EQ(kind(3).shapes[5].points, (std::vector<world::tshortpoint>{{9, 9}}));
  EXPECT_EQ(kind(3).off_xy[5], (world::TPoint{1, 2}));
  EXPECT_EQ(kind(2).shapes[5].count, 0);
  EXPECT_FALSE(kind(3).obstacle);
}

TEST_F(GameInitEnv, SecondSectionKeepsTheShapesOfTheFirst) {
  // env_shapes gives the footprints; environments names and flags the kinds.
  put("data/gameinit/env_shapes.txt",
      lines({"GAMEINIT", "ENVIROMENTS", "ENVIROMENT_SET 1 Trees", "ENVIROMENT_TYPE 4", "PIC 1",
             "SHAPE 3 0 0 1 0 0 1", "ENVIROMENT_TYPE 9", "END_OF_ENVIROMENTS", "END_OF_GAMEINIT"}));
  put("data/gameinit/environments.txt",
      lines({"GAMEINIT", "ENVIROMENTS", "ENVIROMENT_TYPE 4", "NAME Pine", "OBSTACLE", "DESTROY",
             "END_OF_ENVIROMENTS", "END_OF_GAMEINIT"}));
  world::read_gameinit();
  // The second section starts the declarations over: kind 9, declared only in env_shapes, is no
  // longer defined, and the counter ends at 4. Footprints are not part of that reset, so the three
  // points of kind 4 stay. This holds only while env_shapes is read before environments.
  EXPECT_EQ(world::nenviroments, 4);
  EXPECT_TRUE(kind(4).defined);
  EXPECT_FALSE(kind(9).defined);
  EXPECT_EQ(kind(4).name, "Pine");
  EXPECT_EQ(kind(4).shapes[1].count, 3);
  EXPECT_TRUE(kind(4).obstacle);
  EXPECT_EQ(defenviroments.envsets[1], "");

  // The release frees the footprints of the declared kinds.
  world::free_gameinit();
  EXPECT_EQ(kind(4).shapes[1].count, 0);
  EXPECT_TRUE(kind(4).shapes[1].points.empty());
}

TEST_F(GameInitEnv, ReadsTheStandardShapes) {
  // HEXES before any SHAPE_TYPE fills shape 1. The number after it counts x y pairs, so HEXES 0 is
  // followed at once by the next keyword.
  read_section("SHAPES HEXES 1 0 -1 SHAPE_TYPE 4 HEXES 2 1 1 2 2 SHAPE_TYPE 10 HEXES 0 "
               "SHAPE_TYPE 4 HEXES 1 3 3 END_OF_SHAPES");
  EXPECT_EQ(defshapes[1].points, (std::vector<world::tshortpoint>{{0, -1}}));
  EXPECT_EQ(defshapes[4].count, 1);  // given again: replaced
  EXPECT_EQ(defshapes[4].points, (std::vector<world::tshortpoint>{{3, 3}}));
  EXPECT_EQ(defshapes[10].count, 0);
  world::free_gameinit();
  // The release clears count along with points; a count left standing would promise points that
  // are gone.
  EXPECT_EQ(defshapes[1].count, 0);
  EXPECT_TRUE(defshapes[4].points.empty());
}

}  // namespace
