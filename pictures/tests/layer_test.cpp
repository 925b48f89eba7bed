// Drawing layers: sizes and planes, clipped and wrapping fills, the scroll,
// the grey and 565-to-555 conversions, upload copies, memory windows and the
// live-layer log; the shared drawing state's start values.
#include "pictures/u_layer.h"

#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "foundation/ucolutils.h"
#include "pictures/u_drawdat.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace pictures {
namespace {

// Kills the layer at the end of the test.
struct Layer {
  player l;
  explicit Layer(player p) : l(p) {}
  ~Layer() { kill_layer(l); }
  tlayer* operator->() const { return l; }
};

// Copies one stored line with its padding: a layer 5 pixels wide gives 6 values. The line is
// counted from the start of the surface, so a moved origin does not change what is returned.
std::vector<std::uint16_t> row(const tlayer& l, std::int32_t y) { return {l.line(y), l.line(y) + l.words()}; }
std::vector<std::uint16_t> zrow(const tlayer& l, std::int32_t y) { return {l.zline(y), l.zline(y) + l.words()}; }

// Stored pixel (c, l) gets 100 l + c + 1, its z word 1000 + that.
void number(tlayer& l) {
  for (std::int32_t y = 0; y < l.dy; ++y)
    for (std::int32_t x = 0; x < l.words(); ++x) {
      l.line(y)[x] = std::uint16_t(100 * y + x + 1);
      if (l.zpitch > 0) l.zline(y)[x] = std::uint16_t(1000 + 100 * y + x + 1);
    }
}

TEST(Layers, SizesPitchesAndPlanes) {
  Layer a(create_layer(5, 3, "a"));
  // Five pixels take 10 bytes, and the line is rounded up to 12. Three such lines make the 36
  // bytes counted on top of the header below.
  EXPECT_EQ(a->pitch, 12);
  EXPECT_EQ(a->zpitch, 0);
  EXPECT_EQ(a->allocated, std::int32_t(sizeof(tlayer)) + 36);
  for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(row(*a.l, y), std::vector<std::uint16_t>(6, 0));
  EXPECT_EQ(a->clip_, (TRect{0, 0, 5, 3}));
  EXPECT_TRUE(layer_no_clip(*a.l));

  Layer z(create_zlayer(4, 2, "z"));
  EXPECT_EQ(z->pitch, 8);
  EXPECT_EQ(z->zpitch, 16);
  EXPECT_EQ(z->allocated, std::int32_t(sizeof(tlayer)) + 32);
  // The z plane follows the pixel plane in the same block: two lines of 8 bytes put it 16 bytes,
  // or 8 words, after the surface. Both planes together make the 32 bytes above.
  EXPECT_EQ(z->zline(0), z->surface + 8);

  player256 p = create_layer256(5, 3, "p");
  // One byte a pixel here: 5 bytes are rounded up to 8.
  EXPECT_EQ(p->pitch, 8);
  EXPECT_EQ(p->pal, nullptr);
  kill_layer256(p);
  EXPECT_EQ(p, nullptr);

  Layer b(create_blank_layer(7, 2, "b"));
  // A blank layer gets its pitch (14 bytes rounded up to 16) but no pixel memory, so its lines
  // must not be read.
  EXPECT_EQ(b->surface, nullptr);
  EXPECT_EQ(b->pitch, 16);

  EXPECT_THROW(create_layer(-1, 4, "bad"), foundation::ELayerException);
}

TEST(Layers, ThePixelFormatIsTakenWhenTheLayerIsMade) {
  // The format flag is global and other tests read it, so it is put back at the end. EXPECT does
  // not leave the function, so a failed check still reaches that line.
  const bool saved = foundation::PixForm565;
  for (bool mode : {true, false}) {
    foundation::PixForm565 = mode;
    Layer l(create_layer(2, 2, "f"));
    EXPECT_EQ(l->mode565, mode);
  }
  foundation::PixForm565 = saved;
}

TEST(Layers, ClearFillsTheClipAndWrapsRunsPastTheRightEdge) {
  Layer l(create_layer(8, 2, "w"));
  // The clip is kept as given, past the right edge at 8. Columns 6 and 7 are filled directly, and
  // columns 8 and 9 wrap to 0 and 1 of the same line.
  set_new_cliper_r(l.l, {6, 0, 10, 1});
  clear_layer(l.l, 7);
  EXPECT_EQ(row(*l.l, 0), (std::vector<std::uint16_t>{7, 7, 0, 0, 0, 0, 7, 7}));
  EXPECT_EQ(row(*l.l, 1), std::vector<std::uint16_t>(8, 0));
}

TEST(Layers, FillsNeverLeaveTheLayer) {
  // Clips far outside, wider or taller than the layer: each stored pixel is
  // written at most once a line, never outside the block (ASan checks).
  struct Case {
    TRect clip;
    std::int32_t filled;  // pixels set in the 5 x 3 layer
  };
  const Case cases[] = {
      {{-100, -100, -95, -97}, 15},  // five columns, three lines, far up-left
      {{0, 0, 1000, 1}, 5},          // a run wider than the layer covers each column once
      {{2, 0, 4, 1000}, 6},          // more lines than the layer wrap over it
      {{3, 1, 3, 2}, 0},             // empty
      {{4, 2, 2, 1}, 0},             // inverted
  };
  for (const Case& c : cases) {
    Layer l(create_layer(5, 3, "o"));
    clear_layer_rect(c.clip, l.l, 9);
    std::int32_t filled = 0;
    for (std::int32_t y = 0; y < 3; ++y) {
      for (std::int32_t x = 0; x < 5; ++x) filled += l->line(y)[x] == 9;
      // Column 5 is the padding word of a 5-pixel line. A run that wrapped at the pitch instead of
      // the width would write it.
      EXPECT_EQ(l->line(y)[5], 0) << "padding of line " << y;
    }
    EXPECT_EQ(filled, c.filled) << c.clip.Left << "," << c.clip.Top;
  }
}

TEST(Layers, FillsEqualAPixelByPixelFill) {
  // Odd and even widths (with and without padding), origins that wrap,
  // clips of whole lines, of runs from odd and even columns and of single
  // pixels, and values whose two bytes are equal or differ.
  struct Case {
    // ox and oy are the layer's origin, the stored position of logical pixel (0, 0); the clip is
    // given in logical pixels.
    std::int32_t dx, dy, ox, oy;
    TRect clip;
  } cases[] = {
      {8, 4, 0, 0, {0, 0, 8, 4}},  {8, 4, 3, 2, {0, 0, 8, 4}},  {8, 4, 3, 2, {0, 1, 8, 3}},
      {7, 3, 0, 0, {0, 0, 7, 3}},  {7, 3, 5, 1, {0, 0, 7, 3}},  {9, 5, 0, 0, {1, 1, 8, 4}},
      {9, 5, 4, 3, {1, 1, 8, 4}},  {9, 5, 0, 0, {3, 2, 4, 3}},  {16, 3, 0, 0, {2, 0, 13, 3}},
      {16, 3, 9, 2, {2, 0, 13, 9}}, {1, 1, 0, 0, {0, 0, 1, 1}}, {2, 6, 1, 5, {0, 0, 2, 6}},
  };
  for (const Case& c : cases)
    for (std::uint16_t v : {std::uint16_t(0x5A5A), std::uint16_t(0x1234), std::uint16_t(0xFFFF)}) {
      SCOPED_TRACE(testing::Message() << c.dx << "x" << c.dy << " origin " << c.ox << "," << c.oy << " value " << v);
      Layer l(create_layer(c.dx, c.dy, "f"));
      number(*l.l);
      std::vector<std::vector<std::uint16_t>> expected;
      for (std::int32_t y = 0; y < c.dy; ++y) expected.push_back(row(*l.l, y));
      for (std::int32_t y = c.clip.Top; y < c.clip.Bottom; ++y)
        for (std::int32_t x = c.clip.Left; x < c.clip.Right; ++x)
          expected[std::size_t((y + c.oy) % c.dy)][std::size_t((x + c.ox) % c.dx)] = v;
      // The origin is set directly, without a scroll, so the stored pixels stay as numbered and
      // only the fill has to take it into account.
      l->x = c.ox;
      l->y = c.oy;
      clear_layer_rect(c.clip, l.l, v);
      for (std::int32_t y = 0; y < c.dy; ++y) EXPECT_EQ(row(*l.l, y), expected[std::size_t(y)]) << "line " << y;
    }
}

TEST(Layers, ZFillsTheWholePlaneWithPaddingOnlyWithoutAClip) {
  Layer l(create_zlayer(3, 2, "z"));
  number(*l.l);
  // With no clip the fill covers whole stored z lines, unlike the pixel fills above, which leave
  // padding alone. The pixel plane must stay as numbered.
  clear_layer_zbuffer(l.l, 5);
  EXPECT_EQ(zrow(*l.l, 0), (std::vector<std::uint16_t>{5, 5, 5, 5}));  // padding pixel 3 too
  EXPECT_EQ(zrow(*l.l, 1), (std::vector<std::uint16_t>{5, 5, 5, 5}));
  EXPECT_EQ(row(*l.l, 0), (std::vector<std::uint16_t>{1, 2, 3, 4}));

  set_new_cliper_r(l.l, {1, 1, 3, 2});
  clear_layer_zbuffer(l.l, 8);
  EXPECT_EQ(zrow(*l.l, 0), (std::vector<std::uint16_t>{5, 5, 5, 5}));
  EXPECT_EQ(zrow(*l.l, 1), (std::vector<std::uint16_t>{5, 8, 8, 5}));
}

TEST(Layers, ErrorsNameTheOperationAndChangeNothing) {
  Layer flat(create_layer(4, 2, "flat"));
  number(*flat.l);
  // The missing z plane must be noticed before anything is written, so the pixels are compared
  // after the throw.
  try {
    clear_layer_zbuffer(flat.l, 1);
    FAIL();
  } catch (const foundation::ELayerException& e) {
    EXPECT_STREQ(e.what(), "clear_layer_zbuffer: no zbuffer");
  }
  EXPECT_EQ(row(*flat.l, 0), (std::vector<std::uint16_t>{1, 2, 3, 4}));

  // Lambdas without captures convert to plain function pointers, which lets calls with different
  // signatures share one table. The texts are compared whole, so a change of wording in the layer
  // code must be repeated here.
  struct Case {
    void (*call)();
    const char* text;
  };
  const Case cases[] = {
      {[] { clear_layer(nullptr, 0); }, "clear_layer: layer=nil"},
      {[] { clear_layer_zbuffer(nullptr, 0); }, "clear_layer_zbuffer: layer=nil"},
      {[] { layer_kill_old_cliper(nullptr); }, "kill_old_cliper: layer=nil"},
      {[] { layer_cliper_is_valid(nullptr); }, "layer_cliper_is_valid: layer=nil"},
      {[] { set_new_cliper_r(nullptr, {}); }, "set_new_cliper_r: layer=nil"},
      {[] { layer_scroll(nullptr, 0, 0); }, "layer_scroll: layer=nil"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // ADD_FAILURE records the missing exception and goes on, where FAIL would leave the test and
      // skip the remaining cases.
      ADD_FAILURE() << c.text;
    } catch (const foundation::ELayerException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }

  flat->float_begin = true;
  try {
    layer_getline(flat.l, 0);
    FAIL();
  } catch (const foundation::ELayerException& e) {
    EXPECT_STREQ(e.what(), "set ground_fast_scroll:=false!!");
  }
}

TEST(Layers, AccessorsGiveNothingOutsideTheLayer) {
  Layer l(create_layer(4, 3, "a"));
  EXPECT_EQ(layer_getline(l.l, 3), nullptr);
  EXPECT_EQ(layer_getline(l.l, -1), nullptr);
  // The accessors answer a null layer with nullptr, while the fills and the scroll throw for it.
  EXPECT_EQ(layer_getline(nullptr, 0), nullptr);
  EXPECT_EQ(layer_getline(l.l, 2), l->surface + 2 * 4);
  EXPECT_EQ(layer_getzline(l.l, 0), nullptr);  // no z-buffer
  layer_setpixel(l.l, -1, 0, 9);
  // A 4-pixel line has no padding, so an unchecked column 4 would be column 0 of the next line.
  // The comparison below would show the stray 9 there.
  layer_setpixel(l.l, 4, 0, 9);
  layer_setpixel(l.l, 0, 3, 9);
  layer_setpixel(l.l, 3, 2, 9);
  for (std::int32_t y = 0; y < 3; ++y)
    EXPECT_EQ(row(*l.l, y), y == 2 ? (std::vector<std::uint16_t>{0, 0, 0, 9}) : std::vector<std::uint16_t>(4, 0));
}

TEST(Layers, ClipIsClampedToTheLayer) {
  Layer l(create_layer(10, 6, "c"));
  set_new_cliper_r(l.l, {-3, -2, 15, 9});
  // The validity check is what cuts the clip to the layer, so it has to run before clip_ is
  // compared. Setting a clip alone leaves it uncut, which the wrapping fill relies on.
  EXPECT_TRUE(layer_cliper_is_valid(l.l));
  EXPECT_EQ(l->clip_, (TRect{0, 0, 10, 6}));
  // Columns 12 to 20 lie wholly right of a layer 10 wide, so nothing is left after clamping and
  // the clip is invalid.
  set_new_cliper_r(l.l, {12, 1, 20, 4});
  EXPECT_FALSE(layer_cliper_is_valid(l.l));
  layer_kill_old_cliper(l.l);
  EXPECT_TRUE(layer_no_clip(*l.l));
}

TEST(Layers, ScrollMovesLinesAndZeroesTheUncoveredColumns) {
  Layer l(create_zlayer(10, 6, "s"));
  number(*l.l);
  const std::vector<std::uint16_t> line0 = row(*l.l, 0), line1 = row(*l.l, 1);
  layer_scroll(l.l, 4, 2);
  std::vector<std::uint16_t> want = {0, 0, 0, 0, 301, 302, 303, 304, 305, 306};
  EXPECT_EQ(row(*l.l, 5), want);
  EXPECT_EQ(row(*l.l, 2), (std::vector<std::uint16_t>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(row(*l.l, 0), line0);  // lines that get no source keep their pixels
  EXPECT_EQ(row(*l.l, 1), line1);
  EXPECT_EQ(zrow(*l.l, 5), (std::vector<std::uint16_t>{0, 0, 0, 0, 1301, 1302, 1303, 1304, 1305, 1306}));

  number(*l.l);
  layer_scroll(l.l, -2, -1);
  EXPECT_EQ(row(*l.l, 0), (std::vector<std::uint16_t>{103, 104, 105, 106, 107, 108, 109, 110, 0, 0}));
  EXPECT_EQ(row(*l.l, 4), (std::vector<std::uint16_t>{503, 504, 505, 506, 507, 508, 509, 510, 0, 0}));
  EXPECT_EQ(row(*l.l, 5), (std::vector<std::uint16_t>{501, 502, 503, 504, 505, 506, 507, 508, 509, 510}));

  number(*l.l);
  layer_scroll(l.l, 24, 0);  // reduced to 4
  EXPECT_EQ(row(*l.l, 3), (std::vector<std::uint16_t>{0, 0, 0, 0, 301, 302, 303, 304, 305, 306}));
}

TEST(Layers, FloatingScrollMovesTheOrigin) {
  Layer l(create_layer(10, 4, "f"));
  number(*l.l);
  l->float_begin = true;
  // The origin moves against the scroll and is reduced to the layer: -25 modulo 10 is 5. The next
  // call gives 5 + 3 = 8 across and -1 modulo 4 = 3 down.
  layer_scroll(l.l, 25, 0);
  EXPECT_EQ(l->x, 5);
  EXPECT_EQ(l->y, 0);
  layer_scroll(l.l, -3, 1);
  EXPECT_EQ(l->x, 8);
  EXPECT_EQ(l->y, 3);
  EXPECT_EQ(l->line(0)[0], 1);  // the pixels stay
}

// The logical pixels of both planes, the origin wherever it is.
std::vector<std::uint16_t> logical(const tlayer& l) {
  // Reads in logical order, wrapping at the width so that padding is left out, with each pixel
  // followed by its z word if there is one. Two layers with different origins compare equal when
  // they would show the same picture.
  std::vector<std::uint16_t> out;
  for (std::int32_t j = 0; j < l.dy; ++j)
    for (std::int32_t i = 0; i < l.dx; ++i) {
      const std::int32_t line = (l.y + j) % l.dy, col = (l.x + i) % l.dx;
      out.push_back(l.line(line)[col]);
      if (l.zpitch > 0) out.push_back(l.zline(line)[col]);
    }
  return out;
}

TEST(Layers, FloatingScrollLeavesTheLogicalPixelsOfACopyingScroll) {
  // Moves that wrap the origin past every edge, half the layer and more,
  // on layers with and without padding and z plane.
  const std::int32_t moves[][2] = {{4, 0},  {0, 3},   {-6, 2}, {2, -5}, {8, 7},  {-8, -7},
                                   {10, 1}, {-2, 12}, {6, -9}, {0, 0},  {-4, 4}, {22, -13}};
  struct Case {
    std::int32_t dx, dy;
    bool z;
  } const cases[] = {{10, 8, true}, {9, 13, true}, {12, 5, false}};
  for (const Case& c : cases) {
    Layer copied(c.z ? create_zlayer(c.dx, c.dy, "copied") : create_layer(c.dx, c.dy, "copied"));
    Layer floating(c.z ? create_zlayer(c.dx, c.dy, "floating") : create_layer(c.dx, c.dy, "floating"));
    number(*copied.l);
    number(*floating.l);
    floating->float_begin = true;
    // The moves add up: each one starts from the state the one before it left, so the origin
    // passes through many positions.
    for (const auto& m : moves) {
      layer_scroll(copied.l, m[0], m[1]);
      layer_scroll(floating.l, m[0], m[1]);
      // Moving the origin alone is not enough for this to hold. Uncovered columns must read 0, and
      // logical lines without a source must keep what they held before, as in a copying scroll.
      // ASSERT stops at the first difference, because every later move would inherit it.
      ASSERT_EQ(logical(*floating.l), logical(*copied.l)) << c.dx << "x" << c.dy << " by " << m[0] << "," << m[1];
      // Something drawn at the new position lands at the same logical pixels.
      set_new_cliper_r(copied.l, {1, 2, 5, 4});
      set_new_cliper_r(floating.l, {1, 2, 5, 4});
      // The value changes with the move, and a negative sum wraps into 16 bits: (-6, 2) gives
      // -184, stored as 65352.
      clear_layer(copied.l, std::uint16_t(m[0] * 31 + m[1]));
      clear_layer(floating.l, std::uint16_t(m[0] * 31 + m[1]));
      layer_kill_old_cliper(copied.l);
      layer_kill_old_cliper(floating.l);
    }
    // Without this check two copying scrolls would also pass. The moves total 32 across and -5
    // down, so on the 10 x 8 layer the origin ends at (8, 5).
    EXPECT_NE(floating->x + floating->y, 0) << "the origin moved";
  }
}

TEST(Layers, ScrollOfAnEmptyLayerDoesNothing) {
  Layer l(create_layer(0, 0, "e"));
  // Reducing the distance modulo a width of 0 would divide by zero, so both kinds of scroll have
  // to return before that step.
  layer_scroll(l.l, 5, 5);
  clear_layer(l.l, 1);
  EXPECT_EQ(l->x, 0);
  EXPECT_EQ(l->y, 0);
  l->float_begin = true;
  layer_scroll(l.l, 5, 5);
  EXPECT_EQ(l->x, 0) << "an empty layer has no origin to move";
  EXPECT_EQ(l->y, 0);
}

TEST(Layers, GreyAndFormatConversions) {
  Layer l(create_layer(3, 1, "g"));
  // The real table is replaced by the complement of each index, so a pixel that went through the
  // lookup is easy to tell. Pixel 1 is never set and turns from 0 into 0xFFFF.
  for (std::int32_t i = 0; i < 65536; ++i) color2gray_table[std::size_t(i)] = std::uint16_t(i ^ 0xFFFF);
  l->line(0)[0] = 0;
  l->line(0)[2] = 0x1234;
  l->line(0)[3] = 0x4444;  // padding stays
  layer_color2gray(l.l);
  EXPECT_EQ(row(*l.l, 0), (std::vector<std::uint16_t>{0xFFFF, 0xFFFF, 0x1234 ^ 0xFFFF, 0x4444}));
  // The table is shared by the whole program; zeros keep the complements from reaching later
  // tests.
  color2gray_table.fill(0);

  // 565 rrrrrggggggbbbbb to 555 0rrrrrgggggbbbbb.
  std::vector<std::uint16_t> w = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0020};
  // Only four of the five words are converted. The last would become 0, since 0x0020 is the lowest
  // green bit and 555 has no place for it, so its staying shows that the count is kept.
  cnvmem565_555(w.data(), 4);
  EXPECT_EQ(w, (std::vector<std::uint16_t>{0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x0020}));
}

TEST(Layers, UploadCopiesConvertEveryStoredPixel) {
  const bool saved = foundation::PixForm565;
  for (bool mode : {true, false}) {
    foundation::PixForm565 = mode;
    Layer l(create_layer(3, 2, "u"));
    // rgb_to_hicolor packs for the current format, so it may only be called after the flag has
    // been set for this round.
    l->line(1)[3] = foundation::rgb_to_hicolor(255, 0, 0);  // padding is copied too
    l->line(0)[0] = foundation::rgb_to_hicolor(0, 0, 255);
    POGLLayer o = create_ogllayer(*l.l);
    EXPECT_EQ(o->W, 4);
    EXPECT_EQ(o->H, 2);
    EXPECT_EQ(o->dx, 3);
    EXPECT_FALSE(o->zlayer);
    // 0x00RRGGBB with the low bits of each channel filled with ones.
    EXPECT_EQ(o->Data[0], mode ? 0x0703FFu : 0x0707FFu);
    EXPECT_EQ(o->Data[7], mode ? 0xFF0307u : 0xFF0707u);
    EXPECT_EQ(o->Data[1], mode ? 0x070307u : 0x070707u);
    kill_ogllayer(o);
    EXPECT_EQ(o, nullptr);

    // A layer without a z plane still yields an object, with no data and width 0, and it has to be
    // killed like the others.
    POGLLayer empty = create_ogllayerZ(*l.l);
    EXPECT_EQ(empty->Data, nullptr);
    EXPECT_EQ(empty->W, 0);
    kill_ogllayer(empty);
  }
  Layer z(create_zlayer(2, 2, "z"));
  POGLLayer o = create_ogllayer(*z.l);
  EXPECT_TRUE(o->zlayer);
  EXPECT_EQ(o->W * o->H, 4);
  kill_ogllayer(o);
  foundation::PixForm565 = saved;
}

TEST(Layers, MemoryWindows) {
  pwin w = create_memwin(6, 3);
  EXPECT_EQ(w->pitch, 12);
  EXPECT_EQ(w->fdx, 6);
  EXPECT_EQ(w->linetable[2] - w->linetable[0], 12);
  // A window's pitch is worked out from the distances between its line pointers, and 0 means that
  // they have no common distance.
  w->linetable[2] = w->linetable[1] + 1;  // unequal distances
  EXPECT_EQ(pitch_of_win(*w), 0);
  w->linetable[2] = w->linetable[1] + 6;
  kill_memwin(w);
  EXPECT_EQ(w, nullptr);
  pwin one = create_memwin(5, 1);
  // A single line has no distance to a next one, so the pitch is 0 here as well.
  EXPECT_EQ(one->pitch, 0);
  kill_memwin(one);
}

TEST(Layers, WordRuns) {
  std::vector<std::uint16_t> a(8, 1);
  // The count is in pairs of words: 2 fills four words. A count of 0 writes nothing.
  quick_memfill(a.data() + 2, 0xABCD, 2);
  quick_memfill(a.data(), 9, 0);
  EXPECT_EQ(a, (std::vector<std::uint16_t>{1, 1, 0xABCD, 0xABCD, 0xABCD, 0xABCD, 1, 1}));
  std::vector<std::uint16_t> b(8);
  std::iota(b.begin(), b.end(), 0);
  // Source first, then target, then the count in pairs. The target lies two words above the
  // source, so the copy has to start at the end; from the front it would repeat 0, 1 throughout.
  copy_mem_r(b.data(), b.data() + 2, 3);  // overlapping, forwards in memory
  EXPECT_EQ(b, (std::vector<std::uint16_t>{0, 1, 0, 1, 2, 3, 4, 5}));
  std::iota(b.begin(), b.end(), 0);
  // Here the target lies below the source, and copying from the front is the order that keeps the
  // source intact.
  copy_mem_f(b.data() + 2, b.data(), 3);
  EXPECT_EQ(b, (std::vector<std::uint16_t>{2, 3, 4, 5, 6, 7, 6, 7}));
}

TEST(Layers, LiveLayersAreListedUntilKilled) {
  const std::size_t before = llog->Items().size();
  player a = create_layer(2, 2, "a");
  player256 p = create_layer256(2, 2, "p");
  // Two layers were made but this list grows by one, because 256-colour layers are kept in a list
  // of their own.
  EXPECT_EQ(llog->Items().size(), before + 1);
  EXPECT_EQ(llog256->Items().back(), p);
  kill_layer(a);
  kill_layer256(p);
  EXPECT_EQ(llog->Items().size(), before);
  kill_layer(a);  // nullptr: nothing
}

TEST(DrawingState, StartValues) {
  // Both values are first set away from their start values, so the checks below fail if
  // drawdat_start leaves them alone.
  EngineOptions.Shadows = false;
  rumun_hx = 3;
  drawdat_start();
  const TEngineOptions& o = EngineOptions;
  EXPECT_EQ((std::array{o.GroundAnimations, o.WaterAnimations, o.Shadows, o.Birds, o.Flyes, o.ColdMeats,
                        o.GroundFastScroll, o.Subtitles, o.FluentAnim}),
            (std::array{true, true, true, true, true, true, true, true, false}));
  EXPECT_EQ(rumun_hx, 30);
  EXPECT_EQ(rumun_hy, 40);
  EXPECT_EQ(infomode, -1);
  EXPECT_EQ(fog_trans_table_addr, fog_trans_table.data());
  // blankrect is the neutral start for joining: the result is the other rectangle, not one
  // stretched to reach the origin.
  EXPECT_EQ(joinrects(blankrect, TRect{3, 4, 5, 6}), (TRect{3, 4, 5, 6}));
  // Trampling degree 1 of grass picture 12 reads row 2.
  EXPECT_EQ(tabseslaputravy[3 - 1][12 - 1].a, 2);
  EXPECT_EQ(tabseslaputravy[3 - 1][12 - 1].b, 9);
  EXPECT_EQ(tabseslaputravy[1][14].b, 11);
}

}  // namespace
}  // namespace pictures
