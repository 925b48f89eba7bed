// Side palettes and recolouring.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "foundation/exception.h"
#include "foundation/ucolutils.h"
#include "pictures/tests/ugr_fixture.h"
#include "pictures/ucolors.h"
#include "testing/test_world.h"
#include "world/ucorpses.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace {

using namespace pictures;
using ugr_testing::grey_palette;

// A 16-bit colour spread back into three channels. The low bits are lost in packing, so expected
// values are rounded down: a red of 255 reads back as 248.
struct Rgb {
  std::int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb rgb(std::uint16_t c) {
  Rgb x{};
  foundation::hicolor_to_rgb(c, x.r, x.g, x.b);
  return x;
}
std::uint16_t hi(std::int32_t r, std::int32_t g, std::int32_t b) { return foundation::rgb_to_hicolor(r, g, b); }

// Ramp r of p painted in col, as prepare_color makes it.
bool has_ramp(const tpal* p, std::int32_t r, std::int32_t col) {
  // A missing palette counts as not painted, so the check fails without dereferencing null.
  if (p == nullptr) return false;
  // Repaints the ramp in a copy and compares its 24 entries: if they do not change, the ramp
  // already had this colour. A palette brightened or darkened after painting gives false, which is
  // why such cases below compare whole palettes.
  tpal ref = *p;
  paint_ramp(&ref, r, col);
  return std::equal(ref.begin() + ramp_start(r), ref.begin() + ramp_start(r) + 24, p->begin() + ramp_start(r));
}

// Switches the global pixel format for a scope. The destructor restores the former value even when
// an ASSERT leaves the test early.
class PixelFormat {
 public:
  explicit PixelFormat(bool f565) : saved_(foundation::PixForm565) { foundation::PixForm565 = f565; }
  ~PixelFormat() { foundation::PixForm565 = saved_; }

 private:
  bool saved_;
};

TEST(Ramp, ShadesOfTheWorkedExampleInBothFormats) {
  struct Case {
    std::int32_t col;
    int shade;
    Rgb want;
  };
  const Case cases[] = {
      {0x3D8BC8, 0, {8, 3, 0}},    {0x3D8BC8, 1, {13, 4, 0}}, {0x3D8BC8, 11, {87, 40, 7}},
      {0x3D8BC8, 23, {198, 137, 59}}, {0x000000, 0, {0, 0, 0}}, {0x000000, 23, {0, 0, 0}},
  };
  for (bool f565 : {true, false}) {
    PixelFormat pf(f565);
    for (const Case& c : cases) {
      tpal p{};
      // The filler shows whether painting stays in its range: 24 shades from entry 25 end at 48,
      // so entries 24 and 49 must keep 0x1234.
      p.fill(0x1234);
      prepare_color(&p, 25, 24, c.col, 1.0);
      EXPECT_EQ(p[24], 0x1234);
      EXPECT_EQ(p[49], 0x1234);
      EXPECT_EQ(p[std::size_t(25 + c.shade)], hi(c.want.r, c.want.g, c.want.b)) << std::hex << c.col << " " << c.shade;
    }
    // Pure red: green and blue stay 0 on every shade; red rises.
    tpal p{};
    prepare_color(&p, 1, 24, 0x0000FF, 1.0);
    for (int i = 1; i <= 24; ++i) {
      EXPECT_EQ(rgb(p[std::size_t(i)]).g, 0);
      EXPECT_EQ(rgb(p[std::size_t(i)]).b, 0);
    }
    EXPECT_LT(rgb(p[1]).r, rgb(p[24]).r);
  }
  prepare_color(nullptr, 1, 24, 0xFFFFFF, 1.0);  // nothing for no palette
}

TEST(PaletteHelpers, BrightnessCutAndInactiveColour) {
  PixelFormat pf(true);
  tpal p{};
  p[0] = hi(240, 100, 0);
  // Entry 300 lies in the second half of the palette, from 256 on, which holds the fog colours.
  p[300] = 0x5555;
  tpal d{};
  // The last argument is a percentage: green 100 becomes 124, and red 240 would become 297.
  change_brightness(&d, &p, 124);
  EXPECT_EQ(rgb(d[0]), (Rgb{248, 124, 0}));  // 240 clamps to 255
  change_brightness(&d, &p, 76);
  EXPECT_EQ(rgb(d[0]).g, 76);
  EXPECT_EQ(d[300], 0);  // the fog half is not touched
  // Source and target may be the same palette, and 100 % changes nothing. Several later checks
  // rely on working in place.
  change_brightness(&p, &p, 100);
  EXPECT_EQ(rgb(p[0]), (Rgb{240, 100, 0}));
  EXPECT_EQ(cut(-3.0), 0);
  EXPECT_EQ(cut(255.6), 255);
  EXPECT_EQ(cut(2.5), 2);
  EXPECT_EQ(neaktivni_barva(0x0A64C8), 0x031E3C);  // 200, 100, 10 at 30 %
  // A factor of 0.7 adds 70 %: 200 becomes 340 and is clamped, 100 becomes 170 and reads back as
  // 168 after packing to six bits.
  p[0] = hi(200, 100, 0);
  brighter_palette(&p, 0.7);
  EXPECT_EQ(rgb(p[0]), (Rgb{248, 168, 0}));

  tpal* c = copy_palette(&p);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(*c, p);
  disp_palette(c);
  // disp_palette takes the pointer by reference and clears it, so no stale pointer stays behind.
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(copy_palette(nullptr), nullptr);
}

// Source palettes of one kind of every unit, all grey.
class Recolour : public ugr_testing::UgrTest {
 protected:
  Recolour() {
    // The base palettes live in global tables indexed by the units' own fields. A slot left empty
    // matters as much as a filled one: head type 3 has a source here and head type 1 has none,
    // which a test below uses.
    for (tpal** p : {&pp_lidi[1][1][1], &pp_smrti[1][1][1], &pp_hlavy[1][3], &pp_dummy_people, &pp_npodv[1],
                     &pp_zbrane[8], &pp_motory[1][1], &pp_rizeni[1][1], &pp_rizeni[1][4], &pp_bud_flag})
      *p = new tpal(grey_palette());
    for (int d = 0; d <= 5; ++d) pp_budovy_new[5][d] = new tpal(grey_palette());
    for (int n = 1; n <= 3; ++n) pp_budovy_anim[5][1][n] = new tpal(grey_palette());
    pg_zbrane[8] = new TPicSet("", "", 1);
  }
  // Fills in the fields that choose the source palettes and the colours painted on them. Skin and
  // hair differ, so a ramp painted with the wrong one is noticed.
  static void human(world::TKQHuman& h, std::int32_t cls, std::int32_t side) {
    h.narod = 1;
    h.povolani = std::uint8_t(cls);
    h.pohlavi = 1;
    h.strana = std::uint8_t(side);
    h.barvakuze = 0x6080A0;
    h.barvavlasu = 0x102030;
    h.colorkod = "3B";
    h.chlavy = 3;
  }
  // Writes to the global class table, so the new type holds for humans prepared later in the test
  // as well.
  void classes(std::int32_t cls, std::int32_t type) { world::defhumans.classes[cls].class_type = type; }
  static std::int32_t side(int s) { return world::defsides.sides[s].color; }
};

TEST_F(Recolour, PeopleWearSideSkinHairAndHead) {
  world::TKQHuman h;
  human(h, 1, 2);
  priprav_paletu_pro_cloveka(&h);
  EXPECT_TRUE(has_ramp(h.telopal, 1, side(2)));
  EXPECT_TRUE(has_ramp(h.telopal, 2, h.barvakuze));
  // Entry 169 lies beyond the painted ramps and must keep the source's grey.
  EXPECT_EQ((*h.telopal)[169], grey_palette()[169]);
  EXPECT_TRUE(has_ramp(h.dummypal, 1, side(2)));
  EXPECT_TRUE(has_ramp(h.dummypal, 3, h.barvavlasu));
  // Head: ramp 1 dark blue, 'B' gives ramp 3 the hair, the rest skin.
  EXPECT_TRUE(has_ramp(h.hlavapal, 1, c_barva_hlavy));
  EXPECT_TRUE(has_ramp(h.hlavapal, 3, h.barvavlasu));
  EXPECT_TRUE(has_ramp(h.hlavapal, 4, h.barvakuze));
  // Fall: the head colours, ramp 3 of head type 3 back to ramp 1's.
  EXPECT_TRUE(has_ramp(h.padpal, 1, c_barva_hlavy));
  EXPECT_TRUE(has_ramp(h.padpal, 3, c_barva_hlavy));
  EXPECT_TRUE(has_ramp(h.padpal, 7, h.barvakuze));
  // Body and fall palettes must be separate allocations, since each is painted differently and
  // released on its own.
  EXPECT_EQ(h.telopal == h.padpal, false);

  // The first character of the code is never read as a letter.
  h.colorkod = "B1";
  h.chlavy = 1;
  // The same person is prepared a second time, so the head palette made before has to be dropped,
  // not kept, when the new head has no source.
  priprav_paletu_pro_cloveka(&h);
  EXPECT_EQ(h.hlavapal, nullptr);  // no source for head 1
  // No 'B' was read from the code this time, so ramp 3 gets skin, not hair.
  EXPECT_TRUE(has_ramp(h.padpal, 3, h.barvakuze));

  // An important character is 70 % brighter.
  world::TKQHuman v;
  human(v, 1, 2);
  v.dulezitost = 100;
  priprav_paletu_pro_cloveka(&v);
  tpal ref = grey_palette();
  paint_ramp(&ref, 1, side(2));
  paint_ramp(&ref, 2, v.barvakuze);
  // Brightening comes after painting, since it works on the finished shades of the ramps and on
  // the entries outside them.
  brighter_palette(&ref, 0.7);
  EXPECT_EQ(*v.telopal, ref);

  // Campaign 1, mission 15: side 5 wears side 7's colour.
  world::mission_campaign = 1;
  world::mission_number = 15;
  world::TKQHuman c;
  human(c, 1, 5);
  priprav_paletu_pro_cloveka(&c);
  EXPECT_TRUE(has_ramp(c.telopal, 1, side(7)));
  // h has no head palette at this point, so the release has to accept a null entry.
  zrus_paletu_cloveka(h);
  zrus_paletu_cloveka(v);
  zrus_paletu_cloveka(c);
  EXPECT_EQ(c.telopal, nullptr);
  EXPECT_EQ(c.dummypal, nullptr);
}

TEST_F(Recolour, AnimalsApeMenAndTigers) {
  // Class type 7 keeps the source colours and has no head palette.
  classes(1, world::classtype_critter);
  world::TKQHuman a;
  human(a, 1, 2);
  priprav_paletu_pro_cloveka(&a);
  EXPECT_EQ(*a.telopal, grey_palette());
  EXPECT_EQ(*a.padpal, grey_palette());
  EXPECT_EQ(a.hlavapal, nullptr);

  // A tiger: 0x3D8BC8 without a tamer, the tamer's side colour once tamed.
  classes(1, world::classtype_tiger);
  world::TKQHuman t;
  human(t, 1, 0);
  priprav_paletu_pro_cloveka(&t);
  EXPECT_TRUE(has_ramp(t.telopal, 1, c_barva_kuze_tygra));
  EXPECT_EQ(t.hlavapal, nullptr);
  world::TKQHuman tamer;
  human(tamer, 1, 6);
  // The tiger stays on side 0; its colour comes from the tamer's side 6. The flag is cleared first
  // so that a true value can only come from the repainting.
  t.Tamer = &tamer;
  t.changed = false;
  prebarvi_jednotku(&t);
  EXPECT_TRUE(t.changed);
  EXPECT_TRUE(has_ramp(t.telopal, 1, side(6)));

  // Ape-men of side 0: skin on ramp 1; class 17 still side 0's colour on ramp 4.
  struct Case {
    // Expected colours of ramps 2 to 4: 0 is black, 1 the skin, 2 the colour of side 0. -1 marks a
    // class for which an exception is expected.
    std::int32_t cls, r2, r3, r4;
  };
  classes(1, world::classtype_apeman);
  // Copied only after class 1 has been made an ape-man, so classes 15 and 17 take over that type.
  world::defhumans.classes[17] = world::defhumans.classes[1];
  world::defhumans.classes[15] = world::defhumans.classes[1];
  for (const Case& c : {Case{1, -1, -1, -1}, Case{15, 1, 0, 0}, Case{17, 1, 1, 2}}) {
    if (c.cls != 1) {
      // The fixture supplies source palettes for class 1 only, so the two other classes need their
      // own.
      pp_lidi[1][c.cls][1] = new tpal(grey_palette());
      pp_smrti[1][c.cls][1] = new tpal(grey_palette());
    }
    world::TKQHuman ape;
  human(ape, c.cls, 0);
    if (c.r2 < 0) {
      EXPECT_THROW(priprav_paletu_pro_cloveka(&ape), foundation::Exception);  // class 1 is no ape-man
      // The exception leaves the preparation unfinished; releasing must cope with whatever had
      // been made by then.
      zrus_paletu_cloveka(ape);
      continue;
    }
    priprav_paletu_pro_cloveka(&ape);
    const std::int32_t k = ape.barvakuze;
    auto col = [&](std::int32_t w) { return w == 0 ? 0 : w == 1 ? k : side(0); };
    for (tpal* p : {ape.telopal, ape.padpal}) {
      EXPECT_TRUE(has_ramp(p, 1, k)) << c.cls;
      EXPECT_TRUE(has_ramp(p, 2, col(c.r2))) << c.cls;
      EXPECT_TRUE(has_ramp(p, 3, col(c.r3))) << c.cls;
      EXPECT_TRUE(has_ramp(p, 4, col(c.r4))) << c.cls;
    }
    zrus_paletu_cloveka(ape);
  }
  zrus_paletu_cloveka(a);
  zrus_paletu_cloveka(t);
}

TEST_F(Recolour, VehiclesInactiveImportantAndRidden) {
  world::TKQVehicle v;
  v.podvozek = 1;
  v.motor = 1;
  v.controler = world::controler_human;
  v.zbran = 8;
  v.strana = 3;
  v.typ_vozidla = world::typvozidla_kombinovane;
  priprav_paletu_pro_vozidlo(&v);
  // A vehicle for a human controller without a driver is inactive and wears its side colour at 30
  // %, on all four parts.
  const std::int32_t dim = neaktivni_barva(side(3));
  for (tpal* p : {v.podvpal, v.zbranpal, v.motorpal, v.rizenipal}) EXPECT_TRUE(has_ramp(p, 1, dim));
  EXPECT_EQ((*v.podvpal)[300], 0);  // no fog half

  world::TKQHuman driver;
  human(driver, 1, 3);
  driver.dulezitost = 200;
  v.driver = &driver;
  v.changed = false;
  // With a driver aboard the full side colour returns, and because the driver is important the
  // vehicle is brightened like a person.
  prebarvi_vozidlo(v);
  EXPECT_TRUE(v.changed);
  tpal ref = grey_palette();
  paint_ramp(&ref, 1, side(3));
  brighter_palette(&ref, 0.7);
  EXPECT_EQ(*v.motorpal, ref);

  // Weapon 0: none; a MODIFY_CHASSIS weapon without its per-chassis set: none.
  v.zbran = 0;
  // A weapon palette exists from the steps above, so null proves that the old one was removed and
  // not merely left unmade.
  priprav_paletu_pro_vozidlo(&v);
  EXPECT_EQ(v.zbranpal, nullptr);
  world::defvehicles.weapons[8].modchassis = true;
  v.zbran = 8;
  priprav_paletu_pro_vozidlo(&v);
  EXPECT_EQ(v.zbranpal, nullptr);
  world::defvehicles.weapons[8].modchassis = false;

  // A ridden animal: mastodon skin, no engine, never brightened.
  world::TKQVehicle m;
  m.podvozek = 1;
  m.motor = 1;
  m.controler = world::controler_desertrider;
  m.typ_vozidla = world::typvozidla_zvire;
  m.strana = 0;
  // This is the same important driver as before, so an animal that stays at normal brightness
  // shows the exception to that rule.
  m.driver = &driver;
  priprav_paletu_pro_vozidlo(&m);
  EXPECT_EQ(m.motorpal, nullptr);
  EXPECT_TRUE(has_ramp(m.podvpal, 1, c_barva_kuze_mastodonta));
  EXPECT_TRUE(has_ramp(m.podvpal, 2, c_barva_kuze_mastodonta));
  EXPECT_TRUE(has_ramp(m.rizenipal, 1, side(0)));
  // Entry 200 is outside the painted ramps; brightening would have changed it, so equality with
  // the source rules it out.
  EXPECT_EQ((*m.podvpal)[200], grey_palette()[200]);
  zrus_paletu_vozidla(v);
  zrus_paletu_vozidla(m);
  EXPECT_EQ(m.podvpal, nullptr);
}

TEST_F(Recolour, BuildingsGetOnlyTheAnimationPalettesTheyUse) {
  // A reference into the global building table, so the later change to the effect is seen by the
  // next preparation.
  world::tdefbuilding& d = world::defbuildings.buildings[5];
  d.nphases = 1;
  d.phases[0] = std::make_unique<world::tdbphase>();
  d.phases[0]->dirs[1].npoints = 2;
  // A negative effect -n asks for animation palette n, so -2 makes number 2 only. The positive 4
  // of the other point asks for none.
  d.phases[0]->dirs[1].points[0].efect = -2;
  d.phases[0]->dirs[1].points[1].efect = 4;
  world::TKQBuilding b;
  b.druh = 5;
  b.smer = 1;
  b.strana = 4;
  b.zbran = 8;
  priprav_paletu_pro_budovu(&b);
  EXPECT_TRUE(has_ramp(b.budpal, 1, side(4)));
  // Buildings get a fog half, unlike the vehicle above, whose entry 300 stayed 0.
  EXPECT_NE((*b.budpal)[300], 0);  // fog half made
  EXPECT_EQ(b.budpalanim[1], nullptr);
  EXPECT_TRUE(has_ramp(b.budpalanim[2], 1, side(4)));
  EXPECT_EQ(b.budpalanim[3], nullptr);
  EXPECT_EQ(b.budpal1, nullptr);
  EXPECT_TRUE(has_ramp(b.budzbranpal, 1, side(4)));

  b.strana = 6;
  b.changed = false;
  prebarvi_jednotku(&b);
  EXPECT_TRUE(b.changed);
  for (tpal* p : {b.budpal, b.budpalanim[2], b.budzbranpal}) EXPECT_TRUE(has_ramp(p, 1, side(6)));

  // Sources exist for animation palettes 1 to 3 only; -4 would need a fourth and is refused with
  // an exception.
  d.phases[0]->dirs[1].points[0].efect = -4;
  EXPECT_THROW(priprav_paletu_pro_budovu(&b), foundation::Exception);
  zrus_paletu_budovy(b);
  // The weapon's palette is released by a call of its own, apart from the building's other
  // palettes.
  zrus_paletu_zbrane_pro_budovu(b);
  EXPECT_EQ(b.budzbranpal, nullptr);
}

TEST_F(Recolour, CorpsesFlagsAndCursors) {
  world::tmrtvola m;
  m.narod = 1;
  m.povolani = 1;
  m.pohlavi = 1;
  m.barvakuze = 0x6080A0;
  m.barvavlasu = 0x4060E0;
  m.colorkod = "5";
  m.chlavy = 5;
  priprav_paletu_pro_mrtvolu(m);
  tpal ref = grey_palette();
  paint_ramp(&ref, 1, m.barvavlasu);
  paint_ramp(&ref, 2, m.barvakuze);
  paint_ramp(&ref, 3, m.barvavlasu);  // head type 5
  // Ramps 4 to 7 all take the skin colour, while ramp 3 has the hair colour because of the head
  // type.
  for (int r = 4; r <= 7; ++r) paint_ramp(&ref, r, m.barvakuze);
  // Darkening to 70 % comes last, over the whole base half. Painting afterwards would leave the
  // ramps at full brightness.
  change_brightness(&ref, &ref, 70);
  ASSERT_NE(m.pal, nullptr);
  EXPECT_EQ(*m.pal, ref);
  zrus_paletu_mrtvoly(m);
  EXPECT_EQ(m.pal, nullptr);

  world::tmrtvola wreck;
  // A chassis number makes this a wreck and not a person. With side 0 it gets the mastodon skin on
  // ramps 1 and 2, then the same darkening as a body.
  wreck.podvozek = 1;
  wreck.strana = 0;
  priprav_paletu_pro_mrtvolu(wreck);
  ref = grey_palette();
  paint_ramp(&ref, 1, c_barva_kuze_mastodonta);
  paint_ramp(&ref, 2, c_barva_kuze_mastodonta);
  change_brightness(&ref, &ref, 70);
  EXPECT_EQ(*wreck.pal, ref);
  zrus_paletu_mrtvoly(wreck);

  world::bflags[7].side = 2;
  priprav_paletu_pro_bflag(7);
  EXPECT_TRUE(has_ramp(world::bflags[7].pal, 1, side(2)));
  zrus_paletu_bflag(7);
  EXPECT_EQ(world::bflags[7].pal, nullptr);

  pp_kurzory[9][0] = new tpal(grey_palette());
  priprav_paletu_pro_kurzor(9);
  priprav_paletu_pro_kurzor(10);  // nothing loaded: nothing made
  // Slot 0 is the source palette, so the first value is only a filler and the loop starts at 1.
  const std::int32_t want[5] = {0, cursor_color_none, cursor_color_friend, cursor_color_enemy, cursor_color_neutral};
  for (int s = 1; s <= 4; ++s) EXPECT_TRUE(has_ramp(pp_kurzory[9][s], 1, want[s])) << s;
  EXPECT_EQ(pp_kurzory[10][1], nullptr);
  close_obrazky_kurzoru();
  EXPECT_EQ(pp_kurzory[9][4], nullptr);
}

TEST_F(Recolour, ProjectilesPerSide) {
  pp_veverovka_u[0] = new tpal(grey_palette());
  priprav_palety_projektilu();
  // Slot 0 is both the source and the palette of side 0, so it is repainted too while the others
  // are derived from it.
  for (int s = 0; s <= 8; ++s) EXPECT_TRUE(has_ramp(pp_veverovka_u[s], 1, side(s))) << s;
  // No source was loaded for this projectile, so none of its sides gets a palette.
  EXPECT_EQ(pp_projektil_warocket[3], nullptr);
  close_obrazky_raket();
  EXPECT_EQ(pp_veverovka_u[0], nullptr);
  EXPECT_EQ(pp_veverovka_u[8], nullptr);
}

TEST_F(Recolour, GrassShadesAndBrightnessWithoutProfiles) {
  // Only shade 4 at brightness 4 is supplied, for the normal and the trampled kind; the other
  // shades and brightness levels have to be built from it.
  for (int st = 1; st <= 2; ++st) pp_grass[1][st][0][4][4] = new tpal(grey_palette());
  priprav_paletu_travy();
  // A reference into the global table, so it shows the entries made, reused and removed further
  // down. The first index is the shade, the second the brightness.
  const TGrassPals& x = pp_grass[1][1][0];
  tpal src = grey_palette();
  prepare_fogpal(&src);
  // Shades 5..7 at brightness 4 are the source; shade 1 a dark grey,
  // shade 3 a quarter of the way to it, shade 2 half.
  for (int j : {4, 5, 6, 7}) EXPECT_EQ(*x[j][4], src) << j;
  const std::uint16_t c = grey_palette()[200];
  const Rgb s = rgb(c), g = rgb((*x[1][4])[200]);
  // Luminance with weights 4, 5 and 1 for red, green and blue. Shade 1 mixes 0.1 of the own
  // channel with 0.3 of this grey; dividing by 4 and multiplying again mirrors the six bits that
  // green keeps.
  const std::int32_t l = (4 * s.r + 5 * s.g + s.b) / 10;
  EXPECT_EQ(g.g, (std::int32_t(std::nearbyint(0.1 * s.g + 0.3 * l)) / 4) * 4);
  EXPECT_EQ(rgb((*x[3][4])[200]).g, (cut(0.25 * g.g + 0.75 * s.g) / 4) * 4);
  EXPECT_EQ(rgb((*x[2][4])[200]).g, (cut(0.5 * g.g + 0.5 * s.g) / 4) * 4);
  // Brightness 1..3 darker, 5..7 lighter, from the shade's column 4.
  auto bright = [](std::int32_t c, int q) { return std::min(255, std::int32_t(std::nearbyint(c / 100.0 * q))) / 4 * 4; };
  EXPECT_EQ(rgb((*x[6][1])[100]).g, bright(rgb((*x[6][4])[100]).g, 76));
  EXPECT_EQ(rgb((*x[2][7])[100]).g, bright(rgb((*x[2][4])[100]).g, 124));
  // Registered: (4,4) and the (j,4) copies, with the shade in the name.
  ASSERT_NE(palregs, nullptr);
  std::vector<std::string> idents;
  for (const auto& r : *palregs) idents.push_back(std::to_string(r->subtyp) + " " + r->ident);
  // Two kinds with seven shades each make 14. The source with shade 4 is registered first, so the
  // second kind starts at index 7.
  EXPECT_EQ(idents.size(), 14u);
  EXPECT_EQ(idents[0], "4 Meadow: meadow1 (4)");
  EXPECT_EQ(idents[1], "1 Meadow: meadow1 (1)");
  EXPECT_EQ(idents[7], "4 Meadow, trampled: meadow1t (4)");

  // Running it again reuses the palettes and gives the same colours.
  const tpal* kept = x[3][2];
  // The colours are copied because the pointer alone would still match if the palette were rebuilt
  // wrongly in place. Applying a shade to already shaded colours would show here.
  const tpal before = *kept;
  priprav_paletu_travy();
  EXPECT_EQ(x[3][2], kept);
  EXPECT_EQ(*x[3][2], before);
  EXPECT_EQ(palregs->size(), 14u);

  // Removes the derived palettes but keeps the source at (4,4), from which they can be built
  // again.
  zrus_paletu_travy();
  EXPECT_EQ(x[3][2], nullptr);
  EXPECT_NE(x[4][4], nullptr);
  close_obrazky_travy();
}

TEST_F(Recolour, ColourChangeRebuildsEveryUnit) {
  zarn_testing::TestWorld units(zarn_testing::TestWorld::units_only());
  auto* h = units.blank<world::TKQHuman>(1);
  human(*h, 1, 2);
  priprav_paletu_pro_cloveka(h);
  // Registering stores the current colours as the base, so it has to happen before the palette is
  // filled with black.
  registry_palette(pp_lidi[1][1][1], 6, 1, "u-m-sol", 3);
  // A profile that makes every people palette black, then re-applied.
  (*pp_lidi[1][1][1]).fill(0);
  colors_was_changed();
  EXPECT_TRUE(has_ramp(h->telopal, 1, side(2)));
  EXPECT_EQ((*h->telopal)[200], grey_palette()[200]);  // the register put the base colours back
  zrus_paletu_cloveka(*h);
}

// Sets loaded from files for units of sides 2 and 3; then side 2 takes
// another colour and a mission profile changes people, vehicles and
// buildings.
class ColourChange : public ugr_testing::UgrTest {
 protected:
  ColourChange() {
    put_all();
    const std::string profile =
        "begin ? type human ! all 50 new ? type vehicle ! add 50 0000FF new ? type building ! contr 50 "
        "new ? type grass ! all 80 end";
    put("Missions\\m\\colors.txt", ugr_testing::Bytes(profile.begin(), profile.end()));
    init_gr();
    // The number of units is saved because the destructor sets it back; add raises it with each
    // unit.
    saved_units_ = world::njednotek;
  }
  ~ColourChange() override {
    // The units are local variables of the test and are gone when the fixture is destroyed, so the
    // global table must not keep pointers to them.
    for (int i = 1; i <= world::njednotek; ++i) world::jednotky[i] = nullptr;
    world::njednotek = saved_units_;
  }
  // Appends the unit behind the last used slot. The table only points to it, so the unit must
  // outlive its use there.
  void add(world::TKQUnit* u) { world::jednotky[++world::njednotek] = u; }
  static void person(world::TKQHuman& h, std::int32_t sex, std::int32_t side) {
    h.narod = 1;
    h.povolani = 1;
    h.pohlavi = std::uint8_t(sex);
    h.strana = std::uint8_t(side);
    h.barvakuze = 0x6080A0;
    h.barvavlasu = 0x102030;
    h.chlavy = 3;
  }
  // Entries 0..255 of two palettes.
  static bool same_colours(const tpal* a, const tpal* b) {
    // A missing palette counts as different, so two null pointers do not pass as equal. The fog
    // half is left out of the comparison.
    return a != nullptr && b != nullptr && std::equal(a->begin(), a->begin() + 256, b->begin());
  }
  std::int32_t saved_units_ = 0;
};

TEST_F(ColourChange, EveryLoadedSetAndEveryUnitOfTheSideIsRecoloured) {
  world::TKQHuman a, b;
  person(a, 1, 2);
  person(b, 2, 3);
  world::TKQVehicle v;
  v.podvozek = 1;
  v.motor = 1;
  v.controler = 1;
  v.zbran = 8;
  v.strana = 2;
  v.typ_vozidla = world::typvozidla_kombinovane;
  world::TKQBuilding d;
  d.druh = 5;
  d.smer = 2;
  d.strana = 2;
  for (world::TKQHuman* h : {&a, &b}) {
    // Loading the pictures fills the global source palettes; the unit's own palettes are derived
    // from those, so this order cannot be swapped.
    priprav_obrazky_cloveka(h);
    priprav_paletu_pro_cloveka(h);
    add(h);
  }
  priprav_obrazky_vozidla(&v);
  priprav_paletu_pro_vozidlo(&v);
  add(&v);
  priprav_obrazky_budovy(&d);
  priprav_paletu_pro_budovu(&d);
  add(&d);
  // Copies, not pointers, because the recolouring below changes these palettes in place.
  const tpal base = *pp_lidi[1][1][1];
  const tpal chassis_base = *pp_npodv[1];
  const std::size_t n = registered();
  ASSERT_GE(n, 10u);

  const std::int32_t new_side = 0x0000C0;
  // The new side colour and the profile are both set before colors_was_changed, which rebuilds
  // sets and units once with the two changes together.
  world::defsides.sides[2].color = new_side;
  read_coldefs("Missions\\m\\colors.txt", true, false);
  colors_was_changed();

  // Every registered set's palette: its base colours through the profile, as
  // a palette registered now gets them.
  ASSERT_EQ(registered(), n);
  std::set<std::int32_t> changed_types;
  for (std::size_t i = 0; i < n; ++i) {
    const tpalreg& r = *(*palregs)[i];
    // The expected result is made by registering a copy of the stored base colours, since
    // registering applies the profile now in force. The loop is bound by n, not by the current
    // count, because each pass registers one more.
    tpal* fresh = new tpal(r.orig);
    registry_palette(fresh, r.typ, r.subtyp, r.ident, r.index);
    EXPECT_EQ(*r.pal, *fresh) << r.ident;
    const bool named = r.typ == 2 || r.typ == 6 || r.typ == 7 || r.typ == 8;
    // Checked both ways: sets of the four types named in the profile must change, and the others
    // must keep their base colours.
    EXPECT_EQ(!same_colours(r.pal, &r.orig), named) << r.ident << " of type " << r.typ;
    if (named) changed_types.insert(r.typ);
    FreePalette(fresh, true);
  }
  // Makes sure that each of the four types really occurred, otherwise the loop could pass without
  // testing one of them.
  EXPECT_EQ(changed_types, (std::set<std::int32_t>{2, 6, 7, 8}));
  std::int32_t r = 0, g = 0, bl = 0;
  foundation::hicolor_to_rgb(base[200], r, g, bl);
  // "all 50" halves each channel, and the result is rounded when it is packed again.
  EXPECT_EQ((*pp_lidi[1][1][1])[200], foundation::rgb_to_hicolor_round(r * 0.5, g * 0.5, bl * 0.5));
  EXPECT_NE((*pp_npodv[1])[200], chassis_base[200]);

  // Every unit of side 2 wears the new side colour over its recoloured set;
  // side 3 keeps its own.
  for (world::TKQHuman* h : {&a, &b}) {
    // Rebuilds the expected person: the recoloured set first, then side colour and skin on top.
    // The profile therefore does not dim those two ramps.
    tpal want = *pp_lidi[1][1][h->pohlavi];
    paint_ramp(&want, 1, world::defsides.sides[h->strana].color);
    paint_ramp(&want, 2, h->barvakuze);
    EXPECT_TRUE(same_colours(h->telopal, &want)) << "side " << int(h->strana);
  }
  EXPECT_TRUE(has_ramp(a.telopal, 1, new_side));
  EXPECT_TRUE(has_ramp(b.telopal, 1, world::defsides.sides[3].color));
  for (tpal* p : {v.podvpal, v.zbranpal, v.motorpal, v.rizenipal})
    EXPECT_TRUE(has_ramp(p, 1, neaktivni_barva(new_side)));  // no one drives it
  EXPECT_EQ((*v.podvpal)[200], (*pp_npodv[1])[200]);
  EXPECT_TRUE(has_ramp(d.budpal, 1, new_side));
  EXPECT_EQ((*d.budpal)[200], (*pp_budovy_new[5][2])[200]);


  // The grass palettes follow from their recoloured sources.
  TGrassPals& grass = pp_grass[1][1][0];
  ASSERT_NE(grass[4][4], nullptr);
  const tpal grass_source = *grass[4][4];
  priprav_paletu_travy();
  // The source must not be darkened or shaded again when the other grass palettes are made from
  // it.
  EXPECT_EQ(*grass[4][4], grass_source);
  tpal brighter{};
  // Brightness level 7 is the source at 124 %, so it has to follow the colours the profile gave
  // the source.
  change_brightness(&brighter, grass[4][4], 124);
  ASSERT_NE(grass[4][7], nullptr);
  EXPECT_TRUE(same_colours(grass[4][7], &brighter));

  zrus_paletu_cloveka(a);
  zrus_paletu_cloveka(b);
  zrus_paletu_vozidla(v);
  zrus_paletu_budovy(d);
}

}  // namespace
