// Vehicles: poses, picture choice, attachment points, behemoths, faults,
// and a golden frame of vehicles of several chassis on a slope.  The sets
// are the test's own (drawing/tests/objdraw_fixture.h), with points.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=VehicleDraw.Golden*
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_objdraw_auto.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "simulation/unewcin_auto.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/golden_image.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"

namespace drawing {
namespace {

namespace pic = pictures;
using namespace objdraw_testing;

struct P3 {
  std::int16_t x, y, z;
};

// Extra data: the pair (0, 0), then the triples.
Bytes points(const std::vector<P3>& triples) {
  // Each number is stored low byte first, so a triple takes six bytes and nine triples make 4 + 54
  // = 58. The cast to unsigned gives negative values their two's complement bytes: -9 is 0xFFF7
  // and is written as F7 FF.
  Bytes b(4, 0);
  for (const P3& t : triples)
    for (std::int16_t v : {t.x, t.y, t.z}) {
      b.push_back(std::uint8_t(v & 0xFF));
      b.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
  return b;
}

// Head, weapon, wheels 1..6, control.
const std::vector<P3> kChassisPoints = {{0, -9, 4},  {2, -10, 5}, {-7, -1, 1}, {7, -1, 1}, {-7, 3, 2},
                                        {7, 3, 2},   {-7, 6, 3},  {7, 6, 3},   {4, -7, 3}};
// The wheel's own point is subtracted from the chassis point: (-7, -1, 1) less (0, -2, 1) puts the
// first wheel at x - 7, y + 1 with nothing added to the chassis z.
const P3 kHub = {0, -2, 1};

class VehicleDraw : public ObjScene {
 protected:
  VehicleDraw() {
    // The constructor overwrites chassis and wheel definitions in a global table, so the whole
    // table is copied first and restored in the destructor.
    saved_ = world::defvehicles;
    // Of the 72 pictures 36 are level directions, then come 18 for positive and 18 for negative
    // tilt. The antenna and head sets have just the 36 directions.
    chassis_ = make_set('Z', 72, 18, 10, 40, points(kChassisPoints));
    shadow_ = make_set('S', 72, 20, 6);
    wheel_ = make_set('Z', 216, 4, 4, 1, points({kHub}));
    engine_ = make_set('Z', 72, 6, 4, 120);
    antenna_ = make_set('Z', 36, 2, 8, 200);
    head_ = make_set('Z', 36, 4, 4, 160);
    for (int c = 1; c <= 4; ++c) {
      pic::pg_npodv[c] = chassis_.get();
      pic::pg_npodv_stin[c] = shadow_.get();
      for (int e = 1; e <= 3; ++e) pic::pg_motory[c][e] = engine_.get();
      for (int k = 1; k <= 3; ++k) pic::pg_rizeni[c][k] = antenna_.get();
      world::tdefchassis& d = world::defvehicles.chassis[c];
      d = {};
      // Chassis 3 has no wheels and chassis 2 takes wheel kind 2. The other two have four wheels
      // of kind 1, so the last two wheel points stay unused.
      d.nwheels = c == 3 ? 0 : 4;
      for (int i = 1; i <= 4; ++i) d.wheels[i] = std::uint8_t(c == 2 ? 2 : 1);
      for (int e = 1; e <= 3; ++e) d.anim_engine[e] = 1, d.anim_speed_engine[e] = 1;
      for (int k = 1; k <= 5; ++k) d.anim_control[k] = 35, d.anim_speed_control[k] = 2;
    }
    for (int k = 1; k <= 2; ++k) {
      pic::pg_kola[k] = wheel_.get();
      pic::pp_kola[k] = &wheel_pal_;
      world::defvehicles.wheels[k].wheeltype = k;  // 1 wheel, 2 track
    }
    pic::pg_hlavy[1][1] = head_.get();
    objdraw_auto_start();
    // Done after the start call so that the zeros stand: no wheel is shifted and no tilt bumped
    // unless a test writes an entry itself.
    rndtab_kolecka.fill(0);
  }
  ~VehicleDraw() override {
    // draw() gives each vehicle its picture list; the drawing's retire step frees them in a game.
    for (std::int32_t n = 1; n <= world::njednotek; ++n)
      if (world::TKQUnit* u = world::unit_by_number(n)) {
        // draw() allocates only draw_rp, so that is the one pointer to free for each unit.
        delete u->draw_rp;
        u->draw_rp = nullptr;
      }
    for (int c = 1; c <= 4; ++c) {
      pic::pg_npodv[c] = pic::pg_npodv_stin[c] = nullptr;
      for (int e = 1; e <= 3; ++e) pic::pg_motory[c][e] = nullptr;
      for (int k = 1; k <= 3; ++k) pic::pg_rizeni[c][k] = nullptr;
    }
    for (int k = 1; k <= 2; ++k) pic::pg_kola[k] = nullptr, pic::pp_kola[k] = nullptr;
    pic::pg_hlavy[1][1] = nullptr;
    world::defvehicles = saved_;
  }

  // A standing vehicle of the chassis on (x, y) facing smer, its step set up.
  world::TKQVehicle* vehicle(std::int32_t x, std::int32_t y, std::uint8_t chassis, std::uint8_t smer,
                             std::uint8_t movement = 2) {
    world::TKQVehicle* v = world_.vehicle(1, x, y, 0, smer);
    v->podvozek = chassis;
    v->typ_pohybu = movement;
    v->velikost = 3;
    v->podvpal = &body_pal_;
    v->motorpal = &engine_pal_;
    v->rizenipal = &engine_pal_;
    v->activity = 0;
    // The step is set up last, when the fields above are in place. Tests then read b_x, b_y and
    // b_nakl from the vehicle, or overwrite them to force a pose.
    v->novacinnost = true;
    simulation::draw_autonewcin(*v);
    return v;
  }
  // The vehicle's pictures for this frame.
  static std::vector<Item> draw(world::TKQVehicle& v) {
    // The list is created once and emptied on every call, so the result holds this frame alone.
    // The vehicle type picks the drawing function, so a test has to set typ_vozidla before it
    // draws.
    if (v.draw_rp == nullptr) v.draw_rp = new pic::TRegPic(&v, "auto");
    v.draw_rp->clear_list();
    if (v.typ_vozidla == world::typvozidla_behemoth)
      predraw_behemoth_(v);
    else
      predraw_auto_(v);
    return items(*v.draw_rp);
  }
  static std::vector<std::int32_t> pids_of(const std::vector<Item>& v, const pic::TPicSet* set) {
    std::vector<std::int32_t> out;
    for (const Item& i : v)
      if (i.set == set) out.push_back(i.pid);
    return out;
  }

  world::tdefvehicles saved_;
  std::unique_ptr<pic::TPicSet> chassis_, shadow_, wheel_, engine_, antenna_, head_;
  pic::tpal body_pal_ = palette(0x2104), wheel_pal_ = palette(0x0841), engine_pal_ = palette(0x4208);
};

TEST(VehiclePictures, ChassisPictureByDirectionAndTilt) {
  struct Case {
    std::int32_t ss, n, picture;
  };
  // Level pictures are ss + 1. Tilted ones exist for every sixth direction: 36 + 6 * (n - 1) + ss
  // / 6 + 1, so ss 30 with tilt 3 gives 36 + 12 + 5 + 1 = 54. Negative tilts start 18 later, which
  // makes ss 12 with tilt -3 picture 69. Direction 7 falls back to level.
  const Case cases[] = {{0, 0, 1},   {35, 0, 36}, {6, 1, 38},  {0, 3, 49},
                        {30, 3, 54}, {0, -1, 55}, {12, -3, 69}, {7, 2, 8}};  // 7: no tilt rows
  for (const Case& c : cases) EXPECT_EQ(chassis_picture(c.ss, c.n), c.picture) << c.ss << " tilt " << c.n;
}

TEST(VehiclePictures, AntennaTurnsAndStopsWithoutItsRemoteDriver) {
  struct Case {
    std::int32_t q, speed, ss;
    bool works;
    std::int32_t picture;
  };
  // The picture is 36 - (q / speed + ss) % 36: q 70 at speed 2 gives 36 - 35 = 1. Speed 0 counts
  // as 1 instead of dividing by zero, and an antenna that doesn't work stays on picture 1 whatever
  // the rest is.
  const Case cases[] = {{0, 1, 0, true, 36}, {0, 1, 1, true, 35}, {35, 1, 0, true, 1},
                        {70, 2, 0, true, 1}, {5, 1, 7, false, 1}, {3, 0, 0, true, 33}};
  for (const Case& c : cases)
    EXPECT_EQ(antenna_picture(c.q, c.speed, c.ss, c.works), c.picture) << c.q << "/" << c.speed << " ss " << c.ss;
}

TEST(VehiclePictures, RollingAndHovering) {
  EXPECT_EQ(rolling_phase(2, 1, 9, 3), 1);
  EXPECT_EQ(rolling_phase(5, 1, 9, 3), 1) << "backwards: 2 - 1";
  EXPECT_EQ(rolling_phase(5, 2, 9, 3), 0);
  EXPECT_EQ(rolling_phase(25, 1, 9, 3), 0) << "27 / 9 = 3";
  EXPECT_EQ(rolling_phase(25, 1, 9, 4), 1) << "36 / 9 = 4";
  EXPECT_EQ(rolling_phase(19, 5, 9, 3), 0);
  EXPECT_EQ(hover_height(0, 20, 0, 0), 18);
  // Both heights fit a climb of 16: phase 4 of 8 has reached half, 8, and a landing at phase 2 of
  // 8 still has three quarters left, 12.
  EXPECT_EQ(hover_height(12, 0, 4, 8), 8) << "lifting off";
  EXPECT_EQ(hover_height(13, 1, 2, 8), 12) << "landing";
  EXPECT_EQ(hover_height(2, 0, 2, 8), 0);
}

TEST_F(VehicleDraw, TurnFrom5To0PassesThrough30To35) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 5);
  v->activity = 8;
  v->b_s = 5;
  v->e_s = 0;
  v->nfazi = 12;
  std::vector<std::int32_t> path;
  // Directions 0 to 5 are multiples of 6 on the 36-step circle. The turn goes the short way
  // through 36: 30 + 6 * faze / 12 gives 31 at phase 3, and 36 at phase 12 wraps to 0.
  for (v->faze = 1; v->faze <= 12; ++v->faze) path.push_back(auto_pose(*v).ss);
  EXPECT_EQ(path, (std::vector<std::int32_t>{30, 31, 31, 32, 32, 33, 33, 34, 34, 35, 35, 0}));
  v->b_s = 0;
  v->e_s = 5;
  path.clear();
  for (v->faze = 2; v->faze <= 12; v->faze += 2) path.push_back(auto_pose(*v).ss);
  EXPECT_EQ(path, (std::vector<std::int32_t>{35, 34, 33, 32, 31, 30}));
  v->b_s = 5;
  v->e_s = 0;
  v->faze = 3;
  // The head gets 30 + 12 * 3 / 12 = 33, where the body is still at 31. It finishes at phase 6, so
  // phase 7 must hold it at 0 and not turn it further.
  EXPECT_EQ(auto_pose(*v).head_ss, 33) << "the head turns twice as fast";
  v->faze = 7;
  EXPECT_EQ(auto_pose(*v).head_ss, 0);
  v->faze = 0;
  EXPECT_FALSE(auto_pose(*v).drawn) << "an activity at phase 0 draws nothing";
  v->faze = 20;
  EXPECT_EQ(auto_pose(*v).ss, 0) << "a phase past the end is cut";
}

TEST_F(VehicleDraw, BulldozerStopsHalfWayAndComesBack) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 1);
  v->b_x = 100, v->b_y = 40, v->e_x = 140, v->e_y = 80;
  v->nfazi = 10;
  struct Case {
    std::uint8_t attack;
    std::int32_t activity, faze, x;
  };
  // Attack 12 covers half the way in activity 39: phase 5 of 10 gives 100 + 10 = 110 and phase 10
  // stops at 120. Activity 40 goes on from there, 120 + 2 = 122, and ends at 140. Attack 3 covers
  // the full distance in activity 39.
  const Case cases[] = {{12, 39, 5, 110}, {12, 39, 10, 120}, {12, 40, 1, 122},
                        {12, 40, 10, 140}, {3, 39, 10, 140}, {3, 39, 5, 120}};
  for (const Case& c : cases) {
    v->typ_utoku = c.attack;
    v->activity = c.activity;
    v->faze = c.faze;
    const TAutoPose p = auto_pose(*v);
    EXPECT_EQ(p.x, c.x) << "attack " << int(c.attack) << " activity " << c.activity << " faze " << c.faze;
    // Both axes run 40 units, so x and y must have moved by the same amount in every case.
    EXPECT_EQ(p.y - 40, p.x - 100);
  }
}

TEST_F(VehicleDraw, TiltDuringAStepAndOnlyInHexDirections) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 1);
  v->activity = 2;
  // A step from level to tilt 2 in nine phases: at phase 6 t is 2, so nakl is 1 and t2 has reached
  // 2. At phase 9 t is 3 and both end on 2.
  v->b_nakl = 0;
  v->e_nakl = 2;
  v->nfazi = 9;
  struct Case {
    std::int32_t faze, nakl, t2;
  };
  // t = 3 * faze div 9; draw_nakl lags one behind, t2 stops at e_nakl.
  for (const Case& c : {Case{1, 0, 0}, Case{3, 0, 1}, Case{6, 1, 2}, Case{9, 2, 2}}) {
    v->faze = c.faze;
    const TAutoPose p = auto_pose(*v);
    EXPECT_EQ(p.nakl, c.nakl) << c.faze;
    EXPECT_EQ(p.t2, c.t2) << c.faze;
  }
}

TEST_F(VehicleDraw, PartsSitOnTheChassisPoints) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 1);
  world::TKQHuman* driver = world_.human(1, 9, 9);
  // The driver's two values select pg_hlavy[1][1], the one head set the fixture installs.
  driver->pohlavi = 1;
  driver->chlavy = 1;
  v->controler = world::controler_human;
  v->driver = driver;
  const std::vector<Item> it = draw(*v);
  const std::int32_t x = v->b_x, y = v->b_y, p = 7;  // smer 1: drawing direction 6, level
  // The order of the list is checked too, from shadow to antenna. A part's z is the chassis's 34
  // plus that of its point: head 34 + 4 = 38, antenna 34 + 3 = 37, second pair of wheels 34 + 2 -
  // 1 = 35.
  const std::vector<Item> want = {
      {x, y, 36, shadow_.get(), p, nullptr},
      {x - 7, y + 1, 34, wheel_.get(), 7, &wheel_pal_},  // wheel point less the hub
      {x + 7, y + 1, 34, wheel_.get(), 7, &wheel_pal_},
      {x - 7, y + 5, 35, wheel_.get(), 7, &wheel_pal_},
      {x + 7, y + 5, 35, wheel_.get(), 7, &wheel_pal_},
      {x, y, 34, chassis_.get(), p, &body_pal_},
      {x, y - 9, 38, head_.get(), 7, nullptr},
      {x, y, 34, engine_.get(), p, &engine_pal_},
      {x + 4, y - 7, 37, antenna_.get(), antenna_picture(v->cislo + 1, 2, 6, true), &engine_pal_},
  };
  EXPECT_EQ(it, want);
  // The muzzle comes from the second chassis point (2, -10, 5), so its z is 34 + 5 = 39.
  EXPECT_EQ((std::array<std::int32_t, 3>{v->hlaven_draw_x, v->hlaven_draw_y, v->hlaven_draw_z}),
            (std::array<std::int32_t, 3>{x + 2, y - 10, 39}));
}

TEST_F(VehicleDraw, RemoteVehicleWithoutItsDriverShowsAntennaPicture1) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 2);
  v->controler = world::controler_radar;
  v->Remote_driver = nullptr;
  // Steps of 7 ticks would show a turning antenna in several positions; here it must stay on
  // picture 1 at each of them.
  for (simulation::tick = 0; simulation::tick < 40; simulation::tick += 7)
    EXPECT_EQ(pids_of(draw(*v), antenna_.get()), std::vector<std::int32_t>{1});
}

TEST_F(VehicleDraw, WheeledVehicleOnFlatGroundBumpsItsTiltByTheWheelTable) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 2, /*movement=*/1);
  // anim_kola is the index into this table. The bump turns the level picture 13 into
  // chassis_picture(12, 1) = 36 + 2 + 1 = 39, and entry 6, still zero, brings 13 back.
  rndtab_kolecka[5] = 0x40 | 0x01;  // bump, and wheel 1 one pixel down
  v->anim_kola = 5;
  std::vector<Item> it = draw(*v);
  EXPECT_EQ(v->draw_nakl, 1);
  EXPECT_EQ(pids_of(it, chassis_.get()), std::vector<std::int32_t>{chassis_picture(12, 1)});
  v->anim_kola = 6;
  it = draw(*v);
  EXPECT_EQ(v->draw_nakl, 0);
  EXPECT_EQ(pids_of(it, chassis_.get()), std::vector<std::int32_t>{13});
  // Tracks do not bump the tilt.
  v->typ_pohybu = 2;
  v->anim_kola = 5;
  draw(*v);
  EXPECT_EQ(v->draw_nakl, 0);
}

TEST_F(VehicleDraw, BehemothCarriesItsWeaponUnits) {
  world::TKQVehicle* b = vehicle(10, 10, 4, 3, 8);
  b->typ_vozidla = world::typvozidla_behemoth;
  for (int i = 1; i <= 9; ++i) {
    // Unit 9 would get (18 + 27) % 36 = 9 if it were handled like the others, so the 0 expected
    // below proves it is left out.
    b->BehemothWeapons[i] = world_.vehicle(1, 0, 0);
    b->BehemothWeapons[i]->WeaponDirection = std::int8_t(i == 2 ? -20 : 3 * i);
  }
  const std::vector<Item> it = draw(*b);
  std::int32_t x = 0, y = 0;
  pic::hex_coordinates(10, 10, x, y);
  // A behemoth has just a shadow and a body, without wheels or engine. The body floats 5 above the
  // ground while the shadow stays on the hex point.
  EXPECT_EQ(it, (std::vector<Item>{{x, y, 34, shadow_.get(), 19, nullptr}, {x, y - 5, 37, chassis_.get(), 19, &body_pal_}}));
  EXPECT_EQ(b->BehemothWeapons[1]->draw_ss, 21);
  EXPECT_EQ(b->BehemothWeapons[2]->draw_ss, 34) << "18 - 20 turned into 0..35";
  EXPECT_EQ(b->BehemothWeapons[9]->draw_ss, 0) << "unit 9 is not drawn";
  // The muzzle is taken from the first chassis point (0, -9), on top of the lift of 5.
  EXPECT_EQ((std::array<std::int32_t, 2>{b->hlaven_draw_x, b->hlaven_draw_y}),
            (std::array<std::int32_t, 2>{x, y - 5 - 9}));
  b->activity = 57;  // rising
  b->nfazi = 10;
  // Phase 4 of 10 gives 5 * 4 / 10 = 2 of the full lift. Start and end are set equal so that
  // nothing else moves the body.
  b->faze = 4;
  b->b_x = b->e_x = x;
  b->b_y = b->e_y = y;
  b->b_s = b->e_s = 3;
  EXPECT_EQ(draw(*b)[1].y, y - 2);
}

TEST_F(VehicleDraw, UnknownEngineKindFailsTheCheckAndNoFrameIsReadPastItsSet) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 1);
  world::defvehicles.chassis[1].anim_engine[v->motor] = 7;
  // A plain try block is used because the message has to be read as well; ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    draw(*v);
    ADD_FAILURE() << "no check";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("anim_engine 7 (U_objdraw_auto"), std::string::npos) << e.what();
  }
  v->motor = 4;
  EXPECT_THROW(draw(*v), foundation::Exception) << "engine outside 1..3";

  // From here on the faults go to a log instead of being thrown. The temporary game folder has to
  // exist before PDebugInit, since the log is read back from its debug folder.
  zarn_testing::ScopedGameDir dir("zarn_objdraw_auto_");
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  foundation::assertions_enabled = false;
  EXPECT_TRUE(pids_of(draw(*v), engine_.get()).empty());
  v->motor = 2;
  EXPECT_TRUE(pids_of(draw(*v), engine_.get()).empty()) << "unknown kind: no engine";
  // An engine set too short for a tilted chassis picture.
  world::defvehicles.chassis[1].anim_engine[2] = 1;
  // The vehicle has tilt 1 and direction 6, which asks for picture 38. The set ends at 36, so the
  // engine is dropped and the fault logged. The log counts from 0, hence its 37.
  auto short_engine = make_set('Z', 36, 6, 4, 120);
  pic::pg_motory[1][2] = short_engine.get();
  v->b_nakl = 1;
  EXPECT_TRUE(pids_of(draw(*v), short_engine.get()).empty());
  // These switches are global, so they are reset once the faults are recorded.
  foundation::assertions_enabled = true;
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  const std::string log =
      zarn_testing::read_file(dir.path() / "debug" / ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("test Z pic:37 mimo sadu (36)"), std::string::npos) << log;
  foundation::PDebugDone();
}

TEST_F(VehicleDraw, MissingPointsAreLoggedAndDrawingGoesOn) {
  world::TKQVehicle* v = vehicle(8, 8, 1, 1);
  // A wheel point of all zeros counts as missing. It is logged, but the four wheels are still
  // placed.
  auto bare = make_set('Z', 216, 4, 4, 1, points({{0, 0, 0}}));
  pic::pg_kola[1] = bare.get();
  zarn_testing::ScopedGameDir dir("zarn_objdraw_auto_");
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  EXPECT_EQ(pids_of(draw(*v), bare.get()).size(), 4u);
  // This set has no extra data at all. Without chassis points not even the shadow, which needs
  // none, is drawn.
  auto pointless = make_set('Z', 72, 18, 10, 40);
  pic::pg_npodv[1] = pointless.get();
  EXPECT_TRUE(draw(*v).empty()) << "a chassis without points draws nothing";
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  const std::string log =
      zarn_testing::read_file(dir.path() / "debug" / ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("kulicka kolecka: test Z pic:6"), std::string::npos) << log;
  foundation::PDebugDone();
}

// Vehicles of four chassis (wheels, tracks, hover, behemoth) standing on a
// slope that rises to the east, facing each hex direction.
TEST_F(VehicleDraw, GoldenVehiclesOnASlope) {
  // The height grows by 2 per column, so vehicles facing up and down the slope get tilts of
  // opposite sign.
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 24; ++x)
      if (world::valid_hex(x, y)) world::hexes[y][x].vyska2 = std::uint8_t(2 * x);
  std::vector<world::TKQVehicle*> all;
  for (std::uint8_t d = 0; d < 6; ++d) {
    all.push_back(vehicle(3 + 2 * d, 3, 1, d, 1));
    all.push_back(vehicle(4 + 2 * d, 6, 2, d, 2));
    world::TKQVehicle* hover = vehicle(5 + 2 * d, 9, 3, d, 7);
    hover->stav3 = 10 * d;
    all.push_back(hover);
  }
  world::TKQVehicle* b = vehicle(10, 12, 4, 2, 8);
  b->typ_vozidla = world::typvozidla_behemoth;
  for (int i = 1; i <= 9; ++i) b->BehemothWeapons[i] = world_.vehicle(1, 0, 0);
  all.push_back(b);
  // Vehicles higher on the screen are drawn first, so that the nearer ones come later in the fixed
  // drawing order.
  std::sort(all.begin(), all.end(), [](auto* l, auto* r) { return l->b_y < r->b_y; });

  constexpr std::int32_t kW = 320, kH = 200;
  world::mvr.x = 20;
  world::mvr.y = 30;
  pic::player layer = pic::create_zlayer(kW, kH, "vehicles");
  pic::clear_layer_zbuffer(layer, 0);
  // The 8-pixel chequered ground makes shadows and the edges of the pictures visible in the
  // reference.
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x)
      layer->line(y)[x] = ((x / 8 + y / 8) & 1) ? foundation::rgb_to_hicolor(70, 120, 60)
                                                : foundation::rgb_to_hicolor(90, 140, 70);
  for (world::TKQVehicle* v : all) {
    draw(*v);
    v->draw_rp->draw(layer);
  }
  // Both signs of tilt must occur, otherwise the picture could match without covering the tilted
  // chassis rows.
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto* v) { return v->b_nakl > 0; }));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto* v) { return v->b_nakl < 0; }));
  // The layer's pitch is in bytes while match_golden counts 16-bit pixels, hence the halving. The
  // layer may be released only afterwards, as line(0) points into it.
  EXPECT_EQ(zarn_testing::match_golden("vehicles_on_slope", layer->line(0), kW, kH, layer->pitch / 2), "");
  pic::kill_layer(layer);
}

}  // namespace
}  // namespace drawing
