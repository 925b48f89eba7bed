// The vehicles' new-activity step and tilt on sloped ground.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/unewcin_auto.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ugameinit_vehicles.h"

namespace simulation {
namespace {

// Far enough inside the 24 by 20 map that the neighbours, and the hexes beside the hex behind, all
// lie on it.
constexpr std::int32_t kX = 10, kY = 10;

// Puts one wheeled vehicle on flat ground for each test. Tests then raise single hexes or change
// the vehicle's fields before they call the code.
class VehicleStep : public ::testing::Test {
 protected:
  VehicleStep() : world_(24, 20, 3) {
    v_ = world_.vehicle(1, kX, kY);
    v_->velikost = 3;
    v_->typ_pohybu = 1;
    v_->podvozek = 1;
    // The chassis table is global and outlives the fixture, so the entry is copied before its
    // wheel count changes and put back in the destructor.
    saved_chassis_ = world::defvehicles.chassis[1];
    world::defvehicles.chassis[1].nwheels = 4;
  }
  ~VehicleStep() override { world::defvehicles.chassis[1] = saved_chassis_; }

  // Sets the height of the neighbour of (x, y) in direction d.
  static void lift(std::int32_t x, std::int32_t y, std::int32_t d, std::uint8_t vyska2, std::uint8_t svah = 0) {
    world::thex& h = world::hexes[y + world::dyh[std::size_t(d)]][x + world::dxh[std::size_t(d)]];
    h.vyska2 = vyska2;
    h.svah = svah;
  }
  static std::int32_t step_x(std::int32_t d) { return kX + world::dxh[std::size_t(d)]; }
  static std::int32_t step_y(std::int32_t d) { return kY + world::dyh[std::size_t(d)]; }

  zarn_testing::TestWorld world_;
  world::TKQVehicle* v_ = nullptr;
  world::tdefchassis saved_chassis_;
};

TEST_F(VehicleStep, TiltFromTheFrontAndBackNeighbours) {
  struct Case {
    const char* what;
    std::uint8_t size, movement;
    std::int32_t wheels;
    std::uint8_t front, back, back_svah;  // vyska2 of the front pair, of one back hex, its svah
    std::int32_t tilt;
  };
  // Tilt is the back pair's height less the front pair's, divided by 4, or by 8 for size 4,
  // rounded half to even and held at -3 at the low end. Both front hexes at vyska2 2 give 2 * 2 +
  // 2 * 2 = 8, so -8 / 4 = -2; at 4 they give -16 / 4 = -4, held at -3. One back hex with svah 48
  // adds 6, and 6 / 4 = 1.5 rounds to 2.
  const Case cases[] = {
      {"flat", 3, 1, 4, 0, 0, 0, 0},
      {"front pair 8 higher: round(-8 / 4)", 3, 1, 4, 2, 0, 0, -2},
      {"front pair 16 higher, clamped", 3, 1, 4, 4, 0, 0, -3},
      {"back 2 higher: 0.5 rounds to even 0", 3, 1, 4, 0, 0, 16, 0},
      {"back 6 higher: 1.5 rounds to even 2", 3, 1, 4, 0, 0, 48, 2},
      {"back pair 12 higher: 3", 3, 1, 4, 0, 3, 0, 3},
      {"size 4 reads the hex behind, by 8", 4, 1, 4, 4, 0, 0, -2},
      {"three wheels: twice the hex ahead", 3, 1, 3, 2, 0, 0, -2},
      {"hover never tilts", 3, 7, 4, 4, 0, 0, 0},
      {"foot never tilts", 3, 4, 4, 4, 0, 0, 0},
      {"size 2 never tilts", 2, 1, 4, 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so heights left by the case before would add to this one.
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = 0; x < 24; ++x)
        if (world::valid_hex(x, y)) world::hexes[y][x].vyska2 = 0, world::hexes[y][x].svah = 0;
    v_->velikost = c.size;
    v_->typ_pohybu = c.movement;
    world::defvehicles.chassis[1].nwheels = c.wheels;
    const std::int32_t d = 1;
    if (c.wheels == 3) {
      lift(kX, kY, d, c.front);  // the hex ahead, counted twice
    } else {
      // The front pair flanks the heading: for d = 1 it is directions 0 and 2. Adding 5 steps back
      // by one without a negative remainder.
      lift(kX, kY, (d + 5) % 6, c.front);
      lift(kX, kY, (d + 1) % 6, c.front);
    }
    // Back pair: beside the hex itself (size 3) or beside the hex behind (size 4).
    const std::int32_t bx = c.size == 4 ? kX - world::dxh[d] : kX, by = c.size == 4 ? kY - world::dyh[d] : kY;
    lift(bx, by, (d + 2) % 6, c.back, c.back_svah);
    // With back at 0 the slope of one hex alone makes the difference, which is how the odd halves
    // 0.5 and 1.5 arise.
    if (c.back != 0) lift(bx, by, (d + 4) % 6, c.back);
    EXPECT_EQ(naklopeni_vozidla(*v_, kX, kY, d), c.tilt);
  }
}

TEST_F(VehicleStep, HeightUnderAWheel) {
  world::hexes[3][4].vyska2 = 5;
  world::hexes[3][4].svah = 8 * 3 + 2;
  // vyska2 counts double and svah counts in whole eighths: 8 * 3 + 2 = 26 adds 3 and its low three
  // bits add nothing, so the height is 13.
  EXPECT_EQ(vyska_kola(4, 3), 2 * 5 + 3);
  // A position off the map counts as height 0.
  EXPECT_EQ(vyska_kola(-1, 3), 0);
}

TEST_F(VehicleStep, StepByActivity) {
  struct Case {
    std::int32_t activity;
    // Direction 3 is the next hex and direction 2 the one the vehicle faces. So activity 2 ends on
    // the next hex, 39 ends on the faced one, and 40 starts there and comes back to its own hex.
    std::int32_t b_dir, e_dir;  // -1: the hex itself, else the neighbour in that direction
    std::uint8_t b_s, e_s;
    bool seed;                  // a fresh wheel seed from stream 4
    bool engine;
  };
  // smer 2, next hex in direction 3 with dalsismer 3.
  const Case cases[] = {
      {0, -1, -1, 2, 2, false, false},  {2, -1, 3, 2, 3, true, true},    {7, -1, -1, 2, 1, true, true},
      {8, -1, -1, 2, 3, true, true},    {10, -1, -1, 2, 2, false, true}, {11, -1, 3, 2, 3, false, false},
      {39, -1, 2, 2, 2, false, true},   {40, 2, -1, 2, 2, false, true},  {57, -1, -1, 2, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("activity " + std::to_string(c.activity));
    // A fresh view for each case keeps the engine calls of earlier cases out of the counts.
    zarn_testing::RecordingView view;
    v_->activity = c.activity;
    v_->smer = 2;
    v_->dalsix = step_x(3);
    v_->dalsiy = step_y(3);
    v_->dalsismer = 3;
    // The step clears this flag, so it is set again for each case.
    v_->novacinnost = true;
    v_->anim_kola = 0;
    const std::int32_t before = foundation::randomseeds[4];
    draw_autonewcin(*v_);
    EXPECT_FALSE(v_->novacinnost);
    EXPECT_EQ(v_->old_c, c.activity);
    std::int32_t bx = 0, by = 0, ex = 0, ey = 0;
    world::hex_coordinates(c.b_dir < 0 ? kX : step_x(c.b_dir), c.b_dir < 0 ? kY : step_y(c.b_dir), bx, by);
    world::hex_coordinates(c.e_dir < 0 ? kX : step_x(c.e_dir), c.e_dir < 0 ? kY : step_y(c.e_dir), ex, ey);
    EXPECT_EQ((std::array<std::int32_t, 4>{v_->b_x, v_->b_y, v_->e_x, v_->e_y}),
              (std::array<std::int32_t, 4>{bx, by, ex, ey}));
    EXPECT_EQ(v_->b_s, c.b_s);
    EXPECT_EQ(v_->e_s, c.e_s);
    // Only whether stream 4 moved is compared, so a step that needs no wheel seed must leave the
    // stream alone.
    EXPECT_EQ(foundation::randomseeds[4] != before, c.seed);
    // Each step makes exactly one of the two engine calls, on or off.
    EXPECT_EQ(view.count("zapni_motor_vozidlu"), c.engine ? 1u : 0u);
    EXPECT_EQ(view.count("vypni_motor_vozidlu"), c.engine ? 0u : 1u);
  }
}

TEST_F(VehicleStep, TiltsOfTheStepAndTheKeptEnds) {
  lift(kX, kY, 4, 2);  // front pair of direction 5: directions 4 and 0
  lift(kX, kY, 0, 2);
  v_->smer = 5;
  v_->activity = 0;
  v_->novacinnost = true;
  draw_autonewcin(*v_);
  // Each raised hex counts 2 * 2 = 4, so the pair gives -8 / 4 = -2. Activity 0 neither moves nor
  // turns, hence the same tilt at both ends.
  EXPECT_EQ(v_->b_nakl, -2);
  EXPECT_EQ(v_->e_nakl, -2);
  // 51 keeps the end of the step before it, 25 its start.
  v_->e_x = 777;
  // Planted values show whether the step keeps an end or works it out again.
  v_->e_nakl = 3;
  v_->activity = 51;
  v_->novacinnost = true;
  draw_autonewcin(*v_);
  EXPECT_EQ(v_->e_x, 777);
  EXPECT_EQ(v_->e_nakl, 3);
  v_->b_x = 555;
  v_->activity = 25;
  v_->novacinnost = true;
  draw_autonewcin(*v_);
  EXPECT_EQ(v_->b_x, 555);
  // Activity 25 keeps the start but computes a new end, so the planted 777 has to be gone.
  EXPECT_NE(v_->e_x, 777);
}

TEST_F(VehicleStep, UnknownActivityStandsOnItsHexAndFailsTheCheck) {
  v_->activity = 33;
  v_->novacinnost = true;
  try {
    draw_autonewcin(*v_);
    ADD_FAILURE() << "no check";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("draw_autonewcin 33"), std::string::npos) << e.what();
  }
  // The flag is cleared and both ends are set even though the call throws, so the vehicle is left
  // with a usable standing step.
  EXPECT_FALSE(v_->novacinnost);
  EXPECT_EQ(v_->b_x, v_->e_x);
  // The tick's pass goes on past it.
  v_->novacinnost = true;
  // The tick lets no exception out, and the cleared flag proves that it did reach this vehicle.
  EXPECT_NO_THROW(autonewcin_tick());
  EXPECT_FALSE(v_->novacinnost);
}

}  // namespace
}  // namespace simulation
