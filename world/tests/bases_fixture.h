// Fixture of the base and power tests: the shared test world with a small
// map, building types filled by hand and buildings put straight into the
// unit table.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/upower.h"

namespace bases_test {

using namespace world;

// Building types (nation 1): kind in the comment.
inline constexpr std::uint8_t kDepot = 1,  // 0
    kWarehouse = 2,                        // 1
    kFactory = 3,                          // 3, energy 10
    kPlain = 4,                            // 5, energy 10
    kExtension = 5,                        // 16, energy 5
    kOilPlant = 6,                         // 26, energy -30
    kSolarPlant = 7,                       // 27, energy -20
    kVeverovoPlant = 8,                    // 28, energy -50
    kBunker = 9,                           // 32, energy 10
    kFort = 10,                            // 35
    kFree = 11,                            // 5, costs nothing
    kUpgraded = 12;                        // 1, upgraded from kind 0

class BasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.emplace(zarn_testing::TestWorld::Setup{
        .width = 60, .height = 40, .seed = 99, .movement = false, .running = false});
    auto& defs = defbuildings.buildings;
    defs.clear();
    defs.resize(20);
    auto def = [&](std::uint8_t n, std::int32_t kind, std::int32_t energy, std::int32_t crates) {
      defs[n].kind = kind;
      defs[n].nation = 1;
      defs[n].energy = energy;
      defs[n].upgraded_from = -1;
      defs[n].upgraded_to = -1;
      defs[n].material[1] = crates;
    };
    def(kDepot, 0, 0, 20);
    def(kWarehouse, 1, 0, 30);
    def(kFactory, 3, 10, 40);
    def(kPlain, 5, 10, 10);
    def(kExtension, 16, 5, 10);
    def(kOilPlant, 26, -30, 15);
    def(kSolarPlant, 27, -20, 15);
    def(kVeverovoPlant, 28, -50, 15);
    def(kBunker, 32, 10, 15);
    def(kFort, 35, 0, 50);
    def(kFree, 5, 0, 0);
    def(kUpgraded, 1, 0, 30);
    defs[kUpgraded].upgraded_from = 0;
    defs[kPlain].material[2] = 4;
    defs[kPlain].material[3] = 6;
    nbuildings = 12;
    max_distance = 26;
    max_distance_bonus = 8;
    solarrechargepercent = 0.0;  // solar output is the amount alone
    solarrechargeamount = 20;
  }
  void TearDown() override { world_.reset(); }

  static void set3(parray<std::int32_t, 1, 3>& m, std::int32_t a, std::int32_t b, std::int32_t c) {
    m[1] = a;
    m[2] = b;
    m[3] = c;
  }

  // A placed, healthy building of nation 1 in the next unit slot.
  TKQBuilding* make(std::uint8_t typ, std::uint8_t side, std::int32_t x, std::int32_t y) {
    TKQBuilding* b = world_->building(typ, side);
    b->maxhealth = 0;
    b->velikost = 0;
    b->placed = true;
    b->xs = x;
    b->ys = y;
    return b;
  }
  TKQBuilding* found(std::uint8_t typ, std::uint8_t side, std::int32_t x, std::int32_t y) {
    TKQBuilding* b = make(typ, side, x, y);
    find_base(*b);
    return b;
  }
  TKQHuman* person(std::uint8_t cls) {
    TKQHuman* h = world_->human(0, 0, 0, cls);
    h->narod = 0;
    h->health = 0;
    h->maxhealth = 0;
    h->velikost = 0;
    defhumans.classes[cls].class_type = cls;
    return h;
  }

  // Made in SetUp and freed in TearDown, so a test can start afresh.
  std::optional<zarn_testing::TestWorld> world_;
};

}  // namespace bases_test
