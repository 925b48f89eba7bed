// Fixture of the unit predicate and lookup tests: the shared test world
// without a map, a few rules records filled by hand and units made in the
// test, entered in the unit table when asked.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/exception.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

namespace predicates_test {

using namespace world;

// Building definitions: number = kind + 1, nation 1, except those below.
inline constexpr std::int32_t kindDef(std::int32_t kind) { return kind + 1; }
inline constexpr std::int32_t kBarracksN2 = 60;  // kind 5, nation 2
inline constexpr std::int32_t kBarracksN3 = 61;  // kind 5, nation 3
inline constexpr std::int32_t kManned = 62;      // kind 9, takes people in

class PredicatesTest : public ::testing::Test {
 protected:
  // Without a map unless a fixture built on this one asks for one.
  explicit PredicatesTest(const zarn_testing::TestWorld::Setup& setup = {.width = 0,
                                                                        .movement = false,
                                                                        .running = false})
      : world_(setup) {}

  void SetUp() override {
    simulation::tick = 1000;
    // Class types: classes 1..4 their own type, 5/8/9/11 soldiers, apemen 6,
    // animals 7.
    for (int c = 1; c <= 4; ++c) defhumans.classes[c].class_type = c;
    for (int c : {5, 7, 8, 9, 11}) defhumans.classes[c].class_type = 1;
    for (int c : {12, 15, 16, 17}) defhumans.classes[c].class_type = 6;
    for (int c : {13, 14, 18, 20, 21}) defhumans.classes[c].class_type = 7;
    defbuildings.buildings.clear();
    defbuildings.buildings.resize(100);
    for (int k = 0; k <= 40; ++k) {
      defbuildings.buildings[kindDef(k)].kind = k;
      defbuildings.buildings[kindDef(k)].nation = 1;
    }
    defbuildings.buildings[kBarracksN2].kind = 5;
    defbuildings.buildings[kBarracksN2].nation = 2;
    defbuildings.buildings[kBarracksN3].kind = 5;
    defbuildings.buildings[kBarracksN3].nation = 3;
    defbuildings.buildings[kManned].kind = 9;
    defbuildings.buildings[kManned].nation = 1;
    defbuildings.buildings[kManned].humans = 2;
    // Weapons: 1..60 their own base weapon; 70 a variant of the double
    // laser; 80 a bay of capacity 5.
    defvehicles.weapons[70].base_weapon = us_double_laser;
    defvehicles.weapons[80].cargo_size = 5;
  }

  // The base and pool records are the fixture's own: out of the tables
  // before the world frees them.
  void TearDown() override {
    if (bases[1] == &base_) bases[1] = nullptr;
    if (pools[1] == &pool_) pools[1] = nullptr;
  }

  // A unit in table slot `number`, or outside the table with number 0.
  template <class T>
  T* make(std::uint8_t side, std::int32_t number = 0) {
    T* p = world_.blank<T>(number);
    p->strana = side;
    p->health = full_health;
    return p;
  }
  TKQHuman* person(std::uint8_t cls, std::uint8_t side = 1, std::uint8_t nation = 1, std::int32_t number = 0) {
    TKQHuman* h = make<TKQHuman>(side, number);
    h->povolani = cls;
    h->narod = nation;
    return h;
  }
  TKQVehicle* vehicle(std::uint8_t control, std::uint8_t side = 1, std::int32_t number = 0) {
    TKQVehicle* v = make<TKQVehicle>(side, number);
    v->controler = control;
    v->motor = motor_spalovaci;
    v->typ_vozidla = typvozidla_kombinovane;
    return v;
  }
  TKQBuilding* building(std::int32_t kind, std::uint8_t side = 1, std::int32_t number = 0) {
    TKQBuilding* b = make<TKQBuilding>(side, number);
    b->druh = static_cast<std::uint8_t>(kindDef(kind));
    b->narod = 1;
    return b;
  }
  // Base 1 with a pool at `percent` and production capacity `prodmax`.
  void base1(std::uint8_t percent, std::int32_t prodmax) {
    pool_.power.percent = percent;
    pool_.power.prodmax = prodmax;
    base_.pool = &pool_;
    bases[1] = &base_;
    nbases = 1;
    pools[1] = &pool_;
    npools = 1;
  }
  void research(std::int32_t side, std::int32_t tech) { techs[tech][side].res = true; }

  zarn_testing::TestWorld world_;
  tbase base_;
  tpool pool_;
};

}  // namespace predicates_test
