// Projectiles in flight: the arc, the direction, the smoke trail, the
// visibility, the impact and the full table.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "foundation/exception.h"
#include "simulation/tests/wounds_fixture.h"
#include "simulation/ustrely.h"
#include "world/hexgeom.h"
#include "world/u_map.h"

namespace {

using namespace world;
using namespace simulation;
using wounds_test::WoundsFixture;

constexpr std::int32_t X = 25, Y = 15;  // the target hex

// The recording view with a screen sector type under every point.
class SectorView : public zarn_testing::RecordingView {
 public:
  std::int32_t point_type = -1;
  std::int32_t sectors_point_type(std::int32_t, std::int32_t) override { return point_type; }
};

class Strely : public WoundsFixture {
 protected:
  void SetUp() override {
    WoundsFixture::SetUp();
    strely_init();
    tick = 0;
  }
  void TearDown() override {
    strely_init();
    WoundsFixture::TearDown();
  }
  // A valid slot flying from (x0, y0, z0) to (x1, y1, z1) from tick 0 to `stop`.
  static TStrela& shot(std::int32_t mode, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                       std::int32_t z_add, std::int32_t stop, std::int32_t z = 20) {
    TStrela& s = strely[0];
    s.set_new(x0, y0, false, 0, mode, stop, 0, z_add, z, y1, x1, z);
    s.valid = true;
    return s;
  }
  static std::int32_t live() {
    std::int32_t n = 0;
    for (const TStrela& s : strely) n += s.valid;
    return n;
  }
  TKQHuman* shooter(std::uint8_t typ, std::uint8_t nation = 1, std::uint8_t side = 1) {
    TKQHuman* h = man(side, 1);
    h->typ_utoku = typ;
    h->narod = nation;
    put(h, {{X - 4, Y}});
    return h;
  }
  SectorView sectors;  // installed over the fixture's view
};

TEST_F(Strely, ArcAndDirectionAlongTheFlight) {
  struct Case {
    const char* what;
    std::int32_t mode, x0, y0, x1, y1, z_add, stop, at;
    std::int32_t x, y, z, smer;
  };
  const Case cases[] = {
      // A mortar shell at the middle of its flight: 85 above the straight line.
      {"mortar, middle", strela_mortar, 0, 100, 100, 0, 85, 10, 5, 50, 50 - 85, 20 + 85, 0},
      // Level to the left at the top of the arc: h > 0, m = 0 becomes 0.0001.
      {"left, top", strela_bazuka, 200, 50, 0, 50, 10, 10, 5, 100, 50 - 10, 30, 270},
      {"right, top", strela_bazuka, 0, 50, 200, 50, 10, 10, 5, 100, 40, 30, 90},
      {"down, top", strela_balista, 50, 0, 50, 200, 10, 10, 5, 50, 90, 30, 180},
      {"up, top", strela_balista, 50, 200, 50, 0, 10, 10, 5, 50, 90, 30, 360},
      // The start of a flight: the point is the muzzle.
      {"start", strela_mortar, 0, 100, 100, 0, 85, 10, 0, 0, 100, 20, 0},
  };
  for (const Case& c : cases) {
    TStrela& s = shot(c.mode, c.x0, c.y0, c.x1, c.y1, c.z_add, c.stop);
    tick = c.at;
    s.update();
    EXPECT_EQ(s.x, c.x) << c.what;
    EXPECT_EQ(s.y, c.y) << c.what;
    EXPECT_EQ(s.z, c.z) << c.what;
    if (c.smer != 0) {
      EXPECT_EQ(s.smer, c.smer) << c.what;
    }
    EXPECT_TRUE(s.valid) << c.what;
  }
}

TEST_F(Strely, FlameRisesAndSpreadsFromItsDrawnOffsets) {
  TStrela& s = shot(strela_flame, 0, 100, 100, 0, 10, 4);
  s.rozpx = 40;
  s.rozpy = -20;
  tick = 0;  // tleft 4: e = 1/16, q = 1
  s.update();
  EXPECT_EQ(s.x, 1);   // [100 - 100 + 40 / 32]: at the muzzle, spread a little
  EXPECT_EQ(s.y, 96);  // [0 + 100 - 20 / 64 - 4], j = [60 / 16]
  EXPECT_EQ(s.z, 16);
  tick = 4;  // the end: e = 1, q = 1.7^-4, lifted by 60 and spread in full
  s.update();
  EXPECT_EQ(s.x, 108);  // [100 - 100 q + 20]
  EXPECT_EQ(s.y, -53);  // [0 + 100 q - 5 - 60]
  EXPECT_EQ(s.z, -45);
  tick = 5;  // past the end the flame stays where it was, and goes
  s.update();
  EXPECT_EQ(s.x, 108);
  EXPECT_FALSE(s.valid);
}

TEST_F(Strely, SmokePuffsOnlyBetweenTheStartAndTheRocket) {
  TStrela& s = shot(strela_bazuka, 0, 0, 100, 0, 10, 10);
  tick = 3;  // tleft 7: puffs 1..3 lie on the path flown, 4..10 beyond the start
  s.update();
  for (std::int32_t k = 1; k <= kSmokePuffs; ++k) {
    const auto& p = s.obl[std::size_t(k - 1)];
    if (k <= 3) {
      EXPECT_EQ(p[0], 100 - 10 * (7 + k)) << k;
    } else {
      EXPECT_EQ(p[0], kNoPuff) << k;
      EXPECT_EQ(p[1], 0) << k;
    }
  }
  // Puff 3 lies at the muzzle under the current arc (8), its height
  // jittered by ((r - 2) * 3) div 2 with r in 0..4.
  EXPECT_GE(s.obl[2][1], -8 - 3);
  EXPECT_LE(s.obl[2][1], -8 + 3);
  // A mortar shell leaves no trail.
  TStrela& m = shot(strela_mortar, 0, 0, 100, 0, 85, 10);
  tick = 3;
  m.update();
  for (const auto& p : m.obl) EXPECT_EQ(p[0], kNoPuff);
}

TEST_F(Strely, SeenOnceItsPointLiesInASeenSectorAndStaysSeen) {
  TStrela& s = shot(strela_bazuka, 0, 0, 100, 0, 10, 10);
  druh_fogu = 0;
  struct Step {
    std::int32_t type;
    bool seen;
  };
  const Step steps[] = {{-1, false}, {0, false}, {2, false}, {1, true}, {0, true}, {-1, true}};
  for (const Step& st : steps) {
    sectors.point_type = st.type;
    ++tick;
    s.update();
    EXPECT_EQ(s.jevidet, st.seen) << st.type;
  }
  // With the fog mode 2 any sector shows it; off the sectors nothing does.
  TStrela& f = shot(strela_bazuka, 0, 0, 100, 0, 10, 10);
  druh_fogu = 2;
  sectors.point_type = -1;
  tick = 1;
  f.update();
  EXPECT_FALSE(f.jevidet);
  sectors.point_type = 0;
  f.update();
  EXPECT_TRUE(f.jevidet);
}

TEST_F(Strely, FiringPicksKindArcAndImpactByAttackType) {
  struct Case {
    std::uint8_t typ, nation;
    std::int32_t mode, z_add, effect, projektil;
  };
  const Case cases[] = {
      {typutoku_bazuka, 1, strela_bazuka, 10, 1, 0},       {typutoku_minomet, 2, strela_mortar, 85, 2, 0},
      {typutoku_raketomet, 1, strela_rocket_u, 10, 4, 3},  {typutoku_raketomet, 2, strela_rocket_a, 10, 4, 3},
      {typutoku_raketomet, 3, strela_rocket_r, 10, 4, 3},  {typutoku_multiarrow, 1, strela_balista, 10, -1, 0},
      {typutoku_flame, 1, strela_flame, 10, -1, 0},        {typutoku_SpaceShifting, 1, strela_bazuka, 10, -1, 0},
      {typutoku_TimeShifting, 1, strela_bazuka, 10, 3, 0}, {typutoku_VeverovoRocket, 1, strela_veverovka_u, 85, -1, 3},
      {typutoku_VeverovoRocket, 3, strela_veverovka_r, 85, -1, 3},
  };
  for (const Case& c : cases) {
    strely_init();
    TKQHuman* h = shooter(c.typ, c.nation, 3);
    h->hlaven_draw_x = 11;
    h->hlaven_draw_y = 22;
    h->hlaven_draw_z = 33;
    tick = 50;
    strely_jednotka_vystrelila(h, 12, X, -1, 2, Y);
    ASSERT_EQ(live(), 1) << int(c.typ);
    const TStrela& s = strely[0];
    EXPECT_EQ(s.mode, c.mode) << int(c.typ) << " nation " << int(c.nation);
    EXPECT_EQ(s.z_add, c.z_add) << int(c.typ);
    EXPECT_EQ(s.after_effect, c.effect) << int(c.typ);
    EXPECT_EQ(s.projektil, c.projektil) << int(c.typ);
    EXPECT_EQ(std::make_tuple(s.start, s.stop, s.x0, s.y0, s.z0, s.z1), std::make_tuple(50, 62, 11, 22, 33, 33));
    EXPECT_EQ(s.after_hx, c.effect == -1 ? -1 : X);
    EXPECT_GE(s.rozpx, -99);
    EXPECT_LE(s.rozpx, 99);
    world_.vacate(h->cislo);
  }
  // A rocket launcher of no known nation is a fault and fires nothing.
  strely_init();
  TKQHuman* h = shooter(typutoku_raketomet, 4);
  EXPECT_THROW(strely_jednotka_vystrelila(h, 12, X, -1, 2, Y), foundation::Exception);
  EXPECT_EQ(live(), 0);
}

TEST_F(Strely, ShotOfNoFlightLandsOnTheNextTickWithItsBlast) {
  struct Case {
    std::uint8_t typ;
    bool on_vehicle;
    std::int32_t blast;  // explosion type, 0 none
  };
  const Case cases[] = {{typutoku_bazuka, false, 2},      {typutoku_bazuka, true, 13},
                        {typutoku_minomet, false, 3},     {typutoku_minomet, true, 13},
                        {typutoku_TimeShifting, false, 9}, {typutoku_raketomet, true, 11},
                        {typutoku_multiarrow, false, 0}};
  TKQVehicle* target = tank(2);
  for (const Case& c : cases) {
    strely_init();
    sectors.clear();
    TKQHuman* h = shooter(c.typ);
    hexes[Y][X].jedn = c.on_vehicle ? target : nullptr;
    tick = 100;
    strely_jednotka_vystrelila(h, 0, X, -1, 3, Y);
    strely_tick();  // the firing tick: tleft 0, still in flight
    ASSERT_EQ(live(), 1) << int(c.typ);
    ++tick;
    strely_tick();
    EXPECT_EQ(live(), 0) << int(c.typ);
    const std::string blast = "vybuch_generuj " + std::to_string(X) + " " + std::to_string(Y) + " 3 0 " +
                              std::to_string(c.blast);
    EXPECT_EQ(sectors.count("vybuch_generuj"), c.blast != 0 ? 1u : 0u) << int(c.typ);
    if (c.blast != 0) {
      EXPECT_TRUE(sectors.has(blast)) << blast;
    }
    world_.vacate(h->cislo);
  }
}

TEST_F(Strely, LasersStartABeamOnlyWhenSeen) {
  TKQHuman* h = shooter(typutoku_laser);
  h->kdokolikvidi[ktery_fog] = 0;
  druh_fogu = 0;
  strely_jednotka_vystrelila(h, 5, X, -1, 6, Y);
  EXPECT_EQ(sectors.count("laser_new2"), 0u);
  h->kdokolikvidi[ktery_fog] = 1;
  strely_jednotka_vystrelila(h, 5, X, -1, 6, Y);
  std::int32_t nx = 0, ny = 0;
  hex_to_node_with_dir(X, Y, 6, nx, ny);
  const std::int32_t px = 14 * nx - 14, py = 12 * ny - 6 * nx - nodes[ny][nx].vyska - 6;
  // Beam of style 1 toward the hex centre, 45 above it, living twice the flight.
  EXPECT_TRUE(sectors.has("laser_new2 1 " + std::to_string(px) + " " + std::to_string(py - 45) + " 1 10 77"))
      << sectors.calls.back();
  EXPECT_EQ(live(), 0);
}

TEST_F(Strely, TheShotAfterThirtyThousandIsNotShown) {
  TKQHuman* h = shooter(typutoku_bazuka);
  for (TStrela& s : strely) s.valid = true;
  EXPECT_EQ(find_empty_slot(), -1);
  EXPECT_EQ(strely_load_getfree(), nullptr);
  // With the checks on a full table is a fault; without, the shot is dropped.
  EXPECT_THROW(strely_jednotka_vystrelila(h, 5, X, -1, 6, Y), foundation::Exception);
  foundation::assertions_enabled = false;
  strely_jednotka_vystrelila(h, 5, X, -1, 6, Y);
  foundation::assertions_enabled = true;
  EXPECT_EQ(live(), kMaxStrely);
  strely[29999].valid = false;
  strely_jednotka_vystrelila(h, 5, X, -1, 6, Y);
  EXPECT_EQ(live(), kMaxStrely);
  EXPECT_EQ(strely[29999].owner, 1);
}

}  // namespace
