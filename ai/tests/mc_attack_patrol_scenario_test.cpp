// Attack and patrol commanders in games of the real rules (testing/scenario.h),
// started as a mission script starts them under a registry, judged by what
// becomes of the enemies and what the commanders report, each game played
// twice with the same checksum sequence and the same reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_attack.h"
#include "ai/umc_patrol.h"
#include "ai/umc_registry.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;
using world::TKQUnit;
using zarn_testing::Scenario;

// Each game function builds a seeded scenario, makes sides 1 and 2 enemies, starts a registry with
// an area to guard and then a commander that is given the registry's id. Once the game has been
// played, checksums, filtered reports and one survival flag per unit are packed into an Outcome.
// The tests check one Outcome against what should have happened, then play the game again and
// compare with the defaulted equality, so a single differing checksum, report or flag fails them.
// Commanders and attitudes live outside the scenario object, which is why each game sets its
// attitudes itself and ends with destroy_mcs.
struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> events;  // the commanders' reports
  std::vector<std::int32_t> alive;                // per unit: 1 while it exists
  bool operator==(const Outcome&) const = default;
};

// Keeps the order in which events were raised, so front() and back() in the tests are the earliest
// and latest commander reports.
std::vector<std::vector<std::int32_t>> commander_events(const zarn_testing::RecordingEvents& e) {
  std::vector<std::vector<std::int32_t>> r;
  for (const auto& v : e.raised)
    if (v[0] == script::SE_McDone || v[0] == script::SE_McAttackDone || v[0] == script::SE_McPatrolSeesEnemy ||
        v[0] == script::SE_McAttackOutOfFuel || v[0] == script::SE_McPatrolOutOfFuel)
      r.push_back(v);
  return r;
}

// Four soldiers of side 1 under an attack commander; two soldiers of side 2
// stand inside the area that side 1's registry guards, in sight.
Outcome attack_game() {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 50, .height = 30, .seed = 83, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 1 at 14,14 class 1 skill 8\n"
      "human 1 at 14,16 class 1 skill 8\n"
      "human 1 at 15,15 class 1 skill 8\n"
      "human 1 at 13,15 class 1 skill 8\n"
      "human 2 at 24,14 class 1 nation 2 skill 2\n"
      "human 2 at 25,16 class 1 nation 2 skill 2\n");
  // Numbers are taken before play because a unit may be gone by the end; the survival check looks
  // each one up again instead of following its old pointer.
  std::vector<std::int32_t> numbers;
  for (const TKQUnit* x : u) numbers.push_back(x->cislo);
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  tlist* options = nullptr;
  const std::int32_t regid = builtin_McRegistry(1, options);
  TMcReg* reg = registry_of(regid);
  reg->refresh_time = 10;
  reg->area_to_guard = tareadef{areadef_circle, 0, 22, 15, 8};
  reg->ignore_fog = true;
  tlist* units = ints({u[0]->cislo, u[1]->cislo, u[2]->cislo, u[3]->cislo});
  const std::int32_t id = builtin_McAttack(5, regid, nullptr, units);
  plist_destroy(units);
  // Waits until the commander no longer exists, with 3000 as the cap. The five further steps are
  // part of the compared checksums too.
  game.run_until([&] { return !exist_mc(id); }, 3000);
  game.run(5);
  o.sums = game.sums();
  o.events = commander_events(events);
  for (std::int32_t n : numbers) {
    const TKQUnit* x = world::unit_by_number(n);
    // Stricter than the patrol game's flag: a unit that can still be found but whose health is at
    // or below hranice_umirani counts as 0.
    o.alive.push_back(x != nullptr && x->health > world::hranice_umirani ? 1 : 0);
  }
  destroy_mcs();
  return o;
}

TEST(McAttackScenario, AttackCommanderRanksRegisteredEnemiesAndDestroysThem) {
  const Outcome a = attack_game();
  ASSERT_FALSE(a.events.empty());
  const auto& last = a.events.back();
  EXPECT_EQ(last[0], script::SE_McAttackDone);
  EXPECT_GT(last[2], 0) << "units of its own left";
  // Flags follow the order of the lines given to game.add, so 4 and 5 are the two side 2 soldiers;
  // as each flag is 0 or 1, the sum is 0 only if both are.
  EXPECT_EQ(a.alive[4] + a.alive[5], 0) << "both enemies destroyed";
  EXPECT_EQ(last[1], 256) << "the registry's id";
  // Reports carry the registry's id, so the second game must also be handed the same id to compare
  // equal.
  EXPECT_EQ(attack_game(), a);
}

// Two soldiers of side 1 patrol the area that side 1's registry guards; a
// soldier of side 2 walks into it later.
Outcome patrol_game(std::vector<std::int32_t>* patrol_hexes) {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 50, .height = 30, .seed = 91, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 1 at 20,14 class 1\n"
      "human 1 at 20,16 class 1\n"
      "human 2 at 46,15 class 1 nation 2\n");
  std::vector<std::int32_t> numbers;
  for (const TKQUnit* x : u) numbers.push_back(x->cislo);
  world::attitudes[1][2] = world::attitudes[2][1] = world::attitude_enemy;
  const std::int32_t regid = builtin_McRegistry(1, nullptr);
  TMcReg* reg = registry_of(regid);
  reg->refresh_time = 10;
  reg->area_to_guard = tareadef{areadef_circle, 0, 22, 15, 7};
  tlist* units = ints({u[0]->cislo, u[1]->cislo});
  const std::int32_t id = builtin_McPatrol(5, regid, nullptr, units);
  plist_destroy(units);
  // The march goes from 46,15, well outside the circle of radius 7 around 22,15, to 24,15, two
  // hexes from its centre.
  game.order(400, '>', 'M', {u[2]->cislo}, zarn_testing::TestWorld::to_hex(24, 15));
  // 80 rounds of 10 make 800 steps, with the soldiers' tasks sampled after each round; a soldier
  // without a task at that moment adds nothing.
  for (std::int32_t t = 0; t < 80; ++t) {
    game.run(10);
    if (patrol_hexes != nullptr)
      for (std::size_t i = 0; i < 2; ++i)
        if (u[i]->ukol != nullptr) {
          // Stores the hex held in the task, not the soldier's own position, as a flat x, y pair.
          patrol_hexes->push_back(u[i]->ukol->cilxs);
          patrol_hexes->push_back(u[i]->ukol->cilys);
        }
  }
  // Must come before destroy_mcs: the patrol is expected to be still running when play stops.
  EXPECT_TRUE(exist_mc(id));
  o.sums = game.sums();
  o.events = commander_events(events);
  for (std::int32_t n : numbers) o.alive.push_back(world::unit_by_number(n) != nullptr ? 1 : 0);
  destroy_mcs();
  return o;
}

TEST(McPatrolScenario, PatrolCommanderPatrolsItsAreaAndReportsAnIntruder) {
  std::vector<std::int32_t> hexes;
  const Outcome a = patrol_game(&hexes);
  ASSERT_GE(hexes.size(), 4u) << "the patrol walked";
  // Steps over whole x, y pairs; the limit of 7 and the centre 22,15 repeat the circle set in
  // patrol_game and must change with it.
  for (std::size_t i = 0; i + 1 < hexes.size(); i += 2)
    EXPECT_LE(world::vzdalenost(hexes[i], hexes[i + 1], 22, 15), 7) << "inside the guarded area";
  ASSERT_FALSE(a.events.empty()) << "the intruder was reported";
  EXPECT_EQ(a.events.front()[0], script::SE_McPatrolSeesEnemy);
  EXPECT_EQ(a.events.front()[2], 3);
  // Passing null skips the sampling, which only reads the tasks, so the outcome must still match.
  EXPECT_EQ(patrol_game(nullptr), a);
}

}  // namespace
