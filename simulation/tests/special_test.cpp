// Special attacks and area effects: space and time shifting, contamination,
// the crystal rocket and its explosion, oil barrels, explosion scorch and
// the burning of environment objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "script/velm_events.h"
#include "simulation/tests/wounds_fixture.h"
#include "simulation/uwounds_special.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/uchecks.h"
#include "world/udatstr_globals.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikrodata_grass.h"
#include "world/upower.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;
using wounds_test::WoundsFixture;

// The tests put their attacks here and lay units out along row Y from X - 8 to X + 21, so another
// centre needs a map that still holds that whole span.
constexpr std::int32_t X = 20, Y = 15;  // the centre

// The effect functions are called directly, mostly with an attack record on the stack. Such a
// record is not in the utoky list, so what a test finds in that list was queued by the effect
// itself. The simulation state is global and shared by the tests of the program, hence the saving
// in SetUp and the clearing in TearDown.
class Special : public WoundsFixture {
 protected:
  void SetUp() override {
    WoundsFixture::SetUp();
    usight_start();
    init_seeing();
    init_specs();
    // The environment table and the two speeds are saved before a test edits them; TearDown writes
    // them back.
    env_saved_ = defenviroments.enviroments;
    speed_saved_ = {current_speed, old_speed};
    defupgrades[upgr_TauRad].values[0] = 100;
    defupgrades[upgr_SpaceShifting].values[0] = 100;
    // Push strength for distances 0 to 5 at an upgrade value of 100. The first test sets the
    // upgrade to 50 and expects 5, 4, 4, 3, 2, 1, so half of 9 counts as 4.
    for (int d = 0; d <= 5; ++d) SpaceShifitng_Strange[d] = std::array{10, 9, 8, 6, 4, 2}[std::size_t(d)];
    TimeShifting_Range = 5;
    TimeShifting_Duration = 200;
    Contamination_Range = 10;
    Contamination_Period = 10;
    // The three strengths belong to people, vehicles and buildings in that order: when the deposit
    // explodes below, the man is hit from 1500, the tank from 1200 and the depot from 900.
    Contamination_ExplosionDamage = dmg(1500, 1200, 900);
    VeverovoRocket_Range = 25;
    VeverovoRocket_RuinRange = 20;
    VeverovoExplosion_TotalDestroyRange = 4;
    // Spread over the range of 25, the 125 ticks give 5 per ring, which agrees with ring 6 coming
    // at tick 95: 125 - 6 * 5. Changing either number shifts the ticks that the timeline test
    // expects.
    VeverovoExplosion_Duration = 125;
    VeverovoExplosion_Damage = dmg(2000, 20000, 17000);
    VeverovoExplosion_Contamination_Duration = 6000;
    VeverovoExplosion_Contamination_Range = 20;
    VeverovoExplosion_Contamination_Period = 10;
    VeverovoExplosion_Contamination_Damage = dmg(2000, 2000, 0);
    Explosion_Damage = dmg(100, 50, 50);
  }
  // The objects, crate list, sights and deposits are cleared before the base TearDown, because the
  // loops still need the map and its hexes.
  void TearDown() override {
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        tprekazka* p = hexes[y][x].prek;
        if (p == nullptr) continue;
        // A positive cislo marks an object made by create_enviroment, which has to leave through
        // destroy_enviroment. Those made by object() have no table number, so they are deleted by
        // hand and their hex pointer is cleared with them.
        if (p->cislo > 0) {
          destroy_enviroment(p);
        } else {
          delete p;
          hexes[y][x].prek = nullptr;
        }
      }
    // Only the list nodes are freed here. The crate that a node points to was handed to world_ by
    // adopt, so deleting it as well would free it twice.
    while (seznam_beden != nullptr) {
      tjednabedna* b = seznam_beden;
      seznam_beden = b->next;
      delete b;
    }
    init_seeing();
    init_specs();
    defenviroments.enviroments = env_saved_;
    current_speed = speed_saved_.first;
    old_speed = speed_saved_.second;
    ingame_video = false;
    WoundsFixture::TearDown();
  }

  // Expected loss of a defence-10 unit from strength s with factor f.
  static std::int32_t expected(std::int32_t s, double f) {
    // Rounds twice, first the strength times 10, then the quotient by the defence of 10, both half
    // to even. The order matters: 100 at 6/11 gives 545.45, then 545, then 54.5 and so 54, where a
    // single rounding of 54.545 would give 55.
    return std::int32_t(round_half_even(double(round_half_even(s * 10.0 * f)) / 10.0));
  }
  static std::int32_t grass(std::int32_t x, std::int32_t y) {
    std::int32_t nx = 0, ny = 0;
    hex_to_node(x, y, nx, ny);
    return grass_amount(nx, ny);
  }
  // Brings the node of every hex to grass 100, so what is left reads directly as a percentage: 80
  // means that an effect took 20. Tests that loop over explosions call it again for each case, as
  // the losses would otherwise add up.
  static void grow_grass() {
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
        std::int32_t nx = 0, ny = 0;
        hex_to_node(x, y, nx, ny);
        nodes[ny][nx].trava1 = 0;
        nodes[ny][nx].trava2 = 0xF8;
        nodes[ny][nx].odstin = 0;
        // sniz_travu lowers the amount, so a negative argument raises it. The three fields are
        // reset first to give each node the same starting point, whatever an earlier case burnt.
        world::sniz_travu(nx, ny, -100);  // amount 100
      }
  }
  static tutok record(std::uint8_t typ, std::int32_t cas, tdamage sila = dmg(100, 100, 100)) {
    tutok r;
    r.typ = typ;
    r.cas = cas;
    r.xh = X;
    r.yh = Y;
    r.sila = sila;
    return r;
  }
  // A hand-made object on one hex (not in the object table).
  static tprekazka* object(std::int32_t x, std::int32_t y, std::uint8_t sada) {
    // cislo is not set, and TearDown relies on that to tell this object from a table one. The hex
    // pointer is simply overwritten, so the hex must be free beforehand or its former object is
    // lost.
    auto* p = new tprekazka;
    p->xs = x;
    p->ys = y;
    p->sada = sada;
    p->cislo_v_sade = 1;
    hexes[y][x].prek = p;
    return p;
  }
  static tprekazka* real_object(std::int32_t x, std::int32_t y) {
    tenviromentcreate cr;
    cr.x = x;
    cr.y = y;
    cr.nsada = 1;
    cr.ncislo = 1;
    // EXPECT is used because ASSERT macros work only in functions returning void. Kind 1 must be
    // defined in the environment table before this is called, as the environment test does;
    // errormesg tells why a refusal happened.
    EXPECT_TRUE(can_create_enviroment(cr)) << errormesg;
    return create_enviroment(cr);
  }
  static std::size_t attacks_of(std::uint8_t typ) {
    std::size_t n = 0;
    for (tutok* r = utoky; r; r = r->next) n += r->typ == typ;
    return n;
  }
  static std::int32_t all_hexes() {
    std::int32_t n = 0;
    // Each row has its own inclusive bounds, hence the + 1. Comparing this sum with field_hexes(0)
    // proves that no hex on the map is still covered by a time field.
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y) n += map->hmaxx[y] - map->hminx[y] + 1;
    return n;
  }
  static std::int32_t field_hexes(std::uint8_t count) {
    std::int32_t n = 0;
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) n += hexes[y][x].TimeShiftingCount == count;
    return n;
  }

  // The explosion picture types the view was asked for, in order.
  std::vector<std::int32_t> explosion_pictures() const {
    std::vector<std::int32_t> types;
    // rfind with position 0 serves as a starts-with test. The picture type is the last word of the
    // recorded call, so the text after the final space is converted to a number.
    for (const std::string& c : view.calls)
      if (c.rfind("vybuch_generuj ", 0) == 0) types.push_back(std::stoi(c.substr(c.rfind(' ') + 1)));
    return types;
  }

  decltype(defenviroments.enviroments) env_saved_;
  std::pair<std::int32_t, std::int32_t> speed_saved_;
};

// ---- Space shifting ---------------------------------------------------------------------------

TEST_F(Special, SpaceShiftingPushesByDistanceAndSparesTheAttacker) {
  TKQHuman* attacker = man(1, 1);
  // The attacker and the unplaced man both stand next to the centre, well within range. Their
  // unchanged activity therefore shows that they are exempt, not merely too far away.
  put(attacker, {{X, Y + 1}});
  std::vector<TKQHuman*> men;
  for (std::int32_t d = 0; d <= 6; ++d) {
    men.push_back(man(2, 10 + d));
    put(men.back(), {{X + d, Y}});  // direction 1 from the centre
  }
  TKQHuman* unplaced = man(2, 30);
  put(unplaced, {{X, Y - 1}});
  unplaced->activity = act_unplaced;
  for (TKQHuman* h : men) h->velikost = 1;
  attacker->velikost = unplaced->velikost = 1;

  // What a push decides: the new activity and the hex of arrival. The defaulted comparison lets
  // whole vectors of pushes be compared in one EXPECT_EQ.
  struct Push {
    std::int32_t activity, x, y;
    bool operator==(const Push&) const = default;
  };
  auto pushes = [&] {
    std::vector<Push> v;
    for (TKQHuman* h : men) v.push_back({h->activity, h->cincilx, h->cincily});
    return v;
  };
  // The random state is kept so that the replay below starts from the same numbers as
  // DoSpaceShifting did.
  const auto seeds = foundation::randomseeds;

  tutok r = record(typutoku_SpaceShifting, 0);
  r.odkoho = attacker;
  r.odkoho_strana = 1;
  defupgrades[upgr_SpaceShifting].values[0] = 50;
  DoSpaceShifting(X, Y, r);
  const std::vector<Push> shifted = pushes();
  const auto seeds_after = foundation::randomseeds;
  for (std::size_t d = 0; d < men.size(); ++d)
    EXPECT_EQ(shifted[d].activity, d <= 5 ? act_teleport : 0) << d;  // within 5 hexes
  EXPECT_EQ(attacker->activity, 0);
  EXPECT_EQ(unplaced->activity, act_unplaced);

  // The same pushes, one by one: 50 % of 10, 9, 8, 6, 4, 2, away from the
  // centre, and a direction drawn from the activities stream on the centre.
  for (TKQHuman* h : men) {
    // A shifted unit holds its hex of arrival through jedn. Unless that is released, the replay
    // finds the hex taken and may choose another. The comparison with h keeps a hex held by
    // somebody else from being cleared.
    if (h->activity == act_teleport && hexes[h->cincily][h->cincilx].jedn == h)
      hexes[h->cincily][h->cincilx].jedn = nullptr;  // the hex held for the arrival
    h->activity = h->cincilx = h->cincily = 0;
  }
  foundation::randomseeds = seeds;
  const std::int32_t strengths[] = {5, 4, 4, 3, 2, 1};
  // Only the man on the centre needs a random direction, since he has none leading away from it;
  // the conditional makes no draw for the others. Going from the nearest outwards matters too,
  // because an earlier push may occupy a hex that a later one would want.
  for (std::size_t d = 0; d < 6; ++d)
    ShiftUnit(men[d], strengths[d], d == 0 ? foundation::rand_cinnosti(6) : 1);
  EXPECT_EQ(pushes(), shifted);
  // Equal seeds prove that the effect made exactly the one draw that the replay made.
  EXPECT_EQ(foundation::randomseeds, seeds_after);
}

// ---- Time shifting ----------------------------------------------------------------------------

TEST_F(Special, TimeShiftingFieldCoversItsRadiusForItsDuration) {
  struct Case {
    // The upgrade is a percentage of range 5 and duration 200, with fractions cut: 50 gives radius
    // 2 from 2.5 and 100 ticks, 10 gives radius 0 from 0.5 and 20 ticks. A full field of radius r
    // has 1 + 3r(r + 1) hexes, so 91, 19 and 1.
    std::int32_t upgrade, hexes, radius, duration;
  };
  for (const Case& c : {Case{100, 91, 5, 200}, Case{50, 19, 2, 100}, Case{10, 1, 0, 20}}) {
    defupgrades[upgr_TauRad].values[0] = c.upgrade;
    tutok r = record(typutoku_TimeShifting, 0);
    DoTimeShifting(X, Y, r);
    EXPECT_EQ(field_hexes(1), c.hexes) << c.upgrade;
    // The record passed in only starts the field. Its lifetime is kept in a new record at the head
    // of utoky, with the radius in sila[1].
    ASSERT_NE(utoky, nullptr);
    EXPECT_EQ(utoky->typ, typutoku_TimeSlowDown);
    EXPECT_EQ(utoky->cas, c.duration);
    EXPECT_EQ(utoky->sila[1], c.radius);
    EXPECT_EQ(hexes[Y][X + c.radius].TimeShiftingCount, 1);
    if (c.radius < 5) {
      EXPECT_EQ(hexes[Y][X + c.radius + 1].TimeShiftingCount, 0);
    }
    // Starting at 1 runs one tick fewer than the duration, so the field must still be whole here
    // and be gone after the single call that follows.
    for (std::int32_t t = 1; t < c.duration; ++t) zpracuj_utoky();
    EXPECT_EQ(field_hexes(1), c.hexes) << "one tick left";
    zpracuj_utoky();
    EXPECT_EQ(field_hexes(0), all_hexes()) << c.upgrade;
    EXPECT_EQ(utoky, nullptr);
  }
}

TEST_F(Special, OverlappingFieldsCountTwiceAndEdgesAreSkipped) {
  // The centres are 3 apart and both radii are 5. X + 1 lies in both fields, X - 5 is 8 away from
  // the second centre, and X + 8 is 8 away from the first.
  Register_TimeShifting(X, Y, 5);
  Register_TimeShifting(X + 3, Y, 5);
  EXPECT_EQ(hexes[Y][X + 1].TimeShiftingCount, 2);
  EXPECT_EQ(hexes[Y][X - 5].TimeShiftingCount, 1);
  EXPECT_EQ(hexes[Y][X + 8].TimeShiftingCount, 1);
  Unregister_TimeShifting(X, Y, 5);
  EXPECT_EQ(hexes[Y][X + 1].TimeShiftingCount, 1);
  EXPECT_EQ(hexes[Y][X - 5].TimeShiftingCount, 0);
  Unregister_TimeShifting(X + 3, Y, 5);

  // A field on the corner of the map counts only its hexes on the map.
  const std::int32_t cx = map->hminx[map->hminy], cy = map->hminy;
  // Radius 2 would cover 19 hexes in open ground, so a count between 1 and 18 shows that the part
  // off the map was left out.
  Register_TimeShifting(cx, cy, 2);
  EXPECT_GT(field_hexes(1), 0);
  EXPECT_LT(field_hexes(1), 19);
  Unregister_TimeShifting(cx, cy, 2);
  Unregister_TimeShifting(cx, cy, 2);  // a count never falls below 0
  EXPECT_EQ(field_hexes(0), all_hexes());
}

// ---- Contamination of a deposit ----------------------------------------------------------------

TEST_F(Special, ContaminationPoisonsTheLivingByDistanceOnTheirTicks) {
  ASSERT_TRUE(Create_spec(X, Y, spec_dodireza, -1));
  tick = 1000;
  struct Case {
    std::int32_t dx, number;
    // With range 10 the factor is (11 - distance) / 11, where distance is at least 1. That makes
    // 10/11 for both 0 and 1, and still 1/11 at distance 10.
    double factor;  // 0: untouched
  };
  // A unit takes its dose on one tick of every ten, chosen by its number. At tick 1000 the numbers
  // divisible by 10 are due, while 61 is not, although its man stands only 3 hexes away. The check
  // of the remarks below needs the four poisoned men to come first in this table.
  const Case cases[] = {
      {0, 10, 10.0 / 11},   // on the deposit: distance counted as 1
      {1, 20, 10.0 / 11},
      {5, 30, 6.0 / 11},
      {10, 40, 1.0 / 11},
      {11, 50, 0},          // out of range
      {3, 61, 0},           // not its tick
  };
  std::vector<TKQHuman*> men;
  for (const Case& c : cases) {
    men.push_back(man(2, c.number));
    put(men.back(), {{X + c.dx, Y}});
  }
  // Number 70 is due on this tick and distance 2 is in range, so the tank is spared only because
  // it is not living.
  TKQVehicle* car = tank(2, 70);  // not living
  put(car, {{X - 2, Y}});

  tutok r = record(typutoku_Contamination, 5);
  DoContamination(r);
  EXPECT_EQ(r.cas, 4);
  for (std::size_t i = 0; i < men.size(); ++i)
    EXPECT_EQ(loss(men[i]), cases[i].factor == 0 ? 0 : expected(100, cases[i].factor)) << cases[i].dx;
  EXPECT_EQ(loss(car), 0);
  EXPECT_EQ(view.count("ProcessExclamation " + std::to_string(at_others)), 4u);
  for (std::size_t i = 0; i < 4; ++i)  // the poisoned four, each with its remark
    EXPECT_TRUE(view.has("ProcessExclamation 9 " + std::to_string(cases[i].number) + " " +
                         std::to_string(ex_deposit_contaminated) + " 0 0"))
        << cases[i].dx;
  EXPECT_FALSE(DisableExclamations);
}

TEST_F(Special, ContaminatedDepositExplodesWhenItsTimeRunsOut) {
  ASSERT_TRUE(Create_spec(X, Y, spec_dodireza, -1));
  TKQHuman* on_it = man(2, 1);
  put(on_it, {{X, Y}});
  TKQVehicle* near = tank(2, 2);
  put(near, {{X + 4, Y}});
  TKQHuman* far = man(2, 3);
  put(far, {{X + 11, Y}});
  TKQBuilding* b = house(b_depot, 2, 4);
  put(b, {{X - 3, Y}});
  // The man is set inside by hand, since put would claim a hex that the depot already holds. He
  // shares its position but must lose nothing.
  TKQHuman* inside = man(2, 5);
  inside->xs = X - 3;
  inside->ys = Y;
  inside->placed = true;
  inside->jeuvnitr = b;

  // With one tick left the countdown ends within this call, so the explosion replaces the usual
  // dose. The man on the deposit faces 1364, from 1500 * 10/11; the tank at distance 4 loses 764
  // and the depot at distance 3 loses 654.
  tutok r = record(typutoku_Contamination, 1);
  DoContamination(r);
  EXPECT_LE(r.cas, 0);
  EXPECT_EQ(on_it->health, 0);
  EXPECT_EQ(loss(near), expected(1200, 7.0 / 11));
  EXPECT_EQ(loss(b), expected(900, 8.0 / 11));
  EXPECT_EQ(loss(inside), 0);
  EXPECT_EQ(loss(far), 0);
  EXPECT_EQ(Get_spec_at_pos(X, Y, -1), -1);
  EXPECT_EQ(events.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_VeverovoDepositDestroyed, X, Y}}));
}

TEST_F(Special, ContaminationWithoutItsDepositEndsQuietly) {
  TKQHuman* h = man(2, 10);
  put(h, {{X + 2, Y}});
  // No deposit was created, so the remaining 50 ticks drop to 0 at once instead of to 49. Nothing
  // explodes and no event is raised, but the dose comes before the end: 100 * 9/11 at distance 2
  // costs 82.
  tutok r = record(typutoku_Contamination, 50);
  DoContamination(r);
  EXPECT_EQ(r.cas, 0);
  EXPECT_EQ(loss(h), expected(100, 9.0 / 11));  // this tick's dose still given
  EXPECT_TRUE(events.raised.empty());
}

// ---- The crystal rocket and explosion ------------------------------------------------------------

TEST_F(Special, CrystalRocketStartsTheExplosionAndStopsTheGame) {
  struct Case {
    bool multiplayer;
    std::int32_t attacker;
  };
  for (const Case& c : {Case{false, 7}, Case{true, -1}}) {
    clear_attacks();
    events.clear();
    Multiplayer = c.multiplayer;
    current_speed = 4;
    old_speed = 2;
    ingame_video = false;
    tutok r = record(typutoku_VeverovoRocket, 0);
    // The attacker is passed by number alone, while odkoho stays unset. A positive number is
    // reported in the event; with -1 no event is raised.
    r.odkoho_cislo = c.attacker;
    DoVeverovoRocket(r);
    ASSERT_EQ(attacks_of(typutoku_VeverovoExplosion), 1u);
    EXPECT_EQ(utoky->cas, 125);
    EXPECT_EQ(utoky->sila, VeverovoExplosion_Damage);
    EXPECT_EQ(utoky->odkoho, nullptr);
    // A single-player game is halted by moving its speed 4 into old_speed and setting
    // current_speed to 0, so that the end of the explosion can bring it back. In multiplayer both
    // speeds and ingame_video stay as they were.
    EXPECT_EQ(current_speed, c.multiplayer ? 4 : 0);
    EXPECT_EQ(old_speed, c.multiplayer ? 2 : 4);
    EXPECT_EQ(ingame_video, !c.multiplayer);
    if (c.attacker > 0)
      EXPECT_EQ(events.raised, (std::vector<std::vector<std::int32_t>>{{script::SE_VeverovoRocketExploded, 7, X, Y}}));
    else
      EXPECT_TRUE(events.raised.empty());
  }
  // Multiplayer is not among the values that SetUp saves, so it is reset here after the case that
  // turned it on.
  Multiplayer = false;
}

TEST_F(Special, CrystalExplosionWipesOutWithinFourAndWeighsBeyond) {
  // The units the explosion may destroy belong to the unit table: the
  // destruction frees them.
  auto loose = [&](TKQUnit* u, std::int32_t x, std::int32_t y) {
    u->health = u->maxhealth = 1000;
    u->obrana = 10;
    u->velikost = 1;
    put(u, {{x, y}});
  };
  std::vector<TKQHuman*> men;
  for (std::int32_t d = 0; d <= 8; ++d) {
    TKQHuman* h = make<TKQHuman>(2, 10 + d);
    h->povolani = class_soldier;
    loose(h, X - d, Y);
    men.push_back(h);
  }
  auto* car = make<TKQVehicle>(2, 30);
  loose(car, X, Y - 3);
  // The driver comes from man(), not from make, because the explosion destroys the car but leaves
  // him alive in the unit table.
  TKQHuman* driver = man(2, 31);
  driver->xs = X;
  driver->ys = Y - 3;
  driver->placed = true;
  driver->jeuvnitr = car;
  car->driver = driver;
  // The crate is put on no hex and can be reached only through seznam_beden. TearDown frees the
  // list node, world_ the crate itself.
  auto* crate = world_.adopt(new TKQUnit);
  crate->FTyp = typ_unit;
  crate->stav1 = 1;
  crate->xs = X + 6;
  crate->ys = Y;
  crate->health = 1000;
  crate->obrana = 10;
  seznam_beden = new tjednabedna{crate, nullptr};

  // Strength 100 could not kill a unit with 1000 health. The losses within ring 4 therefore come
  // from the range of total destruction and not from the damage.
  tutok r = record(typutoku_VeverovoExplosion, 125, dmg(100, 100, 100));
  // Each call treats a single ring, so the rings are run one after another as the explosion does
  // over time.
  for (std::int32_t radius = 0; radius <= 8; ++radius) VeverovoRocketEffect_on_units(r, radius);

  for (std::int32_t d = 0; d <= 8; ++d) {
    if (d <= 4) {
      EXPECT_EQ(jednotky[10 + d], nullptr) << d;  // destroyed
    } else {
      ASSERT_EQ(jednotky[10 + d], men[std::size_t(d)]) << d;
      // The factor is (26 - d) / 25, which costs 84 at distance 5 and 72 at distance 8.
      EXPECT_EQ(loss(men[std::size_t(d)]), expected(100, (26.0 - d) / 25)) << d;
    }
  }
  EXPECT_EQ(jednotky[30], nullptr);    // the car (ring 3) as well,
  EXPECT_EQ(jednotky[31], driver);     // not its driver
  EXPECT_EQ(loss(crate), expected(100, 20.0 / 25));
  for (std::int32_t n : {10, 11, 12, 13, 14, 30, 31})  // the car raised the event for its driver too
    EXPECT_TRUE(events.has({script::SE_UnitDestroyed, n})) << n;
  EXPECT_EQ(events.count(script::SE_UnitDestroyed), 7u);
  // The survivors were made with make and are released by hand: hex, table slot, then memory. The
  // pointers men[0] to men[4] already dangle and must not be touched.
  for (std::int32_t d = 5; d <= 8; ++d) {
    hexes[Y][X - d].jedn = nullptr;
    jednotky[10 + d] = nullptr;
    delete men[std::size_t(d)];
  }
}

TEST_F(Special, CrystalExplosionSkipsAUnitAScriptDestroyedMeanwhile) {
  // When the first of two units on the same ring is reported destroyed, a
  // handler destroys the second: the explosion then leaves it alone.
  struct Handler : script::EventWatcher {
    // Registering in the constructor and leaving in the destructor keeps the watcher list free of
    // a dead pointer, even if an assertion ends the test early.
    Handler() { script::AddEventWatcher(this); }
    ~Handler() override { script::RemoveEventWatcher(this); }
    void event_raised(std::int32_t event, const std::int32_t* values, std::size_t count) override {
      // Reacts only to the report of unit 10, and only while unit 11 is still in the table, so the
      // handler cannot set itself off again.
      if (event != script::SE_UnitDestroyed || count < 1 || values[0] != 10 || jednotky[11] == nullptr) return;
      TKQUnit* second = jednotky[11];
      destroy_unit(second, false);
    }
  } handler;
  // Both men are at distance 1, on opposite sides. The test depends on 10 being treated before 11;
  // the other way round, both would be reported.
  for (std::int32_t n : {10, 11}) {
    TKQHuman* h = make<TKQHuman>(2, n);
    h->povolani = class_soldier;
    h->health = h->maxhealth = 1000;
    h->obrana = 10;
    h->velikost = 1;
    put(h, {{n == 10 ? X - 1 : X + 1, Y}});
  }
  tutok r = record(typutoku_VeverovoExplosion, 125, dmg(100, 100, 100));
  VeverovoRocketEffect_on_units(r, 1);
  EXPECT_EQ(jednotky[10], nullptr);
  EXPECT_EQ(jednotky[11], nullptr);
  EXPECT_TRUE(events.has({script::SE_UnitDestroyed, 10}));
  EXPECT_EQ(events.count(script::SE_UnitDestroyed), 1u);  // the second is not reported
}

TEST_F(Special, CrystalExplosionRunsItsTimeline) {
  // This is the state in which the rocket leaves a single-player game: halted, with the speed to
  // return to in old_speed and the video flag on.
  current_speed = 0;
  old_speed = 4;
  ingame_video = true;
  TKQHuman* ring6 = man(2, 10);
  put(ring6, {{X + 6, Y}});

  tutok r = record(typutoku_VeverovoExplosion, 125, dmg(100, 100, 100));
  std::vector<std::int32_t> sight_radii;
  std::int32_t contamination_at = -1;
  while (r.cas > 0) {
    const std::int32_t before = r.cas;
    DoVeverovoExplosion(r);
    // Notes a radius only when it differs from the last one, so three growth steps remain out of
    // 125 ticks.
    if (seeing != nullptr && (sight_radii.empty() || sight_radii.back() != seeing->r)) sight_radii.push_back(seeing->r);
    // Catches the first tick at which the contamination is queued, by the countdown value before
    // the call. The expected 62 is half of 125, rounded down.
    if (contamination_at < 0 && attacks_of(typutoku_VeverovoExplosion_Contamination) == 1) contamination_at = before;
    if (before == 100) {
      EXPECT_EQ(loss(ring6), 0) << "ring 6 comes at tick 95";
    }
  }
  EXPECT_EQ(explosion_pictures(), std::vector<std::int32_t>{7});
  EXPECT_EQ(sight_radii, (std::vector<std::int32_t>{-7, -14, -20}));
  EXPECT_EQ(seeing, nullptr);
  EXPECT_EQ(contamination_at, 62);
  ASSERT_NE(utoky, nullptr);
  EXPECT_EQ(utoky->cas, 6000);
  EXPECT_EQ(utoky->sila, VeverovoExplosion_Contamination_Damage);
  // One hit costs 100 * 20/25 = 80. A second pass over the same ring would make it 160.
  EXPECT_EQ(loss(ring6), expected(100, 20.0 / 25));  // hit once
  EXPECT_EQ(current_speed, 4);
  EXPECT_FALSE(ingame_video);
}

TEST_F(Special, CrystalExplosionDestroysEnvironmentNearAndBurnsFarther) {
  // Kind 1 must be defined, have a shape and be destroyable before real_object can place it and
  // the explosion can affect it. The burnt kind needs a count as well, because its shape is drawn
  // from that.
  defenviroments.enviroments[1].defined = true;
  defenviroments.enviroments[1].count = 1;
  defenviroments.enviroments[1].destroy = true;
  defenviroments.enviroments[env_burnt_generic].count = 3;
  grow_grass();
  tprekazka* centre = real_object(X, Y);
  ASSERT_NE(centre, nullptr);
  real_object(X + 4, Y);
  real_object(X + 5, Y);
  real_object(X + 12, Y);

  tutok r = record(typutoku_VeverovoExplosion, 125);
  VeverovoRocketEffect_on_hexes(r, 0);
  EXPECT_EQ(hexes[Y][X].prek, nullptr);
  EXPECT_EQ(r.sm, 100);
  std::int32_t nx = 0, ny = 0;
  hex_to_node(X, Y, nx, ny);
  EXPECT_EQ(nodes[ny][nx].trava1, 0);  // grass destroyed

  struct Case {
    std::int32_t radius, dx;
    bool destroyed;
    // Here k is the radius: 100 / sqrt(4) takes 50, 100 / sqrt(5) = 44.7 takes 44, and 100 /
    // sqrt(12) = 28.9 takes 28.
    std::int32_t grass_left;  // 100 - trunc(100 / sqrt(k))
  };
  // Radii 4 and 5 sit on either side of the range of total destruction. The order must rise, since
  // each case also checks that the next hex outwards still has all its grass.
  for (const Case& c : {Case{4, 4, true, 50}, Case{5, 5, false, 56}, Case{12, 12, false, 72}}) {
    VeverovoRocketEffect_on_hexes(r, c.radius);
    tprekazka* p = hexes[Y][X + c.dx].prek;
    if (c.destroyed) {
      EXPECT_EQ(p, nullptr) << c.radius;
    } else {
      ASSERT_NE(p, nullptr) << c.radius;
      EXPECT_EQ(p->sada, env_burnt_generic) << c.radius;
    }
    EXPECT_EQ(grass(X + c.dx, Y), c.grass_left) << c.radius;
    EXPECT_EQ(grass(X + c.dx + 1, Y), 100) << c.radius;
  }
  // Beyond the ruin range an object stays as it was.
  tprekazka* ruin = real_object(X + 20, Y);
  // Ring 20 equals the ruin range and is already spared, so that bound is exclusive. The grass
  // still burns there.
  VeverovoRocketEffect_on_hexes(r, 20);
  EXPECT_EQ(ruin->sada, 1);
  EXPECT_LT(grass(X + 20, Y), 100);
}

// ---- Crystal contamination ------------------------------------------------------------------------

TEST_F(Special, CrystalContaminationFallsWithTheRootOfItsAge) {
  tick = 1000;
  TKQHuman* near = man(2, 10);
  put(near, {{X, Y}});
  TKQHuman* mid = man(2, 20);
  put(mid, {{X + 10, Y}});
  TKQHuman* beyond = man(2, 30);
  put(beyond, {{X + 21, Y}});

  struct Case {
    std::int32_t cas_before;
    // The countdown drops before the age is taken: 6000 becomes 5999, so 6000 - 5999 + 1 = 2, and
    // 5001 gives 1001. Strength 200 on the centre then costs 141 and later only 6.
    double age;  // ticks since the start + 1
  };
  for (const Case& c : {Case{6000, 2}, Case{5001, 1001}}) {
    for (TKQHuman* h : {near, mid, beyond}) h->health = 1000;
    tutok r = record(typutoku_VeverovoExplosion_Contamination, c.cas_before, dmg(200, 200, 0));
    DoVeverovoContamination(r);
    const double root = det_sqrt(c.age);
    EXPECT_EQ(loss(near), expected(200, 1.0 / root)) << c.cas_before;
    // The distance factor is (21 - d) / 21. Unlike at a deposit, the centre counts as distance 0
    // and takes the full dose.
    EXPECT_EQ(loss(mid), expected(200, 11.0 / 21 / root)) << c.cas_before;
    EXPECT_EQ(loss(beyond), 0);
  }
  // Strength 2000 would show clearly if a dose were given, so a loss of 0 proves that the tick
  // which ends the countdown is skipped.
  tutok last = record(typutoku_VeverovoExplosion_Contamination, 1, dmg(2000, 2000, 0));
  near->health = 1000;
  DoVeverovoContamination(last);
  EXPECT_EQ(last.cas, 0);
  EXPECT_EQ(loss(near), 0);  // the last tick deals nothing
}

// ---- Oil barrels and explosions --------------------------------------------------------------------

TEST_F(Special, BarrelExplosionSparesItsOwnHexButThePayloadHitsIt) {
  struct Case {
    bool payload;
    std::int32_t centre_loss;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 400}}) {
    TKQHuman* centre = man(2);
    put(centre, {{X, Y}});
    TKQHuman* neighbour = man(2);
    // On this grid (1, 1) and (-1, -1) are neighbouring offsets too, so this man is at distance 1
    // and takes the full 400 in both cases.
    put(neighbour, {{X + 1, Y + 1}});
    auto* artefact = world_.adopt(new TKQUnit);
    artefact->FTyp = typ_unit;
    // The artefact stands as near as the neighbour, so its crate type is what protects it.
    artefact->CrateType = mat_artefact;
    artefact->health = 1000;
    artefact->obrana = 10;
    put(artefact, {{X - 1, Y}});
    view.clear();
    tutok r = record(typutoku_OilBarrel, 0, dmg(400, 300, 300));
    if (c.payload)
      DoOilBarrelAttack(X, Y, r);
    else
      DoOilBarrelExplosion(r);
    EXPECT_EQ(loss(centre), c.centre_loss);
    EXPECT_EQ(loss(neighbour), 400);
    EXPECT_EQ(loss(artefact), 0);
    EXPECT_EQ(explosion_pictures(), std::vector<std::int32_t>{12});
  }
}

TEST_F(Special, ExplosionHarmsAroundAVehicleButNotAroundAPerson) {
  struct Case {
    bool vehicle;
    // A vehicle's explosion scorches one ring farther than a person's: the 80 and 90 found on the
    // centre and ring 1 around a person appear on rings 1 and 2 around a vehicle, whose own hex
    // falls to 50.
    std::int32_t centre_grass, ring1_grass, ring2_grass, ring1_loss, ring2_loss;
  };
  for (const Case& c : {Case{false, 80, 90, 100, 0, 0}, Case{true, 50, 80, 90, 100, 100}}) {
    grow_grass();
    TKQUnit* exploding = c.vehicle ? static_cast<TKQUnit*>(tank(2)) : man(2);
    put(exploding, {{X, Y}});
    TKQHuman* ring1 = man(2);
    put(ring1, {{X, Y - 1}});
    TKQHuman* ring2 = man(2);
    put(ring2, {{X + 2, Y}});
    TKQVehicle* car = tank(2);
    put(car, {{X - 1, Y - 1}});
    TKQHuman* ring3 = man(2);
    put(ring3, {{X + 3, Y}});
    // The coordinates are 0 because a given unit supplies its own position; the scorched hexes
    // below lie around X, Y.
    ExplosionEffect_on_hexes(exploding, 0, 0);
    EXPECT_EQ(grass(X, Y), c.centre_grass);
    EXPECT_EQ(grass(X + 1, Y), c.ring1_grass);
    EXPECT_EQ(grass(X - 2, Y), c.ring2_grass);
    EXPECT_EQ(grass(X + 3, Y), 100);
    EXPECT_EQ(loss(ring1), c.ring1_loss);
    EXPECT_EQ(loss(ring2), c.ring2_loss);
    EXPECT_EQ(loss(car), c.vehicle ? 50 : 0);
    EXPECT_EQ(loss(ring3), 0);
    EXPECT_EQ(loss(exploding), 0);
  }
  // A hex explosion without a unit needs its coordinates.
  grow_grass();
  ExplosionEffect_on_hexes(nullptr, 0, Y);
  EXPECT_EQ(grass(X, Y), 100);
}

TEST_F(Special, BuildingExplosionScorchesItsSurroundings) {
  grow_grass();
  TKQBuilding* b = house(b_depot, 2);
  put(b, {{X, Y}});
  thexshape around;
  around.count = 2;
  around.points = {{1, 0}, {0, 1}};
  // okoli lists the offsets that count as the building's surroundings. It points at a local
  // variable here, so it is set back to null before that variable goes out of scope.
  b->okoli = &around;
  TKQHuman* h = man(2);
  put(h, {{X + 1, Y}});
  TKQHuman* away = man(2);
  // This man is also next to the building, but his offset is not in okoli. His loss of 0 shows
  // that the list decides who is hit, not the distance.
  put(away, {{X - 1, Y}});
  ExplosionEffect_on_hexes(b, 0, 0);
  b->okoli = nullptr;
  EXPECT_EQ(grass(X + 1, Y), 90);
  EXPECT_EQ(grass(X, Y + 1), 90);
  EXPECT_EQ(grass(X, Y), 100);
  EXPECT_EQ(loss(h), 100);
  EXPECT_EQ(loss(away), 0);
}

// ---- Burning ------------------------------------------------------------------------------------

TEST_F(Special, BurningTurnsAnObjectIntoItsBurntKind) {
  struct Case {
    std::uint8_t sada;
    bool destroyable;
    bool second;           // BurnEnvironment2
    std::uint8_t burnt;    // 0: unchanged
    std::int32_t shapes;   // the count drawn from
    bool can_burn;
  };
  // Kind 31 shows that the two answers may differ: CanBeBurned refuses it, yet BurnEnvironment
  // turns it into 45. For kind 7 BurnEnvironment2 draws from 9 shapes, whatever count kind 45 has
  // in the table.
  const Case cases[] = {
      {4, true, false, 5, 6, true},     {10, true, false, 31, 6, true}, {22, true, false, 23, 6, true},
      {24, true, false, 25, 6, true},   {7, true, false, 45, 4, true},  {7, true, true, 45, 9, true},
      {10, true, true, 31, 6, true},    {45, true, false, 0, 0, false}, {31, true, false, 45, 4, false},
      {7, false, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The kinds are set up afresh for each case, since an earlier one may have cleared destroy.
    // The object's own kind gets its flag last, so that a non-destroyable case is not overwritten.
    for (std::uint8_t s : {c.sada, std::uint8_t(5), std::uint8_t(23), std::uint8_t(25), std::uint8_t(31),
                           std::uint8_t(45)}) {
      defenviroments.enviroments[s].destroy = true;
      defenviroments.enviroments[s].count = s == 45 ? 4 : 6;
    }
    defenviroments.enviroments[c.sada].destroy = c.destroyable;
    tprekazka* p = object(X, Y, c.sada);
    EXPECT_EQ(CanBeBurned(X, Y), c.can_burn) << int(c.sada);
    auto seeds = foundation::randomseeds;
    // Draws the shape in advance and then rewinds the seeds, so the burning makes the same draw.
    // Shapes are numbered from 1; an object that does not burn keeps the 1 given by object().
    const std::int32_t shape = c.shapes > 0 ? foundation::rand_create(c.shapes) + 1 : 1;
    foundation::randomseeds = seeds;
    view.clear();
    if (c.second)
      BurnEnvironment2(X, Y);
    else
      BurnEnvironment(X, Y);
    EXPECT_EQ(p->sada, c.burnt ? c.burnt : c.sada) << int(c.sada);
    EXPECT_EQ(p->cislo_v_sade, shape) << int(c.sada);
    // The burnt object's pictures are prepared anew.
    EXPECT_EQ(view.count("priprav_obrazky_prekazky"), c.burnt ? 1u : 0u) << int(c.sada);
    if (c.burnt) {
      EXPECT_TRUE(view.has("priprav_obrazky_prekazky " + std::to_string(X) + " " + std::to_string(Y) + " " +
                           std::to_string(c.burnt)));
    }
    if (!c.burnt) {
      EXPECT_EQ(foundation::randomseeds, seeds) << "no draw";
    }
    delete p;
    hexes[Y][X].prek = nullptr;
  }
  EXPECT_FALSE(CanBeBurned(X, Y));  // no object
  BurnEnvironment(-5, -5);          // off the map: nothing
  tprekazka* bad = object(X, Y, 0);  // a kind outside 1..100
  EXPECT_FALSE(CanBeBurned(X, Y));
  BurnEnvironment(X, Y);
  EXPECT_EQ(bad->sada, 0);
}

}  // namespace
