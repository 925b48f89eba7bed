// Golden frames of games of the scenario kit drawn by the client's view
// with the built game's own pictures, through the draw driver:
//
//   people of every class walking, aiming and firing at gunless vehicles,
//   and falling; animals; some of them selected with frames and bars;
//   the craters shells leave in the ground;
//   vehicles of every chassis and a behemoth driving across a ridge, some
//   selected with their fuel bars;
//   buildings under construction, working, damaged, crumbling and being
//   dismantled, with their frames.
//
// Every building type of the rules finds a phase for each state it can be
// in and plays only effects the drawing can show.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/content_tests --gtest_filter='ScenarioFramesGolden*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/tests/scenario_frames.h"
#include "drawing/u_fleky.h"
#include "drawing/u_objdraw_budova.h"
#include "frontend/u_sel.h"
#include "pictures/ugr.h"
#include "testing/golden_image.h"
#include "testing/test_world.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/u_map.h"

namespace {

using zarn_testing::TestWorld;
using world::TKQUnit;

// Column c of row r, counted from the row's first hex, as "x,y": the hexes of
// one column stand below each other on the screen.
std::string at(std::int32_t column, std::int32_t row) {
  return std::to_string(column + (row + 1) / 2) + "," + std::to_string(row);
}
std::string to(std::int32_t column, std::int32_t row) { return TestWorld::to_hex(column + (row + 1) / 2, row); }
std::string f4(std::int32_t n) {
  const std::string s = std::to_string(n);
  return std::string(4 - s.size(), '0') + s;
}

class ScenarioFramesGolden : public zarn_content_testing::ScenarioFramesTest {
 protected:
  void TearDown() override {
    frontend::deselect_all();
    ScenarioFramesTest::TearDown();
  }
  std::int32_t add(const std::string& line) { return game_->add_one(line)->cislo; }
  void run(std::int32_t ticks) {
    for (std::int32_t t = 0; t < ticks; ++t) {
      game_->run(1);
      frame();
    }
  }
  static void select(const std::vector<std::int32_t>& units) {
    for (std::int32_t n : units) frontend::SelectUnit(world::jednotky[n], frontend::ssShift, false);
  }
  static std::string golden(const std::string& name) {
    const pictures::player l = drawing::get_final_layer();
    const std::vector<std::uint16_t> p = view_pixels(l);
    return zarn_testing::match_golden(name, p.data(), l->dx, l->dy, l->dx);
  }
};

// The classes of people (with a nation of theirs), and of animals and hominids.
constexpr std::int32_t kClasses[][2] = {{1, 1}, {2, 1}, {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},
                                        {8, 1}, {9, 1}, {10, 1}, {11, 2}, {22, 1}, {23, 3}, {24, 1}};
constexpr std::int32_t kAnimals[] = {13, 14, 18, 19, 20, 21, 12, 15, 16, 17};

TEST_F(ScenarioFramesGolden, PeopleWalkAimFireAndFall) {
  start({.width = 40, .height = 34, .seed = 31, .relief = 1}, 800, 440, 60, 20);
  std::vector<std::int32_t> walkers, shooters, dying;
  for (std::int32_t i = 0; i < 14; ++i) {
    const std::string who = " class " + std::to_string(kClasses[i][0]) + " nation " + std::to_string(kClasses[i][1]);
    walkers.push_back(add("human 1 at " + at(4 + 2 * i, 3) + who));
    game_->order(32, '>', 'M', {walkers.back()}, to(10 + 2 * i, 3));
    shooters.push_back(add("human 1 at " + at(4 + 2 * i, 8) + who));
    const std::int32_t target = add("vehicle 2 at " + at(3 + 2 * i, 13) + " chassis 1 engine 2 control 3 weapon 12");
    game_->order(2, '>', 'A', {shooters.back()}, TestWorld::on_unit(target));
  }
  for (std::int32_t i = 0; i < 10; ++i) add("animal at " + at(4 + 3 * i, 22) + " class " + std::to_string(kAnimals[i]));
  // The falling come one a tick, so that the row shows the fall's phases.
  run(26);
  for (std::int32_t i = 0; i < 14; ++i) {
    dying.push_back(add("human 1 at " + at(4 + 2 * i, 17) + " class " + std::to_string(kClasses[i][0]) + " nation " +
                        std::to_string(kClasses[i][1]) + " health 40"));
    run(1);
  }
  select({shooters[0], shooters[4], shooters[8], dying[12], walkers[10]});
  run(4);
  std::int32_t firing = 0, falling = 0;
  for (std::int32_t n : shooters) firing += world::jednotky[n]->strileni != 0 ? 1 : 0;
  for (std::int32_t n : dying) falling += world::jednotky[n]->umira > 0 ? 1 : 0;
  EXPECT_GT(firing, 3);
  EXPECT_EQ(falling, 14);
  EXPECT_EQ(golden("scenario_people_fight"), "");
}

TEST_F(ScenarioFramesGolden, ShellsLeaveCratersWhereTheyHit) {
  start({.width = 30, .height = 20, .seed = 5, .relief = 1}, 400, 240, 100, 60);
  const std::vector<std::int32_t> gunners = {add("human 1 at " + at(6, 6) + " class 8"),
                                             add("human 1 at " + at(6, 10) + " class 23 nation 3"),
                                             add("human 1 at " + at(6, 14) + " class 8")};
  for (std::size_t i = 0; i < gunners.size(); ++i)
    game_->order(2, '>', '|', {gunners[i]}, to(13, 6 + 4 * std::int32_t(i)));
  const auto craters = [] {
    std::int32_t n = 0;
    for (const drawing::tflek* f = drawing::fleky_getfirst(); f != nullptr; f = drawing::fleky_getnext()) ++n;
    return n;
  };
  ASSERT_TRUE(game_->run_until([&] {
    frame();
    return craters() >= 4;
  }, 800)) << "the shells leave craters";
  game_->order(std::int32_t(game_->sums().size()) + 1, '>', 'S', gunners);
  run(60);  // the blasts die down, the craters stay
  EXPECT_GE(craters(), 4);
  EXPECT_EQ(golden("scenario_craters"), "");
}

TEST_F(ScenarioFramesGolden, VehiclesOfEveryChassisCrossARidge) {
  start({.width = 56, .height = 34, .seed = 31, .relief = 0}, 720, 440, 0, 60, [] {
    // A ridge along row 14, one height step a row.
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x)
        world::hexes[y][x].vyska2 = std::uint8_t(std::max(0, 7 - std::abs(y - 14)));
  });
  const char* kParts[] = {"1 engine 1 control 3 weapon 3",   "2 engine 1 control 3 weapon 4",
                          "3 engine 1 control 3 weapon 5",   "4 engine 1 control 3 weapon 6",
                          "5 engine 1 control 3 weapon 14",  "11 engine 1 control 3 weapon 24",
                          "12 engine 1 control 3 weapon 23", "13 engine 1 control 3 weapon 22",
                          "14 engine 1 control 3 weapon 27", "21 engine 1 control 3 weapon 42",
                          "22 engine 1 control 3 weapon 44", "23 engine 1 control 3 weapon 45",
                          "24 engine 1 control 3 weapon 46", "15 engine 0 control 4 weapon 0"};
  std::vector<std::int32_t> vehicles;
  for (std::int32_t i = 0; i < 14; ++i) {
    const std::int32_t row = i < 7 ? 6 : 11, column = 2 + 3 * (i % 7) + (i < 7 ? 0 : 1);
    if (i == 13) add("human 1 at " + at(column, row) + " class 11 nation 2");  // the tusker's rider
    vehicles.push_back(add("vehicle 1 at " + at(column, row) + " chassis " + kParts[i] +
                           (i % 3 == 0 ? " fuel 40" : "")));
    game_->order(2, '>', 'M', {vehicles.back()}, to(column, row + 12));
  }
  vehicles.push_back(add("behemoth 1 at " + at(18, 25)));
  select({vehicles[0], vehicles[3], vehicles[9], vehicles[12]});
  run(34);
  std::int32_t on_slope = 0;
  for (std::int32_t n : vehicles) {
    const TKQUnit& v = *world::jednotky[n];
    on_slope += world::hexes[v.ys][v.xs].vyska2 > 0 && v.activity >= 1 && v.activity <= 8 ? 1 : 0;
  }
  EXPECT_GE(on_slope, 10) << "driving on the ridge";
  EXPECT_EQ(golden("scenario_vehicles_ridge"), "");
}

TEST_F(ScenarioFramesGolden, BuildingsRaisedWorkingDamagedAndDismantled) {
  start({.width = 40, .height = 30, .seed = 37, .relief = 0}, 800, 440, 24, 20);
  add("building 1 at " + at(4, 5) + " type 1");
  game_->add_one("stock 1 cans 1000 oil 1000 veverovo 200");
  const std::int32_t hall = add("building 1 at " + at(20, 5) + " type 4");
  game_->add_one("source oil at " + at(27, 5));
  add("building 1 at " + at(27, 5) + " type 28");
  add("building 1 at " + at(8, 10) + " type 26");  // power for the hall
  const std::int32_t study = add("building 1 at " + at(4, 14) + " type 7 health 450");
  const std::int32_t store = add("building 1 at " + at(12, 14) + " type 2 health 200");
  add("building 1 at " + at(20, 14) + " type 3 health 120");
  const std::int32_t doomed = add("building 1 at " + at(27, 14) + " type 26");
  std::vector<std::int32_t> builders, mechanics, wreckers;
  for (std::int32_t i = 0; i < 3; ++i) builders.push_back(add("human 1 at " + at(12 + 2 * i, 8) + " class 2"));
  for (std::int32_t i = 0; i < 3; ++i) mechanics.push_back(add("human 1 at " + at(18 + 2 * i, 9) + " class 3"));
  for (std::int32_t i = 0; i < 2; ++i) wreckers.push_back(add("human 1 at " + at(25 + 2 * i, 19) + " class 2"));
  game_->order(2, '>', 'B', builders, to(12, 5) + " build: " + f4(5) + "," + f4(0));
  game_->order(2, '>', 'D', mechanics, TestWorld::on_unit(hall));
  game_->order(60, '>', 'j', {hall}, " part:" + f4(1) + "," + f4(2) + "," + f4(1) + "," + f4(2) + ",");
  game_->order(250, '>', 'Y', wreckers, TestWorld::on_unit(doomed));
  frontend::SelectUnit(world::jednotky[hall], 0, false);
  ASSERT_TRUE(game_->run_until([&] {
    frame();
    return world::jednotky[doomed]->health < 500;
  }, 400)) << "the collector is half taken down";
  const TKQUnit* site = nullptr;
  for (std::int32_t i = 1; i <= world::njednotek; ++i)
    if (world::jednotky[i] != nullptr && world::jednotky[i]->activity == world::act_build) site = world::jednotky[i];
  ASSERT_NE(site, nullptr);
  EXPECT_GT(world::as_building(world::jednotky[hall])->nuvnitr, 0);
  EXPECT_TRUE(drawing::building_needs(*world::as_building(world::jednotky[hall]), 0).working);
  EXPECT_EQ(drawing::building_needs(*world::as_building(world::jednotky[study]), 0).level, 2);
  EXPECT_GT(world::jednotky[store]->umira, 0) << "crumbling";
  EXPECT_EQ(golden("scenario_buildings"), "");
}

// Every state a building of each type can be in finds its phase at every
// health level, and every effect its phases play can be drawn: the
// generated effect pictures have no depth of their own, so they need a
// depth mode.
TEST_F(ScenarioFramesGolden, EveryBuildingTypeHasAPhaseForEachStateAndLevel) {
  for (std::int32_t k = 1; k <= world::nbuildings; ++k) {
    const world::tdefbuilding& type = world::defbuildings.buildings[std::size_t(k)];
    if (type.anim_cfg_done == 0) continue;
    bool works = false;
    for (std::int32_t p = 0; p < type.nphases; ++p) {
      const world::tdbphase* ph = type.phases[p].get();
      if (ph == nullptr) continue;
      works = works || ph->working;
      for (std::int32_t dir = 0; dir < 6; ++dir)
        for (std::int32_t i = 0; i < ph->dirs[dir].npoints; ++i) {
          const std::int32_t e = ph->dirs[dir].points[i].efect;
          if (e < 0) continue;
          const pictures::TPicSet* set = pictures::pg_budovy_efect[e];  // loaded with a building that plays it
          const std::int32_t mode = world::defbuildings.efects[e].efmode;
          EXPECT_TRUE((set != nullptr && set->typ == 'Z') || mode == 1 || mode == 2)
              << type.NAME << " effect " << e << " mode " << mode;
        }
    }
    for (std::int32_t level = 1; level <= 3; ++level)
      for (const bool occupied : {false, true})
        for (const bool working : {false, true}) {
          if ((occupied && type.humans == 0) || (working && !works)) continue;
          drawing::TBuildingNeeds needs;
          needs.level = level;
          needs.occupy = occupied;
          needs.working = working;
          needs.main = !occupied && !working;
          EXPECT_LT(drawing::count_frame(type, needs), type.nphases)
              << type.NAME << " level " << level << (occupied ? " occupied" : "") << (working ? " working" : "");
        }
  }
}

}  // namespace
