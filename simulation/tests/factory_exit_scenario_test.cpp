// A finished vehicle comes out of its factory although crates lie on the
// exit: they are carried to the nearest free hexes, and nothing is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/scenario.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace {

using namespace world;
using zarn_testing::Scenario;

struct Crates {
  std::int32_t count = 0, amount = 0;
  bool on_site = false;  // one lies on the exit hex or next to it
};

Crates crates(std::int32_t ex, std::int32_t ey) {
  Crates c;
  for (tjednabedna* p = seznam_beden; p != nullptr; p = p->next) {
    ++c.count;
    c.amount += p->obj->stav1;
    if (p->obj->placed && vzdalenost(p->obj->xs, p->obj->ys, ex, ey) <= 1) c.on_site = true;
  }
  return c;
}

TEST(FactoryExit, CratesOnTheExitAreCarriedAsideAndTheVehicleComesOut) {
  Scenario game({.width = 56, .height = 32, .seed = 3301, .relief = 1});
  // A workshop facing east: its exit lies 5 hexes ahead, at 25,14.
  const std::vector<TKQUnit*> u = game.add(
      "building 1 at 20,14 type 3 facing 1\n"
      "crate at 25,14 amount 3\n"
      "crate at 26,14 amount 2\n"
      "crate at 25,15 amount 5\n"
      "crate at 30,14 amount 1\n");
  TKQBuilding* f = as_building(u[0]);
  ASSERT_NE(f, nullptr);
  f->crchassis = 1;
  f->crengine = 1;
  f->crcontrol = 1;
  f->crweapon = 3;
  f->activity = act_factory_inside;
  f->faze = 0;
  f->nfazi = 20;
  const Crates before = crates(25, 14);
  ASSERT_TRUE(before.on_site);
  const std::int32_t units = njednotek;
  ASSERT_TRUE(game.run_until([&] { return njednotek > units; }, 100)) << "no vehicle came out";
  const TKQVehicle* v = as_vehicle(unit_by_number(njednotek));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->xs, 25);
  EXPECT_EQ(v->ys, 14);
  const Crates after = crates(25, 14);
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.amount, before.amount);
  EXPECT_FALSE(after.on_site);
  EXPECT_NE(unit_at(30, 14), nullptr) << "a crate off the site stays";
}

}  // namespace
