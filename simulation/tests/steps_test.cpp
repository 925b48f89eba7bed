// Step and turn preparation over a small flat map with the real cost
// tables and map placement.  Flat open ground costs 25 for everybody; the
// units walk at speed 1, so a step of cost c lasts 7 c - 1 + 1 = 7 c phases.
#include "simulation/umikro_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/umc.h"
#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/uenv.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/upredicates.h"
#include "testing/test_world.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t X = 12, Y = 10;  // well inside the map's blocked outer rings
// Distinct values let an assertion tell the outcomes apart: 30 phases of waiting for a hex that
// cannot be entered, 20 for one that a unit is blocking.
constexpr std::int32_t kBase = 10, kIncr = 50, kCannot = 30, kSomeone = 20;

// Joins the task letters from the current task onwards, so "MG" means M is being carried out and G
// comes next.
std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

// Each test sets an activity on a unit, calls priprav_cinnost once and reads back what was
// prepared. No phases are played, so the unit is still on its first hex with the next one
// reserved.
class Steps : public ::testing::Test {
 protected:
  void SetUp() override {
    defml.nerv_base = kBase;
    defml.nerv_incr = kIncr;
    defml.waiting_cannot = kCannot;
    defml.waiting_someone = kSomeone;
    tick = 777;
  }
  void TearDown() override {
    // The tasks hang from the units, so they are freed while the units still exist.
    for (auto& u : units_) destroy_unit_tasks(u.get());
    units_.clear();
  }

  // A unit outside the unit table, numbered by its place in units_, at
  // (x, y); on the map when `placed` (units of more than one hex
  // are lifted by the callers while their step is prepared).
  template <class T = TKQHuman>
  T* make(std::int32_t x, std::int32_t y, int smer, int size, bool placed = true) {
    auto p = std::make_unique<T>();
    T* u = p.get();
    units_.push_back(std::move(p));
    // Numbers start at 1 and follow the size of units_, so clearing that vector starts them again.
    // The commander test relies on this.
    u->cislo = std::int16_t(units_.size());
    u->strana = 1;
    u->health = 1000;
    u->dohled = -1;  // no sight: seeing would explore the hexes for good
    u->xs = x;
    u->ys = y;
    u->smer = std::uint8_t(smer);
    u->velikost = std::uint8_t(size);
    u->rychlost = 1;
    u->nervozita = kBase;
    u->placed = placed;
    // Placing claims the hex through jedn. A unit made with placed = false holds nothing until its
    // step reserves the next hex.
    if (placed) place_unit(u, 0);
    return u;
  }
  TKQVehicle* vehicle(int smer, int size) {
    TKQVehicle* v = make<TKQVehicle>(X, Y, smer, size, false);
    // Without a movement kind every hex is impassable, as the bulldozer test uses on purpose.
    v->typ_pohybu = 1;
    return v;
  }
  static tukol* task(TKQUnit* u, char kind) {
    tukol* t = pridej_dalsi_ukol(u, false);
    t->druh = kind;
    return t;
  }
  // Expects a prepared step of the given cost onto (dalsix, dalsiy), with
  // the next hex reserved.
  static void expect_reserved_step(const TKQUnit& u, std::int32_t x, std::int32_t y, int smer,
                                   std::int32_t cost) {
    EXPECT_TRUE(u.novacinnost);
    // At a cost of 25 this is 175 phases.
    EXPECT_EQ(u.nfazi, 7 * cost);
    EXPECT_EQ(u.faze, 0);
    EXPECT_TRUE(u.nadvou);
    EXPECT_EQ(u.xs, x);
    EXPECT_EQ(u.ys, y);
    EXPECT_EQ(u.smer, smer);
    // smerpoh is the absolute direction of movement and may differ from the facing smer, for
    // instance in reverse; the next hex follows from smerpoh alone.
    EXPECT_EQ(u.dalsix, x + dxh[u.smerpoh]);
    EXPECT_EQ(u.dalsiy, y + dyh[u.smerpoh]);
    const thex& next = hexes[u.dalsiy][u.dalsix];
    EXPECT_EQ(next.jedn, &u);
    // The two low bits are set on the hex from which a unit is drawn. They must stay clear on the
    // reserved one, or the unit would be marked for drawing there too.
    EXPECT_EQ(next.kreslit & 3, 0);
    // The drive from here to the next hex, which aiming at a moving unit reads.
    EXPECT_EQ(u.b_hx, x);
    EXPECT_EQ(u.b_hy, y);
    EXPECT_EQ(u.e_hx, u.dalsix);
    EXPECT_EQ(u.e_hy, u.dalsiy);
  }

  zarn_testing::TestWorld world_{{.width = 30, .height = 24, .seed = 5, .running = false}};
  // Declared after world_ and therefore destroyed before it.
  std::vector<std::unique_ptr<TKQUnit>> units_;
};

// ---- Steps by size class ------------------------------------------------------------

TEST_F(Steps, PreparesDirectionCostAndReservationBySizeClass) {
  struct Case {
    // The relative codes run clockwise from 1, forward-left: 2 is ahead, 3 forward-right, 4
    // back-right, 5 back. A walker's code is (direction - facing + 1) mod 6 + 1, so direction 5
    // while facing 0 becomes 1. In reverse a vehicle pays 25 * 1.5 = 37.5, cut to 37.
    int size, smer, act;
    int want_act, want_smerpoh, want_dalsismer;
    std::int32_t want_cost;
  } cases[] = {
      // One-hex units: absolute direction + 1 in, relative code out.
      {1, 2, 3, 2, 2, 2, 25},  // direction 2 while facing 2: straight ahead
      {1, 2, 6, 5, 5, 5, 25},  // direction 5: back
      {1, 0, 6, 1, 5, 5, 25},  // direction 5 while facing 0: forward-left
      {1, 0, 3, 4, 2, 2, 25},  // back-right
      // Vehicles: relative codes; reversing keeps the facing and costs half again.
      {3, 1, 2, 2, 1, 1, 25},
      {3, 1, 5, 5, 4, 1, 37},
      {3, 1, 4, 4, 3, 0, 37},
      {4, 1, 1, 1, 0, 0, 25},
      {4, 1, 4, 4, 4, 0, 37},  // backs straight, turning on the way
      {4, 1, 5, 5, 4, 1, 37},
      {5, 1, 2, 2, 1, 1, 25},
      {5, 1, 5, 5, 4, 1, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " smer " << c.smer << " act " << c.act);
    TKQUnit* u = c.size == 1 ? static_cast<TKQUnit*>(make(X, Y, c.smer, 1)) : vehicle(c.smer, c.size);
    u->activity = c.act;
    priprav_cinnost(*u);
    EXPECT_EQ(u->activity, c.want_act);
    EXPECT_EQ(u->smerpoh, c.want_smerpoh);
    EXPECT_EQ(u->dalsismer, c.want_dalsismer);
    expect_reserved_step(*u, X, Y, c.smer, c.want_cost);
    // Lift both footprints for the next case (vehicles start off the map).
    if (c.size == 1) remove_unit(u, 0);
    // remove_unit works from the unit's own position and facing, so these are moved to the
    // reserved hex to lift the second footprint and then put back.
    u->xs = u->dalsix, u->ys = u->dalsiy, u->smer = u->dalsismer;
    remove_unit(u, 0);
    u->xs = X, u->ys = Y, u->smer = std::uint8_t(c.smer);
    ASSERT_EQ(hexes[Y][X].jedn, nullptr);
  }
}

TEST_F(Steps, OtherSizeClassesCannotStep) {
  // Sizes 1 to 5 are the ones that can step. The values here lie just outside and at the end of
  // the byte, and smerpoh must keep its old value because no direction is worked out.
  for (int size : {0, 6, 255}) {
    SCOPED_TRACE(size);
    TKQVehicle* v = vehicle(1, size);
    v->smerpoh = 2;
    // The task makes the unit wait. Without one, a failed step would just set the activity to 0.
    task(v, 'M');
    v->activity = 2;
    priprav_cinnost(*v);
    EXPECT_EQ(v->smerpoh, 2);
    EXPECT_EQ(v->activity, act_wait);
    EXPECT_EQ(v->nfazi, kCannot);
    EXPECT_FALSE(v->nadvou);
  }
}

TEST_F(Steps, CrawlingHumanPaysMoreForwardThanBackward) {
  struct Case {
    bool plizi;
    int dir;                // absolute direction, facing 0
    // Open ground costs 25 times this value. Crawling multiplies it by 3 forwards and by 1.5
    // backwards, rounding half to even: 37.5 becomes 38, while 75 * 1.5 = 112.5 becomes 112.
    std::int32_t ground;    // nartab of the open ground
    int want_rel;
    std::int32_t want_cost;
  } cases[] = {
      {false, 0, 1, 2, 25},
      {true, 0, 1, 2, 75},    // forward: three times
      {true, 1, 1, 3, 75},    // forward-right
      {true, 2, 1, 4, 38},    // back-right: 37.5 to even
      {true, 3, 1, 5, 38},
      {true, 2, 3, 4, 112},   // 112.5 to even
      {false, 2, 3, 4, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plizi << " dir " << c.dir << " ground " << c.ground);
    nartab[1] = c.ground;
    // Size 2 takes more than one hex, so the man is left off the map and does not stand in the way
    // of his own step.
    TKQHuman* h = make(X, Y, 0, 2, false);
    h->plizi = c.plizi;
    h->activity = c.dir + 1;
    priprav_cinnost(*h);
    EXPECT_EQ(h->activity, c.want_rel);
    expect_reserved_step(*h, X, Y, 0, c.want_cost);
    h->xs = h->dalsix, h->ys = h->dalsiy, h->smer = h->dalsismer;
    remove_unit(h, 0);
  }
}

TEST_F(Steps, FishStepsOnlyOntoFreeWater) {
  // A border hex next to an inner hex, for the fish to try.
  std::int32_t bx = -1, ix = -1, iy = -1;
  // Both loops stop as soon as bx is set. The hex found is on the blocked border and its neighbour
  // at x + 1 is not, so a fish on the inner hex reaches the border in direction 4.
  for (std::int32_t y = map->hminy; y <= map->hmaxy && bx < 0; ++y)
    for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y] && bx < 0; ++x)
      if (invalid_or_bordering_hex(x, y) && !invalid_or_bordering_hex(x + 1, y)) bx = x, ix = x + 1, iy = y;
  ASSERT_GE(bx, 0);

  struct Case {
    std::uint8_t teren;
    bool occupied, border;
    bool passes;
  } cases[] = {
      {4, false, false, true},  {5, false, false, true},  {1, false, false, false},
      {3, false, false, false}, {4, true, false, false},  {4, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.teren) << c.occupied << c.border);
    const std::int32_t x = c.border ? ix : X, y = c.border ? iy : Y;
    const int dir = c.border ? 4 : 1;
    thex& next = hexes[y + dyh[dir]][x + dxh[dir]];
    next.teren = c.teren;
    TKQHuman* other = c.occupied ? make(x + dxh[dir], y + dyh[dir], 0, 1) : nullptr;
    TKQHuman* fish = make(x, y, dir, 1);
    // Profession 20 is the fish. It passes on terrain 4 and 5, and a unit in its way counts as
    // impassable: it waits kCannot, not the kSomeone that a walker would.
    fish->povolani = 20;
    task(fish, 'M');
    fish->activity = dir + 1;
    priprav_cinnost(*fish);
    if (c.passes) {
      expect_reserved_step(*fish, x, y, dir, step_cost_fish);
    } else {
      EXPECT_EQ(fish->activity, act_wait);  // impassable, even with a unit on it
      EXPECT_EQ(fish->nfazi, kCannot);
      EXPECT_EQ(next.jedn, other);
    }
    // After a successful step the fish holds two hexes, its own and the reserved one, and both
    // must be free before the next case.
    remove_unit_correctly(fish, 0);
    if (other != nullptr) remove_unit(other, 0);
    next.teren = 1;
  }
}

// ---- Blocked steps ------------------------------------------------------------------

TEST_F(Steps, BlockedUnitWithoutTasksJustStops) {
  for (bool by_unit : {true, false}) {
    SCOPED_TRACE(by_unit);
    TKQHuman* h = make(X, Y, 1, 1);
    if (by_unit)
      make(X + 1, Y, 0, 1);
    else
      hexes[Y][X + 1].blokovano |= 12;
    // Nervousness and plan get recognisable values, because a unit with no task must stop without
    // changing either.
    h->nervozita = 200;
    h->plan = 0x22;
    h->activity = 2;
    priprav_cinnost(*h);
    EXPECT_EQ(h->activity, 0);
    EXPECT_EQ(h->nervozita, 200);
    EXPECT_EQ(h->plan, 0x22);
    EXPECT_FALSE(h->nadvou);
    hexes[Y][X + 1].blokovano = 0;
    remove_unit(h, 0);
    // The blocker was made last, so it is at the back of units_.
    if (by_unit) remove_unit(units_.back().get(), 0);
  }
}

TEST_F(Steps, BlockedUnitWithATaskWaits) {
  struct Case {
    bool by_unit;
    // Only a unit in the way raises the nervousness, here from 10 to 60, and sets zavazeni to 2.
    // Ground that cannot be entered means a longer wait with both left as they were.
    std::int32_t want_nfazi, want_nerv;
    std::uint8_t want_zavazeni;
  } cases[] = {
      {true, kSomeone, kBase + kIncr, 2},
      {false, kCannot, kBase, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by_unit);
    TKQHuman* h = make(X, Y, 1, 1);
    TKQHuman* other = c.by_unit ? make(X + 1, Y, 0, 1) : nullptr;
    if (!c.by_unit) hexes[Y][X + 1].blokovano |= 12;
    task(h, 'M');
    h->zavazeni = 0;
    h->plan = 0x22;
    h->faze = 5;
    h->activity = 2;
    priprav_cinnost(*h);
    EXPECT_EQ(h->activity, act_wait);
    EXPECT_EQ(h->nfazi, c.want_nfazi);
    EXPECT_EQ(h->faze, 0);
    EXPECT_EQ(h->plan, 0);
    EXPECT_EQ(h->nervozita, c.want_nerv);
    EXPECT_EQ(h->zavazeni, c.want_zavazeni);
    EXPECT_EQ(kinds(*h), "M");
    EXPECT_FALSE(h->nadvou);
    EXPECT_EQ(hexes[Y][X + 1].jedn, other);
    hexes[Y][X + 1].blokovano = 0;
    remove_unit(h, 0);
    if (other != nullptr) remove_unit(other, 0);
  }
}

TEST_F(Steps, LongBlockedUnitGivesUpItsTaskUnlessItIsQ) {
  // Seven blocked attempts bring the nervousness to 360 and the eighth would make it 410, so the
  // limit lies between the two. Passing it drops the current task and returns the nervousness to
  // the base. Q is kept, but its nervousness starts afresh as well.
  for (char kind : {'M', 'Q'}) {
    SCOPED_TRACE(kind);
    TKQHuman* h = make(X, Y, 1, 1);
    TKQHuman* other = make(X + 1, Y, 0, 1);
    task(h, kind);
    task(h, 'G');
    // kBase + 7 kIncr = 360: still patient.
    for (int i = 0; i < 7; ++i) {
      h->activity = 2;
      priprav_cinnost(*h);
    }
    EXPECT_EQ(h->nervozita, kBase + 7 * kIncr);
    EXPECT_EQ(kinds(*h), std::string{kind} + "G");
    h->activity = 2;
    priprav_cinnost(*h);
    EXPECT_EQ(h->nervozita, kBase);
    EXPECT_EQ(kinds(*h), kind == 'Q' ? "QG" : "G");
    EXPECT_EQ(h->activity, act_wait);
    EXPECT_EQ(h->nfazi, kSomeone);
    remove_unit(h, 0);
    remove_unit(other, 0);
  }
}

TEST_F(Steps, MoveCommanderHearsOfItsStuckUnitOnce) {
  struct Case {
    std::uint8_t kind;
    // mczavazi holds the number of the reported unit, with 0 for none. The blocked step adds 50
    // before the comparison with 100, so 60 is enough and 40 is not.
    std::int32_t nerv_before, already;
    std::int32_t want;
  } cases[] = {
      {ai::mc_move, 60, 0, 1},     // 110 > 100
      {ai::mc_move, 40, 0, 0},     // 90: not yet
      {ai::mc_move, 60, 9, 9},     // another unit was reported first
      {ai::mc_attack, 60, 0, 0},   // only move commanders
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.nerv_before);
    const std::int32_t id = ai::get_new_mc_id();
    // The low byte of the id selects the commander's slot.
    ai::tmc& m = ai::mc[std::size_t(id & 255)];
    m.id = id;
    m.typ = c.kind;
    m.mczavazi = c.already;
    // Restarts the numbering, so the stuck unit is number 1 in each case, which is the value
    // expected in mczavazi.
    units_.clear();
    TKQHuman* h = make(X, Y, 1, 1);
    TKQHuman* other = make(X + 1, Y, 0, 1);
    h->macro = id;
    h->nervozita = c.nerv_before;
    task(h, 'M');
    h->activity = 2;
    priprav_cinnost(*h);
    EXPECT_EQ(m.mczavazi, c.want);
    remove_unit(h, 0);
    remove_unit(other, 0);
    destroy_unit_tasks(h);
    ai::erase_mc(id & 255);
  }
}

TEST_F(Steps, StaleCommanderIdIsNotTold) {
  const std::int32_t id = ai::get_new_mc_id();
  ai::tmc& m = ai::mc[std::size_t(id & 255)];
  // Adding 256 keeps the low byte, so both ids lead to the same slot and only a comparison of the
  // whole id tells them apart. The nervousness of 100 rises well past the limit and cannot be what
  // prevents the report.
  m.id = id + 256;  // the slot now holds a newer commander
  m.typ = ai::mc_move;
  TKQHuman* h = make(X, Y, 1, 1);
  make(X + 1, Y, 0, 1);
  h->macro = id;
  h->nervozita = 100;
  task(h, 'M');
  h->activity = 2;
  priprav_cinnost(*h);
  EXPECT_EQ(m.mczavazi, 0);
}

TEST_F(Steps, BulldozerClearsAnObstacleInFrontOrGivesUp) {
  for (bool barrier : {true, false}) {
    SCOPED_TRACE(barrier);
    TKQVehicle* v = vehicle(1, 3);
    v->typ_utoku = typutoku_bulldozer;
    v->typ_pohybu = 0;  // no movement kind: every hex impassable
    task(v, 'M');
    task(v, 'G');
    v->plan = 0x22;
    // Two hexes ahead, straight on.
    tprekazka obstacle;
    // The hex points at a local object, so the pointer is cleared at the end of each pass, before
    // the object is gone.
    obstacle.xs = X + 2;
    obstacle.ys = Y;
    if (barrier) hexes[Y][X + 2].prek = &obstacle;
    v->activity = 2;
    priprav_cinnost(*v);
    // The activity is 0 and not act_wait: the task list has changed, and the unit is free to take
    // up its new first task.
    EXPECT_EQ(v->activity, 0);
    EXPECT_EQ(v->plan, 0);
    EXPECT_FALSE(v->nadvou);
    if (barrier) {
      // Clearing is put in front of the move and aimed at the obstacle, so M goes on afterwards.
      // With nothing to clear, M itself is given up.
      EXPECT_EQ(kinds(*v), "|MG");
      EXPECT_EQ(v->ukol->cilxs, X + 2);
      EXPECT_EQ(v->ukol->cilys, Y);
    } else {
      EXPECT_EQ(kinds(*v), "G");
    }
    hexes[Y][X + 2].prek = nullptr;
  }
}

// ---- Successful steps -----------------------------------------------------------------

TEST_F(Steps, SuccessfulStepCalmsTheUnitDown) {
  // A step takes off 50 but never goes below the base: 200 becomes 150, while 30 and even 0 end at
  // 10.
  for (auto [before, after] : {std::pair{200, 150}, std::pair{30, kBase}, std::pair{0, kBase}}) {
    SCOPED_TRACE(before);
    TKQHuman* h = make(X, Y, 1, 1);
    h->nervozita = before;
    h->activity = 2;
    priprav_cinnost(*h);
    EXPECT_EQ(h->nervozita, after);
    remove_unit_correctly(h, 0);
  }
}

TEST_F(Steps, BoardingTheTargetVehicleCostsAFixedStepWithoutReserving) {
  struct Case {
    int size;
    bool target;
    std::int32_t want_cost;  // 0: the unit waits for the vehicle in the way
  } cases[] = {{1, true, step_cost_board1}, {2, true, step_cost_board2}, {1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << c.target);
    TKQVehicle* car = make<TKQVehicle>(X + 1, Y, 1, 1);
    TKQHuman* h = make(X, Y, 1, c.size, c.size == 1);
    tukol* t = task(h, 'E');
    // Only the vehicle named in the task may be boarded. With a null target the same car is just a
    // unit in the way.
    t->cilobj = c.target ? car : nullptr;
    h->nervozita = 100;
    h->activity = 2;
    priprav_cinnost(*h);
    if (c.want_cost > 0) {
      EXPECT_EQ(h->nfazi, 7 * c.want_cost);
      EXPECT_EQ(h->nervozita, 100 - kIncr);
      EXPECT_EQ(h->activity, 2);
      // 777 is the tick set in SetUp.
      EXPECT_EQ(car->nastup_vystup, c.size == 1 ? 777 : 0);  // only a walker marks the boarding
    } else {
      EXPECT_EQ(h->activity, act_wait);
      EXPECT_EQ(car->nastup_vystup, 0);
    }
    // The hex still belongs to the car, so boarding must not reserve it or count the man as
    // standing on two hexes.
    EXPECT_FALSE(h->nadvou);
    EXPECT_EQ(hexes[Y][X + 1].jedn, car);
    remove_unit(car, 0);
    if (h->placed) remove_unit(h, 0);
    destroy_unit_tasks(h);
  }
}

TEST_F(Steps, DyingUnitAndFrightenedBaggieStepDifferently) {
  struct Case {
    std::uint8_t povolani;
    // The frightened baggie is profession 13 with stav1 set; it takes three quarters of 175
    // phases, 131. The last row shows that stav1 changes nothing for another profession.
    std::int32_t umira, stav1;
    std::int32_t want_nfazi;  // -1: left as it was, no reservation
  } cases[] = {
      {1, 0, 0, 175},
      {1, 4, 0, -1},
      {13, 0, 1, 175 * 3 / 4},
      {13, 0, 0, 175},
      {1, 0, 1, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.povolani) << " " << c.umira << " " << c.stav1);
    TKQHuman* h = make(X, Y, 1, 1);
    h->povolani = c.povolani;
    h->umira = c.umira;
    h->stav1 = c.stav1;
    // An unlikely value that must survive when a dying unit prepares no step.
    h->nfazi = 3;
    h->nervozita = 100;
    h->activity = 2;
    priprav_cinnost(*h);
    if (c.want_nfazi < 0) {
      EXPECT_EQ(h->nfazi, 3);
      EXPECT_EQ(h->nervozita, 100);
      EXPECT_FALSE(h->nadvou);
      EXPECT_EQ(hexes[Y][X + 1].jedn, nullptr);
    } else {
      EXPECT_EQ(h->nfazi, c.want_nfazi);
      EXPECT_TRUE(h->nadvou);
    }
    remove_unit_correctly(h, 0);
  }
}

// ---- Turning and switching ---------------------------------------------------------------

TEST_F(Steps, TurnsOneDirectionOnTheSpot) {
  struct Case {
    std::uint8_t kind;
    int act, smer;
    // Directions wrap round: left from 0 is 5, and right from 5 is 0.
    int want_smerpoh;
    std::int32_t want_nfazi;
  } cases[] = {
      {typ_human, act_left, 0, 5, human_turn_phases},
      {typ_human, act_right, 5, 0, human_turn_phases},
      {typ_vehicle, act_attack_left, 3, 2, 12},   // the vehicle's fazi_otaceni
      {typ_vehicle, act_attack_right, 3, 4, 12},
      {typ_building, act_right, 2, 3, 99},  // buildings keep their phases
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " act " << c.act);
    TKQUnit* u = nullptr;
    if (c.kind == typ_human) u = make(X, Y, c.smer, 1);
    if (c.kind == typ_vehicle) {
      TKQVehicle* v = vehicle(c.smer, 3);
      v->fazi_otaceni = 12;
      u = v;
    }
    if (c.kind == typ_building) u = make<TKQBuilding>(X, Y, c.smer, 1, false);
    u->nfazi = 99;
    u->faze = 4;
    u->activity = c.act;
    priprav_cinnost(*u);
    EXPECT_EQ(u->activity, c.act);
    EXPECT_TRUE(u->novacinnost);
    EXPECT_EQ(u->dalsix, X);
    EXPECT_EQ(u->dalsiy, Y);
    EXPECT_EQ(u->smerpoh, c.want_smerpoh);
    EXPECT_EQ(u->dalsismer, c.want_smerpoh);
    // The facing stays as it was while the turn is only prepared; the new one waits in dalsismer.
    EXPECT_EQ(u->smer, c.smer);
    EXPECT_EQ(u->zavazeni, 1);
    EXPECT_EQ(u->nfazi, c.want_nfazi);
    EXPECT_EQ(u->faze, 0);
    EXPECT_FALSE(u->nadvou);
    if (u->placed) remove_unit(u, 0);
  }
}

TEST_F(Steps, SwitchesTheMovementKind) {
  // Kinds 5 and 6 swap, and any other kind, such as 1, goes to 6.
  for (auto [before, after] : {std::pair{6, 5}, std::pair{5, 6}, std::pair{1, 6}}) {
    SCOPED_TRACE(before);
    TKQVehicle* v = vehicle(2, 3);
    v->typ_pohybu = std::uint8_t(before);
    v->activity = act_change_tracks;
    priprav_cinnost(*v);
    EXPECT_EQ(v->typ_pohybu, after);
    EXPECT_EQ(v->nfazi, switch_movement_phases);
    EXPECT_EQ(v->faze, 0);
    EXPECT_EQ(v->dalsix, X);
    EXPECT_EQ(v->dalsiy, Y);
    EXPECT_EQ(v->dalsismer, 2);
    // Directions are 0 to 5, so 6 stands for no movement.
    EXPECT_EQ(v->smerpoh, 6);
    EXPECT_TRUE(v->novacinnost);
  }
}

TEST_F(Steps, LeavesOtherActivitiesAlone) {
  for (int act : {0, 9, 11, 32, 35, 60}) {
    SCOPED_TRACE(act);
    TKQHuman* h = make(X, Y, 1, 1);
    h->activity = act;
    h->nfazi = 41;
    // Together with nfazi this shows that fields used by steps and turns are not touched for other
    // activities.
    h->dalsix = 3;
    priprav_cinnost(*h);
    EXPECT_EQ(h->activity, act);
    EXPECT_EQ(h->nfazi, 41);
    EXPECT_EQ(h->dalsix, 3);
    EXPECT_FALSE(h->novacinnost);
    remove_unit(h, 0);
  }
}

// ---- Facing a target and backing off ----------------------------------------------------

TEST_F(Steps, ChangeDirectionTurnsAnIdleUnitTheShortWay) {
  struct Case {
    std::uint8_t povolani;  // 14: a tiger
    // The side follows from r = (toward - 1) mod 6: 1 and 2 turn right, 3 to 5 turn left. One call
    // moves a single direction, so a target toward 3 still gives smerpoh 2.
    int activity, toward;   // the unit faces 1; the target lies toward this direction
    bool want_result;
    int want_act, want_smerpoh;
  } cases[] = {
      {1, 0, 1, true, 0, -1},     // already facing: nothing starts
      {1, 0, 2, false, act_right, 2},
      {1, 0, 3, false, act_right, 2},
      {1, 0, 4, false, act_left, 0},  // r = 3 turns left
      {1, 0, 0, false, act_left, 0},
      {1, 5, 2, false, 5, -1},    // busy: left alone
      {14, 0, 2, false, 3, 2},    // a tiger steps forward-right
      {14, 0, 5, false, 1, 0},    // and forward-left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.povolani) << " act " << c.activity << " toward " << c.toward);
    TKQHuman* h = make(X, Y, 1, 1);
    h->povolani = c.povolani;
    h->activity = c.activity;
    h->nfazi = 7;
    // The target is two hexes away, which leaves the neighbouring hex free for the tiger's step.
    TKQHuman* target = make(X + 2 * dxh[c.toward], Y + 2 * dyh[c.toward], 0, 1);
    // The last argument becomes the length of the turn or step in phases. The result is true only
    // when the unit already faces the target; a busy unit gets false and nothing is started.
    EXPECT_EQ(Change_direction(*h, *target, 15), c.want_result);
    EXPECT_EQ(h->activity, c.want_act);
    EXPECT_EQ(h->smer, 1);
    if (c.want_smerpoh < 0) {
      EXPECT_EQ(h->nfazi, 7);
      EXPECT_FALSE(h->novacinnost);
    } else {
      EXPECT_EQ(h->smerpoh, c.want_smerpoh);
      EXPECT_EQ(h->nfazi, 15);
      EXPECT_EQ(h->faze, 0);
      EXPECT_TRUE(h->novacinnost);
      EXPECT_EQ(h->nadvou, c.povolani == 14);
    }
    remove_unit_correctly(h, 0);
    remove_unit(target, 0);
  }
}

TEST_F(Steps, GoBackStepsOntoTheHexBehindFacingThatWay) {
  TKQHuman* tiger = make(X, Y, 1, 1);
  tiger->povolani = 14;
  Unit_go_back(*tiger);
  EXPECT_EQ(tiger->activity, 5);
  EXPECT_EQ(tiger->smerpoh, 4);
  // The tiger faces 1 and goes in direction 4, and will face that way on arrival. The step costs
  // the plain 25, without the extra half that a reversing vehicle pays.
  EXPECT_EQ(tiger->dalsismer, 4);
  expect_reserved_step(*tiger, X, Y, 1, 25);
  EXPECT_EQ(tiger->dalsix, X - 1);
  EXPECT_EQ(hexes[Y][X].jedn, tiger);
  EXPECT_EQ(hexes[Y][X].kreslit & 3, 3);  // drawn from its main hex
}

TEST_F(Steps, GoBackIntoAWallWaitsWhereItStands) {
  TKQHuman* tiger = make(X, Y, 1, 1);
  tiger->povolani = 14;
  // With a task the blocked tiger waits; without one it would stop with activity 0.
  task(tiger, 'A');
  hexes[Y][X - 1].blokovano |= 12;
  Unit_go_back(*tiger);
  EXPECT_EQ(tiger->activity, act_wait);
  EXPECT_EQ(tiger->nfazi, kCannot);
  EXPECT_FALSE(tiger->nadvou);
  EXPECT_EQ(hexes[Y][X].jedn, tiger);
  EXPECT_EQ(hexes[Y][X - 1].jedn, nullptr);
}

}  // namespace
