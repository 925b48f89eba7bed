// The defend commander: its grouping, trip and strength rules as tables, its
// options, games of the real rules (testing/scenario.h) in which it mans a
// vehicle, a pillbox and an earthwork against registered enemies, played
// twice with the same checksum sequence, and its save round trip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_defend.h"
#include "ai/umc_registry.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using zarn_testing::Scenario;

TEST(McDefendRules, PeopleAreGroupedByClass) {
  struct Case {
    std::int32_t cls, group;
  } cases[] = {{1, 1}, {5, 2}, {8, 2}, {9, 2}, {3, 3}, {2, 4}, {4, 4},
               {11, 5}, {15, 5}, {12, 6}, {16, 6}, {17, 6}, {13, 0}, {14, 0}, {0, 0}, {6, 0}};
  for (const Case& c : cases) EXPECT_EQ(defend_group(c.cls), c.group) << "class " << c.cls;
}

TEST(McDefendRules, TripTakesTheCheapestWayAndWalkersAlwaysWalk) {
  struct Case {
    const char* what;
    std::int32_t speed, vehicle_speed;
    bool in_vehicle, building;
    std::int32_t pt, pb, bt;
    std::int32_t time, way;
  } cases[] = {
      {"walker, no building", 10, 0, false, false, 20, 0, 0, 200, 0},
      {"walker ignores a vehicle speed", 10, 130, false, false, 20, 0, 0, 200, 0},
      {"walker by a building", 10, 0, false, true, 30, 10, 10, 200, 0},
      {"rider drives all the way", 10, 26, true, false, 20, 0, 0, 150, 2},
      {"slow vehicle: walking wins", 10, 13, true, true, 30, 10, 10, 200, 0},
      {"fast vehicle: drives both legs", 10, 130, true, true, 30, 10, 10, 120, 2},
      {"drives to the building, walks the rest", 10, 26, true, true, 40, 40, 2, 270, 1},
      {"vehicle that cannot move", 10, 0, true, false, 20, 0, 0, 200, 0},
      {"person who cannot move is not a division by zero", 0, 0, false, false, 3, 0, 0, 300, 0},
  };
  for (const Case& c : cases) {
    const TripCosts r = trip_costs(c.speed, c.vehicle_speed, c.in_vehicle, c.building, c.pt, c.pb, c.bt);
    EXPECT_EQ(r.time, c.time) << c.what;
    EXPECT_EQ(r.way, c.way) << c.what;
  }
}

TEST(McDefendRules, EnoughOnlyAboveTheWantedAdvantage) {
  struct Case {
    std::int32_t mine, theirs, advantage;
    bool enough;
  } cases[] = {{200, 100, 200, false}, {201, 100, 200, true}, {100, 100, 99, true}, {100, 100, 100, false},
               {0, 100, 0, false}, {5, 0, 200, true}};
  for (const Case& c : cases) {
    tsila mine, theirs;
    pricti_silu(mine, 1, {c.mine, 0, 0});
    pricti_silu(theirs, 1, {c.theirs, 0, 0});
    EXPECT_EQ(defend_enough(mine, theirs, c.advantage), c.enough) << c.mine << " vs " << c.theirs;
  }
}

TEST(McDefendRules, OptionsSetTheirFieldsAndIgnoreTheRest) {
  Lists l;
  TMcDefend d;
  McDefend_options(d, l.lists({{mc_def_advantage, 300}, {mc_retreat_lives_people, 400}, {mc_retreat_lives_vehicles},
                               {mc_def_change_to_soldiers, 0}, {mc_out_of_fuel, 5}}));
  EXPECT_EQ(d.advantage, 300);
  EXPECT_EQ(d.retreat_lives_people, 400);
  EXPECT_EQ(d.retreat_lives_vehicles, 250) << "a list option without its value";
  EXPECT_TRUE(d.change_to_soldiers) << "a flag given as a list";
  McDefend_options(d, l.ints({-mc_def_change_to_soldiers, -mc_def_change_to_mechanics, 9}));
  EXPECT_FALSE(d.change_to_soldiers);
  EXPECT_FALSE(d.change_to_mechanics);
  McDefend_options(d, l.ints({mc_def_change_to_mechanics}));
  EXPECT_TRUE(d.change_to_mechanics);
}

// Side 1 holds an unarmed pillbox (no reach) and a car without
// driver; a soldier and a mechanic stand free.  Two soldiers of side 2 stand
// in the area that side 1's registry guards.  The defend commander sends the
// mechanic to board the car and the soldier against the enemy.
struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> events;
  bool mechanic_sent_to_car = false;
  bool operator==(const Outcome&) const = default;
};

Outcome defend_game() {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 60, .height = 40, .seed = 83, .relief = 0});
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 30,20 type 31\n"
      "human 1 at 22,18 class 1\n"
      "vehicle 1 at 24,26 chassis 1 engine 1 control 1 weapon 3\n"
      "human 1 at 20,26 class 3\n"
      "human 2 at 39,19 class 1 nation 2\n"
      "human 2 at 39,21 class 1 nation 2\n");
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  Lists l;
  const std::int32_t reg = builtin_McRegistry(1, l.lists({{mc_reg_refresh_time, 20}}));
  builtin_McRegistryChangeOptions(reg, l.ints({mc_reg_ignore_fog}));
  mc[std::size_t(reg & 255)].reg->area_to_guard = tareadef{areadef_circle, 0, 39, 20, 4};
  const std::int32_t id = builtin_McDefend(10, reg, l.lists({{mc_def_advantage, 100000}}),
                                           l.ints({u[0]->cislo, u[1]->cislo, u[2]->cislo, u[3]->cislo}));
  EXPECT_GT(id, 0);
  std::vector<std::int32_t> n;
  for (const TKQUnit* x : u) n.push_back(x->cislo);
  game.run(300);
  const TKQUnit* mech = world::unit_by_number(n[3]);
  // The mechanic was sent to the car and drives it for the commander.
  const world::TKQVehicle* car = world::as_vehicle(world::unit_by_number(n[2]));
  o.mechanic_sent_to_car = mech != nullptr && car != nullptr && car->driver == mech && car->macro == id;
  o.sums = game.sums();
  for (const auto& e : events.raised)
    if (e[0] == script::SE_McDefendTakesUnit || e[0] == script::SE_McDefendReturnsUnit || e[0] == script::SE_McDone)
      o.events.push_back(e);
  destroy_mcs();
  return o;
}

TEST(McDefendScenario, DefendCommanderMansABunkerAndAVehicleAgainstRegisteredEnemies) {
  const Outcome a = defend_game();
  EXPECT_TRUE(a.mechanic_sent_to_car);
  // The first pass takes the mechanic for the car, then the soldier, whom
  // nothing better needs, against the enemy.
  ASSERT_GE(a.events.size(), 2u);
  EXPECT_EQ(a.events[0], (std::vector<std::int32_t>{script::SE_McDefendTakesUnit, 1, 4}));
  EXPECT_EQ(a.events[1], (std::vector<std::int32_t>{script::SE_McDefendTakesUnit, 1, 2}));
  EXPECT_EQ(defend_game(), a);
}

// The commander table written with save_mc_commands.
std::string saved_table() {
  foundation::SaveLoadUtils.bin = false;
  foundation::openwr_memory("mc.txt");
  save_mc_commands();
  foundation::closewr();
  return foundation::stream_output();
}

// Frees every record of the table without touching the units (they keep
// their commander marks) and reads the table back from `text`.
void reload_table(const std::string& text) {
  for (std::int32_t s = 0; s < nmc; ++s)
    if (mc[std::size_t(s)].typ == mc_defend) DestroyMcDefend(s);
  for (std::int32_t s = 0; s < nmc; ++s) {
    if (mc[std::size_t(s)].typ == mc_registry) DestroyMcRegistry(s);
    erase_mc(s);
  }
  nmc = 0;
  act_mc = -1;
  foundation::openrd_memory("mc.txt", text);
  ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
  load_mc_commands();
  foundation::closerd();
}

// Side 1 holds a base with power: a pillbox armed with a repeater and an
// earthwork, both empty, and two soldiers standing free behind them.  Two
// soldiers of side 2 walk into the area that side 1's registry guards.  The
// defend commander sends the nearer soldier into the pillbox and, wanting
// more strength, the other into the earthwork; both fortifications fire at
// the intruders.  With `save_at` >= 0 the commander table is saved after
// that tick and read back into a clean table before the game goes on.
struct FortOutcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> events;
  std::int32_t bunker_manned_at = 0, breastwork_manned_at = 0;
  std::int32_t bunker_fired_at = 0, breastwork_fired_at = 0;
  std::vector<std::int32_t> enemy_health;
  bool operator==(const FortOutcome&) const = default;
};

FortOutcome fortification_game(std::int32_t save_at) {
  zarn_testing::RecordingEvents events;
  FortOutcome o;
  Scenario game({.width = 60, .height = 40, .seed = 89, .relief = 0});
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 12,20 type 1\n"   // 0 stockade: the base
      "stock 1 cans 500 oil 200\n"
      "building 1 at 12,12 type 26\n"  // 1 sun collector: power for the pillbox
      "building 1 at 22,18 type 31\n"  // 2 pillbox
      "building 1 at 22,24 type 30\n"  // 3 earthwork
      "human 1 at 17,19 class 1\n"     // 4 soldier nearer the pillbox
      "human 1 at 16,24 class 1\n"     // 5 soldier
      "human 2 at 50,18 class 1 nation 2\n"
      "human 2 at 50,24 class 1 nation 2\n");
  std::vector<std::int32_t> n;
  for (const TKQUnit* x : u) n.push_back(x->cislo);
  world::ChangeWeapon(u[2], 2, false);  // a repeater
  EXPECT_GT(u[2]->max_dosah_utoku, 0) << "an armed pillbox has a reach while empty";
  EXPECT_EQ(u[3]->max_dosah_utoku, 0) << "an earthwork shoots only with the weapon of the person inside";
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  game.order(5, '>', 'M', {n[6]}, zarn_testing::TestWorld::to_hex(29, 19));
  game.order(5, '>', 'M', {n[7]}, zarn_testing::TestWorld::to_hex(29, 23));
  Lists l;
  const std::int32_t reg = builtin_McRegistry(1, l.lists({{mc_reg_refresh_time, 20}}));
  builtin_McRegistryChangeOptions(reg, l.ints({mc_reg_ignore_fog}));
  mc[std::size_t(reg & 255)].reg->area_to_guard = tareadef{areadef_circle, 0, 30, 21, 6};
  const std::int32_t id = builtin_McDefend(10, reg, l.lists({{mc_def_advantage, 100000}}),
                                           l.ints({n[2], n[3], n[4], n[5]}));
  EXPECT_GT(id, 0);
  const auto bunker = [&] { return world::as_building(world::unit_by_number(n[2])); };
  const auto breastwork = [&] { return world::as_building(world::unit_by_number(n[3])); };
  for (std::int32_t t = 1; t <= 600; ++t) {
    game.run(1);
    if (t == save_at) {
      const std::string text = saved_table();
      reload_table(text);
      EXPECT_EQ(saved_table(), text) << "the table reads back to the same state";
    }
    const TKQBuilding* b = bunker();
    const TKQBuilding* w = breastwork();
    if (b == nullptr || w == nullptr) continue;
    const auto inside = [&](const TKQBuilding& f) {
      return f.nuvnitr > 0 && (f.uvnitr[1] == world::unit_by_number(n[4]) || f.uvnitr[1] == world::unit_by_number(n[5]));
    };
    if (o.bunker_manned_at == 0 && inside(*b)) o.bunker_manned_at = t;
    if (o.breastwork_manned_at == 0 && inside(*w)) o.breastwork_manned_at = t;
    if (o.bunker_fired_at == 0 && inside(*b) && b->AttackTarget != nullptr) o.bunker_fired_at = t;
    if (o.breastwork_fired_at == 0 && inside(*w) && w->uvnitr[1]->AttackTarget != nullptr)
      o.breastwork_fired_at = t;
  }
  for (std::size_t i : {std::size_t(6), std::size_t(7)}) {
    const TKQUnit* e = world::unit_by_number(n[i]);
    o.enemy_health.push_back(e != nullptr && e->placed ? e->health : 0);
  }
  o.sums = game.sums();
  for (const auto& e : events.raised)
    if (e[0] == script::SE_McDefendTakesUnit || e[0] == script::SE_McDefendReturnsUnit || e[0] == script::SE_McDone)
      o.events.push_back(e);
  destroy_mcs();
  return o;
}

TEST(McDefendScenario, SoldiersManAnEmptyPillboxAndAnEarthworkAndFireFromThem) {
  const FortOutcome a = fortification_game(-1);
  EXPECT_GT(a.bunker_manned_at, 0) << "a soldier entered the pillbox";
  EXPECT_GT(a.breastwork_manned_at, 0) << "a soldier entered the earthwork";
  EXPECT_GT(a.bunker_fired_at, a.bunker_manned_at - 1) << "the manned pillbox took aim";
  EXPECT_GT(a.breastwork_fired_at, a.breastwork_manned_at - 1) << "the soldier in the earthwork took aim";
  EXPECT_GT(a.bunker_fired_at, 0);
  EXPECT_GT(a.breastwork_fired_at, 0);
  for (std::int32_t h : a.enemy_health) EXPECT_LT(h, 1000) << "the intruders were hit";
  ASSERT_GE(a.events.size(), 2u);
  EXPECT_EQ(a.events[0][0], script::SE_McDefendTakesUnit);
  EXPECT_EQ(a.events[1][0], script::SE_McDefendTakesUnit);
  EXPECT_EQ(fortification_game(-1), a);
}

TEST(McDefendSave, TableSavedAndReadBackPlaysOnTheSame) {
  const FortOutcome straight = fortification_game(-1);
  ASSERT_GT(straight.bunker_manned_at, 0);
  // Once in the middle of the first assignment's walk, once with both manned.
  for (std::int32_t at : {straight.bunker_manned_at - 20, straight.breastwork_manned_at + 40}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(fortification_game(at), straight);
  }
}

}  // namespace
