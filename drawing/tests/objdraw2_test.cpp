// Object picture preparation: the common frame, the change mark, the simple
// kinds' pictures, the positions and the retiring of pictures.
#include "drawing/u_objdraw2.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/objdraw_seam.h"
#include "drawing/tests/objdraw_fixture.h"
#include "drawing/u_objdraw_prek.h"
#include "foundation/exception.h"
#include "pictures/regpic.h"
#include "pictures/u_drawutils.h"
#include "pictures/ugr.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"

namespace drawing {
namespace {

using namespace objdraw_testing;
using pictures::TRegPic;

// Turns a failed check into text so a test can compare it. A normal return gives "", and only
// foundation::Exception is caught, so another exception type still ends the test. Callers match
// the start of the message with rfind(text, 0) == 0, which "" can't satisfy for a non-empty text.
std::string failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

// The object scene with crate, flag, corpse and obstacle sets installed.
class ObjDraw : public ObjScene {
 protected:
  // The global picture tables get plain pointers while the fixture's members keep ownership, so
  // the entries are valid only as long as the fixture lives. Just the slots filled here have a set
  // from this class; the cases for an unknown blood kind or another nation rely on the rest being
  // without one.
  ObjDraw() {
    // Thirty pictures are five pile sizes times six directions, so the highest valid picture
    // number is 30.
    for (int t = 1; t <= 3; ++t) {
      bed_[t - 1] = make_set('Z', 30, 6, 6, std::uint8_t(20 * t));
      pictures::pg_bed[t] = bed_[t - 1].get();
      pictures::pp_bed[t] = &pal_;
    }
    artefact_ = make_set('Z', 1, 4, 4);
    pictures::pg_artefact[3] = artefact_.get();
    pictures::pp_artefact[3] = &pal2_;
    flag_cloth_ = make_set('Z', 4, 8, 6);
    flag_pole_ = make_set('Z', 1, 2, 20);
    pictures::pg_bud_flag = flag_cloth_.get();
    pictures::pg_bud_flag_tyc = flag_pole_.get();
    pictures::pp_bud_flag_tyc = &pal2_;
    blood_ = make_set('Z', 20, 6, 2);
    pictures::pg_krev[2] = blood_.get();
    pictures::pp_krev[2] = &pal2_;
    death_ = make_set('Z', 72, 10, 4);
    pictures::pg_smrti[1][1][1] = death_.get();
    wreck_ = make_set('Z', 534, 20, 10);
    pictures::pg_npodv[5] = wreck_.get();
  }
  // The body runs before the members are destroyed, so the tables are emptied while the sets and
  // palettes still exist. Without this the next test would find pointers to freed sets. A slot
  // added in the constructor needs its reset here.
  ~ObjDraw() override {
    for (int t = 1; t <= 3; ++t) pictures::pg_bed[t] = nullptr, pictures::pp_bed[t] = nullptr;
    pictures::pg_artefact[3] = nullptr;
    pictures::pp_artefact[3] = nullptr;
    pictures::pg_bud_flag = pictures::pg_bud_flag_tyc = nullptr;
    pictures::pp_bud_flag_tyc = nullptr;
    pictures::pg_krev[2] = nullptr;
    pictures::pp_krev[2] = nullptr;
    pictures::pg_smrti[1][1][1] = nullptr;
    pictures::pg_npodv[5] = nullptr;
  }

  // A crate on (xs, ys), its registrations freed with it.
  struct Crate : world::TKQUnit {
    // prep_bedny_ creates the registrations itself, so a crate made on the stack has to give them
    // back. After the retiring test both pointers are already null when this runs.
    ~Crate() override {
      pictures::FreeRegPic(draw_rp);
      pictures::FreeRegPic(draw_old_rp);
    }
  };

  // Two separate palettes let the expected items tell which table entry a picture took its colours
  // from.
  pictures::tpal pal_ = palette(0x1000), pal2_ = palette(0x4000);
  std::unique_ptr<pictures::TPicSet> bed_[3], artefact_, flag_cloth_, flag_pole_, blood_, death_, wreck_;
};

// Turns the two output parameters into a pair, so that tests can unpack a hex's drawing point with
// a structured binding.
std::pair<std::int32_t, std::int32_t> hex_point(std::int32_t hx, std::int32_t hy) {
  std::int32_t x = 0, y = 0;
  pictures::hex_coordinates(hx, hy, x, y);
  return {x, y};
}

// ---- Crates ---------------------------------------------------------------------------

TEST_F(ObjDraw, CratePicturesByCountDirectionTypeAndLanding) {
  struct Case {
    const char* what;
    std::uint8_t type;
    std::int32_t count, dir, landing;
    int set;  // 1..3 pg_bed, 4 the artefact, 0 nothing
    std::int32_t pid;
  };
  // The crate picture is 6 - count + 5 * direction: five crates at direction 0 give 1, three at
  // direction 5 give 3 + 25 = 28, two at direction 1 give 4 + 5 = 9. For type 4 the count field
  // picks the artefact's set instead, and the picture stays 1.
  const Case cases[] = {
      {"five crates, direction 0", 1, 5, 0, 0, 1, 1},
      {"one crate", 1, 1, 0, 0, 1, 5},
      {"direction 3 adds 15", 2, 5, 3, 0, 2, 16},
      {"three oil barrels, direction 5", 2, 3, 5, 0, 2, 28},
      {"veverovo", 3, 2, 1, 0, 3, 9},
      {"not landed yet", 1, 5, 0, 11, 0, 0},
      {"landing tick itself", 1, 5, 0, 10, 1, 1},
      {"artefact 3", 4, 3, 0, 0, 4, 1},
      {"artefact 7 draws nothing", 4, 7, 0, 0, 0, 0},
      {"artefact 10 draws nothing", 4, 10, 2, 0, 0, 0},
  };
  // The landing cases sit on both sides of this tick: stav2 = 11 is still in the future and draws
  // nothing, while stav2 = 10 is already drawn.
  simulation::tick = 10;
  for (const Case& c : cases) {
    Crate crate;
    crate.FTyp = world::typ_unit;
    crate.xs = 6;
    crate.ys = 5;
    crate.CrateType = c.type;
    crate.stav1 = c.count;
    crate.smer = std::uint8_t(c.dir);
    crate.stav2 = c.landing;
    prep_bedny_(crate, fog_visible);
    // The registration must exist even when the crate draws nothing. The check is an ASSERT
    // because the lines below dereference the pointer.
    ASSERT_NE(crate.draw_rp, nullptr) << c.what;
    EXPECT_EQ(crate.draw_rp->Label(), "bedna ");
    EXPECT_TRUE(crate.draw_rp->vis && crate.draw_rp->watermode) << c.what;
    const auto [x, y] = hex_point(6, 5);
    std::vector<Item> want;
    // With set 0 neither line adds an item, so the case demands an empty picture list.
    if (c.set >= 1 && c.set <= 3) want.push_back({x, y, 32, bed_[c.set - 1].get(), c.pid, &pal_});
    if (c.set == 4) want.push_back({x, y, 32, artefact_.get(), c.pid, &pal2_});
    EXPECT_EQ(items(*crate.draw_rp), want) << c.what;
  }
}

TEST_F(ObjDraw, CrateChecksNameTheFault) {
  struct Case {
    std::uint8_t type;
    std::int32_t count, dir;
    const char* text;
  };
  // Each row breaks one rule and keeps the other values valid, so that the intended check is the
  // one that fires. Together with the picture test this pins counts to 1..5, directions to 0..5
  // and crate types to 1..4.
  const Case cases[] = {
      {1, 0, 0, "moc beden na hexu stav1=0"},
      {2, 6, 0, "moc beden na hexu stav1=6"},
      {1, 3, 6, "bedny na hexu spadnej smer"},
      {5, 1, 0, "unknown obj.CrateType"},
  };
  for (const Case& c : cases) {
    Crate crate;
    crate.xs = 3;
    crate.ys = 3;
    crate.CrateType = c.type;
    crate.stav1 = c.count;
    crate.smer = std::uint8_t(c.dir);
    EXPECT_EQ(failure_of([&] { prep_bedny_(crate, fog_visible); }).rfind(c.text, 0), 0u) << c.text;
  }
}

TEST_F(ObjDraw, CrateInFogOrOffTheViewHasNoPictures) {
  Crate crate;
  crate.xs = 6;
  crate.ys = 5;
  crate.CrateType = 1;
  crate.stav1 = 2;
  prep_bedny_(crate, fog_hidden);
  EXPECT_EQ(crate.draw_rp->pic_count(), 0);
  prep_bedny_(crate, fog_remembered);
  // Two crates still make one picture, because the picture number already expresses the size of
  // the pile.
  EXPECT_EQ(crate.draw_rp->pic_count(), 1);
  EXPECT_EQ(crate.draw_rp->fog, fog_remembered);
  world::mvr.x = 2000;  // the crate's rectangle misses the view
  prep_bedny_(crate, fog_visible);
  EXPECT_EQ(crate.draw_rp->pic_count(), 0);
}

// ---- The change mark ------------------------------------------------------------------

TEST_F(ObjDraw, UnchangedObjectIsNotMarkedMovedOrChangedOneIs) {
  Crate crate;
  crate.xs = 6;
  crate.ys = 5;
  crate.CrateType = 1;
  crate.stav1 = 3;
  prep_bedny_(crate, fog_visible);
  EXPECT_TRUE(crate.draw_rp->flag) << "first frame: nothing to compare with";
  // The pointer shows the swap of the two registrations. The rectangle is copied now because this
  // registration is filled again two calls later.
  TRegPic* const first = crate.draw_rp;
  const world::TRect first_rect = first->get_rect();

  prep_bedny_(crate, fog_visible);
  EXPECT_NE(crate.draw_rp, first) << "the two registrations alternate";
  EXPECT_EQ(crate.draw_old_rp, first);
  EXPECT_FALSE(crate.draw_rp->flag) << "identical pictures";

  // The marked rectangle has to hold both places: redrawing the new one alone would leave the old
  // picture of the crate on the screen.
  crate.xs = 9;  // moved
  prep_bedny_(crate, fog_visible);
  ASSERT_TRUE(crate.draw_rp->flag);
  const world::TRect moved = crate.draw_rp->get_rect();
  const auto [x, y] = hex_point(9, 5);
  EXPECT_TRUE(pictures::rect_in_rect(first_rect, moved)) << "the redraw covers the old place";
  EXPECT_TRUE(pictures::is_point_in_rect(x, y - 1, moved)) << "and the new one";

  // Both registrations now describe the new hex, so the mark goes out again after one frame. Each
  // change below is followed the same way, which shows that a mark belongs to the frame of the
  // change.
  prep_bedny_(crate, fog_visible);
  EXPECT_FALSE(crate.draw_rp->flag);
  crate.stav1 = 2;  // one crate taken
  prep_bedny_(crate, fog_visible);
  EXPECT_TRUE(crate.draw_rp->flag);
  prep_bedny_(crate, fog_remembered);
  EXPECT_TRUE(crate.draw_rp->flag) << "a fog change is a change";
  prep_bedny_(crate, fog_remembered);
  EXPECT_FALSE(crate.draw_rp->flag);
  crate.changed = true;
  prep_bedny_(crate, fog_remembered);
  EXPECT_TRUE(crate.draw_rp->flag) << "changed forces the mark";
}

// ---- Battle flags ---------------------------------------------------------------------

TEST_F(ObjDraw, FlagClothWavesAboveItsPole) {
  struct Case {
    std::int16_t height;
    std::int32_t tick;
    std::int32_t pos;  // round(height * 0.4) + 20
    std::int32_t cloth;
  };
  // The cloth picture is 1 + (tick / 6) % 4: ticks 0 to 5 give 1, tick 6 gives 2, 23 gives 4 and
  // 24 starts over. Heights 7 and 8 both land on 23, since 2.8 and 3.2 round to 3.
  const Case cases[] = {{100, 0, 60, 1}, {100, 5, 60, 1}, {100, 6, 60, 2}, {100, 23, 60, 4},
                        {100, 24, 60, 1}, {0, 0, 20, 1},  {7, 0, 23, 1},   {8, 0, 23, 1}};
  pictures::tpal flag_pal = palette(0x2222);
  for (const Case& c : cases) {
    world::tBflag flag;
    flag.x = 4;
    flag.y = 7;
    flag.height = c.height;
    flag.pal = &flag_pal;
    // These registrations live on the stack, so this flag must not go through the retiring
    // function, which frees what it is given. prep_flag_ needs both, as it swaps them from frame
    // to frame.
    TRegPic a("battleflag"), b("battleflag");
    flag.draw_rp = &a;
    flag.draw_old_rp = &b;
    simulation::tick = c.tick;
    prep_flag_(flag, fog_visible);
    const auto [x, y] = hex_point(4, 7);
    // Raising the cloth takes pos from y and adds it to the third number. Their sum stays y + 32,
    // the same as for the pole, so the cloth keeps the pole's place on the ground while it hangs
    // higher.
    const std::vector<Item> want = {{x, y - c.pos, c.pos + 32, flag_cloth_.get(), c.cloth, &flag_pal},
                                    {x, y, 32, flag_pole_.get(), 1, &pal2_}};
    EXPECT_EQ(items(*flag.draw_rp), want) << c.height << " at " << c.tick;
    prep_flag_(flag, fog_hidden);
    EXPECT_EQ(flag.draw_rp->pic_count(), 0);
  }
}

// ---- Corpses ----------------------------------------------------------------------------

TEST(MeatAge, BloodAndSinkingByAge) {
  struct Case {
    std::int32_t age, litres, blood, sink;
  };
  // With 12 litres the blood grows from picture 1 to 13 by age 49, holds until 1000 and shrinks
  // back to 1 at 10000. The sinking fits (age - 1000) / 625 cut to a whole number: 4500 / 625 =
  // 7.2 gives 7 at age 5500, and 10000 / 625 gives 16 at the last allowed age.
  const Case cases[] = {
      {0, 12, 1, 0},     {24, 12, 7, 0},  {49, 12, 13, 0},     {50, 12, 13, 0},   {999, 12, 13, 0},
      {1000, 12, 13, 0}, {5500, 12, 7, 7}, {10000, 12, 1, 14}, {11000, 12, 0, 16}, {11000, 2, 1, 16},
  };
  for (const Case& c : cases) {
    const TMeatAge a = meat_age(c.age, c.litres);
    EXPECT_EQ(a.blood, c.blood) << c.age;
    EXPECT_EQ(a.sink, c.sink) << c.age;
  }
  // The switch is global, so it is put back at the end; other tests expect a failed check to
  // throw.
  const bool saved = foundation::assertions_enabled;
  EXPECT_EQ(failure_of([] { meat_age(11001, 12); }).rfind("takhle stara mrtvola smrdi", 0), 0u);
  // With the checks off, an age past the limit falls back to no blood and no sinking instead of
  // carrying the formulas further.
  foundation::assertions_enabled = false;
  EXPECT_EQ(meat_age(11001, 12).blood, 0);
  EXPECT_EQ(meat_age(11001, 12).sink, 0);
  foundation::assertions_enabled = saved;
}

TEST_F(ObjDraw, CorpseAndWreckWithTheirBlood) {
  struct Case {
    const char* what;
    std::uint8_t chassis, nation;
    std::int32_t age, blood_kind;
    std::vector<Item> want;  // positions relative to the death point (100, 200) and blood (90, 210)
  };
  pictures::tpal meat_pal = palette(0x3333);
  // Chassis 0 takes the human death set and chassis 5 the wreck set. Pictures 36 of 72 and 267 of
  // 534 both end the third sixth of their set, where smer 2 falls when counted from 0. At age
  // 11000 the blood is gone and the body has sunk by 16: y goes from 200 to 216 and the third
  // number from 32 to 16.
  const Case cases[] = {
      {"fresh human", 0, 1, 0, 2, {{90, 210, 32, blood_.get(), 1, &pal2_}, {100, 200, 32, death_.get(), 36, &meat_pal}}},
      {"old human sunk", 0, 1, 11000, 2, {{100, 216, 16, death_.get(), 36, &meat_pal}}},
      {"unknown blood kind", 0, 1, 500, 7, {{100, 200, 32, death_.get(), 36, &meat_pal}}},
      {"wreck", 5, 0, 500, 2, {{90, 210, 32, blood_.get(), 13, &pal2_}, {100, 200, 32, wreck_.get(), 267, &meat_pal}}},
      {"no death set for the nation", 0, 2, 500, 2, {}},
  };
  // The last case has an age that would give blood picture 13, yet its list is empty: a corpse
  // without a body set doesn't leave its blood behind either.
  for (const Case& c : cases) {
    world::tmrtvola corpse;
    corpse.hex_x = 5;
    corpse.hex_y = 5;
    corpse.podvozek = c.chassis;
    corpse.narod = c.nation;
    corpse.povolani = 1;
    corpse.pohlavi = 1;
    corpse.smer = 2;
    corpse.smrtx = 100;
    corpse.smrty = 200;
    corpse.krevx = 90;
    corpse.krevy = 210;
    corpse.stari = c.age;
    corpse.litru_krve = 12;
    corpse.druh_krve = c.blood_kind;
    corpse.pal = &meat_pal;
    TRegPic a(" mrtvola"), b(" mrtvola");
    corpse.draw_rp = &a;
    corpse.draw_old_rp = &b;
    prep_mrtvola_(corpse, fog_visible);
    EXPECT_EQ(items(*corpse.draw_rp), c.want) << c.what;
    EXPECT_TRUE(corpse.draw_rp->watermode);
    // The second call fills the other registration, and hidden fog must leave that one empty as
    // well.
    prep_mrtvola_(corpse, fog_hidden);
    EXPECT_EQ(corpse.draw_rp->pic_count(), 0) << c.what;
  }
}

// ---- Obstacles --------------------------------------------------------------------------

TEST_F(ObjDraw, ObstaclePicturesByTypeWithShadowAndOffset) {
  auto sprites = make_set('Z', 12, 10, 30);
  auto shadows = make_set('S', 12, 14, 6);
  pictures::pg_prostredi[7] = sprites.get();
  pictures::pp_prostredi[7] = &pal_;
  world::tdefenviroment& def = world::defenviroments.enviroments[7];
  // With three pictures per obstacle, number 2 of the set starts at 3 * (2 - 1) + 1 = 4. The
  // offset is stored under the same number, so off_xy[2] is the one that moves it.
  def.anim_count = 3;
  def.off_xy[2] = {5, -4};
  struct Case {
    std::uint8_t type;
    bool shadow_set;
    bool shadow_drawn;
  };
  // Type 3 has no shadow even when a shadow set is installed, and type 4 simply goes without one
  // when the set is absent.
  const Case cases[] = {{2, true, true}, {3, true, false}, {4, true, true}, {4, false, false}};
  for (const Case& c : cases) {
    def.envtype = c.type;
    pictures::pg_prostredi_stin[7] = c.shadow_set ? shadows.get() : nullptr;
    world::tprekazka o;
    o.xs = 8;
    o.ys = 6;
    o.sada = 7;
    o.cislo_v_sade = 2;
    TRegPic a("prekazka(t)"), b("prekazka(t)");
    o.draw_rp = &a;
    o.draw_old_rp = &b;
    prep_prekazka_(o, fog_hidden);  // fog does not stop an obstacle
    auto [x, y] = hex_point(8, 6);
    x += 5;
    y -= 4;
    std::vector<Item> want;
    // The shadow uses the obstacle's picture number and offset, comes first in the list, has no
    // palette, and its third number is 50 above the obstacle's.
    if (c.shadow_drawn) want.push_back({x, y, 82, shadows.get(), 4, nullptr});
    want.push_back({x, y, 32, sprites.get(), 4, &pal_});
    EXPECT_EQ(items(*o.draw_rp), want) << int(c.type) << c.shadow_set;
    EXPECT_EQ(o.draw_rp->fog, fog_hidden);
    EXPECT_FALSE(o.draw_rp->watermode);
  }
  // The loop's obstacles and registrations are gone, so a new one is built. Everything but the
  // type is valid, which leaves the type as the reason for the failure.
  def.envtype = 9;
  world::tprekazka o;
  o.xs = 8;
  o.ys = 6;
  o.sada = 7;
  o.cislo_v_sade = 2;
  TRegPic a("p"), b("p");
  o.draw_rp = &a;
  o.draw_old_rp = &b;
  EXPECT_NE(failure_of([&] { prep_prekazka_(o, fog_visible); }), "");
  // Slot 7 isn't among those the fixture clears, and the two sets die with this test, so the
  // tables and the definition are reset here.
  pictures::pg_prostredi[7] = pictures::pg_prostredi_stin[7] = nullptr;
  pictures::pp_prostredi[7] = nullptr;
  def = {};
}

// The rectangles come from the hex alone, before there are pictures to measure. The cases fix the
// obstacle's reach at 450 or more upwards and between 280 and 350 downwards. The corpse reaches at
// least 150 up, but less than 450.
TEST_F(ObjDraw, ObstacleRectangleReachesFarUpButLittleDown) {
  const auto [x, y] = hex_point(8, 6);
  struct Case {
    const char* what;
    std::int32_t view_top;  // the view is 100 high
    bool obstacle, corpse;
  };
  const Case cases[] = {
      {"the view ends 450 above the point", y - 450 - 100, true, false},
      {"the view starts 280 below the point", y + 280, true, false},
      {"the view starts 350 below the point", y + 350, false, false},
      {"the view ends 150 above the point", y - 150 - 100, true, true},
  };
  for (const Case& c : cases) {
    // The view is centred on the point from left to right, so only the vertical distance decides
    // each case.
    world::mvr.x = x - 50;
    world::mvr.y = c.view_top;
    world::mvr.idx = 100;
    world::mvr.idy = 100;
    EXPECT_EQ(pictures::rect_over_mvr(get_dummy_rect_prekazka(8, 6)), c.obstacle) << c.what;
    EXPECT_EQ(pictures::rect_over_mvr(get_dummy_rect_mrtvola(8, 6)), c.corpse) << c.what;
  }
}

// ---- Units ------------------------------------------------------------------------------

struct RegPicsFreed {
  // Frees a unit's pictures when the test scope ends, also after an ASSERT has left it early. It
  // keeps a reference to the unit and reads the pointers only then, since each prep call may have
  // swapped them.
  explicit RegPicsFreed(world::TKQUnit& u) : u_(u) {}
  ~RegPicsFreed() {
    pictures::FreeRegPic(u_.draw_rp);
    pictures::FreeRegPic(u_.draw_old_rp);
  }
  world::TKQUnit& u_;
};

TEST_F(ObjDraw, HumanInvisibilityModes) {
  auto* h = world_.unit<world::TKQHuman>(2, 5, 5);
  RegPicsFreed freed(*h);
  h->activity = 42;
  // The values run 3, 2, 1, 2 with five ticks each, so the pattern repeats after 20 ticks and tick
  // 20 is back at 3.
  const std::int32_t blink[] = {3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3};
  for (std::int32_t t = 0; t <= 20; ++t) {
    simulation::tick = t;
    prep_clovek_(*h, fog_visible);
    EXPECT_EQ(h->draw_rp->invis, blink[t]) << t;
  }
  h->activity = 43;
  world::druh_fogu = 0;
  // The viewer is player 1 and the human belongs to side 2. Different side_fog values make them
  // enemies, giving 4; once side_fog[2] is also 1 the same human gets 2.
  world::ktery_hrac = 1;
  world::side_fog[1] = 1;
  world::side_fog[2] = 2;
  prep_clovek_(*h, fog_visible);
  EXPECT_EQ(h->draw_rp->invis, 4) << "an invisible enemy is not drawn";
  EXPECT_EQ(h->draw_rp->Label(), "clovek ") << "but its registration is built";
  EXPECT_TRUE(h->draw_rp->vis);
  world::side_fog[2] = 1;
  prep_clovek_(*h, fog_visible);
  EXPECT_EQ(h->draw_rp->invis, 2);
  h->activity = 1;
  prep_clovek_(*h, fog_visible);
  EXPECT_EQ(h->draw_rp->invis, 0);
}

TEST_F(ObjDraw, VehicleInFogEndsEmptyAndMarked) {
  auto* v = world_.unit<world::TKQVehicle>(1, 5, 5);
  RegPicsFreed freed(*v);
  // Two identical hidden frames would compare as unchanged, yet the mark must still be set, so fog
  // needs its own handling apart from the comparison.
  prep_auto_(*v, fog_hidden);
  prep_auto_(*v, fog_hidden);
  EXPECT_EQ(v->draw_rp->pic_count(), 0);
  EXPECT_TRUE(v->draw_rp->flag);
  EXPECT_EQ(v->draw_rp->fog, fog_hidden);
}

TEST_F(ObjDraw, BuildingOffScreenStillGetsItsPositionAndMuzzle) {
  auto* b = world_.unit<world::TKQBuilding>(1, 10, 8);
  RegPicsFreed freed(*b);
  std::int32_t nx = 0, ny = 0;
  world::hex_to_node(10, 8, nx, ny);
  // The node's height lifts the building on the screen: 18 * 8 - 6 = 138, with x at 280 - 112 =
  // 168. The view is then moved away so that no picture can be the source of these positions.
  world::nodes[ny][nx].vyska = 6;
  world::mvr.x = 5000;
  prep_budova_(*b, fog_visible);
  EXPECT_EQ(b->draw_x, 28 * 10 - 14 * 8);
  EXPECT_EQ(b->draw_y, 18 * 8 - 6);
  EXPECT_EQ(b->hlaven_draw_x, b->draw_x);
  EXPECT_EQ(b->hlaven_draw_y, b->draw_y);
  EXPECT_EQ(b->hlaven_draw_z, 52);
  EXPECT_TRUE(b->draw_rp->ignore_alpha);
  EXPECT_EQ(b->draw_rp->Label().rfind("budova ", 0), 0u);
}

TEST_F(ObjDraw, DrawingPositionFollowsTheStepAndIsRefreshedEvery15Ticks) {
  auto* h = world_.unit<world::TKQHuman>(1, 5, 5);
  auto* b = world_.unit<world::TKQBuilding>(1, 9, 9);
  // The step goes from (100, 10) to (0, 40) in three phases. After one phase x is 100 - 33 = 67
  // and y is 10 + 10 = 20.
  h->b_x = 100;
  h->e_x = 0;
  h->b_y = 10;
  h->e_y = 40;
  h->faze = 1;
  h->nfazi = 3;
  simulation::tick = 14;
  update_draw_xyz(*h);
  EXPECT_EQ(h->draw_x, 0) << "fewer than 15 ticks since the last update";
  simulation::tick = 15;
  update_draw_xyz(*h);
  EXPECT_EQ(h->draw_x, 67) << "100 - 100 / 3, rounded toward zero";
  EXPECT_EQ(h->draw_y, 20);
  // The human's muzzle is 40 above its position, 20 - 40 = -20, and z is 32 + 40 = 72. The
  // building below uses 30 in the same way, giving 62.
  EXPECT_EQ(h->hlaven_draw_y, -20);
  EXPECT_EQ(h->hlaven_draw_z, 72);
  h->faze = 3;
  simulation::tick = 29;
  update_draw_xyz(*h);
  EXPECT_EQ(h->draw_x, 67);
  simulation::tick = 30;
  update_draw_xyz(*h);
  EXPECT_EQ(h->draw_x, 0);
  // The human was refreshed on this same tick, so the building's update shows that the wait is
  // counted for each unit separately.
  update_draw_xyz(*b);
  const auto [x, y] = hex_point(9, 9);
  EXPECT_EQ(b->draw_x, x);
  EXPECT_EQ(b->hlaven_draw_y, y - 30);
  EXPECT_EQ(b->hlaven_draw_z, 62);
  // A step without phases must not be divided by; the position is then simply the start.
  h->nfazi = 0;
  h->faze = 0;
  simulation::tick = 60;
  update_draw_xyz(*h);
  EXPECT_EQ(h->draw_x, 100) << "no step: the start hex";
}

// ---- Retiring pictures ----------------------------------------------------------------

TEST_F(ObjDraw, RetiringFreesBothPicturesAndMarksTheirArea) {
  Crate crate;
  crate.xs = 6;
  crate.ys = 5;
  crate.CrateType = 1;
  crate.stav1 = 3;
  prep_bedny_(crate, fog_visible);
  crate.xs = 8;
  prep_bedny_(crate, fog_visible);
  // The two registrations cover different hexes after the move, so the expected area joins both.
  // It has to be computed before retiring, which frees them.
  const world::TRect area = world::joinrects(crate.draw_rp->get_rect(), crate.draw_old_rp->get_rect());
  // Starts the list of dirty rectangles afresh, so that dirty() shows just what the retiring calls
  // add.
  pictures::rectman_startup();
  obj_draw_jednotka_opustila_mapu(&crate);
  EXPECT_EQ(crate.draw_rp, nullptr);
  EXPECT_EQ(crate.draw_old_rp, nullptr);
  EXPECT_EQ(dirty(), std::vector<world::TRect>{area});

  world::tmrtvola corpse;  // only one picture: nothing happens
  corpse.draw_rp = new TRegPic(" mrtvola");
  obj_draw_mrtvola_chcipla(corpse);
  EXPECT_NE(corpse.draw_rp, nullptr);
  EXPECT_EQ(dirty().size(), 1u);
  pictures::FreeRegPic(corpse.draw_rp);

  world::tprekazka o;  // never drawn: freed, nothing marked
  o.draw_rp = new TRegPic("prekazka()");
  o.draw_old_rp = new TRegPic("prekazka()");
  obj_draw_prekazka_chcipla(o);
  EXPECT_EQ(o.draw_rp, nullptr);
  EXPECT_EQ(o.draw_old_rp, nullptr);
  EXPECT_EQ(dirty().size(), 1u);

  world::tBflag flag;
  flag.x = 4;
  flag.y = 4;
  flag.draw_rp = new TRegPic("battleflag");
  flag.draw_old_rp = new TRegPic("battleflag");
  // A single frame fills only one registration. The other is still empty and must not widen the
  // marked area.
  prep_flag_(flag, fog_visible);
  const world::TRect flag_area = flag.draw_rp->get_rect();
  obj_draw_bflag_chcipla(flag);
  EXPECT_EQ(flag.draw_rp, nullptr);
  ASSERT_EQ(dirty().size(), 2u);
  EXPECT_EQ(dirty()[1], flag_area);
}

}  // namespace
}  // namespace drawing
