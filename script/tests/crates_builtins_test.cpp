// The crates family of built-ins (crates of cans and of any material at a
// hex, in an area, in a circle or anywhere; oil and veverovo deposits) run
// by mission scripts through the scripting rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/urandom.h"
#include "script/velmvariables.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upower.h"

namespace {

using zarn_testing::VelmRig;
using namespace world;

constexpr int kCreation = 15, kMission = 12;

// Steps of the generator from one seed to another; -1 beyond 100,000.
std::int32_t draws_between(std::int32_t before, std::int32_t after) {
  std::uint32_t s = std::uint32_t(before);
  for (std::int32_t n = 0; n <= 100000; ++n, s = foundation::RandStep(s))
    if (s == std::uint32_t(after)) return n;
  return -1;
}

struct Crate {
  std::int32_t x, y, amount, material, facing;
  bool placed;
  bool operator==(const Crate&) const = default;
};
std::vector<Crate> crates() {
  std::vector<Crate> out;
  for (const tjednabedna* b = seznam_beden; b != nullptr; b = b->next)
    out.push_back({b->obj->xs, b->obj->ys, b->obj->stav1, b->obj->CrateType, b->obj->smer, b->obj->placed});
  return out;
}

// One call in the starting block; its result, the crates made and the draws
// it took from the creation and the mission stream.
struct Outcome {
  std::string result;
  std::vector<Crate> made;
  std::int32_t creation = 0, mission = 0;
};
Outcome run_call(VelmRig& rig, const std::string& call, bool prediction = false) {
  const std::string pre = prediction ? "" : "disable_prediction := true; ";
  EXPECT_TRUE(rig.compile("var r; starting begin " + pre + "r := " + call + "; end;")) << rig.error();
  const std::int32_t c0 = foundation::randomseeds[kCreation], m0 = foundation::randomseeds[kMission];
  rig.run(1);
  EXPECT_EQ(rig.reports(), std::vector<std::string>{}) << call;
  return {rig.local("r"), crates(), draws_between(c0, foundation::randomseeds[kCreation]),
          draws_between(m0, foundation::randomseeds[kMission])};
}

const VelmRig::Setup kWorld{.world = {.width = 40, .height = 30, .seed = 5, .relief = 0},
                            .units = "human 1 at 12,12 class 1\n"};

// An area of the marked hexes listed.
std::int32_t area_of_hexes(const std::string& name, std::int32_t x0, std::int32_t y0, std::int32_t dx,
                           std::int32_t dy, const std::vector<std::uint8_t>& cells) {
  tselection* sel = create_selection(x0, y0, dx, dy);
  sel->data = cells;
  return add_area(name, sel);
}

TEST(VelmCrates, AtAHexTheCrateCheckDecides) {
  // Each created crate takes the facing and the two dispersal draws of the
  // crate factory; a refused one only the facing.
  struct Case {
    std::string call;
    std::string result;
    std::int32_t creation;
    std::vector<std::int32_t> crate;  // x, y, amount, material; empty for none
  };
  const std::vector<Case> cases = {
      {"CreateCratesXY(7, 20, 15, true)", "1", 3, {20, 15, 7, 1}},
      {"CreateCratesXY(7, 12, 12, true)", "0", 1, {}},            // a man stands there
      {"CreateCratesXY(7, 0, 0, true)", "0", 1, {}},              // the map's border
      {"CreateCratesXY(7, -5, 900, true)", "0", 1, {}},
      {"CreateResourcesXY(2, 30, 20, 15, true)", "1", 3, {20, 15, 30, 2}},
      {"CreateResourcesXY(5, 4, 20, 15, false)", "1", 3, {20, 15, 4, 5}},
      {"CreateResourcesXY(0, 30, 20, 15, true)", "0", 0, {}},    // no such material
      {"CreateResourcesXY(6, 30, 20, 15, true)", "0", 0, {}},
      {"CreateResourcesXY(257, 30, 20, 15, true)", "0", 0, {}},
  };
  for (const Case& c : cases) {
    VelmRig rig(kWorld);
    const std::int32_t c0 = foundation::randomseeds[kCreation];
    const Outcome o = run_call(rig, c.call);
    EXPECT_EQ(o.result, c.result) << c.call;
    EXPECT_EQ(o.creation, c.creation) << c.call;
    EXPECT_EQ(o.mission, 0) << c.call;
    ASSERT_EQ(o.made.size(), c.crate.empty() ? 0u : 1u) << c.call;
    if (c.crate.empty()) continue;
    const Crate& k = o.made[0];
    // The dispersal only offsets the announcement; the heap stands on the hex.
    EXPECT_EQ(k.x, c.crate[0]) << c.call;
    EXPECT_EQ(k.y, c.crate[1]) << c.call;
    EXPECT_EQ(k.amount, c.crate[2]) << c.call;
    EXPECT_EQ(k.material, c.crate[3]) << c.call;
    EXPECT_EQ(k.facing, foundation::RandBelow(6, foundation::RandStep(std::uint32_t(c0)))) << c.call;
    EXPECT_TRUE(k.placed) << c.call;
  }
}

TEST(VelmCrates, PredictionAnnouncesTheCrateFirst) {
  VelmRig rig(kWorld);
  script::Prediction = true;  // as every mission starts
  const Outcome o = run_call(rig, "CreateCratesXY(3, 20, 15, true)", true);
  EXPECT_EQ(o.result, "1");
  ASSERT_EQ(o.made.size(), 1u);
  EXPECT_FALSE(o.made[0].placed);
  EXPECT_EQ(hexes[15][20].jedn, nullptr);
}

TEST(VelmCrates, RandomHexesInAnAreaACircleOrAnywhere) {
  struct Case {
    std::string call;
    std::string result;
    std::int32_t amount;  // of the one crate made; -1 for none
    std::int32_t material;
  };
  const std::vector<Case> cases = {
      {"CreateCratesArea(8, AREA, true)", "1", 5, 1},      // a heap of at most 5
      {"CreateCratesArea(-3, AREA, true)", "1", 0, 1},
      {"CreateCratesXYR(8, 20, 15, 3, true)", "1", 8, 1},  // taken as given
      {"CreateCratesAnywhere(4, true)", "1", 4, 1},
      {"CreateResourcesArea(3, 9, AREA, true)", "1", 9, 3},
      {"CreateResourcesXYR(2, 11, 20, 15, 0, true)", "1", 11, 2},
      {"CreateResourcesAnywhere(4, 1, false)", "1", 1, 4},
  };
  for (const Case& c : cases) {
    VelmRig rig(kWorld);
    const std::int32_t a = area_of_hexes("Field", 18, 14, 4, 3, std::vector<std::uint8_t>(12, 1));
    std::string call = c.call;
    if (const auto at = call.find("AREA"); at != std::string::npos) call.replace(at, 4, std::to_string(a));
    const Outcome o = run_call(rig, call);
    EXPECT_EQ(o.result, c.result) << call;
    EXPECT_GE(o.mission, 1) << call;  // one hex at least
    ASSERT_EQ(o.made.size(), 1u) << call;
    EXPECT_EQ(o.made[0].amount, c.amount) << call;
    EXPECT_EQ(o.made[0].material, c.material) << call;
    if (call.find("XYR(2, 11, 20, 15, 0") != std::string::npos) {
      EXPECT_EQ(o.made[0].x, 20);  // radius 0: the centre itself
      EXPECT_EQ(o.made[0].y, 15);
    }
    if (call.find("Area") != std::string::npos) {
      EXPECT_TRUE(o.made[0].x >= 18 && o.made[0].x < 22 && o.made[0].y >= 14 && o.made[0].y < 17) << call;
    }
  }
}

TEST(VelmCrates, HexesThatNeverFitEndAfterAHundredPicks) {
  // Area MAN: one marked hex under the man; a pick there draws column and row.
  // The circle of radius 0 round him draws once a pick.
  struct Case {
    std::string call;
    std::int32_t creation, mission;
  };
  const std::vector<Case> cases = {
      {"CreateCratesArea(2, MAN, true)", 1, 200},
      {"CreateResourcesArea(2, 2, MAN, true)", 1, 200},
      {"CreateCratesXYR(2, 12, 12, 0, true)", 1, 100},
      {"CreateResourcesXYR(1, 2, 12, 12, 0, true)", 1, 100},
      // Area 0: CreateCratesArea gives up before drawing anything; the
      // resource form draws the facing and 100 picks of (-1, -1) that draw
      // nothing.
      {"CreateCratesArea(2, 0, true)", 0, 0},
      {"CreateResourcesArea(2, 2, 0, true)", 1, 0},
      {"CreateResourcesArea(2, 2, 199, true)", 1, 0},
      {"CreateResourcesAnywhere(0, 2, true)", 0, 0},
  };
  for (const Case& c : cases) {
    VelmRig rig(kWorld);
    std::string call = c.call;
    if (const auto at = call.find("MAN"); at != std::string::npos)
      call.replace(at, 3, std::to_string(area_of_hexes("Man", 12, 12, 1, 1, {1})));
    const Outcome o = run_call(rig, call);
    EXPECT_EQ(o.result, "0") << call;
    EXPECT_EQ(o.made.size(), 0u) << call;
    EXPECT_EQ(o.creation, c.creation) << call;
    EXPECT_EQ(o.mission, c.mission) << call;
  }
}

// ---- Deposits ------------------------------------------------------------------------------

struct Marker {
  std::int32_t x, y, typ;
  bool operator==(const Marker&) const = default;
};
std::vector<Marker> markers() {
  std::vector<Marker> out;
  for (std::int32_t i = 1; i <= nspecs; ++i) out.push_back({specs[i].hx, specs[i].hy, specs[i].typ});
  return out;
}

TEST(VelmDeposits, AddedAndRemovedWithTheirHexMarks) {
  VelmRig rig({.world = {.width = 40, .height = 30, .seed = 5, .relief = 0},
               .units = "source oil at 5,5\nsource veverovo at 7,5\nsource oil at 9,5\n"});
  ASSERT_EQ(markers(), (std::vector<Marker>{{5, 5, spec_oil}, {7, 5, spec_dodireza}, {9, 5, spec_oil}}));
  ASSERT_TRUE(rig.compile(
      "var add, again, removed, back; starting begin"
      " add := [CreateDepositXY(20, 10, 2), CreateDepositXY(22, 10, 3), CreateDepositXY(24, 10, 1),"
      "         CreateDepositXY(24, 10, 4), CreateDepositXY(20, 10, 3), CreateDepositXY(7, 5, 2),"
      "         CreateDepositXY(-1, 10, 2), CreateDepositXY(20, 500, 2), CreateDepositXY(520, 10, 2)];"
      " removed := [RemoveDepositXY(7, 5), RemoveDepositXY(7, 5), RemoveDepositXY(30, 10)];"
      " back := CreateDepositXY(7, 5, 3);"
      " end;"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("add"), "[1,1,0,0,0,0,0,0,0]");
  EXPECT_EQ(rig.local("removed"), "[1,0,0]");
  EXPECT_EQ(rig.local("back"), "1");
  EXPECT_EQ(markers(), (std::vector<Marker>{{5, 5, spec_oil},
                                            {9, 5, spec_oil},
                                            {20, 10, spec_oil},
                                            {22, 10, spec_dodireza},
                                            {7, 5, spec_dodireza}}));
  // Every hex names its entry's new number.
  EXPECT_EQ(hexes[5][5].spec, 1);
  EXPECT_EQ(hexes[5][9].spec, 2);
  EXPECT_EQ(hexes[10][20].spec, 3);
  EXPECT_EQ(hexes[10][22].spec, 4);
  EXPECT_EQ(hexes[5][7].spec, 5);
  EXPECT_EQ(specs[5].videt, (decltype(specs[5].videt){}));  // no side has seen it yet
  EXPECT_EQ(rig.reports(), std::vector<std::string>{});
}

TEST(VelmDeposits, RefusedOnAStatusMarker) {
  VelmRig rig({.world = {.width = 40, .height = 30, .seed = 5, .relief = 0}, .units = ""});
  // A status marker over a building leaves its hex's mark at 0.
  specs[++nspecs] = tspec{.hx = 14, .hy = 8, .typ = spec_PowerZero, .videt = {}, .miner = 0};
  ASSERT_TRUE(rig.compile("var r; starting r := [CreateDepositXY(14, 8, 2), CreateDepositXY(15, 8, 2)];"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "[0,1]");
}

TEST(VelmDeposits, AFullListTakesNoDepositUntilOneGoes) {
  VelmRig rig({.world = {.width = 40, .height = 30, .seed = 5, .relief = 0}, .units = "source oil at 5,5\n"});
  while (nspecs < maxspecs) specs[++nspecs] = tspec{.hx = -5, .hy = -5, .typ = spec_oil, .videt = {}, .miner = 0};  // off the map
  ASSERT_TRUE(rig.compile("var r; starting r := [CreateDepositXY(20, 10, 2), RemoveDepositXY(5, 5),"
                          " CreateDepositXY(20, 10, 2), CreateDepositXY(22, 10, 2)];"))
      << rig.error();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "[0,1,1,0]");
  EXPECT_EQ(nspecs, maxspecs);
  EXPECT_EQ(hexes[5][5].spec, 0);
  EXPECT_EQ(hexes[10][20].spec, 0);  // number 400 does not fit the hex's byte
  EXPECT_EQ(markers().back(), (Marker{20, 10, spec_oil}));
}

}  // namespace
