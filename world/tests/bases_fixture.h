// Fixture of the base and power tests: a small map, building types filled
// by hand and buildings put straight into the unit table.
#pragma once

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/urandom.h"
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
    foundation::assertions_enabled = true;
    foundation::init_rand(99);
    UGameInitInit();
    init_world_globals();
    init_unit_table();
    init_side_fog();
    map_create(60, 40);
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

  void TearDown() override {
    for (std::int32_t i = 1; i <= maxjednotek; ++i) {
      delete jednotky[i];
      jednotky[i] = nullptr;
    }
    njednotek = 0;
    ubases_reset();
    map_kill(map);
    init_world_globals();
    init_unit_table();
    UGameInitInit();
  }

  static void set3(parray<std::int32_t, 1, 3>& m, std::int32_t a, std::int32_t b, std::int32_t c) {
    m[1] = a;
    m[2] = b;
    m[3] = c;
  }

  // A placed, healthy building of nation 1 in the next unit slot.
  static TKQBuilding* make(std::uint8_t typ, std::uint8_t side, std::int32_t x, std::int32_t y) {
    auto* b = new TKQBuilding;
    b->cislo = std::int16_t(++njednotek);
    jednotky[njednotek] = b;
    b->druh = typ;
    b->strana = side;
    b->narod = 1;
    b->placed = true;
    b->health = 1000;
    b->xs = x;
    b->ys = y;
    return b;
  }
  static TKQBuilding* found(std::uint8_t typ, std::uint8_t side, std::int32_t x, std::int32_t y) {
    TKQBuilding* b = make(typ, side, x, y);
    find_base(*b);
    return b;
  }
  static TKQHuman* person(std::uint8_t cls) {
    auto* h = new TKQHuman;
    h->cislo = std::int16_t(++njednotek);
    jednotky[njednotek] = h;
    h->povolani = cls;
    defhumans.classes[cls].class_type = cls;
    return h;
  }
};

}  // namespace bases_test
