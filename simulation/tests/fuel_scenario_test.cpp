// A vehicle's tank through real orders and DoGameTick: a refuel order at a
// far depot drives there and fills up, and a tank that runs dry ends the
// vehicle's move or attack with the driver getting out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr unsigned char kRefuel = 138;

std::int32_t base_oil(const TKQUnit& depot) {
  const TKQBuilding* b = as_building(&depot);
  return b != nullptr && b->base >= 1 && b->base <= nbases ? bases[b->base]->pool->mats[mat_oil] : -1;
}

// A depot (unit 1) with oil, and a crewed combustion vehicle (unit 3) with
// a fifth of a tank `distance` hexes east of it.
TEST(RefuelOrder, TheVehicleDrivesToAFarDepotAndFillsUp) {
  for (const std::int32_t distance : {6, 26}) {
    Scenario game({.width = 64, .height = 28, .seed = 4411, .relief = 1});
    const std::string at = std::to_string(14 + distance) + ",12";
    game.add("building 1 at 14,12 type 1\n"
             "stock 1 cans 100 oil 200\n"
             "human 1 at " + at + " class 1\n"
             "vehicle 1 at " + at + " chassis 1 engine 1 control 1 weapon 3 fuel 20\n");
    TKQUnit* depot = jednotky[1];
    const TKQVehicle* v = as_vehicle(jednotky[3]);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->driver, nullptr);
    const std::int32_t oil = base_oil(*depot);
    ASSERT_GT(oil, 0);
    game.order(5, '>', kRefuel, {3}, TestWorld::on_unit(1));
    EXPECT_TRUE(game.run_until([&] { return v->fuel == v->maxfuel; }, 2500))
        << distance << " hexes: fuel " << v->fuel << " of " << v->maxfuel << " at " << v->xs << "," << v->ys;
    EXPECT_LT(base_oil(*depot), oil) << distance << " hexes: the depot's oil paid for it";
    EXPECT_LE(vzdalenost(v->xs, v->ys, depot->xs, depot->ys), 4) << distance << " hexes";
  }
}

// A crewed combustion vehicle (unit 2) with a drop of fuel, sent far east
// by a plain move or firing at side 2's stockade (unit 3) in reach: once
// the tank is dry the order ends and the driver gets out.
TEST(OutOfFuel, TheOrderEndsAndTheDriverGetsOut) {
  struct Case {
    const char* name;
    unsigned char code;
    std::string tail;
  };
  const Case cases[] = {{"move", 'M', TestWorld::to_hex(58, 16)}, {"attack", 'A', TestWorld::on_unit(3)}};
  for (const Case& c : cases) {
    Scenario game({.width = 64, .height = 28, .seed = 5123, .relief = 1});
    game.add("human 1 at 30,12 class 1\n"
             "vehicle 1 at 30,12 chassis 1 engine 1 control 1 weapon 3 fuel 1\n"
             "building 2 at 24,12 type 1\n");
    const TKQVehicle* v = as_vehicle(jednotky[2]);
    ASSERT_NE(v, nullptr);
    const TKQHuman* driver = as_human(v->driver);
    ASSERT_NE(driver, nullptr);
    game.order(5, '>', c.code, {2}, c.tail);
    ASSERT_TRUE(game.run_until([&] { return v->out_of_fuel; }, 3000)) << c.name;
    EXPECT_TRUE(game.run_until([&] { return v->driver == nullptr && v->ukol == nullptr; }, 400))
        << c.name << ": driver " << (v->driver != nullptr) << ", task "
        << (v->ukol != nullptr ? v->ukol->druh : ' ') << ", activity " << int(v->activity);
    EXPECT_EQ(driver->jeuvnitr, nullptr) << c.name;
    EXPECT_TRUE(driver->placed) << c.name;
  }
}

}  // namespace
