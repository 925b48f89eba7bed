// Portrait drawing: reference points, spread kinds, clipping, the drawing
// steps and masks, frame areas, the talking frames, the grey of the dead,
// and the exact layers of fixed seeds read from face files in 565 and 555.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "foundation/urandom.h"
#include "pictures/pe_xichtdata.h"
#include "pictures/u_drawdat.h"
#include "pictures/u_layer.h"
#include "pictures/xichtportret.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace pictures {
namespace {

// Restores the pixel format a test changes.
struct Format {
  // The member initialiser reads the old format before the body changes it. Declared inside a
  // loop, the object restores the format at the end of each round.
  explicit Format(bool f565) : old(foundation::PixForm565) { foundation::PixForm565 = f565; }
  ~Format() { foundation::PixForm565 = old; }
  bool old;
};

// A face type built in memory: one empty component a kind unless a test
// adds its own, pixels loaded in place.
class Builder {
 public:
  // PrepoctiRefBody throws if any kind has no current component, so every kind needs at least this
  // empty one, even where a test draws nothing of it.
  Builder() : t(std::make_unique<TXichtTyp>("male")) {
    for (std::int32_t k = 1; k <= kXichtKinds; ++k) comp(k, "none");
  }
  // Adds the component at the end, which makes it the one that last() and portrait() use. The
  // reference stays valid when more are added, since the list holds pointers.
  TXichtKomp& comp(std::int32_t k, const std::string& name) {
    auto& c = *t->Typ[std::size_t(k)];
    auto p = std::make_unique<TXichtKomp>();
    p->Typ = k;
    p->Nazev = name;
    p->Parent = &c;
    // Frame 0 of a component is the component itself; further frames are filled in by
    // talking_face.
    p->Animace[0] = p.get();
    p->PicRead = 1;
    c.Komp.push_back(std::move(p));
    return *c.Komp.back();
  }
  // Sub-picture n of the last component of kind k.
  TXichtSubKomp& pic(std::int32_t k, std::int32_t n, std::uint16_t dx, std::uint16_t dy,
                     std::vector<std::uint8_t> px, std::int32_t x = 0, std::int32_t y = 0) {
    auto& s = last(k).Pic[std::size_t(n)];
    // A second call with the same number replaces the earlier picture.
    s = std::make_unique<TXichtSubKomp>();
    s->dx = dx;
    s->dy = dy;
    s->Ref = {x, y};
    s->data = std::move(px);
    s->loaded = true;
    return *s;
  }
  TXichtSubKomp& pic16(std::int32_t k, std::int32_t n, std::uint16_t dx, std::uint16_t dy,
                       std::vector<std::uint16_t> px, std::int32_t x = 0, std::int32_t y = 0) {
    // The 8-bit pixels stay empty; bits = 16 tells the drawing to take data16 instead.
    TXichtSubKomp& s = pic(k, n, dx, dy, {}, x, y);
    s.bits = 16;
    s.data16 = std::move(px);
    return s;
  }
  TXichtKomp& last(std::int32_t k) { return *t->Typ[std::size_t(k)]->Komp.back(); }
  void order(std::initializer_list<TDrawOrderItem> items) { t->PoradiKresleni = items; }
  // Kind k's components carry one point serving kind t at (x, y).
  void point(std::int32_t k, std::int32_t served, std::int32_t x, std::int32_t y, std::int32_t spread_x = 0,
             std::int32_t spread_y = 0) {
    auto& c = *t->Typ[std::size_t(k)];
    // Points are numbered from 1, because 0 in TypNaUmBod means that this kind offers no point for
    // the served kind. The spread test sets that 0 on purpose.
    c.TypUmistBodu[std::size_t(++c.TypUmistBoduCount)] = served;
    c.TypNaUmBod[std::size_t(served)] = c.TypUmistBoduCount;
    TBod b;
    b.Pozice = {x, y};
    // Element 0 is the horizontal and element 2 the vertical spread.
    b.MaxRozesun[0] = spread_x;
    b.MaxRozesun[2] = spread_y;
    // Only components that exist now get the point, so add all components of a kind before calling
    // this.
    for (auto& p : c.Komp) p->UmistBody.push_back(b);
  }
  // A portrait of the last component of every kind; slot 1 of every kind
  // is `colour` with no white rise.
  std::unique_ptr<TXichtPortret> portrait(std::int32_t colour = 0x0000FF) {
    // The portrait refers to the type the builder owns, so the builder must outlive it.
    auto p = std::make_unique<TXichtPortret>(t.get());
    for (std::size_t k = 1; k <= kXichtKinds; ++k) {
      p->AktKomp[k] = &last(std::int32_t(k));
      p->AktivBarvy[k][1].Barva = colour;
    }
    return p;
  }
  std::unique_ptr<TXichtTyp> t;
};

std::uint16_t px(player l, std::int32_t c, std::int32_t r) { return l->line(r)[c]; }

// The pixel value expected for shade n of a colour with no white rise, packed in the current
// format. Shade 32 is the colour itself: for 0x0000FF, which is red, that is F800 in 565 and 7C00
// in 555.
std::uint16_t shade(std::int32_t colour, std::int32_t n) {
  std::int32_t r, g, b;
  foundation::color_to_rgb(xicht_shade(colour, 0, n), r, g, b);
  return foundation::rgb_to_hicolor(r, g, b);
}

// Positions add up along the chain. Kind 1 puts kind 3 at (10, 20); kind 3 puts kind 5 at (10 + 5
// + 1, 20 + 6 + 1) = (16, 27), its own shift included, and kind 7 at (10 - 1, 20 - 2) = (9, 18).
TEST(XichtRender, ReferencePointsFollowTheSnappingChain) {
  Builder b;
  b.point(1, 3, 10, 20);
  b.point(3, 5, 5, 6);
  b.point(3, 7, -1, -2);
  auto p = b.portrait();
  p->Posun[5] = {1, 1};
  p->Posun[9] = {7, 7};  // no component serves kind 9: its shift is not used
  p->PrepoctiRefBody();
  EXPECT_EQ(p->Ref[3].x, 10);
  EXPECT_EQ(p->Ref[3].y, 20);
  EXPECT_EQ(p->Ref[5].x, 16);
  EXPECT_EQ(p->Ref[5].y, 27);
  EXPECT_EQ(p->Ref[7].x, 9);
  EXPECT_EQ(p->Ref[7].y, 18);
  EXPECT_EQ(p->Ref[9].x, 0);
  EXPECT_EQ(p->Ref[9].y, 0);

  // Kind 6 serves no other kind and is served by none, yet its missing component is still an
  // error.
  p->AktKomp[6] = nullptr;
  try {
    p->PrepoctiRefBody();
    ADD_FAILURE();
  } catch (const foundation::EPicException& e) {
    EXPECT_STREQ(e.what(), "AktKomp Empty");
  }
}

TEST(XichtRender, SpreadKindsMoveTheirFirstTwoPicturesApart) {
  Format f(true);
  Builder b;
  b.t->Typ[5]->SRozesunem = true;
  // Names the kind that carries the snapping point of this one; the spread limits are looked up
  // there.
  b.t->Typ[5]->OpacnaZavislost = 3;
  b.point(3, 5, 0, 0, 4, 1);
  b.pic(5, 1, 1, 1, {1}, 50, 50);
  b.pic(5, 2, 1, 1, {2}, 50, 50);
  b.pic(5, 3, 1, 1, {3}, 50, 50);
  b.order({{5, 1, 'C'}, {5, 2, 'C'}, {5, 3, 'C'}});
  auto p = b.portrait();
  // The portrait's own spread is added to that of the point: 4 + 2 = 6 across and 1 + 0 = 1 down.
  // From (50, 50) picture 1 goes to (44, 49) and picture 2 to (56, 51), while picture 3 stays in
  // place.
  p->Rozesun[5] = {2, 0};
  p->PrepoctiRefBody();
  p->PripravPortret(false);
  EXPECT_EQ(px(p->layer, 44, 49), shade(0xFF, 1));
  EXPECT_EQ(px(p->layer, 56, 51), shade(0xFF, 2));
  EXPECT_EQ(px(p->layer, 50, 50), shade(0xFF, 3));

  // The parent kind has no snapping point for the spread kind.
  b.t->Typ[3]->TypNaUmBod[5] = 0;
  try {
    p->PripravPortret(false);
    ADD_FAILURE();
  } catch (const foundation::EPicException& e) {
    EXPECT_STREQ(e.what(), "TXichtPortret.PripravParametry: index=0");
  }
}

TEST(XichtRender, PicturesAreCutAtTheLayerAndTheClipRectangle) {
  Format f(true);
  Builder b;
  std::vector<std::uint8_t> ramp;
  for (std::uint8_t i = 1; i <= 10; ++i) ramp.push_back(i);
  // Five of the ten columns lie left of the layer, so column 0 shows value 6 and column 4 value
  // 10. The second picture starts at 155 and loses its right half: column 159 shows value 5.
  b.pic(1, 1, 10, 1, ramp, -5, 0);
  b.pic(1, 2, 10, 1, ramp, 155, 1);
  // Not part of the first drawing order, so it takes no part until the clip check below.
  b.pic(2, 1, 160, 200, std::vector<std::uint8_t>(160 * 200, 20));
  b.order({{1, 1, 'N'}, {1, 2, 'N'}});
  auto p = b.portrait();
  p->PrepoctiRefBody();
  p->PripravPortret(false);
  EXPECT_EQ(px(p->layer, 0, 0), shade(0xFF, 6));  // the sixth column first
  EXPECT_EQ(px(p->layer, 4, 0), shade(0xFF, 10));
  EXPECT_EQ(px(p->layer, 5, 0), 0);
  EXPECT_EQ(px(p->layer, 159, 1), shade(0xFF, 5));  // cut at column 160
  EXPECT_EQ(px(p->layer, 0, 2), 0);

  b.order({{2, 1, 'C'}});
  // The rectangle is larger than the layer on both sides and is cut down to 0..160. Its right and
  // bottom edges are exclusive: row 119 is drawn and row 120 is not.
  p->ClipRect = {-10, 50, 300, 120};
  p->PripravPortret(true);
  EXPECT_EQ(p->ClipRect, (TRect{0, 50, 160, 120}));
  EXPECT_TRUE(p->clip);
  EXPECT_EQ(px(p->layer, 0, 49), 0);
  EXPECT_EQ(px(p->layer, 0, 50), shade(0xFF, 20));
  EXPECT_EQ(px(p->layer, 159, 119), shade(0xFF, 20));
  EXPECT_EQ(px(p->layer, 80, 120), 0);
}

TEST(XichtRender, DrawingStepsMasksAndShadows) {
  // Layer pixel 0..3 of line 0 after drawing a 16-bit ground and one item.
  struct Case {
    // Column 2 of the picture is 0, which is transparent, so the ground shows there in every case.
    // Action C obeys the mask only when the picture has Orezat set; O obeys it regardless. A
    // missing mask picture lets everything through, so when inverted it lets nothing through, even
    // if another mask was set before it. Unknown actions and missing pictures draw nothing.
    const char* what;
    bool f565;
    std::vector<TDrawOrderItem> items;
    bool orezat, inverse;
    std::uint16_t want[4];
  };
  // Ground 0x8410 (565) or 0x4210 (555); the sub-picture is shade 32 of
  // pure red: F800 or 7C00; the mask shows columns 0 and 1.
  const Case cases[] = {
      {"plain", true, {{1, 1, 'C'}}, false, false, {0xF800, 0xF800, 0x8410, 0xF800}},
      {"plain 555", false, {{1, 1, 'N'}}, true, false, {0x7C00, 0x7C00, 0x4210, 0x7C00}},
      {"cropped C", true, {{3, 1, 'M'}, {1, 1, 'C'}}, true, false, {0xF800, 0xF800, 0x8410, 0x8410}},
      {"uncropped C", true, {{3, 1, 'M'}, {1, 1, 'C'}}, false, false, {0xF800, 0xF800, 0x8410, 0xF800}},
      {"O", true, {{3, 1, 'M'}, {1, 1, 'O'}}, false, false, {0xF800, 0xF800, 0x8410, 0x8410}},
      {"O inverse", true, {{3, 1, 'M'}, {1, 1, 'O'}}, false, true, {0x8410, 0x8410, 0x8410, 0xF800}},
      {"shadow", true, {{1, 2, 'C'}}, false, false, {0x8000, 0x8000, 0x8410, 0x8000}},
      {"shadow 555", false, {{1, 2, 'N'}}, false, false, {0x4000, 0x4000, 0x4210, 0x4000}},
      {"shadow O", true, {{3, 1, 'M'}, {1, 2, 'O'}}, false, false, {0x8000, 0x8000, 0x8410, 0x8410}},
      {"missing mask", true, {{3, 4, 'M'}, {1, 1, 'O'}}, false, false, {0xF800, 0xF800, 0x8410, 0xF800}},
      {"missing mask inverse", true, {{3, 1, 'M'}, {3, 4, 'M'}, {1, 1, 'O'}}, false, true,
       {0x8410, 0x8410, 0x8410, 0x8410}},
      {"other action", true, {{1, 1, 'X'}}, false, false, {0x8410, 0x8410, 0x8410, 0x8410}},
      {"missing picture", true, {{1, 3, 'C'}}, false, false, {0x8410, 0x8410, 0x8410, 0x8410}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the builder and the drawing, as shades are packed in the format in force.
    Format f(c.f565);
    const std::uint16_t ground = c.f565 ? 0x8410 : 0x4210;
    Builder b;
    // Lays a plain 16-bit ground under the item being tested, so untouched pixels can be told from
    // drawn ones.
    b.pic16(14, 1, 4, 1, {ground, ground, ground, ground});
    b.pic(1, 1, 4, 1, {32, 32, 0, 32}).Orezat = c.orezat;
    b.pic(1, 2, 4, 1, {32, 32, 0, 32});
    // Picture 2 has the same pixels as picture 1 but is now the shadow of the kind. It darkens the
    // ground and does not cover it: with pure red, 0x8410 keeps its red part and becomes 0x8000.
    b.t->Typ[1]->StinSubKomp = 2;
    // Any value other than zero opens the mask, so 9 and 1 act alike and columns 0 and 1 are
    // shown.
    b.pic(3, 1, 4, 1, {9, 1, 0, 0});
    b.t->Typ[3]->InverzniMaska = c.inverse;
    // The ground has to come first in the order, or it would cover the result.
    std::vector<TDrawOrderItem> items{{14, 1, 'C'}};
    items.insert(items.end(), c.items.begin(), c.items.end());
    b.t->PoradiKresleni = items;
    auto p = b.portrait();
    p->PrepoctiRefBody();
    p->PripravPortret(false);
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(px(p->layer, i, 0), c.want[i]) << i;
  }
}

// The transparent value is full green in the current format: 0x07E0 in 565 and 0x03E0 in 555. The
// same number is an ordinary colour in the other format, and the skipped pixel keeps the 0 of the
// empty layer.
TEST(XichtRender, SixteenBitPicturesSkipThePureGreenOfTheFormat) {
  for (bool f565 : {true, false}) {
    Format f(f565);
    Builder b;
    b.pic16(1, 1, 3, 1, {0x07E0, 0x03E0, 0x1234});
    b.order({{1, 1, 'O'}});  // any action draws a 16-bit picture
    auto p = b.portrait();
    p->PrepoctiRefBody();
    p->PripravPortret(false);
    EXPECT_EQ(px(p->layer, 0, 0), f565 ? 0 : 0x07E0);
    EXPECT_EQ(px(p->layer, 1, 0), f565 ? 0x03E0 : 0);
    EXPECT_EQ(px(p->layer, 2, 0), 0x1234);
  }
}

// A face with distinct frames: eyes (kind 5) frame o is shade 10 + o,
// eyebrows (kind 9) frame e is shade 20 + e, mouths (kind 7) frame m is
// shade 30 + m, under a face of shade 5.
Builder talking_face() {
  Builder b;
  b.pic(3, 1, 160, 200, std::vector<std::uint8_t>(160 * 200, 5));
  b.last(3).Nazev = "face";
  auto frames = [&](std::int32_t k, std::int32_t count, std::uint8_t v, std::int32_t x, std::int32_t y,
                    std::uint16_t dx, std::uint16_t dy) {
    std::vector<TXichtKomp*> made;
    // Counts down so that frame 0 is added last, because last() and portrait() pick the last
    // component as the one in use.
    for (std::int32_t a = count; a >= 0; --a) {
      TXichtKomp& c = b.comp(k, "f" + std::to_string(a));
      c.JeAnimace = a > 0;
      b.pic(k, 1, dx, dy, std::vector<std::uint8_t>(std::size_t(dx) * dy, std::uint8_t(v + a)), x, y);
      made.push_back(&c);
    }
    TXichtKomp& base = b.last(k);
    // The list made runs backwards. With count = 4 it holds f4, f3, f2, f1, f0, so frame 1 is
    // made[3].
    for (std::int32_t a = 1; a <= count; ++a) base.Animace[std::size_t(a)] = made[std::size_t(count - a)];
  };
  frames(5, 4, 10, 40, 60, 80, 20);
  frames(9, 2, 20, 41, 50, 78, 9);
  frames(7, 4, 30, 61, 131, 40, 20);
  b.order({{3, 1, 'C'}, {5, 1, 'C'}, {9, 1, 'C'}, {7, 1, 'C'}});
  // The builder is handed over with its type still on the heap, so the frame and parent pointers
  // inside stay valid.
  return b;
}

TEST(XichtRender, FrameAreasAndTalkingFrames) {
  Format f(true);
  Builder b = talking_face();
  auto p = b.portrait();
  // Draws on the 160 x 200 work layer and then halves it, so a finished pixel (25, 32) comes from
  // (50, 64), inside the eyes at 40..120 x 60..80.
  p->GenerujPortret();
  EXPECT_EQ(p->layer, nullptr);  // the work layer is freed
  ASSERT_NE(p->Portret.layer, nullptr);
  ASSERT_NE(p->Portret.ogllayer, nullptr);
  EXPECT_EQ(p->Portret.layer->dx, 80);
  EXPECT_EQ(p->Portret.layer->dy, 100);
  EXPECT_EQ(px(p->Portret.layer, 0, 0), shade(0xFF, 5));
  EXPECT_EQ(px(p->Portret.layer, 25, 32), shade(0xFF, 10));  // eyes, frame 0
  // Eyes and eyebrows: 40..120 x 50..80; the mouth 61..101 x 131..151,
  // rounded out to even, its top kept at 100 or more.
  EXPECT_EQ(p->VrsekMinMax, (TRect{40, 50, 120, 80}));
  EXPECT_EQ(p->SpodekMinMax, (TRect{0, 100, 160, 200}));  // the face is in the lower area too
  // Each frame covers only its area, at half size. The upper area of 80 x 30 becomes 40 x 15 and
  // starts at (20, 25).
  p->GenerujAnimace();
  for (std::int32_t e = 0; e <= 2; ++e)
    for (std::int32_t o = 0; o <= 4; ++o) {
      // Upper frames exist for every pairing of eyebrows and eyes, with the eyebrows as first
      // index, since the two areas touch and are drawn together.
      const TXichtRefLayer& v = p->Vrsek[std::size_t(e)][std::size_t(o)];
      ASSERT_NE(v.layer, nullptr);
      ASSERT_NE(v.ogllayer, nullptr);
      EXPECT_EQ(v.layer->dx, 40);
      EXPECT_EQ(v.layer->dy, 15);
      EXPECT_EQ(v.ref.x, 20);
      EXPECT_EQ(v.ref.y, 25);
      // Point (5, 13) of the frame is (25, 38) of the portrait, in the eyes; (5, 1) is (25, 26),
      // in the eyebrows.
      EXPECT_EQ(px(v.layer, 5, 13), shade(0xFF, 10 + o));
      EXPECT_EQ(px(v.layer, 5, 1), shade(0xFF, 20 + e));
    }
  for (std::int32_t m = 0; m <= 4; ++m) {
    const TXichtRefLayer& s = p->Spodek[std::size_t(m)];
    ASSERT_NE(s.layer, nullptr);
    EXPECT_EQ(s.layer->dx, 80);
    EXPECT_EQ(s.layer->dy, 50);
    EXPECT_EQ(s.ref.y, 50);
    // The lower frames start at row 50, so (35, 20) is (35, 70) of the portrait and lies in the
    // mouth.
    EXPECT_EQ(px(s.layer, 35, 20), shade(0xFF, 30 + m));
  }
  EXPECT_NE(p->layer, nullptr);  // kept until the next portrait
  // Frames are made by swapping the current components one after another, so the choice must be
  // put back at the end.
  EXPECT_EQ(p->AktKomp[5], &b.last(5));  // the choice is restored

  player dest = create_layer(80, 100, "dest");
  p->Kresli(dest);
  EXPECT_EQ(px(dest, 25, 32), shade(0xFF, 10));
  p->Oboci(1, dest);
  // Changing the eyes keeps the eyebrows chosen just before: VrsekActive holds both numbers, and
  // the frame for the pair (1, 2) is the one shown.
  p->Oci(2, dest);
  EXPECT_EQ(p->VrsekActive[1], 1);
  EXPECT_EQ(p->VrsekActive[2], 2);
  EXPECT_EQ(px(dest, 25, 38), shade(0xFF, 12));
  EXPECT_EQ(px(dest, 25, 26), shade(0xFF, 21));
  p->Pusa(3, dest);
  EXPECT_EQ(px(dest, 35, 70), shade(0xFF, 33));
  p->Pusa(7, dest);  // only recorded
  EXPECT_EQ(p->SpodekActive, 7);
  EXPECT_EQ(px(dest, 35, 70), shade(0xFF, 33));
  // There is no eyes frame 9, so the picture stays as it was.
  p->Oci(9, dest);
  EXPECT_EQ(px(dest, 25, 38), shade(0xFF, 12));
  kill_layer(dest);

  // A new portrait frees the frames.
  p->GenerujPortret();
  EXPECT_EQ(p->Spodek[0].layer, nullptr);
  EXPECT_EQ(p->Vrsek[1][2].layer, nullptr);
  EXPECT_EQ(p->VrsekActive[1], 0);
}

TEST(XichtRender, LowerAreaRoundsOutAndStartsAtTheMiddle) {
  Format f(true);
  Builder b;
  b.pic(7, 1, 10, 5, std::vector<std::uint8_t>(50, 1), -3, 87);
  b.pic(5, 1, 3, 3, std::vector<std::uint8_t>(9, 1), 5, -7);
  auto p = b.portrait();
  p->GenerujPortret();
  // The mouth covers -3..7 x 87..92. An odd left edge is halved and doubled, which moves -3 to -2,
  // and the right edge goes up to 8. The top is raised to 100, below the bottom edge at 92, so the
  // area is empty.
  EXPECT_EQ(p->SpodekMinMax, (TRect{-2, 100, 8, 92}));
  // The eyes cover 5..8 x -7..-4, wholly above the layer. Rounding gives 4 on the left and -6 at
  // the top.
  EXPECT_EQ(p->VrsekMinMax, (TRect{4, -6, 8, -4}));
  p->GenerujAnimace();
  // Neither area holds anything of the work layer: no frames.
  EXPECT_EQ(p->Spodek[0].layer, nullptr);
  EXPECT_EQ(p->Vrsek[0][0].layer, nullptr);
}

// Without a face type every call must return quietly and leave the target layer as it was.
TEST(XichtRender, APortraitWithoutFaceTypeDrawsNothing) {
  TXichtPortret p;
  p.GenerujPortret();
  p.GenerujAnimace();
  EXPECT_EQ(p.Portret.layer, nullptr);
  EXPECT_EQ(p.layer, nullptr);
  player dest = create_layer(80, 100, "dest");
  p.Kresli(dest);
  p.Pusa(0, dest);
  EXPECT_EQ(px(dest, 0, 0), 0);
  kill_layer(dest);
}

TEST(XichtRender, TheDeadAreGrey) {
  Format f(true);
  // A made-up mapping that is easy to recognise: the grey of a colour is its value shifted down by
  // one, so the test shows that the pixel went through this table.
  for (std::int32_t c = 0; c < 65536; ++c) color2gray_table[std::size_t(c)] = std::uint16_t(c >> 1);
  Builder b = talking_face();
  auto p = b.portrait();
  p->GenerujPortret();
  const std::uint16_t alive = px(p->Portret.layer, 25, 32);
  // The flag is read when the portrait is made, so it has to be made again for the grey to appear.
  p->dead = true;
  p->GenerujPortret();
  EXPECT_EQ(px(p->Portret.layer, 25, 32), alive >> 1);
  // The table is global, so it goes back to zero for the tests that follow.
  color2gray_table.fill(0);
}

// ---- Exact layers of fixed seeds, from face files ----

namespace fs = std::filesystem;

// Each colour slot takes 64 values: slot 1 has 0..63 and slot 4 has 192..255, so a byte is just
// wide enough. With holes, every fifth diagonal is transparent. Slot 1 also yields some zeros
// without them, whenever s is 0.
std::string pic8(std::uint16_t dx, std::uint16_t dy, std::int32_t slot, std::int32_t seed, bool holes) {
  std::vector<std::uint8_t> px(std::size_t(dx) * dy);
  for (std::int32_t y = 0; y < dy; ++y)
    for (std::int32_t x = 0; x < dx; ++x) {
      const std::int32_t s = (x * 7 + y * 3 + seed) % 64;
      px[std::size_t(y) * dx + std::size_t(x)] =
          holes && (x + y + seed) % 5 == 0 ? 0 : std::uint8_t(64 * (slot - 1) + s);
    }
  return xicht_picture_bytes(8, dx, dy, px);
}

std::string pic16(std::uint16_t dx, std::uint16_t dy) {
  std::vector<std::uint8_t> px;
  for (std::int32_t y = 0; y < dy; ++y)
    for (std::int32_t x = 0; x < dx; ++x) {
      // Every ninth diagonal is the transparent green of 565. Elsewhere x / 5 reaches 31 and y / 4
      // reaches 49, which fit the five and six bits they are shifted into.
      const std::uint16_t c = (x + y) % 9 == 0 ? 0x07E0 : std::uint16_t(((x / 5) << 11) | ((y / 4) << 5) | 7);
      // Low byte first.
      px.push_back(std::uint8_t(c & 0xFF));
      px.push_back(std::uint8_t(c >> 8));
    }
  return xicht_picture_bytes(16, dx, dy, px);
}

// The order of drawing is part of what the hashes fix. Each mask stands before the items that use
// it: picture 2 of OBLICEJE for the hair, picture 1 of USI for the glasses. Both spellings, M and
// Mask, are used.
const char* kGoldenDro = R"(DRAWORDER
  C POZADI 1  C KRKY 1  C OBLICEJE 1  C TVARE 1  Mask OBLICEJE 2  O VLASY 1  C VLASY 2
  C OCI 1  C OCI 2  N NOSY 1  N NOSY 2  C PUSY 1  C OBOCI 1  C OBOCI 2  C VOUSY 1
  C SATY 1  M USI 1  O BRYLE 1  C USI 2
END_OF_DRAWORDER
)";
// Pairs OBLICEJE with each of the two kinds marked SROZESUNEM in golden_cmp. A spread kind needs
// such a parent, and the BODY list of OBLICEJE holds a point for both.
const char* kGoldenDep = "DEPENDENCIES OBLICEJE OCI OBLICEJE OBOCI END_OF_DEPENDENCIES\n";
// The first number after COUNT matches the COLOR blocks that follow: 3, 2, 3 and 1. Some colours
// leave out KONT, so the reading of its absence is covered too.
const char* kGoldenCol = R"(COLORS
COLOR_TYPE 1 skin COUNT 3 1 1
  COLOR E0B090 KONT 40 CETN 10 VL 1 80 END_OF_COLOR
  COLOR 604030 KONT 20 CETN 30 VL 3 80 END_OF_COLOR
  COLOR A07050 KONT 70 CETN 20 VL 2 80 END_OF_COLOR
END_OF_COLOR_TYPE
COLOR_TYPE 2 eyes COUNT 2 1 1
  COLOR 2050A0 CETN 1 END_OF_COLOR COLOR 306020 KONT 90 CETN 1 END_OF_COLOR
END_OF_COLOR_TYPE
COLOR_TYPE 3 hair COUNT 3 2 2
  COLOR 101010 KONT 60 CETN 5 END_OF_COLOR
  COLOR C0A050 KONT 30 CETN 5 END_OF_COLOR
  COLOR 803020 CETN 3 END_OF_COLOR
END_OF_COLOR_TYPE
COLOR_TYPE 4 lips COUNT 1 1 1 COLOR 4040C0 KONT 30 CETN 1 END_OF_COLOR END_OF_COLOR_TYPE
END_OF_COLORS
)";

// Components file: every kind with one or more components, animation
// frames for the talking kinds, snapping points from the face.
std::string golden_cmp() {
  // Component names and picture names here must agree with kGoldenAni and with the files the
  // fixture writes; changing any of them changes the choices and so the expected hashes.
  std::string s = "COMPONENTS\n";
  s += "TYP POZADI PATH poz BARVY 4 0 0 0 COMP bg1 PICFILE 1 bg16 CETNOST 1 END_OF_COMP END_OF_TYP\n";
  s += "TYP KRKY PATH krk BARVY 1 1 0 0 BODY 1 OBLICEJE\n";
  for (int i = 1; i <= 2; ++i)
    s += "  COMP neck" + std::to_string(i) + " PICFILE 1 n" + std::to_string(i) + " REF 1 40 120 CETNOST " +
         std::to_string(i) + " BODY 1 " + std::to_string(4 * i) + " 0 0 0 0 0 0 0 0 0 END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP OBLICEJE PATH obl BARVY 1 1 3 0 BODY 7 OCI OBOCI NOSY PUSY TVARE VLASY VOUSY\n";
  for (const char* f : {"face1", "face2", "face1x", "face2x"}) {
    // Reading index 5 is valid for the short names as well: face1 has five characters, so it
    // yields the closing zero and the component is no frame.
    const bool frame = f[5] == 'x';
    const std::string n(f);
    s += "  COMP " + n + " PICFILE 1 " + n + " PICFILE 2 " + n + "m REF 1 30 20 REF 2 30 20" +
         (frame ? " ANIMACE" : "") + " CETNOST 3 VL 1 " + (n[4] == '1' ? "70" : "30") +
         " BODY 7 62 60 0 0 0 0 14 0 0 0  62 48 0 0 0 0 15 0 1 0  76 75 0 0 0 0 0 0 0 0"
         "  64 110 0 0 0 0 0 0 0 0  50 85 0 0 0 0 0 0 0 0  28 10 0 0 0 0 0 0 0 0"
         "  60 115 0 0 0 0 0 0 0 0 END_OF_COMP\n";
  }
  s += "END_OF_TYP\n";
  s += "TYP TVARE PATH lic BARVY 1 0 0 0 COMP ch PICFILE 1 ch CETNOST 1 END_OF_COMP"
       " COMP chx PICFILE 1 chx ANIMACE CETNOST 1 END_OF_COMP END_OF_TYP\n";
  s += "TYP OCI PATH oci BARVY 2 0 0 0 SROZESUNEM\n";
  // Only number 0 is a component a person can start with; 1 to 4 carry ANIMACE. Pictures 1 and 2
  // use the same file and are moved apart as the two eyes.
  for (int a = 0; a <= 4; ++a)
    s += "  COMP eye" + std::to_string(a) + " PICFILE 1 e" + std::to_string(a) + " PICFILE 2 e" +
         std::to_string(a) + " REF 1 -8 0 REF 2 -8 0" + (a ? " ANIMACE" : "") + " CETNOST 1 END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP NOSY PATH nos BARVY 1 0 0 0 STIN 2 COMP nose PICFILE 1 nose PICFILE 2 noses REF 2 3 4 CETNOST 1"
       " END_OF_COMP END_OF_TYP\n";
  s += "TYP PUSY PATH pus BARVY 4 1 0 0\n";
  for (int a = 0; a <= 4; ++a)
    s += "  COMP mouth" + std::to_string(a) + " PICFILE 1 m" + std::to_string(a) + (a ? " ANIMACE" : "") +
         " CETNOST 1 END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP USI PATH uch BARVY 1 0 0 0 INVMSK COMP ears PICFILE 1 earm PICFILE 2 ears REF 1 0 0 REF 2 0 90"
       " CETNOST 1 END_OF_COMP END_OF_TYP\n";
  s += "TYP OBOCI PATH obo BARVY 3 0 0 0 SROZESUNEM\n";
  for (int a = 0; a <= 2; ++a)
    s += "  COMP brow" + std::to_string(a) + " PICFILE 1 b" + std::to_string(a) + " PICFILE 2 b" +
         std::to_string(a) + " REF 1 -10 0 REF 2 -10 0" + (a ? " ANIMACE" : "") + " CETNOST 1 END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP VLASY PATH vla BARVY 3 3 0 0\n";
  for (int i = 1; i <= 3; ++i)
    s += "  COMP hair" + std::to_string(i) + " PICFILE 1 h" + std::to_string(i) + " OREZAT 1 PICFILE 2 hb" +
         std::to_string(i) + " OREZAT 2 REF 2 0 -12 CETNOST " + std::to_string(i) + " DRUH " + std::to_string(i) +
         " SIG h" + std::to_string(i) + " END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP VOUSY PATH vou BARVY 3 0 0 0\n";
  s += "  COMP clean CETNOST 2 END_OF_COMP\n";
  // The component clean above has no picture at all, so a face without a beard is among the
  // possible results.
  for (int a = 0; a <= 4; ++a)
    s += "  COMP beard" + std::to_string(a) + " PICFILE 1 v" + std::to_string(a) + (a ? " ANIMACE" : "") +
         " CETNOST 1 SIG v END_OF_COMP\n";
  s += "END_OF_TYP\n";
  s += "TYP SATY PATH sat BARVY 10 10 1 10 COMP sol_a PICFILE 1 sa CETNOST 1 END_OF_COMP"
       " COMP civ_b PICFILE 1 sb CETNOST 5 END_OF_COMP END_OF_TYP\n";
  s += "TYP BRYLE PATH bry BARVY 2 0 0 0 COMP glasses PICFILE 1 gl CETNOST 1 END_OF_COMP"
       " COMP noglasses CETNOST 1 END_OF_COMP END_OF_TYP\n";
  s += "END_OF_COMPONENTS\n";
  return s;
}

// Ties each base component to its frames by name. Faces and cheeks change only for frame 3, eyes,
// mouths and beards have four frames, and eyebrows two.
const char* kGoldenAni = R"(ANIMACE
TYP OBLICEJE COMP face1 ANIM 3 face1x END_OF_COMP COMP face2 ANIM 3 face2x END_OF_COMP END_OF_TYP
TYP TVARE COMP ch ANIM 3 chx END_OF_COMP END_OF_TYP
TYP OCI COMP eye0 ANIM 1 eye1 ANIM 2 eye2 ANIM 3 eye3 ANIM 4 eye4 END_OF_COMP END_OF_TYP
TYP OBOCI COMP brow0 ANIM 1 brow1 ANIM 2 brow2 END_OF_COMP END_OF_TYP
TYP PUSY COMP mouth0 ANIM 1 mouth1 ANIM 2 mouth2 ANIM 3 mouth3 ANIM 4 mouth4 END_OF_COMP END_OF_TYP
TYP VOUSY COMP beard0 ANIM 1 beard1 ANIM 2 beard2 ANIM 3 beard3 ANIM 4 beard4 END_OF_COMP END_OF_TYP
END_OF_ANIMACE
)";

class GoldenFaces : public ::testing::Test {
 protected:
  GoldenFaces() : dir_("zarn_faces_golden_") {
    // The pack in use before the test is set aside, so the destructor can return it.
    old_ = std::move(foundation::FacePak);
    foundation::FacePak =
        std::make_unique<foundation::TPak>("FacePak", foundation::PakGamePath((dir_.path() / "Faces").string()), "");
    // Drops face types that may have been read from the old pack, so that male is read afresh from
    // the files written below.
    FreeXichtPaks();
    put("dro", kGoldenDro);
    put("dep", kGoldenDep);
    put("cmp", golden_cmp());
    put("col", kGoldenCol);
    put("ani", kGoldenAni);
    put("poz/bg16", pic16(160, 200));
    put("krk/n1", pic8(40, 80, 1, 1, false));
    put("krk/n2", pic8(50, 80, 2, 2, true));
    for (const char* f : {"face1", "face2", "face1x", "face2x"}) {
      // Different seeds make every picture distinct: face1 gets 1 and face2x gets 12. A mix-up of
      // frames would therefore change the hash.
      const int seed = f[4] - '0' + (f[5] == 'x' ? 10 : 0);
      put(std::string("obl/") + f, pic8(100, 130, 1, seed, false));
      put(std::string("obl/") + f + "m", pic8(100, 110, 1, seed + 1, true));
    }
    put("lic/ch", pic8(60, 20, 1, 3, true));
    put("lic/chx", pic8(60, 24, 1, 4, true));
    for (int a = 0; a <= 4; ++a) {
      // Heights differ between frames, from 10 rows down to 6 for the eyes, so the frame areas
      // have to cover the largest frame and not just the first.
      put("oci/e" + std::to_string(a), pic8(16, std::uint16_t(10 - a), 1, a, true));
      put("pus/m" + std::to_string(a), pic8(40, std::uint16_t(12 + a), 2, a, true));
      put("vou/v" + std::to_string(a), pic8(60, 30, 1, 20 + a, true));
    }
    for (int a = 0; a <= 2; ++a) put("obo/b" + std::to_string(a), pic8(20, std::uint16_t(5 + a), 1, 40 + a, true));
    put("nos/nose", pic8(12, 20, 1, 5, true));
    put("nos/noses", pic8(12, 20, 1, 6, true));
    put("uch/earm", pic8(160, 100, 1, 0, true));
    put("uch/ears", pic8(160, 30, 1, 7, true));
    for (int i = 1; i <= 3; ++i) {
      put("vla/h" + std::to_string(i), pic8(std::uint16_t(110 + 10 * i), 60, 1, i, true));
      put("vla/hb" + std::to_string(i), pic8(120, 30, 2, i + 3, true));
    }
    put("sat/sa", pic8(160, 40, 4, 1, true));
    put("sat/sb", pic8(160, 50, 2, 2, false));
    put("bry/gl", pic8(80, 20, 1, 9, true));
  }
  // The face types are freed first, then the test pack is replaced. The directory is removed last
  // of all, after this body, since dir_ is the first member.
  ~GoldenFaces() override {
    FreeXichtPaks();
    foundation::FacePak = std::move(old_);
  }
  void put(const std::string& rel, const std::string& bytes) {
    zarn_testing::write_file(dir_.path() / "Faces" / "male" / rel, bytes);
  }

  zarn_testing::ScopedGameDir dir_;
  std::unique_ptr<foundation::TPak> old_;
};

// The FNV-1a hash, fed one byte at a time from the lowest. Taking the bytes by shifting makes the
// result independent of the byte order of the machine.
void fnv(std::uint64_t& h, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
}

void hash_part(std::uint64_t& h, const TXichtRefLayer& p) {
  // A missing layer adds a zero of its own, so losing a frame changes the hash instead of passing
  // unseen.
  if (p.layer == nullptr) {
    fnv(h, 0);
    return;
  }
  fnv(h, std::uint64_t(p.layer->dx) << 32 | std::uint32_t(p.layer->dy));
  // The casts through an unsigned 32-bit value keep a negative coordinate from spreading its sign
  // bits over the other one.
  fnv(h, std::uint64_t(std::uint32_t(p.ref.x)) << 32 | std::uint32_t(p.ref.y));
  for (std::int32_t l = 0; l < p.layer->dy; ++l)
    for (std::int32_t c = 0; c < p.layer->dx; ++c) fnv(h, p.layer->line(l)[c]);
}

// The random person of a seed, drawn with its talking frames; the hash of
// the portrait and of all twenty frames.
std::uint64_t person_hash(std::int32_t seed, bool dead) {
  // Everything that affects the result is fixed here. The order of the calls matters: each random
  // choice moves the seeds on, so swapping two of them gives another person and another hash.
  TXichtTyp* t = AddXichtPak("male");
  // Both seeds are set before the first choice, so a second call with the same number repeats the
  // person. Seed 77 gives 77 and 232.
  foundation::randomseeds[13] = seed;
  foundation::randomseeds[21] = seed * 3 + 1;
  TXichtPortret p(t);
  // Seed 1 gives value 2; seeds 2 and 77 both give 3. It has to be set before the choices that
  // depend on it.
  p.SetVlast(1 + seed % 3);
  p.VyberNahodneKomponentyVl();
  p.NastavBarvuStrany(0x2040C0);
  p.NahodneSatyVl("sol");
  p.VyberNahodneBarvyPovVl();
  p.dead = dead;
  // Pixels of the chosen components and of their frames must be loaded before anything is drawn.
  p.NactiData();
  p.NactiDataAnimaci();
  p.GenerujPortret();
  p.GenerujAnimace();
  std::uint64_t h = 14695981039346656037ull;
  // Portrait first, then the five lower frames, then the fifteen upper ones. The order is part of
  // the expected values.
  hash_part(h, p.Portret);
  for (const auto& s : p.Spodek) hash_part(h, s);
  for (const auto& row : p.Vrsek)
    for (const auto& v : row) hash_part(h, v);
  // The loaded pixels are given up only after hashing, kind by kind, first those of the components
  // and then those of the frames.
  for (std::size_t k = 1; k <= kXichtKinds; ++k) p.ZapomenDataKomp(std::int32_t(k));
  for (std::size_t k = 1; k <= kXichtKinds; ++k) p.ZapomenDataAnimaciKomp(std::int32_t(k));
  return h;
}

TEST_F(GoldenFaces, FixedSeedsGiveTheSameLayersInEveryBuild) {
  struct Case {
    bool f565;
    std::int32_t seed;
    bool dead;
    std::uint64_t want;
  };
  const Case cases[] = {
      {true, 1, false, 0xedab067466820b27ull},   {true, 2, false, 0x0bbcb8f25e68d2acull},
      {true, 77, false, 0xf0320ec3b5e57c6full},  {true, 77, true, 0x8e602091c49f47c0ull},
      {false, 1, false, 0x444c1340f79eb8faull},  {false, 2, false, 0x9d0ef5cb3b2a264eull},
      {false, 77, false, 0x1be1d799b4d88341ull}, {false, 77, true, 0x59496248f31d853eull},
  };
  for (const Case& c : cases) {
    Format f(c.f565);
    // The new format is already set at this point, so the pictures are read again and converted to
    // it.
    FreeXichtPaks();  // 16-bit pictures are converted when read
    // Grey: the mean of the channels, as a stand-in for the world drawing's table.
    for (std::int32_t i = 0; i < 65536; ++i) {
      std::int32_t r, g, b;
      foundation::hicolor_to_rgb(std::uint16_t(i), r, g, b);
      const std::int32_t v = (r + g + b) / 3;
      color2gray_table[std::size_t(i)] = foundation::rgb_to_hicolor(v, v, v);
    }
    const std::uint64_t h = person_hash(c.seed, c.dead);
    // Repeats the whole run with the face type already read. A difference here means that
    // something is left over from the first run, whereas a difference from the fixed value means
    // that the drawing or the choices changed.
    EXPECT_EQ(h, person_hash(c.seed, c.dead));
    EXPECT_EQ(h, c.want) << (c.f565 ? "565" : "555") << " seed " << c.seed << (c.dead ? " dead" : "")
                         << " hash 0x" << std::hex << h;
  }
  color2gray_table.fill(0);
}

}  // namespace
}  // namespace pictures
