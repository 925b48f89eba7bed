// Repair and withdraw commanders in games of the real rules
// (testing/scenario.h), started as a mission script starts them and judged
// by the health and places of their units; each game played twice with the
// same checksum sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_repair.h"
#include "ai/umc_withdraw.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/udatstr_units.h"

namespace {

using namespace ai;
using world::TKQUnit;
using zarn_testing::Scenario;

struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::vector<std::int32_t>> units;  // per unit: x, y, health, macro
  bool operator==(const Outcome&) const = default;
};

std::vector<std::int32_t> state(const TKQUnit* u) { return {u->xs, u->ys, u->health, u->macro}; }

// A scientist and a mechanic look after two wounded soldiers and a damaged
// car of their side.  The commander has the car repaired until its weighted
// severity (1000 - health) * 90 / 80 is no longer above 500, which justifies
// no mechanic; the mechanic, released, finds the rest of the repair himself,
// and the car, whole again, leaves the commander too.
constexpr std::int32_t kCarRepaired = 1000 - 500 * 80 / 90;

Outcome repair_game() {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 50, .height = 36, .seed = 83, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 1 at 10,10 class 4\n"
      "human 1 at 10,14 class 3\n"
      "human 1 at 18,12 class 1 health 420\n"
      "human 1 at 20,16 class 1 health 380\n"
      "human 1 at 22,20 class 1\n"
      "vehicle 1 at 22,20 chassis 1 engine 1 control 1 weapon 3 health 450\n");
  tlist* workers = ints({u[0]->cislo, u[1]->cislo});
  tlist* served = ints({u[2]->cislo, u[3]->cislo, u[5]->cislo});
  builtin_McRepair(5, workers, nullptr, served);
  plist_destroy(workers);
  plist_destroy(served);
  const bool well = game.run_until(
      [&] { return u[2]->health > 600 && u[3]->health > 600 && u[5]->health > kCarRepaired; }, 8000);
  game.run(2 * repair_pomalost);  // the next run returns them
  o.sums = game.sums();
  o.units.push_back({well});
  for (const TKQUnit* x : u) o.units.push_back(state(x));
  destroy_mcs();
  return o;
}

TEST(McRepairScenario, RepairCommanderHealsAndRepairsADamagedGroup) {
  const Outcome a = repair_game();
  ASSERT_EQ(a.units[0], std::vector<std::int32_t>{1}) << "healed and repaired within the bound";
  EXPECT_GT(a.units[3][2], 600) << "first soldier healed";
  EXPECT_GT(a.units[4][2], 600) << "second soldier healed";
  EXPECT_GT(a.units[6][2], kCarRepaired) << "car repaired";
  EXPECT_EQ(a.units[6][2], 1000) << "the released mechanic finished the repair";
  for (std::size_t i = 1; i <= 6; ++i) EXPECT_EQ(a.units[i][3], 0) << "released once well: " << i;
  EXPECT_EQ(repair_game(), a);
}

// Two of three soldiers are hurt; the withdraw commander pulls them back to
// a circle round (8, 8), the healthy one stays where he is.
Outcome withdraw_game() {
  zarn_testing::RecordingEvents events;
  Outcome o;
  Scenario game({.width = 50, .height = 36, .seed = 91, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "human 1 at 34,24 class 1 health 300\n"
      "human 1 at 36,22 class 1 health 350\n"
      "human 1 at 35,26 class 1\n");
  tlist* watched = ints({u[0]->cislo, u[1]->cislo, u[2]->cislo});
  // Options: [mcw_hum_area, [8, 8, 2]].
  tlist* circle = ints({8, 8, 2});
  tlist* option = ints({mcw_hum_area});
  option->next = new tlist;
  option->next->value.typ = vk_list;
  option->next->value.listval = circle;
  option->next->value.listcount = 3;
  tlist* options = new tlist;
  options->value.typ = vk_list;
  options->value.listval = option;
  options->value.listcount = 2;
  const std::int32_t id = builtin_McWithdraw(5, 0, options, watched);
  plist_destroy(options);
  plist_destroy(watched);
  game.run(900);
  o.sums = game.sums();
  for (const TKQUnit* x : u) o.units.push_back(state(x));
  o.units.push_back({id});
  destroy_mcs();
  return o;
}

TEST(McWithdrawScenario, WithdrawCommanderPullsHurtUnitsBackToItsArea) {
  const Outcome a = withdraw_game();
  const std::int32_t id = a.units[3][0];
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(world::vzdalenost(a.units[i][0], a.units[i][1], 8, 8), 3);  // withdrawn
    EXPECT_EQ(a.units[i][3], id);                                        // and kept
  }
  EXPECT_EQ(a.units[2][0], 35);  // the healthy one was left alone
  EXPECT_EQ(a.units[2][3], 0);
  EXPECT_EQ(withdraw_game(), a);
}

}  // namespace
