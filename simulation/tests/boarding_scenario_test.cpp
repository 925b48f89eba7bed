// People board empty vehicles through real order messages and DoGameTick,
// and two runs of the same game give the same checksum after every tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/umikrotasks.h"
#include "testing/scenario.h"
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

}  // namespace
