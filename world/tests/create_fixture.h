// Fixture of the unit creation and creation check tests: the shared test
// world with a small map, a few rules records filled by hand, and an empty
// unit table; everything the tests make is freed again.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "testing/test_world.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_buildings.h"
#include "world/ugameinit_game.h"
#include "world/hexgeom_costs.h"
#include "world/umikrodata.h"
#include "world/ushapes.h"

namespace create_test {

using namespace world;

// Classes: 1 soldier, 11 desert warrior, 12 apeman (type 6), 14 tiger
// (type 7), 2 animal of type 0.
inline constexpr std::uint8_t kSoldier = 1, kAnimal = 2, kWarrior = 11, kApeman = 12, kTiger = 14;
// Chassis: 3 a wheeled car (size 1), 4 a large one (size 4), 5 a huge one
// (size 5), 6 a walking one, 7 a mastodon, 25 the behemoth, 26 its parts,
// 31 what 15 becomes.
inline constexpr std::int32_t kCar = 3, kLarge = 4, kHuge = 5, kWalker = 6, kMastodon = 7,
                              kBehemoth = 25, kBehemothPart = 26, kChassis31 = 31;
// Weapons by rotation type: 1 firm, 2 limited, 3 free, 4 gyro, 5 bulldozer.
// Buildings (nation 1 unless said):
inline constexpr std::int32_t kDepot = 1,    // kind 0, three hexes, entrance (0, 2)
    kLab = 2,                                // kind 6, one hex, upgraded to kind 7
    kBasicLab = 3,                           // kind 9
    kWall = 4,                               // kind 40, nation 0
    kExtension = 5,                          // kind 16
    kOilMine = 6,                            // kind 29
    kVevMine = 7,                            // kind 30
    kBigDepot = 8,                           // kind 1
    kBunker = 9,                             // kind 32
    kSized = 10,                             // a definition whose size is not 0
    kUpgradeSource = 11,                     // kind 5, upgraded_to kind 31
    kUpgradeTarget = 12,                     // kind 31, defend 5
    kLabB = 13,                              // kind 7 (upgraded laboratory)
    kLabModule = 14,                         // kind 10
    kNoEntrance = 15;                        // kind 35, no entrances

class CreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.emplace(zarn_testing::TestWorld::Setup{
        .width = 40, .height = 30, .seed = 4242, .movement = false, .running = false});
    simulation::tick = 1000;
    empty_map_ = map->hex_store;
    fill_rules();
  }

  // The shapes the made units own go here; the world frees the records.
  void TearDown() override {
    for (TKQUnit* u : world_->units()) free_shapes(u);
    while (seznam_beden != nullptr) {
      tjednabedna* n = seznam_beden;
      seznam_beden = n->next;
      free_shapes(n->obj);
      world_->adopt(n->obj);
      delete n;
    }
    edit_mode = false;
    world_.reset();
  }

  // Every hex passable for people, with the movement costs computed (new
  // crates need that).
  static void passable_map() {
    mikrodat_init();
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) hexes[y][x].teren = 1;
    nastav_vsechno();
  }

  static void free_shapes(TKQUnit* u) {
    if (u == nullptr) return;
    if (u->velikost == 0 || u->FTyp == typ_building) destroy_shape(u->tvar);
    if (auto* b = dynamic_cast<TKQBuilding*>(u)) {
      destroy_shape(b->vchody);
      destroy_shape(b->okoli);
    }
  }

  static thexshape shape(std::vector<tshortpoint> pts) {
    return thexshape{std::int32_t(pts.size()), std::move(pts)};
  }

  static void fill_rules() {
    nskills = 4;
    defhumans.classes[kSoldier].class_type = 1;
    defhumans.classes[kAnimal].class_type = 0;
    defhumans.classes[kWarrior].class_type = 1;
    defhumans.classes[kApeman].class_type = 6;
    defhumans.classes[kTiger].class_type = 7;
    defsides.sides[2].color = 0x123456;
    defml.nerv_base = 17;

    auto chassis = [](std::int32_t n, std::uint8_t size, std::uint8_t movement, std::uint8_t type) {
      tdefchassis& c = defvehicles.chassis[n];
      c.unit_size = size;
      c.movement_type = movement;
      c.vehicle_type = type;
    };
    chassis(kCar, 1, movement_Wheeled, typvozidla_kombinovane);
    chassis(kLarge, 4, movement_Tracked, typvozidla_kombinovane);
    chassis(kHuge, 5, movement_Tracked, typvozidla_kombinovane);
    chassis(kWalker, 1, movement_Foot, typvozidla_kombinovane);
    chassis(kMastodon, 3, movement_Foot, typvozidla_zvire);
    chassis(kBehemoth, 5, movement_Behemoth, typvozidla_behemoth);
    chassis(kBehemothPart, 6, movement_Behemoth, typvozidla_kombinovane);
    chassis(kChassis31, 2, movement_HalfTracked, typvozidla_kombinovane);
    for (int w = 1; w <= 5; ++w) defvehicles.weapons[w].rotate_type = std::uint8_t(w);
    defvehicles.weapons[59].rotate_type = rotatetype_limited;
    defvehicles.weapons[61].rotate_type = rotatetype_head;

    UpdateArrays(true);
    nbuildings = kNoEntrance;
    auto building = [](std::int32_t n, std::int32_t kind, std::uint8_t nation, thexshape site,
                       thexshape entrances) -> tdefbuilding& {
      tdefbuilding& b = defbuildings.buildings[std::size_t(n)];
      b.kind = kind;
      b.nation = nation;
      b.shape = std::move(site);
      b.entrances = std::move(entrances);
      b.upgraded_to = -1;
      b.upgraded_from = -1;
      return b;
    };
    const thexshape one = shape({{0, 0}});
    building(kDepot, 0, 1, shape({{0, 0}, {1, 0}, {0, 1}}), shape({{0, 2}}));
    building(kLab, 6, 1, one, shape({{0, 1}}));
    building(kBasicLab, 9, 1, one, shape({{0, 1}}));
    building(kWall, 40, 0, one, shape({{0, 1}}));
    building(kExtension, 16, 1, one, shape({{0, 1}}));
    building(kOilMine, 29, 1, one, shape({{0, 1}}));
    building(kVevMine, 30, 1, one, shape({{0, 1}}));
    building(kBigDepot, 1, 1, one, shape({{0, 1}}));
    building(kBunker, 32, 1, one, shape({{0, 1}}));
    building(kSized, 2, 1, one, shape({{0, 1}})).size = 1;
    building(kUpgradeSource, 5, 1, one, shape({{0, 1}})).upgraded_to = 31;
    building(kUpgradeTarget, 31, 1, one, shape({{0, 1}})).defend = 5;
    building(kLabB, 7, 1, one, shape({{0, 1}})).defend = 10;
    building(kLabModule, 10, 1, one, shape({{0, 1}}));
    building(kNoEntrance, 35, 1, one, thexshape{});
    defbuildings.buildings[kLab].upgraded_to = 7;
  }

  // Record makers.
  static tunitcreate common(std::int32_t x, std::int32_t y, bool placed = true, std::int32_t side = 1) {
    tunitcreate c;
    c.nplaced = placed;
    c.x = x;
    c.y = y;
    c.side = side;
    c.nnat = 1;
    c.nhp = 1000;
    return c;
  }
  static thumancreate human(std::int32_t x, std::int32_t y, bool placed = true) {
    thumancreate h;
    h.unitcr = common(x, y, placed);
    h.njmeno = "Test Person";
    h.npoh = 1;
    h.npov = kSoldier;
    h.nrandomseed = 99;
    return h;
  }
  static tvehiclecreate vehicle(std::int32_t x, std::int32_t y, std::int32_t chas = kCar, bool placed = true) {
    tvehiclecreate v;
    v.unitcr = common(x, y, placed);
    v.chas = chas;
    v.eng = motor_spalovaci;
    v.con = controler_human;
    v.weap = 3;
    v.nfuel = 50;
    return v;
  }
  static tbuildingcreate building(std::int32_t x, std::int32_t y, std::int32_t type, bool placed = true) {
    tbuildingcreate b;
    b.unitcr = common(x, y, placed);
    b.ntyp = type;
    b.nlevel = 1;
    return b;
  }
  static tcratecreate crate(std::int32_t x, std::int32_t y, std::uint8_t type = mat_cans) {
    tcratecreate c;
    c.unitcr = common(x, y, true, 0);
    c.unitcr.ncislo = -1;
    c.nkolik = 3;
    c.nCrateType = type;
    return c;
  }

  TKQHuman* make_human(std::int32_t x, std::int32_t y) {
    thumancreate r = human(x, y);
    return create_human(r, false);
  }
  TKQVehicle* make_vehicle(std::int32_t x, std::int32_t y, std::int32_t chas = kCar) {
    return create_vehicle(vehicle(x, y, chas));
  }
  TKQBuilding* make_building(std::int32_t x, std::int32_t y, std::int32_t type) {
    tbuildingcreate r = building(x, y, type);
    return create_building(r);
  }

  // A unit table and map snapshot, to see that a check changed nothing.
  struct Snapshot {
    std::vector<thex> hexes;
    std::vector<TKQUnit*> units;
    std::int32_t count;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot snapshot() {
    Snapshot s{map->hex_store, {}, njednotek};
    for (std::int32_t i = 0; i <= njednotek; ++i) s.units.push_back(jednotky[i]);
    return s;
  }

  // Made in SetUp and freed in TearDown, so a test can start afresh.
  std::optional<zarn_testing::TestWorld> world_;
  std::vector<thex> empty_map_;
};

}  // namespace create_test
