// Move and registry commanders in games of the real rules (testing/scenario.h):
// started as a mission script starts them, judged by where the units end
// and what the commanders report, each game played twice with the same
// checksum sequence and the same reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_move.h"
#include "ai/umc_registry.h"
#include "simulation/umikrotasks.h"
#include "script/velm_events.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;
using world::TKQUnit;
using zarn_testing::Scenario;

struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> events;  // the commanders' reports
  std::vector<std::vector<std::int32_t>> where;   // per unit: x, y, macro, inside (0/1)
  bool operator==(const Outcome&) const = default;
};

std::vector<std::vector<std::int32_t>> commander_events(const zarn_testing::RecordingEvents& e) {
  std::vector<std::vector<std::int32_t>> r;
  for (const auto& v : e.raised)
    if (v[0] == script::SE_McDone || v[0] == script::SE_McRegistryResultChanges) r.push_back(v);
  return r;
}

std::vector<std::int32_t> where(std::int32_t number) {
  const TKQUnit* u = world::unit_by_number(number);
  if (u == nullptr) return {-1};
  const world::TKQHuman* h = world::as_human(u);
  return {u->xs, u->ys, u->macro, h != nullptr && h->jeuvnitr != nullptr ? 1 : 0};
}

// Three people walk two waypoints; the last waypoint is past an empty car,
// which the group's first person is sent to board when the car stands in
// the group's way.
Outcome move_game(bool board) {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 60, .height = 40, .seed = 61, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 1 at 8,10 class 1\n"
      "human 1 at 8,12 class 1\n"
      "human 1 at 9,14 class 3\n"
      "vehicle 1 at 24,14 chassis 1 engine 1 control 1 weapon 3\n");
  std::vector<std::int32_t> numbers;
  for (const TKQUnit* x : u) numbers.push_back(x->cislo);
  Lists l;
  game.run(2);
  const std::int32_t id =
      builtin_McMove(10, l.ints({u[0]->cislo, u[1]->cislo, u[2]->cislo}), nullptr, l.lists({{20, 12}, {44, 22}}));
  if (board) {
    // The first person meets the car standing firm in the way.
    game.run_until([&] { return world::vzdalenost(u[0]->xs, u[0]->ys, 24, 14) <= 4; }, 400);
    u[3]->zavazeni = 4;
    mc_move_reaguj_na_zavazeni(id, *u[0], *u[3]);
  }
  if (board) {
    // The car belongs to the group while its boarder is on the way, and
    // the boarder gets in.
    o.events.push_back({exist_mc(id), u[3]->macro == id, is_in_mc(id & 255, u[3]->cislo),
                        ma_ukol_cilobj('E', *u[0], u[3])});
    const world::TKQVehicle* car = world::as_vehicle(u[3]);
    std::int32_t ticks = 0;
    const bool boarded = game.run_until([&] { return ++ticks, car->driver == u[0]; }, 600);
    o.events.push_back({exist_mc(id), boarded, u[3]->macro == id, is_in_mc(id & 255, u[3]->cislo)});
    game.run(600 - ticks);
    close_mc(id);  // releases the car like every other unit
  } else {
    game.run_until([&] { return !exist_mc(id); }, 3000);
  }
  game.run(5);
  o.sums = game.sums();
  for (const auto& e : commander_events(events)) o.events.push_back(e);
  for (const std::int32_t n : numbers) o.where.push_back(where(n));
  destroy_mcs();
  return o;
}

TEST(McScenario, MoveCommanderLeadsItsGroupAlongTheWaypoints) {
  const Outcome a = move_game(false);
  ASSERT_FALSE(a.events.empty());
  EXPECT_EQ(a.events.back()[0], script::SE_McDone);
  EXPECT_EQ(a.events.back()[2], mc_done_no_people);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(world::vzdalenost(a.where[i][0], a.where[i][1], 44, 22), 3);  // arrived
    EXPECT_EQ(a.where[i][2], 0);                                           // released
  }
  EXPECT_EQ(a.where[3][0], 24);  // the car was left alone
  EXPECT_EQ(move_game(false), a);
}

TEST(McScenario, MoveCommanderSendsABoarderToAnEmptyVehicleInItsWay) {
  const Outcome a = move_game(true);
  ASSERT_FALSE(a.events.empty());
  // Still leading, the car held by the commander, in the group, and the
  // first person's first task to board it.
  ASSERT_GE(a.events.size(), 2u);
  EXPECT_EQ(a.events[0], (std::vector<std::int32_t>{1, 1, 1, 1}));
  // Then the boarder drives the car, which stays the commander's.
  EXPECT_EQ(a.events[1], (std::vector<std::int32_t>{1, 1, 1, 1}));
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(world::vzdalenost(a.where[i][0], a.where[i][1], 44, 22), 3);  // the others arrived
  }
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(a.where[i][2], 0) << i;  // all released at the close
  EXPECT_EQ(move_game(true), a);
}

// Two soldiers of side 2 walk, one after the other, into the area that
// side 1's registry guards (registering without regard to sight, so that
// no side-1 soldier needs to watch and fight).
Outcome registry_game(std::int32_t* strength) {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 60, .height = 40, .seed = 71, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 2 at 52,18 class 1 nation 2\n"
      "human 2 at 52,22 class 1 nation 2\n");
  std::vector<std::int32_t> numbers;
  for (const TKQUnit* x : u) numbers.push_back(x->cislo);
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  Lists l;
  const std::int32_t id = builtin_McRegistry(1, l.lists({{mc_reg_refresh_time, 10}}));
  builtin_McRegistryChangeOptions(id, l.ints({mc_reg_ignore_fog}));
  mc[std::size_t(id & 255)].reg->area_to_guard = tareadef{areadef_circle, 0, 36, 20, 6};
  game.order(5, '>', 'M', {u[0]->cislo}, zarn_testing::TestWorld::to_hex(37, 19));
  game.order(60, '>', 'M', {u[1]->cislo}, zarn_testing::TestWorld::to_hex(37, 21));
  game.run(600);
  if (const TMcReg* r = registry_of(id); r != nullptr && strength != nullptr) {
    tsila s;
    for (std::int32_t k = 0; k < r->nregunits; ++k) pridej_silu_jednotky(s, *world::jednotky[r->regunits[std::size_t(k)]]);
    *strength = s.c;
  }
  o.sums = game.sums();
  o.events = commander_events(events);
  for (const std::int32_t n : numbers) o.where.push_back(where(n));
  destroy_mcs();
  return o;
}

TEST(McScenario, RegistryRegistersEnemiesEnteringItsAreaAndReportsTheirStrength) {
  std::int32_t strength = -1;
  const Outcome a = registry_game(&strength);
  // The first report comes when the first enemy is seen inside the area;
  // the reports end with both registered.
  ASSERT_GE(a.events.size(), 1u);
  for (const auto& e : a.events) EXPECT_EQ(e[0], script::SE_McRegistryResultChanges);
  EXPECT_EQ(a.events.front()[2], 1) << "one enemy first";
  const auto& last = a.events.back();
  EXPECT_EQ(last[2], 2);
  EXPECT_GT(last[3], 0);
  EXPECT_EQ(last[3], strength) << "the reported strength is the sum of the registered enemies'";
  EXPECT_EQ(registry_game(nullptr), a);
}

}  // namespace
