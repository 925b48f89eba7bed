// Unit creation and placement built-ins: scripts on a small world, and the
// routines called directly where a case needs a switch of the game
// (multiplayer) or an exact count of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "script/velmfce_create.h"
#include "script/velmfunctions.h"
#include "script/velmvariables.h"
#include "simulation/gameengine.h"
#include "testing/velm_rig.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/uchecks.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"

namespace {

using zarn_testing::VelmRig;
using world::TKQUnit;

// One step of a stream and a draw below n, as the game's streams do.
struct StreamModel {
  std::uint32_t seed;
  explicit StreamModel(int stream) : seed(std::uint32_t(foundation::randomseeds[std::size_t(stream)])) {}
  std::int32_t draw(std::int32_t n) {
    seed = foundation::RandStep(seed);
    return foundation::RandBelow(n, seed);
  }
};
constexpr int kMissionStream = 12;
constexpr int kCreationStream = 15;

void reset_contexts() {
  script::tvalue scratch;
  script::impl_InitUc(scratch);
  script::impl_InitHc(scratch);
  script::impl_InitVc(scratch);
  script::impl_InitBc(scratch);
}

// 1 a soldier at 5,5; 2 a depot at 20,10 (nation 1, six places).
class VelmCreate : public ::testing::Test {
 protected:
  VelmCreate() : rig_({.units = "human 1 at 5,5 class 1\nbuilding 1 at 20,10 type 1\n"}) { reset_contexts(); }
  ~VelmCreate() override {
    world::delete_areas();
    script::HumanPrediction = false;
  }

  // Runs the starting block; the value of r afterwards.
  std::string run(const std::string& body) {
    EXPECT_TRUE(rig_.compile("var r, a, b, c; starting begin " + body + " end;")) << rig_.error();
    rig_.run(1);
    return rig_.local("r");
  }
  std::int32_t unplaced_human() {
    script::VELMuc.nplaced = false;
    return script::CreateHuman();
  }
  std::int32_t count(const std::string& call) const {
    return std::int32_t(std::count(rig_.calls().begin(), rig_.calls().end(), call));
  }
  std::int32_t calls_starting(const std::string& head) const {
    return std::int32_t(std::count_if(rig_.calls().begin(), rig_.calls().end(),
                                      [&](const std::string& c) { return c.rfind(head, 0) == 0; }));
  }

  VelmRig rig_;
};

TEST_F(VelmCreate, InitUcCreatesAnUnplacedDefaultHuman) {
  EXPECT_EQ(run("InitUc; InitHc; uc_placed := false; r := CreateHuman;"), "3");
  const world::TKQHuman* h = world::as_human(world::unit_by_number(3));
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->placed);
  EXPECT_EQ(h->strana, 1);
  EXPECT_EQ(h->narod, 1);
  EXPECT_EQ(h->health, 1000);
  EXPECT_EQ(h->povolani, 1);
  EXPECT_FALSE(script::VELMhc.noskilllimit);
}

TEST_F(VelmCreate, PlacedCreationsAskTheirChecks) {
  // The soldier's own hex is taken; the next one is free.
  EXPECT_EQ(run("InitUc; InitHc; uc_placed := true; uc_x := 5; uc_y := 5; a := CreateHuman;"
                " uc_x := 9; uc_y := 9; b := CreateHuman; r := [a, b];"),
            "[0,3]");
  EXPECT_TRUE(world::unit_by_number(3)->placed);
  EXPECT_EQ(world::unit_by_number(3)->xs, 9);
}

TEST_F(VelmCreate, MissingSexOfAClassFallsBackToOneThatExists) {
  // Whether a person is defined follows the picture sets the archives hold.
  world::tdefclass& c = world::defhumans.classes[1];
  const auto saved = c.defined;
  c.defined[1][1] = true;
  c.defined[1][2] = false;
  EXPECT_EQ(run("InitUc; InitHc; hc_sex := 2; hc_class := 1; r := CreateHuman;"), "3");
  EXPECT_EQ(world::as_human(world::unit_by_number(3))->pohlavi, 1);
  c.defined = saved;
}

TEST_F(VelmCreate, FindValidHumanTriesSexesThenNationsThenPairs) {
  world::tdefclass& c = world::defhumans.classes[30];
  const auto saved = c.defined;
  struct Row {
    std::vector<std::pair<int, int>> defined;  // (nation, sex)
    int nation, sex;                           // asked for
    int want_nation, want_sex;
  };
  const std::vector<Row> rows = {
      {{{1, 2}}, 1, 7, 1, 2},          // a sex outside 1..2 first becomes 1, then 2 exists
      {{{3, 1}}, 1, 1, 3, 1},          // the sex kept, another nation
      {{{2, 2}}, 1, 1, 2, 2},          // both changed
      {{}, 1, 2, 1, 2},                // none: left as it is
  };
  for (const Row& r : rows) {
    for (int n = 0; n <= 3; ++n)
      for (int s = 1; s <= 2; ++s) c.defined[n][s] = false;
    for (auto [n, s] : r.defined) c.defined[n][s] = true;
    script::VELMhc.npov = 30;
    script::VELMhc.unitcr.nnat = std::uint8_t(r.nation);
    script::VELMhc.npoh = std::uint8_t(r.sex);
    script::FindValidHuman();
    EXPECT_EQ(script::VELMhc.unitcr.nnat, r.want_nation) << r.want_nation << r.want_sex;
    EXPECT_EQ(script::VELMhc.npoh, r.want_sex) << r.want_nation << r.want_sex;
  }
  c.defined = saved;
}

TEST_F(VelmCreate, MultiplayerRefusesSidelessPeopleButNotAnimals) {
  world::Multiplayer = true;
  script::VELMuc.side = 0;
  script::VELMuc.nnat = 0;
  script::VELMhc.npov = 14;  // class_tiger
  const std::int32_t tiger = script::CreateHuman();
  script::VELMhc.npov = 1;
  script::VELMuc.nnat = 1;
  const std::int32_t soldier = script::CreateHuman();
  world::Multiplayer = false;
  EXPECT_GT(tiger, 0);
  EXPECT_EQ(soldier, 0);
}

TEST_F(VelmCreate, BuildingKindsStayKindsInTheContext) {
  // Nation 1 has no morph annex (kind 23) and no chronal module (kind 14):
  // the lab's module falls back to the basic one (type 10).
  EXPECT_EQ(run("InitUc; InitBc; bc_type := 23; a := CreateBuilding;"
                " bc_type := b_lab_full; bc_kind1 := 14; bc_kind2 := b_lab_weapon; b := CreateBuilding;"
                " r := [a, b, bc_type, bc_kind1, bc_kind2];"),
            "[0,3,8,14,10]");
  const world::TKQBuilding* lab = world::as_building(world::unit_by_number(3));
  ASSERT_NE(lab, nullptr);
  EXPECT_FALSE(lab->placed);
  EXPECT_EQ(lab->druh, 9);  // the nation's research complex
  EXPECT_EQ(script::VELMbc.ntyp, 8);
}

TEST_F(VelmCreate, CreateAndPlaceBuildingAndItsCheck) {
  const std::int32_t before = world::njednotek;
  EXPECT_EQ(run("InitUc; InitBc; bc_type := b_workshop;"
                " a := CanCreateBuildingXYD(20, 10, 0); b := CanCreateBuildingXYD(10, 14, 0);"
                " c := CreateAndPlaceBuildingXYD(10, 14, 0); r := [a, b, c, uc_placed];"),
            "[0,1," + std::to_string(before + 1) + ",0]");
  const TKQUnit* shop = world::unit_by_number(before + 1);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->placed);
  EXPECT_EQ(shop->xs, 10);
  EXPECT_FALSE(script::VELMbc.unitcr.nplaced);
  EXPECT_EQ(script::VELMbc.nbudetvar, nullptr);
}

TEST_F(VelmCreate, PlaceUnitXYWithAndWithoutMaterialisation) {
  const std::int32_t a = unplaced_human(), b = unplaced_human();
  EXPECT_EQ(run("r := [PlaceUnitXY(" + std::to_string(a) + ", 5, 5, false), PlaceUnitXY(" + std::to_string(a) +
                ", 8, 8, false), PlaceUnitXY(" + std::to_string(a) + ", 9, 9, false), PlaceUnitXY(" +
                std::to_string(b) + ", 10, 8, true), PlaceUnitXY(0, 1, 1, false)];"),
            "[0,1,0,1,0]");
  const TKQUnit* ua = world::unit_by_number(a);
  EXPECT_TRUE(ua->placed);
  EXPECT_EQ(ua->domovx, 8);
  EXPECT_EQ(ua->activity, 0);
  const TKQUnit* ub = world::unit_by_number(b);
  EXPECT_TRUE(ub->placed);
  EXPECT_EQ(ub->activity, 21);
  EXPECT_EQ(ub->nfazi, 30);
  EXPECT_EQ(count("vybuch_materializace 10 8 1"), 1);
}

TEST_F(VelmCreate, PredictedHumanOnlyAnnouncesHimself) {
  const std::int32_t n = unplaced_human();
  script::HumanPrediction = true;
  StreamModel create(kCreationStream);
  const std::int32_t d = world::Prediction_Dispersal;
  std::int32_t dx = create.draw(d + 1) - d, dy = create.draw(d + 1) - d;
  if (world::invalid_hex(15 + dx, 12 + dy)) dx = -dx, dy = -dy;
  ASSERT_TRUE(script::PlaceUnitXY(n, 15, 12, true));
  const TKQUnit* u = world::unit_by_number(n);
  EXPECT_FALSE(u->placed);
  EXPECT_EQ(u->stav2, simulation::tick + world::Prediction_Duration);
  EXPECT_EQ(u->CrateDX, dx);
  EXPECT_EQ(u->CrateDY, dy);
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[kCreationStream]), create.seed);
}

TEST_F(VelmCreate, RandomPlacementGivesUpAfterAHundredPicks) {
  // Every hex of the area lies under the depot.
  world::tselection* sel = world::create_selection(20, 10, 2, 2);
  std::fill(sel->data.begin(), sel->data.end(), std::uint8_t(1));
  const std::int32_t area = world::add_area("Depot", sel);
  const std::int32_t n = unplaced_human();
  StreamModel mission(kMissionStream);
  for (int k = 0; k < 200; ++k) mission.draw(2);
  EXPECT_FALSE(script::PlaceUnitArea(n, area, false));
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[kMissionStream]), mission.seed);
  EXPECT_FALSE(world::unit_by_number(n)->placed);
  // An area that names nothing picks (-1, -1) a hundred times without a draw.
  const std::uint32_t seed = std::uint32_t(foundation::randomseeds[kMissionStream]);
  EXPECT_FALSE(script::PlaceUnitArea(n, 77, false));
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[kMissionStream]), seed);
  EXPECT_EQ(world::unit_by_number(n)->xs, -1);
}

TEST_F(VelmCreate, RandomPlacementsInACircleAndAnywhere) {
  const std::int32_t a = unplaced_human(), b = unplaced_human();
  StreamModel mission(kMissionStream);
  EXPECT_EQ(mission.draw(1), 0);  // radius 0: one draw, the centre
  ASSERT_TRUE(script::PlaceUnitXYR(a, 12, 8, 0, false));
  EXPECT_EQ(std::uint32_t(foundation::randomseeds[kMissionStream]), mission.seed);
  EXPECT_EQ(world::unit_by_number(a)->xs, 12);
  EXPECT_EQ(world::unit_by_number(a)->ys, 8);
  ASSERT_TRUE(script::PlaceUnitAnywhere(b, false));
  EXPECT_TRUE(world::unit_by_number(b)->placed);
  EXPECT_FALSE(script::PlaceUnitAnywhere(b, false));  // already placed
}

// A chassis entry the rules never filled makes no vehicle, on the map or
// off it: such a vehicle would have no kind and a defence of 0.
TEST_F(VelmCreate, CreateVehicleMakesNoVehicleOfAnEmptyChassisEntry) {
  const struct {
    std::int32_t chassis;
    bool placed, made;
  } cases[] = {{1, false, true}, {1, true, true}, {6, false, false}, {6, true, false}, {16, false, false}};
  std::int32_t x = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "chassis " << c.chassis << (c.placed ? " placed" : ""));
    reset_contexts();
    script::VELMuc.nplaced = c.placed;
    script::VELMuc.x = x += 4;
    script::VELMuc.y = 14;
    script::VELMvc.chas = c.chassis;
    const std::int32_t units = world::njednotek;
    const std::int32_t n = script::CreateVehicle();
    EXPECT_EQ(n > 0, c.made);
    if (n <= 0) {
      EXPECT_EQ(world::njednotek, units);
      continue;
    }
    EXPECT_GE(world::unit_by_number(n)->obrana, 1);
    EXPECT_EQ(world::unit_by_number(n)->placed, c.placed);
  }
}

TEST_F(VelmCreate, PlacementsAtTheEndsOfTheIntegerRangeFitNoUnit) {
  ASSERT_EQ(run("r := RemoveUnit(2);"), "1");  // the depot, a building with a shape
  std::vector<std::int32_t> units = {unplaced_human(), 2};
  for (std::int32_t chassis : {4, 15}) {  // sizes 2 and 3
    script::VELMvc.chas = chassis;
    units.push_back(script::CreateVehicle());
    ASSERT_GT(units.back(), 0) << chassis;
  }
  struct Row {
    std::int32_t x, y, radius;
  };
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  for (const Row& row : {Row{hi, hi, 0}, Row{lo, lo, 0}, Row{hi, 8, 0}, Row{12, lo, 0}, Row{12, hi, 0},
                         Row{hi, lo, 4}, Row{lo, hi, 4}})
    for (std::int32_t n : units)
      for (std::uint8_t s = 0; s < 6; ++s) {
        TKQUnit* u = world::unit_by_number(n);
        u->smer = s;
        // Not even the depot, whose shape wholly off the map stands in no one's way.
        EXPECT_FALSE(script::PlaceUnitXYR(n, row.x, row.y, row.radius, false)) << n << " " << row.x << "," << row.y;
        EXPECT_FALSE(u->placed);
      }
  for (std::int32_t n : units) world::unit_by_number(n)->smer = 0;
  EXPECT_TRUE(script::PlaceUnitXYR(units[0], 12, 8, 0, false));
  EXPECT_TRUE(script::PlaceUnitXYR(2, 20, 10, 0, false));
}

// A building's shape wholly off the map blocks nothing, yet the building
// is placed only where its own hex is on the map; a refused PlaceUnitXY
// keeps the position it was given.
TEST_F(VelmCreate, ABuildingIsNeverPlacedOffTheMap) {
  ASSERT_EQ(run("r := RemoveUnit(2);"), "1");  // the depot
  world::tselection* sel = world::create_selection(0, 0, 3, 3);
  std::fill(sel->data.begin(), sel->data.end(), std::uint8_t(1));
  const std::int32_t area = world::add_area("Far", sel);
  struct Row {
    const char* call;  // %a names the area, moved far off the map first
    bool keeps_given;  // the unit keeps (x, y) as its position
    std::int32_t x, y;
  };
  const Row rows[] = {
      {"PlaceUnitXY(2, 2147483647, 2147483647, false)", true, INT32_MAX, INT32_MAX},
      {"PlaceUnitXY(2, -2147483647, -2147483647, false)", true, -INT32_MAX, -INT32_MAX},
      {"PlaceUnitXY(2, -1000, 10, false)", true, -1000, 10},
      {"PlaceUnitXY(2, 20, 100000, false)", true, 20, 100000},
      {"PlaceUnitXYR(2, 1000, 1000, 0, false)", true, 1000, 1000},
      {"PlaceUnitXYR(2, -2147483647, 10, 2, false)", false, 0, 0},
      {"PlaceUnitArea(2, %a, false)", false, 0, 0},
  };
  for (const Row& row : rows) {
    std::string call = row.call;
    if (const auto at = call.find("%a"); at != std::string::npos) {
      call.replace(at, 2, std::to_string(area));
      run("MoveAreaXY(" + std::to_string(area) + ", 2147483647, -2147483647);");
    }
    EXPECT_EQ(run("r := " + call + ";"), "0") << call;
    const TKQUnit* u = world::unit_by_number(2);
    EXPECT_FALSE(u->placed) << call;
    if (row.keeps_given) {
      EXPECT_EQ(u->xs, row.x) << call;
      EXPECT_EQ(u->ys, row.y) << call;
    }
  }
  EXPECT_EQ(run("r := PlaceUnitXY(2, 20, 10, false);"), "1");
}

TEST_F(VelmCreate, SeatingPeopleInVehiclesAndBuildings) {
  script::VELMuc.nplaced = false;
  const std::int32_t car = script::CreateVehicle();
  ASSERT_GT(car, 0);
  const std::int32_t driver = unplaced_human();
  EXPECT_TRUE(script::PlaceHumanInUnit(driver, car));
  EXPECT_FALSE(script::PlaceHumanInUnit(driver, car));  // he sits already
  // A free hex changes only his stored position: he stays in the car.
  EXPECT_TRUE(script::PlaceUnitXY(driver, 8, 8, false));
  const world::TKQHuman* h = world::as_human(world::unit_by_number(driver));
  EXPECT_FALSE(h->placed);
  EXPECT_EQ(h->xs, 8);
  EXPECT_EQ(h->jeuvnitr, world::unit_by_number(car));
  EXPECT_EQ(world::as_vehicle(world::unit_by_number(car))->driver, h);

  // The depot takes six.
  const world::TKQBuilding* depot = world::as_building(world::unit_by_number(2));
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(script::PlaceHumanInUnit(unplaced_human(), 2)) << k;
  EXPECT_EQ(depot->nuvnitr, 6);
  const std::int32_t seventh = unplaced_human();
  EXPECT_FALSE(script::PlaceHumanInUnit(seventh, 2));
  EXPECT_EQ(depot->nuvnitr, 6);
  EXPECT_EQ(world::as_human(world::unit_by_number(seventh))->jeuvnitr, nullptr);
  const world::TKQHuman* inside = world::as_human(depot->uvnitr[6]);
  EXPECT_TRUE(inside->placed);
  EXPECT_EQ(inside->domovx, -1);
  EXPECT_EQ(inside->domovy, 2);
  EXPECT_FALSE(script::PlaceHumanInUnit(1, 2));  // a placed person
  EXPECT_FALSE(script::PlaceHumanInUnit(car, 2));  // not a person
}

TEST_F(VelmCreate, RemoveDestroyAndKill) {
  EXPECT_EQ(run("r := [KillUnit(1), KillUnit(1), KillUnit(0), KillUnit(20001),"
                " RemoveUnit(2), RemoveUnit(2), DestroyUnit(2), DestroyUnit(2), DestroyUnit(-4)];"),
            "[1000,0,0,0,1,0,1,0,0]");
  EXPECT_EQ(world::unit_by_number(2), nullptr);
  EXPECT_GE(count("obj_draw_jednotka_opustila_mapu 2"), 1);
}

// A depot taken off the map keeps its base; destroyed, it leaves no base
// that names it, and a building made afterwards finds its base among the
// living.
TEST_F(VelmCreate, DestroyingADepotOffTheMapRemovesItsBase) {
  const TKQUnit* depot = world::unit_by_number(2);
  ASSERT_GE(world::nbases, 1);
  EXPECT_EQ(run("r := [RemoveUnit(2), DestroyUnit(2)]; InitBc; bc_type := 4; uc_side := 1;"
                " a := CreateAndPlaceBuildingXYD(20, 14, 0);"),
            "[1,1]");
  EXPECT_EQ(world::unit_by_number(2), nullptr);
  for (std::int32_t k = 1; k <= world::nbases; ++k)
    if (world::bases[k] != nullptr) { EXPECT_NE(world::bases[k]->depot, depot) << k; }
}

// Taken off the map and put back, the depot's own base number is cleared
// while its base still names it; destroyed, it leaves no base naming it.
TEST_F(VelmCreate, DestroyingADepotPutBackRemovesEveryBaseItHeads) {
  const TKQUnit* depot = world::unit_by_number(2);
  EXPECT_EQ(run("r := [RemoveUnit(2), PlaceUnitXY(2, 20, 10, false), DestroyUnit(2)]; InitBc; bc_type := 4;"
                " uc_side := 1; a := CreateAndPlaceBuildingXYD(20, 14, 0);"),
            "[1,1,1]");
  for (std::int32_t k = 1; k <= world::nbases; ++k)
    if (world::bases[k] != nullptr) { EXPECT_NE(world::bases[k]->depot, depot) << k; }
}

// Side 1's depots on a grid of sites until the base list is full (the
// contexts reset, bc_type left at b_depot): the sites left over and the depot
// nearest to them.
struct FullBaseList {
  std::vector<std::pair<std::int32_t, std::int32_t>> free_sites;
  std::int32_t last = 0;
};

FullBaseList fill_the_base_list() {
  reset_contexts();
  script::VELMuc.side = 1;
  script::VELMbc.ntyp = 0;  // b_depot
  FullBaseList r;
  for (std::int32_t x = 8; x < 110; x += 11)
    for (std::int32_t y = 6; y < 84; y += 9) {
      if (world::nbases == world::maxbases) {
        r.free_sites.emplace_back(x, y);
        continue;
      }
      if (const std::int32_t n = script::CreateAndPlaceBuildingXYD(x, y, 0); n > 0) r.last = n;
    }
  return r;
}

// With separate bases and the base list full a script's next depot is
// refused, so no depot stands without a base of its own when a base goes
// (its depot destroyed in play, every depot at the game's close).
TEST(VelmCreateBases, ADepotBeyondTheFiftiethBaseIsRefused) {
  VelmRig rig({.world = {.width = 120, .height = 90, .seed = 5, .relief = 0}, .units = ""});
  ASSERT_TRUE(world::sepbases);
  const auto [free_sites, last] = fill_the_base_list();
  ASSERT_EQ(world::nbases, world::maxbases);
  ASSERT_FALSE(free_sites.empty());
  const auto [x, y] = free_sites[0];
  EXPECT_FALSE(script::CanCreateBuildingXYD(x, y, 0));
  EXPECT_EQ(script::CreateAndPlaceBuildingXYD(x, y, 0), 0);
  EXPECT_EQ(world::errormesg, "Too many bases!");
  EXPECT_EQ(world::nbases, world::maxbases);

  ASSERT_GT(last, 0);
  EXPECT_NO_THROW(script::DestroyUnit(last));
  EXPECT_EQ(world::nbases, world::maxbases - 1);
  // With room again a depot founds its own base.
  const std::int32_t n = script::CreateAndPlaceBuildingXYD(x, y, 0);
  ASSERT_GT(n, 0);
  const world::TKQBuilding* depot = world::as_building(world::unit_by_number(n));
  EXPECT_EQ(depot->base, world::maxbases);
  EXPECT_EQ(world::bases[world::maxbases]->depot, depot);
}

// The placement built-ins as a test calls them: the unit, a free site and an
// area holding just that site.
struct Placement {
  const char* what;
  bool (*place)(std::int32_t unit, std::int32_t x, std::int32_t y, std::int32_t area);
};

void place_a_depot_beyond_the_fiftieth_base(const Placement& row) {
  VelmRig rig({.world = {.width = 120, .height = 90, .seed = 5, .relief = 0}, .units = ""});
  ASSERT_TRUE(world::sepbases);
  const FullBaseList full = fill_the_base_list();
  ASSERT_EQ(world::nbases, world::maxbases);
  ASSERT_FALSE(full.free_sites.empty());
  const auto [x, y] = full.free_sites[0];
  struct AreasGo {
    ~AreasGo() { world::delete_areas(); }
  } areas_go;
  world::tselection* sel = world::create_selection(x, y, 1, 1);
  std::fill(sel->data.begin(), sel->data.end(), std::uint8_t(1));
  const std::int32_t area = world::add_area("Site", sel);

  const std::int32_t n = script::CreateBuilding();  // uc_placed is false
  ASSERT_GT(n, 0);
  const world::TKQBuilding* depot = world::as_building(world::unit_by_number(n));
  EXPECT_FALSE(row.place(n, x, y, area));
  EXPECT_FALSE(depot->placed);
  EXPECT_EQ(world::nbases, world::maxbases);

  // The base it joins from where it was put (any base when none is in reach).
  const std::int32_t near = std::max(world::get_base(1, depot->xs, depot->ys), 1);
  EXPECT_NO_THROW(script::DestroyUnit(world::bases[near]->depot->cislo));
  EXPECT_EQ(world::nbases, world::maxbases - 1);
  EXPECT_TRUE(row.place(n, x, y, area));
  ASSERT_EQ(world::nbases, world::maxbases);
  EXPECT_EQ(depot->base, world::maxbases);
  EXPECT_EQ(world::bases[world::maxbases]->depot, depot);
}

// A depot made off the map would found a base when placed: with the base
// list full every placement built-in leaves it off the map, so the depot of
// the base it would have joined goes without a raise.  With room again it
// founds its own base.
TEST(VelmCreateBases, AnUnplacedDepotBeyondTheFiftiethBaseStaysOffTheMap) {
  const Placement rows[] = {
      {"PlaceUnitXY", [](std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t) {
         return script::PlaceUnitXY(n, x, y, false);
       }},
      {"PlaceUnitXYR", [](std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t) {
         return script::PlaceUnitXYR(n, x, y, 0, false);
       }},
      {"PlaceUnitArea", [](std::int32_t n, std::int32_t, std::int32_t, std::int32_t area) {
         return script::PlaceUnitArea(n, area, false);
       }},
      {"PlaceUnitAnywhere", [](std::int32_t n, std::int32_t, std::int32_t, std::int32_t) {
         return script::PlaceUnitAnywhere(n, false);
       }},
  };
  for (const Placement& row : rows) {
    SCOPED_TRACE(row.what);
    place_a_depot_beyond_the_fiftieth_base(row);
  }
}

// With the base list full a depot taken off the map still heads its base:
// put back, it rejoins that base, and no base's going raises.
TEST(VelmCreateBases, ADepotTakenOffAtTheFiftiethBaseComesBackToItsBase) {
  VelmRig rig({.world = {.width = 120, .height = 90, .seed = 5, .relief = 0}, .units = ""});
  ASSERT_TRUE(world::sepbases);
  const FullBaseList full = fill_the_base_list();
  ASSERT_EQ(world::nbases, world::maxbases);
  world::TKQBuilding* depot = world::as_building(world::unit_by_number(full.last));
  const std::int32_t base = depot->base;
  ASSERT_EQ(world::bases[base]->depot, depot);
  const std::int32_t x = depot->xs, y = depot->ys;
  ASSERT_TRUE(script::RemoveUnit(full.last));
  ASSERT_FALSE(depot->placed);
  EXPECT_TRUE(script::PlaceUnitXY(full.last, x, y, false));
  EXPECT_TRUE(depot->placed);
  EXPECT_EQ(depot->base, base);
  EXPECT_EQ(world::nbases, world::maxbases);
  const std::int32_t other = base == 1 ? 2 : 1;
  EXPECT_NO_THROW(script::DestroyUnit(world::bases[other]->depot->cislo));
}

// People seated in a building taken off the map stay off the map when it is
// destroyed, inside nothing.
TEST_F(VelmCreate, DestroyingABuildingOffTheMapLetsItsOccupantsGo) {
  const std::int32_t a = unplaced_human(), b = unplaced_human();
  ASSERT_TRUE(script::PlaceHumanInUnit(a, 2));
  ASSERT_TRUE(script::PlaceHumanInUnit(b, 2));
  ASSERT_TRUE(script::RemoveUnit(2));
  ASSERT_TRUE(script::DestroyUnit(2));
  for (const std::int32_t n : {a, b}) {
    const world::TKQHuman* h = world::as_human(world::unit_by_number(n));
    ASSERT_NE(h, nullptr) << n;
    EXPECT_EQ(h->jeuvnitr, nullptr) << n;
    EXPECT_FALSE(h->placed) << n;
  }
}

// A dead body that a script puts on the map and kills leaves the map when
// its record is freed.
TEST_F(VelmCreate, APlacedDeadBodyKilledLeavesTheMap) {
  EXPECT_EQ(run("r := KillUnit(1);"), "1000");
  const auto body_number = [] {
    for (std::int32_t n = 1; n <= world::njednotek; ++n)
      if (const TKQUnit* u = world::unit_by_number(n); u != nullptr && u->DeadUnit) return n;
    return 0;
  };
  ASSERT_TRUE(rig_.game().run_until([&] { return body_number() != 0; }, 600));
  const std::int32_t n = body_number();
  const TKQUnit* body = world::unit_by_number(n);
  ASSERT_TRUE(script::PlaceUnitXY(n, 8, 8, false));
  ASSERT_TRUE(body->placed);
  EXPECT_GT(script::KillUnit(n), 0);
  EXPECT_TRUE(rig_.game().run_until([&] { return world::unit_by_number(n) == nullptr; }, 600));
  rig_.game().run(2);
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x)
      EXPECT_NE(world::hexes[y][x].jedn.get(), body) << x << "," << y;
}

TEST_F(VelmCreate, RemovingADriverEmptiesHisVehicle) {
  const auto units = rig_.game().add("human 1 at 14,14 class 3\nvehicle 1 at 14,14 chassis 1 engine 1 control 1 weapon 3\n");
  const std::int32_t man = units[0]->cislo, car = units[1]->cislo;
  EXPECT_TRUE(script::RemoveUnit(man));
  EXPECT_FALSE(world::unit_by_number(man)->placed);
  EXPECT_EQ(world::as_vehicle(world::unit_by_number(car))->driver, nullptr);
  EXPECT_EQ(world::as_human(world::unit_by_number(man))->jeuvnitr, nullptr);
  EXPECT_TRUE(world::unit_by_number(car)->placed);
  EXPECT_TRUE(script::RemoveUnit(car));
  EXPECT_GE(calls_starting("zrus_zvuky_jednotky"), 1);
  EXPECT_TRUE(script::PlaceUnitXY(car, 14, 14, false));
}

}  // namespace
