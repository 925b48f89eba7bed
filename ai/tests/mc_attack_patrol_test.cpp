// Attack and patrol commanders: the enemy ranking, the patrol map and its
// draws, and one assignment of each kind over a registry whose picture the
// test writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_attack.h"
#include "ai/umc_move.h"
#include "ai/umc_patrol.h"
#include "ai/umc_registry.h"
#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;
using world::TKQUnit;

// ---- Ranking -------------------------------------------------------------------------------

struct RankingCase {
  const char* name;
  // Target values in the order of the enemies. A -1 marks one that is not ready to fire, the same
  // value mc_attack_target_value gives for such an enemy.
  std::vector<double> values;
  // One unsuitability per value, in the same order. The reference stands at 100 and the others at
  // their percentage of it.
  std::vector<std::int32_t> expected;
};

TEST(McAttackRanking, UnsuitabilitiesScaleEveryValueToTheReference) {
  // The rows with a -1 show how the reference is found. With 40, 80, -1 the results 41 and 82 put
  // the reference near 97, a little above the best ready value; with a best of 10 the result 76
  // puts it near 13. Without a -1 the best value itself is the reference, so 25, 100, 50 come back
  // unchanged.
  const RankingCase cases[] = {
      {"a not-ready enemy becomes the reference above the best", {40, 80, -1}, {41, 82, 100}},
      {"equal values: the first is the reference", {50, 50}, {100, 100}},
      {"the best value is the reference", {25, 100, 50}, {25, 100, 50}},
      {"the last not-ready enemy is the reference", {-1, 10, -1}, {100, 76, 100}},
      {"only not-ready enemies", {-1, -1}, {100, 100}},
      {"one enemy", {7}, {100}},
      {"no enemy", {}, {}},
  };
  for (const RankingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole vectors checks the length too, so an empty input has to give an empty result
    // and not a lone 100.
    EXPECT_EQ(mc_attack_unsuitabilities(c.values), c.expected);
  }
}

struct ValueCase {
  const char* name;
  bool ready;
  std::int32_t health, defence, eff1, eff2, eff3;
  // Weights for eff1, eff2 and eff3 in that order. Where they are not all zero, the rows below let
  // them add up to 1.
  std::array<double, 3> w;
  double expected;
};

// The value is danger divided by fragility. Danger is the weighted sum of the three effects, and
// fragility is 1 / (health * defence) when the weights add up to 1. The last row gives danger 4 *
// 1 = 4 and fragility 1 / 1000, hence 4000; the two effects of 50 have weight 0 and do not count.
// Where no fragility can be formed the answer is the fixed 100, and an enemy that is not ready
// gives -1 whatever its other numbers are.
TEST(McAttackRanking, TargetValueIsDangerOverFragility) {
  const ValueCase cases[] = {
      {"not ready to fire", false, 1000, 10, 10, 20, 30, {0.5, 0.25, 0.25}, -1},
      {"no health", true, 0, 10, 10, 20, 30, {0.5, 0.25, 0.25}, 100},
      {"no defence", true, 1000, 0, 10, 20, 30, {0.5, 0.25, 0.25}, 100},
      {"no weights: no fragility", true, 1000, 10, 10, 20, 30, {0, 0, 0}, 100},
      {"no danger counts 1", true, 1000, 10, 0, 0, 0, {0.5, 0.25, 0.25}, 1},
      // danger 5 + 5 + 7.5, fragility 1 / 10000
      {"danger over fragility", true, 1000, 10, 10, 20, 30, {0.5, 0.25, 0.25}, 175000},
      {"weights of one class", true, 500, 2, 4, 50, 50, {1, 0, 0}, 4000},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The quotient passes through fractions such as 1 / 10000 that a double cannot hold exactly,
    // so the comparison allows a few units in the last place.
    EXPECT_DOUBLE_EQ(mc_attack_target_value(c.ready, c.health, c.defence, c.eff1, c.eff2, c.eff3, c.w),
                     c.expected);
  }
}

// ---- Patrol map ------------------------------------------------------------------------------

TEST(McPatrolMap, HexDigitsOfABytes) {
  // The patrol map is saved as text with two digits per byte, so small values need their leading
  // zero: 0 has to give 00 for the cells of a row to stay aligned.
  EXPECT_EQ(dec2hex(171), "AB");
  EXPECT_EQ(dec2hex(0), "00");
  EXPECT_EQ(dec2hex(255), "FF");
  EXPECT_EQ(hex2dec("ab"), 171);
  // Just the first two characters count. AB7 reads as AB = 171, which lets a caller hand over the
  // rest of a longer row.
  EXPECT_EQ(hex2dec("AB7"), 171);
  EXPECT_EQ(hex2dec("0f"), 15);
  // A character that is no hex digit and a text shorter than two characters both raise an
  // exception, which the load test for a damaged map row relies on.
  EXPECT_THROW(hex2dec("G1"), foundation::Exception);
  EXPECT_THROW(hex2dec("A"), foundation::Exception);
}

// How many steps the mission stream took from `before`.
int draws_since(std::uint32_t before) {
  // Seed 12 is the mission stream. The count comes from replaying RandStep from the snapshot until
  // the present seed is met, so the code under test needs no counter of its own.
  const std::uint32_t now = std::uint32_t(foundation::randomseeds[12]);
  // The replay gives up after 10000 steps and the function returns -1, which matches none of the
  // expected counts. An untouched stream is met at n = 0.
  for (int n = 0; n < 10000; ++n, before = foundation::RandStep(before))
    if (before == now) return n;
  return -1;
}

// Builds a map with its corner at (5, 6) and the same byte in each cell, stored row by row. A size
// of 0 by 0 gives an empty data vector.
world::tselection map_of(std::int32_t dx, std::int32_t dy, std::uint8_t fill) {
  world::tselection s;
  s.x0 = 5;
  s.y0 = 6;
  s.dx = dx;
  s.dy = dy;
  s.data.assign(std::size_t(dx * dy), fill);
  return s;
}

struct DrawCase {
  const char* name;
  std::uint8_t fill;
  int cell_draws;  // cells drawn until one is taken
};

// A cell is taken once its byte reaches a threshold that starts at 10 and falls by one with each
// sixth draw. A byte v below 10 is therefore taken at draw 6 * (10 - v): 9 at draw 6, 8 at draw
// 12, 1 at draw 54. At draw 60 the threshold is 0, so even a cell outside the area passes and the
// search ends.
TEST(McPatrolMap, ThresholdDropsAfterEverySixthDraw) {
  const DrawCase cases[] = {
      {"unseen for 12 refreshes: the first draw", 13, 1},
      {"byte 10: the first draw", 10, 1},
      {"byte 9: the sixth draw", 9, 6},
      {"byte 8: the twelfth draw", 8, 12},
      {"byte 1: the 54th draw", 1, 54},
      {"outside the area: the 60th draw takes it", 0, 60},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarting the generator gives each row the same stream, so a failing row does not depend on
    // the rows before it.
    foundation::init_rand(3);
    const world::tselection s = map_of(4, 3, c.fill);
    const std::uint32_t before = std::uint32_t(foundation::randomseeds[12]);
    const world::TPoint p = select_random_hex_sel(s);
    // A drawn cell costs two steps of the stream, so the row that takes the twelfth cell uses 24.
    EXPECT_EQ(draws_since(before), 2 * c.cell_draws);
    // The result is in map coordinates, not in cells of the selection: with the corner at (5, 6)
    // and a size of 4 by 3, x lies in 5 to 8 and y in 6 to 8.
    EXPECT_GE(p.x, 5);
    EXPECT_LT(p.x, 9);
    EXPECT_GE(p.y, 6);
    EXPECT_LT(p.y, 9);
  }
}

// select_random_hex_sel would accept a cell of byte 0 at its 60th draw, after 120 steps of the
// stream. pick_patrol_hex has to notice beforehand that no cell can be used, answer (-1, -1) and
// leave the stream where it was.
TEST(McPatrolMap, EmptyPatrolAreaMakesNoDrawAndNoHex) {
  zarn_testing::TestWorld w(30, 20, 4);
  const world::tselection empty_map = map_of(0, 0, 0);
  const world::tselection no_area_hex = map_of(6, 4, 0);
  // These bytes are not 0, so this map is refused for its position alone: its cells start at x =
  // 200 while the world is 30 wide.
  world::tselection off_map = map_of(3, 3, 5);
  off_map.x0 = 200;  // every cell beyond the map
  for (const world::tselection* s : std::vector<const world::tselection*>{&empty_map, &no_area_hex, &off_map}) {
    const std::uint32_t before = std::uint32_t(foundation::randomseeds[12]);
    EXPECT_EQ(pick_patrol_hex(*s), (world::TPoint{-1, -1}));
    EXPECT_EQ(draws_since(before), 0);
  }
}

TEST(McPatrolMap, CircleMapCoversTheHexesWithinItsRadius) {
  zarn_testing::TestWorld w(30, 20, 4);
  // A circle of radius 2 round (10, 10) needs a box of 5 by 5 cells. Cells of the box that lie
  // farther than 2 from the centre hold 0, the mark for outside the area.
  const auto sel = make_patrol_map(tareadef{areadef_circle, 0, 10, 10, 2});
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->dx, 5);
  EXPECT_EQ(sel->dy, 5);
  // Hexes inside start at 1, the value a hex also gets when it has just been seen, so a new map
  // counts its whole area as freshly visited.
  for (std::int32_t y = 0; y < sel->dy; ++y)
    for (std::int32_t x = 0; x < sel->dx; ++x)
      EXPECT_EQ(sel->data[std::size_t(y * sel->dx + x)],
                world::vzdalenost(sel->x0 + x, sel->y0 + y, 10, 10) <= 2 ? 1 : 0)
          << x << "," << y;

  // A circle wholly beyond the map still gives a selection, but one without cells. Callers have to
  // tell this from the null pointer returned when there is no area at all.
  const auto off = make_patrol_map(tareadef{areadef_circle, 0, 300, 300, 3});
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->dx, 0);
  EXPECT_EQ(off->dy, 0);
  EXPECT_TRUE(off->data.empty());
  EXPECT_EQ(make_patrol_map(tareadef{}), nullptr);
  EXPECT_EQ(make_patrol_map(tareadef{areadef_area, 9, 0, 0, 0}), nullptr);  // no such area
}

TEST(McPatrolMap, AgeingCountsRefreshesSinceTheHexWasSeen) {
  zarn_testing::TestWorld w(30, 20, 4);
  world::tselection s = map_of(4, 1, 0);
  // The four bytes cover the cases of ageing: 0 stays 0 because the hex is outside, 1 becomes 2,
  // 254 becomes 255, and 255 stays there instead of wrapping round to 0 and dropping out of the
  // area.
  s.data = {0, 1, 254, 255};
  const std::int32_t fog = 3;
  age_patrol_map(s, fog);
  EXPECT_EQ(s.data, (std::vector<std::uint8_t>{0, 2, 255, 255}));
  // The second cell lies at x = 5 + 1 and y = 6. Being seen sets its byte back to 1 instead of
  // raising it from 2 to 3.
  world::hexes[6][6].jakvidet[fog] = 1;  // the second cell is seen now
  age_patrol_map(s, fog);
  EXPECT_EQ(s.data, (std::vector<std::uint8_t>{0, 1, 255, 255}));
}

// ---- Assignments over a written registry picture ---------------------------------------------

// A list element [a, b].
void add_pair(tlist*& list, std::int32_t a, std::int32_t b) {
  // The new node goes to the front, so options added later come earlier in the list. listcount has
  // to match the two values of the inner list.
  tlist* node = new tlist;
  node->value.typ = vk_list;
  node->value.listval = ints({a, b});
  node->value.listcount = 2;
  node->next = list;
  list = node;
}

// A world in which sides 1 and 2 are enemies, with a live registry for side 1. Tests write the
// registry's list of enemies themselves through registered() and then call the tick of a commander
// directly, so no simulation has to run.
struct Game {
  zarn_testing::TestWorld w{40, 30, 9};
  zarn_testing::RecordingEvents events;
  std::int32_t regid = 0;
  TMcReg* reg = nullptr;
  Game() {
    world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
    regid = builtin_McRegistry(1, nullptr);
    reg = registry_of(regid);
    // The guarded circle of radius 4 round (20, 15) is where an attack wanders and what a patrol
    // turns into its map. A test that wants another area has to set it before it creates the
    // patrol.
    reg->area_to_guard = tareadef{areadef_circle, 0, 20, 15, 4};
  }
  // The destructor body runs before the members are destroyed, so the commanders are closed while
  // the world and the event recorder still exist.
  ~Game() { destroy_mcs(); }
  // The registry has just refreshed with these enemies registered.
  void registered(std::initializer_list<std::int32_t> enemies) {
    reg->nregunits = 0;
    // nregunits serves as the count and as the next free index, which is why it is set to 0 first.
    // An empty list leaves the registry without enemies.
    for (std::int32_t n : enemies) reg->regunits[std::size_t(reg->nregunits++)] = n;
    reg->refresh_index = 1;
  }
};

char first_task(const TKQUnit* u) { return u->ukol != nullptr ? u->ukol->druh : ' '; }

TEST(McAttackAssignment, WandersInTheGuardedAreaUntilAnEnemyIsRegistered) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  world::TKQHuman* b = g.w.human(1, 11, 10);
  tlist* units = ints({a->cislo, b->cislo});
  const std::int32_t id = builtin_McAttack(5, g.regid, nullptr, units);
  // The list stays with the caller: it is destroyed here although the commander goes on working
  // with its units.
  plist_destroy(units);
  ASSERT_GT(id, 0);
  g.registered({});
  // The low byte of an id is the slot of the commander. The tick takes the slot, while exist_mc
  // takes the whole id and so can tell a later commander in the same slot.
  McAttack(id & 255);
  for (const TKQUnit* u : {static_cast<TKQUnit*>(a), static_cast<TKQUnit*>(b)}) {
    ASSERT_EQ(first_task(u), 'a');
    EXPECT_LE(world::vzdalenost(u->ukol->cilxs, u->ukol->cilys, 20, 15), 4);
    EXPECT_TRUE(u->odhrace);
  }
  // An empty registry ends an attack once it has had enemies, but not on the first tick, when
  // nothing may have been registered yet.
  EXPECT_TRUE(exist_mc(id)) << "no end while starting";
  EXPECT_TRUE(g.events.raised.empty());
}

TEST(McAttackAssignment, RanksEnemiesAndSendsItsUnitsAtTheFirst) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  world::TKQHuman* e1 = g.w.human(2, 30, 10);
  world::TKQHuman* e2 = g.w.human(2, 31, 12);
  // Importance is the one thing set apart between the two enemies, so the difference in rank
  // checked below comes from it.
  e2->dulezitost = 12;
  tlist* units = ints({a->cislo});
  const std::int32_t id = builtin_McAttack(5, g.regid, nullptr, units);
  plist_destroy(units);
  g.registered({e1->cislo, e2->cislo});
  McAttack(id & 255);
  ASSERT_EQ(first_task(a), 'a');
  // The target is the hex of e1, the enemy with the lower unsuitability.
  EXPECT_EQ(a->ukol->cilxs, 30);
  EXPECT_EQ(a->ukol->cilys, 10);
  // Two like enemies rank alike; the person of importance 12 two higher.
  EXPECT_EQ(e2->Nevhodnost_cile[1] - e1->Nevhodnost_cile[1], 2);
  // Unsuitabilities are kept per side. Index 1 belongs to the commander's side, and the entry of
  // side 2 must stay untouched.
  EXPECT_EQ(e1->Nevhodnost_cile[2], 0) << "only the commander's side";

  // Every enemy gone: the end with the registry's id and the count of
  // usable units, the unsuitabilities cleared, the commander closed.
  g.registered({});
  McAttack(id & 255);
  EXPECT_TRUE(g.events.has({script::SE_McAttackDone, g.regid, 1}));
  EXPECT_FALSE(exist_mc(id));
  // Clearing sets the entry to -1 and not to 0, so an enemy without a rank differs from one ranked
  // 0.
  EXPECT_EQ(e1->Nevhodnost_cile[1], -1);
  EXPECT_EQ(e2->Nevhodnost_cile[1], -1);
  // The registry counts the attacks that use it, and a closing attack has to take itself off that
  // count.
  EXPECT_EQ(g.reg->nMcAttacks, 0);
}

TEST(McAttackAssignment, NoStopKeepsGoingAndLowFuelIsReportedEveryTime) {
  Game g;
  world::TKQVehicle* v = g.w.vehicle(1, 10, 10, 3);
  v->maxfuel = 100;
  // A fuel of 30 out of 100 is under the limit of 50 given in the options, and nothing refuels the
  // vehicle between the two ticks.
  v->fuel = 30;
  world::TKQHuman* e = g.w.human(2, 30, 10);
  tlist* units = ints({v->cislo});
  tlist* options = nullptr;
  add_pair(options, mc_out_of_fuel, 50);
  // A flag is a plain number in the list, while an option with a value is a nested pair. The
  // finished list reads mc_no_stop, [mc_out_of_fuel, 50].
  add_int_at_begin(options, mc_no_stop);
  const std::int32_t id = builtin_McAttack(5, g.regid, options, units);
  plist_destroy(units);
  plist_destroy(options);
  g.registered({e->cislo});
  McAttack(id & 255);
  g.registered({});
  McAttack(id & 255);
  // Two ticks give two reports: the commander does not remember that it has already named this
  // vehicle.
  EXPECT_EQ(g.events.count(script::SE_McAttackOutOfFuel), 2u);
  EXPECT_TRUE(g.events.has({script::SE_McAttackOutOfFuel, g.regid, v->cislo}));
  // The second tick found no enemy, which would end the attack without mc_no_stop.
  EXPECT_EQ(g.events.count(script::SE_McAttackDone), 0u);
  EXPECT_TRUE(exist_mc(id));
}

TEST(McAttackAssignment, RetreatingUnitsLeaveTheAttack) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  world::TKQHuman* hurt = g.w.human(1, 12, 10);
  hurt->health = 280;  // below the retreat limit of 300
  world::TKQHuman* e = g.w.human(2, 30, 10);
  tlist* units = ints({a->cislo, hurt->cislo});
  tlist* options = nullptr;
  add_pair(options, mc_retreat_lives_people, 300);
  // [mc_retreat_area_people, [3, 4, 2]]: a circle round (3, 4).
  tlist* circle = new tlist;
  circle->value.typ = vk_list;
  circle->value.listval = ints({3, 4, 2});
  circle->value.listcount = 3;
  tlist* area_option = new tlist;
  area_option->value.typ = vk_list;
  area_option->value.listval = ints({mc_retreat_area_people});
  // The circle becomes the second element of the option's inner list, after the key, so the option
  // counts 2 elements and the circle 3.
  area_option->value.listval->next = circle;
  area_option->value.listcount = 2;
  area_option->next = options;
  options = area_option;
  const std::int32_t id = builtin_McAttack(5, g.regid, options, units);
  plist_destroy(units);
  plist_destroy(options);
  g.registered({e->cislo});
  McAttack(id & 255);
  // The wounded unit gets a task of another kind, with the centre of the retreat circle as its
  // target, and the healthy one still goes for the enemy at x = 30.
  ASSERT_EQ(first_task(hurt), 'M');
  EXPECT_EQ(hurt->ukol->cilxs, 3);
  EXPECT_EQ(hurt->ukol->cilys, 4);
  ASSERT_EQ(first_task(a), 'a');
  EXPECT_EQ(a->ukol->cilxs, 30);
}

TEST(McAttackAssignment, VanishedRegistryEndsWithOwnIdAndMinusOne) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  tlist* units = ints({a->cislo});
  const std::int32_t id = builtin_McAttack(5, g.regid, nullptr, units);
  plist_destroy(units);
  // Adding 256 keeps the slot and changes the id, so the request names a registry that is not
  // there although its slot is in use.
  EXPECT_EQ(builtin_McAttack(5, g.regid + 256, nullptr, nullptr), -1) << "not a live registry";
  // The registry's slot taken over by a registry of a later id.
  mc[std::size_t(g.regid & 255)].id += 256;
  McAttack(id & 255);
  // The id is put back so that the fixture's teardown finds the registry as it was created. The
  // attack has already reacted during its tick.
  mc[std::size_t(g.regid & 255)].id -= 256;
  // With the registry gone the event cannot carry its id, so the attack gives its own id and -1 in
  // place of the count of units.
  EXPECT_TRUE(g.events.has({script::SE_McAttackDone, id, -1}));
  EXPECT_FALSE(exist_mc(id));
  EXPECT_EQ(a->macro, 0);
}

// A unit the commander holds but did not copy at its start (another side's,
// or one on no hex) leaves it like any other: by script or to a commander of
// higher priority, while the copy keeps the units it has.
TEST(McAttackPatrolUnits, AHeldUnitOutsideTheCopyLeavesWithoutAnError) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    bool other_side;  // else on no hex
    bool by_script;   // else taken by a commander of higher priority
  };
  const Case cases[] = {
      {"attack, other side, removed", mc_attack, true, true},
      {"attack, other side, taken", mc_attack, true, false},
      {"attack, on no hex, removed", mc_attack, false, true},
      {"patrol, other side, taken", mc_patrol, true, false},
      {"patrol, on no hex, removed", mc_patrol, false, true},
      {"patrol, on no hex, taken", mc_patrol, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Game g;
    world::TKQHuman* own = g.w.human(1, 10, 10);
    // A human made without coordinates stands on no hex.
    world::TKQHuman* odd = k.other_side ? g.w.human(2, 12, 10) : g.w.human(1);
    tlist* units = ints({own->cislo, odd->cislo});
    const std::int32_t id = k.kind == mc_attack ? builtin_McAttack(5, g.regid, nullptr, units)
                                                : builtin_McPatrol(5, g.regid, nullptr, units);
    plist_destroy(units);
    ASSERT_GT(id, 0);
    const std::int32_t slot = id & 255;
    // Both halves of the precondition are checked: the odd unit belongs to the commander through
    // macro, yet it is missing from the commander's own list.
    ASSERT_EQ(odd->macro, id);
    tlist** copy = k.kind == mc_attack ? &mc[std::size_t(slot)].att->units : &mc[std::size_t(slot)].pat->units;
    ASSERT_FALSE(is_in_plist(odd->cislo, *copy));
    std::int32_t taker = 0;
    if (k.by_script) {
      EXPECT_NO_THROW(EXPECT_TRUE(RemoveMcUnit(slot, odd->cislo, 0)));
      EXPECT_EQ(odd->macro, 0);
    } else {
      tlist* one = ints({odd->cislo});
      // The move commander has priority 9 against 5, which is what lets it take the unit away.
      EXPECT_NO_THROW(taker = builtin_McMove(9, one, nullptr, nullptr));
      plist_destroy(one);
      EXPECT_EQ(odd->macro, taker);
      // A unit that was taken stays known to its old commander as suspended, but can_use_unit
      // below refuses it there. A unit removed by script has macro 0 instead.
      EXPECT_TRUE(is_in_mc(slot, odd->cislo)) << "remembered in susp";
    }
    EXPECT_FALSE(can_use_unit(id, odd->cislo));
    EXPECT_TRUE(can_use_unit(id, own->cislo));
    EXPECT_TRUE(is_in_plist(own->cislo, *copy));
    // The list still has its one entry: dropping a unit that was not in it must not remove
    // another.
    EXPECT_EQ(plist_length(*copy), 1);
  }
}

TEST(McPatrolAssignment, IdleUnitsPatrolAndAnEnemyIsReportedEachRefresh) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  world::TKQHuman* b = g.w.human(1, 11, 10);
  world::TKQHuman* e = g.w.human(2, 30, 10);
  tlist* units = ints({a->cislo, b->cislo});
  tlist* options = ints({mc_pat_aggresive});
  const std::int32_t id = builtin_McPatrol(5, g.regid, options, units);
  plist_destroy(units);
  plist_destroy(options);
  // The map is made from the registry's area when the patrol is created, before its first tick.
  ASSERT_NE(mc[std::size_t(id & 255)].pat->sel, nullptr);
  g.registered({});
  McPatrol(id & 255);
  for (const TKQUnit* u : {static_cast<TKQUnit*>(a), static_cast<TKQUnit*>(b)}) {
    ASSERT_EQ(first_task(u), 'a');
    EXPECT_LE(world::vzdalenost(u->ukol->cilxs, u->ukol->cilys, 20, 15), 4);
  }
  // Without its old task the unit is idle, so a new task after the next ticks could come from the
  // patrol alone.
  simulation::destroy_unit_tasks(a);
  g.registered({e->cislo});
  McPatrol(id & 255);
  McPatrol(id & 255);
  // Both ticks see the same refreshed registry, and each reports the enemy anew.
  EXPECT_EQ(g.events.count(script::SE_McPatrolSeesEnemy), 2u);
  EXPECT_TRUE(g.events.has({script::SE_McPatrolSeesEnemy, g.regid, e->cislo}));
  EXPECT_EQ(first_task(a), ' ') << "no patrolling while an enemy is registered";
}

TEST(McPatrolAssignment, CircleOffTheMapLeavesThePatrolIdleWithoutDraws) {
  Game g;
  g.reg->area_to_guard = tareadef{areadef_circle, 0, 400, 300, 3};
  world::TKQHuman* a = g.w.human(1, 10, 10);
  tlist* units = ints({a->cislo});
  const std::int32_t id = builtin_McPatrol(5, g.regid, nullptr, units);
  plist_destroy(units);
  g.registered({});
  // The snapshot is taken after the patrol was created, so it measures the tick alone.
  const std::uint32_t before = std::uint32_t(foundation::randomseeds[12]);
  McPatrol(id & 255);
  EXPECT_EQ(draws_since(before), 0);
  EXPECT_EQ(first_task(a), ' ');
}

// ---- Save and load -----------------------------------------------------------------------------

std::string saved(void (*save)(std::int32_t), std::int32_t slot) {
  foundation::openwr_memory("mc");
  save(slot);
  // The save function writes the contents of the block without its end mark. The loader needs the
  // mark to know where to stop.
  foundation::wrc(kw_END_OF_SPECS);
  foundation::closewr();
  return foundation::stream_output();
}

TEST(McAttackSave, BlockReadsBackToTheSameBlock) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  world::TKQHuman* e = g.w.human(2, 30, 10);
  tlist* units = ints({a->cislo});
  tlist* options = ints({mc_murder});
  add_pair(options, mc_out_of_fuel, 40);
  const std::int32_t id = builtin_McAttack(5, g.regid, options, units);
  plist_destroy(units);
  plist_destroy(options);
  g.registered({e->cislo});
  // One tick before saving moves the attack past its start and fills prevunits, so the block holds
  // more than the initial values.
  McAttack(id & 255);
  const std::string text = saved(Save_McAttack, id & 255);
  foundation::openrd_memory("mc", text);
  TMcAttack* loaded = Load_McAttack(id & 255);
  foundation::closerd();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Registry, g.reg);
  EXPECT_TRUE(loaded->murder);
  EXPECT_FALSE(loaded->starting);
  EXPECT_EQ(loaded->out_of_fuel, 40);
  EXPECT_EQ(plist_length(loaded->prevunits), 1);
  // Saving works on a slot, so the loaded block is put into the slot for a moment and then swapped
  // out again. The original is back in place when the fixture closes its commanders.
  std::swap(mc[std::size_t(id & 255)].att, loaded);
  EXPECT_EQ(saved(Save_McAttack, id & 255), text);
  std::swap(mc[std::size_t(id & 255)].att, loaded);
  // The registry belongs to its own commander and the loaded block merely points to it. The two
  // unit lists are the block's own and are freed here by hand.
  loaded->Registry = nullptr;
  plist_destroy(loaded->units);
  plist_destroy(loaded->prevunits);
  delete loaded;
}

TEST(McPatrolSave, BlockWithItsMapReadsBackToTheSameBlock) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  tlist* units = ints({a->cislo});
  const std::int32_t id = builtin_McPatrol(5, g.regid, nullptr, units);
  plist_destroy(units);
  // 171 is written as AB, a pair of letters that can be searched for in the saved text.
  mc[std::size_t(id & 255)].pat->sel->data[3] = 171;
  const std::string text = saved(Save_McPatrol, id & 255);
  EXPECT_NE(text.find("AB"), std::string::npos);
  foundation::openrd_memory("mc", text);
  TMcPatrol* loaded = Load_McPatrol(id & 255);
  foundation::closerd();
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->sel, nullptr);
  EXPECT_EQ(loaded->sel->data, mc[std::size_t(id & 255)].pat->sel->data);
  std::swap(mc[std::size_t(id & 255)].pat, loaded);
  EXPECT_EQ(saved(Save_McPatrol, id & 255), text);
  std::swap(mc[std::size_t(id & 255)].pat, loaded);
  plist_destroy(loaded->units);
  delete loaded;
}

// The aggressive-move flag is kept, so a loaded patrol moves as before; a
// patrol without it writes the block as before.
TEST(McPatrolSave, KeepsTheAggressiveFlag) {
  Game g;
  world::TKQHuman* a = g.w.human(1, 10, 10);
  tlist* units = ints({a->cislo});
  const std::int32_t id = builtin_McPatrol(5, g.regid, nullptr, units);
  plist_destroy(units);
  TMcPatrol* pat = mc[std::size_t(id & 255)].pat;
  // The keyword is written just when the flag is set, so its absence on loading means a patrol
  // without it.
  EXPECT_EQ(saved(Save_McPatrol, id & 255).find("AGGRESSIVITY"), std::string::npos);
  pat->agressive = true;
  const std::string text = saved(Save_McPatrol, id & 255);
  foundation::openrd_memory("mc", text);
  TMcPatrol* loaded = Load_McPatrol(id & 255);
  foundation::closerd();
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->agressive);
  plist_destroy(loaded->units);
  delete loaded;
}

TEST(McPatrolSave, DamagedMapRowIsALoadError) {
  // A map row takes two hex digits per cell. After AB the second cell is left with a single X,
  // which is too short and no hex digit.
  foundation::openrd_memory("mc", "AREAS 0 0 2 1 ABX END_OF_AREAS END_OF_SPECS");
  EXPECT_THROW(Load_McPatrol(0), foundation::Exception);
  foundation::closerd();
}

}  // namespace
