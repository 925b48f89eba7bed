// The environment family of built-ins (placing, replacing, listing and
// removing trees and rocks, scattering trees over an area) run by mission
// scripts through the scripting rig.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "script/velmfce_environment.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

// The three numbers are slots of defenviroments.enviroments. The fixture overwrites these slots,
// so a test that needs one more kind has to save and restore its slot in the same way.
constexpr std::int32_t kTree = 98;  // one-hex pictures 1..3, destroyable
constexpr std::int32_t kRock = 99;  // picture 1 two hexes wide, picture 2 one hex; lasting
constexpr std::int32_t kNone = 97;  // not defined

// Environment kinds of the test's own, on top of the rules the rig reads.
class VelmEnvironment : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the rig has already read its rules when the
  // three slots are saved and overwritten. The saved copies go into saved_ in the order none,
  // tree, rock, which the destructor repeats.
  VelmEnvironment() {
    for (const std::int32_t k : {kNone, kTree, kRock}) saved_.push_back(defenviroments.enviroments[k]);
    tdefenviroment& tree = defenviroments.enviroments[kTree];
    // A fresh value drops whatever the rules had put in the slot, so only the fields set below
    // differ from the defaults.
    tree = tdefenviroment{};
    tree.name = "Test tree";
    // The rock below leaves destroy at its default, and that difference is what the destroyable
    // test reads as 1 for the tree and 0 for the rock.
    tree.defined = tree.obstacle = tree.destroy = true;
    tree.envtype = envtype_single_tree;
    tree.count = 3;
    tdefenviroment& rock = defenviroments.enviroments[kRock];
    rock = tdefenviroment{};
    rock.name = "Test rock";
    rock.defined = rock.obstacle = true;
    rock.envtype = envtype_boulder;
    rock.count = 2;
    // Offsets (0, 0) and (1, 0) from the anchor make picture 1 cover two hexes: anchored at (20,
    // 10) it also takes (21, 10). Picture 2 gets no shape here.
    rock.shapes[1].count = 2;
    rock.shapes[1].points = {{0, 0}, {1, 0}};
    defenviroments.enviroments[kNone] = tdefenviroment{};
  }
  ~VelmEnvironment() override {
    delete_areas();  // areas outlive the rig's game
    std::size_t i = 0;
    // The slots are global and shared by later tests. The kinds must be walked in the
    // constructor's order, because i pairs each slot with its saved copy by position alone.
    for (const std::int32_t k : {kNone, kTree, kRock}) defenviroments.enviroments[k] = saved_[i++];
  }

  // Runs the statements in the starting block with the named variables.
  void run(const std::string& vars, const std::string& body) {
    // A failed ASSERT leaves only this helper, not the test that called it, so after a compile
    // error the test goes on to its own checks without the script having run.
    ASSERT_TRUE(rig_.compile("var " + vars + "; starting begin " + body + " end;")) << rig_.error();
    rig_.run(1);
  }
  // The map is indexed row first, so y comes before x. Nothing checks the range here, so callers
  // must pass a hex on the map; the result is null where no object stands.
  static tprekazka* at(std::int32_t x, std::int32_t y) { return hexes[y][x].prek; }
  // Registers an area that covers exactly the given hexes and returns its number for use in script
  // calls. The bounding box of the cells becomes the selection, and each cell sets one byte of it.
  static std::int32_t area(const std::vector<std::pair<std::int32_t, std::int32_t>>& cells) {
    std::int32_t x0 = 1000, y0 = 1000, x1 = -1000, y1 = -1000;
    for (auto [x, y] : cells) {
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // The cells (10, 10), (11, 10) and (20, 10) give a box 11 wide and 1 high, with bytes 0, 1 and
    // 10 set. With no cells the starting bounds remain, and both sizes come out as -1000 - 1000 +
    // 1 = -1999.
    tselection* s = create_selection(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    for (auto [x, y] : cells) s->data[std::size_t((y - y0) * s->dx + (x - x0))] = 1;
    // Counting from nareas gives each area added by one test a name of its own.
    return add_area("Area" + std::to_string(nareas + 1), s);
  }

  // The person on (6, 6) is there to occupy a hex for the placement test. On a map of 40 by 30 a
  // row such as 99 lies outside.
  VelmRig rig_{{.world = {.width = 40, .height = 30, .seed = 5, .relief = 0}, .units = "human 1 at 6,6 class 1\n"}};
  std::vector<tdefenviroment> saved_;
};

// The answer of these calls says whether the hex exists, not whether an object was made: a picture
// beyond the kind's count or an undefined kind still gives 1 and leaves the hex bare.
TEST_F(VelmEnvironment, SinglePlacementsAnswerWhetherTheHexIsOnTheMap) {
  const std::string T = std::to_string(kTree), R = std::to_string(kRock), N = std::to_string(kNone);
  struct Case {
    std::string call;
    std::string result;
    std::int32_t x, y;
    std::int32_t kind;  // of the object on (x, y) afterwards, 0 for none
  };
  // All calls run in one script in this order, and the map is looked at only after the last one.
  // The kind in a row is therefore the final state: the first row plants a tree on (10, 10) but
  // expects the rock that a later row puts in its place.
  const std::vector<Case> cases = {
      {"PlaceEnvironment(10, 10, " + T + ", 2)", "1", 10, 10, kRock},  // replaced below
      {"PlaceEnvironment(8, 10, " + T + ", 2)", "1", 8, 10, kTree},
      {"PlaceEnvironment(12, 10, " + T + ", 4)", "1", 12, 10, 0},     // beyond the kind's count
      {"PlaceEnvironment(-3, 10, " + T + ", 1)", "0", 13, 10, 0},     // off the map
      {"PlaceEnvironment(13, 10, " + N + ", 1)", "1", 13, 10, 0},     // kind not defined
      {"PlaceEnvironment(14, 10, 0, 1)", "1", 14, 10, 0},             // no kind
      {"PlaceEnvironment(14, 11, 356, 1)", "1", 14, 11, 0},           // past the kinds; 356 mod 256 = 100
      {"PlaceEnvironment(15, 10, " + T + ", 257)", "1", 15, 10, 0},   // 257 would read picture 1
      {"PlaceEnvironment(6, 6, " + T + ", 1)", "1", 6, 6, 0},         // on the person
      {"PlaceEnvironment(8, 10, " + R + ", 2)", "1", 8, 10, kTree},   // the tree stays
      {"ReplaceEnvironment(10, 10, " + R + ", 2)", "1", 10, 10, kRock},
      {"ReplaceEnvironment(16, 10, " + T + ", 9)", "1", 16, 10, 0},
      {"ReplaceEnvironment(16, 99, " + T + ", 1)", "0", 16, 10, 0},
      {"PlaceEnvironment(20, 10, " + R + ", 1)", "1", 21, 10, kRock}, // two hexes wide
  };
  // Each call gets its own variable r0, r1 and so on, so that one script run can be checked row by
  // row afterwards.
  std::string vars, body;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    vars += (i ? ", r" : "r") + std::to_string(i);
    body += "r" + std::to_string(i) + " := " + cases[i].call + "; ";
  }
  run(vars, body);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(rig_.local("r" + std::to_string(i)), cases[i].result) << cases[i].call;
    const tprekazka* o = at(cases[i].x, cases[i].y);
    EXPECT_EQ(o == nullptr ? 0 : std::int32_t(o->sada), cases[i].kind) << cases[i].call;
  }
  // What remains is the rock on (10, 10), the tree on (8, 10) and the wide rock, which counts once
  // although it fills two hexes.
  EXPECT_EQ(nprekazek, 3);
  // Both hexes of the wide rock point at one object, not at two copies.
  EXPECT_EQ(at(20, 10), at(21, 10));
  EXPECT_EQ(at(8, 10)->cislo_v_sade, 2);
  // Placements that make nothing stay silent here, unlike the refused items of a list.
  EXPECT_EQ(rig_.reports(), std::vector<std::string>{});
}

// A bare hex and a hex off the map give the same answer: -1 for the type and for the destroyable
// test, but 0 for IsEnvironment.
TEST_F(VelmEnvironment, TestsOfSingleHexes) {
  const std::string T = std::to_string(kTree), R = std::to_string(kRock);
  run("kinds, destroyable, present",
      "PlaceEnvironment(10, 10, " + T + ", 1); PlaceEnvironment(12, 10, " + R + ", 2);"
      " kinds := [GetEnvironmentType(10, 10), GetEnvironmentType(12, 10), GetEnvironmentType(11, 10),"
      " GetEnvironmentType(-1, 500)];"
      " destroyable := [IsEnvironmentDestroyable(10, 10), IsEnvironmentDestroyable(12, 10),"
      " IsEnvironmentDestroyable(11, 10), IsEnvironmentDestroyable(500, 5)];"
      " present := [IsEnvironment(10, 10), IsEnvironment(11, 10), IsEnvironment(-5, -5)];");
  EXPECT_EQ(rig_.local("kinds"), "[" + T + "," + R + ",-1,-1]");
  EXPECT_EQ(rig_.local("destroyable"), "[1,0,-1,-1]");
  EXPECT_EQ(rig_.local("present"), "[1,0,0]");
}

TEST_F(VelmEnvironment, ARandomPictureIsOneDrawOfTheScriptStream) {
  const std::string T = std::to_string(kTree);
  ASSERT_TRUE(rig_.compile("var a, b; starting begin a := PlaceRandEnvironment(10, 10, " + T +
                           "); b := PlaceRandEnvironment(-1, 10, " + T + "); end;"))
      << rig_.error();
  // The seed is taken after compiling and just before the run, so it is the state from which the
  // script makes its draw.
  const std::uint32_t seed = std::uint32_t(foundation::randomseeds[14]);
  rig_.run(1);
  EXPECT_EQ(rig_.local("a"), "1");
  EXPECT_EQ(rig_.local("b"), "0");
  const std::uint32_t next = foundation::RandStep(seed);
  ASSERT_NE(at(10, 10), nullptr);
  // The tree has three pictures, so the draw below 3 gives 0 to 2 and the added 1 turns it into
  // picture 1 to 3.
  EXPECT_EQ(at(10, 10)->cislo_v_sade, foundation::RandBelow(3, next) + 1);
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[14]), next);  // the hex off the map drew nothing
}

TEST_F(VelmEnvironment, AListOfPlacementsReportsMalformedAndRefusedItems) {
  const std::string T = std::to_string(kTree);
  const std::string format = ": PlaceEnvironmentList: list format error.!";
  const std::string creating = ": PlaceEnvironmentList: creating environment error.!";
  struct Case {
    std::string list;
    std::string created;
  };
  // The answer counts the objects made, and a bad item does not stop the ones after it. Each sort
  // of error is reported once per call: the third list has three refused items but adds a single
  // creating error. The item with a fifth value, 99, is accepted, and its tree stands on (20, 10).
  const std::vector<Case> cases = {
      {"[[10, 10, " + T + "], [5]]", "1"},                                              // format
      {"[[12, 10, " + T + ", 3], [14, 10, " + T + ", 1]]", "2"},                        // nothing
      {"[[16, 10, " + T + ", 4], [-1, 10, " + T + ", 1], [18, 10, 0, 1]]", "0"},        // creating
      {"[7, [], [20, 10, " + T + ", 1, 99], [10, 10, " + T + ", 1]]", "1"},             // both: 10,10 is taken
      {"[]", "0"},
  };
  std::string vars, body;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    vars += (i ? ", r" : "r") + std::to_string(i);
    body += "r" + std::to_string(i) + " := PlaceEnvironmentList(" + cases[i].list + "); ";
  }
  run(vars, body);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(rig_.local("r" + std::to_string(i)), cases[i].created) << cases[i].list;
  std::vector<std::string> tails;
  // Only the end of each report is compared, from the built-in's name on, so the text in front of
  // it does not matter.
  for (const std::string& r : rig_.reports()) tails.push_back(r.substr(r.rfind(": PlaceEnv")));
  // The first list gives a format error, the third a creating error and the fourth both, with the
  // format error first. The second and the empty list add nothing.
  EXPECT_EQ(tails, (std::vector<std::string>{format, creating, format, creating}));
  EXPECT_NE(at(10, 10), nullptr);
  EXPECT_EQ(at(12, 10)->cislo_v_sade, 3);
  EXPECT_NE(at(20, 10), nullptr);
  EXPECT_EQ(nprekazek, 4);
}

TEST_F(VelmEnvironment, CrowdingCountsEachRingByItsDistance) {
  const std::string T = std::to_string(kTree);
  // Two neighbours of (20, 15) and three hexes of its second ring.
  run("n", "n := PlaceEnvironmentList([[19, 15, " + T + ", 1], [21, 15, " + T + ", 1], [18, 15, " + T +
               ", 1], [22, 15, " + T + ", 1], [20, 13, " + T + ", 1], [20, 11, " + T + ", 1]]);");
  ASSERT_EQ(rig_.local("n"), "6");
  // The expected sums fit 120 divided by the distance for each object: 120 beside the hex, 60 two
  // hexes away and 30 four hexes away.
  EXPECT_EQ(script::environment_crowding(20, 15, 2), 2 * 120 + 3 * 60);
  EXPECT_EQ(script::environment_crowding(20, 15, 1), 240);
  // Radius 0 takes in no ring, so the sum is zero.
  EXPECT_EQ(script::environment_crowding(20, 15, 0), 0);
  EXPECT_EQ(script::environment_crowding(20, 15, 3), 420);
  EXPECT_EQ(script::environment_crowding(20, 15, 4), 420 + 30);  // (20, 11) is four hexes off
  // A radius far larger than the map adds nothing beyond the six trees, so the sum stays what
  // radius 4 gave.
  EXPECT_EQ(script::environment_crowding(20, 15, 1000000), 450);
}

TEST_F(VelmEnvironment, TreesOfAnAreaKeepApart) {
  const std::string T = std::to_string(kTree);
  // Two of these hexes are neighbours and the third is far off, so two trees that keep apart must
  // use (20, 10) and one of the pair.
  const std::string spread = std::to_string(area({{10, 10}, {11, 10}, {20, 10}}));
  const std::string border = std::to_string(area({{0, 5}, {0, 6}}));
  const std::string empty = std::to_string(area({}));
  struct Case {
    std::string call;
    std::string created;
  };
  // Only the first call plants trees, which lets the checks below describe its result alone. Its
  // kind list mixes unusable entries with the tree, and those must be passed over. The last row
  // reads nareas after the three areas were added, so its number is one past the last area.
  const std::vector<Case> cases = {
      {"PlaceTreesToArea(" + spread + ", [100, " + std::to_string(kNone) + ", 0, " + T + "], 2, 50, 2)", "2"},
      {"PlaceTreesToArea(" + spread + ", [" + T + "], 0, 50, 2)", "0"},
      {"PlaceTreesToArea(" + spread + ", [100, " + std::to_string(kNone) + "], 2, 50, 2)", "0"},  // no usable kind
      {"PlaceTreesToArea(" + border + ", [" + T + "], 100000, 100000, 1)", "0"},  // every pick on the border
      {"PlaceTreesToArea(" + empty + ", [" + T + "], 3, 5, 1)", "0"},
      {"PlaceTreesToArea(0, [" + T + "], 3, 5, 1)", "0"},
      {"PlaceTreesToArea(" + std::to_string(nareas + 1) + ", [" + T + "], 3, 5, 1)", "0"},
  };
  std::string vars, body;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    vars += (i ? ", r" : "r") + std::to_string(i);
    body += "r" + std::to_string(i) + " := " + cases[i].call + "; ";
  }
  run(vars, body);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(rig_.local("r" + std::to_string(i)), cases[i].created) << cases[i].call;
  // The second tree does not stand next to the first.
  ASSERT_NE(at(20, 10), nullptr);
  // Holds when exactly one of the two neighbouring hexes has a tree: if (10, 10) is taken, (11,
  // 10) must be bare, and the other way round.
  EXPECT_EQ(at(10, 10) != nullptr, at(11, 10) == nullptr);
  EXPECT_EQ(at(20, 10)->sada, kTree);
  EXPECT_EQ(nprekazek, 2);
  EXPECT_EQ(rig_.reports(), std::vector<std::string>{});
}

TEST_F(VelmEnvironment, AtMostThirtyKindsAreDrawnFrom) {
  const std::string T = std::to_string(kTree), R = std::to_string(kRock);
  std::vector<std::pair<std::int32_t, std::int32_t>> cells;
  for (std::int32_t x = 5; x < 35; ++x)
    for (std::int32_t y = 15; y < 25; ++y) cells.emplace_back(x, y);
  // The area is 30 by 10 hexes, 300 in all, which leaves plenty of room for 12 trees that keep
  // apart.
  const std::string a = std::to_string(area(cells));
  std::string thirty;
  // Thirty entries of the tree push the rock to place 31, just past the last kind that may be
  // drawn.
  for (int i = 0; i < 30; ++i) thirty += T + ", ";
  run("n", "n := PlaceTreesToArea(" + a + ", [" + thirty + R + "], 12, 8, 3);");
  EXPECT_EQ(rig_.local("n"), "12");
  std::set<std::int32_t> kinds;
  // Objects are numbered from 1. The set folds repeats together, so a single rock among the trees
  // would show as a second member.
  for (std::int32_t i = 1; i <= nprekazek; ++i) kinds.insert(prekazky[i]->sada);
  EXPECT_EQ(kinds, std::set<std::int32_t>{kTree});
  EXPECT_EQ(nprekazek, 12);
}

TEST_F(VelmEnvironment, RemovalsAndListsOfAnArea) {
  const std::string T = std::to_string(kTree), R = std::to_string(kRock);
  // The rock's anchor (9, 12) lies outside, its second hex (10, 12) inside.
  tselection* s = create_selection(10, 10, 4, 3);
  // The box of 4 by 3 has 12 bytes and covers x 10 to 13 and y 10 to 12.
  s->data.assign(12, 1);
  // Membership goes by bit 0 and not by a non-zero byte, so the tree on (11, 10) must be neither
  // listed nor removed with the area.
  s->data[1] = 2;  // (11, 10): bit 0 clear
  const std::string a = std::to_string(add_area("Box", s));
  // An area may exist without a selection; it then lists as empty and removes nothing.
  const std::string bare = std::to_string(add_area("Bare", nullptr));
  // The statements depend on their order: the area is listed before and after its removal, and the
  // two objects that survive it are taken away one by one at the end.
  run("placed, listed, none, nosel, removed, kept, after, gone, single, again",
      "placed := PlaceEnvironmentList([[10, 10, " + T + ", 1], [11, 10, " + T + ", 2], [13, 12, " + T + ", 3],"
      " [9, 12, " + R + ", 1], [20, 20, " + T + ", 1], [12, 11, " + R + ", 2]]);"
      " listed := ListEnvironmentArea(" + a + "); none := ListEnvironmentArea(0); nosel := ListEnvironmentArea(" +
          bare + ");"
      " removed := [RemoveEnvironmentArea(" + a + "), RemoveEnvironmentArea(0), RemoveEnvironmentArea(" + bare + ")];"
      " kept := ListEnvironmentArea(" + a + "); after := [IsEnvironment(11, 10), IsEnvironment(10, 12)];"
      " gone := [RemoveEnvironment(20, 20), RemoveEnvironment(20, 20), RemoveEnvironment(-1, 0)];"
      " single := RemoveEnvironmentWithoutRebuild(10, 12); again := RemoveEnvironmentWithoutRebuild(11, 10);");
  EXPECT_EQ(rig_.local("placed"), "6");
  // The list follows the order of placement: (13, 12) comes before (12, 11), which a scan by rows
  // or by columns would turn round.
  EXPECT_EQ(rig_.local("listed"), "[[10,10," + T + ",1],[13,12," + T + ",3],[12,11," + R + ",2]]");
  EXPECT_EQ(rig_.local("none"), "[]");
  EXPECT_EQ(rig_.local("nosel"), "[]");
  EXPECT_EQ(rig_.local("removed"), "[1,0,0]");
  EXPECT_EQ(rig_.local("kept"), "[]");
  EXPECT_EQ(rig_.local("after"), "[1,1]");  // the byte without bit 0, the rock anchored outside
  EXPECT_EQ(rig_.local("gone"), "[1,0,0]");
  EXPECT_EQ(rig_.local("single"), "1");  // the rock, through its second hex
  EXPECT_EQ(rig_.local("again"), "1");
  // Three objects went with the area, one through RemoveEnvironment and two through the calls
  // without rebuild, which makes up the six placed.
  EXPECT_EQ(nprekazek, 0);
  // Removal through the second hex must clear the anchor hex too, or the map would keep pointing
  // at a removed object.
  EXPECT_EQ(at(9, 12), nullptr);
  EXPECT_EQ(rig_.reports(), std::vector<std::string>{});
}

}  // namespace
