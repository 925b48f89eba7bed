/*
 * Checks which targets a unit can reach and which one it picks. Each test puts units straight onto
 * the hex grid, sets the few fields that the decision depends on, and calls either the reach
 * tests, the free search or the full choice. The full choice leaves its answer in the unit itself:
 * a target unit with its number, or a place, together with the attack to use. Much of the input is
 * global (tick, fog mode, watched side, ranges, weapon and environment tables), so the fixture
 * sets it before each test and puts changed table entries back afterwards.
 */
#include "simulation/umikrofire_targets.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "simulation/gameengine.h"
#include "simulation/umikrofire_reach.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/tests/predicates_fixture.h"
#include "world/u_map.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;

constexpr std::int32_t kGroundGun = 90;  // a weapon that attacks the ground

class Targets : public predicates_test::PredicatesTest {
 protected:
  Targets() : PredicatesTest({.width = 40, .height = 30, .movement = false, .running = false}) {}

  // The base set-up runs first, and the values saved here are the ones in force after it. A test
  // that changes another global or table entry must restore it itself or add it to this pair of
  // methods.
  void SetUp() override {
    PredicatesTest::SetUp();
    usight_start();
    druh_fogu = 0;
    ktery_hrac = 1;
    saved_angle_ = noble_mastodont_angle;
    saved_range_ = MaxAttackRange;
    saved_env_ = defenviroments.enviroments[1];
    defvehicles.weapons[kGroundGun].attack.attackGround = true;
    simulation::tick = 1;  // (1 + 1) is neither a tenth nor an eighth tick of unit 1
  }
  void TearDown() override {
    noble_mastodont_angle = saved_angle_;
    MaxAttackRange = saved_range_;
    defenviroments.enviroments[1] = saved_env_;
    defvehicles.weapons[kGroundGun].attack.attackGround = false;
    druh_fogu = 2;
    PredicatesTest::TearDown();
  }

  // Links the hex and the unit both ways; the grid is indexed row first. The hex a unit stood on
  // before is not cleared, so a test that reuses a hex has to empty it or overwrite it.
  static void put(TKQUnit* u, std::int32_t x, std::int32_t y) {
    hexes[y][x].jedn = u;
    u->xs = x;
    u->ys = y;
    u->placed = true;
  }
  static void arm(TKQUnit* u, std::uint8_t typ, std::uint8_t maxr, std::uint8_t minr = 0) {
    u->typ_utoku = typ;
    u->min_dosah_utoku = minr;
    u->max_dosah_utoku = maxr;
  }
  // A rifleman on the map, seen by both sides' fog.
  TKQHuman* soldier(std::uint8_t side, std::int32_t number, std::int32_t x, std::int32_t y) {
    TKQHuman* h = person(class_soldier, side, 1, number);
    arm(h, typutoku_puska, 8);
    h->AktivniUtok = 1;
    put(h, x, y);
    h->kdokolikvidi[1] = h->kdokolikvidi[2] = 1;
    // -1 means no rating of its own for that side, so the search works one out. The tests write 0
    // to make a unit the preferred target and -2 to rule it out.
    h->Nevhodnost_cile.fill(-1);
    return h;
  }
  TKQVehicle* gun(std::uint8_t side, std::int32_t number, std::int32_t x, std::int32_t y) {
    TKQVehicle* v = vehicle(controler_computer, side, number);
    arm(v, typutoku_delo, 8);
    put(v, x, y);
    v->kdokolikvidi[1] = v->kdokolikvidi[2] = 1;
    v->Nevhodnost_cile.fill(-1);
    return v;
  }
  // Clears the old tasks first, so the new one is the unit's current and only task. The unit holds
  // the task from then on; the returned pointer is dangling once the choice drops the order.
  static tukol* order(TKQUnit* u, char kind, TKQUnit* target = nullptr, std::int32_t x = 0, std::int32_t y = 0) {
    destroy_unit_tasks(u);
    tukol* t = new_task();
    t->druh = kind;
    t->cilobj = target;
    t->cilxs = x;
    t->cilys = y;
    u->ukol = t;
    return t;
  }

  std::int32_t saved_angle_ = 0, saved_range_ = 0;
  tdefenviroment saved_env_;
};

TEST_F(Targets, ReachFollowsTheAttackKind) {
  struct Case {
    std::uint8_t typ;
    bool ground_weapon;
    bool unit_there;
    std::int32_t dx;
    bool reached;
  } cases[] = {
      {typutoku_hlavicka, false, true, 3, false},
      {typutoku_puska, false, false, 3, false},  // direct fire needs a unit on the place
      {typutoku_puska, false, true, 3, true},
      {typutoku_laser, true, false, 3, true},    // a ground weapon fires indirectly
      {typutoku_minomet, false, false, 3, true},
      {typutoku_close, false, true, 3, false},
      {typutoku_close, false, true, 1, true},
      {typutoku_Kamikaze, false, true, 1, true},
      {typutoku_Kamikaze, false, false, 1, false},  // a vehicle needs a unit there
      {typutoku_bazuka, false, false, 9, false},
  };
  for (const Case& c : cases) {
    TKQVehicle* v = vehicle(controler_computer, 2);
    put(v, 20, 15);
    arm(v, c.typ, 8);
    // SetUp sets attackGround for kGroundGun only. That flag is what lets the laser row reach an
    // empty place, where the rifle row without it is refused.
    v->zbran = c.ground_weapon ? kGroundGun : 1;
    TKQHuman* h = nullptr;
    if (c.unit_there) {
      h = person(class_soldier, 1);
      put(h, 20 + c.dx, 15);
    }
    const std::string what = std::to_string(c.typ) + " at " + std::to_string(c.dx);
    EXPECT_EQ(misto_v_dostrelu(v, 20 + c.dx, 15), c.reached) << what;
    // Where a unit stands on the place, asking about the unit must give the same answer as asking
    // about its hex.
    if (h) {
      EXPECT_EQ(jednotka_v_dostrelu(v, h), c.reached) << what;
    }
    // Both hexes are emptied between cases. Otherwise the soldier of the first Kamikaze row would
    // still stand one hex away in the second, which expects a refusal because nobody is there.
    hexes[15][20 + c.dx].jedn = nullptr;
    hexes[15][20].jedn = nullptr;
  }
  EXPECT_FALSE(misto_v_dostrelu(nullptr, 20, 15));
  EXPECT_FALSE(jednotka_v_dostrelu(nullptr, nullptr));
}

TEST_F(Targets, FogLimitsTheWatchedSideAndMatchesOnly) {
  struct Case {
    std::uint8_t side;
    bool multiplayer;
    std::uint8_t fog_mode;
    bool building_target;
    bool seen;
    bool reached;
  } cases[] = {
      {2, false, 0, false, false, true},   // the computer in single player
      {2, true, 0, false, false, false},   // the same side in a match
      {1, false, 0, false, false, false},  // the watched side
      {1, false, 0, false, true, true},
      {1, false, 1, false, false, true},   // fog display off
      {1, false, 0, true, false, true},    // buildings through fog
  };
  for (const Case& c : cases) {
    TKQHuman* shooter = person(class_soldier, c.side);
    arm(shooter, typutoku_puska, 8);
    put(shooter, 20, 15);
    TKQUnit* target = c.building_target ? static_cast<TKQUnit*>(building(0, 3)) : person(class_soldier, 3);
    put(target, 23, 15);
    // Sight is recorded on the target and indexed by the shooter's side. The watched side is 1,
    // from SetUp, so the first two rows differ only in the match flag.
    target->kdokolikvidi[c.side] = c.seen ? 1 : 0;
    Multiplayer = c.multiplayer;
    druh_fogu = c.fog_mode;
    EXPECT_EQ(jednotka_v_dostrelu(shooter, target), c.reached)
        << int(c.side) << " mp " << c.multiplayer << " fog " << int(c.fog_mode) << " building " << c.building_target;
  }
}

TEST_F(Targets, FixedGunsShootOnlyAhead) {
  TKQVehicle* v = gun(2, 1, 20, 15);
  // With this value the unit's own heading must equal the hex direction to the target. The target
  // lies in direction 1, so heading 2, a single step off, is already refused.
  v->druh_otaceni = 2;
  TKQHuman* h = soldier(1, 2, 23, 15);  // hex direction 1
  v->smer = 1;
  EXPECT_TRUE(jednotka_v_dostrelu(v, h));
  EXPECT_TRUE(misto_v_dostrelu(v, 23, 15));
  v->smer = 2;
  EXPECT_FALSE(jednotka_v_dostrelu(v, h));
  EXPECT_FALSE(misto_v_dostrelu(v, 23, 15));
  // The plain test for planning ignores facing, with its own ranges.
  EXPECT_TRUE(jednotka_muze_byt_v_dostrelu(v, h, 0, 3));
  // The target is 3 hexes away and the upper bound is inclusive: 0 to 3 accepts it, while 0 to 2
  // ends too early and 4 to 8 starts too late.
  EXPECT_FALSE(jednotka_muze_byt_v_dostrelu(v, h, 0, 2));
  EXPECT_FALSE(jednotka_muze_byt_v_dostrelu(v, h, 4, 8));
}

TEST_F(Targets, BehemothComponentsShootWithinTheirArc) {
  // The behemoth itself is not put on the map; the component takes only the weapon heading from
  // it, through the link set below.
  TKQVehicle* behemoth = vehicle(controler_computer, 2, 1);
  TKQVehicle* c = gun(2, 2, 20, 15);
  c->podvozek = 26;
  c->druh_otaceni = 2;
  c->smer = 4;  // the hull direction plays no part
  c->BehemothWeapons[1] = behemoth;
  TKQHuman* h = soldier(1, 3, 23, 15);
  ASSERT_EQ(urci_smer36(20, 15, 23, 15), 6);
  // The full width of the arc in steps of a 36-part circle, so a shot may be off by half of it.
  // Weapon 58 has 12: heading 0 against direction 6 is 6 off and passes, heading -1 is 7 off and
  // fails.
  EXPECT_EQ(GetWeaponRadius(58), 12);
  EXPECT_EQ(GetWeaponRadius(57), 10);
  EXPECT_EQ(GetWeaponRadius(1), 4);
  struct Case {
    std::uint8_t weapon;
    std::int16_t heading;
    std::int8_t offset;
    bool reached;
  } cases[] = {
      {58, 0, 0, true},  {58, -1, 0, false}, {56, 1, 0, true}, {56, 0, 0, false},
      {5, 4, 0, true},   {5, 3, 0, false},   {5, 2, 2, true},  {5, 8, 0, true},
      {5, 9, 0, false},  {5, 40, 0, true},
  };
  // The aim is the behemoth's heading plus the component's own offset, taken round the circle. For
  // weapon 5, heading 2 with offset 2 gives 4, which is 2 short of direction 6 and passes; heading
  // 40 wraps to 4 and passes too.
  for (const Case& k : cases) {
    c->zbran = k.weapon;
    behemoth->zbran_cilsmer = k.heading;
    c->WeaponDirection = k.offset;
    EXPECT_EQ(jednotka_v_dostrelu(c, h), k.reached) << int(k.weapon) << " " << k.heading << "+" << int(k.offset);
  }
  c->BehemothWeapons[1] = nullptr;
  EXPECT_FALSE(jednotka_v_dostrelu(c, h)) << "a component without its behemoth";
}

TEST_F(Targets, DesertWarriorsShootWithinTheMastodonsArc) {
  TKQVehicle* mastodon = vehicle(controler_desertrider, 2, 1);
  mastodon->podvozek = 31;
  put(mastodon, 20, 15);
  mastodon->smer = 0;
  TKQHuman* rider = person(class_desert_warior, 2, 2, 2);
  arm(rider, typutoku_puska, 8);
  // The position is written by hand because put would replace the mastodon as the unit on this
  // hex.
  rider->xs = 20, rider->ys = 15;
  rider->jeuvnitr = mastodon;
  TKQHuman* ahead = soldier(1, 3, 20, 12);   // fine direction 0
  TKQHuman* right = soldier(1, 4, 23, 15);   // 6
  TKQHuman* flank = soldier(1, 5, 23, 18);   // 12
  EXPECT_TRUE(jednotka_v_dostrelu(rider, ahead));
  EXPECT_TRUE(jednotka_v_dostrelu(rider, right));
  EXPECT_FALSE(jednotka_v_dostrelu(rider, flank));
  // The limit is inclusive: the flank target lies 12 steps from the mastodon's heading of 0, so an
  // angle of 12 just takes it in.
  noble_mastodont_angle = 12;
  EXPECT_TRUE(jednotka_v_dostrelu(rider, flank));
  rider->povolani = class_soldier;  // others are not limited
  noble_mastodont_angle = 0;
  EXPECT_TRUE(jednotka_v_dostrelu(rider, flank));
}

// Ratings from 0 up to just below kUnsuitableTarget count. A later offer wins only when strictly
// lower, so the order of offers settles ties. The units serve merely as distinct addresses and
// need no world.
TEST(TargetChoice, TakesTheLowestRatingTheFirstOnTiesAndNeverTheUnsuitable) {
  TKQHuman a, b, c, d;
  struct Case {
    const char* what;
    std::vector<std::pair<TKQUnit*, std::int32_t>> offers;  // in unit number order
    TKQUnit* chosen;
  };
  const Case cases[] = {
      {"lowest", {{&a, 50}, {&b, 20}, {&c, 30}}, &b},
      {"first of equal", {{&a, 50}, {&b, 20}, {&c, 20}}, &b},
      {"negative skipped", {{&a, 50}, {&d, -1}}, &a},
      {"unsuitable never", {{&a, kUnsuitableTarget}, {&b, kUnsuitableTarget + 1}}, nullptr},
      {"just suitable", {{&a, kUnsuitableTarget}, {&b, kUnsuitableTarget - 1}}, &b},
      {"zero", {{&d, -5}, {&c, 0}, {&a, 0}}, &c},
      {"none", {}, nullptr},
  };
  for (const Case& k : cases) {
    TargetChoice choice;
    for (auto [u, r] : k.offers) choice.offer(u, r);
    EXPECT_EQ(choice.best, k.chosen) << k.what;
  }
}

TEST_F(Targets, SearchTakesTheLowerNumberOfEquallyRatedTargets) {
  TKQHuman* me = soldier(1, 1, 20, 15);
  // Three soldiers two hexes away rate alike.
  soldier(2, 4, 22, 15);
  // Created out of number order on purpose: number 3 must win although number 4 was made first.
  soldier(2, 3, 18, 15);
  soldier(2, 5, 20, 13);
  EXPECT_EQ(zkus_nekam_utocit(*me), jednotky[3]);
  jednotky[3]->placed = false;
  EXPECT_EQ(zkus_nekam_utocit(*me), jednotky[4]);
}

TEST_F(Targets, SearchTakesTheLowestRating) {
  TKQHuman* me = soldier(1, 1, 20, 15);
  soldier(2, 3, 24, 15);
  TKQHuman* near = soldier(2, 5, 21, 15);
  EXPECT_EQ(zkus_nekam_utocit(*me), near) << "the nearer of two alike soldiers";
  // The index is the searching side. A rating of 0 beats the computed one of the nearer soldier.
  static_cast<TKQHuman*>(jednotky[3])->Nevhodnost_cile[1] = 0;
  EXPECT_EQ(zkus_nekam_utocit(*me), jednotky[3]) << "a rating of its own for the side";
  near->dulezitost = 10;
  // Only -1 asks for a computed rating; a lower value takes the unit out of the search altogether.
  static_cast<TKQHuman*>(jednotky[3])->Nevhodnost_cile[1] = -2;
  EXPECT_EQ(zkus_nekam_utocit(*me), near) << "never the target rated below -1";
}

TEST_F(Targets, SearchSkipsWhatCannotBeATarget) {
  TKQHuman* me = soldier(1, 1, 20, 15);
  // On the searcher's own side and without a rating of its own, so it cannot become a candidate
  // and disturb the cases.
  TKQVehicle* car = gun(1, 9, 25, 20);
  struct Case {
    const char* what;
    void (*spoil)(TKQHuman& t, TKQVehicle& car);
  } cases[] = {
      {"unseen", [](TKQHuman& t, TKQVehicle&) { t.kdokolikvidi[1] = 0; }},
      {"not placed", [](TKQHuman& t, TKQVehicle&) { t.placed = false; }},
      {"inside a vehicle", [](TKQHuman& t, TKQVehicle& v) { t.jeuvnitr = &v; }},
      {"own side", [](TKQHuman& t, TKQVehicle&) { t.strana = 1; }},
      {"invisible", [](TKQHuman& t, TKQVehicle&) { t.activity = act_invisible, t.cincilx = 1; }},
      {"beyond the search range", [](TKQHuman&, TKQVehicle&) { MaxAttackRange = 2; }},
      {"out of reach", [](TKQHuman& t, TKQVehicle&) { t.xs = 30; }},
  };
  for (const auto& c : cases) {
    TKQHuman* t = soldier(2, 2, 23, 15);
    // Shows that the target is acceptable before the change, so the empty result below can come
    // only from what spoil did.
    ASSERT_EQ(zkus_nekam_utocit(*me), t);
    c.spoil(*t, *car);
    EXPECT_EQ(zkus_nekam_utocit(*me), nullptr) << c.what;
    // The range case lowers this to 2, and the next target stands 3 hexes away. The hex and number
    // 2 are cleared as well, since each case uses them again.
    MaxAttackRange = 37;
    hexes[15][23].jedn = nullptr;
    world_.vacate(2);
  }
  // A unit of no enemy side is a candidate with a rating of its own.
  TKQHuman* friendly = soldier(1, 2, 23, 15);
  EXPECT_EQ(zkus_nekam_utocit(*me), nullptr);
  friendly->Nevhodnost_cile[1] = 0;
  EXPECT_EQ(zkus_nekam_utocit(*me), friendly);
  // Never the unit itself, whatever its own rating.
  friendly->Nevhodnost_cile[1] = -1;
  me->Nevhodnost_cile[1] = 0;
  EXPECT_EQ(zkus_nekam_utocit(*me), nullptr);
}

// A kept target is searched afresh when unit number plus tick divides by 10; without one, the unit
// searches when the sum divides by 8. Spreading by number means units do not all search in the
// same tick.
TEST_F(Targets, KeptTargetsAreRecheckedEveryTenthTickOfTheUnit) {
  TKQHuman* me = soldier(1, 1, 20, 15);
  TKQHuman* better = soldier(2, 2, 22, 15);  // a fresh search takes the lower number
  TKQHuman* old_target = soldier(2, 3, 23, 15);
  struct Step {
    std::int32_t tick;
    bool force;
    std::int32_t kept_id;
    std::int32_t expected;
  } steps[] = {
      {1, false, 3, 3},   // kept between searches
      {9, false, 3, 2},   // (1 + 9) % 10 == 0: searched afresh
      {6, false, 0, 0},   // no kept target and not an eighth tick
      {7, false, 0, 2},   // (1 + 7) % 8 == 0
      {6, true, 0, 2},    // forced
      {6, false, 99, 0},  // a kept number without a unit
  };
  for (const Step& s : steps) {
    simulation::tick = s.tick;
    // Only the number carries over between calls; the pointer is looked up from it again, and the
    // two must agree afterwards. Number 99 has no unit, so both end up empty.
    me->AttackTargetID = s.kept_id;
    vyber_cil_utoku(*me, s.force);
    EXPECT_EQ(me->AttackTargetID, s.expected) << "tick " << s.tick;
    EXPECT_EQ(me->AttackTarget, s.expected ? jednotky[s.expected] : nullptr);
    EXPECT_EQ(me->MistoUtokuX, 0);
    EXPECT_EQ(me->UseAttack, 1);
  }
  // A re-check that finds nothing suitable drops the kept target: a unit
  // of no enemy side is kept while in reach, but no search takes it.
  better->placed = false;
  old_target->strana = 1;
  simulation::tick = 1;
  me->AttackTargetID = 3;
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTargetID, 3);
  // 1 + 19 = 20 divides by 10, so this call searches and finds nobody, whereas tick 1 merely
  // tested reach.
  simulation::tick = 19;
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTarget, nullptr);
  EXPECT_EQ(me->AttackTargetID, 0);
  // A kept target out of reach is not kept.
  old_target->strana = 2;
  // Back to a tick without a search, so that the loss of the target can come only from the reach
  // test.
  simulation::tick = 1;
  old_target->xs = 35;
  me->AttackTargetID = 3;
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTargetID, 0);
}

TEST_F(Targets, AttackOrdersChooseTheirTargetWhileInReach) {
  TKQHuman* me = soldier(2, 1, 20, 15);
  TKQHuman* enemy = soldier(1, 2, 23, 15);
  me->AktivniUtok = 3;
  order(me, 'A', enemy);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTarget, enemy);
  EXPECT_EQ(me->AttackTargetID, 2);
  EXPECT_EQ(me->UseAttack, 3) << "a person uses his active attack";
  // Out of reach a person keeps the order and may shoot elsewhere.
  enemy->xs = 35;
  TKQHuman* other = soldier(1, 3, 22, 15);
  // Tick 1 brings no search for unit 1, so the fallback needs a kept number to have something to
  // shoot at.
  me->AttackTargetID = 3;
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTarget, other);
  ASSERT_NE(me->ukol, nullptr);
  // A building drops an order it cannot carry out.
  TKQBuilding* tower = building(b_turret, 2, 4);
  arm(tower, typutoku_kulomet, 5);
  put(tower, 20, 20);
  order(tower, 'A', enemy);
  // Unforced, and 4 + 1 divides by neither 8 nor 10, so no search replaces the dropped order's
  // target.
  vyber_cil_utoku(*tower, false);
  EXPECT_EQ(tower->ukol, nullptr);
  EXPECT_EQ(tower->AttackTarget, nullptr);
}

TEST_F(Targets, ATargetThatLeftTheMapIsForgottenByEveryone) {
  TKQHuman* me = soldier(2, 1, 20, 15);
  TKQHuman* enemy = soldier(1, 2, 23, 15);
  TKQHuman* watcher = soldier(2, 3, 10, 10);
  // The watcher has no order and is not the unit choosing; its reference must still be cleared
  // when another unit finds the target gone.
  watcher->cilcinnosti = enemy;
  enemy->placed = false;
  order(me, 'A', enemy);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->AttackTarget, nullptr);
  EXPECT_EQ(me->ukol, nullptr);
  EXPECT_EQ(watcher->cilcinnosti, nullptr);
  // Nor is an unplaced activity target chosen.
  me->activity = 32;
  me->cilcinnosti = enemy;
  vyber_cil_utoku(*me, true);
  EXPECT_EQ(me->AttackTarget, nullptr);
}

TEST_F(Targets, PlaceOrdersAndSpecialShots) {
  defenviroments.enviroments[1].destroy = false;
  TKQHuman* me = soldier(2, 1, 20, 15);
  arm(me, typutoku_minomet, 6);
  tprekazka rock;
  // The object's set number selects the environment entry whose destroy flag decides; it is the
  // entry the fixture saves and restores.
  rock.sada = 1;
  hexes[15][23].prek = &rock;
  order(me, '|', nullptr, 23, 15);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->ukol, nullptr) << "an indestructible object ends the order";
  EXPECT_EQ(me->MistoUtokuX, 0);
  defenviroments.enviroments[1].destroy = true;
  order(me, '|', nullptr, 23, 15);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->MistoUtokuX, 23);
  EXPECT_EQ(me->MistoUtokuY, 15);
  // The rock is a local variable, so the hex must let go of it before the test ends.
  hexes[15][23].prek = nullptr;

  // Space shifting needs the unit to face the place.
  me->smer = 1;
  order(me, '%', nullptr, 23, 15);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->UseAttack, 2);
  EXPECT_EQ(me->MistoUtokuX, 23);
  // The order is not issued again. Turning away alone withdraws the place and returns UseAttack to
  // the soldier's active attack, 1.
  me->smer = 3;
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->MistoUtokuX, 0);
  EXPECT_EQ(me->UseAttack, 1);

  // Time shifting aims at the hex of its target unit.
  TKQHuman* enemy = soldier(1, 2, 24, 15);
  me->smer = 1;
  // The coordinates 1, 1 are a decoy: the expected 24 can come only from the target unit's
  // position.
  order(me, '&', enemy, 1, 1);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->UseAttack, 3);
  EXPECT_EQ(me->MistoUtokuX, 24);

  // The soporific shot goes at the activity target.
  arm(me, typutoku_puska, 6);
  me->cilcinnosti = enemy;
  order(me, 'n', enemy);
  vyber_cil_utoku(*me, false);
  EXPECT_EQ(me->UseAttack, 2);
  EXPECT_EQ(me->AttackTarget, enemy);
}

TEST_F(Targets, DefaultChoiceOfActivityTargetsLapsersAndComponents) {
  TKQVehicle* v = gun(2, 1, 20, 15);
  TKQHuman* enemy = soldier(1, 2, 23, 15);
  TKQHuman* other = soldier(1, 3, 22, 15);
  v->activity = 32;
  v->cilcinnosti = enemy;
  vyber_cil_utoku(*v, true);
  EXPECT_EQ(v->AttackTarget, enemy) << "the attack activity's target before any search";
  // Without the activity a forced choice would fall through to the search, and two enemies are in
  // range, so an empty result shows that the weapon itself prevents it.
  v->activity = 0;
  v->zbran = ru_time_lapser;
  vyber_cil_utoku(*v, true);
  EXPECT_EQ(v->AttackTarget, nullptr) << "a time lapser chooses nothing";
  // An ordinary weapon again, so the next empty result is due to the attack kind alone.
  v->zbran = 1;
  arm(v, typutoku_VeverovoRocket, 8);
  vyber_cil_utoku(*v, true);
  EXPECT_EQ(v->AttackTarget, nullptr);

  // A component shoots at what its behemoth attacks, never searching.
  TKQVehicle* behemoth = gun(2, 4, 15, 15);
  TKQVehicle* c = gun(2, 5, 20, 16);
  c->podvozek = 26;
  c->BehemothWeapons[1] = behemoth;
  vyber_cil_utoku(*c, true);
  EXPECT_EQ(c->AttackTarget, nullptr);
  order(behemoth, 'A', other);
  vyber_cil_utoku(*c, true);
  EXPECT_EQ(c->AttackTarget, other);
  // A place order names no unit, so the component looks up who stands on that hex. The call is
  // unforced and 5 + 1 is no search tick: following the behemoth does not wait for one.
  order(behemoth, '|', nullptr, 23, 15);
  vyber_cil_utoku(*c, false);
  EXPECT_EQ(c->AttackTarget, enemy) << "the unit on the behemoth's place";
  // With the order gone, only the behemoth's activity is left to supply the target.
  destroy_unit_tasks(behemoth);
  behemoth->activity = 32;
  behemoth->cilcinnosti = enemy;
  vyber_cil_utoku(*c, false);
  EXPECT_EQ(c->AttackTarget, enemy);
}

}  // namespace
