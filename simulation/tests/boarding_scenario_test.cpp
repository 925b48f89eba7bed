// People board empty vehicles through real order messages and DoGameTick,
// and two runs of the same game give the same checksum after every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;
using zarn_testing::TestWorld;

constexpr std::int32_t kTicks = 600;

struct Case {
  const char* name;
  const char* vehicle;  // the empty vehicle, unit 2, side 1
  char type;            // '>' or '+'
};

const Case kCases[] = {
    {"one_hex", "vehicle 1 at 30,16 chassis 1 engine 2 control 1 weapon 3 facing 1", '>'},
    {"one_hex_appended", "vehicle 1 at 30,16 chassis 3 engine 2 control 1 weapon 3 facing 4", '+'},
    {"two_hexes", "vehicle 1 at 30,16 chassis 4 engine 2 control 1 weapon 3 facing 2", '>'},
    {"two_hexes_from_behind", "vehicle 1 at 30,16 chassis 23 engine 2 control 1 weapon 3 facing 1", '>'},
};

class BoardingAnEmptyVehicle : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { game_.reset(); }

  // A person (unit 1) far from the empty vehicle (unit 2), told at tick 5
  // to get into it.
  void start() {
    game_.reset();
    game_.emplace(Scenario::Setup{.width = 48, .height = 32, .seed = 1221, .relief = 0});
    game_->add(std::string("human 1 at 12,12 class 1\n") + GetParam().vehicle);
    game_->order(5, GetParam().type, 'E', {1}, TestWorld::on_unit(2));
  }

  std::optional<Scenario> game_;
};

TEST_P(BoardingAnEmptyVehicle, ThePersonWalksUpAndGetsIn) {
  start();
  const TKQHuman* h = as_human(jednotky[1]);
  const TKQVehicle* v = as_vehicle(jednotky[2]);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->driver, nullptr);
  game_->run(6);
  ASSERT_NE(h->ukol, nullptr);
  EXPECT_EQ(h->ukol->druh, 'E');
  ASSERT_TRUE(game_->run_until([&] { return v->driver != nullptr; }, kTicks))
      << "the person waits at " << h->xs << "," << h->ys << " in activity " << int(h->activity);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(h->jeuvnitr, v);
  EXPECT_NE(unit_at(h->xs, h->ys), h) << "the person left the map";
  EXPECT_EQ(h->ukol, nullptr);
  EXPECT_EQ(v->ukol, nullptr) << "the boarding task ended";
}

TEST_P(BoardingAnEmptyVehicle, TwoRunsGiveTheSameChecksums) {
  start();
  game_->run(kTicks / 2);
  const std::vector<std::uint32_t> first = game_->sums();
  start();
  game_->run(kTicks / 2);
  EXPECT_EQ(first, game_->sums());
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BoardingAnEmptyVehicle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The hexes that point at the unit.
std::int32_t hexes_of(const TKQUnit* u) {
  std::int32_t n = 0;
  for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) n += hexes[y][x].jedn == u ? 1 : 0;
  return n;
}

// A driver told first to do what a person in a vehicle may do without being
// ready, but he cannot (self-destruct, empty a building, unload cargo,
// leave a remote vehicle), and then to go somewhere: the first task is
// dropped, he stays inside and the vehicle takes him there.
TEST(DriverInsideAVehicle, GoesOnlyWithTheVehicleAfterATaskHeCannotDo) {
  for (const unsigned char first : {'K', 'u', 'J', 'n'}) {
    SCOPED_TRACE(std::string("first order ") + char(first));
    Scenario game({.width = 48, .height = 32, .seed = 1221, .relief = 0});
    game.add("human 1 at 12,12 class 1\n"
             "vehicle 1 at 12,12 chassis 1 engine 2 control 1 weapon 3\n");
    const TKQHuman* h = as_human(jednotky[1]);
    const TKQVehicle* v = as_vehicle(jednotky[2]);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->driver, h);
    game.order(5, '>', first, {1});
    game.order(5, '+', 'M', {1}, TestWorld::to_hex(30, 12));
    for (std::int32_t t = 1; t <= kTicks; ++t) {
      game.run(1);
      if (h->jeuvnitr == v && hexes_of(h) == 0) continue;
      ADD_FAILURE() << "tick " << t << ": the driver left the vehicle or a mark on the map";
      break;
    }
    EXPECT_EQ(vzdalenost(v->xs, v->ys, 30, 12), 0) << "the vehicle stands at " << v->xs << "," << v->ys;
  }
}

}  // namespace
