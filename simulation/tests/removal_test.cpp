// Removal of the dead at the end of a tick: corpses, wrecks and ruins,
// explosions and blast, materials, script events, people spawned on a ruin,
// crates that expire.
#include "simulation/ugame_removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "foundation/ufiles.h"
#include "script/velm_events.h"
#include "simulation/uwounds_special.h"
#include "testing/recording_view.h"
#include "world/hexgeom.h"
#include "world/tests/create_fixture.h"
#include "world/u_map.h"
#include "world/ucorpses.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit_names.h"
#include "world/umikroactions_place.h"

namespace {

using namespace world;
using namespace simulation;
using create_test::kCar;
using create_test::kChassis31;
using create_test::kHuge;
using create_test::kLarge;
using create_test::kDepot;
using create_test::kMastodon;
using create_test::kSoldier;
using create_test::kUpgradeSource;

// Holds copies, not pointers into live state, because by the time a test reads an event the unit
// it names may already be gone from the table.
struct Event {
  std::int32_t id;
  std::vector<std::int32_t> p;
  std::int32_t umira;  // the unit's counter as the handler sees it
};
// Shared by all tests here: the watcher appends and SetUp clears. A test that loops over cases and
// looks events up must clear it per case, or it would find an earlier case's event.
std::vector<Event> events;

// Every raised event with the counter its first unit shows at that moment.
class Watcher : public script::EventWatcher {
 public:
  // Registration lasts as long as the object does. As a fixture member it is already listening
  // when SetUp runs and stays registered until after TearDown.
  Watcher() { script::AddEventWatcher(this); }
  ~Watcher() override { script::RemoveEventWatcher(this); }
  void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
    std::vector<std::int32_t> p(values, values + count);
    // The first value is read as a unit number, but an event may carry none or something else
    // there. An empty list, a number outside 1..maxjednotek and an empty table slot all end as
    // null.
    const TKQUnit* u = p.empty() || p[0] < 1 || p[0] > maxjednotek ? nullptr : jednotky[p[0]];
    // The counter is sampled here, during the event, since removal goes on afterwards. -999 stands
    // for "no unit found" and is far from the counters used in these tests.
    events.push_back({event, p, u != nullptr ? u->umira : -999});
  }
};

// The types of the explosion pictures the view was asked for, all at node 6.
std::vector<std::int32_t> explosions(const zarn_testing::RecordingView& view) {
  std::vector<std::int32_t> out;
  for (const std::string& c : view.calls) {
    // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
    // prefix with its trailing space is 15 characters long, which is why the numbers start at
    // substr(15).
    if (c.rfind("vybuch_generuj ", 0) != 0) continue;
    std::istringstream in(c.substr(15));
    std::int32_t x = 0, y = 0, node = 0, flag = 0, type = 0;
    in >> x >> y >> node >> flag >> type;
    EXPECT_EQ(node, 6) << c;
    out.push_back(type);
  }
  return out;
}

// Every node's grass at its normal shade.
void unshade() {
  for (tnode& n : map->node_store) n.odstin = 0;
}

// The grass shade of every node; the blast round an exploding unit darkens
// the grass of the hexes round it.
std::vector<std::int8_t> shades() {
  std::vector<std::int8_t> out;
  for (const tnode& n : map->node_store) out.push_back(n.odstin);
  return out;
}
// True as soon as one node has a lower shade than in the earlier snapshot; nodes that got lighter
// or stayed equal do not count. It means something only if unshade ran before the snapshot, since
// shading left by an earlier blast would otherwise blur the comparison.
bool darker(const std::vector<std::int8_t>& before) {
  const std::vector<std::int8_t> now = shades();
  for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
    if (now[i] < before[i]) return true;
  return false;
}

class Removal : public create_test::CreateTest {
 protected:
  void SetUp() override {
    CreateTest::SetUp();
    passable_map();  // crates need passable hexes
    // A name list for generated names: nation 1 draws from AA.
    std::string bio = "BIOGRAPHIES\r\nNATIONALITY\r\nAA 1 1 1 1\r\nEND_OF_NATIONALITY\r\nNAMES\r\n"
                      "MALE_SURNAME\r\nAm AA1\r\nMALE_FIRST\r\nJam AA1\r\nFEMALE_FIRST\r\nMam AA1\r\n"
                      "END_OF_NAMES\r\nNAMES_PROB\r\nFreq_band 1 10\r\nEND_OF_NAMES_PROB\r\n"
                      "END_OF_BIOGRAPHIES\r\n";
    // Order matters: the text is bound to the shared file variable, the first word is read ahead,
    // and only then does read_bio take over. The file is closed again so that the variable is free
    // for later use.
    foundation::open_text_buffer(world::f, "bio.txt", bio);
    foundation::cti_slovo(world::f);
    read_bio();
    foundation::zavri_soubor(world::f);
    ucorpses_reset();
    // The kill tables are globals that outlive a test, and the human test compares an absolute
    // count, so they start from zero here.
    foundation::HumansKilled.fill(0);
    foundation::VehiclesKilled.fill(0);
    foundation::BuildingsKilled.fill(0);
    events.clear();
    // The two building types get different flek_type values so that the ruin test can tell their
    // explosions apart: 1 gives picture 10 and 2 gives picture 8. Only the second type spawns
    // people when it dies.
    defbuildings.buildings[kDepot].flek_type = 1;
    defbuildings.buildings[kUpgradeSource].flek_type = 2;
    defbuildings.buildings[kUpgradeSource].spawnondeath = kSoldier;
    defbuildings.buildings[kUpgradeSource].spawnondeathcount = 3;
  }
  void TearDown() override {
    for (std::int32_t i = 1; i <= nbases; ++i) {
      // The pool is reached through its base, so it has to be deleted first. The slot is then
      // nulled and the counts below reset, leaving no dangling base for the next test.
      if (bases[i] != nullptr) delete bases[i]->pool;
      delete bases[i];
      bases[i] = nullptr;
    }
    nbases = 0;
    npools = 0;
    ucorpses_reset();
    CreateTest::TearDown();
  }

  static std::int32_t corpses() {
    std::int32_t n = 0;
    for (tmrtvoly* c = seznam_mrtvol; c != nullptr; c = c->next) ++n;
    return n;
  }
  static std::int32_t crates() {
    std::int32_t n = 0;
    for (tjednabedna* c = seznam_beden; c != nullptr; c = c->next) ++n;
    return n;
  }
  static std::int32_t people_of_side(std::int32_t side) {
    std::int32_t n = 0;
    for (std::int32_t i = 1; i <= njednotek; ++i)
      if (jednotky[i] != nullptr && jednotky[i]->FTyp == typ_human && jednotky[i]->strana == side) ++n;
    return n;
  }
  // Returns the first match only, or null. The pointer leads into the vector, so it is good only
  // until the next event is appended or the list is cleared.
  static const Event* find(std::int32_t id) {
    for (const Event& e : events)
      if (e.id == id) return &e;
    return nullptr;
  }
  Watcher watcher_;
  // Puts a unit into the state the removal pass looks for: no health, a negative counter and the
  // side that gets the kill. The default killer, 3, is the index the tests read in the kill
  // tables.
  static void dead(TKQUnit* u, std::int32_t umira, std::int32_t killer = 3) {
    u->health = 0;
    u->umira = umira;
    u->strana_postrelila = std::int8_t(killer);
  }
};

TEST_F(Removal, DeadHumanLeavesCorpseOnlyOutsideAndIsReportedAndDestroyed) {
  TKQHuman* outside = make_human(5, 5);
  outside->pohlavi = 2;
  dead(outside, -1);
  TKQVehicle* car = make_vehicle(10, 10);
  thumancreate r = human(10, 10);
  // Naming the vehicle in the creation record puts the person inside from the start, without a
  // boarding order. The assertions below make sure of it, since a person left outside would add a
  // second corpse.
  r.njeuvnitr = car;
  TKQHuman* inside = create_human(r, false);
  ASSERT_NE(inside, nullptr);
  ASSERT_EQ(inside->jeuvnitr, car);
  dead(inside, -1);
  TKQHuman* dying = make_human(7, 7);
  dead(dying, -5);  // past -1: not this pass's business
  // Copied before the pass, because both people are removed by it and their objects must not be
  // read afterwards.
  const std::int32_t no = outside->cislo, ni = inside->cislo, facing = outside->smer;

  OdstranMrtvoly();

  EXPECT_EQ(corpses(), 1);
  EXPECT_EQ(jednotky[no], nullptr);
  EXPECT_EQ(jednotky[ni], nullptr);
  EXPECT_NE(jednotky[dying->cislo], nullptr);
  // Two, not three: the outside and the inside person count for side 3, while the one at -5 is
  // left alone. The inside person is counted although no corpse was left.
  EXPECT_EQ(foundation::HumansKilled[3], 2);
  const Event* hd = find(script::SE_HumanDestroyed);
  ASSERT_NE(hd, nullptr);
  // The report must carry the state from before removal: the hex 5, 5, the facing saved above and
  // the pohlavi of 2 set at the start.
  EXPECT_EQ(hd->p, (std::vector<std::int32_t>{no, 1, 1, 5, 5, facing, 2, kSoldier}));
  EXPECT_EQ(hd->umira, 37);  // scripts see the counter at 37
  std::int32_t destroyed = 0;
  for (const Event& e : events)
    if (e.id == script::SE_UnitDestroyed) {
      EXPECT_EQ(e.umira, 37);
      ++destroyed;
    }
  EXPECT_EQ(destroyed, 2);
}

TEST_F(Removal, VehicleExplodesWhenDyingEndsAndGoesBelowMinusTwenty) {
  struct Case {
    std::int32_t chassis, umira;
    std::vector<std::int32_t> explosions;
    bool blast, removed;
    std::int32_t carcasses;
  };
  // The car shows its explosion at -1 but stays, does nothing at -20, and at -21 darkens the grass
  // and is removed. The mastodon goes at -1 with a carcass and no explosion; at -30 the pass does
  // not touch it, so being below -20 is not enough for every chassis.
  const Case cases[] = {
      {kCar, -1, {1}, false, false, 0},
      {kCar, -20, {}, false, false, 0},
      {kCar, -21, {}, true, true, 0},
      {kMastodon, -1, {}, false, true, 1},
      {kMastodon, -30, {}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chassis << "/" << c.umira);
    zarn_testing::RecordingView view;
    events.clear();
    ucorpses_reset();
    TKQVehicle* v = make_vehicle(20, 12, c.chassis);
    ASSERT_NE(v, nullptr);
    dead(v, c.umira);
    const std::int32_t n = v->cislo;
    // The table keeps adding up over the cases, so each case checks the difference and not the
    // total.
    const std::int32_t killed = foundation::VehiclesKilled[3];
    unshade();
    const std::vector<std::int8_t> before = shades();
    OdstranMrtvoly();
    EXPECT_EQ(explosions(view), c.explosions);
    EXPECT_EQ(darker(before), c.blast);
    EXPECT_EQ(jednotky[n] == nullptr, c.removed);
    EXPECT_EQ(foundation::VehiclesKilled[3] - killed, c.removed ? 1 : 0);
    EXPECT_EQ(corpses(), c.carcasses);
    if (c.removed) {
      const Event* vd = find(script::SE_VehicleDestroyed);
      ASSERT_NE(vd, nullptr);
      EXPECT_EQ(vd->p.size(), 10u);
      EXPECT_EQ(vd->p[6], c.chassis);
      ASSERT_NE(find(script::SE_UnitDestroyed), nullptr);
    } else {
      // A vehicle that stays must raise no event at all. It is then destroyed by hand, so that the
      // next case can use the same hexes.
      EXPECT_TRUE(events.empty());
      TKQUnit* u = jednotky[n];
      destroy_unit(u);
    }
  }
}

TEST_F(Removal, DestroyedVehicleReportsItsDriverWithUnitDestroyed) {
  TKQVehicle* car = make_vehicle(10, 10);
  thumancreate r = human(10, 10);
  r.njeuvnitr = car;
  TKQHuman* driver = create_human(r, false);
  // The pass can report a driver only if the car really has one, so this is checked before the car
  // is killed.
  ASSERT_EQ(car->driver, driver);
  dead(car, -25);
  const std::int32_t n = car->cislo, d = driver->cislo;
  OdstranMrtvoly();
  const Event* ud = find(script::SE_UnitDestroyed);
  ASSERT_NE(ud, nullptr);
  // One event carries both numbers, the vehicle first and its driver second. The numbers were
  // saved before the pass, which removes the car.
  EXPECT_EQ(ud->p, (std::vector<std::int32_t>{n, d}));
}

TEST_F(Removal, BuildingRuinExplodesThenSpillsSpawnsOrYieldsDismantlingMaterial) {
  struct Case {
    const char* what;
    std::int32_t type, umira;
    std::uint8_t dismantle;
    std::int32_t dismantle_life;
    bool in_base;
    std::uint8_t suspend;
    std::vector<std::int32_t> explosions;
    bool blast, removed, drops;
    std::int32_t spawned;
  };
  // Without dismantling, -1 only shows the explosion and -21 removes the building; a suspend of 18
  // drops the blast but still spawns three people. The depot leaves crates only when it belongs to
  // a base, although its type costs material in both cases. Dismantling removes the building
  // already at -1, leaves crates and spawns nobody; a DismantleLife of 999 instead of 1000 brings
  // the explosion back.
  const Case cases[] = {
      {"ruin flek 1", kDepot, -1, 0, 0, false, 0, {10}, false, false, false, 0},
      {"ruin flek 2", kUpgradeSource, -1, 0, 0, false, 0, {8}, false, false, false, 0},
      {"not yet", kUpgradeSource, -20, 0, 0, false, 0, {}, false, false, false, 0},
      {"spawns", kUpgradeSource, -21, 0, 0, false, 0, {}, true, true, false, 3},
      {"suspend 18", kUpgradeSource, -21, 0, 0, false, 18, {}, false, true, false, 3},
      {"depot in no base", kDepot, -21, 0, 0, false, 0, {}, true, true, false, 0},
      {"depot of a base", kDepot, -21, 0, 0, true, 0, {}, true, true, true, 0},
      {"dismantled whole", kUpgradeSource, -1, 1, 1000, false, 0, {}, false, true, true, 0},
      {"dismantled damaged", kUpgradeSource, -1, 1, 999, false, 0, {8}, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zarn_testing::RecordingView view;
    TKQBuilding* b = make_building(20, 15, c.type);
    ASSERT_NE(b, nullptr);
    // Side 4 differs from the killer's side 3, and the spawned people are counted under it, so
    // they must inherit the side of the building.
    b->strana = 4;
    dead(b, c.umira);
    b->Dismantlement = c.dismantle;
    b->DismantleLife = c.dismantle_life;
    b->suspend = c.suspend;
    defbuildings.buildings[std::size_t(c.type)].material[1] = 100;
    tpool* pool = nullptr;
    if (c.in_base) {
      // The local pointer outlives the base: removing the depot can take the base away, and the
      // pool is then still reachable for the cleanup at the end of the case.
      pool = new tpool{};
      bases[1] = new tbase{4, pool, b};
      bases[1]->pool->side = 4;
      bases[1]->pool->mats[1] = 200;
      nbases = 1;
      npools = 1;
      b->base = 1;
    }
    const std::int32_t n = b->cislo;
    const std::int32_t before = people_of_side(4);
    unshade();
    const std::vector<std::int8_t> shade = shades();
    OdstranMrtvoly();
    EXPECT_EQ(explosions(view), c.explosions);
    EXPECT_EQ(darker(shade), c.blast);
    EXPECT_EQ(jednotky[n] == nullptr, c.removed);
    EXPECT_EQ(crates() > 0, c.drops);
    EXPECT_EQ(people_of_side(4) - before, c.spawned);
    // Everyone left must be a spawned soldier at full health within three hexes of the ruin. They
    // are destroyed in the same loop, which is fine because it goes by table index and skips empty
    // slots.
    for (std::int32_t i = 1; i <= njednotek; ++i)
      if (TKQUnit* u = jednotky[i]; u != nullptr && u->FTyp == typ_human) {
        EXPECT_LE(vzdalenost(u->xs, u->ys, 20, 15), 3);
        EXPECT_EQ(u->health, 1000);
        EXPECT_EQ(as_human(u)->povolani, kSoldier);
        destroy_unit(u);
      }
    if (!c.removed) {
      TKQUnit* u = jednotky[n];
      destroy_unit(u);
    }
    // The loop ends only because destroying a crate takes it out of the list; the head is read
    // afresh each time and no next pointer of a destroyed crate is followed.
    while (seznam_beden != nullptr) {
      TKQUnit* crate = seznam_beden->obj;
      destroy_unit(crate);
    }
    if (c.in_base) {
      // A destroyed depot took its base with it.
      if (nbases >= 1) delete bases[1];
      bases[1] = nullptr;
      delete pool;
      nbases = 0;
      npools = 0;
    }
  }
}

TEST_F(Removal, SpawningWithoutFreeHexMakesFewerPeopleQuietly) {
  SpawnUnit(kSoldier, 4, -50, -50, 1, 2);  // nothing near lies on the map
  EXPECT_EQ(people_of_side(2), 0);
  // The single-person call reports failure with null, while the group call above just makes fewer
  // people.
  EXPECT_EQ(create_standard_SpawnUnit(-50, -50, 3, 1, 2, 1, kSoldier), nullptr);
  SpawnUnit(kSoldier, 4, 12, 12, 1, 2);
  EXPECT_EQ(people_of_side(2), 4);
  // With -1 in place of the 3 used above, the given 0, 0 does not make the call fail; the person
  // only has to end up on some valid hex.
  TKQHuman* anywhere = create_standard_SpawnUnit(0, 0, -1, 1, 2, 1, kSoldier);
  ASSERT_NE(anywhere, nullptr);
  EXPECT_TRUE(valid_hex(anywhere->xs, anywhere->ys));
  EXPECT_EQ(anywhere->Herec, '@');
  EXPECT_EQ(anywhere->pohlavi, 1);
}

TEST_F(Removal, ExpiredCratesAgeAndGoBelowMinusFifteen) {
  // The values sit on both sides of each limit: 0 does not age, -1 becomes -2, -15 becomes -16 and
  // stays for this pass, and a crate that starts at -16 is removed.
  const std::int32_t start[] = {0, -1, -15, -16};
  std::vector<TKQUnit*> made;
  for (std::int32_t i = 0; i < 4; ++i) {
    TKQUnit* c = create_crates(crate(5 + 3 * i, 20));
    ASSERT_NE(c, nullptr);
    c->umira = start[i];
    made.push_back(c);
  }
  OdstranMrtvoly();
  // The missing crate is the last one made, so its pointer in the vector must not be read any
  // more; only the first three are checked.
  EXPECT_EQ(crates(), 3);
  EXPECT_EQ(made[0]->umira, 0);
  EXPECT_EQ(made[1]->umira, -2);
  EXPECT_EQ(made[2]->umira, -16);
}

// ---- No hex points at a removed unit -------------------------------------------------------

// Hexes of the allocated rows whose unit is `u` (compared as an address, so
// it may be freed).
std::int32_t hexes_pointing_at(const void* u) {
  std::int32_t n = 0;
  for (const thex& h : map->hex_store)
    if (static_cast<const void*>(h.jedn) == u) ++n;
  return n;
}

// Hexes pointing at something that is neither in the unit table nor in
// the crate list.
std::int32_t stray_hexes() {
  // Crates are gathered from their own list in addition to the unit table; without that step every
  // hex under a crate would count as stray.
  std::vector<const TKQUnit*> live;
  for (std::int32_t i = 1; i <= njednotek; ++i)
    if (jednotky[i] != nullptr) live.push_back(jednotky[i]);
  for (const tjednabedna* c = seznam_beden; c != nullptr; c = c->next) live.push_back(c->obj);
  std::int32_t n = 0;
  for (const thex& h : map->hex_store)
    if (h.jedn != nullptr && std::find(live.begin(), live.end(), h.jedn) == live.end()) ++n;
  return n;
}

// Puts the unit across two hexes as a prepared step does: its footprint
// also on the next hex in `direction`, facing it.
void reserve_step(TKQUnit* u, std::uint8_t direction) {
  // The old footprint has to be taken off before the step fields change, because placing
  // afterwards writes the footprint anew, this time with nadvou set and so on both hexes.
  remove_unit_correctly(u, 0);
  u->dalsix = u->xs + dxh[direction];
  u->dalsiy = u->ys + dyh[direction];
  u->dalsismer = direction;
  u->smerpoh = direction;
  u->nadvou = true;
  place_unit_correctly(u, 0);
}

TEST_F(Removal, NoHexPointsAtAUnitRemovedInAnyState) {
  enum class Kill { dying_pass, crate_ageing, destroy };
  struct Case {
    const char* what;
    // A function and not a ready unit, so that each one is created when its case runs. Made up
    // front, the units would all stand on the map together, several of them on the same hexes.
    std::function<TKQUnit*()> make;  // the unit to kill, placed
    std::int32_t umira;                       // for the dying pass
    Kill kill;
  };
  const Case cases[] = {
      {"idle person", [this]() -> TKQUnit* { return make_human(10, 10); }, -1, Kill::dying_pass},
      {"person stepping",
       [this]() -> TKQUnit* {
         TKQHuman* h = make_human(10, 10);
         reserve_step(h, 1);
         return h;
       },
       -1, Kill::dying_pass},
      {"person whose step left its next hex reserved",
       [this]() -> TKQUnit* {
         TKQHuman* h = make_human(10, 10);
         reserve_step(h, 2);
         // Cleared only after placing, so the next hex still points at the person while the flag
         // says that only one hex is held. Removal that trusted the flag alone would leave that
         // hex behind.
         h->nadvou = false;
         return h;
       },
       -1, Kill::dying_pass},
      {"person that walked on from a reserved hex",
       [this]() -> TKQUnit* {
         TKQHuman* h = make_human(10, 10);
         reserve_step(h, 3);
         h->xs = h->dalsix;  // moved without taking the old hex back
         h->ys = h->dalsiy;
         h->nadvou = false;
         return h;
       },
       -1, Kill::dying_pass},
      {"vehicle on two hexes", [this]() -> TKQUnit* { return make_vehicle(12, 12, kChassis31); }, -21,
       Kill::dying_pass},
      {"vehicle on two hexes stepping",
       [this]() -> TKQUnit* {
         TKQVehicle* v = make_vehicle(12, 12, kChassis31);
         reserve_step(v, v->smer);
         return v;
       },
       -21, Kill::dying_pass},
      {"mount of seven hexes", [this]() -> TKQUnit* { return make_vehicle(14, 14, kMastodon); }, -1,
       Kill::dying_pass},
      {"vehicle of ten hexes stepping",
       [this]() -> TKQUnit* {
         TKQVehicle* v = make_vehicle(15, 14, kLarge);
         reserve_step(v, v->smer);
         return v;
       },
       -21, Kill::dying_pass},
      {"vehicle of nineteen hexes", [this]() -> TKQUnit* { return make_vehicle(16, 14, kHuge); }, -21,
       Kill::dying_pass},
      {"vehicle with its driver",
       [this]() -> TKQUnit* {
         TKQVehicle* car = make_vehicle(10, 10);
         thumancreate r = human(10, 10);
         r.njeuvnitr = car;
         create_human(r, false);
         return car;
       },
       -21, Kill::dying_pass},
      {"driver inside a vehicle",
       [this]() -> TKQUnit* {
         TKQVehicle* car = make_vehicle(10, 10);
         thumancreate r = human(10, 10);
         r.njeuvnitr = car;
         // The person is the one to kill here; the car stays alive through the pass and is taken
         // away by the cleanup loop.
         return create_human(r, false);
       },
       -1, Kill::dying_pass},
      {"building with a person inside",
       [this]() -> TKQUnit* {
         TKQBuilding* b = make_building(20, 15, kDepot);
         thumancreate r = human(20, 15, false);
         r.njeuvnitr = b;
         TKQHuman* h = create_human(r, false);
         h->placed = true;
         // Entered by hand, with the first occupant in slot 1 and the count set to match, so that
         // building and person refer to each other.
         b->uvnitr[1] = h;
         b->nuvnitr = 1;
         return b;
       },
       -21, Kill::dying_pass},
      {"person inside a building",
       [this]() -> TKQUnit* {
         TKQBuilding* b = make_building(20, 15, kDepot);
         thumancreate r = human(20, 15, false);
         r.njeuvnitr = b;
         TKQHuman* h = create_human(r, false);
         h->placed = true;
         b->uvnitr[1] = h;
         b->nuvnitr = 1;
         return h;
       },
       -1, Kill::dying_pass},
      {"crate", []() -> TKQUnit* { return create_crates(crate(8, 20)); }, 0, Kill::destroy},
      {"crate that expires", []() -> TKQUnit* { return create_crates(crate(8, 20)); }, -16, Kill::crate_ageing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQUnit* u = c.make();
    ASSERT_NE(u, nullptr);
    // Kept as a plain address because the object may be freed before the comparison; it is never
    // followed.
    const void* gone = u;
    const std::int32_t n = u->cislo;
    if (c.kill == Kill::dying_pass) {
      dead(u, c.umira);
      OdstranMrtvoly();
      ASSERT_TRUE(n > 0 && jednotky[n] == nullptr);
    } else if (c.kill == Kill::crate_ageing) {
      u->umira = c.umira;
      OdstranMrtvoly();
      // The case makes a single crate, so an empty list proves that this crate expired.
      ASSERT_EQ(seznam_beden, nullptr);
    } else {
      destroy_unit(u);
    }
    EXPECT_EQ(hexes_pointing_at(gone), 0);
    // Goes further than the check above: it also catches hexes left pointing at units that went
    // along with the killed one, such as a driver.
    EXPECT_EQ(stray_hexes(), 0);
    // Each slot is read again when its turn comes, so someone who vanished together with an
    // earlier unit is simply skipped.
    for (std::int32_t i = 1; i <= njednotek; ++i)
      if (TKQUnit* left = jednotky[i]) destroy_unit(left);
    while (seznam_beden != nullptr) {
      TKQUnit* crate = seznam_beden->obj;
      destroy_unit(crate);
    }
    EXPECT_EQ(stray_hexes(), 0);
    // With every unit and crate gone, each stored hex must be null, so the count of null hexes
    // equals the size of the store.
    EXPECT_EQ(hexes_pointing_at(nullptr), std::int32_t(map->hex_store.size()));
    for (thex& h : map->hex_store) h.jedn = nullptr;  // a failed case leaves the next one clean
  }
}

}  // namespace
