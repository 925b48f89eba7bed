// Wild animals: what they see and fear, how they flee, follow and attack,
// the taming thresholds of ape-men, mastodons and tigers, the draw orders
// of the pastimes, the baggie's flight, and scenarios run through the tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/urandom.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikroai_reactions.h"
#include "simulation/umikroai_taming.h"
#include "simulation/umikrotasks.h"
#include "testing/recording_events.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace {

using namespace world;
using namespace simulation;

// Joins the druh letters of the queued tasks in queue order. An empty queue gives "", so comparing
// with "M" checks both that the first task is a move and that nothing follows it.
std::string kinds(const TKQUnit& u) {
  std::string k;
  for (const tukol* t = u.ukol; t != nullptr; t = t->dalsi) k += t->druh;
  return k;
}

// The draws of the activities stream that n1, n2, ... would give now; the
// stream is left as it was.
std::vector<std::int32_t> peek(const std::vector<std::int32_t>& ns) {
  // The whole set of seeds is saved and put back, not just the one slot. Each draw moves the
  // stream on, so the order of ns matters as much as its values.
  const auto saved = foundation::randomseeds;
  std::vector<std::int32_t> out;
  for (std::int32_t n : ns) out.push_back(foundation::rand_cinnosti(n));
  foundation::randomseeds = saved;
  return out;
}

// The activities stream's seed after `count` more draws.
std::int32_t seed_after(std::size_t count) {
  // The bound 2 is arbitrary. The tests compare this seed with the one left by pastimes that draw
  // below 1000, 20 or 13, so the count relies on a draw moving the seed one step whatever its
  // bound.
  const auto saved = foundation::randomseeds;
  for (std::size_t i = 0; i < count; ++i) foundation::rand_cinnosti(2);
  // Slot 6 of randomseeds is the one behind rand_cinnosti; seed_for writes the same slot.
  const std::int32_t s = foundation::randomseeds[6];
  foundation::randomseeds = saved;
  return s;
}

// One wanted draw: below n, with a value in [lo, hi].
struct Draw {
  // Both ends count: {5, 4, 4} asks for exactly 4 from a draw below 5, while {20, 0, 19} accepts
  // whatever comes and only reserves the place of that draw in the order.
  std::int32_t n, lo, hi;
};

// Seeds the activities stream so that the next draws fall as wanted.
void seed_for(const std::vector<Draw>& wanted) {
  // Tries the seeds 1, 2, 3, ... and keeps the first whose draws all fall in their ranges. Narrow
  // ranges make the search longer: {1000, 0, 8} followed by {5, 0, 3} fits about one seed in 140.
  std::vector<std::int32_t> ns;
  for (const Draw& d : wanted) ns.push_back(d.n);
  for (std::int32_t seed = 1; seed < 5000000; ++seed) {
    // Peek restores the stream to this very seed, so on return the stream stands just before the
    // first wanted draw and the code under test receives the whole sequence.
    foundation::randomseeds[6] = seed;
    const std::vector<std::int32_t> v = peek(ns);
    bool fits = true;
    for (std::size_t i = 0; i < v.size() && fits; ++i) fits = v[i] >= wanted[i].lo && v[i] <= wanted[i].hi;
    if (fits) return;
  }
  // FAIL leaves only this helper; the calling test goes on with the last seed tried. It also
  // requires the helper to return void.
  FAIL() << "no seed gives the wanted draws";
}

// Owns one test world and the changes made to the global rule tables. The members are public
// because the free scenario functions below rebuild the world and read it through a reference to
// the fixture.
class Animals : public ::testing::Test {
 public:
  void SetUp() override {
    // The tables are copied before fresh() first overwrites parts of them; in the other order
    // TearDown would put back the test values.
    saved_humans_ = defhumans;
    saved_upgrades_ = defupgrades;
    fresh();
  }
  void TearDown() override {
    world_.reset();
    defhumans = saved_humans_;
    defupgrades = saved_upgrades_;
  }

  // A new empty world (seed `seed`) with the rules the animals read.
  void fresh(std::uint32_t seed = 3) {
    // Destroys the previous world with its units. A test that loops over cases must therefore
    // create its animals and people again after each call, and must not use pointers from the case
    // before.
    world_.reset();
    world_.emplace(40, 30, seed);
    const std::pair<std::uint8_t, std::uint8_t> types[] = {
        {class_soldier, classtype_soldier},     {class_engineer, classtype_engineer},
        {class_mechanic, classtype_mechanic},   {class_scientist, classtype_scientist},
        {class_desert_warior, classtype_noble}, {class_apeman, classtype_apeman},
        {class_tiger, classtype_tiger},         {class_baggie, classtype_critter},
        {class_phororhacos, classtype_critter}, {class_frog, classtype_critter},
        {class_fish, classtype_critter},        {class_prakun, classtype_critter},
    };
    // The animals' code depends on the class type as well as the class number, so each class used
    // in these tests gets its type here. Five small animals share classtype_critter.
    for (auto [cls, type] : types) defhumans.classes[cls].class_type = type;
    // This is the divisor in the gains worked out below: (10 + 15) x 2000 div 100 = 500 per look.
    // A smaller value tames faster.
    defupgrades[upgr_TamingTime].values[0] = 100;
    // Nine sides, 0 to 8, each friendly only to itself. The wild animals of side 0 thus count as
    // enemies of the people of sides 1 and 2.
    for (int a = 0; a <= 8; ++a)
      for (int b = 0; b <= 8; ++b) attitudes[a][b] = a == b ? attitude_friend : attitude_enemy;
    // An arbitrary starting tick. Tests that depend on an animal's look round set the tick
    // themselves once the unit and its number exist.
    tick = 500;
  }

  // A wild animal (nation 0, side 0) of class `cls`, facing direction 1.
  TKQHuman* animal(std::uint8_t cls, std::int32_t x, std::int32_t y, std::uint8_t facing = 1) {
    TKQHuman* a = world_->human(0, x, y, cls, facing, false);
    a->narod = 0;
    a->freemode = true;
    // -1 stands for "not shot by anyone". Zero will not do, because 0 counts as a real shooter, as
    // the tests of the bird and the prakun use it.
    a->kdo_postrelil = -1;
    // Home starts on the animal's own hex, so a later change of home shows that the animal chose a
    // flight goal or a master.
    a->domovx = x;
    a->domovy = y;
    return a;
  }
  TKQHuman* person(std::uint8_t cls, std::int32_t x, std::int32_t y, std::uint8_t side = 1) {
    TKQHuman* h = world_->human(side, x, y, cls, 0, false);
    h->kdo_postrelil = -1;
    return h;
  }
  // A mastodon is a vehicle with podvozek 31, not a human. It has no agresivita or Ochoceni to set
  // here; its taming state is kept in Kolik_ceho_veze, as the threshold test shows.
  TKQVehicle* mastodont(std::int32_t x, std::int32_t y) {
    TKQVehicle* m = world_->vehicle(0, x, y, 0, 1, false);
    m->podvozek = 31;
    m->narod = 0;
    m->kdo_postrelil = -1;
    m->freemode = true;
    return m;
  }
  // A unit standing at (x, y) for the range search only (no hexes taken).
  template <class U>
  U* standing(std::uint8_t side, std::int32_t x, std::int32_t y) {
    // Only the position and the placed flag are set. There is no class and no driver, so a test
    // that needs a soldier must fill in povolani itself.
    U* u = world_->unit<U>(side);
    u->xs = x;
    u->ys = y;
    u->placed = true;
    return u;
  }
  // A tamer of class `cls` next to the animal, taming it.
  TKQHuman* taming(std::uint8_t cls, TKQUnit& animal) {
    // Stands on the hex at x + 1, which must be free. That is direction 1, the way animal() makes
    // its animals face by default.
    TKQHuman* h = person(cls, animal.xs + 1, animal.ys);
    // The flag true marks a task given by a player and false one the unit chose itself. Animals
    // drop their own tasks but leave a player's alone.
    tukol* t = pridej_dalsi_ukol(h, true);
    t->druh = 'T';
    t->cilobj = &animal;
    // The activity alone does not make a tamer: cilcinnosti must also point at the animal. A
    // person with act_tame and another target, or none, is not counted as this animal's tamer.
    h->activity = act_tame;
    h->cilcinnosti = &animal;
    return h;
  }
  // The tick on which the unit takes its look round.
  static void tenth_tick_of(const TKQUnit& u) { tick = 1000 - u.cislo % 10; }

  // Optional so that fresh() can replace the world in the middle of a test and TearDown can
  // destroy it before the tables are restored.
  std::optional<zarn_testing::TestWorld> world_;
  decltype(defhumans) saved_humans_;
  decltype(defupgrades) saved_upgrades_;
};

// ---- What an animal sees -------------------------------------------------------------

struct ApeSeesCase {
  const char* name;
  std::uint8_t cls;  // 0: a vehicle, 255: a building
  std::int32_t distance;
  std::int32_t fear, trust;
  bool nearest;
};

// A person's weight is full up to four hexes and loses a fifth for each hex beyond. A soldier's 25
// gives 20 at five, 15 at six and 5 at eight; an engineer's 10 gives 6 at six, and a mechanic's
// gives 4 at seven. At nine hexes the weight is zero, yet the soldier can still be the nearest
// unit.
TEST_F(Animals, ApeManWeighsEachKindByDistance) {
  const ApeSeesCase cases[] = {
      {"soldier close", class_soldier, 4, 25, 0, true},
      {"soldier at five", class_soldier, 5, 20, 0, true},
      {"soldier at six", class_soldier, 6, 15, 0, true},
      {"soldier at eight", class_soldier, 8, 5, 0, true},
      {"soldier at nine is seen but weighs nothing", class_soldier, 9, 0, 0, true},
      {"engineer at six", class_engineer, 6, 6, 0, true},
      {"mechanic at seven", class_mechanic, 7, 4, 0, true},
      {"idle scientist", class_scientist, 3, 0, 0, true},
      {"noble is not counted", class_desert_warior, 2, 0, 0, false},
      {"tiger is not counted", class_tiger, 2, 0, 0, false},
      {"vehicle at seven, never nearest", 0, 7, 30, 0, false},
      {"building at six, never nearest", 255, 6, 30, 0, false},
  };
  for (const ApeSeesCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* ape = animal(class_apeman, 10, 10);
    // The casts give the three branches one common pointer type; without them the conditional
    // would have no type to settle on.
    TKQUnit* other = c.cls == 0     ? static_cast<TKQUnit*>(standing<TKQVehicle>(1, 10 + c.distance, 10))
                     : c.cls == 255 ? static_cast<TKQUnit*>(standing<TKQBuilding>(1, 10 + c.distance, 10))
                                    : person(c.cls, 10 + c.distance, 10);
    TAnimalSight s;
    Eval_apeman_fear_and_trust(*ape, s);
    EXPECT_EQ(s.strach, c.fear);
    EXPECT_EQ(s.duvera, c.trust);
    // Compares two truth values, so a row with false only demands that the nearest is not this
    // unit.
    EXPECT_EQ(s.nearest == other, c.nearest);
  }
}

TEST_F(Animals, ApeManTakesHeartFromOtherApesAndATamingScientist) {
  TKQHuman* ape = animal(class_apeman, 10, 10);
  TKQHuman* calm = animal(class_apeman, 12, 10);
  TKQHuman* friendly = animal(class_apeman, 13, 10);
  // Behaviour 2 is that of an ape letting itself be tamed. Such an ape adds trust, where a calm
  // one lowers fear.
  friendly->chovani = 2;
  TKQHuman* dying = animal(class_apeman, 14, 10);
  // A badly hurt ape frightens the others: its +50 outweighs the calm ape and the scientist
  // together, which leaves a fear of 25.
  dying->health = 200;
  TKQHuman* sci = taming(class_scientist, *ape);
  TAnimalSight s;
  Eval_apeman_fear_and_trust(*ape, s);
  // calm -10, dying +50, scientist -15 x 1.0; trust: friendly +10, scientist +10
  EXPECT_EQ(s.strach, -10 + 50 - 15);
  EXPECT_EQ(s.duvera, 20);
  EXPECT_EQ(s.nearest, sci);
  EXPECT_EQ(s.tamer, sci);
  (void)calm;
}

// Both soldiers crawl, one four hexes off and one farther. If the far one counted like a walking
// soldier at five hexes, it would add 20 and the fear would be 45.
TEST_F(Animals, CrawlingSoldierFartherThanFourAndAHalfHexesIsIgnored) {
  TKQHuman* ape = animal(class_apeman, 10, 10);
  TKQHuman* near = person(class_soldier, 14, 10);
  near->plizi = true;
  TKQHuman* far = person(class_soldier, 10, 15);
  far->plizi = true;
  TAnimalSight s;
  Eval_apeman_fear_and_trust(*ape, s);
  EXPECT_EQ(s.strach, 25);  // only the one 4 hexes off
  EXPECT_EQ(s.nearest, near);
}

TEST_F(Animals, TigerFearFallsWithDistance) {
  // Up to three hexes the values equal 150 div (9 + distance): 15, 13, 12. From four on they fall
  // faster than that, since 150 div 13 would still be 11 where 10 is expected.
  const std::int32_t soldier[] = {15, 13, 12, 10, 8, 6, 5, 3, 1};
  for (std::int32_t d = 1; d <= 9; ++d) {
    SCOPED_TRACE(d);
    fresh();
    TKQHuman* tiger = animal(class_tiger, 10, 10);
    person(class_soldier, 10 + d, 10);
    TAnimalSight s;
    Eval_tiger_fear_and_trust(*tiger, s);
    EXPECT_EQ(s.strach, soldier[d - 1]);
  }
  // The bare weight function at both ends: 400 beside the tiger gives 400 div 10 = 40, and 300 at
  // nine hexes keeps only 3.
  EXPECT_EQ(tiger_weight(400, 1), 40);
  EXPECT_EQ(tiger_weight(300, 9), 3);
}

TEST_F(Animals, TigerNeverTakesAPersonInsideAsNearest) {
  TKQHuman* tiger = animal(class_tiger, 10, 10);
  TKQVehicle* car = standing<TKQVehicle>(1, 13, 10);
  // Closer than the car he sits in, at two hexes against three. He still adds his fear, 13 on top
  // of the car's 33, but the car must be named as nearest.
  TKQHuman* inside = standing<TKQHuman>(1, 12, 10);
  inside->povolani = class_soldier;
  inside->jeuvnitr = car;
  TAnimalSight s;
  Eval_tiger_fear_and_trust(*tiger, s);
  EXPECT_EQ(s.nearest, car);
  EXPECT_EQ(s.strach, 150 / 11 + 400 / 12);
}

TEST_F(Animals, MastodonCountsOnlyOtherSidesAndItsOwnTamer) {
  TKQVehicle* m = mastodont(10, 10);
  standing<TKQVehicle>(0, 12, 10);  // side 0: not counted
  person(class_soldier, 13, 10);
  TKQHuman* noble = taming(class_desert_warior, *m);
  TKQHuman* other_noble = person(class_desert_warior, 14, 10);
  // His cilcinnosti is not this mastodon, so he neither calms it nor becomes its tamer. The sum
  // stays 15 for the soldier and -40 for the noble, which is -25.
  other_noble->activity = act_tame;  // taming another animal
  TAnimalSight s;
  Eval_mastodont_fear(*m, s);
  EXPECT_EQ(s.strach, 15 - 40);
  EXPECT_EQ(s.tamer, noble);
}

// The first look finds nothing that counts and returns false. The frog starts to count once
// kdo_postrelil holds a shooter, even number 0, and it alone gives the 20; the driverless vehicle
// stays out both times.
TEST_F(Animals, PhororhacosIgnoresAnimalsUntilHitAndEmptyVehicles) {
  TKQHuman* bird = animal(class_phororhacos, 10, 10);
  animal(class_frog, 12, 10);
  standing<TKQVehicle>(1, 13, 10);  // no driver
  TAnimalSight s;
  EXPECT_FALSE(Eval_phororhacos_fear(*bird, s));
  bird->kdo_postrelil = 0;  // was hit once
  EXPECT_TRUE(Eval_phororhacos_fear(*bird, s));
  EXPECT_EQ(s.strach, 20);
}

TEST_F(Animals, OnlyTheFirstTwentyUnitsInTableOrderAreWeighed) {
  TKQHuman* ape = animal(class_apeman, 10, 10);
  std::vector<TKQHuman*> engineers;
  // The three rings hold 6 + 12 + 18 = 36 hexes, enough for 22 engineers, and all of them lie
  // within the four hexes of full weight.
  for (std::int32_t r = 1; r <= 3; ++r)
    for_each_ring_hex(10, 10, r, [&](std::int32_t x, std::int32_t y) {
      if (engineers.size() < 22) engineers.push_back(person(class_engineer, x, y));
    });
  Search_units_in_range(*ape, animal_sight);
  EXPECT_EQ(nReg, 20);
  // Reg counts from 1, so entry 20 is the twentieth engineer. The ape was created before them all
  // and yet does not appear in its own list.
  EXPECT_EQ(Reg[20], engineers[19]);
  TAnimalSight s;
  Eval_apeman_fear_and_trust(*ape, s);
  EXPECT_EQ(s.strach, 20 * 10);
  // Several engineers stand one hex away; the first in the list wins the tie.
  EXPECT_EQ(s.nearest, engineers[0]);
}

// ---- Flight ----------------------------------------------------------------------------

TEST_F(Animals, SafePlaceWithoutThreatIsTheOwnHexAndAddsNoTask) {
  TKQHuman* ape = animal(class_apeman, 10, 10);
  // Get_safe_place works on the units this search left in Reg, so the search must run first and
  // for the same animal.
  Search_units_in_range(*ape, animal_sight);
  TPoint p;
  Get_safe_place(*ape, 1, p);
  EXPECT_EQ(p, (TPoint{10, 10}));
  // A goal equal to the animal's own hex means there is nowhere to run, and no move is queued for
  // it.
  Task_run_away(*ape, p, true);
  EXPECT_EQ(ape->ukol, nullptr);
}

// Each axis is pushed by offset x (9 - distance), halved for a person, and then cut to eight
// hexes. The soldier at 23 gives 3 x 6 div 2 = 9, cut to 8, so x goes from 20 to 12. The vehicle
// gives 2 x 7 = 14, also cut to 8, so y goes from 15 to 7.
TEST_F(Animals, SafePlacePointsAwayFromThreatsAndIsCappedAtEight) {
  struct Case {
    const char* name;
    std::int32_t tx, ty;
    bool vehicle;
    TPoint expected;
  };
  const Case cases[] = {
      {"a soldier east pushes west by half, capped at 8", 23, 15, false, {12, 15}},  // 3 x 6 div 2 = 9
      {"a soldier far east pushes a little", 27, 15, false, {13, 15}},             // 7 x 2 div 2
      {"a vehicle south pushes north by the full value", 20, 17, true, {20, 7}},   // 2 x 7 = 14
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* ape = animal(class_apeman, 20, 15);
    if (c.vehicle) standing<TKQVehicle>(1, c.tx, c.ty);
    else person(class_soldier, c.tx, c.ty);
    Search_units_in_range(*ape, animal_sight);
    TPoint p;
    Get_safe_place(*ape, 1, p);
    EXPECT_EQ(p, c.expected);
  }
}

// The threat lies towards larger x and y, so the flight points at the corner, where the plain sum
// would pass below zero. Only a valid hex is demanded, not a certain one.
TEST_F(Animals, SafePlaceNearTheMapEdgeStaysOnTheMap) {
  TKQHuman* ape = animal(class_apeman, 2, 2);
  person(class_soldier, 5, 5);
  Search_units_in_range(*ape, animal_sight);
  TPoint p;
  Get_safe_place(*ape, 1, p);
  EXPECT_TRUE(valid_hex(p.x, p.y));
}

TEST_F(Animals, FrightenedApeManRunsAwayAndMakesItsHomeThere) {
  TKQHuman* ape = animal(class_apeman, 20, 15);
  person(class_soldier, 22, 15);
  ape->agresivita = 5;
  // The remembered fear enters the next decision. With a new fear of 25 below the old 100, the ape
  // keeps most of the old value and stays far above its aggressiveness of 5.
  ape->OldStrach = 100;  // no damping of a fear that fell
  tenth_tick_of(*ape);
  Process_reaction_of_apeman(*ape);
  EXPECT_EQ(ape->chovani, 1);
  // An assertion that ends the test, because the next lines read the first task and would follow a
  // null pointer if the queue were empty.
  ASSERT_EQ(kinds(*ape), "M");
  EXPECT_LT(ape->ukol->cilxs, 20);
  EXPECT_EQ(ape->domovx, ape->ukol->cilxs);
  // A fear that fell fades slowly: (100 - 25) x 10 div 100 = 7, and one more, leaves 92 and not
  // 25.
  EXPECT_EQ(ape->OldStrach, 100 - (100 - 25) * 10 / 100 - 1);
}

TEST_F(Animals, ApeManActsOnlyOnItsTenthTickAndNeverOverAPlayersTask) {
  TKQHuman* ape = animal(class_apeman, 20, 15);
  person(class_soldier, 22, 15);
  ape->OldStrach = 100;
  // One tick past the unit's look, so tick + cislo leaves the remainder 1. The ape decides
  // nothing, but the call still adds one to TrvaniUkolu.
  tick = 1001 - ape->cislo % 10;
  Process_reaction_of_apeman(*ape);
  EXPECT_EQ(ape->ukol, nullptr);
  EXPECT_EQ(ape->TrvaniUkolu, 1);
  tenth_tick_of(*ape);
  // A player's task, marked by true. Even on the proper tick the ape then leaves the queue as it
  // is, and TrvaniUkolu stays at 1.
  pridej_dalsi_ukol(ape, true)->druh = 'M';
  Process_reaction_of_apeman(*ape);
  EXPECT_EQ(kinds(*ape), "M");
  EXPECT_EQ(ape->TrvaniUkolu, 1);
}

TEST_F(Animals, ApeManForgetsItsOwnOldTask) {
  TKQHuman* ape = animal(class_apeman, 20, 15);
  pridej_dalsi_ukol(ape, false)->druh = 'M';
  ape->chovani = 1;
  // This call's count brings it to 105. The ape's own task, its behaviour and the counter are then
  // cleared together, and that happens outside the look tick.
  ape->TrvaniUkolu = 104;
  tick = 1001 - ape->cislo % 10;
  Process_reaction_of_apeman(*ape);
  EXPECT_EQ(ape->ukol, nullptr);
  EXPECT_EQ(ape->chovani, 0);
  EXPECT_EQ(ape->TrvaniUkolu, 0);
}

// ---- Taming thresholds -------------------------------------------------------------------

struct ThresholdCase {
  const char* name;
  // The counter before the single look that each case makes. The gain is the same in every row of
  // a test, so this value alone decides the outcome.
  std::int32_t start;
  bool tamed;
  std::int32_t after;  // the counter when not tamed
};

// A scientist taming: fear -15 and trust 10 kept from the last look, so
// the ape lets itself be tamed and gains (10 + 15) x 2000 div 100 = 500.
TEST_F(Animals, ApeManIsTamedWhenItsCounterPasses29999) {
  // With a gain of 500, 29499 ends at 29999 and stays wild, while 29500 reaches 30000 and is
  // tamed. The two rows pin the limit to the exact unit.
  const ThresholdCase cases[] = {
      {"one short", 29499, false, 29999},
      {"just over", 29500, true, 0},
      {"far off", 0, false, 500},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    zarn_testing::RecordingEvents events;
    // The "far off" case runs after the one that logs a taming. With that entry left in the log,
    // its check of the last entry could find the old one.
    ClearDialogsLog();
    ktery_hrac = 1;
    TKQHuman* ape = animal(class_apeman, 20, 15);
    TKQHuman* sci = taming(class_scientist, *ape);
    // The last look's values are preset to what this look will find, so no damping between old and
    // new changes the gain.
    ape->OldStrach = -15;
    ape->OldDuvera = 10;
    ape->Ochoceni = c.start;
    tenth_tick_of(*ape);
    Process_reaction_of_apeman(*ape);
    EXPECT_EQ(ape->chovani, 2);
    EXPECT_EQ(ape->strana, c.tamed ? sci->strana : 0);
    EXPECT_EQ(ape->Tamer, c.tamed ? sci : nullptr);
    EXPECT_EQ(events.has({script::SE_ApemanTamed, ape->cislo, sci->cislo}), c.tamed);
    EXPECT_EQ(!DialogsLog.empty() && DialogsLog.back().LogType == lt_Tamed, c.tamed);
    if (c.tamed) {
      // Home has a second meaning: an x of -1 says that y holds the number of the unit to follow.
      // Code that reads domovy as a coordinate must first check domovx.
      EXPECT_EQ(ape->domovx, -1);
      EXPECT_EQ(ape->domovy, sci->cislo);
      EXPECT_EQ(ape->ukol, nullptr);
    } else {
      EXPECT_EQ(ape->Ochoceni, c.after);
    }
  }
}

// One look each. A calm ape (behaviour 0) goes from 1000 to 800 and a fleeing one (behaviour 1)
// from 1000 to 500. A loss larger than the rest, 300 - 500, must end at 0 and not below.
TEST_F(Animals, ApeManCounterFallsByBehaviourAndStopsAtZero) {
  struct Case {
    const char* name;
    std::uint8_t behaviour;  // what the look round decides
    std::int32_t start, after;
  };
  const Case cases[] = {
      {"calm loses 200", 0, 1000, 800},
      {"fleeing loses 500", 1, 1000, 500},
      {"never below zero", 1, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* ape = animal(class_apeman, 20, 15);
    if (c.behaviour == 1) person(class_soldier, 21, 15);
    ape->OldStrach = c.behaviour == 1 ? 30 : 0;
    ape->Ochoceni = c.start;
    tenth_tick_of(*ape);
    Process_reaction_of_apeman(*ape);
    EXPECT_EQ(ape->chovani, c.behaviour);
    EXPECT_EQ(ape->Ochoceni, c.after);
  }
}

// A noble taming a tiger of aggressiveness 10 beside it: fear -40 x 1.0,
// gain (10 + 40) x 1500 div 100 = 750.
TEST_F(Animals, TigerIsTamedPast29999AndKeepsItsSide) {
  const ThresholdCase cases[] = {
      {"one short", 29249, false, 29999},
      {"just over", 29250, true, 0},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    zarn_testing::RecordingEvents events;
    TKQHuman* tiger = animal(class_tiger, 20, 15);
    tiger->agresivita = 10;
    tiger->smer = 1;  // faces the noble
    TKQHuman* noble = taming(class_desert_warior, *tiger);
    tiger->Ochoceni = c.start;
    tenth_tick_of(*tiger);
    Process_reaction_of_tiger(*tiger);
    EXPECT_EQ(tiger->strana, 0);
    EXPECT_EQ(tiger->Tamer, c.tamed ? noble : nullptr);
    EXPECT_EQ(tiger->Ochoceni, c.after);
    EXPECT_EQ(events.has({script::SE_TigerTamed, tiger->cislo, noble->cislo}), c.tamed);
  }
}

// A noble taming a mastodon: fear -40, gain (15 + 40) x 1000 div 100 = 550.
TEST_F(Animals, MastodonIsTamedPast29999AndJoinsTheTamer) {
  const ThresholdCase cases[] = {
      {"one short", 29449, false, 29999},
      {"just over", 29450, true, 0},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    zarn_testing::RecordingEvents events;
    TKQVehicle* m = mastodont(20, 15);
    TKQHuman* noble = taming(class_desert_warior, *m);
    m->Kolik_ceho_veze[1] = c.start;
    tenth_tick_of(*m);
    Process_reaction_of_mastodont(*m);
    EXPECT_EQ(m->strana, c.tamed ? noble->strana : 0);
    EXPECT_EQ(m->Kolik_ceho_veze[1], c.after);
    EXPECT_EQ(m->Kolik_ceho_veze[0], c.tamed ? 0 : 1);
    EXPECT_EQ(events.has({script::SE_MastodonTamed, m->cislo, noble->cislo}), c.tamed);
  }
}

TEST_F(Animals, WhomAHumanCanTame) {
  // Created before the nearer ape on purpose of the order: units are examined in table order, and
  // a wanted target is returned as soon as it is the best so far. Met after near_ape, it would no
  // longer be the best.
  TKQHuman* first_ape = animal(class_apeman, 12, 10);
  TKQHuman* near_ape = animal(class_apeman, 11, 10);
  TKQHuman* tiger = animal(class_tiger, 10, 12);
  TKQHuman* tamed_tiger = animal(class_tiger, 10, 11);
  TKQVehicle* m = mastodont(14, 10);
  TKQHuman* sci = person(class_scientist, 10, 10);
  sci->dohled = 12;
  TKQHuman* noble = person(class_desert_warior, 9, 10);
  noble->dohled = 12;
  TKQHuman* soldier = person(class_soldier, 9, 9);
  soldier->dohled = 12;
  // This tiger is closer to the noble than the other one, so only its having a Tamer keeps it from
  // being chosen.
  tamed_tiger->Tamer = noble;
  EXPECT_EQ(GetUnitCanTame(*sci, nullptr), near_ape);     // the nearest
  EXPECT_EQ(GetUnitCanTame(*sci, near_ape), near_ape);
  EXPECT_EQ(GetUnitCanTame(*sci, first_ape), first_ape);  // the target, best so far, at once
  EXPECT_EQ(GetUnitCanTame(*noble, nullptr), tiger);  // the tamed tiger is skipped
  EXPECT_EQ(GetUnitCanTame(*noble, m), tiger);
  EXPECT_EQ(GetUnitCanTame(*soldier, nullptr), nullptr);
  // One hex measures 86, so a sight of 1 reaches 129: the ape at one hex is inside, the one at two
  // hexes (172) is not. A sight of 0 reaches only 43, short of even the next hex.
  sci->dohled = 1;  // reach 1 x 86 + 43
  EXPECT_EQ(GetUnitCanTame(*sci, nullptr), near_ape);
  sci->dohled = 0;
  EXPECT_EQ(GetUnitCanTame(*sci, nullptr), nullptr);
}

TEST_F(Animals, TamedTigerAttacksWhatItsNobleAttacks) {
  TKQHuman* noble = person(class_desert_warior, 10, 10);
  TKQHuman* tiger = animal(class_tiger, 11, 10);
  TKQHuman* enemy = person(class_soldier, 15, 10, 2);
  tiger->Tamer = noble;
  // A real coordinate, so that the later -1 shows the home being turned into a link to the noble.
  tiger->domovx = 11;
  tukol* t = pridej_dalsi_ukol(noble, true);
  t->druh = 'A';
  t->cilobj = enemy;
  Process_tiger_following_noble(*tiger);
  EXPECT_EQ(kinds(*tiger), "A");
  EXPECT_EQ(tiger->ukol->cilobj, enemy);
  EXPECT_EQ(tiger->domovx, -1);
  EXPECT_EQ(tiger->domovy, noble->cislo);
  // The chance of 100 would let a wild tiger act on whatever it draws, so the refusal comes from
  // the Tamer.
  EXPECT_FALSE(Delej_tygri_blbosti(*tiger, 100, true));  // no pastime once tamed
}

// The noble is thirteen hexes behind while the enemy is only two hexes ahead. The attack is the
// tiger's own task and is dropped; the single move left aims at the noble himself, not at a fixed
// hex.
TEST_F(Animals, TamedTigerFarFromItsNobleGivesUpTheAttackAndFollows) {
  TKQHuman* noble = person(class_desert_warior, 5, 10);
  TKQHuman* tiger = animal(class_tiger, 18, 10);
  TKQHuman* enemy = person(class_soldier, 20, 10, 2);
  tiger->Tamer = noble;
  tukol* t = pridej_dalsi_ukol(tiger, false);
  t->druh = 'A';
  t->cilobj = enemy;
  Process_tiger_following_noble(*tiger);
  ASSERT_EQ(kinds(*tiger), "M");
  EXPECT_EQ(tiger->ukol->cilobj, noble);
}

// ---- Pastimes: draw orders -----------------------------------------------------------------

struct PastimeCase {
  const char* name;
  std::vector<Draw> draws;  // the draws the pastime makes, in order
  // For steps the number is the direction plus one. An animal facing 1 walks ahead with activity
  // 2, steps forward left with 1 and forward right with 3.
  std::int32_t activity;
  std::int32_t typanim;  // -1: not checked
};

// The first draw below 1000 picks an animation when it is under 9. Otherwise a second decides
// about a turn and a third about a walk, each under 20. A branch that is not taken makes none of
// its later draws.
TEST_F(Animals, ApeManPastimeDrawOrder) {
  const PastimeCase cases[] = {
      {"scratches", {{1000, 0, 8}, {5, 0, 3}, {20, 0, 19}}, act_animate, 2},
      {"looks about", {{1000, 0, 8}, {5, 4, 4}, {15, 0, 14}}, act_animate, 6},
      {"turns", {{1000, 9, 999}, {1000, 0, 19}, {2, 0, 0}}, act_left, -1},
      {"walks", {{1000, 9, 999}, {1000, 20, 999}, {1000, 0, 19}}, 2, -1},
      {"does nothing", {{1000, 9, 999}, {1000, 20, 999}, {1000, 20, 999}}, act_none, -1},
  };
  for (const PastimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* ape = animal(class_apeman, 20, 15);
    seed_for(c.draws);
    // Must be worked out before the pastime runs and moves the stream. The comparison at the end
    // catches a missing or extra draw even when the activity is right, and such a draw would shift
    // every later choice made from this stream.
    const std::int32_t after = seed_after(c.draws.size());
    delej_apeman_blbosti(*ape);
    EXPECT_EQ(ape->activity, c.activity);
    if (c.typanim >= 0) { EXPECT_EQ(ape->typanim, c.typanim); }
    EXPECT_EQ(foundation::randomseeds[6], after);
  }
}

// The argument 20 is the chance in a hundred: 0 to 19 acts, 20 and above ends after one draw. The
// result tells whether the tiger found something to do.
TEST_F(Animals, TigerPastimeDrawOrder) {
  const PastimeCase cases[] = {
      {"not this time", {{100, 20, 99}}, act_none, -1},
      {"walks ahead", {{100, 0, 19}, {20, 0, 9}}, 2, -1},
      {"steps forward left", {{100, 0, 19}, {20, 10, 19}, {2, 0, 0}}, 1, -1},
      {"steps forward right", {{100, 0, 19}, {20, 10, 19}, {2, 1, 1}}, 3, -1},
  };
  for (const PastimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* tiger = animal(class_tiger, 20, 15);
    seed_for(c.draws);
    const std::int32_t after = seed_after(c.draws.size());
    EXPECT_EQ(Delej_tygri_blbosti(*tiger, 20, false), c.activity != act_none);
    EXPECT_EQ(tiger->activity, c.activity);
    EXPECT_EQ(foundation::randomseeds[6], after);
    if (c.activity != act_none) { EXPECT_EQ(tiger->nfazi, 30); }
  }
}

TEST_F(Animals, TigerAtTheMapEdgeStepsAsideInsteadOfWalkingOff) {
  // Stops at the first x whose second hex ahead is off the map. The hex directly ahead is still
  // valid, so what is tested is the look two hexes forward.
  std::int32_t x = 20;
  while (valid_hex(x + 2, 15)) ++x;
  TKQHuman* tiger = animal(class_tiger, x, 15);  // the hex two ahead is off the map
  seed_for({{100, 0, 19}, {2, 0, 0}});
  EXPECT_TRUE(Delej_tygri_blbosti(*tiger, 20, true));
  EXPECT_TRUE(tiger->activity == 1 || tiger->activity == 5);  // forward-left, or back when that is closed
  EXPECT_EQ(tiger->nfazi, 30);
}

// The chance is 10 in a hundred; the second draw then splits into grazing up to 15, looking about
// to 19, walking to 60 and a diagonal step above. Without grass the animal stays idle, yet the
// call still returns true.
TEST_F(Animals, PrakunPastimeDrawOrder) {
  const PastimeCase cases[] = {
      {"grazes only on grass", {{100, 0, 9}, {100, 0, 15}}, act_none, -1},
      {"looks about", {{100, 0, 9}, {100, 16, 19}, {15, 0, 14}}, act_animate, 26},
      {"walks", {{100, 0, 9}, {100, 20, 60}}, 2, -1},
      {"steps diagonally", {{100, 0, 9}, {100, 61, 99}, {2, 1, 1}}, 3, -1},
  };
  for (const PastimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* p = animal(class_prakun, 20, 15);
    seed_for(c.draws);
    const std::int32_t after = seed_after(c.draws.size());
    EXPECT_TRUE(Delej_prakun_blbosti(*p, 10, false));
    EXPECT_EQ(p->activity, c.activity);
    if (c.typanim >= 0) { EXPECT_EQ(p->typanim, c.typanim); }
    if (c.activity == 3) { EXPECT_EQ(p->nfazi, 60); }
    EXPECT_EQ(foundation::randomseeds[6], after);
  }
}

TEST_F(Animals, PrakunAfterAHitIsMoreRestlessAndForgetsTheShooter) {
  TKQHuman* p = animal(class_prakun, 20, 15);
  // Shooter number 0 is enough to count as a hit. A first draw of 40 to 49 would then be refused
  // at the plain chance of 10, so acting on it shows the raised chance; the shooter is reset to -1
  // in the same call.
  p->kdo_postrelil = 0;
  seed_for({{100, 40, 49}, {100, 0, 4}});  // 0..4 + 15: looks about
  EXPECT_TRUE(Delej_prakun_blbosti(*p, 10, false));
  EXPECT_EQ(p->typanim, 26);
  EXPECT_EQ(p->kdo_postrelil, -1);
}

// Under 30 the first draw leads to an animation, and its second half is refused off terrain 5
// without a further draw. Otherwise come a turn (under 20), a walk (under 30) and last the search
// for a home, which takes two draws below 13. Zavazeni is 4 after every one of these branches.
TEST_F(Animals, BirdAndFrogPastimeDrawOrder) {
  const PastimeCase cases[] = {
      {"first animation", {{1000, 0, 29}, {10, 0, 4}, {20, 0, 19}}, act_animate, 17},
      {"second animation only on terrain 5", {{1000, 0, 29}, {10, 5, 9}}, act_none, -1},
      {"turns", {{1000, 30, 999}, {1000, 0, 19}, {2, 1, 1}}, act_right, -1},
      {"walks", {{1000, 30, 999}, {1000, 20, 999}, {1000, 0, 29}}, 2, -1},
      {"looks for a home", {{1000, 30, 999}, {1000, 20, 999}, {1000, 30, 999}, {13, 0, 12}, {13, 0, 12}},
       act_none, -1},
  };
  for (const PastimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQHuman* bird = animal(class_phororhacos, 20, 15);
    seed_for(c.draws);
    const std::int32_t after = seed_after(c.draws.size());
    Delej_phororhacos_blbosti(*bird);
    EXPECT_EQ(bird->activity, c.activity);
    if (c.typanim >= 0) { EXPECT_EQ(bird->typanim, c.typanim); }
    EXPECT_EQ(foundation::randomseeds[6], after);
    EXPECT_EQ(bird->zavazeni, 4);
  }
}

// The second draw of 5 to 9, which leaves the bird idle on this ground, gives the frog an
// animation, and the third draw is made.
TEST_F(Animals, FrogPlaysItsOwnAnimations) {
  TKQHuman* frog = animal(class_frog, 20, 15);
  seed_for({{1000, 0, 29}, {10, 5, 9}, {20, 0, 19}});
  Delej_zabi_blbosti(*frog);
  EXPECT_EQ(frog->typanim, 21);
}

TEST_F(Animals, BirdAdoptsAWaterHexWithinSixAsHome) {
  TKQHuman* bird = animal(class_phororhacos, 20, 15);
  // Draws below 13 stand for offsets from -6 to 6: x is 20 + 9 - 6 = 23 and y is 15 + 2 - 6 = 11.
  seed_for({{1000, 30, 999}, {1000, 20, 999}, {1000, 30, 999}, {13, 9, 9}, {13, 2, 2}});
  // The map is indexed by row first, so this is the hex x = 23, y = 11.
  hexes[11][23].teren = 5;
  Delej_phororhacos_blbosti(*bird);
  EXPECT_EQ(bird->domovx, 23);
  EXPECT_EQ(bird->domovy, 11);
}

// The fish lies on ground that is not water. The first call cuts its health to 250 and sets dluh;
// the test clears dluh so that a second cut would show, and at 250 nothing more happens.
TEST_F(Animals, StrandedFishIsCutTo250Once) {
  TKQHuman* fish = animal(class_fish, 20, 15);
  Delej_rybi_blbosti(*fish);
  EXPECT_EQ(fish->health, 250);
  EXPECT_EQ(fish->dluh, -1000);
  fish->dluh = 0;
  Delej_rybi_blbosti(*fish);
  EXPECT_EQ(fish->health, 250);
  EXPECT_EQ(fish->dluh, 0);
}

TEST_F(Animals, FishSwimsOnlyIntoWater) {
  for (std::int32_t y = 10; y <= 20; ++y)
    for (std::int32_t x = 15; x <= 25; ++x) hexes[y][x].teren = 4;
  // The only hex of terrain 5, straight ahead at x = 21. The fish itself rests on terrain 4, and
  // its health of 1000 at the end shows that this does not count as stranded.
  hexes[15][21].teren = 5;
  TKQHuman* fish = animal(class_fish, 20, 15);
  seed_for({{34, 0, 20}});  // forward: direction 1
  Delej_rybi_blbosti(*fish);
  EXPECT_EQ(fish->activity, 2);
  EXPECT_EQ(fish->nfazi, 25);
  EXPECT_EQ(fish->faze, 1);
  EXPECT_EQ(fish->health, 1000);
}

// Grazing needs grass and walking needs richer grass ahead; the test world offers neither, so both
// rows end idle with no further draw. The limit for a turn is 8 in 1000, lower than the 20 of the
// ape-man and the bird.
TEST_F(Animals, MastodonPastimeDrawOrder) {
  const PastimeCase cases[] = {
      {"looks about", {{1000, 0, 29}, {10, 9, 9}, {15, 0, 14}}, act_animate, 9},
      {"no grass to graze", {{1000, 0, 29}, {10, 0, 8}}, act_none, -1},
      {"turns", {{1000, 30, 999}, {1000, 0, 7}, {2, 0, 0}}, act_left, -1},
      {"no richer grass ahead", {{1000, 30, 999}, {1000, 8, 999}, {1000, 0, 9}}, act_none, -1},
  };
  for (const PastimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TKQVehicle* m = mastodont(20, 15);
    seed_for(c.draws);
    const std::int32_t after = seed_after(c.draws.size());
    Delej_mastodonti_blbosti(*m);
    EXPECT_EQ(m->activity, c.activity);
    if (c.typanim >= 0) { EXPECT_EQ(m->typanim, c.typanim); }
    if (c.activity == act_left) { EXPECT_EQ(m->nfazi, 40); }
    EXPECT_EQ(foundation::randomseeds[6], after);
  }
}

// ---- The baggie -------------------------------------------------------------------------------

TEST_F(Animals, BaggieStepsAwayFromEnemies) {
  TKQHuman* b = animal(class_baggie, 20, 15);
  // A positive stav1 is what makes the baggie choose a direction and draw at all; at 0 the call
  // does nothing to the stream, as the next test shows.
  b->stav1 = 100;
  for (std::int32_t x = 22; x <= 24; ++x)
    for (std::int32_t y = 13; y <= 17; ++y) person(class_soldier, x, y);  // a block to the east
  TKQHuman* friend_baggie = animal(class_baggie, 18, 15);
  friend_baggie->stav1 = 10;
  vyres_vakomysi_zalezitosti(*b);
  EXPECT_EQ(b->smerpoh, 4);  // west, away from both
  // Alarm spreads: the calmer baggie nearby is raised from 10 to 50 by the same call.
  EXPECT_EQ(friend_baggie->stav1, 50);
}

TEST_F(Animals, BaggieAloneTakesTheLowestOfSixScores) {
  TKQHuman* b = animal(class_baggie, 20, 15);
  b->stav1 = 100;
  const std::vector<std::int32_t> s = peek({3000, 3000, 3000, 3000, 3000, 3000});
  // With no units about, the six scores are just the draws, one per direction in order, so the
  // index of the smallest is the direction itself. On a tie min_element gives the first.
  const int k = int(std::min_element(s.begin(), s.end()) - s.begin());
  vyres_vakomysi_zalezitosti(*b);
  EXPECT_EQ(b->smerpoh, k);
  b->stav1 = 0;
  const std::int32_t seed = foundation::randomseeds[6];
  vyres_vakomysi_zalezitosti(*b);
  EXPECT_EQ(foundation::randomseeds[6], seed);  // a calm baggie draws nothing
}

// ---- Scenarios through the tick -----------------------------------------------------------------

// A scientist tames an ape-man standing by it; returns the checksums.
std::vector<std::uint32_t> taming_scenario(Animals& f, bool& tamed) {
  f.fresh(9);
  zarn_testing::TestWorld& w = *f.world_;
  // With a divisor of 10 a full look gains (10 + 15) x 2000 div 10 = 5000, so six such looks pass
  // 29999. A look comes every ten ticks, which leaves ample room in the 400 ticks run here.
  defupgrades[upgr_TamingTime].values[0] = 10;  // a side that tames fast
  TKQHuman* ape = w.human(0, 20, 15, class_apeman, 4, false);
  ape->narod = 0;
  ape->freemode = true;
  ape->kdo_postrelil = -1;
  TKQHuman* sci = w.human(1, 21, 15, class_scientist, 4, false);
  sci->dohled = 8;
  // Only the task is queued, without the activity that the taming() helper sets. The scientist has
  // to start taming by himself through the tick.
  tukol* t = pridej_dalsi_ukol(sci, true);
  t->druh = 'T';
  t->cilobj = ape;
  t->cilxs = 20;
  t->cilys = 15;
  std::vector<std::uint32_t> sums = w.run(400);
  tamed = ape->strana == 1 && ape->Tamer == sci;
  return sums;
}

// Both runs start from the same seed and must agree in every checksum. The two flags are needed
// too, since two runs that both failed to tame would also match.
TEST_F(Animals, ScenarioAScientistTamesAnApeMan) {
  bool first = false, second = false;
  const std::vector<std::uint32_t> a = taming_scenario(*this, first);
  const std::vector<std::uint32_t> b = taming_scenario(*this, second);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(a, b);
}

// Two squads face each other beside a herd of ape-men and a tiger; returns
// the checksums and whether every animal chose a flight goal (its new home)
// well away from the soldiers.
std::vector<std::uint32_t> fleeing_scenario(Animals& f, bool& all_fled) {
  f.fresh(11);
  zarn_testing::TestWorld& w = *f.world_;
  std::vector<TKQHuman*> herd, soldiers;
  for (std::int32_t i = 0; i < 4; ++i) {
    TKQHuman* a = w.human(0, 18 + i, 14 + i % 2, i == 3 ? class_tiger : class_apeman, 1, false);
    a->narod = 0;
    a->freemode = true;
    a->kdo_postrelil = -1;
    a->agresivita = 5;
    a->rychlost = 10;
    // Home is the starting hex. An animal that never flees keeps it, so it would not gain the
    // distance demanded at the end.
    a->domovx = a->xs;
    a->domovy = a->ys;
    herd.push_back(a);
  }
  for (std::int32_t i = 0; i < 3; ++i) {
    soldiers.push_back(w.human(1, 17 + i, 17, class_soldier, 0, false));
    soldiers.push_back(w.human(2, 17 + i, 12, class_soldier, 3, false));
  }
  // Reads the soldiers' positions at the moment of the call: their starting hexes for the list
  // below, and wherever they stand after the run for the final check.
  const auto nearest_soldier = [&](std::int32_t x, std::int32_t y) {
    std::int32_t d = 1000;
    for (const TKQHuman* s : soldiers) d = std::min(d, vzdalenost(x, y, s->xs, s->ys));
    return d;
  };
  std::vector<std::int32_t> before;
  for (const TKQHuman* a : herd) before.push_back(nearest_soldier(a->xs, a->ys));
  std::vector<std::uint32_t> sums = w.run(300);
  all_fled = true;
  // The goal must lie more than three hexes farther from the nearest soldier than the animal's
  // start did: one that began two hexes off needs a home at least six away.
  for (std::size_t i = 0; i < herd.size(); ++i)
    all_fled = all_fled && nearest_soldier(herd[i]->domovx, herd[i]->domovy) > before[i] + 3;
  return sums;
}

TEST_F(Animals, ScenarioAnimalsFleeFromAFight) {
  bool first = false, second = false;
  const std::vector<std::uint32_t> a = fleeing_scenario(*this, first);
  const std::vector<std::uint32_t> b = fleeing_scenario(*this, second);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(a, b);
}

// The same fight with the game's own rules through the scenario kit: two
// squads shoot it out beside ape-men and a tiger.
struct KitFlight {
  std::vector<std::uint32_t> sums;
  std::vector<std::uint8_t> behaviours;
  std::vector<std::int32_t> home_distance, start_distance;  // to the fight's middle
};

// Units come back in the order of the text, so the first four entries are the animals. Adding a
// line above them would shift the indices used in both loops.
KitFlight kit_flight() {
  zarn_testing::Scenario s({.width = 50, .height = 40, .seed = 17, .relief = 0});
  const std::vector<TKQUnit*> units = s.add(
      "animal at 24,19 class 12\n"
      "animal at 26,20 class 12\n"
      "animal at 25,21 class 12\n"
      "animal at 27,19 class 14\n"
      "human 1 at 22,23 class 1\n"
      "human 1 at 24,24 class 1\n"
      "human 1 at 26,24 class 1\n"
      "human 2 at 24,15 class 1\n"
      "human 2 at 26,15 class 1\n"
      "human 2 at 28,15 class 1\n");
  KitFlight k;
  // Measured before the run, while the units still stand where the text put them; (25, 19) is
  // taken as the middle of the fight.
  for (int i = 0; i < 4; ++i) k.start_distance.push_back(vzdalenost(units[i]->xs, units[i]->ys, 25, 19));
  s.run(400);
  k.sums = s.sums();
  for (int i = 0; i < 4; ++i) {
    const TKQUnit* a = units[std::size_t(i)];
    const TKQHuman* h = as_human(a);
    k.behaviours.push_back(h != nullptr ? h->chovani : 0);
    // A negative home x is no coordinate but marks a link to another unit, so it is reported as
    // -1. That value fails the distance check in the test, as an animal without a flight goal of
    // its own should.
    k.home_distance.push_back(a->domovx >= 0 ? vzdalenost(a->domovx, a->domovy, 25, 19) : -1);
  }
  return k;
}

// Does not use the Animals fixture, whose fresh() would overwrite the class types, the taming time
// and the attitudes that this scenario takes from the kit.
TEST(AnimalScenarios, ApeMenAndATigerFleeFromAFightIdenticallyTwice) {
  const KitFlight a = kit_flight();
  const KitFlight b = kit_flight();
  EXPECT_EQ(a.sums, b.sums);
  EXPECT_EQ(a.home_distance, b.home_distance);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // An animal that began one hex from the middle needs a home at least four hexes from it.
    EXPECT_GT(a.home_distance[std::size_t(i)], a.start_distance[std::size_t(i)] + 2);  // the flight goal is home
  }
}

}  // namespace
