// Weapons, shot flashes and buildings: the recoil table, the flash phases,
// the building phase choice, the effect styles, the bunker gunners' places,
// attachment points and golden frames of buildings drawn alone.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=BuildingDraw*
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_objdraw_budova.h"
#include "drawing/u_objdraw_zbran.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "pictures/u_layer.h"
#include "pictures/ugr.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "testing/golden_image.h"
#include "testing/files.h"
#include "world/bldanim.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"

namespace drawing {
namespace {

namespace pic = pictures;
using namespace objdraw_testing;

// The rows are indexed by recoil distance, the columns by the 36 weapon directions. Column 0
// stands at 30 degrees, whose sine is 0.5, and the expected dx of 0 pins that half to come out as
// 0, not 1. Column 33 reaches 360 degrees and wraps to the plain (0, 1).
TEST(WeaponDraw, RecoilTable) {
  struct Case {
    int j, dx, dy;
  };
  // a = (j + 3) * 10 degrees; dx = -round(sin a), dy = round(cos a).
  for (const Case c : {Case{0, 0, 1}, Case{6, -1, 0}, Case{15, 0, -1}, Case{24, 1, 0}, Case{33, 0, 1},
                       Case{1, -1, 1}, Case{10, -1, -1}}) {
    EXPECT_EQ(zaskubxy[1][c.j].dx, c.dx) << c.j;
    EXPECT_EQ(zaskubxy[1][c.j].dy, c.dy) << c.j;
  }
  // Row 2 doubles the distance: at 90 and 180 degrees, where row 1 gives -1, it has to give -2.
  EXPECT_EQ(zaskubxy[2][6].dx, -2);
  EXPECT_EQ(zaskubxy[2][15].dy, -2);
}

// The result is a picture number in a flash set of three blocks of 36 directions, so d + 1, d + 37
// and d + 73 are the same direction in the first, second and third block. A result of 0 means that
// no flash is drawn.
TEST(WeaponDraw, FlashPhases) {
  struct Case {
    int type, phase, tick, want;
  };
  const int d = 5;
  // Type 1 also depends on the tick: phase 1 shows at tick 2 and is dark at tick 4. Type 2 ignores
  // it here and walks the blocks by phase: 1 and 3 second, 4 and 6 first, 7 and 9 second, 10
  // third, 13 nothing. Types 3 and 5 are checked with negative phases. Type 6 returns the phase
  // itself, 4 for phase 4, whatever the direction. The unlisted type 9 gives 0.
  for (const Case c : {Case{0, 1, 0, 0},       Case{1, 1, 2, d + 1},    Case{1, 1, 4, 0},      Case{1, 0, 2, 0},
                       Case{1, 3, 3, d + 1},   Case{2, 1, 0, d + 37},   Case{2, 3, 0, d + 37}, Case{2, 4, 0, d + 1},
                       Case{2, 6, 0, d + 1},   Case{2, 7, 0, d + 37},   Case{2, 9, 0, d + 37}, Case{2, 10, 0, d + 73},
                       Case{4, 12, 0, d + 73}, Case{2, 13, 0, 0},       Case{2, 0, 0, 0},      Case{3, -29, 0, d + 1},
                       Case{3, -27, 0, 0},     Case{5, -10, 0, d + 1},  Case{5, -7, 0, 0},     Case{6, 4, 0, 4},
                       Case{6, 7, 0, 0},       Case{9, 1, 0, 0}})
    EXPECT_EQ(vystrel_picture(c.type, d, c.phase, c.tick), c.want) << c.type << " phase " << c.phase;
}

// A set of n Z frames whose frames carry the points given (pair first).
std::unique_ptr<pic::TPicSet> set_with_points(int n, const std::vector<std::int16_t>& points) {
  auto s = make_set('Z', n, 4, 4);
  // Pictures count from 1, so the loop runs to n inclusive and writes pics_list[k]. The value 20 +
  // k is cut to a byte and wraps to 0 at k = 236, which the 300-picture set reaches; the test
  // using that set compares picture numbers and positions, not pixels.
  for (int k = 1; k <= n; ++k) {
    pic::TGmFrame g;
    g.dx = g.dy = 4;
    g.ox = -2;
    g.oy = -4;
    g.data = z_stream(4, 4, std::uint8_t(20 + k), 0);
    for (std::int16_t v : points) {
      // Points are stored as signed 16-bit values, low byte first: -4 is 0xFFFC and goes in as FC,
      // FF. The list starts with a pair, and the x, y, z triples come after it, so a wrong length
      // shifts the points behind it.
      g.spec.push_back(std::uint8_t(v & 0xFF));
      g.spec.push_back(std::uint8_t((v >> 8) & 0xFF));
    }
    s->pics_list[std::size_t(k)]->readpic(g, false);
  }
  return s;
}

// A set of n opaque A frames (no palette) of dx x dy pixels, frame k of
// colour `colour` + 0x0841 k, each with the points given.
std::unique_ptr<pic::TPicSet> a_set(int n, std::uint16_t dx, std::uint16_t dy, std::uint16_t colour,
                                    const std::vector<std::int16_t>& points = {}) {
  auto s = make_set('A', n, dx, dy);
  for (int k = 1; k <= n; ++k) {
    pic::TGmFrame g;
    g.dx = dx;
    g.dy = dy;
    // The offsets put the drawing point at the middle of the bottom edge: a 6 x 8 frame gets (-3,
    // -8), and an odd width of 5 rounds to -2.
    g.ox = std::int16_t(-(dx / 2));
    g.oy = std::int16_t(-dy);
    // The colour is offset from the first frame on, and the sum is cut to 16 bits. For the flashes
    // built on 0xF800, frame 1 comes out as 0x0041, so the golden picture depends on this wrap.
    const std::uint16_t c = std::uint16_t(colour + 0x0841 * k);
    // A pixel takes three bytes, 0x88 and then the colour with its low byte first, so a 6 x 8
    // frame holds 144 bytes.
    for (int i = 0; i < dx * dy; ++i) g.data.insert(g.data.end(), {0x88, std::uint8_t(c & 0xFF), std::uint8_t(c >> 8)});
    for (std::int16_t v : points) {
      g.spec.push_back(std::uint8_t(v & 0xFF));
      g.spec.push_back(std::uint8_t((v >> 8) & 0xFF));
    }
    s->pics_list[std::size_t(k)]->readpic(g, false);
  }
  return s;
}

// Lends weapon slot 150 to a test and puts the shared tables back afterwards. The picture tables
// hold plain pointers to sets owned by the test body, and those sets are already destroyed when
// the destructor runs, so it may clear the entries but must not read through them.
class WeaponScene : public ObjScene {
 protected:
  WeaponScene() {
    saved_ = world::defvehicles.weapons[kWeapon];
    // The slot is emptied after it was saved, so a test sets just the fields it needs and real
    // weapon data cannot leak in.
    world::defvehicles.weapons[kWeapon] = {};
    // The draw tick is shared by the whole program, so it is set to a known value before a scene
    // draws.
    pic::DrawTick = 0;
  }
  ~WeaponScene() override {
    world::defvehicles.weapons[kWeapon] = saved_;
    pic::pg_zbrane[kWeapon] = nullptr;
    pic::pg_vystrely[1] = nullptr;
  }
  world::tdefweapon& weapon() { return world::defvehicles.weapons[kWeapon]; }
  static constexpr int kWeapon = 150;
  world::tdefweapon saved_;
};

TEST_F(WeaponScene, RecoilFlashesAndMuzzle) {
  // After the leading pair come two muzzle points, (3, -4, 5) and (-3, 4, 5), matching the
  // anim_count of 2 set below.
  auto guns = set_with_points(36, {0, 0, 3, -4, 5, -3, 4, 5});
  auto flashes = make_set('Z', 108, 2, 2);
  pic::pg_zbrane[kWeapon] = guns.get();
  pic::pg_vystrely[1] = flashes.get();
  weapon().rotate_type = 4;
  weapon().canattack = true;
  weapon().attack.anim_count = 2;
  weapon().attack.anim_type = 2;
  weapon().attack.anim_file = 1;
  world::TKQBuilding* b = world_.building(1, 1);
  b->zbran_smer = 6;
  b->faze_strelby = 1;
  pic::TRegPic rp("w");
  kresli_zbran_univ_(rp, 100, 50, 40, *b, kWeapon, 0, 1, nullptr, 0);
  // weapon moved by the recoil of direction 6 (-1, 0); flashes at both muzzle points, direction + 37
  EXPECT_EQ(items(rp), (std::vector<Item>{{99, 50, 40, guns.get(), 7, nullptr},
                                          {103, 46, -45, flashes.get(), 43, nullptr},
                                          {97, 54, -45, flashes.get(), 43, nullptr}}));
  // The first muzzle point is also left in the building, again without the recoil. Here the height
  // stays positive, 45, unlike the negated depth of the drawn flash.
  EXPECT_EQ(b->hlaven_draw_x, 103);
  EXPECT_EQ(b->hlaven_draw_y, 46);
  EXPECT_EQ(b->hlaven_draw_z, 45);

  // a picture without point data: the muzzle at the drawing position, no flash offset
  auto bare = make_set('Z', 36, 4, 4);
  pic::pg_zbrane[kWeapon] = bare.get();
  // Phase 0 means neither recoil nor flash, so the weapon is back at x 100 and is the sole item.
  // The muzzle position is written all the same: 100 and 40 have to replace the 103 and 45 left by
  // the call above.
  b->faze_strelby = 0;
  pic::TRegPic rp2("w");
  kresli_zbran_univ_(rp2, 100, 50, 40, *b, kWeapon, 0, 1, nullptr, 0);
  EXPECT_EQ(items(rp2), (std::vector<Item>{{100, 50, 40, bare.get(), 7, nullptr}}));
  EXPECT_EQ(b->hlaven_draw_x, 100);
  EXPECT_EQ(b->hlaven_draw_z, 40);
}

TEST_F(WeaponScene, RotationTypesTiltAndSixBarrels) {
  // The six muzzle points differ just in x, 1 to 6, so the x of a flash tells which point was
  // used. The set needs far more than 36 pictures because the tilted case below reaches 4 + 73 +
  // 72 = 149.
  auto guns = set_with_points(300, {0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
  pic::pg_zbrane[kWeapon] = guns.get();
  world::TKQVehicle* v = world_.vehicle(1, 3, 3, 0);
  v->zbran_smer = 4;
  // rotation type 3 on a chassis tilted in hex direction 2 at level 3 (body 51): g + 73 + 72
  weapon().rotate_type = 3;
  pic::TRegPic rp("w");
  kresli_zbran_univ_(rp, 0, 0, 0, *v, kWeapon, 1, 51, nullptr, 0);
  ASSERT_EQ(rp.pic_count(), 1);
  EXPECT_EQ(rp.item(0).pid, 4 + 73 + 72);
  // rotation type 7 of a vehicle whose driver left stays at picture 1
  weapon().rotate_type = 7;
  v->controler = world::controler_human;
  v->driver = nullptr;
  // With zbran_smer still 4 and the tick at 17, the expected picture 1 shows that neither of them
  // turns the weapon once the driver is gone.
  simulation::tick = 17;
  pic::TRegPic rp7("w");
  kresli_zbran_univ_(rp7, 0, 0, 0, *v, kWeapon, 1, 1, nullptr, 0);
  EXPECT_EQ(rp7.item(0).pid, 1);
  // discharge type 3: the flash moves over six muzzle points every two ticks
  auto flashes = make_set('Z', 108, 2, 2);
  pic::pg_vystrely[1] = flashes.get();
  weapon().rotate_type = 2;
  weapon().discharge_type = 3;
  weapon().canattack = true;
  weapon().attack = {};
  weapon().attack.anim_count = 1;
  weapon().attack.anim_type = 6;
  weapon().attack.anim_file = 1;
  v->faze_strelby = 2;
  std::vector<std::int32_t> xs;
  // The point index is (tick / 2) mod 6: tick 0 uses point 1, tick 10 point 6, and tick 12, the
  // seventh sample, has to be back at point 1. Item 0 is the weapon, so the flash is item 1.
  for (int t = 0; t < 14; t += 2) {
    simulation::tick = t;
    pic::TRegPic r("w");
    kresli_zbran_univ_(r, 0, 0, 0, *v, kWeapon, 1, 1, nullptr, 0);
    ASSERT_EQ(r.pic_count(), 2);
    xs.push_back(r.item(1).x);
  }
  EXPECT_EQ(xs, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 1}));
}

// A barrel without a point must not lose its flash or stop the drawing. It falls back to the
// drawing point and leaves an entry in the log, which the test reads from a folder of its own.
TEST_F(WeaponScene, MissingAttachmentPointsLogOnGraphicsChannel) {
  namespace fs = std::filesystem;
  const std::string saved_dir = platform::game_dir();
  const zarn_testing::TempFolder dir("zarn_zbran_log_");
  // The game folder has to be switched before the log is set up, as the log files are then looked
  // for under its debug folder. Forced flushing lets the test read the file while the log is still
  // open.
  platform::set_game_dir(dir.string());
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  // one triple only, three barrels asked for
  auto guns = set_with_points(36, {0, 0, 3, -4, 5});
  auto flashes = make_set('Z', 108, 2, 2);
  pic::pg_zbrane[kWeapon] = guns.get();
  pic::pg_vystrely[1] = flashes.get();
  weapon().rotate_type = 4;
  weapon().canattack = true;
  weapon().BarrelUseED = true;
  weapon().attack.anim_count = 3;
  weapon().attack.anim_type = 6;
  weapon().attack.anim_file = 1;
  world::TKQBuilding* b = world_.building(1, 1);
  b->faze_strelby = 1;
  pic::TRegPic rp("w");
  kresli_zbran_univ_(rp, 10, 10, 0, *b, kWeapon, 0, 1, nullptr, 0);
  EXPECT_EQ(rp.pic_count(), 4);  // the weapon and three flashes, the missing ones at the drawing point
  EXPECT_EQ(rp.item(2).x, 10);
  std::string log;
  // The channel is recognised by a part of its file name. If no such file exists, the text stays
  // empty and both searches below fail.
  for (const auto& e : fs::directory_iterator(dir / "debug"))
    if (e.path().filename().string().find("grerror") != std::string::npos) log = zarn_testing::read_file(e.path());
  // The log is closed and the old folder restored before the text is judged, so later tests do not
  // write into the temporary folder.
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  foundation::PDebugDone();
  platform::set_game_dir(saved_dir);
  EXPECT_NE(log.find("chybi bod 2"), std::string::npos) << log;
  EXPECT_NE(log.find("chybi bod 5"), std::string::npos) << log;
}

TEST(BuildingTables, EffectStyles01) {
  // style 1, par1 350, 10 pictures: 1..10, a pause of par3, 10..1, a pause of par4
  std::vector<std::int32_t> seen;
  // Thirty ticks are exactly one cycle: 10 pictures up, 3 dark, 10 down, 7 dark. With par1 350 a
  // picture lasts one tick.
  for (int t = 0; t < 30; ++t) seen.push_back(effect_frame(1, 10, 350, 0, 3, 7, t));
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                                             0, 0, 0, 0, 0, 0, 0}));
  // style 0: a loop of 4 pictures at half speed (T 8), a pause of 2, offset par2 2
  struct Case {
    int tick, want;
  };
  // The cycle is 8 ticks of pictures and 2 dark ones, with two ticks to a picture. Tick 5 plus the
  // offset 2 is 7, the last tick of picture 4; tick 6 gives 8 and is dark; tick 8 wraps to 0 and
  // shows picture 1; tick 16 gives 18, again 8 within the cycle.
  for (const Case c : {Case{0, 2}, Case{1, 2}, Case{5, 4}, Case{6, 0}, Case{7, 0}, Case{8, 1}, Case{16, 0}})
    EXPECT_EQ(effect_frame(0, 4, 175, 2, 2, 0, c.tick), c.want) << c.tick;
}

// Entry 0 of a row is a header whose dir holds the number of places, and an entry with dir -1
// closes the row, so the places are 1 to count. A search returns such an index, or 0 when none is
// free.
TEST(BuildingTables, GunnersTakeNearestPlaces) {
  // row 0, direction 0: places from the reference (0, -23)
  const std::int32_t count = firepos_d[0][0][0].dir;
  ASSERT_GE(count, 24);
  ASSERT_LE(count, 38);
  EXPECT_EQ(firepos_d[0][0][count + 1].dir, -1);
  for (int j = 1; j <= count; ++j) firepos_d[0][0][j].busy = false;
  const std::int32_t aim = firepos_d[0][0][3].dir;
  const std::int32_t first = people_fire_find(0, 0, aim);
  // The same aim is asked for twice. The second answer must differ because the first call has
  // marked its place busy, so a caller has to clear the flags before a new round.
  const std::int32_t second = people_fire_find(0, 0, aim);
  EXPECT_EQ(firepos_d[0][0][first].dir, aim);
  EXPECT_NE(first, second);
  std::int32_t nearest = 99;
  // The best remaining distance is found by brute force and compared as a distance, not as an
  // index, since two free places can lie equally far from the aim.
  for (int j = 1; j <= count; ++j)
    if (j != first) nearest = std::min(nearest, std::abs(firepos_d[0][0][j].dir - aim));
  EXPECT_EQ(std::abs(firepos_d[0][0][second].dir - aim), nearest);
  // With the whole row taken there is no index to return. The flags stay set after this test, so
  // other users of the shared table must clear them first.
  for (int j = 1; j <= count; ++j) firepos_d[0][0][j].busy = true;
  EXPECT_EQ(people_fire_find(0, 0, aim), 0);
}

// A building type of its own: stages 1..5 (phases 0..4), main phases for the
// three health levels (5..7), working 8, occupied 9; effect points of the
// tests on the main green phase.
class BuildingDraw : public ObjScene {
 protected:
  static constexpr int kType = 1;
  BuildingDraw() {
    // The building types and picture tables are global, so they are set aside and replaced by
    // three entries, enough for index kType.
    saved_buildings_ = std::move(world::defbuildings.buildings);
    world::defbuildings.buildings.clear();
    world::defbuildings.buildings.resize(3);
    saved_body_ = pic::pg_budovy_new.v;
    saved_shadow_ = pic::pg_budovy_stin_new.v;
    pic::pg_budovy_new.v.assign(3, {});
    pic::pg_budovy_stin_new.v.assign(3, {});
    world::tdefbuilding& t = type();
    t.NAME = "testovna";
    t.kind = 3;
    t.build_phases2 = 5;
    // Without this mark count_frame ignores the phases and answers 0, as the end of PhaseChoice
    // checks.
    t.anim_cfg_done = 1;
    auto phase = [&](int p, bool build, int w, bool main, bool working, bool occupy) {
      t.phases[p] = std::make_unique<world::tdbphase>();
      t.phases[p]->build = build;
      t.phases[p]->w = w;
      t.phases[p]->main = main;
      t.phases[p]->working = working;
      t.phases[p]->occupy = occupy;
    };
    // For build phases w is the stage number, for main phases the health level. Body and shadow
    // hold ten pictures, one for each phase, and phase p is drawn as picture p + 1.
    for (int s = 1; s <= 5; ++s) phase(s - 1, true, s, false, false, false);
    for (int l = 1; l <= 3; ++l) phase(4 + l, false, l, true, false, false);
    phase(8, false, 1, false, true, false);
    phase(9, false, 1, false, false, true);
    t.nphases = 10;
    body_ = make_set('Z', 10, 40, 30, 30);
    shadow_ = make_set('S', 10, 40, 10);
    pic::pg_budovy_new[kType][0] = body_.get();
    pic::pg_budovy_stin_new[kType][0] = shadow_.get();
    b_ = world_.building(kType, 1);
    b_->health = 1000;
    b_->xs = 6;
    b_->ys = 6;
    b_->budpal = &pal_;
    b_->draw_rp = new pic::TRegPic("budova");
    b_->draw_old_rp = new pic::TRegPic("budova");
  }
  // The drawing lists belong to this fixture, while the building belongs to world_ in the base
  // class and outlives this body, so its pointers are cleared after the delete. The body and
  // shadow sets are members and die later still, after the tables have been restored.
  ~BuildingDraw() override {
    delete b_->draw_rp;
    delete b_->draw_old_rp;
    b_->draw_rp = b_->draw_old_rp = nullptr;
    pic::pg_budovy_new.v = saved_body_;
    pic::pg_budovy_stin_new.v = saved_shadow_;
    for (int e = 0; e < 3; ++e) pic::pg_budovy_efect[e] = nullptr;
    world::defbuildings.buildings = std::move(saved_buildings_);
    pic::global_working = pic::global_occupy = false;
  }
  world::tdefbuilding& type() { return world::defbuildings.buildings[kType]; }
  // Raising npoints to i + 1 makes the point count as present, and a smaller index never lowers
  // it. The default phase 5 is the green main phase, the one shown by a healthy, idle, empty
  // building.
  world::tdbpoint& point(int i, int phase = 5) {
    world::tdbdir& d = type().phases[phase]->dirs[0];
    d.npoints = std::max(d.npoints, i + 1);
    return d.points[i];
  }
  // Runs the choice alone for the first part: building_needs turns the building's state into
  // conditions, and count_frame finds the phase that meets them.
  std::int32_t phase() { return count_frame(type(), building_needs(*b_, 0)); }
  std::vector<Item> draw() {
    // The list is emptied first, so items of an earlier draw, even one that ended in an exception,
    // do not count.
    b_->draw_rp->clear_list();
    predraw_budova_(*b_);
    return items(*b_->draw_rp);
  }

  decltype(pic::pg_budovy_new.v) saved_body_, saved_shadow_;
  std::vector<world::tdefbuilding> saved_buildings_;
  std::unique_ptr<pic::TPicSet> body_, shadow_;
  pic::tpal pal_ = palette(3);
  world::TKQBuilding* b_ = nullptr;
};

// Each state is checked twice, by the chosen phase and by the body picture drawn. Halfway through
// five stages is 2.5, expected as stage 3. A building being dismantled goes back through the
// stages once its health has left green, while at 900 it still looks whole.
TEST_F(BuildingDraw, PhaseChoice) {
  world::TKQHuman* inside = world_.human(1);
  struct Case {
    const char* what;
    int activity, faze, nfazi, health, dismantle, nuvnitr;
    bool preview_working;
    int want;
  };
  for (const Case c : {
           Case{"first stage", world::act_build, 1, 100, 1000, 0, 0, false, 0},
           Case{"stage 3", world::act_build, 50, 100, 1000, 0, 0, false, 2},
           Case{"last stage", world::act_build, 100, 100, 1000, 0, 0, false, 4},
           Case{"green", 0, 0, 0, 1000, 0, 0, false, 5},
           Case{"yellow", 0, 0, 0, 500, 0, 0, false, 6},
           Case{"red", 0, 0, 0, 250, 0, 0, false, 7},
           Case{"dismantled yellow: last stage", 0, 0, 0, 400, 600, 0, false, 4},
           Case{"dismantled red 250: stage 4", 0, 0, 0, 250, 600, 0, false, 3},
           Case{"dismantled red 100: stage 2", 0, 0, 0, 100, 600, 0, false, 1},
           Case{"dismantled green: main", 0, 0, 0, 900, 600, 0, false, 5},
           Case{"occupied", 0, 0, 0, 1000, 0, 1, false, 9},
           Case{"preview working", 0, 0, 0, 1000, 0, 0, true, 8},
       }) {
    b_->activity = c.activity;
    b_->faze = c.faze;
    b_->nfazi = c.nfazi;
    b_->health = c.health;
    b_->DismantleLife = c.dismantle;
    b_->nuvnitr = std::uint8_t(c.nuvnitr);
    b_->uvnitr[1] = c.nuvnitr ? inside : nullptr;
    pic::global_working = c.preview_working;
    EXPECT_EQ(phase(), c.want) << c.what;
    const std::vector<Item> v = draw();
    // No effect points are set here, so the list is the shadow and then the body.
    ASSERT_EQ(v.size(), 2u) << c.what;
    EXPECT_EQ(v[1].pid, c.want + 1) << c.what;
  }
  b_->nuvnitr = 0;
  b_->uvnitr[1] = nullptr;
  pic::global_working = false;
  b_->health = 1000;
  b_->DismantleLife = 0;
  // When no phase fits, the result depends on the assertion switch: an exception with checks on,
  // nphases with them off. That is 10, one past the last valid index, so callers can tell it from
  // a real phase.
  type().phases[5]->main = false;  // no green main phase left
  EXPECT_THROW(phase(), foundation::Exception);
  const bool checks = foundation::assertions_enabled;
  foundation::assertions_enabled = false;
  EXPECT_EQ(phase(), 10);  // nphases
  foundation::assertions_enabled = checks;
  type().anim_cfg_done = 0;
  EXPECT_EQ(phase(), 0);
}

// Under construction, the further parts show their stages only for the
// kinds that build them (second: 6, 7; third: 6, 8), else their main phase.
TEST_F(BuildingDraw, FurtherPartsUnderConstruction) {
  b_->activity = world::act_build;
  b_->faze = 60;
  b_->nfazi = 100;
  b_->multi = true;
  b_->druh1 = b_->druh2 = kType;
  struct Case {
    int kind;
    bool second, third;
  };
  for (const Case c : {Case{6, true, true}, Case{7, true, false}, Case{8, false, true}, Case{3, false, false}}) {
    type().kind = c.kind;
    EXPECT_EQ(building_needs(*b_, 0).build_f, 3) << c.kind;
    EXPECT_EQ(building_needs(*b_, 1).build, c.second) << c.kind;
    EXPECT_EQ(building_needs(*b_, 2).build, c.third) << c.kind;
    EXPECT_EQ(building_needs(*b_, 2).main, !c.third) << c.kind;
  }
  // The last case left kind 3, so parts two and three show their main phase while the first is at
  // stage 3.
  EXPECT_EQ(draw().size(), 6u);  // shadow and body of each part
  b_->multi = false;
}

TEST_F(BuildingDraw, EffectStyles) {
  auto smoke = make_set('Z', 10, 6, 6, 80);
  auto turret = set_with_points(36, {0, 0, 2, -3, 4});
  pic::pg_budovy_efect[1] = smoke.get();
  pic::pg_budovy_efect[2] = turret.get();
  world::TKQBuilding& b = *b_;
  std::int32_t xx = 0, yy = 0;
  world::hex_coordinates(6, 6, xx, yy);
  // style 0, a loop at (5, -20)
  world::tdbpoint& p0 = point(0);
  p0 = {.x = 5, .y = -20, .z = 0, .efect = 1, .efstyle = 0, .par1 = 350};
  simulation::tick = 3;
  std::vector<Item> v = draw();
  ASSERT_EQ(v.size(), 3u);
  // With par1 350 and no offset, tick 3 shows picture 4. The point is added to the coordinates of
  // hex (6, 6).
  EXPECT_EQ(v[2], (Item{xx + 5, yy - 20, 32, smoke.get(), 4, nullptr}));
  // a working-only effect on a building that does not work ends the list
  p0.ifworking = true;
  EXPECT_EQ(draw().size(), 2u);
  p0.ifworking = false;
  // style 2: turret picture zbran_smer + 1
  world::tdbpoint& p1 = point(1);
  p1 = {.x = 0, .y = -10, .efect = 2, .efstyle = 2};
  b.zbran_smer = 7;
  v = draw();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3], (Item{xx, yy - 10, 32, turret.get(), 8, nullptr}));
  // The turret set has 36 pictures, so directions 0 to 35 are valid; 40 would ask for picture 41
  // and must raise instead. The direction is put back because the point stays in the list.
  b.zbran_smer = 40;
  EXPECT_THROW(draw(), foundation::Exception);
  b.zbran_smer = 7;
  // style 3: nothing without a weapon; idle shows picture 2, the counter left to the game
  p1.efstyle = 3;
  p1.efect = 1;
  EXPECT_EQ(draw().size(), 3u);
  const int gun = 151;
  const world::tdefweapon saved = world::defvehicles.weapons[gun];
  world::defvehicles.weapons[gun] = {};
  world::defvehicles.weapons[gun].attack.aiming_time = 20;
  b.zbran = gun;
  b.nabijeni = 3;
  v = draw();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].pid, 2);
  EXPECT_EQ(b.nabijeni, 3);
  b.AttackTarget = world_.human(2);
  // 10 * 0.75 is 7.5, rounded to 8, which makes picture 9. Once strileni is set the picture is 11,
  // the value this formula reaches at nabijeni 0.
  b.nabijeni = 5;  // round(10 * (1 - 5 / 20)) + 1
  EXPECT_EQ(draw()[3].pid, 9);
  b.strileni = 1;
  EXPECT_EQ(draw()[3].pid, 11);
  p1.efstyle = 4;
  EXPECT_THROW(draw(), foundation::Exception);
  world::defvehicles.weapons[gun] = saved;
  b.AttackTarget = nullptr;
  b.zbran = 0;
}

// Two gunners of an armoury aiming the same way fire from the two places
// nearest their aim, the lower unit number first; a third who is not
// firing adds nothing.
TEST_F(BuildingDraw, BunkerGunnersFlash) {
  auto flashes = make_set('Z', 108, 3, 3, 120);
  pic::pg_vystrely[1] = flashes.get();
  world::tdefattack& attack = world::defhumans.classes[1].attack[1];
  const world::tdefattack saved = attack;
  attack.anim_type = 6;
  attack.anim_file = 1;
  type().kind = 4;
  b_->narod = 1;
  world::TKQHuman* gunners[3] = {world_.human(1), world_.human(1), world_.human(1)};
  b_->nuvnitr = 3;
  for (int i = 0; i < 3; ++i) {
    // The reversed order makes sure that the unit number, not the place in the list, decides who
    // picks first. The third gunner has the same aim and firing phase, so chce_strilet alone keeps
    // him silent.
    b_->uvnitr[i + 1] = gunners[2 - i];  // listed from the highest number
    gunners[i]->jeuvnitr = b_;
    gunners[i]->chce_strilet = i < 2;
    gunners[i]->zbran_smer = std::int8_t(firepos_d[0][0][5].dir);
    gunners[i]->faze_strelby = 3;
  }
  const std::vector<Item> v = draw();
  ASSERT_EQ(v.size(), 4u);
  std::int32_t xx = 0, yy = 0;
  world::hex_coordinates(6, 6, xx, yy);
  // Drawing has used the places up, so they are freed and asked for again in the same order. That
  // yields the two indices the drawing must have chosen. Picture 3 is the firing phase itself, as
  // anim_type 6 ignores the direction.
  for (int j = 1; j <= firepos_d[0][0][0].dir; ++j) firepos_d[0][0][j].busy = false;
  const std::int32_t first = people_fire_find(0, 0, gunners[0]->zbran_smer);
  const std::int32_t second = people_fire_find(0, 0, gunners[0]->zbran_smer);
  EXPECT_EQ(v[2], (Item{xx + firepos[0][0][first].x, yy + firepos[0][0][first].y, 112, flashes.get(), 3, nullptr}));
  EXPECT_EQ(v[3], (Item{xx + firepos[0][0][second].x, yy + firepos[0][0][second].y, 112, flashes.get(), 3, nullptr}));
  attack = saved;
  b_->nuvnitr = 0;
}

// Golden frames: one building drawn under construction, working, damaged,
// being dismantled, and in a fight with its turret and gunners firing.
// The sets are the test's own, not the game's sprite sets.
TEST_F(BuildingDraw, GoldenFrames) {
  const bool saved565 = foundation::PixForm565;
  // The stored image holds raw 16-bit pixels, so the pixel format is fixed for the test and
  // restored at the end.
  foundation::PixForm565 = true;
  constexpr int kW = 320, kH = 120;
  world::mvr = {};
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  pic::player layer = pic::create_zlayer(kW, kH, "budovy");
  pic::clear_layer(layer, 0);
  pic::clear_layer_zbuffer(layer, 0);
  auto smoke = a_set(8, 6, 8, 0x8410);
  auto turret = a_set(36, 12, 8, 0x4208, {0, 0, 3, -6, 6, 0, -4, 8});
  auto guns = set_with_points(36, {0, 0, 10, -2, 4});
  auto flashes = a_set(108, 5, 5, 0xF800);
  auto heads = make_set('Z', 36, 4, 4, 160);
  pic::pg_budovy_efect[1] = smoke.get();
  pic::pg_budovy_efect[2] = turret.get();
  pic::pg_zbrane[150] = guns.get();
  pic::pg_vystrely[1] = flashes.get();
  pic::pg_hlavy[1][1] = heads.get();
  world::defbuildings.efects[1].efmode = 2;
  const world::tdefweapon saved_gun = world::defvehicles.weapons[150];
  world::tdefweapon& gun = world::defvehicles.weapons[150];
  gun = {};
  gun.rotate_type = 2;
  gun.canattack = true;
  gun.attack.anim_count = 1;
  gun.attack.anim_type = 2;
  gun.attack.anim_file = 1;
  // the working phase smokes while working; the fight uses the green main phase's turret
  point(0, 8) = {.x = 8, .y = -34, .z = 4, .efect = 1, .efstyle = 0, .ifworking = true, .par1 = 350};
  // Phase 9 is the occupied one. The fighting state has a gunner inside, so it is this phase whose
  // point carries the turret.
  point(0, 9) = {.x = 0, .y = -28, .efect = 2, .efstyle = 2};
  simulation::tick = 5;
  world::TKQHuman* gunner = world_.human(1);
  gunner->pohlavi = 1;
  gunner->chlavy = 1;
  gunner->hlavapal = &pal_;
  struct State {
    int xs, activity, faze, health, dismantle;
    bool working, fight;
  };
  // The five states stand side by side at ys 4 in one layer, which is not cleared between them. In
  // the fight, phase 5 of flash type 2 shows direction 9 + 1, picture 10.
  for (const State st : {State{3, world::act_build, 40, 1000, 0, false, false}, State{5, 0, 0, 1000, 0, true, false},
                         State{7, 0, 0, 200, 0, false, false}, State{9, 0, 0, 400, 900, false, false},
                         State{11, 0, 0, 1000, 0, false, true}}) {
    b_->xs = st.xs;
    b_->ys = 4;
    b_->activity = st.activity;
    b_->faze = st.faze;
    b_->nfazi = 100;
    b_->health = st.health;
    b_->DismantleLife = st.dismantle;
    pic::global_working = st.working;
    b_->zbran = st.fight ? 150 : 0;
    b_->zbran_smer = 9;
    b_->faze_strelby = st.fight ? 5 : 0;
    b_->nuvnitr = st.fight ? 1 : 0;
    b_->uvnitr[1] = st.fight ? gunner : nullptr;
    draw();
    b_->draw_rp->draw(layer);
  }
  // An empty text means a match, otherwise it tells what differs. The pitch is in bytes and is
  // halved to count 16-bit pixels.
  const std::string fault = zarn_testing::match_golden("building_states", layer->line(0), kW, kH, layer->pitch / 2);
  EXPECT_EQ(fault, "");
  pic::kill_layer(layer);
  world::defvehicles.weapons[150] = saved_gun;
  world::defbuildings.efects[1].efmode = 0;
  pic::pg_zbrane[150] = nullptr;
  pic::pg_vystrely[1] = nullptr;
  pic::pg_hlavy[1][1] = nullptr;
  b_->nuvnitr = 0;
  b_->uvnitr[1] = nullptr;
  foundation::PixForm565 = saved565;
}

}  // namespace
}  // namespace drawing
