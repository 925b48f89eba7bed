// The activity steps and closings: crossing into the next hex, boarding,
// the capture, hacking, lying and rocket cycles, and the footprints that
// every step and closing leaves (only the hexes a unit stands on name it),
// over the real unit step, step preparation and game tick.
#include "simulation/umikro_activity_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikro_steps.h"
#include "simulation/umikrotasks.h"
#include "simulation/uupkeep.h"
#include "testing/recording_events.h"
#include "testing/recording_view.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;
using zarn_testing::TestWorld;

constexpr std::uint8_t kSoldier = 1;
constexpr std::int32_t kWidth = 40, kHeight = 30;

// The micrologic values of the game's own rules.
void micrologic() {
  defhumans.classes[kSoldier].class_type = 1;
  defml.nerv_base = 100;
  defml.nerv_incr = 10;
  defml.search_subst_target_count = 6;
  defml.search_subst_target_incr = 2;
  defml.search_max_job = 40;
  defml.search_min_plan = 4096;
  defml.waiting_cannot = 30;
  defml.waiting_attack = 20;
  defml.waiting_someone = 15;
  defml.waiting_follow = 10;
  MaxTaskExpireTime = 140;
}

using Hex = std::pair<std::int32_t, std::int32_t>;

// The hexes a unit of size class 1, 2 or 3 covers standing at (x, y)
// facing s.
void add_body(std::set<Hex>& out, const TKQUnit& u, std::int32_t x, std::int32_t y, std::int32_t s) {
  out.insert({x, y});
  // The second hex of a size 2 body lies behind it, opposite its facing: at (12, 12) facing 1,
  // which is east, the body covers (12, 12) and (11, 12).
  if (u.velikost == 2) out.insert({x - dxh[std::size_t(s)], y - dyh[std::size_t(s)]});
  // Size 3 covers the centre and its six neighbours, seven hexes whatever the facing.
  if (u.velikost == 3)
    for (std::size_t d = 0; d < 6; ++d) out.insert({x + dxh[d], y + dyh[d]});
}

// Where the unit stands: its own hexes, and while it steps those of the
// hex it is entering.
std::set<Hex> stands_on(const TKQUnit& u) {
  std::set<Hex> r;
  add_body(r, u, u.xs, u.ys, u.smer);
  // The body on the entered hex is laid out with dalsismer, the facing the unit will have there,
  // because the tail of a size 2 body depends on it.
  if (u.nadvou) add_body(r, u, u.dalsix, u.dalsiy, u.dalsismer);
  return r;
}

// The range test comes first so that a bad number never indexes the table. The entry must also
// point back to this unit, so a unit whose number now belongs to another one fails.
bool in_table(const TKQUnit* u) { return u->cislo >= 1 && u->cislo <= maxjednotek && jednotky[u->cislo] == u; }

// Every hex that names a unit is one that unit stands on, and every placed
// unit's own hex names it.  The first fault found, or "".
std::string footprint_fault() {
  // First direction, from map to units: finds a hex that still names a unit which has moved on.
  for (std::int32_t y = 0; y < kHeight; ++y)
    for (std::int32_t x = 0; x < kWidth; ++x) {
      if (!valid_hex(x, y)) continue;
      const TKQUnit* u = hexes[y][x].jedn;
      if (u == nullptr) continue;
      if (!in_table(u)) return "hex " + std::to_string(x) + "," + std::to_string(y) + " names a unit not in the table";
      if (!stands_on(*u).count({x, y}))
        return "hex " + std::to_string(x) + "," + std::to_string(y) + " names unit " + std::to_string(u->cislo) +
               " standing on " + std::to_string(u->xs) + "," + std::to_string(u->ys) +
               (u->nadvou ? " stepping" : "") + " in activity " + std::to_string(u->activity);
    }
  // Second direction, from units to map: finds a placed unit that its own hex has lost. An entry
  // can be null, for instance the old number of a captured vehicle.
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr || !u->placed) continue;
    // A person inside a vehicle or building is off the map, so no hex is expected to name him.
    if (const TKQHuman* h = as_human(u); h != nullptr && h->jeuvnitr != nullptr) continue;
    // valid_hex is asked before the array is read, because a large body at the map edge can reach
    // past it.
    for (const Hex& h : stands_on(*u))
      if (valid_hex(h.first, h.second) && hexes[h.second][h.first].jedn != u)
        return "unit " + std::to_string(n) + " is missing from hex " + std::to_string(h.first) + "," +
               std::to_string(h.second);
  }
  return "";
}

// GoogleTest builds a new fixture for each test, so world, view and recorded events start afresh.
// The rule values are globals, which is why SetUp writes them again each time.
class ActivitySteps : public ::testing::Test {
 protected:
  void SetUp() override { micrologic(); }

  TKQHuman* soldier(std::uint8_t side, std::int32_t x, std::int32_t y, std::uint8_t facing = 0) {
    TKQHuman* h = world_.human(side, 0, 0, kSoldier);
    h->rychlost = 10;
    h->dohled = 4;
    TestWorld::place(h, x, y, facing);
    return h;
  }
  // Fills in kind, target and hex only. It starts no activity, so a test that needs one running
  // sets `activity` itself.
  static tukol* task(TKQUnit* u, char kind, TKQUnit* target = nullptr, std::int32_t x = 0, std::int32_t y = 0) {
    tukol* t = pridej_dalsi_ukol(u, false);
    t->druh = kind;
    t->cilobj = target;
    t->cilxs = x;
    t->cilys = y;
    return t;
  }
  // One unit step of the activity cycle.
  static void step(TKQUnit* u) { zpracuj_cinnost_jednotky(u); }
  // Steps until the unit is idle again, at most `limit` times; the steps taken.
  static int until_idle(TKQUnit* u, int limit = 500) {
    // Steps at least once, even for an idle unit. The -1 after `limit` steps cannot be mistaken
    // for a real count, which starts at 1.
    for (int n = 1; n <= limit; ++n) {
      step(u);
      if (u->activity == act_none) return n;
    }
    return -1;
  }

  // Declared first, so it is constructed before the view and the events and destroyed after them.
  TestWorld world_{kWidth, kHeight, 11};
  zarn_testing::RecordingView view_;
  zarn_testing::RecordingEvents events_;
};

// ---- Footprints ------------------------------------------------------------------------

TEST_F(ActivitySteps, WalkingUnitsLeaveFootprintsOnlyWhereTheyStand) {
  // Two groups, people and a vehicle each, walk through each other, so
  // that steps are blocked, waited for and given up as well as walked; some
  // are sent elsewhere and some stopped on the way.
  const std::vector<Hex> west = {{11, 8}, {11, 10}, {11, 12}, {12, 14}, {11, 16}};
  // Both groups belong to side 1, so they get in each other's way without being enemies. Facings 1
  // and 4 are opposite, so the groups start face to face.
  const std::vector<Hex> east = {{24, 9}, {24, 11}, {25, 13}, {24, 15}, {24, 17}};
  std::vector<std::int32_t> w_units, e_units;
  for (const Hex& h : west) w_units.push_back(soldier(1, h.first, h.second, 1)->cislo);
  for (const Hex& h : east) e_units.push_back(soldier(1, h.first, h.second, 4)->cislo);
  // Row 19 gives the west group its vehicle at (12, 19), row 6 gives the east group its own at
  // (23, 6). Both lists then hold six units and can be paired by index.
  for (std::int32_t y : {19, 6}) {
    TKQVehicle* v = world_.vehicle(1, 0, 0, 0);
    v->podvozek = 1;
    v->rychlost = 12;
    v->typ_pohybu = movement_Wheeled;
    TestWorld::place(v, y == 19 ? 12 : 23, y, y == 19 ? 1 : 4);
    (y == 19 ? w_units : e_units).push_back(v->cislo);
  }
  // A unit of speed 0 prepares steps of one phase, which never pass their
  // middle: it stays where it is.
  TKQHuman* still = soldier(1, 18, 20, 3);
  still->rychlost = 0;
  TestWorld::queue(TestWorld::order(1, '>', 'M', {still->cislo}, TestWorld::to_hex(18, 24)));
  // One order a tick: a long search takes much of a tick's path credit.
  for (std::size_t i = 0; i < w_units.size(); ++i) {
    // Pair 0 gets its orders for ticks 1 and 2, pair 5 for ticks 11 and 12.
    const std::int32_t w = w_units[i], e = e_units[i], t = 1 + 2 * std::int32_t(i);
    // Each unit is sent one hex beyond its partner's starting place: the first pair, at (11, 8)
    // and (24, 9), goes to (25, 9) and (10, 8), so their ways cross.
    TestWorld::queue(TestWorld::order(t, '>', 'M', {w}, TestWorld::to_hex(jednotky[e]->xs + 1, jednotky[e]->ys)));
    TestWorld::queue(TestWorld::order(t + 1, '>', 'M', {e}, TestWorld::to_hex(jednotky[w]->xs - 1, jednotky[w]->ys)));
  }
  TestWorld::queue(TestWorld::order(60, '>', 'M', {w_units[0]}, TestWorld::to_hex(18, 26)));
  TestWorld::queue(TestWorld::order(60, '>', 'M', {e_units[0]}, TestWorld::to_hex(18, 3)));
  TestWorld::queue(TestWorld::order(90, '>', 'S', {w_units[1], e_units[1]}));
  // Indexed by unit number, so entry 0 stays unused; `start` below is filled from unit 1 on and is
  // read with n - 1.
  std::vector<Hex> target(std::size_t(njednotek) + 1);
  // Worked out before the first tick, while the units still stand where the orders were computed,
  // so the same formula gives the same hexes.
  for (std::size_t i = 0; i < w_units.size(); ++i) {
    const TKQUnit* w = jednotky[w_units[i]];
    const TKQUnit* e = jednotky[e_units[i]];
    target[std::size_t(w->cislo)] = {e->xs + 1, e->ys};
    target[std::size_t(e->cislo)] = {w->xs - 1, w->ys};
  }
  // Its order names (18, 24), but with speed 0 it is expected to be found on its starting hex.
  target[std::size_t(still->cislo)] = {18, 20};
  // The orders of tick 60 replace the first goals of this pair, so the entries written by the loop
  // are overwritten.
  target[std::size_t(w_units[0])] = {18, 26};
  target[std::size_t(e_units[0])] = {18, 3};
  std::vector<Hex> start;
  for (std::int32_t n = 1; n <= njednotek; ++n) start.push_back({jednotky[n]->xs, jednotky[n]->ys});
  // Checked after each tick and not just at the end, so a failure names the first tick at which
  // map and units disagree.
  for (int t = 1; t <= 500; ++t) {
    TestWorld::run(1);
    const std::string fault = footprint_fault();
    ASSERT_EQ(fault, "") << "after tick " << t;
  }
  // They walked: every unit left its starting hex, and all but the two
  // stopped stand at their targets.
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const Hex at{jednotky[n]->xs, jednotky[n]->ys};
    if (n != still->cislo) {
      EXPECT_NE(at, start[std::size_t(n - 1)]) << n;
    }
    if (n != w_units[1] && n != e_units[1]) {
      EXPECT_EQ(at, target[std::size_t(n)]) << n;
    }
  }
}

TEST_F(ActivitySteps, AStepThatEndsBeforeItsMiddleTakesItsReservationBack) {
  // A step of one phase never passes its middle: the closing takes the
  // next hex back and the unit stays.
  TKQHuman* h = soldier(1, 10, 10, 1);
  // Activity 2 steps in direction 1, so the next hex is (11, 10), read as hexes[10][11] because
  // the row index comes first.
  h->activity = 2;  // east
  priprav_cinnost(*h);
  ASSERT_TRUE(h->nadvou);
  ASSERT_EQ(hexes[10][11].jedn, h);
  // Changed after the preparation, so the reservation already exists when the step turns out too
  // short.
  h->nfazi = 1;
  // One step for the single phase and one for the closing. In the same way the turn of three
  // phases tested below takes four steps.
  EXPECT_EQ(until_idle(h), 2);
  EXPECT_FALSE(h->nadvou);
  EXPECT_EQ(hexes[10][11].jedn, nullptr);
  EXPECT_EQ(hexes[10][10].jedn, h);
  EXPECT_EQ(std::pair(h->xs, h->ys), std::pair(10, 10));
  EXPECT_EQ(footprint_fault(), "");
}

TEST_F(ActivitySteps, AnActivityWrittenOverAStepTakesItsReservationBack) {
  TKQHuman* h = soldier(1, 10, 10, 1);
  h->activity = 2;
  priprav_cinnost(*h);
  ASSERT_TRUE(h->nadvou);
  h->activity = act_wait;  // as an order or an attack would
  // A fresh wait of five phases does not reach its closing in one step, so the reservation has to
  // be dropped by the unit step itself.
  h->faze = 0;
  h->nfazi = 5;
  step(h);
  EXPECT_FALSE(h->nadvou);
  EXPECT_EQ(hexes[10][11].jedn, nullptr);
  EXPECT_EQ(footprint_fault(), "");
}

TEST_F(ActivitySteps, ALargeVehicleKeepsItsWholeBodyThroughAStep) {
  TKQVehicle* v = world_.vehicle(1, 0, 0, 0);
  v->velikost = 3;
  v->podvozek = 1;
  v->rychlost = 10;
  v->typ_pohybu = movement_Wheeled;
  TestWorld::place(v, 12, 12, 1);
  remove_unit(v, 0);  // the step is prepared with the unit lifted
  v->activity = act_forward;
  priprav_cinnost(*v);
  // Put back after the preparation, so that the map names the vehicle on the body it has and on
  // the one it is entering; the footprint check that follows requires both.
  place_unit(v, 0);
  ASSERT_TRUE(v->nadvou) << "activity " << v->activity;
  EXPECT_EQ(footprint_fault(), "");
  std::int32_t moved_at = 0;
  for (int n = 1; n <= 200 && v->activity != act_none; ++n) {
    step(v);
    // Keeps the phase of the first step after which the vehicle has left column 12.
    if (moved_at == 0 && v->xs != 12) moved_at = v->faze;
    ASSERT_EQ(footprint_fault(), "") << n;
  }
  EXPECT_EQ(std::pair(v->xs, v->ys), std::pair(13, 12));
  // A closing to idle leaves faze at 0, so a positive value shows that the hex changed during the
  // step and not at its closing.
  EXPECT_GT(moved_at, 0);
}

// ---- Steps ----------------------------------------------------------------------------

TEST_F(ActivitySteps, AStepChangesHexOncePastItsMiddle) {
  // The expected phase is half of nfazi, rounded up, plus one: 10 gives 5 + 1 = 6, 9 also gives 5
  // + 1 = 6, and 3 gives 2 + 1 = 3. By the same count a step of one phase would need phase 2,
  // which it never reaches.
  struct Case {
    std::int32_t nfazi;
    std::int32_t moves_at;  // the faze reached in the tick of the move
  } cases[] = {{10, 6}, {9, 6}, {4, 3}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nfazi);
    TKQHuman* h = soldier(1, 10, 10, 1);
    h->activity = 2;  // east
    priprav_cinnost(*h);
    h->nfazi = c.nfazi;
    std::int32_t moved = 0;
    while (h->activity != act_none) {
      step(h);
      // Looks only at the first step that finds the unit on column 11: by then the reservation
      // must be over and the old hex free.
      if (moved == 0 && h->xs == 11) {
        moved = h->faze;
        EXPECT_FALSE(h->nadvou);
        EXPECT_EQ(hexes[10][10].jedn, nullptr);
      }
    }
    EXPECT_EQ(moved, c.moves_at);
    EXPECT_EQ(hexes[10][11].jedn, h);
    // The next case uses (10, 10) and (11, 10) again, so this soldier must be off the map or he
    // would block it.
    remove_unit(h, 1);
    h->placed = false;
  }
}

TEST_F(ActivitySteps, AHumanBoardsADriverlessVehicleOnePhaseEarlyWithoutChangingHex) {
  TKQVehicle* v = world_.vehicle(1, 11, 10, 0);
  v->controler = controler_human;
  TKQHuman* h = soldier(1, 10, 10, 1);
  // The 'E' task aimed at v makes the step into its hex a boarding; an ordinary step would reserve
  // the hex it enters.
  task(h, 'E', v);
  h->activity = 2;  // into the vehicle's hex
  priprav_cinnost(*h);
  ASSERT_FALSE(h->nadvou) << "a boarding step reserves nothing";
  const std::int32_t nfazi = h->nfazi;
  // With more than two phases, the expected nfazi - 1 cannot be the very first step.
  ASSERT_GT(nfazi, 2);
  std::int32_t boarded_at = 0;
  for (int n = 1; n <= nfazi && boarded_at == 0; ++n) {
    step(h);
    if (h->jeuvnitr == v) boarded_at = n;
  }
  // For a step of 10 phases this would be the ninth unit step.
  EXPECT_EQ(boarded_at, nfazi - 1);
  EXPECT_EQ(v->driver, h);
  EXPECT_EQ(std::pair(h->xs, h->ys), std::pair(10, 10));
  EXPECT_EQ(hexes[10][10].jedn, nullptr) << "he left the map for the vehicle";
  EXPECT_EQ(hexes[10][11].jedn, v);
}

TEST_F(ActivitySteps, ATurnFacesItsNewDirectionPastItsMiddle) {
  TKQHuman* h = soldier(1, 10, 10, 2);
  h->activity = act_right;
  priprav_cinnost(*h);  // three phases for a human
  std::vector<std::int32_t> facing;
  while (h->activity != act_none) {
    step(h);
    facing.push_back(h->smer);
  }
  // Three phases and the closing give four entries. The facing changes at phase 3, by the same
  // middle rule as a step: half of 3, rounded up, plus one.
  EXPECT_EQ(facing, (std::vector<std::int32_t>{2, 2, 3, 3}));
  EXPECT_EQ(h->zavazeni, 4) << "idle in hold mode";
}

// ---- Loops -----------------------------------------------------------------------------

TEST_F(ActivitySteps, ACaptureRunsShorterCyclesDownToFiftyThenTakesTheBuilding) {
  defbuildings.buildings.resize(10);
  defbuildings.buildings[5].kind = 4;  // neither store nor factory
  TKQBuilding* b = world_.building(5, 2);
  TestWorld::place(b, 12, 10);
  TKQHuman* h = soldier(1, 11, 10, 1);
  task(h, 'e', b);
  // The capture is started by hand in a first cycle of 60 phases; the soldier already stands next
  // to the building, so no walk comes before it.
  h->activity = act_capture;
  h->cilcinnosti = b;
  h->faze = 0;
  h->nfazi = 60;
  std::vector<std::int32_t> cycles{60};
  for (int n = 0; n < 2000 && h->activity == act_capture; ++n) {
    const std::int32_t before = h->nfazi;
    step(h);
    // nfazi changes when a new cycle begins, so each change is recorded as one cycle. Once the
    // building is taken the activity differs and nothing more is added.
    if (h->activity == act_capture && h->nfazi != before) cycles.push_back(h->nfazi);
  }
  // Eleven cycles with 605 phases in all, far below the loop's limit of 2000 steps; the building
  // changes side when the cycle of 50 closes.
  EXPECT_EQ(cycles, (std::vector<std::int32_t>{60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50}));
  EXPECT_EQ(b->strana, 1);
  EXPECT_EQ(h->ukol, nullptr) << "the capture task is done";
  EXPECT_TRUE(events_.has({script::SE_BuildingCaptured, b->cislo, 2, h->cislo}));
  EXPECT_EQ(footprint_fault(), "");
}

TEST_F(ActivitySteps, HackingTakesEighteenCyclesAtFullHackingTime) {
  defupgrades[29].values[0] = 100;
  TKQVehicle* v = world_.vehicle(2, 11, 10, 0);
  // Kept because the capture gives the vehicle another number, and both the table checks and the
  // event need the old one.
  const std::int32_t old_number = v->cislo;
  TKQHuman* h = soldier(1, 10, 10, 1);
  task(h, 'k', v);
  h->activity = act_hack;
  h->cilcinnosti = v;
  h->faze = 0;
  h->nfazi = hack_cycle_phases;
  int closings = 0;
  for (int n = 0; n < 1000 && v->strana == 2; ++n) {
    // Read before the step, since the closing itself may set faze for the next cycle. Equality
    // means that this step runs the closing.
    const bool closes = h->faze == h->nfazi;
    step(h);
    if (closes) ++closings;
  }
  EXPECT_EQ(closings, 18);
  // 18 closings at 10 each.
  EXPECT_EQ(h->trvaninapadu, 180);
  EXPECT_EQ(v->strana, 1);
  EXPECT_NE(v->cislo, old_number);
  EXPECT_EQ(jednotky[v->cislo], v);
  EXPECT_EQ(jednotky[old_number], nullptr);
  EXPECT_EQ(h->ukol, nullptr) << "the hacking task is done";
  // The event carries the new number, the old number, the former side and the hacker, in that
  // order.
  EXPECT_TRUE(events_.has({script::SE_VehicleCaptured, v->cislo, old_number, 2, h->cislo}));
  EXPECT_EQ(footprint_fault(), "");
}

TEST_F(ActivitySteps, ALyingMastodonAloneGetsUpOnAverageOncePerFiftyCycles) {
  anim_nfazi[12] = 4;
  anim_nfazi[13] = 4;
  TKQVehicle* m = world_.vehicle(0, 10, 10, 0);
  m->podvozek = 31;
  m->typ_vozidla = typvozidla_zvire;
  constexpr int kCycles = 5000;
  foundation::init_rand(99);
  int got_up = 0;
  // Each pass puts the animal back at the end of a lying cycle, so every closing starts from the
  // same state, whether or not the last one made it get up.
  for (int n = 0; n < kCycles; ++n) {
    m->activity = act_animate;
    m->typanim = 12;
    m->faze = m->nfazi = 4;
    dokonci_cinnost(*m);
    ASSERT_EQ(m->activity, act_animate);
    if (m->typanim == 13) ++got_up;
    else ASSERT_EQ(m->typanim, 12);
  }
  // Exactly the draws below 20 of the activity stream.
  foundation::init_rand(99);
  // The same seed replays the same stream. The counts agree only if each closing takes one draw of
  // this kind and nothing else disturbs the stream.
  int below = 0;
  for (int n = 0; n < kCycles; ++n) below += foundation::rand_cinnosti(1000) < 20 ? 1 : 0;
  EXPECT_EQ(got_up, below);
  // 20 in 1000 is one in 50, so 5000 cycles should give about 100; the bounds accept 51 to 199.
  EXPECT_GT(got_up, kCycles / 50 / 2);
  EXPECT_LT(got_up, kCycles / 50 * 2);

  // With a task it gets up without a draw.
  task(m, 'M', nullptr, 20, 20);
  m->typanim = 12;
  m->faze = m->nfazi = 4;
  // If the seed in slot 6 is unchanged after the closing, nothing was drawn from that stream.
  const std::int32_t seed = foundation::randomseeds[6];
  dokonci_cinnost(*m);
  EXPECT_EQ(m->typanim, 13);
  EXPECT_EQ(foundation::randomseeds[6], seed);
}

TEST_F(ActivitySteps, ARocketLeavesTheWeaponItsRulesName) {
  // A remainder above 0 is itself the new weapon, and -1 keeps weapon 40. The other values used
  // here, 0, -2 and -5, leave the choice to base_weapon: 8 gives 15, while 1 and 3 give 55.
  struct Case {
    std::int32_t remainder, base;
    std::uint8_t want;
  } cases[] = {
      {-1, 1, 40},  // kept
      {7, 1, 7},
      {0, 8, 15},
      {0, 1, 55},
      {-2, 8, 15},
      {-5, 3, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remainder);
    defvehicles.weapons[40].rocketremainderweapon = c.remainder;
    defvehicles.weapons[40].base_weapon = c.base;
    TKQVehicle* v = world_.vehicle(1, 10, 10, 40);
    v->activity = act_veverovo_rocket_ignition;
    v->cincilx = 20;
    v->cincily = 10;
    // One gain short of the delay, so this single closing reaches it and launches the rocket.
    v->trvaninapadu = getRocketIgnitionDelay(*v) - rocket_cycle_gain;
    v->faze = v->nfazi = rocket_cycle_phases;
    dokonci_cinnost(*v);
    EXPECT_EQ(v->zbran, c.want);
    EXPECT_EQ(v->activity, act_none);
    remove_unit(v, 1);
    v->placed = false;
  }
}

TEST_F(ActivitySteps, ARocketBelowItsIgnitionDelayIgnitesOn) {
  TKQVehicle* v = world_.vehicle(1, 10, 10, 40);
  v->activity = act_veverovo_rocket_ignition;
  v->faze = v->nfazi = rocket_cycle_phases;
  v->trvaninapadu = 0;
  dokonci_cinnost(*v);
  EXPECT_EQ(v->activity, act_veverovo_rocket_ignition);
  // The next ignition cycle starts at phase 1, unlike the default closing, which leaves faze at 0.
  EXPECT_EQ(v->faze, 1);
  EXPECT_EQ(v->nfazi, rocket_cycle_phases);
  EXPECT_EQ(v->trvaninapadu, rocket_cycle_gain);
  EXPECT_EQ(v->zbran, 40);
}

// ---- Closing ---------------------------------------------------------------------------

TEST_F(ActivitySteps, TheDefaultClosingLeavesTheUnitIdleByItsMode) {
  struct Case {
    bool freemode;
    std::uint8_t want_zavazeni;
  } cases[] = {{true, 3}, {false, 4}};
  for (const Case& c : cases) {
    TKQHuman* h = soldier(1, 10, 10, 1);
    h->freemode = c.freemode;
    h->activity = act_wait;
    h->faze = h->nfazi = 7;
    // Set to false first, so that finding it true afterwards shows the closing wrote it.
    h->novacinnost = false;
    dokonci_cinnost(*h);
    EXPECT_EQ(h->activity, act_none);
    EXPECT_EQ(h->faze, 0);
    // The closing resets faze but leaves the length of the finished cycle in place.
    EXPECT_EQ(h->nfazi, 7);
    EXPECT_TRUE(h->novacinnost);
    EXPECT_EQ(h->zavazeni, c.want_zavazeni);
    remove_unit(h, 1);
    h->placed = false;
  }
}

TEST_F(ActivitySteps, InvisibilityLastsWhileNoEnemyStandsBeside) {
  TKQHuman* h = soldier(1, 10, 10, 1);
  h->activity = act_invisible;
  h->cincilx = 1;  // able to stay invisible
  h->faze = h->nfazi = invisible_cycle_phases;
  dokonci_cinnost(*h);
  EXPECT_EQ(h->activity, act_invisible);
  EXPECT_EQ(h->faze, 0);
  EXPECT_TRUE(events_.raised.empty());

  // A soldier of side 2 on the neighbouring hex is the only change between the two closings.
  soldier(2, 11, 10);
  // The first closing put faze back to 0, so it is moved to the end of the cycle again.
  h->faze = h->nfazi;
  dokonci_cinnost(*h);
  EXPECT_EQ(h->activity, act_none);
  EXPECT_EQ(h->cincilx, 0);
  // Comparing the whole list also proves that the event was raised once and that no other came
  // with it.
  EXPECT_EQ(events_.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_Deinvisibled, h->cislo}}));
}

TEST_F(ActivitySteps, ABuilderWaitsForItsSiteUntilTheLimit) {
  TKQHuman* h = soldier(1, 10, 10, 1);
  task(h, 'B', nullptr, 14, 10);
  h->activity = act_wrong_nation_wait;
  h->cinparam = 0;
  int waits = 0;
  // The bound of 100 ends the loop even if the builder never gives up.
  while (h->activity == act_wrong_nation_wait && waits < 100) {
    h->faze = h->nfazi;
    dokonci_cinnost(*h);
    if (h->activity == act_wrong_nation_wait) ++waits;
  }
  EXPECT_EQ(waits, 9);  // 0, 20, ..., 160 are below 175
  // Nine waits add 20 each. The tenth closing finds 180, which is not below 175, so it adds
  // nothing and drops the task.
  EXPECT_EQ(h->cinparam, 180);
  EXPECT_EQ(h->ukol, nullptr);
}

}  // namespace
