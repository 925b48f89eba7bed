// A skirmish commander in a game of the real rules (testing/scenario.h),
// started as a mission script starts it: from a depot and a few workers it
// builds up a base, produces vehicles and researches.  Played twice with the
// same checksum sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ai/tests/mc_lists.h"
#include "ai/umc.h"
#include "ai/umc_skirmish.h"
#include "script/velm_events.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace {

using namespace ai;
using world::TKQUnit;
using zarn_testing::Scenario;

tlist* list_node(tlist* l) {
  tlist* n = new tlist;
  n->value.typ = vk_list;
  n->value.listval = l;
  n->value.listcount = plist_length(l);
  return n;
}
tlist* lists(std::initializer_list<std::initializer_list<std::int32_t>> v) {
  tlist* head = nullptr;
  tlist** at = &head;
  for (const auto& e : v) {
    *at = list_node(ints(e));
    at = &(*at)->next;
  }
  return head;
}
// [group, [x, y, s], ...]
tlist* group(std::int32_t g, std::initializer_list<std::initializer_list<std::int32_t>> positions) {
  tlist* head = ints({g});
  head->next = lists(positions);
  return head;
}

struct Outcome {
  std::vector<std::uint32_t> sums;
  std::vector<std::int32_t> kinds;  // finished buildings of side 1 by kind, in unit order
  std::int32_t vehicles = 0;        // vehicles of side 1 made in the game
  bool researched = false;
  bool operator==(const Outcome&) const = default;
};

Outcome base_game() {
  zarn_testing::RecordingEvents events;
  Scenario game({.width = 60, .height = 44, .seed = 61, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 14,14 type 1\n"  // stockade: the depot
      "stock 1 cans 600 oil 300\n"
      "source oil at 34,30\n"
      "human 1 at 12,20 class 2\n"
      "human 1 at 14,20 class 2\n"
      "human 1 at 16,20 class 2\n"
      "human 1 at 18,20 class 3\n"
      "human 1 at 12,22 class 4\n"
      "human 1 at 14,22 class 1\n");
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 1; i < u.size(); ++i) numbers.push_back(u[i]->cislo);
  tlist* units = nullptr;
  tlist* end = nullptr;
  for (std::int32_t n : numbers) add_int_at_end(units, end, n);
  const std::int32_t id = builtin_McSkirmish(5, units, nullptr);
  plist_destroy(units);
  tlist* positions = group(mcs_depot_pos, {{14, 14, 0}});
  tlist* at = positions = list_node(positions);
  at->next = list_node(group(mcs_fact + 1, {{26, 14, 0}}));
  at = at->next;
  at->next = list_node(group(mcs_lab + 1, {{26, 26, 0}}));
  at = at->next;
  at->next = list_node(group(mcs_power + 1, {{14, 30, 0}, {20, 32, 0}}));
  at = at->next;
  at->next = list_node(group(mcs_oilmine + 1, {{34, 30, 0}}));
  builtin_McSSetPosList(id, positions);
  plist_destroy(positions);
  tlist* one = ints({1});
  tlist* weapons = ints({2});
  const std::int32_t vehicles = builtin_McSAddVehicles(id, one, one, one, weapons, -1);
  plist_destroy(one);
  plist_destroy(weapons);
  tlist* strategy = lists({{mcs_Build, 0, 1},
                           {mcs_Build, 2, 1},
                           {mcs_Build, 26, 1},
                           {mcs_Build, 6, 1},
                           {mcs_Build, 29, 1},
                           {mcs_Veh, vehicles, 2},
                           {mcs_Tech, 48},
                           {mcs_Build, 26, 2}});
  builtin_McSSetStrategy(id, strategy);
  plist_destroy(strategy);
  const std::int32_t first_free = world::njednotek + 1;
  Outcome o;
  auto count_vehicles = [&] {
    std::int32_t n = 0;
    for (std::int32_t i = first_free; i <= world::njednotek; ++i) {
      const TKQUnit* v = world::unit_by_number(i);
      if (world::as_vehicle(v) != nullptr && v->strana == 1) ++n;
    }
    return n;
  };
  const bool done = game.run_until(
      [&] { return events.count(script::SE_McSVehicleAdded) > 0 && world::side_has_tech(1, 48); }, 30000);
  o.kinds.push_back(done);
  o.sums = game.sums();
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    const world::TKQBuilding* b = world::as_building(world::unit_by_number(i));
    if (b != nullptr && b->strana == 1 && b->activity != world::act_build) o.kinds.push_back(world::building_kind(b->druh));
  }
  o.vehicles = count_vehicles();
  o.researched = world::side_has_tech(1, 48);
  destroy_mcs();
  return o;
}

TEST(McSkirmishScenario, FromADepotAndAFewWorkersTheCommanderBuildsProducesAndResearches) {
  const Outcome a = base_game();
  ASSERT_EQ(a.kinds[0], 1) << "within the bound";
  EXPECT_GE(a.kinds.size(), 6u) << "depot, workshop, generator, laboratory, derrick";
  EXPECT_NE(std::find(a.kinds.begin(), a.kinds.end(), 2), a.kinds.end()) << "a workshop";
  EXPECT_NE(std::find(a.kinds.begin(), a.kinds.end(), 6), a.kinds.end()) << "a laboratory";
  EXPECT_NE(std::find(a.kinds.begin(), a.kinds.end(), 26), a.kinds.end()) << "a generator";
  EXPECT_NE(std::find(a.kinds.begin(), a.kinds.end(), 29), a.kinds.end()) << "an oil derrick";
  EXPECT_GE(a.vehicles, 1);
  EXPECT_TRUE(a.researched);
  EXPECT_LT(a.sums.size(), 30000u);
  EXPECT_EQ(base_game(), a);
}

}  // namespace
