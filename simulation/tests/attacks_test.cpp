// The attack queue: timing in the pass, hit patterns and weights by kind,
// flames, pictures, payload overrides, attackers that have gone, saving.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/velm_events.h"
#include "simulation/tests/wounds_fixture.h"
#include "simulation/ustrely.h"
#include "simulation/uwounds_special.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udestroy.h"
#include "world/ugameinit_tech.h"

namespace {

using namespace world;
using namespace simulation;
using wounds_test::WoundsFixture;

constexpr std::int32_t X = 25, Y = 15;  // the target hex

class Attacks : public WoundsFixture {
 protected:
  void SetUp() override {
    WoundsFixture::SetUp();
    // With a fixed radius, range and duration the tests can name exact results: a time shift here
    // leaves a field that lasts 50 ticks.
    defupgrades[upgr_TauRad].values[0] = 100;
    TimeShifting_Range = 1;
    TimeShifting_Duration = 50;
  }
  // The projectiles in flight, in slot order.
  static std::vector<const TStrela*> shots() {
    // The pointers lead into the global table of projectiles, so they are good only until the next
    // strely_init.
    std::vector<const TStrela*> v;
    for (const TStrela& s : strely)
      if (s.valid) v.push_back(&s);
    return v;
  }
  // The view call made when an oil barrel blows up at the hex. Barrels serve as markers: each hex
  // tells which queued record has been run.
  static std::string barrel_blast(std::int32_t x, std::int32_t y) {
    return "vybuch_generuj " + std::to_string(x) + " " + std::to_string(y) + " 6 0 12";
  }
  // A due record at the target, run through one pass.
  void hit(std::uint8_t typ, std::uint8_t sm, TKQUnit* attacker = nullptr, tdamage sila = dmg(100, 200, 300)) {
    // A delay of 0 makes the record due in the current tick, so the pass that follows resolves it
    // at once. The default strengths differ by target, 100 for people, 200 for vehicles and 300
    // for buildings, so a loss also shows which of them was used.
    registruj_utok(0, typ, attacker, sila, X, Y, sm);
    zpracuj_utoky();
  }
  static std::size_t count() {
    std::size_t n = 0;
    for (tutok* r = utoky; r; r = r->next) ++n;
    return n;
  }
};

// Each of the three hexes carries a third of the strength. The building covers two of them and
// loses 300 * 2 / 3 = 200 in one go, while the man on the third loses 100 / 3, rounded to 33.
TEST_F(Attacks, CountPatternsWeightEachHexOfAUnit) {
  // Kind 2 on vertex 1: target, neighbour 1 and neighbour 0.
  TKQBuilding* b = house(b_depot, 2);
  put(b, {{X, Y}, {X + 1, Y}});
  TKQHuman* h = man(2);
  put(h, {{X, Y - 1}});
  hit(typutoku_delo, 1);
  EXPECT_EQ(loss(b), 200);  // 2/3 of 300
  EXPECT_EQ(loss(h), 33);   // 1/3 of 100
}

// Here each hex weighs a sixth. The tank lies on three of them and loses half of 200. The man's
// share, 100 / 6 = 16.67, comes out as 17, so losses are rounded and not cut off.
TEST_F(Attacks, MortarCountsTheTargetLast) {
  TKQVehicle* v = tank(2);
  put(v, {{X, Y}, {X, Y - 1}, {X + 1, Y}});
  TKQHuman* h = man(2);
  put(h, {{X - 1, Y}});
  hit(typutoku_minomet, 6);
  EXPECT_EQ(loss(v), 100);  // 3/6 of 200
  EXPECT_EQ(loss(h), 17);   // 1/6 of 100
}

// The strength is 300 against every target, so the reduction to 100 comes from the kind of attack
// and not from the strengths given.
TEST_F(Attacks, LaserHitsPeopleForAThird) {
  TKQHuman* h = man(2);
  put(h, {{X, Y}});
  hit(typutoku_laser, 6, nullptr, dmg(300, 300, 300));
  EXPECT_EQ(loss(h), 100);
  TKQVehicle* v = tank(2);
  put(v, {{X, Y}});
  hit(typutoku_laser, 6, nullptr, dmg(300, 300, 300));
  EXPECT_EQ(loss(v), 300);
}

// On node 6 only two hexes are struck, and the target hex takes two of the three shares. That
// holds for a vehicle; a person there gets a single share, 33 of 100.
TEST_F(Attacks, MissileOnNodeSixCountsTheTargetTwice) {
  TKQHuman* shooter = man(1, 4);
  shooter->typ_utoku = typutoku_multiarrow;
  TKQVehicle* v = tank(2);
  put(v, {{X, Y}});
  TKQHuman* h = man(2);
  put(h, {{X - 1, Y - 1}});  // direction 5
  hit(typutoku_multiarrow, 6, shooter);
  EXPECT_EQ(loss(v), 133);  // 2/3 of 200
  EXPECT_EQ(loss(h), 33);

  TKQHuman* on_target = man(2);
  // Writes the hex directly, so that the tank is no longer hit although it still exists.
  hexes[Y][X].jedn = on_target;
  hit(typutoku_multiarrow, 6, shooter);
  EXPECT_EQ(loss(on_target), 33);  // a person counts once

  hexes[Y][X].jedn = shooter;  // the pattern spares its own shooter
  // Taken after the earlier hits, since the man in direction 5 has been struck by them. With the
  // shooter on the target hex, the whole pattern is dropped and not only his own share.
  const std::int32_t before = h->health;
  hit(typutoku_multiarrow, 6, shooter);
  EXPECT_EQ(h->health, before);

  hexes[Y][X].jedn = v;
  hit(typutoku_multiarrow, 6, nullptr);  // needs an attacker
  // Still the 133 of the first hit: the record without an attacker added nothing.
  EXPECT_EQ(loss(v), 133);
}

// With range R a rocket deals (R - d) / R of its strength at distance d, so for 3 the losses are
// 100, 67, 33 and 0. A mine deals full strength at distances 0 and 1 and then falls in the same
// steps, which carries it one hex farther.
TEST_F(Attacks, RingWeightsFallWithDistance) {
  struct Case {
    std::uint8_t typ;
    std::int32_t range;           // the rule's range
    std::vector<std::int32_t> losses;  // of a man at distance 0, 1, 2, ...
  };
  const Case cases[] = {
      {typutoku_raketomet, 3, {100, 67, 33, 0}},
      {typutoku_raketomet, 1, {100, 0}},
      {typutoku_mina, 3, {100, 100, 67, 33, 0}},
  };
  for (const Case& c : cases) {
    Rocket_Range = c.range;
    Mine_Range = c.range;
    std::vector<TKQHuman*> men;
    for (std::size_t d = 0; d < c.losses.size(); ++d) {
      men.push_back(man(2));
      put(men.back(), {{X - std::int32_t(d), Y}});
    }
    hit(c.typ, 6);
    for (std::size_t d = 0; d < men.size(); ++d) {
      EXPECT_EQ(loss(men[d]), c.losses[d]) << int(c.typ) << " range " << c.range << " distance " << d;
      // The men stay in the game but leave the hexes, so the next case is measured on new men
      // only.
      hexes[Y][X - std::int32_t(d)].jedn = nullptr;
    }
  }
}

// Losses fall by a quarter per hex for a kamikaze and by a fifth for self-destruction. Round a man
// the full strength is at distance 1. Round a vehicle that hex gets nothing from this pattern and
// the same series begins at distance 2.
TEST_F(Attacks, BlowingUpStartsFartherOutForAVehicle) {
  struct Case {
    std::uint8_t typ;
    bool vehicle;
    std::vector<std::int32_t> losses;  // distance 1, 2, ...
  };
  const Case cases[] = {
      {typutoku_Kamikaze, false, {100, 75, 50, 25, 0}},
      {typutoku_Kamikaze, true, {0, 100, 75, 50, 25, 0}},
      {typutoku_SelfDestruction, false, {100, 80, 60, 40, 20, 0}},
      {typutoku_SelfDestruction, true, {0, 100, 80, 60, 40, 20, 0}},
  };
  Explosion_Damage = tdamage{};  // the blast round an exploding vehicle is ExplosionEffect_on_hexes's
  for (const Case& c : cases) {
    TKQUnit* self = c.vehicle ? static_cast<TKQUnit*>(make<TKQVehicle>(1, 50)) : make<TKQHuman>(1, 50);
    if (TKQHuman* h = as_human(self)) h->povolani = class_soldier;
    self->health = 1000;
    self->obrana = 10;
    put(self, {{X, Y}});
    std::vector<TKQHuman*> men;
    for (std::size_t d = 1; d <= c.losses.size(); ++d) {
      men.push_back(man(2));
      put(men.back(), {{X - std::int32_t(d), Y}});
    }
    registruj_utok(0, c.typ, self, dmg(100, 100, 100), X, Y, 6);
    zpracuj_utoky();
    for (std::size_t i = 0; i < men.size(); ++i) {
      EXPECT_EQ(loss(men[i]), c.losses[i]) << int(c.typ) << (c.vehicle ? " vehicle" : " man") << " distance " << i + 1;
      hexes[Y][X - std::int32_t(i) - 1].jedn = nullptr;
    }
    hexes[Y][X].jedn = nullptr;
    // The two kinds end differently. A kamikaze is destroyed in the pass, so self must not be
    // touched any more. A self-destructed unit is left with health 0, so the test empties slot 50
    // and deletes it, because the next case uses the number again.
    if (c.typ == typutoku_Kamikaze) {
      EXPECT_EQ(jednotky[50], nullptr);  // destroyed
      EXPECT_TRUE(events.has({script::SE_UnitKamikazed, 50}));
      EXPECT_TRUE(view.has("vybuch_generuj " + std::to_string(X) + " " + std::to_string(Y) + " 6 0 5"));
      events.clear();
      view.clear();
    } else {
      EXPECT_EQ(self->health, 0);
      jednotky[50] = nullptr;
      delete self;
    }
  }
}

// The big tank lies on two of the swept hexes and still loses 200, not 400. The dozer that made
// the attack stands in the sweep as well and loses the same, unlike the shooter of a flame or a
// missile.
TEST_F(Attacks, SweepHitsEachUnitOnceAndSparesNoAttacker) {
  TKQVehicle* dozer = tank(1, 3);
  TKQVehicle* big = tank(2);
  put(big, {{X, Y}, {X + 1, Y + 1}});  // target and direction 2
  put(dozer, {{X - 1, Y}});            // direction 4
  hit(typutoku_bulldozer, 0, dozer);
  EXPECT_EQ(loss(big), 200);
  EXPECT_EQ(loss(dozer), 200);
}

TEST_F(Attacks, PassResolvesDueRecordsAndKeepsNewOnesForTheNextTick) {
  const tdamage none{};
  registruj_utok(0, typutoku_OilBarrel, nullptr, none, 10, 10, 0);
  registruj_utok(2, typutoku_OilBarrel, nullptr, none, 12, 10, 0);
  // AddAttack takes the tick itself, while registruj_utok takes a delay counted from now. That is
  // how a record can be put in the past here.
  AddAttack(tick - 1, typutoku_OilBarrel, nullptr, none, 14, 10, 0, -1, -1);  // already past
  // Time shifting adds its lasting field record while the pass runs.
  AddAttack(tick, typutoku_TimeShifting, nullptr, none, X, Y, 0, -1, -1);
  zpracuj_utoky();
  EXPECT_EQ(view.count("vybuch_generuj"), 1u);
  EXPECT_TRUE(view.has(barrel_blast(10, 10)));
  ASSERT_EQ(count(), 3u);  // the field, the later one, the past one
  EXPECT_EQ(utoky->typ, typutoku_TimeSlowDown);
  // New records go to the front of the queue, behind the point the running pass has already left,
  // so the field first runs in the next tick. Its cas holds the ticks still to run, starting at
  // 50, not the tick at which it is due.
  EXPECT_EQ(utoky->cas, 50);  // not run in the pass that added it
  ++tick;
  zpracuj_utoky();
  EXPECT_EQ(utoky->cas, 49);
  EXPECT_EQ(view.count("vybuch_generuj"), 1u);
  ++tick;
  zpracuj_utoky();
  EXPECT_EQ(view.count("vybuch_generuj"), 2u);
  EXPECT_TRUE(view.has(barrel_blast(12, 10)));
  EXPECT_FALSE(view.has(barrel_blast(14, 10)));  // a record past its tick never runs
  EXPECT_EQ(count(), 2u);                        // the field and the stale one
}

// For these kinds cas is a countdown. The field goes 3, 2, 1, 0 and the contamination 2, 1, 0, so
// the contamination is freed in the second pass and the field in the third.
TEST_F(Attacks, LastingRecordsRunEveryTickUntilCountedDown) {
  // Lays the field on the hex by hand, as the record created next expects to take it off again
  // when it runs out.
  Register_TimeShifting(X, Y, 0);
  tutok* field = Register_SpecAttack(3, typutoku_TimeSlowDown, nullptr, X, Y, 0);  // radius 0 in sila[1]
  Register_SpecAttack(2, typutoku_VeverovoExplosion_Contamination, nullptr, dmg(1, 1, 1), 5, 5, 0);
  zpracuj_utoky();
  EXPECT_EQ(count(), 2u);
  EXPECT_EQ(field->cas, 2);
  ++tick;
  zpracuj_utoky();
  ASSERT_EQ(count(), 1u);  // the contamination counted down to 0 and is freed
  EXPECT_EQ(utoky, field);
  EXPECT_EQ(field->cas, 1);
  EXPECT_EQ(hexes[Y][X].TimeShiftingCount, 1);
  ++tick;
  zpracuj_utoky();
  EXPECT_EQ(utoky, nullptr);
  EXPECT_EQ(hexes[Y][X].TimeShiftingCount, 0);  // the field is taken off as it ends
}

TEST_F(Attacks, FlameLandsOnADrawnNeighbour) {
  TKQHuman* shooter = man(1, 1);
  shooter->typ_utoku = typutoku_flame;
  put(shooter, {{X - 3, Y}});
  for (std::uint8_t sm : {std::uint8_t(2), std::uint8_t(9)}) {
    for (std::int32_t seed : {3, 4, 5, 6, 7}) {
      // The same seed is set twice: first to learn which number will be drawn, then so that
      // registering the flame draws that very number.
      foundation::init_rand(seed);
      const std::int32_t r = foundation::rand_boj(10);
      foundation::init_rand(seed);
      view.clear();
      strely_init();
      registruj_utok(4, typutoku_flame, shooter, dmg(1, 1, 1), X, Y, sm);
      const std::uint8_t dir = sm > 6 ? sm - 7 : sm;
      // The expected landing by draw: 0 keeps the aimed direction, 1 to 6 pick directions 0 to 5,
      // and 7 to 9 pick entry 6. For sm = 9 the stored direction is 9 - 7 = 2, but draw 0 uses
      // entry 6.
      const std::uint8_t table[10] = {std::uint8_t(sm > 6 ? 6 : sm), 0, 1, 2, 3, 4, 5, 6, 6, 6};
      // No pass runs in these loops, so the records pile up. The newest stands at the front, and
      // utoky is therefore the one just registered.
      ASSERT_NE(utoky, nullptr);
      EXPECT_EQ(utoky->xh, X + dxh[table[r]]) << seed;
      EXPECT_EQ(utoky->yh, Y + dyh[table[r]]) << seed;
      EXPECT_EQ(utoky->sm, dir);
      EXPECT_EQ(utoky->cas, tick + 4);
      ASSERT_EQ(shots().size(), 1u);
      const TStrela& f = *shots()[0];  // flight 4 * 5 / 4 toward the aimed hex
      EXPECT_EQ(f.mode, strela_flame);
      EXPECT_EQ(f.stop - f.start, 5);
      std::int32_t nx = 0, ny = 0;
      hex_to_node_with_dir(X, Y, dir, nx, ny);
      // The flight ends at the aimed vertex, raised by the height of the ground there, and not at
      // the hex drawn above. Picture and damage may thus land on different hexes.
      EXPECT_EQ(f.x1, 14 * nx - 14);
      EXPECT_EQ(f.y1, 12 * ny - 6 * nx - nodes[ny][nx].vyska - 6);
    }
  }
}

TEST_F(Attacks, FlameBurnsItsHexAndSparesItsShooter) {
  TKQHuman* shooter = man(1, 2);
  shooter->typ_utoku = typutoku_flame;
  put(shooter, {{X, Y}});
  // Land on the aimed hex: sm 6 makes every draw land there.
  registruj_utok(0, typutoku_flame, shooter, dmg(100, 100, 100), X, Y, 6);
  zpracuj_utoky();
  EXPECT_EQ(shooter->health, 1000);
  // The counterpart to the check above: the same attack costs another man on that hex its full
  // 100, so the shooter's untouched health is due to his being the attacker.
  TKQHuman* other = man(2);
  hexes[Y][X].jedn = other;
  registruj_utok(0, typutoku_flame, shooter, dmg(100, 100, 100), X, Y, 6);
  zpracuj_utoky();
  EXPECT_EQ(loss(other), 100);
}

TEST_F(Attacks, ProjectilePicturesByKind) {
  // A projectile or a beam by the attack kind; kinds without a picture start neither.
  struct Case {
    std::uint8_t typ;
    std::int32_t mode;   // 0: no projectile
    const char* laser;   // the beam the view is asked for, or ""
  };
  const Case cases[] = {{typutoku_bazuka, strela_bazuka, ""},
                        {typutoku_VeverovoRocket, strela_veverovka_u, ""},
                        {typutoku_DoubleLaser2, 0, "laser_new2 1 * * 2 14 *"},
                        {typutoku_puskalaser, 0, "laser_new2 1 * * 1 14 *"},
                        {typutoku_delo, 0, ""},
                        {typutoku_mina, 0, ""}};
  TKQHuman* shooter = man(1, 1);
  shooter->narod = 1;
  put(shooter, {{X - 3, Y}});
  druh_fogu = 1;
  for (const Case& c : cases) {
    view.clear();
    strely_init();
    // The shooter's own attack kind is kept equal to that of the record in each case.
    shooter->typ_utoku = c.typ;
    registruj_utok(7, c.typ, shooter, dmg(1, 1, 1), X, Y, 3);
    ASSERT_EQ(shots().size(), c.mode != 0 ? 1u : 0u) << int(c.typ);
    if (c.mode != 0) {
      EXPECT_EQ(shots()[0]->mode, c.mode);
      // These projectiles fly exactly as long as the delay of the record, 7 ticks, and so arrive
      // when the damage falls due. A flame flies longer than its delay.
      EXPECT_EQ(shots()[0]->stop - shots()[0]->start, 7);
      EXPECT_EQ(shots()[0]->owner, 1);
    }
    const std::string beam(c.laser);
    ASSERT_EQ(view.count("laser_new2"), beam.empty() ? 0u : 1u) << int(c.typ);
    if (!beam.empty()) {
      const std::string call = view.calls[view.calls.size() - 1];
      std::istringstream got(call), want(beam);
      // Compares the call word by word, where "*" accepts anything, such as a coordinate. The loop
      // is driven by the expected words, so further words in the call would go unnoticed.
      for (std::string g, w; want >> w;) {
        got >> g;
        if (w != "*") {
        EXPECT_EQ(g, w) << call;
      }
      }
    }
  }
  druh_fogu = 0;
  strely_init();
}

TEST_F(Attacks, PayloadOverrideTurnsAHitIntoAnAreaEffect) {
  TKQHuman* h = man(2);
  put(h, {{X, Y}});
  // Each application of the time-shifting payload lays one field on the hex.
  tutok* r = AddAttack(tick, typutoku_laser, nullptr, dmg(300, 300, 300), X, Y, 6, -1, -1);
  // Must be set before the pass, which frees the record once it has been run; r is not to be used
  // after that.
  r->payloadoverride = payload_time_shifting;
  zpracuj_utoky();
  // The payload takes the place of the damage: a laser of strength 300 leaves the man at full
  // health.
  EXPECT_EQ(h->health, 1000);
  EXPECT_EQ(hexes[Y][X].TimeShiftingCount, 1);

  TKQHuman* shooter = man(1, 6);
  r = AddAttack(tick, typutoku_multiarrow, shooter, dmg(1, 1, 1), X, Y, 6, 6, 1);
  r->payloadoverride = payload_time_shifting;
  zpracuj_utoky();
  // The count adds up, because the field of the first hit is still there: 1 + 3 = 4.
  EXPECT_EQ(hexes[Y][X].TimeShiftingCount, 4);  // node 6 applies it on each of its three steps

  r = AddAttack(tick, typutoku_bazuka, nullptr, dmg(1, 1, 1), X, Y, 6, -1, -1);
  r->payloadoverride = payload_crystal_contamination;
  zpracuj_utoky();
  ASSERT_NE(utoky, nullptr);
  EXPECT_EQ(utoky->typ, typutoku_VeverovoExplosion_Contamination);
  // The new record still has its whole duration, since it was added during the pass and has not
  // been counted down yet.
  EXPECT_EQ(utoky->cas, VeverovoExplosion_Contamination_Duration);
  EXPECT_EQ(utoky->odkoho, nullptr);
}

TEST_F(Attacks, GoneAttackerStillDealsDamageWithoutCredit) {
  TKQHuman* shooter = man(1, 8);
  shooter->typ_utoku = typutoku_laser;
  TKQHuman* h = man(2);
  put(h, {{X, Y}});
  registruj_utok(0, typutoku_laser, shooter, dmg(300, 300, 300), X, Y, 6);
  world_.vacate(8);  // the shooter has gone
  zpracuj_utoky();
  // The usual third of 300 for a person. The damage does not need the shooter, but the hit is
  // credited to -1, that is to nobody.
  EXPECT_EQ(loss(h), 100);
  EXPECT_EQ(h->kdo_postrelil, -1);
}

TEST_F(Attacks, DestroyedAttackerLeavesNoCreditToTheUnitThatTakesItsNumber) {
  struct Case {
    const char* what;
    std::uint8_t typ, sm;
    std::int32_t tx, ty;  // the hit unit
    std::int32_t loss;    // dealt without an attacker; 0 when dropped
  };
  const Case cases[] = {
      {"bazooka: damage, no credit", typutoku_bazuka, 0, X, Y, 33},
      {"missile: dropped", typutoku_multiarrow, 0, X, Y, 0},
      {"kamikaze: dropped", typutoku_Kamikaze, 6, X - 1, Y, 0},
      {"self-destruction: dropped", typutoku_SelfDestruction, 6, X - 1, Y, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKQHuman* attacker = man(1, 8);
    put(attacker, {{5, 5}});
    attacker->typ_utoku = c.typ;
    TKQHuman* target = man(2);
    put(target, {{c.tx, c.ty}});
    // Due one tick later, so that the record is still waiting while its attacker is destroyed.
    registruj_utok(1, c.typ, attacker, dmg(100, 100, 100), X, Y, c.sm);
    tutok* pending = utoky;
    TKQUnit* gone = attacker;
    destroy_unit(gone, false);
    // Destroying a unit clears the pointer in its waiting records. Without that, the pass could
    // follow it into freed memory or into the new unit that takes the number.
    EXPECT_EQ(pending->odkoho, nullptr);
    EXPECT_EQ(attack_saved_values(*pending)[2], 0);  // the saved attacker number
    EXPECT_EQ(pending->odkoho_cislo, 8);              // number and side stay
    EXPECT_EQ(pending->odkoho_strana, 1);

    // A new unit takes the number (with the allocator's help also the
    // address) of the destroyed one.
    TKQHuman* heir = man(1, 8);
    put(heir, {{5, 5}});
    // Copied before the pass, so that any experience credited to the new unit by mistake would
    // show.
    const auto experience = heir->experiences;
    events.clear();
    ++tick;
    zpracuj_utoky();
    EXPECT_EQ(loss(target), c.loss);
    // -1 marks a hit without a known attacker, while 0 is what a man keeps who was never hit.
    EXPECT_EQ(target->kdo_postrelil, c.loss > 0 ? -1 : 0);
    EXPECT_EQ(heir->experiences, experience);
    EXPECT_EQ(jednotky[8], heir);  // not blown up
    EXPECT_EQ(heir->health, 1000);  // not self-destructed
    EXPECT_EQ(events.count(script::SE_UnitKamikazed), 0u);
    EXPECT_EQ(utoky, nullptr);
    hexes[5][5].jedn = nullptr;
    hexes[c.ty][c.tx].jedn = nullptr;
  }
}

TEST_F(Attacks, SavedRecordsRestoreInReverseWithoutPayload) {
  TKQHuman* shooter = man(3, 11);
  shooter->typ_utoku = typutoku_raketomet;
  shooter->narod = 1;
  registruj_utok(0, typutoku_raketomet, shooter, dmg(7, 8, 9), 4, 5, 2);
  utoky->payloadoverride = payload_time_shifting;
  Register_SpecAttack(40, typutoku_Contamination, nullptr, dmg(1, 2, 3), 6, 7, 0);
  std::vector<tutok_saved> saved;
  // Collected from the front, so the newest record is saved first. Restoring puts each one at the
  // front again, which turns the order round: the rocket, saved last, ends up at the head.
  for (tutok* r = utoky; r; r = r->next) saved.push_back(attack_saved_values(*r));
  ASSERT_EQ(saved.size(), 2u);
  // The values are the tick, the kind, the attacker's number, the hex, the direction, the three
  // strengths, and again the attacker's number with his side. The contamination below has no
  // attacker: 0 in the first place and -1 in the last two.
  EXPECT_EQ(saved[1], (tutok_saved{1000, typutoku_raketomet, 11, 4, 5, 2, 7, 8, 9, 11, 3}));
  EXPECT_EQ(saved[0], (tutok_saved{40, typutoku_Contamination, 0, 6, 7, 0, 1, 2, 3, -1, -1}));

  clear_attacks();
  // A restored record has only numbers. The pointer to the attacker is set by the second step,
  // which looks him up by the saved number; 0 binds nobody.
  for (const tutok_saved& v : saved) bind_attack_attacker(*restore_attack(v), v[2]);
  ASSERT_EQ(count(), 2u);
  EXPECT_EQ(attack_saved_values(*utoky), saved[1]);
  EXPECT_EQ(utoky->odkoho, shooter);
  // The payload is not among the saved values, so the restored record falls back to none.
  EXPECT_EQ(utoky->payloadoverride, 0);
  EXPECT_EQ(utoky->next->odkoho, nullptr);

  // Values that cannot belong to a record are refused with an exception: here the kind 30, and in
  // the next line the direction 256, which is one more than a byte can hold.
  EXPECT_THROW(restore_attack(tutok_saved{0, 30, 0, 0, 0, 0, 0, 0, 0, -1, -1}), foundation::Exception);
  EXPECT_THROW(restore_attack(tutok_saved{0, 2, 0, 0, 0, 256, 0, 0, 0, -1, -1}), foundation::Exception);
}

TEST_F(Attacks, SlowdownViewListsEveryRecordInOrder) {
  Register_SpecAttack(150, typutoku_TimeSlowDown, man(4, 12), 3, 4, 0);
  registruj_utok(5, typutoku_laser, nullptr, dmg(1, 1, 1), 8, 9, 6);
  std::vector<TSlowdownAttack> seen;
  // The callback captures nothing and gets the vector through the context pointer, so
  // visit_attacks needs to know nothing about what is collected.
  visit_attacks([](const TSlowdownAttack& a, void* ctx) { static_cast<std::vector<TSlowdownAttack>*>(ctx)->push_back(a); },
                &seen);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].typ, typutoku_laser);
  // The view passes cas on as it is stored: the due tick for the laser, but the remaining 150
  // ticks for the slowdown.
  EXPECT_EQ(seen[0].cas, tick + 5);
  EXPECT_EQ(seen[1].typ, typutoku_TimeSlowDown);
  EXPECT_EQ(seen[1].cas, 150);
  EXPECT_EQ(seen[1].xh, 3);
  EXPECT_EQ(seen[1].odkoho_strana, 4);
}

}  // namespace
