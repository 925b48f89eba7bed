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
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/uareasel.h"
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

// With `parking` the commander's main parking area lies north-east of the
// workshop; with `second_vehicle` the game runs until a second vehicle is
// made instead of until the first one and the research.
Outcome base_game(bool parking = false, bool second_vehicle = false) {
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
  if (parking) {
    world::tselection* sel = world::create_selection(32, 3, 6, 5);
    std::fill(sel->data.begin(), sel->data.end(), std::uint8_t{1});
    McSkirmishMainParking(id & 255, world::add_area("parking", sel));
  }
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
  const bool done =
      second_vehicle
          ? game.run_until([&] { return count_vehicles() >= 2; }, 30000)
          : game.run_until(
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

// A crewed vehicle leaves its workshop with the mechanic as driver; the
// commander takes the mechanic back to the workshop, and the empty vehicle
// stays on the exit hex unless the parking job drives it to a parking area.
// Without one the next vehicle can never come out (the workshop waits in
// activity 24 and offers no construction job); with one the second vehicle
// is made.
TEST(McSkirmishScenario, AParkingAreaClearsTheWorkshopExitForTheNextVehicle) {
  const Outcome parked = base_game(true, true);
  EXPECT_EQ(parked.kinds[0], 1) << "a second vehicle within 30000 ticks";
  EXPECT_EQ(parked.vehicles, 2);
  const Outcome blocked = base_game(false, true);
  EXPECT_EQ(blocked.kinds[0], 0) << "the empty first vehicle blocks the exit";
  EXPECT_EQ(blocked.vehicles, 1);
}

// A commander of the units `u` but the first (the depot), with one
// fortification of breastworks, the position list and the build list.
std::int32_t commander(const std::vector<TKQUnit*>& u, tlist* positions, tlist* strategy) {
  tlist* units = nullptr;
  tlist* end = nullptr;
  for (std::size_t i = 1; i < u.size(); ++i)
    if (u[i] != nullptr) add_int_at_end(units, end, u[i]->cislo);
  const std::int32_t id = builtin_McSkirmish(5, units, nullptr);
  plist_destroy(units);
  builtin_McSSetPosList(id, positions);
  plist_destroy(positions);
  tlist* kinds = ints({world::b_breastwork});
  builtin_McSAddFortification(id, kinds, nullptr);
  plist_destroy(kinds);
  builtin_McSSetStrategy(id, strategy);
  plist_destroy(strategy);
  return id;
}

// A breastwork site 30 hexes from the depot lies beyond the base's reach of
// 26, where the engineer's arrival refuses to build: the commander does not
// offer it, so its only engineer builds the generator of the next line.
TEST(McSkirmishScenario, ASiteBeyondTheBasesReachIsPassedOver) {
  Scenario game({.width = 64, .height = 40, .seed = 71, .relief = 1});
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 14,14 type 1\n"
      "stock 1 cans 600 oil 300\n"
      "human 1 at 14,20 class 2\n");
  tlist* positions = list_node(group(mcs_depot_pos, {{14, 14, 0}}));
  positions->next = list_node(group(mcs_defend + 1, {{44, 14, 0}}));
  positions->next->next = list_node(group(mcs_power + 1, {{24, 26, 0}}));
  commander(u, positions, lists({{mcs_Build, 0, 1}, {mcs_Fort, 1, 1}, {mcs_Build, 26, 1}}));
  const auto generator = [] {
    const world::TKQBuilding* b = world::as_building(world::unit_at(24, 26));
    return b != nullptr && b->activity != world::act_build;
  };
  EXPECT_TRUE(game.run_until(generator, 8000)) << "the engineer stands at " << u[1]->xs << "," << u[1]->ys;
  EXPECT_EQ(world::unit_at(44, 14), nullptr) << "nothing was begun at the far site";
  destroy_mcs();
}

}  // namespace
