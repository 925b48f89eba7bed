// The move commander: waypoint and arrival rules, the unit states of its
// tick, the stuck-unit look-around, the blocker reaction with boarding, and
// its save block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/umc.h"
#include "ai/umc_move.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/umikroactions_place.h"

namespace {

using namespace ai;
using world::TKQUnit;

// A script list of integers.
struct IntList {
  // head owns the nodes; end only remembers the last one for add_int_at_end. An empty initializer
  // leaves both null, the same as passing no list.
  tlist* head = nullptr;
  tlist* end = nullptr;
  IntList(std::initializer_list<std::int32_t> v) {
    for (std::int32_t x : v) add_int_at_end(head, end, x);
  }
  ~IntList() { plist_destroy(head); }
};

// A script list of lists of integers: waypoints [x, y], options [n, value].
struct PairList {
  tlist* head = nullptr;
  // at points to the link to be filled next, first head itself and then each node's next, so the
  // first element needs no special case. {{20, 10}, {30, 10}} becomes two list nodes with
  // listcount 2, each holding x and then y.
  PairList(std::initializer_list<std::vector<std::int32_t>> v) {
    tlist** at = &head;
    for (const auto& e : v) {
      *at = new tlist;
      (*at)->value.typ = vk_list;
      tlist* end = nullptr;
      for (std::int32_t x : e) add_int_at_end((*at)->value.listval, end, x);
      (*at)->value.listcount = std::int32_t(e.size());
      at = &(*at)->next;
    }
  }
  // Used as a temporary in a call, the list lives until the end of that full expression, so the
  // built-in can read it but must not keep the pointer.
  ~PairList() { plist_destroy(head); }
};

char first_task(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : 0; }

// The commander table and the attitudes are globals, so SetUp puts the attitudes in a known state
// and TearDown empties the table, while world_ and events_ are fresh members for every test. Tests
// drive the commander by calling Mc_tick and place units by hand with move.
class McMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::assertions_enabled = true;
    foundation::usaveloadutils_reset();
    for (std::int32_t a = 0; a <= 8; ++a)
      for (std::int32_t b = 0; b <= 8; ++b) world::attitudes[a][b] = a == b ? world::attitude_friend : world::attitude_enemy;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the commanders are released
    // while the units in world_ still exist.
    destroy_mcs();
    init_mc();
    foundation::usaveloadutils_reset();
  }

  world::TKQHuman* human(std::uint8_t side, std::int32_t x, std::int32_t y) { return world_.human(side, x, y, 1, 0, false); }
  // A vehicle of manual control with no driver.
  world::TKQVehicle* empty_vehicle(std::uint8_t side, std::int32_t x, std::int32_t y) {
    world::TKQVehicle* v = world_.vehicle(side, x, y, 0, 0, false);
    v->controler = world::controler_human;
    return v;
  }
  static void move(TKQUnit* u, std::int32_t x, std::int32_t y) {
    // The unit leaves the map while xs and ys still name its old hex and is placed again after
    // they change.
    simulation::remove_unit(u, 0);
    u->xs = x;
    u->ys = y;
    simulation::place_unit(u, 0);
  }
  // The low byte of a commander id is the slot in mc; the whole id is what a member carries in
  // macro, so the two are not interchangeable.
  static tmc& slot_of(std::int32_t id) { return mc[std::size_t(id & 255)]; }
  // entry counts from 0 and matches the index in units. It stays the same when another unit
  // leaves, because a released unit's place is zeroed, not closed up.
  static tmcunitprop& state(std::int32_t id, std::int32_t entry) { return (*slot_of(id).unitprops)[std::size_t(entry)]; }

  // With movement and running off, a move task is given but not carried out, so positions between
  // ticks are exactly those the test chose.
  zarn_testing::TestWorld world_{{.width = 40, .height = 30, .movement = false, .running = false}};
  zarn_testing::RecordingEvents events_;
};

TEST(McMoveRules, ArrivalDistanceByKindAndOption) {
  struct Case {
    bool vehicle;
    std::int32_t distance;
    bool through;
    bool arrived;
  } cases[] = {
      {true, 5, false, true},   {true, 6, false, false}, {false, 3, false, true}, {false, 4, false, false},
      {false, 0, true, true},   {true, 1, true, false},  {false, 1, true, false}, {true, 0, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mc_move_arrived(c.vehicle, c.distance, c.through), c.arrived)
        << c.vehicle << " " << c.distance << " " << c.through;
}

TEST(McMoveRules, StragglerDistanceFromOptionOne) {
  struct Case {
    std::int32_t option, distance;
  } cases[] = {{1, 4}, {7, 7}, {2, 2}, {0, 0}, {-3, 0}, {127, 127}};
  for (const Case& c : cases) EXPECT_EQ(mc_move_waitdist(c.option), c.distance) << c.option;
}

// Three units go in and three entries come out, but not the same three: the empty vehicle is
// dropped and the car's driver, who was not listed, is inserted right after the car.
TEST_F(McMoveTest, BuiltInTakesDriversWithVehiclesAndLeavesEmptyVehiclesOut) {
  world::TKQVehicle* car = empty_vehicle(1, 10, 10);
  world::TKQHuman* driver = world_.human(1, 0, 0);
  car->driver = driver;
  driver->jeuvnitr = car;
  world::TKQVehicle* empty = empty_vehicle(1, 14, 10);
  world::TKQHuman* walker = human(1, 12, 12);
  IntList units{car->cislo, empty->cislo, walker->cislo};
  PairList options{{mc_move_wait, 2}};
  PairList path{{20, 10}, {30, 10}};
  const std::int32_t id = builtin_McMove(5, units.head, options.head, path.head);
  const tmc& c = slot_of(id);
  EXPECT_EQ(c.typ, mc_move);
  EXPECT_EQ(c.prior, 5);
  ASSERT_EQ(c.nunits, 3);
  EXPECT_EQ((*c.units)[0], car->cislo);
  EXPECT_EQ((*c.units)[1], driver->cislo);
  EXPECT_EQ((*c.units)[2], walker->cislo);
  EXPECT_EQ(empty->macro, 0);
  EXPECT_EQ(c.options[mc_move_waitwp], 1);  // waiting for stragglers implies waiting at waypoints
  ASSERT_EQ(c.waypoints.size(), 2u);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(state(id, i).akt_wp, 1);
    EXPECT_TRUE(state(id, i).dosla);
  }
}

TEST_F(McMoveTest, WithoutWaypointsItEndsAtOnceWithStateNormal) {
  world::TKQHuman* a = human(1, 10, 10);
  IntList units{a->cislo};
  const std::int32_t id = builtin_McMove(0, units.head, nullptr, nullptr);
  Mc_tick();
  EXPECT_TRUE(events_.has({script::SE_McDone, id, mc_done_normal}));
  EXPECT_FALSE(exist_mc(id));
  EXPECT_EQ(a->macro, 0);
}

// The waypoint is 2 hexes away, already inside a person's 3, yet the end takes four ticks: task
// given, arrival noted as status 2, unit released, and only then the commander closed.
TEST_F(McMoveTest, LastWaypointReleasesTheUnitThenTheCommanderEnds) {
  world::TKQHuman* a = human(1, 10, 10);
  IntList units{a->cislo};
  PairList path{{12, 10}};
  const std::int32_t id = builtin_McMove(0, units.head, nullptr, path.head);
  Mc_tick();  // 0 -> 1 with a move task
  EXPECT_EQ(state(id, 0).status, 1);
  ASSERT_EQ(first_task(*a), 'M');
  EXPECT_EQ(a->ukol->cilxs, 12);
  EXPECT_TRUE(a->odhrace);
  Mc_tick();  // within 3 hexes of the last waypoint
  EXPECT_EQ(state(id, 0).status, 2);
  EXPECT_EQ(a->macro, id);
  Mc_tick();  // 10 and released
  EXPECT_EQ(a->macro, 0);
  // The place is zeroed and the commander still exists; the next tick finds nobody left and so
  // ends with mc_done_no_people rather than mc_done_normal.
  EXPECT_EQ((*slot_of(id).units)[0], 0);
  EXPECT_FALSE(events_.count(script::SE_McDone));
  Mc_tick();
  EXPECT_TRUE(events_.has({script::SE_McDone, id, mc_done_no_people}));
  EXPECT_FALSE(exist_mc(id));
}

TEST_F(McMoveTest, WaypointRulesByOption) {
  // A human four hexes from the first of two waypoints and a vehicle five
  // hexes from it, after the first tick has set them moving.
  struct Case {
    const char* name;
    std::vector<std::vector<std::int32_t>> options;
    std::int32_t human_dx;
    std::uint8_t human_status;  // after the second tick
    std::uint8_t vehicle_status;
  } cases[] = {
      {"plain: a human arrives within 3, a vehicle within 5", {}, 3, 4, 4},
      {"plain: 4 hexes is not there for a human", {}, 4, 1, 4},
      {"through: only the waypoint's own hex", {{mc_move_through, 1}}, 0, 4, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    world::TKQHuman* h = human(1, 20 - k.human_dx, 14);
    world::TKQVehicle* v = world_.vehicle(1, 15, 14, 0, 0, false);  // computer control
    IntList units{h->cislo, v->cislo};
    const std::int32_t id = builtin_McMove(0, units.head, nullptr, PairList{{20, 14}, {30, 14}}.head);
    // Written straight into the slot before the first tick, which skips what the built-in derives
    // from its option list, such as waiting at waypoints from mc_move_wait.
    for (const auto& o : k.options) slot_of(id).options[o[0]] = std::int8_t(o[1]);
    // The first tick only hands out the move tasks; arrival is judged from the second on, so in
    // the plain cases 3 hexes gives status 4 for the person and 4 hexes leaves 1.
    Mc_tick();
    Mc_tick();
    EXPECT_EQ(state(id, 0).status, k.human_status);
    EXPECT_EQ(state(id, 1).status, k.vehicle_status);
    if (k.human_status == 4) {
      EXPECT_EQ(first_task(*h), '4');
      Mc_tick();  // moves on to the second waypoint
      EXPECT_EQ(state(id, 0).akt_wp, 2);
      EXPECT_EQ(slot_of(id).wp, 2);
      ASSERT_EQ(first_task(*h), '4');
      ASSERT_NE(h->ukol->dalsi, nullptr);
      EXPECT_EQ(h->ukol->dalsi->druh, 'M');
      EXPECT_EQ(h->ukol->dalsi->cilxs, 30);
    }
    close_mc(id);
    simulation::remove_unit(h, 0);
    simulation::remove_unit(v, 0);
  }
}

TEST_F(McMoveTest, WaitAtWaypointHoldsUntilEveryoneHasArrived) {
  world::TKQHuman* near = human(1, 19, 10);
  world::TKQHuman* far = human(1, 5, 10);
  IntList units{near->cislo, far->cislo};
  PairList options{{mc_move_waitwp, 1}};
  PairList path{{20, 10}, {30, 10}};
  const std::int32_t id = builtin_McMove(0, units.head, options.head, path.head);
  Mc_tick();
  Mc_tick();
  EXPECT_EQ(state(id, 0).status, 4);
  for (int i = 0; i < 3; ++i) Mc_tick();
  EXPECT_EQ(state(id, 0).status, 4);  // still waiting for the far one
  EXPECT_EQ(state(id, 0).akt_wp, 1);
  // Arrival and departure fall in different ticks: the tick that notes the far unit's arrival
  // keeps both at status 4, and the following one sends them on.
  move(far, 19, 11);
  Mc_tick();  // the far one arrives
  EXPECT_EQ(state(id, 1).status, 4);
  EXPECT_EQ(state(id, 0).status, 4);
  Mc_tick();  // now both move on
  EXPECT_EQ(state(id, 0).akt_wp, 2);
  EXPECT_EQ(state(id, 1).akt_wp, 2);
  EXPECT_EQ(state(id, 0).status, 1);
}

TEST_F(McMoveTest, UnitTooFarAheadWaitsForStragglers) {
  world::TKQHuman* ahead = human(1, 25, 10);
  world::TKQHuman* behind = human(1, 5, 10);
  IntList units{ahead->cislo, behind->cislo};
  // Option value 1 means a limit of 4 hexes. With 10 and 30 hexes to go the lead is 20, so the
  // front unit stops; at 10 and 11 the lead is 1 and it goes again.
  PairList options{{mc_move_wait, 1}};
  PairList path{{35, 10}};
  const std::int32_t id = builtin_McMove(0, units.head, options.head, path.head);
  Mc_tick();
  Mc_tick();  // 10 against 30: more than 4 ahead
  EXPECT_EQ(state(id, 0).status, 3);
  EXPECT_EQ(first_task(*ahead), '4');
  EXPECT_EQ(state(id, 1).status, 1);
  move(behind, 24, 10);
  Mc_tick();  // 10 against 11: no longer more than one behind
  EXPECT_EQ(state(id, 0).status, 1);
}

// A result of 2 means a hostile unit standing firm, 1 an ally of another fog group and -1 nobody
// of interest. The rows pin the range at 3 hexes and show that zavazeni 1, a unit on the move, is
// passed over.
TEST_F(McMoveTest, LookAroundAStuckUnit) {
  struct Case {
    const char* name;
    std::int32_t dx, dy;       // the other unit from the stuck one
    std::uint8_t side;         // 0: none
    std::uint8_t zavazeni;
    bool allied_other_fog;
    std::int32_t result;
  } cases[] = {
      {"hostile standing firm two hexes out", 2, 0, 2, 4, false, 2},
      {"hostile three hexes out", 0, 3, 2, 4, false, 2},
      {"hostile beside the second step", 2, 1, 2, 4, false, 2},
      {"hostile four hexes out is not seen", 4, 0, 2, 4, false, -1},
      {"hostile that moves", 2, 0, 2, 1, false, -1},
      {"own side", 2, 0, 1, 4, false, -1},
      {"ally of another fog group", 2, 0, 3, 4, true, 1},
      {"nobody", 0, 0, 0, 4, false, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    world::TKQHuman* s = human(1, 15, 15);
    TKQUnit* other = nullptr;
    if (k.side != 0) {
      other = human(k.side, 15 + k.dx, 15 + k.dy);
      other->zavazeni = k.zavazeni;
    }
    if (k.allied_other_fog) world::attitudes[1][3] = world::attitudes[3][1] = world::attitude_friend;
    const McLook look = prohlidni_okoli(*s);
    EXPECT_EQ(look.result, k.result);
    EXPECT_EQ(look.unit, k.result > 0 ? other : nullptr);
    // Restored after every case, as the attitudes outlast the loop body and the friendship would
    // carry over into the next one.
    world::attitudes[1][3] = world::attitudes[3][1] = world::attitude_enemy;
    simulation::remove_unit(s, 0);
    if (other != nullptr) simulation::remove_unit(other, 0);
  }
}

TEST_F(McMoveTest, StuckUnitNextToHostileMakesTheGroupAttack) {
  world::TKQHuman* a = human(1, 10, 10);
  world::TKQHuman* b = human(1, 10, 12);
  world::TKQHuman* enemy = human(2, 12, 10);
  enemy->zavazeni = 4;
  enemy->Nevhodnost_cile[1] = 7;
  IntList units{a->cislo, b->cislo};
  const std::int32_t id = builtin_McMove(0, units.head, nullptr, PairList{{30, 10}, {35, 10}}.head);
  Mc_tick();
  // mczavazi holds the number of the stuck unit. It is set by hand since nothing moves in this
  // world, and the next tick consumes it and puts it back to 0.
  slot_of(id).mczavazi = a->cislo;
  Mc_tick();
  for (TKQUnit* u : {static_cast<TKQUnit*>(a), static_cast<TKQUnit*>(b)}) {
    ASSERT_EQ(first_task(*u), 'A');
    EXPECT_EQ(u->ukol->cilobj, enemy);
  }
  EXPECT_EQ(enemy->Nevhodnost_cile[1], 0);
  EXPECT_EQ(slot_of(id).mczavazi, 0);
}

TEST_F(McMoveTest, StuckUnitWithoutBlockerRegroupsUnlessOptionSeven) {
  // With mc_move_ownstuck set, a stuck unit with no blocker in sight changes nothing: both stay on
  // waypoint 1 and wp keeps 0. Otherwise the group gives up that waypoint and heads for the
  // second.
  for (bool own_stuck : {false, true}) {
    SCOPED_TRACE(own_stuck);
    world::TKQHuman* a = human(1, 10, 10);
    world::TKQHuman* b = human(1, 10, 12);
    IntList units{a->cislo, b->cislo};
    const std::int32_t id = builtin_McMove(0, units.head, nullptr, PairList{{30, 10}, {35, 10}}.head);
    if (own_stuck) slot_of(id).options[mc_move_ownstuck] = 1;
    Mc_tick();
    slot_of(id).mczavazi = a->cislo;
    Mc_tick();
    // Regrouped: both gave up waypoint 1 (status 4, reached) and, in the
    // same tick's steering, left for waypoint 2.
    EXPECT_EQ(state(id, 0).akt_wp, own_stuck ? 1 : 2);
    EXPECT_EQ(state(id, 1).akt_wp, own_stuck ? 1 : 2);
    EXPECT_EQ(slot_of(id).wp, own_stuck ? 0 : 2);
    close_mc(id);
    simulation::remove_unit(a, 0);
    simulation::remove_unit(b, 0);
  }
}

// The reaction is called directly with the blocker, bypassing the look-around, so the blocker can
// be of kinds prohlidni_okoli would not return, such as a unit of the same side.
TEST_F(McMoveTest, BlockerReactions) {
  enum Kind { friendly_human, empty_car, hostile_human };
  struct Case {
    const char* name;
    Kind kind;
    std::int32_t option;  // set to 1 (0 none)
    char blocker_task;    // its first task afterwards
    char group_task;      // the walker's first task afterwards
    bool joins;
  } cases[] = {
      {"a friend waits", friendly_human, 0, '4', 'M', false},
      {"an empty vehicle is boarded and joins", empty_car, 0, 0, 'E', true},
      {"option 5 leaves an empty vehicle alone", empty_car, mc_move_dontcapture, 0, 'M', false},
      {"a hostile blocker is attacked", hostile_human, 0, 0, 'A', false},
      {"option 4 never shoots", hostile_human, mc_move_dontshoot, 0, 'M', false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    world::TKQHuman* walker = human(1, 10, 10);
    IntList units{walker->cislo};
    const std::int32_t id = builtin_McMove(3, units.head, nullptr, PairList{{30, 10}}.head);
    if (k.option != 0) slot_of(id).options[k.option] = 1;
    Mc_tick();
    // The blocker is made after the first tick and is no member yet. The empty car belongs to side
    // 2, a hostile one, and is still boarded rather than attacked.
    TKQUnit* blocker = k.kind == friendly_human ? static_cast<TKQUnit*>(human(1, 11, 10))
                       : k.kind == empty_car    ? static_cast<TKQUnit*>(empty_vehicle(2, 11, 10))
                                                : static_cast<TKQUnit*>(human(2, 11, 10));
    blocker->zavazeni = 4;
    mc_move_reaguj_na_zavazeni(id, *walker, *blocker);
    EXPECT_EQ(first_task(*blocker), k.blocker_task);
    EXPECT_EQ(first_task(*walker), k.group_task);
    if (k.group_task == 'A' || k.group_task == 'E') {
      EXPECT_EQ(walker->ukol->cilobj, blocker);
    }
    EXPECT_EQ(is_in_mc(id & 255, blocker->cislo), k.joins);
    EXPECT_EQ(blocker->macro, k.joins ? id : 0);
    if (k.joins) {
      EXPECT_EQ(state(id, 1).akt_wp, 1);
      EXPECT_TRUE(state(id, 1).dosla);
      // The joined vehicle belongs to the commander, so releasing it is an
      // ordinary release.
      EXPECT_TRUE(RemoveMcUnit(id & 255, blocker->cislo, 0));
      EXPECT_EQ(blocker->macro, 0);
    }
    close_mc(id);
    simulation::remove_unit(walker, 0);
    simulation::remove_unit(blocker, 0);
  }
}

TEST_F(McMoveTest, BoardingTheSameVehicleTwiceGivesOneTask) {
  world::TKQHuman* walker = human(1, 10, 10);
  world::TKQVehicle* car = empty_vehicle(1, 11, 10);
  car->zavazeni = 4;
  IntList units{walker->cislo};
  const std::int32_t id = builtin_McMove(0, units.head, nullptr, PairList{{30, 10}}.head);
  // Between the calls the car has already joined, so the second must recognise both the standing
  // 'E' task and the membership; otherwise there would be two tasks or three entries.
  mc_move_reaguj_na_zavazeni(id, *walker, *car);
  mc_move_reaguj_na_zavazeni(id, *walker, *car);
  std::int32_t boards = 0;
  for (const simulation::tukol* t = walker->ukol; t != nullptr; t = t->dalsi) boards += t->druh == 'E';
  EXPECT_EQ(boards, 1);
  EXPECT_EQ(slot_of(id).nunits, 2);
  // While the boarding task stands, the empty vehicle stays in the group.
  Mc_tick();
  EXPECT_EQ((*slot_of(id).units)[1], car->cislo);
  // With the boarding task gone nobody is on the way to the car, so the next tick drops it: entry
  // zeroed, macro cleared.
  simulation::destroy_unit_tasks(walker);
  Mc_tick();
  EXPECT_EQ((*slot_of(id).units)[1], 0);
  EXPECT_EQ(car->macro, 0);
}

TEST_F(McMoveTest, JoiningUnitTakesTheGroupsFurthestWaypoint) {
  world::TKQHuman* a = human(1, 10, 10);
  world::TKQHuman* b = human(1, 10, 12);
  world::TKQHuman* late = human(1, 10, 14);
  IntList units{a->cislo, b->cislo};
  for (bool waitwp : {false, true}) {
    const std::int32_t id = builtin_McMove(0, units.head, nullptr, PairList{{30, 10}, {31, 10}, {32, 10}}.head);
    slot_of(id).options[mc_move_waitwp] = waitwp ? 1 : 0;
    // With members on waypoints 2 and 3 the newcomer starts at 3, the furthest; when the group
    // waits at waypoints it starts at 2, the rearmost.
    state(id, 0).akt_wp = 2;
    state(id, 1).akt_wp = 3;
    ASSERT_TRUE(AddMcUnit(id & 255, late->cislo, 0));
    EXPECT_EQ(state(id, 2).akt_wp, waitwp ? 2 : 3) << waitwp;
    EXPECT_EQ(state(id, 2).status, 0);
    EXPECT_TRUE(state(id, 2).dosla);
    close_mc(id);
  }
}

TEST_F(McMoveTest, SaveBlockRoundTrip) {
  world::TKQHuman* a = human(1, 10, 10);
  world::TKQHuman* b = human(1, 10, 12);
  IntList units{a->cislo, b->cislo};
  PairList options{{mc_move_wait, 3}};
  const std::int32_t id = builtin_McMove(4, units.head, options.head, PairList{{30, 10}, {31, 12}}.head);
  Mc_tick();
  Mc_tick();
  slot_of(id).mczavazi = b->cislo;
  // Removing a leaves a zero in entry 0, and the block must keep that hole; otherwise b would
  // shift to entry 0 and take the wrong state.
  RemoveMcUnit(id & 255, a->cislo, 0);
  // The binary pass saves the table that the text pass has just read back, so it also shows that a
  // loaded table can be saved again.
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    foundation::SaveLoadUtils.bin = binary;
    foundation::openwr_memory(binary ? "m.bin" : "m.txt");
    save_mc_commands();
    foundation::closewr();
    const std::string saved = foundation::stream_output();
    if (!binary) {
      EXPECT_NE(saved.find("PATH 2"), std::string::npos) << saved;
      EXPECT_NE(saved.find("RESTRICTS"), std::string::npos) << saved;
    }
    const std::vector<tmcunitprop> props(slot_of(id).unitprops->begin(), slot_of(id).unitprops->begin() + 2);
    const std::int16_t wp = slot_of(id).wp, waitdist = slot_of(id).waitdist;
    const std::vector<twaypoint> path = slot_of(id).waypoints;
    // Read into a clean table (the units stay as they are).
    for (auto& s : mc) s = tmc{};
    nmc = 0;
    foundation::openrd_memory(binary ? "m.bin" : "m.txt", saved);
    // The caller must read the opening keyword itself; load_mc_commands continues after it.
    ASSERT_EQ(foundation::rdc(), kw_MC_COMMANDS);
    load_mc_commands();
    foundation::closerd();
    const tmc& c = slot_of(id);
    ASSERT_EQ(c.typ, mc_move);
    ASSERT_EQ(c.nunits, 2);
    EXPECT_EQ((*c.units)[0], 0);
    for (std::int32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(state(id, i).akt_wp, props[std::size_t(i)].akt_wp);
      EXPECT_EQ(state(id, i).status, props[std::size_t(i)].status);
      EXPECT_EQ(state(id, i).dosla, props[std::size_t(i)].dosla);
      EXPECT_EQ(state(id, i).vzd_dalsi, props[std::size_t(i)].vzd_dalsi);
    }
    ASSERT_EQ(c.waypoints.size(), path.size());
    EXPECT_EQ(c.waypoints[1].y, 12);
    EXPECT_EQ(c.wp, wp);
    EXPECT_EQ(c.waitdist, waitdist);
    EXPECT_EQ(c.mczavazi, b->cislo);
  }
}

TEST_F(McMoveTest, DamagedSaveBlocksAreRefused) {
  world::TKQHuman* a = human(1, 10, 10);
  // Returns the exception's text, or a fixed marker when the load succeeds, so refused and
  // accepted blocks can be compared alike. init_mc first clears what the previous text left in the
  // table.
  const auto load = [&](const std::string& text) -> std::string {
    init_mc();
    foundation::SaveLoadUtils.bin = false;
    foundation::openrd_memory("m.txt", text);
    try {
      foundation::rdc();
      load_mc_commands();
    } catch (const foundation::Exception& e) {
      foundation::closerd();
      return e.message();
    }
    foundation::closerd();
    return "(no error)";
  };
  // A valid start for one commander in slot 1 with one unit, up to the commander's own block;
  // every case appends a different continuation.
  const std::string head = "MC_COMMANDS\nIDENT 1 2\nUNITS 1\n" + std::to_string(a->cislo) + "\nSPECS\n";
  EXPECT_NE(load(head + "UNITS 2\n").find("mcmoveload: units count mismatch"), std::string::npos);
  EXPECT_NE(load(head + "UNITS 1\nACTIVE 1 STATE 1 PATH 2\n").find("PATH"), std::string::npos);
  EXPECT_NE(load(head + "PATH 1\n1\n"), "(no error)");
  // The undamaged block loads, which shows that the refusals above come from their continuations
  // and not from the shared head. ACTIVE 2 comes back as akt_wp and DISTANCE 4 as vzd_dalsi.
  EXPECT_EQ(load(head + "UNITS 1\nACTIVE 2 STATE 1 POS F DISTANCE 4\nPATH 1\n5 6\nEND_OF_SPECS\nLAST\nEND_OF_MC_COMMANDS\n"),
            "(no error)");
  EXPECT_EQ(state(1, 0).akt_wp, 2);
  EXPECT_EQ(state(1, 0).vzd_dalsi, 4);
}

}  // namespace
