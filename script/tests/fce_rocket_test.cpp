// The veverovo rocket: its blast rings, its effects on units and hexes, and
// the explosion and special-attack built-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "script/uservices.h"
#include "script/velmvalue.h"
#include "simulation/uwounds_attacks.h"
#include "testing/velm_rig.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata_grass.h"
#include "world/uview.h"

namespace {

using zarn_testing::VelmRig;

TEST(VeverovoRocket, BlastRingsAreThreeHexWidthsWide) {
  struct Ring {
    std::int32_t ox, oy, ring;
  };
  const std::vector<Ring> rings = {
      {0, 0, 1},  {2, 0, 1},  {-2, 0, 1}, {0, 2, 1},  {3, 0, 2},  {5, 0, 2},  {6, 0, 3},  {-6, 0, 3},
      {0, 6, 3},  {6, 6, 3},  {9, 9, 4},  {9, 0, 4},  {9, -9, 6}, {15, 0, 6}, {0, 15, 6}, {21, 0, 8},
      {24, 0, 9}, {27, 0, 10}, {29, 0, 10}, {30, 0, 11},
  };
  for (const Ring& r : rings) EXPECT_EQ(script::rocket_ring(r.ox, r.oy), r.ring) << r.ox << "," << r.oy;
}

TEST(VeverovoRocketBuiltins, AnExplosionOffTheMapIsReported) {
  VelmRig rig;
  ASSERT_TRUE(rig.compile("starting VeverovoExplosion(-5, 3);")) << rig.error();
  rig.run(1);
  ASSERT_EQ(rig.reports().size(), 1u);
  EXPECT_NE(rig.reports()[0].find("neplatny hex pro zalozeni vybuchu"), std::string::npos) << rig.reports()[0];
}

// ---- Effects on units ----------------------------------------------------------------

// The units round the blast centre (20, 20) of a 60 x 40 map, by blast ring.
constexpr const char* kRocketUnits =
    "vehicle 1 at 21,20 chassis 1 engine 1 control 2 weapon 1\n"  // 1 ring 1
    "human 1 at 26,20 class 1\n"                                  // 2 ring 3
    "human 1 at 38,20 class 1\n"                                  // 3 ring 7
    "human 1 at 47,20 class 1\n"                                  // 4 ring 10
    "human 1 at 50,20 class 1\n"                                  // 5 ring 11
    "building 1 at 20,29 type 6\n"                                // 6 ring 4
    "vehicle 1 at 20,14 chassis 1 engine 1 control 2 weapon 1\n"  // 7 ring 3
    "human 1 at 19,20 class 1\n";                                 // 8 ring 1

VelmRig::Setup rocket_setup() {
  VelmRig::Setup s;
  s.world.width = 60;
  s.world.height = 40;
  s.units = kRocketUnits;
  return s;
}

// What the blast took off each unit 1..8; -1 for a unit destroyed.
std::vector<std::int32_t> losses(const std::vector<std::int32_t>& before) {
  std::vector<std::int32_t> lost;
  for (std::size_t n = 1; n < before.size(); ++n) {
    const world::TKQUnit* u = world::unit_by_number(std::int32_t(n));
    lost.push_back(u == nullptr ? -1 : before[n] - u->health);
  }
  return lost;
}

TEST(VeverovoRocketBuiltins, EachArmedUnitIsHitOnceWithTheEffectOfTheFirstStepReachingIt) {
  struct Case {
    const char* steps;  // statements after PrepareVeverovoRocket
    std::vector<std::int32_t> lost;
  };
  const std::vector<Case> cases = {
      // Steps 1..10 in turn: every unit by its own ring.
      {"for i := 1 to 10 do r := VeverovoRocket(20, 20, i, 7);", {-1, 1000, 700, 200, 0, 900, 950, -1}},
      // Step 5 alone gives rings 1..5 the effect of step 5.
      {"r := VeverovoRocket(20, 20, 5, 7);", {800, 900, 0, 0, 0, 750, 800, 900}},
      // A unit hit once is not hit again by a later step.
      {"r := VeverovoRocket(20, 20, 3, 7); r := VeverovoRocket(20, 20, 3, 7); r := VeverovoRocket(20, 20, 4, 7);",
       {950, 1000, 0, 0, 0, 900, 950, 1000}},
      // Steps outside 1..10 hit nobody and leave the marks.
      {"r := VeverovoRocket(20, 20, 0, 7); r := VeverovoRocket(20, 20, 11, 7); r := VeverovoRocket(20, 20, -3, 7);"
       " r := VeverovoRocket(20, 20, 2, 7);",
       {100 * 10, 0, 0, 0, 0, 0, 0, -1}},
      // Centres at the ends of the 32-bit range are far off the map: nobody is hit.
      {"r := VeverovoRocket(2147483647, 20, 10, 7); r := VeverovoRocket(-2147483647 - 1, 20, 10, 7);"
       " r := VeverovoRocket(20, 2147483647, 10, 7); r := VeverovoRocket(20, -2147483647 - 1, 10, 7);"
       " r := VeverovoRocket(2147483647, -2147483647 - 1, 10, 7); r := VeverovoRocket(-2147483647 - 1, 2147483647, 10, 7);",
       {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    VelmRig rig(rocket_setup());
    std::vector<std::int32_t> before(1, 0);
    for (std::int32_t n = 1; n <= 8; ++n) before.push_back(world::unit_by_number(n)->health);
    ASSERT_TRUE(rig.compile(std::string("var i, r; starting begin PrepareVeverovoRocket; ") + c.steps + " end;"))
        << rig.error();
    rig.run(1);
    EXPECT_EQ(losses(before), c.lost) << c.steps;
    EXPECT_EQ(rig.local("r"), "7") << c.steps;
    EXPECT_TRUE(rig.reports().empty()) << rig.reports()[0];
  }
}

TEST(VeverovoRocketBuiltins, UnitsMadeAfterArmingAndUnitsOffTheMapAreNotHit) {
  VelmRig rig(rocket_setup());
  script::prepare_vev_rocket();
  world::TKQUnit* late = rig.game().add_one("human 1 at 21,21 class 1");
  ASSERT_NE(late, nullptr);
  const std::int32_t late_number = late->cislo;
  world::TKQUnit* lifted = world::unit_by_number(8);
  lifted->placed = false;
  script::veverovo_rocket_effect_on_units(20, 20, 1);
  lifted->placed = true;
  EXPECT_EQ(world::unit_by_number(1), nullptr);
  ASSERT_NE(world::unit_by_number(late_number), nullptr);
  EXPECT_EQ(world::unit_by_number(late_number)->health, world::full_health);
  ASSERT_NE(world::unit_by_number(8), nullptr);
  EXPECT_EQ(world::unit_by_number(8)->health, world::full_health);
  // Its mark stays: it is hit by the next step that reaches it.
  script::veverovo_rocket_effect_on_units(20, 20, 2);
  EXPECT_EQ(world::unit_by_number(8), nullptr);
}

// ---- Effects on hexes ----------------------------------------------------------------

struct Blast {
  VelmRig rig{[] {
    VelmRig::Setup s;
    s.world.width = 60;
    s.world.height = 40;
    return s;
  }()};
  // An environment object of `set` at (x, y); a set without a definition is
  // written over a pine.
  void object(std::int32_t x, std::int32_t y, std::uint8_t set) {
    world::tenviromentcreate cr;
    cr.x = x;
    cr.y = y;
    cr.nsada = 2;
    cr.ncislo = 1;
    cr.nkoruna = 1;
    ASSERT_TRUE(world::can_create_enviroment(cr)) << x << "," << y << " " << world::errormesg;
    world::tprekazka* p = world::create_enviroment(cr);
    ASSERT_NE(p, nullptr);
    p->sada = set;
  }
  // The set of the object at (x, y); 0 for none.
  static std::int32_t set_at(std::int32_t x, std::int32_t y) {
    const world::tprekazka* p = world::hexes[y][x].prek.get();
    return p == nullptr ? 0 : std::int32_t(p->sada);
  }
  static world::tnode& centre(std::int32_t x, std::int32_t y) {
    std::int32_t nx, ny;
    world::hex_to_node(x, y, nx, ny);
    return world::nodes[ny][nx];
  }
  // Full grass (127) with no shade on the centre node of (x, y).
  static void grass(std::int32_t x, std::int32_t y) {
    world::tnode& n = centre(x, y);
    n.trava1 = 15;
    n.trava2 = std::uint8_t(n.trava2 | 7);
    n.odstin = 0;
  }
  static std::int32_t amount(std::int32_t x, std::int32_t y) {
    std::int32_t nx, ny;
    world::hex_to_node(x, y, nx, ny);
    return world::grass_amount(nx, ny);
  }
  void steps(const std::string& statements) {
    ASSERT_TRUE(rig.compile("var i; starting begin " + statements + " end;")) << rig.error();
    rig.run(1);
  }
};

TEST(VeverovoRocketBuiltins, EnvironmentIsDestroyedOrBurntByItsRingAtEveryStep) {
  struct Object {
    std::int32_t x, y;
    std::uint8_t set;
    std::int32_t after;  // its set after the rocket; 0 destroyed
  };
  const std::vector<Object> objects = {
      {20, 20, 2, 2},    // the centre
      {22, 20, 2, 0},    // ring 1
      {24, 20, 3, 0},    // ring 2
      {14, 20, 2, 33},   // ring 3
      {27, 20, 3, 34},   // ring 3
      {20, 11, 27, 30},  // ring 4
      {32, 20, 29, 32},  // ring 5
      {35, 20, 5, 5},    // ring 6: no burnt set
      {38, 20, 28, 31},  // ring 7
      {41, 20, 2, 2},    // ring 8: no action
  };
  // Step 9 reaches no object's grass; every object of rings 1..7 is acted on
  // already, and a second step changes a burnt set no further.
  for (const char* statements : {"VeverovoRocket(20, 20, 9, 0);",
                                 "VeverovoRocket(20, 20, 9, 0); VeverovoRocket(20, 20, 4, 0);",
                                 "for i := 1 to 10 do VeverovoRocket(20, 20, i, 0);"}) {
    Blast b;
    for (const Object& o : objects) b.object(o.x, o.y, o.set);
    b.steps(statements);
    for (const Object& o : objects) EXPECT_EQ(Blast::set_at(o.x, o.y), o.after) << statements << " at " << o.x << "," << o.y;
    EXPECT_TRUE(b.rig.reports().empty());
  }
  // One picture rebuild for each object burnt at the first step that burns.
  Blast b;
  for (const Object& o : objects) b.object(o.x, o.y, o.set);
  b.rig.view().calls.clear();  // the pictures of their creation
  b.steps("VeverovoRocket(20, 20, 1, 0);");
  std::vector<std::string> rebuilt;
  for (const std::string& c : b.rig.calls())
    if (c.starts_with("priprav_obrazky_prekazky")) rebuilt.push_back(c);
  EXPECT_EQ(rebuilt, (std::vector<std::string>{"priprav_obrazky_prekazky 14 20 33", "priprav_obrazky_prekazky 27 20 34",
                                               "priprav_obrazky_prekazky 20 11 30", "priprav_obrazky_prekazky 32 20 32",
                                               "priprav_obrazky_prekazky 38 20 31"}));
}

TEST(VeverovoRocketBuiltins, GrassOfARingIsLoweredAndShadedByItsOwnStepOnly) {
  // Hexes along the row of the centre (20, 20): offset 3 (d - 1) lies in ring d.
  struct Hex {
    std::int32_t x, ring, left;  // grass left of 127
    std::int32_t shade;          // -9: not checked (a draw rounds it)
  };
  const std::vector<Hex> hexes = {
      {20, 0, 127, 0},   // the centre: never touched
      {22, 1, 0, 3},     {23, 2, 27, 3}, {26, 3, 60, 3}, {29, 4, 83, -9}, {32, 5, 97, -9},
      {35, 6, 107, 2},   {38, 7, 114, -9}, {41, 8, 118, -9}, {44, 9, 121, -9}, {47, 10, 123, -9},
      {50, 11, 127, 0},  // outside the blast
  };
  for (const std::int32_t only : {3, 0}) {  // 0: all ten steps
    Blast b;
    for (const Hex& h : hexes) Blast::grass(h.x, 20);
    b.steps(only == 0 ? "for i := 1 to 10 do VeverovoRocket(20, 20, i, 0);"
                      : "VeverovoRocket(20, 20, " + std::to_string(only) + ", 0);");
    for (const Hex& h : hexes) {
      const bool hit = h.ring >= 1 && h.ring <= 10 && (only == 0 || only == h.ring);
      EXPECT_EQ(Blast::amount(h.x, 20), hit ? h.left : 127) << "step " << only << " ring " << h.ring;
      if (!hit) {
        EXPECT_EQ(Blast::centre(h.x, 20).odstin, 0) << "step " << only << " ring " << h.ring;
      } else if (h.shade != -9) {
        EXPECT_EQ(Blast::centre(h.x, 20).odstin, h.shade) << "step " << only << " ring " << h.ring;
      }
    }
  }
}

// ---- SendVeverovoRocket --------------------------------------------------------------

TEST(VeverovoRocketBuiltins, SendVeverovoRocketRegistersTheSpecialAttackAtAValidHex) {
  VelmRig rig;
  std::vector<simulation::tutok*> before;
  for (simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next) before.push_back(a);
  ASSERT_TRUE(rig.compile("var r; starting r := [SendVeverovoRocket(-1, 4), SendVeverovoRocket(9, 6),"
                          " SendVeverovoRocket(5, 999)];"))
      << rig.error();
  script::reset_runtime_errors();
  rig.run(1);
  EXPECT_EQ(rig.local("r"), "[0,1,0]");
  std::vector<const simulation::tutok*> added;
  for (simulation::tutok* a = simulation::utoky; a != nullptr; a = a->next)
    if (std::find(before.begin(), before.end(), a) == before.end()) added.push_back(a);
  ASSERT_EQ(added.size(), 1u);
  const simulation::tutok& a = *added[0];
  EXPECT_EQ(a.typ, 24);
  EXPECT_EQ(a.xh, 9);
  EXPECT_EQ(a.yh, 6);
  EXPECT_EQ(a.odkoho, nullptr);
  EXPECT_EQ(a.odkoho_cislo, -1);
  for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(a.sila[k], world::VeverovoExplosion_Damage[k]) << k;
  EXPECT_LE(a.cas, world::VeverovoExplosion_Duration);
  EXPECT_GE(a.cas, world::VeverovoExplosion_Duration - 1);
}

}  // namespace
