// People and animals: frame tables, the pose of an activity, aiming,
// dying, the placeholder figure and the new-activity step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/tests/objdraw_fixture.h"
#include "pictures/u_layer.h"
#include "testing/golden_image.h"
#include "drawing/u_objdraw2.h"
#include "drawing/u_objdraw_clovek.h"
#include "drawing/u_objdraw_clovek_tables.h"
#include "foundation/exception.h"
#include "pictures/regpic.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "simulation/unewcin_clovek.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
namespace pic = pictures;

// ---- Tables ------------------------------------------------------------------------------

TEST(ClovekTables, FrameRangesOfNamedAndUnnamedCells) {
  struct Case {
    int row, col, anim;
    TFrames want;
  } cases[] = {
      {0, 3, anim_walk, {8, 16}},         {0, 5, anim_aim_lying, {76, 6}}, {1, 0, anim_walk_carry, {45, 16}},
      {4, 2, anim_aim, {26, 6}},          {5, 1, anim_work, {34, 1}},      {5, 3, anim_walk, {0, 1}},
      {6, 2, anim_walk, {8, 16}},         {6, 2, anim_aim, {0, 1}},        {9, 4, anim_aim, {25, 6}},
      {9, 0, anim_stand, {0, 1}},         {10, 2, anim_stand, {87, 1}},    {10, 3, anim_aim, {77, 6}},
      {10, 0, anim_walk, {0, 1}},         {11, 1, anim_walk_carry, {102, 16}}, {11, 3, anim_walk, {134, 16}},
      {11, 5, anim_work, {66, 1}},        {7, 4, anim_aim, {25, 2}},
  };
  for (const Case& c : cases) {
    const TFrames f = frametab()[std::size_t(c.row)][std::size_t(c.col)][std::size_t(c.anim)];
    EXPECT_EQ(f.first, c.want.first) << c.row << "/" << c.col << "/" << c.anim;
    EXPECT_EQ(f.count, c.want.count) << c.row << "/" << c.col << "/" << c.anim;
  }
}

// The direction goes in and comes back turned, because a sequence can turn the figure as it plays.
// In sequence 3 the later phases turn by 3: direction 1 becomes 4, and 5 becomes 8, wrapped to 2.
TEST(ClovekTables, GetframeTakesThePairOfThePhaseAndTurns) {
  struct Case {
    int seq, w, o, dir;
    std::int32_t pic, dir_after;
  } cases[] = {
      {3, 0, 6, 1, 52, 1},  {3, 3, 6, 1, 50, 4},  {3, 5, 6, 5, 52, 2}, {26, 2, 8, 0, 68, 5},
      {28, 3, 10, 0, 48, 0}, {28, 4, 10, 0, 49, 1}, {0, 5, 12, 0, 55, 0}, {42, 9, 10, 3, 55, 3},
      {80, 9, 10, 0, 8, 0},  {46, 4, 20, 0, 2, 0},
  };
  for (const Case& c : cases) {
    std::int32_t dir = c.dir;
    // The arguments are phase, sequence, phase count; the table above lists the sequence first.
    EXPECT_EQ(getframe(c.w, c.seq, c.o, dir), c.pic) << "sequence " << c.seq << " w " << c.w;
    EXPECT_EQ(dir, c.dir_after) << "sequence " << c.seq << " w " << c.w;
  }
  EXPECT_EQ(seqtable()[61].n, 8);
  EXPECT_EQ(seqtable()[62].n, 9);
  // The phase at which the current pair began: 3 pairs over 9 phases.
  EXPECT_EQ(getstrobe(0, 9, 7), 0);
  // A pair lasts 9 / 3 = 3 phases, so phase 2 still belongs to the pair begun at 0, and phase 8 to
  // the one begun at 6.
  EXPECT_EQ(getstrobe(2, 9, 7), 0);
  EXPECT_EQ(getstrobe(3, 9, 7), 3);
  EXPECT_EQ(getstrobe(8, 9, 7), 6);
}

// The two feet share one range: its first half, 9 to 15 in steps of two, is the right foot, and 17
// to 23 the left. Phase 6 of 4 on the left foot would give 8 + 12 + 7 = 27 and is held at 24, so
// an overrun phase cannot leave the range.
TEST(ClovekTables, WalkingCycleAndAimClamp) {
  const TFrames walk{8, 16};
  for (std::int32_t f = 1; f <= 4; ++f) {
    EXPECT_EQ(walk_picture(walk, f, 4, false), 8 + 2 * f - 1) << f;
    EXPECT_EQ(walk_picture(walk, f, 4, true), 8 + 2 * f + 7) << f;
  }
  EXPECT_EQ(walk_picture(walk, 6, 4, true), 24) << "never above first + count";

  struct Case {
    std::int32_t offset, limit, a, new_offset;
  } cases[] = {
      {8, 5, 5, 2},  {0, 5, 3, 0}, {-2, 5, 1, -2}, {2, 6, 5, 2}, {3, 6, 6, 3},
      {-3, 5, 1, -2}, {-8, 5, 1, -2} /* a = 31: read as 1 */, {20, 5, 5, 2},
  };
  // The weapon turns in 36 steps and the body in 6, so body direction smer faces weapon step 6 *
  // smer. With limit 5 the weapon may stray 2 steps to either side and the aim picture is offset +
  // 3: an offset of 8 is cut to 2 and gives 5. Limit 6 admits offset 3 as well. All six directions
  // are tried because the stored step wraps at 36.
  for (const Case& c : cases)
    for (std::int32_t smer = 0; smer < 6; ++smer) {
      // The double modulo keeps negative sums in 0 to 35: offset -2 at smer 0 is stored as 34.
      std::int8_t z = std::int8_t(((6 * smer + c.offset) % 36 + 36) % 36);
      EXPECT_EQ(aim_step(z, smer, c.limit), c.a) << c.offset << " smer " << smer;
      EXPECT_EQ(z, ((6 * smer + c.new_offset) % 36 + 36) % 36) << c.offset << " smer " << smer;
    }
  // A direction owns 12 pictures, so direction 3 adds 36. At time 40 the fall has come to its last
  // picture, 12, and at time 7 it shows the third.
  EXPECT_EQ(dying_picture(40, 3, 12, 12), 12 + 36);
  EXPECT_EQ(dying_picture(1, 0, 12, 12), 1);
  EXPECT_EQ(dying_picture(7, 2, 12, 12), 3 + 24);
}

// ---- Figures -----------------------------------------------------------------------------

constexpr std::int32_t kAnimCount = 90;

// One free-standing figure at hex (8, 8) with sprite sets made for the tests. Classes 1 and 13 are
// changed in the global table and restored afterwards. They share one body set but count 90 and 20
// pictures to a direction, so the same set is addressed with two different strides.
class Clovek : public ObjScene {
 protected:
  Clovek() {
    saved_ = world::defhumans.classes[1];
    saved13_ = world::defhumans.classes[13];
    world::tdefclass& c = world::defhumans.classes[1];
    c.class_type = world::classtype_soldier;
    c.defined[1][1] = true;
    c.anim_count = kAnimCount;
    c.attack[1].anim_type = world::typutoku_kulomet;
    world::defhumans.classes[13].defined[1][1] = true;
    world::defhumans.classes[13].anim_count = 20;
    // A body picture is direction * anim_count + picture, so six directions of 90 need 540
    // pictures. The death sets hold 6 * 12 = 72 in the same way.
    body_ = make_set('Z', 6 * kAnimCount, 6, 12, 20);
    shadow_ = make_set('S', 6 * kAnimCount, 8, 3);
    death_ = make_set('Z', 72, 12, 4, 30);
    death_shadow_ = make_set('S', 72, 12, 2);
    dummy_ = make_set('Z', 9, 8, 12, 40);
    chars_ = make_set('Z', 26, 6, 6, 50);
    pic::pg_lidi[1][1][1] = pic::pg_lidi[1][13][1] = body_.get();
    pic::pg_lidi_stin[1][1][1] = pic::pg_lidi_stin[1][13][1] = shadow_.get();
    pic::pg_smrti[1][1][1] = death_.get();
    pic::pg_smrti_stin[1][1][1] = death_shadow_.get();
    pic::pg_dummy_people = dummy_.get();
    pic::pg_dummy_chars = chars_.get();
    // This entry serves the figure of nation 2, which has no sprite set and is drawn by the
    // placeholder.
    pic::pp_dummy_chars[2] = &letters_;
    h_.draw_rp = new pic::TRegPic(&h_, "clovek ");
    h_.draw_old_rp = new pic::TRegPic(&h_, "clovek ");
    h_.narod = 1;
    h_.povolani = 1;
    h_.pohlavi = 1;
    h_.xs = 8;
    h_.ys = 8;
    h_.telopal = &body_pal_;
    h_.padpal = &fall_pal_;
    h_.dummypal = &dummy_pal_;
    h_.AktivniUtok = 1;
    h_.faze = 1;
    h_.nfazi = 4;
  }
  // The tables are cleared here because the sets they point to are members and are destroyed right
  // after this body.
  ~Clovek() override {
    pic::FreeRegPic(h_.draw_rp);
    pic::FreeRegPic(h_.draw_old_rp);
    world::defhumans.classes[1] = saved_;
    world::defhumans.classes[13] = saved13_;
    pic::pg_lidi[1][1][1] = pic::pg_lidi[1][13][1] = nullptr;
    pic::pg_lidi_stin[1][1][1] = pic::pg_lidi_stin[1][13][1] = nullptr;
    pic::pg_smrti[1][1][1] = pic::pg_smrti_stin[1][1][1] = nullptr;
    pic::pg_dummy_people = pic::pg_dummy_chars = nullptr;
    pic::pp_dummy_chars[2] = nullptr;
  }

  // The step set up and the figure prepared as a frame does it.
  std::vector<Item> draw() {
    // Raising the flag makes the next call set up the step anew: it writes the start and end
    // positions that prep_clovek_ draws from, so the order cannot be swapped. It also toggles the
    // foot on walking steps, so a second draw of the same pose shows the other foot.
    h_.novacinnost = true;
    simulation::draw_cloveknewcin(h_);
    prep_clovek_(h_, fog_visible);
    return items(*h_.draw_rp);
  }
  std::int32_t body_pid() {
    for (const Item& i : items(*h_.draw_rp))
      if (i.set == body_.get()) return i.pid;
    // No item from the body set, as with the placeholder; -1 cannot be mistaken for a picture,
    // since those start at 1.
    return -1;
  }

  world::TKQHuman h_;
  world::tdefclass saved_, saved13_;
  pic::tpal body_pal_ = palette(0x1000), fall_pal_ = palette(0x2000), dummy_pal_ = palette(0x3000),
            letters_ = palette(0x5000);
  std::unique_ptr<pic::TPicSet> body_, shadow_, death_, death_shadow_, dummy_, chars_;
};

TEST_F(Clovek, WalkingInDirectionTwoStepsThroughBothFeet) {
  h_.activity = 2;
  h_.smer = 2;
  std::vector<std::int32_t> seen;
  for (bool left : {false, true})
    for (std::int32_t f = 1; f <= 4; ++f) {
      h_.leva_noha = !left;  // the step toggles the foot
      h_.faze = f;
      const auto v = draw();
      ASSERT_EQ(v.size(), 2u);
      EXPECT_EQ(v[0].set, shadow_.get());
      EXPECT_EQ(v[1].pal, &body_pal_);
      // Taking off two directions of 90 pictures and the 8 before the walking range leaves the
      // place within the range, which goes up by two with the phase and continues with the left
      // foot at 9.
      seen.push_back(v[1].pid - 2 * kAnimCount - 8);
    }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 3, 5, 7, 9, 11, 13, 15}));
  std::int32_t x = 0, y = 0;
  pic::hex_coordinates(8 + 1, 8 + 1, x, y);
  EXPECT_EQ(h_.e_x, x) << "the step ends on the next hex in direction 2";
  EXPECT_EQ(h_.e_y, y);
}

TEST_F(Clovek, AimingSnapsTheWeaponAndPicksTheAimPicture) {
  h_.activity = 0;
  h_.smer = 1;
  h_.chce_strilet = true;
  // The body faces step 6, so the weapon is 8 steps off, far beyond the 2 allowed. The clamped
  // direction is written back to the figure, not merely used for the picture.
  h_.zbran_smer = 6 + 8;
  draw();
  EXPECT_EQ(h_.zbran_smer, 6 + 2);
  EXPECT_EQ(body_pid(), 25 + 5 + kAnimCount) << "aim first 25 + a 5, direction 1";
}

TEST_F(Clovek, DyingLiesOnTheHexBehind) {
  h_.activity = 0;
  h_.umira = 40;
  // The two directions do different jobs: smer 4 picks the pictures, 12 + 4 * 12 = 60, while
  // smerpoh 1 picks the hex on which the body comes to lie.
  h_.smer = 4;
  h_.smerpoh = 1;  // moved east: the hex behind is west
  const auto v = draw();
  ASSERT_EQ(v.size(), 2u);
  std::int32_t x = 0, y = 0;
  pic::hex_coordinates(7, 8, x, y);
  EXPECT_EQ(v[0], (Item{x, y, 32, death_shadow_.get(), 12 + 48, nullptr}));
  EXPECT_EQ(v[1], (Item{x, y, 32, death_.get(), 12 + 48, &fall_pal_}));
  pic::hex_coordinates(8, 8, x, y);
  // The drawing position of the figure itself stays on its own hex; just the items are moved.
  EXPECT_EQ(h_.draw_x, x);
  EXPECT_EQ(h_.draw_y, y);
}

TEST_F(Clovek, PictureAboveTheClassCountFallsBackToItsFirst) {
  // The same count is the stride between directions, so the fallback for direction 3 is 1 + 20 * 3
  // = 61, the first picture of that direction and not of the whole set.
  world::defhumans.classes[1].anim_count = 20;  // the walk range 8 + 16 reaches past it
  h_.activity = 2;
  h_.smer = 3;
  h_.faze = 4;
  h_.leva_noha = false;  // toggled to the left foot: picture 8 + 1 + 6 + 8 = 23
  draw();
  EXPECT_EQ(body_pid(), 1 + 20 * 3);
}

TEST_F(Clovek, CrawlingTurnStaysOnItsHexUntilTheSequenceAdvances) {
  h_.activity = 4;  // turn: sequence 5 of six pairs, stroboscopic
  h_.plizi = true;
  h_.smer = 0;
  h_.nfazi = 6;
  h_.faze = 1;
  draw();
  const std::int32_t x0 = h_.draw_x;
  // The drawn position equals the start of the step: a crawling figure is held in place between
  // pairs instead of gliding with the phase.
  EXPECT_EQ(x0, h_.b_x);
  EXPECT_EQ(body_pid(), 52 + 1) << "crawl turn sequence 5, first picture";
}

TEST_F(Clovek, ClassWithoutPicturesDrawsThePlaceholder) {
  h_.narod = 2;  // no set for nation 2
  h_.povolani = 3;
  h_.activity = 9;
  h_.faze = 2;
  h_.nfazi = 5;
  h_.smer = 4;
  const auto v = draw();
  std::vector<std::int32_t> figure, glyphs;
  // Figure and letters come from different sets, so the items are sorted by set and the drawing
  // order within each is kept.
  for (const Item& i : v) (i.set == dummy_.get() ? figure : glyphs).push_back(i.pid);
  EXPECT_EQ(figure, (std::vector<std::int32_t>{5, 8}));
  // Class letter 3 + 240 - 227, activity "9", phase "2/5".
  EXPECT_EQ(glyphs, (std::vector<std::int32_t>{16, 10, 3, 11, 6}));
  for (const Item& i : v)
    if (i.set == chars_.get()) {
      EXPECT_EQ(i.pal, &letters_);
    }
}

TEST_F(Clovek, AnimalWalksItsSequence) {
  h_.povolani = 13;  // the vakomys uses the sequence picture unchanged
  h_.activity = 1;
  h_.smer = 2;
  h_.smerpoh = 5;
  h_.faze = 1;
  h_.nfazi = 5;
  draw();
  // The animal faces where it moves: smerpoh 5 chooses the direction block and smer 2 plays no
  // part. The stride is the 20 pictures of class 13.
  EXPECT_EQ(body_pid(), 13 + 20 * 5);
}

// ---- New-activity step -------------------------------------------------------------------

TEST_F(Clovek, NewActivityStepsByActivity) {
  struct Case {
    std::int32_t activity, dx, dy, e_s;
    bool toggles;
  } cases[] = {
      {0, 0, 0, 1, false}, {2, 1, 0, 1, true}, {1, 0, -1, 0, true}, {3, 1, 1, 2, true},
      {6, -1, -1, 5, true}, {7, 0, 0, 0, false}, {34, 0, 0, 2, false}, {16, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    h_.activity = c.activity;
    h_.smer = 1;
    h_.smerpoh = 2;
    h_.leva_noha = false;
    // The call clears the flag once the step is set up, so it is raised again for each case. The
    // hex stays (8, 8) throughout, as the step fills in the start and end points without moving
    // the figure.
    h_.novacinnost = true;
    simulation::draw_cloveknewcin(h_);
    std::int32_t x = 0, y = 0;
    pic::hex_coordinates(8 + c.dx, 8 + c.dy, x, y);
    EXPECT_EQ(h_.e_x, x) << c.activity;
    EXPECT_EQ(h_.e_y, y) << c.activity;
    EXPECT_EQ(h_.b_s, 1) << c.activity;
    EXPECT_EQ(h_.e_s, c.e_s) << c.activity;
    EXPECT_EQ(h_.leva_noha, c.toggles) << c.activity;
    EXPECT_FALSE(h_.novacinnost);
    EXPECT_EQ(h_.old_c, c.activity);
  }
  h_.activity = 17;  // backwards: starts one hex behind
  h_.novacinnost = true;
  simulation::draw_cloveknewcin(h_);
  std::int32_t x = 0, y = 0;
  // smerpoh is still 2 from the loop, so one hex behind (8, 8) is (7, 7).
  pic::hex_coordinates(7, 7, x, y);
  EXPECT_EQ(h_.b_x, x);
}

// Called directly, the step raises an error for a negative animation type. The tick over all units
// must survive it, leave novacinnost set, and the figure must still be drawable from that
// half-prepared state.
TEST_F(Clovek, NegativeAnimationTypeIsRaisedAndTheTickSwallowsIt) {
  h_.activity = 14;
  h_.typanim = -1;
  h_.novacinnost = true;
  try {
    simulation::draw_cloveknewcin(h_);
    ADD_FAILURE() << "no error";
  } catch (const foundation::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "obj_typanim<0!");
  }
  h_.placed = true;
  // The tick goes through the global unit list, so the figure is entered as unit 1 with a count of
  // 1. It has to be taken out again, because it dies with the fixture while the list stays.
  world::jednotky[1] = &h_;
  const std::int32_t saved = world::njednotek;
  world::njednotek = 1;
  EXPECT_NO_THROW(simulation::cloveknewcin_tick());
  EXPECT_TRUE(h_.novacinnost) << "the step is left as it was";
  world::jednotky[1] = nullptr;
  world::njednotek = saved;
  EXPECT_NO_THROW(prep_clovek_(h_, fog_visible));
}

}  // namespace
}  // namespace drawing

namespace drawing {
namespace {

// Golden frame of figures of the test's own sprite sets (not the game's):
// walking, aiming, crawling, dying, an animal and the placeholder.
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=Clovek.GoldenFigures
TEST_F(Clovek, GoldenFigures) {
  constexpr std::int32_t kW = 160, kH = 96;
  pic::player layer = pic::create_zlayer(kW, kH, "clovek test");
  pic::clear_layer(layer, 0);
  pic::clear_layer_zbuffer(layer, 0);
  world::mvr.x = 40;
  world::mvr.y = 60;
  world::mvr.idx = kW;
  world::mvr.idy = kH;
  struct Pose {
    std::int32_t xs, cls, nation, activity, umira;
    bool fire, crawl;
  } poses[] = {{5, 1, 1, 2, 0, false, false}, {7, 1, 1, 0, 0, true, false}, {9, 1, 1, 0, 0, false, true},
               {11, 1, 1, 0, 25, false, false}, {6, 13, 1, 1, 0, false, false}, {10, 4, 2, 9, 0, false, false}};
  // One figure passes through all the poses, and the side of the foot is not reset, so a walking
  // pose hands it on to the next. Changing the order can therefore change the stored image. The
  // aiming pose has the weapon at 14, 2 steps off direction 2, so it is not clamped.
  for (const Pose& p : poses) {
    h_.xs = p.xs;
    h_.ys = 6;
    h_.povolani = std::uint8_t(p.cls);
    h_.narod = std::uint8_t(p.nation);
    h_.activity = p.activity;
    h_.umira = p.umira;
    h_.chce_strilet = p.fire;
    h_.plizi = p.crawl;
    h_.smer = 2;
    h_.smerpoh = 2;
    h_.faze = 2;
    h_.nfazi = 4;
    h_.zbran_smer = 14;
    draw();
    draw_obj_(layer, *h_.draw_rp);
  }
  EXPECT_EQ(zarn_testing::match_golden("clovek_figures", layer->line(0), kW, kH, layer->pitch / 2), "");
  pic::kill_layer(layer);
}

}  // namespace
}  // namespace drawing

namespace drawing {
namespace {

// A firing rider flashes at its shot point, the flash of the rider's own
// attack turned with the mastodon's weapon.
TEST_F(Clovek, MastodonRiderFiringFlashesAtItsShotPoint) {
  Bytes spec;
  // The values go in low byte first. After the pair come (2, -10, 3), where the rider sits, and
  // (5, -6, 4), where the shot leaves.
  for (const std::int16_t v : {0, 0, 2, -10, 3, 5, -6, 4})  // pair; rider (and head) point; shot point
    spec.push_back(std::uint8_t(v)), spec.push_back(std::uint8_t(std::uint16_t(v) >> 8));
  auto chassis = make_set('Z', 6 * 89, 20, 14, 60);
  auto rider_set = make_set('Z', 607, 6, 8, 70, spec);
  auto flashes = make_set('S', 108, 4, 4);
  pic::pg_npodv[5] = chassis.get();
  pic::pg_rizeni[5][1] = rider_set.get();
  pic::pg_vystrely[1] = flashes.get();
  // The flash type comes from the attack of the rider's class, while the firing phase, the wish to
  // fire and the weapon direction are set on the vehicle.
  world::defhumans.classes[1].attack[1].anim_type = 2;
  world::defhumans.classes[1].attack[1].anim_file = 1;
  world::TKQVehicle v;
  v.draw_rp = new pic::TRegPic(&v, "mastodont");
  v.podvozek = 5;
  v.controler = 1;
  v.driver = &h_;
  v.xs = v.ys = 8;
  v.faze = 1;
  v.nfazi = 6;
  v.zbran_smer = 20;
  v.chce_strilet = true;
  for (const std::int8_t phase : {5, 0}) {  // phases 4..6 of type 2 show direction + 1; 0 none
    v.faze_strelby = phase;
    v.draw_rp->clear_list();
    predraw_zvire_mastodont_(v);
    std::vector<Item> flash;
    for (const Item& i : items(*v.draw_rp))
      if (i.set == flashes.get()) flash.push_back(i);
    if (phase == 0) {
      EXPECT_TRUE(flash.empty());
      continue;
    }
    // Both points add up: x is 2 + 5 and y is -10 - 6 from the drawing position, and the depth is
    // the negated sum 3 + 4 + 34. Picture 21 is weapon direction 20 + 1.
    EXPECT_EQ(flash, (std::vector<Item>{{v.draw_x + 2 + 5, v.draw_y - 10 - 6, -(3 + 4 + 34), flashes.get(), 21, nullptr}}));
  }
  pic::FreeRegPic(v.draw_rp);
  pic::pg_npodv[5] = nullptr;
  pic::pg_rizeni[5][1] = nullptr;
  pic::pg_vystrely[1] = nullptr;
}

TEST_F(Clovek, MastodonWalksWithItsRiderAndFallsOnTheHexBehind) {
  auto chassis = make_set('Z', 6 * 89, 20, 14, 60);
  auto chassis_shadow = make_set('S', 6 * 89, 20, 4);
  auto rider_set = make_set('Z', 607, 6, 8, 70);
  pic::pg_npodv[5] = chassis.get();
  pic::pg_npodv_stin[5] = chassis_shadow.get();
  pic::pg_rizeni[5][1] = rider_set.get();
  world::TKQVehicle v;
  v.draw_rp = new pic::TRegPic(&v, "mastodont");
  v.podvozek = 5;
  v.controler = 1;
  v.driver = &h_;
  v.xs = v.ys = 8;
  v.activity = 1;
  v.leva_noha = true;  // sequence 23: pictures 5..10
  v.b_s = 3;
  v.faze = 1;
  v.nfazi = 6;
  v.zbran_smer = 20;
  predraw_zvire_mastodont_(v);
  std::vector<std::int32_t> pids;
  for (const Item& i : items(*v.draw_rp)) pids.push_back(i.pid);
  // The first three items share picture 6 of direction 3, at 89 pictures to a direction, so 273.
  // The rider's number depends on the weapon direction instead, 20 + 535.
  EXPECT_EQ(pids, (std::vector<std::int32_t>{89 * 3 + 6, 89 * 3 + 6, 89 * 3 + 6, 20 + 535}));

  v.draw_rp->clear_list();
  v.umira = 50;
  v.smer = 2;
  v.smerpoh = 0;  // the hex behind lies south
  predraw_zvire_mastodont_(v);
  const auto dying = items(*v.draw_rp);
  // A falling mastodon leaves two items, shadow and body, and the rider is no longer drawn. The
  // body picture is 15 + 89 * 2 + 74 = 267: smer 2 selects the block, while smerpoh 0 puts it on
  // hex (8, 9).
  ASSERT_EQ(dying.size(), 2u);
  std::int32_t x = 0, y = 0;
  pic::hex_coordinates(8, 9, x, y);
  EXPECT_EQ(dying[1], (Item{x, y, 32, chassis.get(), 15 + 89 * 2 + 74, nullptr}));
  pic::FreeRegPic(v.draw_rp);
  pic::pg_npodv[5] = pic::pg_npodv_stin[5] = nullptr;
  pic::pg_rizeni[5][1] = nullptr;
}

}  // namespace
}  // namespace drawing
