// Fixture of the attack and wound tests: the predicate fixture's rules
// records, a world with a small map, units put straight onto its hexes, and
// the view and script events recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/uexp.h"
#include "world/ugameinit_tech.h"

namespace wounds_test {

using namespace world;

class WoundsFixture : public predicates_test::PredicatesTest {
 protected:
  WoundsFixture() : PredicatesTest({.width = 40, .height = 30, .seed = 12345, .movement = false, .running = false}) {}

  void SetUp() override {
    PredicatesTest::SetUp();
    foundation::GodMode = false;
    druh_fogu = 1;  // no sight needed for experience
    nbflags = 0;
    simulation::autoenemy = true;
    simulation::tick = 1000;
    Koeficient_zraneni_ridice_sniperem = 4;
    Rocket_Range = 3;
    Mine_Range = 3;
    Kamikaze_Range = 4;
    SelfDestruction_Range = 5;
    for (int u = 1; u <= maxupgrades; ++u) defupgrades[u] = tdefupgrade{};
    defupgrades[16].values[0] = 100;
    defupgrades[36].values[0] = 50;
    defupgrades[47].values[0] = 10;
    for (int s = 0; s <= 8; ++s) RunAwayWoundedMode[s] = false;
    uexp_reset();
  }
  void TearDown() override {
    simulation::clear_attacks();
    nbflags = 0;
    foundation::GodMode = false;
    druh_fogu = 0;
    PredicatesTest::TearDown();
  }

  // Fit units of defence 10 at full health.
  TKQHuman* man(std::uint8_t side, std::int32_t number = 0, std::uint8_t cls = 1) {
    TKQHuman* h = person(cls, side, 1, number);
    h->obrana = 10;
    h->maxhealth = 1000;
    return h;
  }
  TKQVehicle* tank(std::uint8_t side, std::int32_t number = 0) {
    TKQVehicle* v = vehicle(controler_computer, side, number);
    v->obrana = 10;
    v->maxhealth = 1000;
    return v;
  }
  TKQBuilding* house(std::int32_t kind, std::uint8_t side, std::int32_t number = 0) {
    TKQBuilding* b = building(kind, side, number);
    b->obrana = 10;
    b->maxhealth = 1000;
    return b;
  }
  // The unit covers the hexes; the first is its position.  Counted in
  // `hexes_held` as placement counts them, so that destroying the unit
  // frees its hexes.
  void put(TKQUnit* u, std::initializer_list<std::pair<std::int32_t, std::int32_t>> cells) {
    bool first = true;
    for (auto [x, y] : cells) {
      ASSERT_TRUE(valid_hex(x, y)) << x << "," << y;
      if (hexes[y][x].jedn != u) ++u->hexes_held;
      hexes[y][x].jedn = u;
      if (first) {
        u->xs = x;
        u->ys = y;
        u->placed = true;
        first = false;
      }
    }
  }
  void tasks(TKQUnit* u, const char* kinds) {
    simulation::tukol** link = &u->ukol;
    for (const char* k = kinds; *k; ++k) {
      *link = simulation::new_task();
      (*link)->druh = *k;
      link = &(*link)->dalsi;
    }
  }
  static tdamage dmg(std::int32_t a, std::int32_t b, std::int32_t c) { return tdamage{{a, b, c}}; }
  static std::int32_t loss(const TKQUnit* u) { return 1000 - u->health; }

  zarn_testing::RecordingView view;      // what the player is shown
  zarn_testing::RecordingEvents events;  // the script events raised
};

}  // namespace wounds_test
