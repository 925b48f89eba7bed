// Damage and wounds: defence, battle flags, sleep, debt, cargo, crates,
// drivers, attitudes, running away, remarks and experience.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simulation/tests/wounds_fixture.h"

namespace {

using namespace world;
using namespace simulation;
using wounds_test::WoundsFixture;

using Wounds = WoundsFixture;

// A recording view that also notes the forced-remark switch at each remark.
class SwitchWatchingView : public zarn_testing::RecordingView {
 public:
  // One entry per remark, in the order of the calls, so it can be compared with the number of
  // remarks recorded by the base class.
  std::vector<bool> switch_at_remark;
  void ProcessExclamation(std::int32_t kind, TKQUnit* unit, std::int32_t param1, bool flag,
                          std::int32_t param2) override {
    // The switch has to be read during the call, since it is off again once ubliz() returns. The
    // call is then passed on, so has() and count() still find the remark.
    switch_at_remark.push_back(SpecEnableExclamations);
    RecordingView::ProcessExclamation(kind, unit, param1, flag, param2);
  }
};

// The loss is the strength for the target's kind times the factor, scaled by 10 / defence: 100 at
// defence 3 gives 333. Crawling reduces 100 to 67, and a hit that would come to 0 still costs 1.
TEST_F(Wounds, DamageFollowsTypeDefenceAndFactor) {
  struct Case {
    const char* what;
    int kind;  // 1 man, 2 crawling man, 3 tank, 4 living mount, 5 building
    std::int32_t defence;
    double factor;
    std::int32_t loss;
  };
  const Case cases[] = {
      {"defence 10", 1, 10, 1.0, 100},      {"crawling", 2, 10, 1.0, 67},
      {"half factor", 1, 10, 0.5, 50},      {"defence 3", 1, 3, 1.0, 333},
      {"tank takes sila[2]", 3, 10, 1.0, 200}, {"mount takes sila[1]", 4, 10, 1.0, 100},
      {"building takes sila[3]", 5, 10, 1.0, 300}, {"tiny hit still 1", 1, 10, 0.0001, 1},
  };
  for (const Case& c : cases) {
    TKQUnit* u = nullptr;
    if (c.kind <= 2) {
      TKQHuman* h = man(2);
      h->plizi = c.kind == 2;
      u = h;
    } else if (c.kind <= 4) {
      TKQVehicle* v = tank(2);
      // A living mount is a vehicle by type but is hurt by the first strength, like a person, so
      // it loses 100 where a tank loses 200.
      if (c.kind == 4) v->typ_vozidla = typvozidla_zvire;
      u = v;
    } else {
      u = house(b_depot, 2);
    }
    u->obrana = c.defence;
    vyhodnot_zraneni(dmg(100, 200, 300), u, -1, c.factor, nullptr, 1);
    EXPECT_EQ(loss(u), c.loss) << c.what;
  }
}

// Defence is a divisor, so 0 is an error in the data. With assertions on the call throws. With
// them off it falls back to a loss of 1, however strong the hit.
TEST_F(Wounds, ZeroDefenceDealsTheMinimumOfOne) {
  foundation::assertions_enabled = false;
  TKQHuman* h = man(2);
  h->obrana = 0;
  vyhodnot_zraneni(dmg(500, 500, 500), h, -1, 1, nullptr, 1);
  foundation::assertions_enabled = true;
  EXPECT_EQ(loss(h), 1);
  TKQHuman* g = man(2);
  g->obrana = 0;
  EXPECT_THROW(vyhodnot_zraneni(dmg(1, 1, 1), g, -1, 1, nullptr, 1), foundation::Exception);
}

// The percentage is the share of damage that still gets through. Up to the range of 10 it applies
// in full, then it fades until twice the range: at distance 15 a man is halfway between 50 and 100
// and loses 75. The vehicle uses the second value, 200 * 80% = 160.
TEST_F(Wounds, BattleFlagsShelterTheirSideByDistance) {
  nbflags = 2;
  bflags[1] = tBflag{};
  bflags[1].x = 20;
  bflags[1].y = 15;
  bflags[1].side = 2;
  bflags[1].prot = parray<std::int16_t, 1, 3>{{50, 80, 100}};
  bflags[1].range = 10;
  // A stronger flag on the same hex. If sides were ignored, a man beside it would lose far less
  // than the expected 50.
  bflags[2] = bflags[1];
  bflags[2].side = 3;  // another side's flag shelters nobody here
  bflags[2].prot[1] = 10;
  struct Case {
    std::int32_t x;
    bool vehicle;
    std::int32_t loss;
  };
  const Case cases[] = {{20, false, 50}, {30, false, 50}, {35, false, 75}, {40, false, 100},
                        {41, false, 100}, {20, true, 160}};
  for (const Case& c : cases) {
    TKQUnit* u = c.vehicle ? static_cast<TKQUnit*>(tank(2)) : man(2);
    u->xs = c.x;
    u->ys = 15;
    vyhodnot_zraneni(dmg(100, 200, 300), u, -1, 1, nullptr, 1);
    EXPECT_EQ(loss(u), c.loss) << c.x << (c.vehicle ? " vehicle" : " man");
  }
}

// A dart whose damage covers the health above 250 is sure to work: 300 - 250 = 50, and 60 is
// enough. Below that it is a matter of chance. Health is left alone either way.
TEST_F(Wounds, SleepDartPutsToSleepWithoutTakingHealth) {
  TKQHuman* sniper = man(1, 1, class_sniper);
  sniper->typ_utoku = typutoku_puska;
  sniper->AktivniUtok = 2;
  TKQHuman* victim = man(2);
  victim->health = 300;
  vyhodnot_zraneni(dmg(60, 60, 60), victim, 1, 1, sniper, 1);  // 60 >= 300 - 250
  EXPECT_EQ(victim->health, 300);
  EXPECT_EQ(victim->Slept, 10 * 35);

  // A weak dart on a healthy man: the activities stream decides.
  for (std::int32_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    foundation::init_rand(seed);
    // Draws the number the next call will see and then seeds again, so that ubliz() meets the same
    // draw. With q = 0.5 the chance is 1 - 0.25, which is 750 in 1000, and the man sleeps when the
    // draw is not above it.
    const std::int32_t g = foundation::rand_cinnosti(1000);
    foundation::init_rand(seed);
    TKQHuman* h = man(2);
    ubliz(*h, 375, 1, true);  // q = 1 - 375/750, chance round(0.75 * 1000)
    EXPECT_EQ(h->Slept > 0, 750 >= g) << seed;
    EXPECT_EQ(h->health, 1000);
  }
}

// dluh below 0 is damage done by friends, above 0 it is credit from healing. Friendly hits push it
// down, while enemy hits only use up credit and stop at 0: 150 - 100 = 50, then 50 - 100 gives 0.
TEST_F(Wounds, FriendlyFireMakesDebtThatEnemyFireLeavesAlone) {
  TKQHuman* u = man(1);
  ubliz(*u, 300, 1, false);  // own side: friend
  EXPECT_EQ(u->dluh, -300);
  ubliz(*u, 100, 2, false);
  EXPECT_EQ(u->dluh, -300);
  u->dluh = 150;  // healing credit
  ubliz(*u, 100, 2, false);
  EXPECT_EQ(u->dluh, 50);
  ubliz(*u, 100, 2, false);
  EXPECT_EQ(u->dluh, 0);
  ubliz(*u, 100, 0, false);  // no attacker side
  EXPECT_EQ(u->dluh, 0);
  EXPECT_TRUE(hitpointy_zmeneny);
}

// The limit is strict: a strength of 1001 strips a man's load, 1000 does not. An artefact stays
// with its carrier even at 2000.
TEST_F(Wounds, HeavyHitAboveThousandStripsCargo) {
  struct Case {
    std::int32_t carried, sila;
    std::int32_t left;
  };
  const Case cases[] = {{mat_oil, 1001, 0}, {mat_oil, 1000, mat_oil}, {mat_artefact, 2000, mat_artefact}};
  for (const Case& c : cases) {
    TKQHuman* h = man(2);
    h->conese = c.carried;
    vyhodnot_zraneni(dmg(c.sila, 0, 0), h, -1, 1, nullptr, 1);
    EXPECT_EQ(h->conese, c.left) << c.sila;
  }
  TKQVehicle* v = tank(2);
  v->Kolik_ceho_veze = TMaterial{{30, 10, 10, 10, 0}};
  vyhodnot_zraneni(dmg(0, 20000, 0), v, -1, 1, nullptr, 1);
  EXPECT_EQ(v->Kolik_ceho_veze[0], 0);
  EXPECT_EQ(v->Kolik_ceho_veze[2], 0);

  // A store's heavy hit sets the material-change marks of its base's stock.
  base1(100, 10);
  // This value is what a store's heavy hit writes into the marks of its base. Any value other than
  // 0 will do, as the marks start at 0. The lab belongs to the same base but is no store, so it
  // must leave them alone.
  MatDiff = 7;
  TKQBuilding* lab = house(b_lab, 2);
  lab->base = 1;
  vyhodnot_zraneni(dmg(0, 0, 20000), lab, -1, 1, nullptr, 1);
  EXPECT_EQ(pool_.mats_changed, (parray<std::int32_t, 1, nmats>{}));
  TKQBuilding* depot = house(b_depot, 2);
  depot->base = 1;
  vyhodnot_zraneni(dmg(0, 0, 1000), depot, -1, 1, nullptr, 1);  // not heavy enough
  EXPECT_EQ(pool_.mats_changed[1], 0);
  vyhodnot_zraneni(dmg(0, 0, 20000), depot, -1, 1, nullptr, 1);
  for (int m = 1; m <= nmats; ++m) EXPECT_EQ(pool_.mats_changed[m], 7) << m;
  TKQBuilding* lone = house(b_depot, 2);  // no base: nothing to mark
  vyhodnot_zraneni(dmg(0, 0, 20000), lone, -1, 1, nullptr, 1);
}

// Adds crates to the wound fixture. They live in the global list seznam_beden, where a hit may
// destroy and free them, so a test must not touch a crate after the hit that destroys it.
class Crates : public Wounds {
 protected:
  // A crate of the crate list; destroy_unit frees it.
  TKQUnit* crate(std::uint8_t type, std::int32_t health, std::int32_t lives) {
    // The base helper sets up the type and the lives, which the tests see again in stav1. Health,
    // defence, position and the barrel's own strength are then filled in here.
    TKQUnit* c = zarn_testing::TestWorld::crate(type, lives);
    c->health = health;
    c->maxhealth = std::int16_t(health);
    c->obrana = 10;
    c->xs = 12;
    c->ys = 14;
    c->utok = dmg(400, 300, 300);
    return c;
  }
  void TearDown() override {
    while (seznam_beden) {
      // The list is advanced before the node is deleted, since next could not be read afterwards.
      // Both the node and its unit are freed, and the list ends up null for the next test.
      tjednabedna* n = seznam_beden;
      seznam_beden = n->next;
      delete n->obj;
      delete n;
    }
    Wounds::TearDown();
  }
};

// The hit of 200 exceeds the health of 100, so the barrel goes off with all its lives at once: 400
// * 2 = 800 and 300 * 2 = 600. The explosion is queued as an attack due 4 ticks later, not applied
// on the spot.
TEST_F(Crates, OilBarrelExplodesWithItsStrengthTimesItsLives) {
  TKQUnit* barrel = crate(mat_oil, 100, 2);
  TKQVehicle* shooter = tank(1, 5);
  shooter->typ_utoku = typutoku_delo;
  vyhodnot_zraneni(dmg(0, 0, 200), barrel, 1, 1, shooter, 1);  // 200 > 100
  EXPECT_EQ(barrel->umira, -1);
  ASSERT_NE(utoky, nullptr);
  EXPECT_EQ(utoky->typ, typutoku_OilBarrel);
  EXPECT_EQ(utoky->cas, tick + 4);
  EXPECT_EQ(utoky->sila, dmg(800, 600, 600));
  EXPECT_EQ(utoky->xh, 12);
  EXPECT_EQ(utoky->yh, 14);
  EXPECT_EQ(utoky->sm, 0);
  EXPECT_EQ(utoky->odkoho_cislo, -1);  // the barrel: resolved without an attacker

  vyhodnot_zraneni(dmg(0, 0, 10000), barrel, 1, 1, shooter, 1);  // exploded: ignores hits
  // Still a single queued attack: umira of -1 marks the barrel as spent, and a second explosion
  // would double the damage.
  EXPECT_EQ(utoky->next, nullptr);
}

// With a bulldozer the same kind of excess costs one life instead. The next life brings another
// 100 health, so 100 + 100 - 150 leaves 50 and one life.
TEST_F(Crates, BulldozerOnlySpendsABarrelsLives) {
  TKQUnit* barrel = crate(mat_oil, 100, 2);
  TKQVehicle* dozer = tank(1, 5);
  dozer->typ_utoku = typutoku_bulldozer;
  vyhodnot_zraneni(dmg(0, 0, 150), barrel, 1, 1, dozer, 1);  // d 150
  EXPECT_EQ(utoky, nullptr);
  EXPECT_EQ(barrel->stav1, 1);
  EXPECT_EQ(barrel->health, 50);  // 100 + 100 - 150
}

// With no lives left a hit of 1 is enough, although the crate has 500 health. The empty list shows
// that the crate was freed. An artefact in the same state takes even 100000 without loss.
TEST_F(Crates, CrateWithoutSpareLivesIsDestroyedByAnyHit) {
  TKQUnit* box = crate(mat_cans, 500, 0);
  vyhodnot_zraneni(dmg(0, 0, 1), box, -1, 1, nullptr, 1);
  EXPECT_EQ(seznam_beden, nullptr);

  TKQUnit* artefact = crate(mat_artefact, 500, 0);
  vyhodnot_zraneni(dmg(0, 0, 100000), artefact, -1, 1, nullptr, 1);
  EXPECT_EQ(artefact->health, 500);

  foundation::GodMode = true;  // crates then take the ordinary path
  TKQUnit* kept = crate(mat_cans, 500, 0);
  vyhodnot_zraneni(dmg(0, 0, 100), kept, -1, 1, nullptr, 1);
  EXPECT_EQ(seznam_beden->obj, kept);
  EXPECT_EQ(kept->health, 500);
}

// The driver is hurt under manual and desert rider control. Under radar control he loses nothing,
// even though a driver is set. A sniper's rifle costs him 15 where the machine gun costs 30.
TEST_F(Wounds, DriverOfAMannedVehicleIsHurtToo) {
  struct Case {
    bool sniper;
    std::uint8_t control;
    std::int32_t driver_loss;
  };
  // Tank defence 20, driver defence 10, sila[1] 120, factor 0.5.
  const Case cases[] = {{false, controler_human, 30}, {true, controler_human, 15},
                        {false, controler_desertrider, 30}, {false, controler_radar, 0}};
  for (const Case& c : cases) {
    TKQHuman* attacker = man(1, 0, c.sniper ? class_sniper : class_soldier);
    attacker->typ_utoku = c.sniper ? typutoku_puska : typutoku_kulomet;
    attacker->AktivniUtok = 1;
    TKQVehicle* v = tank(2);
    v->controler = c.control;
    v->obrana = 20;
    TKQHuman* driver = man(2);
    v->driver = driver;
    vyhodnot_zraneni(dmg(120, 0, 0), v, 1, 0.5, attacker, 1);
    EXPECT_EQ(loss(driver), c.driver_loss) << c.sniper << int(c.control);
  }
}

// The change goes both ways, so each side now treats the other as an enemy. It needs autoenemy, a
// known attacking side and a victim that is not of side 0. Without any one of these both stay
// neutral.
TEST_F(Wounds, NeutralSidesTurnEnemiesWhenHit) {
  attitudes[3][1] = attitude_neutral;
  attitudes[1][3] = attitude_neutral;
  attitudes[4][1] = attitude_neutral;
  attitudes[1][4] = attitude_neutral;
  vyhodnot_zraneni(dmg(1, 1, 1), man(3), 1, 1, nullptr, 1);
  EXPECT_EQ(attitudes[3][1], attitude_enemy);
  EXPECT_EQ(attitudes[1][3], attitude_enemy);
  autoenemy = false;
  vyhodnot_zraneni(dmg(1, 1, 1), man(4), 1, 1, nullptr, 1);
  EXPECT_EQ(attitudes[4][1], attitude_neutral);
  autoenemy = true;
  vyhodnot_zraneni(dmg(1, 1, 1), man(0), 1, 1, nullptr, 1);  // side 0 stays neutral
  EXPECT_EQ(attitudes[0][1], attitude_neutral);
  vyhodnot_zraneni(dmg(1, 1, 1), man(4), -1, 1, nullptr, 1);
  EXPECT_EQ(attitudes[4][1], attitude_neutral);
}

// A hit without an attacker overwrites the recorded one with -1, but not on a victim already at
// 200 health, below the 250 mark. That way the one who brought him down stays on record.
TEST_F(Wounds, LastHitIsRecordedAndHumansCountDownFromIt) {
  TKQHuman* attacker = man(1, 7);
  TKQHuman* h = man(2);
  vyhodnot_zraneni(dmg(10, 10, 10), h, 1, 1, attacker, 1);
  EXPECT_EQ(h->kdo_postrelil, 7);
  EXPECT_EQ(h->kdy_postrelil, tick);
  EXPECT_EQ(h->strana_postrelila, 1);
  EXPECT_EQ(h->stav1, 250);
  vyhodnot_zraneni(dmg(10, 10, 10), h, -1, 1, nullptr, 1);
  EXPECT_EQ(h->kdo_postrelil, -1);
  h->health = 200;
  // Set again by hand because the attackerless hit above has just replaced it with -1.
  h->kdo_postrelil = 7;
  vyhodnot_zraneni(dmg(1, 1, 1), h, -1, 1, nullptr, 1);
  EXPECT_EQ(h->kdo_postrelil, 7);  // a dying man keeps his killer
}

// Both men are of side 2, which has the technology, and both are dying. Only nation 3 is
// protected, so he loses 50 of the 100 and the other man the full amount.
TEST_F(Wounds, TauFieldScalesDamageOfADyingRussian) {
  research(2, 30);
  TKQHuman* h = man(2);
  h->narod = 3;
  h->umira = 5;
  vyhodnot_zraneni(dmg(100, 0, 0), h, -1, 1, nullptr, 1);
  EXPECT_EQ(loss(h), 50);
  TKQHuman* g = man(2);  // nation 1: no field
  g->umira = 5;
  vyhodnot_zraneni(dmg(100, 0, 0), g, -1, 1, nullptr, 1);
  EXPECT_EQ(loss(g), 100);
}

TEST_F(Wounds, GodModeKeepsHealth) {
  foundation::GodMode = true;
  TKQHuman* h = man(2);
  vyhodnot_zraneni(dmg(1000, 0, 0), h, -1, 1, nullptr, 1);
  EXPECT_EQ(h->health, 1000);
}

// The task is dropped when the wound brings health down to 400, but not at 550. A list that also
// holds a move is kept, as is one without an attack. In the first row only the attack goes and the
// second task remains.
TEST_F(Wounds, WoundedUnitThatRunsAwayDropsAnAttackOnlyList) {
  ktery_hrac = 1;
  RunAwayWoundedMode[1] = true;
  TKQHuman* enemy = man(2, 9);
  struct Case {
    const char* list;
    std::int32_t health, amount;
    bool dropped;
  };
  const Case cases[] = {{"A|", 600, 200, true}, {"AM", 600, 200, false},
                        {"A", 600, 50, false}, {"|", 500, 100, false}};
  for (const Case& c : cases) {
    TKQHuman* h = man(1);
    h->health = c.health;
    // Filled in here because ubliz() is called directly, while recording the attacker is covered
    // above as part of vyhodnot_zraneni().
    h->kdo_postrelil = enemy->cislo;
    tasks(h, c.list);
    ubliz(*h, c.amount, 2, false);
    const std::size_t left = [&] {
      std::size_t n = 0;
      for (tukol* t = h->ukol; t; t = t->dalsi) ++n;
      return n;
    }();
    EXPECT_EQ(left, std::strlen(c.list) - (c.dropped ? 1 : 0)) << c.list << " " << c.health;
  }
}

// 300 - 60 = 240 crosses the 250 mark. The remark is made with the forcing switch on, and the
// switch must be off again afterwards, or later remarks would be forced as well.
TEST_F(Wounds, FallingBelowTwoFiftyCallsTheForcedRemark) {
  SwitchWatchingView remarks;
  TKQHuman* h = man(2);
  h->health = 300;
  ubliz(*h, 60, 2, false);
  ASSERT_EQ(remarks.count("ProcessExclamation"), 1u);
  EXPECT_TRUE(remarks.has("ProcessExclamation 7 0 18 1 0"));  // under attack, hit75, forced
  EXPECT_EQ(remarks.switch_at_remark, std::vector<bool>{true});
  EXPECT_FALSE(SpecEnableExclamations);

  // Small hits say nothing and draw nothing from the voice stream.
  remarks.clear();
  foundation::init_rand(77);
  // Notes the first number of the voice stream and then seeds again. If the small hit had drawn
  // from the stream, the next draw would no longer match, and games with the same seed would drift
  // apart.
  const std::int32_t expected = foundation::rand_hlasky(1000);
  foundation::init_rand(77);
  ubliz(*man(2), 9, 2, false);
  EXPECT_EQ(foundation::rand_hlasky(1000), expected);
  EXPECT_FALSE(remarks.has("ProcessExclamation"));
}

// The value 4242 is the clock of the recording view. Dismantling steadily lowers a building's
// health, so one that the local side takes down itself does not flash, while another side's
// building does.
TEST_F(Wounds, HitFlashTakesTheViewsClockExceptForOwnDismantling) {
  ktery_hrac = 1;
  struct Case {
    const char* what;
    TKQUnit* unit;
    bool flashes;
  };
  TKQBuilding* own_dismantled = house(b_lab, 1);
  own_dismantled->Dismantlement = 3;
  TKQBuilding* their_dismantled = house(b_lab, 2);
  their_dismantled->Dismantlement = 3;
  const Case cases[] = {
      {"person", man(2), true},
      {"vehicle", tank(2), true},
      {"dismantled by the local side", own_dismantled, false},
      {"dismantled by another side", their_dismantled, true},
  };
  for (const Case& c : cases) {
    ubliz(*c.unit, 5, 0, false);
    EXPECT_EQ(c.unit->Flash, c.flashes ? 4242 : 0) << c.what;
    EXPECT_EQ(c.unit->FlashState[1], c.flashes ? 4242u : 0u) << c.what;
  }
}

// Each row isolates one influence: base power takes a workshop from 0.3 to 0.5, three men take a
// barracks from 0.7 to 1.3, and a crew with a weapon range takes a bunker from 0.4 to 1.0.
TEST_F(Wounds, DangerFactorByTargetKind) {
  base1(100, 10);  // base 1 powered
  struct Case {
    const char* what;
    TKQUnit* target;
    double f;
  };
  TKQVehicle* armed = tank(2);
  armed->max_dosah_utoku = 5;
  TKQVehicle* laser = tank(2);
  laser->zbran = us_double_laser;
  TKQVehicle* bay = tank(2);
  bay->zbran = us_cargo_bay;
  TKQBuilding* workshop = house(b_workshop, 2);
  workshop->base = 1;
  TKQBuilding* dark_workshop = house(b_workshop, 2);
  TKQBuilding* barracks = house(b_barracks, 2);
  barracks->nuvnitr = 3;
  TKQBuilding* empty_bunker = house(b_bunker, 2);
  empty_bunker->base = 1;
  TKQBuilding* manned_bunker = house(b_bunker, 2);
  manned_bunker->base = 1;
  manned_bunker->nuvnitr = 1;
  manned_bunker->max_dosah_utoku = 8;
  TKQBuilding* plant = house(26, 2);
  TKQHuman* dying = man(2);
  // Exactly 250 already counts as dying, and the factor of a soldier is then divided by 3.
  dying->health = 250;
  const Case cases[] = {
      {"soldier", man(2, 0, 1), 1.1},        {"ape", man(2, 0, class_apeman), 0.9},
      {"critter", man(2, 0, class_baggie), 0.2}, {"armed tank", armed, 1.0},
      {"double laser", laser, 0.8},           {"cargo bay", bay, 0.4},
      {"depot", house(b_depot, 2), 0.8},      {"powered workshop", workshop, 0.5},
      {"dark workshop", dark_workshop, 0.3},  {"barracks of 3", barracks, 1.3},
      {"empty barracks", house(b_barracks, 2), 0.7}, {"empty bunker", empty_bunker, 0.4},
      {"manned bunker", manned_bunker, 1.0},  {"plant without base", plant, 0.3},
      {"teleport", house(b_teleport, 2), 0.2}, {"eon", house(b_eon, 2), 0.2},
      {"dying soldier", dying, 1.1 / 3},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(danger_factor(*c.target), c.f) << c.what;
}

// Points need a target that is not a friend, that the attacker's side sees or that stands in a
// game with fog mode 1, and that has no healing credit left. A debt from friendly fire does not
// stand in the way.
TEST_F(Wounds, ExperienceNeedsSightAnEnemyAndNoCredit) {
  struct Case {
    const char* what;
    std::uint8_t fog_mode;
    std::uint8_t seen;
    std::uint8_t target_side;
    std::int32_t dluh;
    bool gains;
  };
  const Case cases[] = {
      {"fog off", 1, 0, 2, 0, true},        {"seen", 0, 1, 2, 0, true},
      {"unseen", 0, 0, 2, 0, false},        {"friend", 1, 0, 1, 0, false},
      {"credit", 1, 0, 2, 10, false},       {"debt", 1, 0, 2, -10, true},
  };
  for (const Case& c : cases) {
    druh_fogu = c.fog_mode;
    TKQHuman* attacker = man(1);
    for (int s = 1; s <= 4; ++s) attacker->limits[s] = -1;
    TKQHuman* target = man(c.target_side);
    // Sight is looked up under the fog index of the attacker's side, not under the side number
    // itself.
    target->kdokolikvidi[side_fog[1]] = c.seen;
    target->dluh = c.dluh;
    vyhodnot_zraneni(dmg(100, 0, 0), target, 1, 1, attacker, 1);
    EXPECT_EQ(attacker->experiences[1] > 0, c.gains) << c.what;
  }
}

}  // namespace
