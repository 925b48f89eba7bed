// Firing a shot: flight times, landing points and draws by attack kind,
// immediate hits, the mortar spread, the salvo, the opening-shot effects
// and the close-combat animations.
#include "simulation/uwounds_shots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/tests/wounds_fixture.h"
#include "simulation/ucontact.h"
#include "world/hexgeom.h"
#include "world/hexpick.h"
#include "world/usight.h"

namespace {

using namespace world;
using namespace simulation;
using wounds_test::WoundsFixture;

// The two hexes share row 10 and lie 5 hexes apart. The flight times expected for shots at TX, TY
// belong to that distance, so moving either hex changes those numbers.
constexpr std::int32_t SX = 10, SY = 10;  // the shooter
constexpr std::int32_t TX = 15, TY = 10;  // the target, 5 hexes away

// The shots write to global state: the attack list utoky, the sightings, the contacts and
// cile_balisty. Each test therefore starts from cleared tables and must leave the shared
// definition tables as it found them.
class Shots : public WoundsFixture {
 protected:
  void SetUp() override {
    WoundsFixture::SetUp();
    init_kontakt();
    init_seeing();
    // The five missile slots are counted from 1, so entry 0 is left alone.
    for (int i = 1; i <= 5; ++i) cile_balisty[i] = {};
  }
  void TearDown() override {
    init_seeing();
    init_kontakt();
    // Tests write timings and upgrade values into these global definitions. A test that changes
    // another entry must add it here, or the value carries over into later tests.
    defvehicles.weapons[12].attack = {};
    for (int c : {11, 12, 14, 16}) defhumans.classes[c].attack[2] = {};
    defupgrades[19] = {};
    WoundsFixture::TearDown();
  }
  // The shot strength has three different parts, so parts that were swapped or scaled wrongly
  // would show in a comparison. A kind of 0 leaves the shooter without an attack of its own, and
  // the test then names the kind in the call.
  TKQVehicle* shooter(std::uint8_t kind) {
    TKQVehicle* v = tank(1);
    put(v, {{SX, SY}});
    v->typ_utoku = kind;
    v->utok = dmg(100, 200, 300);
    return v;
  }
  // Walks the linked list from its head. An empty list gives 0.
  static std::size_t count() {
    std::size_t n = 0;
    for (tutok* r = utoky; r; r = r->next) ++n;
    return n;
  }
  // The n-th value (from 1) of a fresh stream of `seed`.
  static std::int32_t nth_draw(std::int32_t seed, int n, std::int32_t range) {
    // This restarts the one global combat stream. A test has to call it before seeding for its
    // shot, and must read the stream's next value into a variable before calling it again for the
    // expected one.
    foundation::init_rand(seed);
    std::int32_t v = 0;
    for (int i = 0; i < n; ++i) v = foundation::rand_boj(range);
    return v;
  }
};

// Each row fires one kind over 5 hexes and checks the queued record. The strength is multiplied
// before it is divided: 4/1 turns 100, 200, 300 into 400, 800, 1200, and 1/4 turns them into 25,
// 50, 75. The Kamikaze row lands on the shooter's hex although the shot is aimed at the target.
TEST_F(Shots, QueuedKindsTakeTheirFlightTimeLandingAndStrength) {
  struct Case {
    std::uint8_t kind;
    std::int32_t delay;
    bool vertex_drawn;  // sm drawn from rand_boj(6), else 6
    std::int32_t mul, div;
    bool at_shooter;
  };
  const Case cases[] = {
      {typutoku_delo, 5, true, 1, 1, false},          {typutoku_bazuka, 10, true, 1, 1, false},
      {typutoku_raketomet, 10, true, 1, 1, false},    {typutoku_SpaceShifting, 10, true, 1, 1, false},
      {typutoku_TimeShifting, 10, true, 1, 1, false}, {typutoku_VeverovoRocket, 10, true, 1, 1, false},
      {typutoku_laser, 4, false, 1, 1, false},        {typutoku_puskalaser, 4, false, 1, 1, false},
      {typutoku_DoubleLaser, 10, false, 4, 1, false}, {typutoku_DoubleLaser2, 10, false, 1, 4, false},
      {typutoku_Kamikaze, 1, false, 1, 1, true},
  };
  TKQVehicle* v = shooter(0);
  for (const Case& c : cases) {
    clear_attacks();
    // The expected vertex is read first. The stream is then seeded again, so that the shot itself
    // draws that same first value.
    const std::int32_t vertex = nth_draw(31, 1, 6);
    foundation::init_rand(31);
    vystreli(v, nullptr, TX, TY, false, c.kind);
    ASSERT_EQ(count(), 1u) << int(c.kind);
    const tutok& r = *utoky;
    EXPECT_EQ(r.typ, c.kind);
    EXPECT_EQ(r.cas, tick + c.delay) << int(c.kind);
    EXPECT_EQ(r.xh, c.at_shooter ? SX : TX) << int(c.kind);
    EXPECT_EQ(r.yh, c.at_shooter ? SY : TY);
    EXPECT_EQ(r.sm, c.vertex_drawn ? vertex : 6) << int(c.kind);
    EXPECT_EQ(r.sila, dmg(100 * c.mul / c.div, 200 * c.mul / c.div, 300 * c.mul / c.div)) << int(c.kind);
    EXPECT_EQ(r.odkoho, v);
    // Exactly the vertex draw was taken from the combat stream.
    const std::int32_t next = foundation::rand_boj(6);
    // A kind that draws a vertex has used up the first value, so the second must come next. A kind
    // that draws none must leave the first value still to come.
    EXPECT_EQ(next, nth_draw(31, c.vertex_drawn ? 2 : 1, 6)) << int(c.kind);
  }
}

TEST_F(Shots, KindZeroFiresTheShootersOwnKind) {
  TKQVehicle* v = shooter(typutoku_bazuka);
  vystreli(v, nullptr, TX, TY, false, 0);
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(utoky->typ, typutoku_bazuka);
  EXPECT_EQ(utoky->cas, tick + 10);  // distance 5 lands 10 ticks later
  EXPECT_LT(utoky->sm, 6);           // on one of the six vertices
}

// These kinds cause their loss inside the call and queue nothing. In the second call the man still
// stands on the aimed hex but is not passed as the target, and his health must not change: the hit
// goes by the pointer, not by the hex.
TEST_F(Shots, DirectKindsHitAtOnceAndIgnoreAMissingTarget) {
  for (std::uint8_t kind : {typutoku_hlavicka, typutoku_kulomet, typutoku_puska, typutoku_pistole,
                            typutoku_Dismantle, typutoku_close}) {
    TKQVehicle* v = shooter(0);
    TKQHuman* h = man(2);
    put(h, {{TX, TY}});
    vystreli(v, h, TX, TY, false, kind);
    EXPECT_GT(loss(h), 0) << int(kind);
    EXPECT_EQ(count(), 0u);
    const std::int32_t before = h->health;
    vystreli(v, nullptr, TX, TY, false, kind);
    EXPECT_EQ(h->health, before) << int(kind);
    EXPECT_EQ(count(), 0u);
  }
}

TEST_F(Shots, UnknownKindFiresNothing) {
  TKQVehicle* v = shooter(0);
  // Each of these numbers must throw before anything is queued. ADD_FAILURE is reached only when
  // the call returns normally.
  for (std::int32_t kind : {13, 14, 18, 20, 21, 22, 24, 25, 27, 30}) {
    try {
      vystreli(v, nullptr, TX, TY, false, kind);
      ADD_FAILURE() << "kind " << kind << " fired";
    } catch (const foundation::Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Unknown typutoku"), std::string::npos) << e.what();
    }
    EXPECT_EQ(count(), 0u);
  }
}

TEST_F(Shots, MortarSpreadDependsOnUpgradeNineteenYetAlwaysDrawsTwiceOrOnce) {
  TKQVehicle* v = shooter(0);
  for (std::int32_t value : {0, 1}) {
    // Below 1 the upgrade leaves the spread random; at 1 the shot uses the fixed index 6.
    defupgrades[19].values[0] = value;
    clear_attacks();
    const std::int32_t s1 = nth_draw(77, 1, 7);
    foundation::init_rand(77);
    vystreli(v, nullptr, TX, TY, false, typutoku_minomet);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(utoky->cas, tick + 15);
    EXPECT_EQ(utoky->sm, 6);
    // With value 0 the first draw, 0 to 6, picks the offset added to the target hex. With value 1
    // that draw has no influence on the landing point.
    const std::int32_t d = value < 1 ? s1 : 6;
    EXPECT_EQ(utoky->xh, TX + dxh[d]) << value;
    EXPECT_EQ(utoky->yh, TY + dyh[d]) << value;
    const std::int32_t next = foundation::rand_boj(7);
    // With value 0 the shot takes two draws, so the third value comes next. With value 1 it takes
    // one, so the second does.
    EXPECT_EQ(next, nth_draw(77, value < 1 ? 3 : 2, 7)) << value;
  }
}

TEST_F(Shots, MortarSpreadOffTheMapLandsOnTheTarget) {
  TKQVehicle* v = shooter(0);
  const std::int32_t tx = map->hminx[0], ty = 0;  // the top left hex
  // Seeds are tried from 1 until the first draw points off the map from this corner. Both calls in
  // the condition reseed, so they give the same direction for x and y.
  std::int32_t seed = 1;
  while (valid_hex(tx + dxh[nth_draw(seed, 1, 7)], ty + dyh[nth_draw(seed, 1, 7)])) ++seed;
  // The search has already used the draw, so the stream must be put back to its start before
  // firing.
  foundation::init_rand(seed);
  vystreli(v, nullptr, tx, ty, false, typutoku_minomet);
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(utoky->xh, tx);
  EXPECT_EQ(utoky->yh, ty);
}

TEST_F(Shots, FlameCarriesItsDirectionShiftedBySevenWhenNear) {
  TKQVehicle* v = shooter(0);
  struct Case {
    std::int32_t tx, ty, delay;
    bool near;
  };
  // Two hexes count as near and take 18 ticks, three do not and take 22. This pair holds the
  // boundary between the two cases.
  for (const Case& c : {Case{SX + 2, SY, 18, true}, Case{SX + 3, SY, 22, false}}) {
    clear_attacks();
    vystreli(v, nullptr, c.tx, c.ty, false, typutoku_flame);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(utoky->cas, tick + c.delay);
    const int s = urci_smer(SX, SY, c.tx, c.ty);
    EXPECT_EQ(plamenomet[0], c.near ? 6 : s);  // entry 0: the target itself when near
  }
}

// The push follows the direction the vehicle faces, not the aim: from 10,10 facing 1 it lands on
// 12,10, although the shot is aimed at 15,10. The number of phases, 7, comes from the firing time
// of weapon 12, which the vehicle must carry.
TEST_F(Shots, BulldozerPushesTwoHexesAheadAndStartsItsActivity) {
  defvehicles.weapons[12].attack.firing_time = 7;
  TKQVehicle* v = shooter(0);
  v->zbran = 12;
  v->smer = 1;
  vystreli(v, nullptr, TX, TY, true, typutoku_bulldozer);
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(utoky->xh, 12);
  EXPECT_EQ(utoky->yh, 10);
  EXPECT_EQ(utoky->sm, 1);
  EXPECT_EQ(utoky->cas, tick + 1);
  EXPECT_EQ(v->activity, 39);
  EXPECT_EQ(v->nfazi, 7);
  EXPECT_EQ(v->faze, 1);
  EXPECT_TRUE(v->novacinnost);
  // Cleared by hand, since the 39 left by the first shot would hide whether the second one set it.
  v->activity = 0;
  vystreli(v, nullptr, TX, TY, false, typutoku_bulldozer);
  EXPECT_EQ(v->activity, 0);  // only the opening shot starts it
}

TEST_F(Shots, SalvoAlongARowFansFiveMissilesAroundIt) {
  TKQVehicle* v = shooter(0);
  // The draw lies in 0 to 40, which makes the reach 80 to 120 percent of the distance to the
  // target.
  const std::int32_t w3 = nth_draw(5, 6, 41);  // the middle missile's reach
  foundation::init_rand(5);
  vystreli(v, nullptr, TX, TY, false, typutoku_multiarrow);
  ASSERT_EQ(count(), 5u);
  for (tutok* r = utoky; r; r = r->next) {
    EXPECT_EQ(r->typ, typutoku_multiarrow);
    EXPECT_EQ(r->cas, tick + 15);
  }
  // a0 = pi/2: the middle missile flies straight along the row.
  EXPECT_EQ(cile_balisty[3].y, SY);
  // A draw of 20 gives 140 + 100 / 100 * 140 = 280, the centre of the target hex. The extremes 0
  // and 40 give 252 and 308.
  const double px = 140 + double(w3 + 80) / 100 * 140;  // shooter at x 140, target 140 px away
  // A hex centre lies at 28 * x - 14 * y and the missile is stored by hex, so it may be off by
  // half a hex width, 14 pixels.
  EXPECT_LE(std::abs(28 * cile_balisty[3].x - 14 * SY - px), 14.0) << cile_balisty[3].x;
  EXPECT_LT(cile_balisty[1].y, SY);  // -20 degrees: above the row
  EXPECT_GT(cile_balisty[5].y, SY);  // +20 degrees: below it
  // Node 7 is what a point off the map gets, so this also checks that all five missiles land on
  // it.
  for (int j = 1; j <= 5; ++j) EXPECT_LE(cile_balisty[j].node, 6);
}

TEST_F(Shots, HexAndNodeUnderAPoint) {
  struct Case {
    std::int32_t dx, dy;  // from the centre of hex (12, 8)
    std::int32_t hx, hy, node;
  };
  // The centre of hex 12,8 is at 28 * 12 - 14 * 8 = 224 and 18 * 8 = 144. Node 6 is the middle of
  // the hex, 0 its top and 3 its bottom. The last row cancels the centre to reach the point
  // -5000,-5000, off the map.
  const std::int32_t cx = 28 * 12 - 14 * 8, cy = 18 * 8;
  const Case cases[] = {{0, 0, 12, 8, 6}, {0, -10, 12, 8, 0}, {0, 10, 12, 8, 3}, {12, -5, 12, 8, 1},
                        {-12, 5, 12, 8, 4}, {-5000 - cx, -5000 - cy, -1, -1, 7}};
  for (const Case& c : cases) {
    std::int32_t hx = 0, hy = 0, node = 0;
    world::find_hex_and_node(cx + c.dx, cy + c.dy, hx, hy, node);
    EXPECT_EQ(hx, c.hx) << c.dx << "," << c.dy;
    EXPECT_EQ(hy, c.hy) << c.dx << "," << c.dy;
    EXPECT_EQ(node, c.node) << c.dx << "," << c.dy;
  }
}

TEST_F(Shots, OpeningShotShowsTheShooterAndRecordsContact) {
  struct Case {
    bool opening, with_target, crate;
    bool seen;
  };
  // The second row passes no target but still counts, because a man stands on the aimed hex. A
  // unit of type 4 there does not count, and neither does a shot that is not the opening one.
  const Case cases[] = {{true, true, false, true},
                        {true, false, false, true},
                        {true, false, true, false},
                        {false, true, false, false}};
  for (const Case& c : cases) {
    // Both records are emptied for each row, or a sighting from an earlier row would satisfy or
    // spoil the next check.
    init_seeing();
    init_kontakt();
    TKQVehicle* v = shooter(0);
    TKQUnit* t = nullptr;
    if (c.crate) {
      t = make<TKQUnit>(2);
      t->FTyp = 4;
    } else {
      t = man(2);
    }
    put(t, {{TX, TY}});
    vystreli(v, c.with_target ? t : nullptr, TX, TY, c.opening, typutoku_bazuka);
    if (c.seen) {
      ASSERT_NE(seeing, nullptr);
      EXPECT_EQ(seeing->side, 2);
      EXPECT_EQ(seeing->x, SX);
      EXPECT_EQ(seeing->y, SY);
      EXPECT_EQ(seeing->r, 1);
      EXPECT_EQ(seeing->time, 50);
      EXPECT_FALSE(seeing->Fixed);
      EXPECT_EQ(ContactTime(1, 2), 0);
    } else {
      EXPECT_EQ(seeing, nullptr);
      EXPECT_EQ(ContactTime(1, 2), kNoContact);
    }
  }
}

TEST_F(Shots, CloseCombatBlowStartsTheAnimationOfItsKind) {
  // The phases expected below are the sum of both times: 5 + 3 = 8 for the mastodon's weapon and 4
  // + 2 = 6 for attack 2 of the classes. The desert warrior has 20 whatever these times are set to
  // here.
  defvehicles.weapons[12].attack.firing_time = 5;
  defvehicles.weapons[12].attack.aiming_time = 3;
  for (int c : {11, 12, 14, 16}) {
    defhumans.classes[c].attack[2].firing_time = 4;
    defhumans.classes[c].attack[2].aiming_time = 2;
  }
  struct Case {
    std::int32_t cls;  // 0: a mastodon
    std::uint8_t smer;
    std::int32_t tx, ty;
    // A typanim of -1 stands for one of the four animations 22 to 25.
    std::int32_t typanim, nfazi;
    std::int32_t sound;  // -1: no animation and no sound
    // Only the tiger rows expect a turn. Facing 0 it gets 1 toward the hex at SX + 1 and -1 toward
    // the one at SX - 1, SY - 1; facing 4 with the first of these targets it stays at 0.
    std::int32_t zbran_smer;
    bool still_plays = false;  // the unit's special sound
    bool sounds = true;
  };
  const Case cases[] = {
      {0, 0, SX + 1, SY, 14, 8, GameView::MastodontAttack, 0},
      {0, 0, SX + 1, SY, 14, 8, GameView::MastodontAttack, 0, true, false},  // not over its own sound
      {class_tiger, 0, SX + 1, SY, 19, 6, GameView::TigerAttack, 1},
      {class_tiger, 0, SX - 1, SY - 1, 19, 6, GameView::TigerAttack, -1},
      {class_tiger, 4, SX + 1, SY, 19, 6, GameView::TigerAttack, 0},
      {class_tiger, 0, SX + 1, SY, 19, 6, GameView::TigerAttack, 1, true, true},
      {class_apeman, 0, SX + 1, SY, 15, 6, GameView::ApemanAttack, 0},
      {class_apeman_engineer, 0, SX + 1, SY, 15, 6, GameView::ApemanAttack, 0},
      {class_desert_warior, 0, SX + 1, SY, -1, 20, GameView::NobleAttack, 0},
      {1, 0, SX + 1, SY, 0, 0, -1, 0},  // a soldier: no animation
  };
  for (const Case& c : cases) {
    view.clear();
    // A special sound still playing keeps the mastodon's attack sound from starting, but not the
    // tiger's. The animation starts in both cases.
    view.spec_sound_still_plays = c.still_plays;
    TKQUnit* u = nullptr;
    if (c.cls == 0) {
      TKQVehicle* m = tank(1);
      m->podvozek = 31;
      m->zbran = 12;
      u = m;
    } else {
      TKQHuman* h = man(1, 0, std::uint8_t(c.cls));
      h->AktivniUtok = 2;
      u = h;
    }
    put(u, {{SX, SY}});
    u->smer = c.smer;
    u->utok = dmg(10, 10, 10);
    u->zvukSpec = 3;  // a sound handle
    TKQHuman* victim = man(2);
    put(victim, {{c.tx, c.ty}});
    foundation::init_rand(9);
    vystreli(u, victim, c.tx, c.ty, true, typutoku_close);
    // Leaving the loop body here skips the emptying of the hexes at its end. The soldier's row is
    // the last, so no later row meets the units left behind.
    if (c.sound < 0) {
      EXPECT_EQ(u->activity, 0);
      EXPECT_FALSE(view.has("Zapni_jednotce_spec_zvuk"));
      continue;
    }
    EXPECT_EQ(u->activity, 11) << c.cls;
    if (c.typanim >= 0)
      EXPECT_EQ(u->typanim, c.typanim) << c.cls;
    else
      EXPECT_TRUE(u->typanim >= 22 && u->typanim <= 25) << u->typanim;
    EXPECT_EQ(u->nfazi, c.nfazi) << c.cls;
    EXPECT_EQ(u->faze, 1);
    EXPECT_TRUE(u->novacinnost);
    EXPECT_EQ(u->zbran_smer, c.zbran_smer) << c.cls << " " << int(c.smer);
    EXPECT_EQ(view.count("Zapni_jednotce_spec_zvuk"), c.sounds ? 1u : 0u) << c.cls;
    if (c.sounds) {
      EXPECT_TRUE(view.has("Zapni_jednotce_spec_zvuk 0 " + std::to_string(c.sound))) << c.cls;
    }
    EXPECT_GT(loss(victim), 0);
    // A later blow of the burst starts nothing.
    u->activity = 0;
    view.clear();
    vystreli(u, victim, c.tx, c.ty, false, typutoku_close);
    EXPECT_EQ(u->activity, 0);
    EXPECT_FALSE(view.has("Zapni_jednotce_spec_zvuk"));
    hexes[SY][SX].jedn = nullptr;
    hexes[c.ty][c.tx].jedn = nullptr;
  }
}

// The shot is fired straight at the apeman's own hex through vystreli_na_hex and is still queued,
// landing one tick later instead of at once.
TEST_F(Shots, KamikazeApemanExplodesOnItsOwnHex) {
  TKQHuman* h = man(1, 0, class_apeman_kamikaze);
  put(h, {{SX, SY}});
  vystreli_na_hex(*h, SX, SY, typutoku_Kamikaze);
  ASSERT_EQ(count(), 1u);
  EXPECT_EQ(utoky->typ, typutoku_Kamikaze);
  EXPECT_EQ(utoky->xh, SX);
  EXPECT_EQ(utoky->cas, tick + 1);
}

}  // namespace
