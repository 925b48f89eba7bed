// Layer copies and scaling: wrapping copies against a per-pixel model of
// the addressing rule, the rectangle copies and their modes, the linear
// save, the upload refresh and the downscale; arguments reaching outside a
// layer never touch memory beyond it (guard words around the planes).
#include "pictures/u_copy.h"

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawdat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pictures {
namespace {

constexpr std::uint16_t kGuard = 0xDEAD;
constexpr std::size_t kGuardWords = 64;

// A layer over a buffer of ours with guard words before and after its
// planes; it checks them when it goes.
class Guarded {
 public:
  // Builds a layer on memory the test can inspect. The colour plane starts 64 words into buf_ and
  // the z plane follows it directly, so zpitch, in bytes, is dy lines of pitch. With 8 words a
  // line, an 8 x 2 layer with z takes 2 * 16 + 128 = 160 words. buf_ must keep its size
  // afterwards, as surface points into it.
  Guarded(std::int32_t dx, std::int32_t dy, bool z, std::int32_t ox = 0, std::int32_t oy = 0) {
    l_ = create_blank_layer(dx, dy, "guarded");
    const std::size_t words = std::size_t(dy) * std::size_t(l_->words()) * (z ? 2 : 1);
    buf_.assign(words + 2 * kGuardWords, kGuard);
    l_->surface = buf_.data() + kGuardWords;
    l_->mem = buf_.data();  // not ours to free
    if (z) l_->zpitch = dy * l_->pitch;
    l_->x = ox;
    l_->y = oy;
    number();
  }
  // The guards are read before kill_layer, and buf_ outlives this body as a member, so the layer
  // still has its memory while it is being killed.
  ~Guarded() {
    EXPECT_TRUE(guards_intact()) << "a write outside the layer";
    kill_layer(l_);
  }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  player get() const { return l_; }
  tlayer* operator->() const { return l_; }
  // Stored pixel (c, l) is base + 100 l + c, its z word 0x8000 + that.
  void number(std::uint16_t base = 1) {
    for (std::int32_t y = 0; y < l_->dy; ++y)
      for (std::int32_t x = 0; x < l_->words(); ++x) {
        l_->line(y)[x] = std::uint16_t(base + 100 * y + x);
        if (l_->zpitch > 0) l_->zline(y)[x] = std::uint16_t(0x8000 + base + 100 * y + x);
      }
  }
  bool guards_intact() const {
    const auto ok = [](std::uint16_t w) { return w == kGuard; };
    return std::all_of(buf_.begin(), buf_.begin() + kGuardWords, ok) &&
           std::all_of(buf_.end() - kGuardWords, buf_.end(), ok);
  }
  // Takes whole lines of words(), not just dx pixels, so that a copy spilling into any padding at
  // a line's end shows up in a comparison too.
  std::vector<std::uint16_t> plane(bool z = false) const {
    std::vector<std::uint16_t> v;
    for (std::int32_t y = 0; y < l_->dy; ++y) {
      const std::uint16_t* p = z ? l_->zline(y) : l_->line(y);
      v.insert(v.end(), p, p + l_->words());
    }
    return v;
  }

 private:
  player l_ = nullptr;
  std::vector<std::uint16_t> buf_;
};

// Runs body with assertions off (the release client), restoring them.
template <class F>
void without_assertions(F body) {
  // The switch is global to the process. It is put back when body returns normally, so a call
  // expected to throw belongs outside, or inside its own catch.
  const bool saved = foundation::assertions_enabled;
  foundation::assertions_enabled = false;
  body();
  foundation::assertions_enabled = saved;
}

template <class F>
void in_both_formats(F body) {
  const bool saved = foundation::PixForm565;
  for (bool mode : {true, false}) {
    foundation::PixForm565 = mode;
    SCOPED_TRACE(mode ? "565" : "555");
    body(mode);
  }
  foundation::PixForm565 = saved;
}

// Remainder that is not negative for n > 0, where C++'s % keeps the sign of a: mod(-36, 10) is -6
// + 10 = 4. The 64-bit argument leaves room for sums of origin, offset and clip.
std::int32_t mod(std::int64_t a, std::int32_t n) { return std::int32_t(((a % n) + n) % n); }

// An empty result means that nothing was thrown. Exceptions not derived from ELayerException pass
// through and fail the test, so a match proves the type as well as the text.
std::string text_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const foundation::ELayerException& e) {
    return e.what();
  }
  return "";
}

// ---- Wrapping copies ----

TEST(LayerCopies, WholeLayerCopyWrapsOnBothSidesInThreePieces) {
  // With origin 6 the source has 2 columns left before its edge, and with origin 7 the destination
  // has 1. The 8 columns therefore split into runs of 1, 2 - 1 = 1 and 6.
  Guarded s(8, 2, true, 6, 0), d(8, 2, true, 7, 0);
  d.number(5000);
  paste_layer2layer(s.get(), d.get());
  for (bool z : {false, true})
    for (std::int32_t y = 0; y < 2; ++y) {
      const std::uint16_t* sp = z ? s->zline(y) : s->line(y);
      const std::uint16_t* dp = z ? d->zline(y) : d->line(y);
      EXPECT_EQ(dp[7], sp[6]);  // 1 pixel from column 6 to 7
      EXPECT_EQ(dp[0], sp[7]);  // 1 pixel from 7 to 0
      for (std::int32_t c = 0; c < 6; ++c) EXPECT_EQ(dp[1 + c], sp[c]);  // 6 from 0 to 1
    }
}

// The model: logical (i, j) of the destination's clip takes logical
// (i + x, j + y) of the source, both through their origins and wrapping.
struct WrapCase {
  const char* name;
  std::int32_t sdx, sdy, sx, sy;  // source size and origin
  std::int32_t ddx, ddy, dx, dy;  // destination size and origin
  TRect clip;
  std::int32_t ox, oy;  // source offset
};

const WrapCase kWrapCases[] = {
    {"no wrap", 10, 6, 0, 0, 10, 6, 0, 0, {2, 1, 6, 4}, 1, 1},
    {"source wraps", 10, 6, 7, 0, 10, 6, 0, 0, {0, 0, 6, 3}, 0, 0},
    {"destination wraps", 10, 6, 0, 0, 10, 6, 0, 0, {8, 0, 12, 3}, -6, 0},
    {"both, source first", 10, 6, 8, 0, 10, 6, 0, 0, {6, 0, 10, 2}, -5, 0},
    {"both, destination first", 10, 6, 0, 0, 10, 6, 0, 0, {7, 0, 13, 2}, 1, 0},
    {"lines wrap on both", 8, 5, 0, 3, 8, 4, 0, 2, {0, 1, 8, 4}, 0, 1},
    {"narrower source", 3, 2, 1, 1, 9, 5, 0, 0, {0, 0, 9, 5}, 0, 0},
    {"offsets far below zero", 10, 6, 0, 0, 10, 6, 0, 0, {1, 1, 5, 3}, -37, -25},
    {"clip reaching past every edge", 10, 6, 3, 2, 7, 4, 0, 0, {-30, -9, 40, 30}, 2, 2},
};

TEST(LayerCopies, ClipCopyMatchesTheWrappingModel) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    Guarded s(c.sdx, c.sdy, true, c.sx, c.sy), d(c.ddx, c.ddy, true, c.dx, c.dy);
    d.number(5000);
    set_new_cliper_r(d.get(), c.clip);
    const std::vector<std::uint16_t> before = d.plane(), zbefore = d.plane(true);
    paste_layer2layer_clipxy(c.ox, c.oy, s.get(), d.get());
    // Expected: start from before, apply the model over the clip cut to one
    // layer's width and height.
    std::vector<std::uint16_t> want = before, zwant = zbefore;
    // A clip of -30 to 40 is 70 wide, but the destination has 7 columns, so each is written once,
    // starting from the clip's left edge: logical -30 lands in stored column mod(-30, 7) = 5.
    const std::int32_t w = std::min(c.clip.Right - c.clip.Left, c.ddx);
    const std::int32_t h = std::min(c.clip.Bottom - c.clip.Top, c.ddy);
    for (std::int32_t j = 0; j < h; ++j)
      for (std::int32_t i = 0; i < w; ++i) {
        const std::int64_t li = std::int64_t(c.clip.Left) + i, lj = std::int64_t(c.clip.Top) + j;
        const std::int32_t sc = mod(c.sx + c.ox + li, c.sdx), sl = mod(c.sy + c.oy + lj, c.sdy);
        const std::int32_t dc = mod(c.dx + li, c.ddx), dl = mod(c.dy + lj, c.ddy);
        want[std::size_t(dl * d->words() + dc)] = s->line(sl)[sc];
        zwant[std::size_t(dl * d->words() + dc)] = s->zline(sl)[sc];
      }
    EXPECT_EQ(d.plane(), want);
    EXPECT_EQ(d.plane(true), zwant);
  }
}

TEST(LayerCopies, ZValuesAreCopiedOnlyWhenBothLayersHaveThem) {
  Guarded s(6, 3, false), d(6, 3, true);
  d.number(5000);
  const std::vector<std::uint16_t> z = d.plane(true);
  paste_layer2layer(s.get(), d.get());
  EXPECT_EQ(d.plane(), s.plane());
  EXPECT_EQ(d.plane(true), z);
}

TEST(LayerCopies, NilLayersAreNamed) {
  Guarded l(4, 4, true);
  // The texts are matched whole and do not always carry the name of the function called: the _fs
  // and rect2 copies report as paste_layer2layer_rect, and the linear save as
  // paste_layer2linear_clip. The case with both arguments null shows that the layer is checked
  // before the buffer.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { paste_layer2layer(nullptr, l.get()); }, "paste_layer2layer: layer1=nil"},
      {[&] { paste_layer2layer(l.get(), nullptr); }, "paste_layer2layer: layer2=nil"},
      {[&] { paste_layer2layer_clipxy(0, 0, nullptr, l.get()); }, "paste_layer2layer_clipxy: layer1=nil"},
      {[&] { paste_layer2layer_clipxy(0, 0, l.get(), nullptr); }, "paste_layer2layer_clipxy: layer2=nil"},
      {[&] { paste_layer2layer_clipxy_zbuffer(0, 0, nullptr, l.get()); },
       "paste_layer2layer_clipxy_zbuffer: layer1=nil"},
      {[&] { paste_layer2layer_clipxy_zbuffer(0, 0, l.get(), nullptr); },
       "paste_layer2layer_clipxy_zbuffer: layer2=nil"},
      {[&] { paste_layer2layer_rect({0, 0, 1, 1}, nullptr, {0, 0, 1, 1}, l.get()); },
       "paste_layer2layer_rect: srclayer=nil"},
      {[&] { paste_layer2layer_rect_fs({0, 0, 1, 1}, l.get(), {0, 0, 1, 1}, nullptr); },
       "paste_layer2layer_rect: destlayer=nil"},
      {[&] { paste_layer2layer_rect2({0, 0, 1, 1}, nullptr, {0, 0, 1, 1}, l.get(), clm_free, 0, nullptr); },
       "paste_layer2layer_rect: srclayer=nil"},
      {[&] { paste_layer2linear_mancliprect(nullptr, {0, 0, 1, 1}, nullptr); },
       "paste_layer2linear_clip: layer=nil"},
      {[&] { paste_layer2linear_mancliprect(l.get(), {0, 0, 1, 1}, nullptr); },
       "paste_layer2linear_clip: backup=nil"},
  };
  for (const auto& [call, text] : cases) EXPECT_EQ(text_of(call), text);
}

// ---- The water image into the z plane ----

TEST(LayerCopies, WaterBytesBecomeZValues) {
  // b -> ((b * 257) & 0xC03F) + 0x20: top two bits to 15..14, low six kept, plus 32.
  const std::pair<std::uint8_t, std::uint16_t> bytes[] = {
      {0x00, 0x0020}, {0xFF, 0xC05F}, {0x41, 0x4021}, {0x80, 0x8020}, {0x3F, 0x005F}, {0xC1, 0xC021}};
  // The image is read as bytes, so 3 words of width give 6 z values. For 0x41: 0x41 * 257 =
  // 0x4141, masked to 0x4001, plus 0x20 gives 0x4021. For 0xFF the addition carries out of the low
  // six bits, 0x3F + 0x20 = 0x5F.
  Guarded water(3, 1, false), d(6, 1, true);
  auto* image = reinterpret_cast<std::uint8_t*>(water->surface);
  for (std::size_t i = 0; i < std::size(bytes); ++i) image[i] = bytes[i].first;
  const std::vector<std::uint16_t> colours = d.plane();
  paste_layer2layer_clipxy_zbuffer(0, 0, water.get(), d.get());
  for (std::size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(d->zline(0)[i], bytes[i].second) << i;
  EXPECT_EQ(d.plane(), colours);
}

TEST(LayerCopies, WaterImageWrapsAtTwiceItsWidth) {
  Guarded water(2, 2, false), d(4, 3, true);
  auto* image = reinterpret_cast<std::uint8_t*>(water->surface);
  for (std::int32_t l = 0; l < 2; ++l)
    for (std::int32_t c = 0; c < 4; ++c) image[l * water->pitch + c] = std::uint8_t(10 * l + c);
  set_new_cliper_r(d.get(), {1, 0, 4, 3});
  paste_layer2layer_clipxy_zbuffer(1, -5, water.get(), d.get());  // byte column 2, line (-5) mod 2 = 1
  for (std::int32_t j = 0; j < 3; ++j)
    for (std::int32_t i = 0; i < 3; ++i) {
      const std::uint8_t b = std::uint8_t(10 * ((1 + j) % 2) + (2 + i) % 4);
      EXPECT_EQ(d->zline(j)[1 + i], std::uint16_t(((b * 257) & 0xC03F) + 0x20)) << i << "," << j;
    }
  EXPECT_EQ(d->zline(0)[0], 0x8001);  // outside the clip
}

TEST(LayerCopies, WaterCopyNeedsADestinationDepthPlane) {
  Guarded water(2, 2, false), d(4, 3, false);
  const std::vector<std::uint16_t> before = d.plane();
  EXPECT_EQ(text_of([&] { paste_layer2layer_clipxy_zbuffer(0, 0, water.get(), d.get()); }),
            "paste_layer2layer_clipxy_zbuffer: layer2 no zbuffer");
  EXPECT_EQ(d.plane(), before);
}

// ---- The 256-colour copy ----

struct Layer256 {
  player256 l;
  Layer256(std::int32_t dx, std::int32_t dy) : l(create_layer256(dx, dy, "p")) {
    // The index tells where it came from: the line in the high four bits, the column in the low
    // four, which holds for layers up to 16 x 16.
    for (std::int32_t y = 0; y < dy; ++y)
      for (std::int32_t x = 0; x < dx; ++x) l->surface[y * l->pitch + x] = std::uint8_t(16 * y + x);
  }
  ~Layer256() { kill_layer256(l); }
};

std::vector<std::uint16_t> test_palette() {
  std::vector<std::uint16_t> pal(256);
  // Palette colours start at 0x7000, above the numbers that the destination layers of these tests
  // hold, so a translated pixel cannot pass for an untouched one.
  for (std::size_t i = 0; i < 256; ++i) pal[i] = std::uint16_t(0x7000 + i);
  return pal;
}

TEST(LayerCopies, PaletteCopyIsCutAtTheSourceEdges) {
  struct Case {
    const char* name;
    TRect clip;
    std::int32_t x, y;
    TRect src;  // the part of the 256-colour layer that arrives, stored
  };
  // The source is 5 x 4; the destination 8 x 6 at origin 0.
  const Case cases[] = {
      {"inside", {1, 1, 4, 3}, 0, 0, {1, 1, 4, 3}},
      {"past the right edge", {0, 0, 6, 2}, 2, 0, {2, 0, 5, 2}},
      {"past the bottom", {0, 2, 3, 6}, 0, 0, {0, 2, 3, 4}},
      {"before the start", {2, 1, 5, 4}, -3, -2, {0, 0, 2, 2}},
      {"wholly outside", {0, 0, 3, 3}, 9, 0, {0, 0, 0, 0}},
  };
  const std::vector<std::uint16_t> pal = test_palette();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layer256 s(5, 4);
    Guarded d(8, 6, false);
    std::vector<std::uint16_t> want = d.plane();
    // Unlike in the wrapping copies, source pixels that do not exist are left out. In the case
    // before the start, clip columns 2 to 4 minus 3 ask for source columns -1 to 1; columns 0 and
    // 1 exist and land in destination columns 3 and 4.
    for (std::int32_t l = c.src.Top; l < c.src.Bottom; ++l)
      for (std::int32_t k = c.src.Left; k < c.src.Right; ++k)
        want[std::size_t((l - c.y) * d->words() + (k - c.x))] = pal[std::size_t(16 * l + k)];
    set_new_cliper_r(d.get(), c.clip);
    paste_layer2562layer_clipxy(c.x, c.y, s.l, pal.data(), d.get());
    EXPECT_EQ(d.plane(), want);
  }
}

TEST(LayerCopies, PaletteCopySplitsAtTheDestinationEdgeAndSwallowsErrors) {
  Layer256 s(5, 2);
  Guarded d(4, 2, false);
  d->x = 2;  // logical 0 at stored column 2: a clip of 4 wraps after 2
  const std::vector<std::uint16_t> pal = test_palette();
  paste_layer2562layer_clipxy(0, 0, s.l, pal.data(), d.get());
  EXPECT_THAT(std::vector<std::uint16_t>(d->line(1), d->line(1) + 4),
              ::testing::ElementsAre(pal[18], pal[19], pal[16], pal[17]));
  // This copy reports nothing for a null layer on either side, unlike the copies in
  // NilLayersAreNamed.
  EXPECT_NO_THROW(paste_layer2562layer_clipxy(0, 0, nullptr, pal.data(), d.get()));
  EXPECT_NO_THROW(paste_layer2562layer_clipxy(0, 0, s.l, pal.data(), nullptr));
}

TEST(LayerCopies, LargePaletteCopyMatchesTheColourOfEachIndex) {
  // Large enough for the pair lookup, an odd width, a destination origin
  // that wraps, and a palette that changes between two copies.
  constexpr std::int32_t kW = 331, kH = 211;
  Layer256 s(kW + 3, kH + 2);
  std::uint32_t seed = 7;
  for (std::int32_t i = 0; i < s.l->pitch * s.l->dy; ++i) {
    seed = seed * 1103515245u + 12345u;
    s.l->surface[i] = std::uint8_t(seed >> 16);
  }
  std::vector<std::uint16_t> pal = test_palette();
  for (int round = 0; round < 2; ++round) {
    if (round == 1) pal[std::size_t(s.l->surface[s.l->pitch + 2])] = 0x0F0F;
    Guarded d(kW, kH, false, 5, 9);
    std::vector<std::uint16_t> want = d.plane();
    for (std::int32_t j = 0; j < kH; ++j)
      for (std::int32_t i = 0; i < kW; ++i)
        want[std::size_t(mod(9 + j, kH) * d->words() + mod(5 + i, kW))] =
            pal[s.l->surface[(j + 1) * s.l->pitch + i + 2]];
    paste_layer2562layer_clipxy(2, 1, s.l, pal.data(), d.get());
    ASSERT_EQ(d.plane(), want) << "round " << round;
  }
}

// ---- Rectangle copies ----

TEST(LayerCopies, RectangleCopyMovesStoredRectangles) {
  Guarded s(10, 6, false), d(8, 5, false);
  d.number(5000);
  paste_layer2layer_rect({6, 2, 9, 5}, s.get(), {1, 0, 4, 3}, d.get());
  for (std::int32_t j = 0; j < 3; ++j) {
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(d->line(j)[1 + i], s->line(2 + j)[6 + i]);
    EXPECT_EQ(d->line(j)[0], 5000 + 100 * j);
    EXPECT_EQ(d->line(j)[4], 5004 + 100 * j);
  }
  EXPECT_EQ(d->line(3)[1], 5301);
}

TEST(LayerCopies, RectanglesOfDifferentSizesCopyNothing) {
  Guarded s(12, 8, false), d(12, 8, false);
  d.number(5000);
  const std::vector<std::uint16_t> before = d.plane();
  for (auto copy : {paste_layer2layer_rect, paste_layer2layer_rect_fs})
    EXPECT_EQ(text_of([&] { copy({0, 0, 10, 5}, s.get(), {0, 0, 10, 6}, d.get()); }),
              "!!!!!!!! a ze prej to nemuze nastat");
  EXPECT_EQ(text_of([&] { paste_layer2layer_rect2({0, 0, 10, 5}, s.get(), {0, 0, 10, 6}, d.get(), clm_free, 0,
                                                  nullptr); }),
            "!!!!!!!! a ze prej to nemuze nastat");
  EXPECT_EQ(d.plane(), before);
}

TEST(LayerCopies, FloatingLayersAreRefusedWhereTheyCannotWork) {
  Guarded s(6, 4, false), d(6, 4, false);
  d->float_begin = true;
  EXPECT_THROW(paste_layer2layer_rect({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get()), foundation::Exception);
  EXPECT_EQ(text_of([&] { paste_layer2layer_rect2({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get(), clm_free, 0,
                                                  nullptr); }),
            "paste_layer2layer_rect: destlayer is floatign!");
  std::vector<std::uint16_t> backup(4);
  EXPECT_EQ(text_of([&] { paste_layer2linear_mancliprect(d.get(), {0, 0, 2, 2}, backup.data()); }),
            "paste_layer2linear_manclip: float begin not implemented!");
  paste_layer2layer_rect_fs({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get());  // no floating check
  EXPECT_EQ(d->line(1)[1], s->line(1)[1]);
}

TEST(LayerCopies, ModeCopyReadsTheSourceThroughItsOrigin) {
  Guarded s(10, 6, false, 4, 3), d(8, 4, false);
  d.number(5000);
  paste_layer2layer_rect2({2, 2, 8, 5}, s.get(), {1, 1, 7, 4}, d.get(), clm_free, 0, nullptr);
  const std::int32_t lines[] = {5, 0, 1};
  const std::int32_t cols[] = {6, 7, 8, 9, 0, 1};
  for (std::int32_t j = 0; j < 3; ++j) {
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(d->line(1 + j)[1 + i], s->line(lines[j])[cols[i]]);
    EXPECT_EQ(d->line(1 + j)[7], 5007 + 100 * (1 + j));
  }
  EXPECT_EQ(d->line(0)[1], 5001);
}

TEST(LayerCopies, EachModeWritesItsPixels) {
  // XOR with 0x4000 changes every value, so a fogged pixel always differs from its source. The
  // table is global, which is why it is cleared at the end.
  for (std::uint32_t i = 0; i < 65536; ++i) fog_trans_table[i] = std::uint16_t(i ^ 0x4000);
  const std::uint16_t kColour = 0x1234;
  // With source pixels 1 to 4 this mask gives 1, 0x4002, 0x1234 and 0x1234: bit 0 asks for fog,
  // bit 1 for the colour.
  const std::uint8_t mask[] = {0, 1, 2, 3};  // 3: the colour wins over the fog
  struct Case {
    const char* name;
    std::uint8_t mode;
    bool colours_from_source;
    bool z_from_source;
  };
  const Case cases[] = {
      {"free", clm_free, true, false},          {"gray", clm_gray, true, false},
      {"mask", clm_mask, true, false},          {"free + z", clm_free | clm_zbuffer, true, true},
      {"mask + z", clm_mask | clm_zbuffer, true, true}, {"z alone", clm_zbuffer, false, true},
      {"clear", clm_clear, false, false},       {"free wins over gray", clm_free | clm_gray, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Guarded s(4, 1, true), d(4, 1, true);
    d.number(5000);
    paste_layer2layer_rect2({0, 0, 4, 1}, s.get(), {0, 0, 4, 1}, d.get(), c.mode, kColour, mask);
    for (std::int32_t i = 0; i < 4; ++i) {
      const std::uint16_t src = s->line(0)[i], old = d->line(0)[i];
      std::uint16_t want = old;
      // The order of these branches is the order of precedence: free before gray before mask.
      // Clear is compared as a whole, so it applies when no other flag is set.
      if (c.mode & clm_free)
        want = src;
      else if (c.mode & clm_gray)
        want = fog_trans_table[src];
      else if (c.mode & clm_mask)
        want = mask[i] & 2 ? kColour : mask[i] & 1 ? fog_trans_table[src] : src;
      else if (c.mode == clm_clear)
        want = kColour;
      EXPECT_EQ(d->line(0)[i], want) << i;
      EXPECT_EQ(d->zline(0)[i], c.z_from_source ? s->zline(0)[i] : std::uint16_t(0x8000 + 5000 + i)) << i;
    }
  }
  fog_trans_table.fill(0);
}

TEST(LayerCopies, MaskFollowsTheRectangleAcrossTheSourceEdge) {
  Guarded s(6, 2, false, 4, 0), d(4, 2, false);
  const std::uint8_t mask[] = {0, 2, 2, 0, 2, 0, 0, 2};  // 4 a line
  paste_layer2layer_rect2({0, 0, 4, 2}, s.get(), {0, 0, 4, 2}, d.get(), clm_mask, 7, mask);
  // Line 0 reads stored 4, 5, then 0, 1.
  EXPECT_THAT(std::vector<std::uint16_t>(d->line(0), d->line(0) + 4), ::testing::ElementsAre(5, 7, 7, 2));
  EXPECT_THAT(std::vector<std::uint16_t>(d->line(1), d->line(1) + 4), ::testing::ElementsAre(7, 106, 101, 7));
}

TEST(LayerCopies, MaskRunsOfEveryLengthTakeEachBytesPixel) {
  for (std::uint32_t i = 0; i < 65536; ++i) fog_trans_table[i] = std::uint16_t(i ^ 0x4000);
  constexpr std::int32_t kW = 301, kH = 3;
  // Runs of 1 to 20 equal bytes of 0..3, across the source's right edge.
  std::vector<std::uint8_t> mask;
  // Length and value both come from run: run 1 gives two bytes of 1, run 20 a single 0. The runs
  // ignore line ends, so some reach from one mask line into the next; bytes beyond kW * kH are not
  // used.
  for (std::int32_t run = 1; std::int32_t(mask.size()) < kW * kH; ++run)
    mask.insert(mask.end(), std::size_t(run % 20 + 1), std::uint8_t(run % 4));
  Guarded s(kW, kH, true, 17, 0), d(kW, kH, true);
  d.number(5000);
  paste_layer2layer_rect2({0, 0, kW, kH}, s.get(), {0, 0, kW, kH}, d.get(), clm_mask | clm_zbuffer, 0x1234,
                          mask.data());
  for (std::int32_t l = 0; l < kH; ++l)
    for (std::int32_t c = 0; c < kW; ++c) {
      const std::uint8_t m = mask[std::size_t(l * kW + c)];
      const std::uint16_t src = s->line(l)[mod(17 + c, kW)];
      ASSERT_EQ(d->line(l)[c], m & 2 ? 0x1234 : m & 1 ? fog_trans_table[src] : src) << c << "," << l;
      ASSERT_EQ(d->zline(l)[c], s->zline(l)[mod(17 + c, kW)]) << c << "," << l;
    }
  fog_trans_table.fill(0);
}

TEST(LayerCopies, ModeCopyChecksItsArguments) {
  Guarded s(4, 4, false), d(4, 4, false);
  const std::vector<std::uint16_t> before = d.plane();
  // With assertions on, mask mode without a mask, a mode value the copy does not accept, and a
  // source rectangle past the 4 x 4 layer all raise an exception.
  EXPECT_THROW(paste_layer2layer_rect2({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get(), clm_mask, 0, nullptr),
               foundation::Exception);
  EXPECT_THROW(paste_layer2layer_rect2({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get(), 32, 0, nullptr),
               foundation::Exception);
  EXPECT_THROW(paste_layer2layer_rect2({3, 3, 5, 5}, s.get(), {0, 0, 2, 2}, d.get(), clm_free, 0, nullptr),
               foundation::Exception);
  without_assertions([&] {
    // With assertions off such a call returns without drawing. Clear together with the z flag
    // leaves the colours alone too, on layers that have no z plane.
    paste_layer2layer_rect2({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get(), clm_mask, 0, nullptr);
    paste_layer2layer_rect2({0, 0, 2, 2}, s.get(), {0, 0, 2, 2}, d.get(), clm_clear | clm_zbuffer, 9, nullptr);
  });
  EXPECT_EQ(d.plane(), before);
}

// Rectangles and positions reaching outside either layer, with the checks
// off as in the release client: only the part inside both layers is copied.
TEST(LayerCopies, RectanglesOutsideTheLayersAreCut) {
  struct Case {
    const char* name;
    TRect src, dest;
  };
  const Case cases[] = {
      {"destination past the right and bottom", {0, 0, 5, 4}, {5, 3, 10, 7}},
      {"destination before the start", {0, 0, 5, 4}, {-3, -2, 2, 2}},
      {"source past the edges", {4, 3, 9, 7}, {0, 0, 5, 4}},
      {"source before the start", {-2, -3, 3, 1}, {1, 1, 6, 5}},
      {"far away", {-1000, 5000, -990, 5004}, {3, 1, 13, 5}},
  };
  without_assertions([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::int32_t sdx = 7, sdy = 5, ddx = 7, ddy = 5;
      // The pixels that come from inside the source and land inside the destination.
      auto model = [&](const Guarded& s, std::vector<std::uint16_t> want, std::int32_t words) {
        for (std::int32_t j = 0; j < c.src.Bottom - c.src.Top; ++j)
          for (std::int32_t i = 0; i < c.src.Right - c.src.Left; ++i) {
            const std::int32_t sc = c.src.Left + i, sl = c.src.Top + j;
            const std::int32_t dc = c.dest.Left + i, dl = c.dest.Top + j;
            // There is no wrapping here, just the overlap. For the destination at (-3, -2), source
            // pixel (3, 2) lands at (0, 0), and a 2 x 2 corner is all that remains.
            if (sc >= 0 && sc < sdx && sl >= 0 && sl < sdy && dc >= 0 && dc < ddx && dl >= 0 && dl < ddy)
              want[std::size_t(dl * words + dc)] = s->line(sl)[sc];
          }
        return want;
      };
      {
        Guarded s(sdx, sdy, true), d(ddx, ddy, true);
        d.number(5000);
        const std::vector<std::uint16_t> want = model(s, d.plane(), d->words());
        paste_layer2layer_rect(c.src, s.get(), c.dest, d.get());
        EXPECT_EQ(d.plane(), want);
      }
      for (std::uint8_t mode : {clm_free, std::uint8_t(clm_gray | clm_zbuffer), clm_zbuffer, clm_clear}) {
        Guarded s(sdx, sdy, true), d(ddx, ddy, true);
        d.number(5000);
        std::vector<std::uint8_t> mask(64, 1);
        // No pixels are compared for these modes; the Guarded destructors judge them by the guard
        // words as each pass ends.
        paste_layer2layer_rect2(c.src, s.get(), c.dest, d.get(), mode, 3, mask.data());
      }
      Guarded s(sdx, sdy, false);
      std::vector<std::uint16_t> backup(std::size_t((c.src.Right - c.src.Left) * (c.src.Bottom - c.src.Top)), 0);
      paste_layer2linear_mancliprect(s.get(), c.src, backup.data());
    }
  });
}

// ---- Linear save ----

TEST(LayerCopies, LinearSaveStoresLinesWithoutGaps) {
  Guarded l(7, 5, false);
  std::vector<std::uint16_t> backup(6, 0);
  paste_layer2linear_mancliprect(l.get(), {4, 2, 7, 4}, backup.data());
  EXPECT_THAT(backup, ::testing::ElementsAre(205, 206, 207, 305, 306, 307));
  std::fill(backup.begin(), backup.end(), 9);
  paste_layer2linear_mancliprect(l.get(), {5, 4, 8, 6}, backup.data());  // one pixel column, one line outside
  EXPECT_THAT(backup, ::testing::ElementsAre(406, 407, 9, 9, 9, 9));
}

// ---- Upload refresh ----

TEST(LayerCopies, UploadRefreshCopiesTheInclusiveRectangle) {
  player l = create_layer(5, 4, "l");
  POGLLayer o = create_ogllayer(*l);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 5; ++x) l->line(y)[x] = std::uint16_t(0xA000 + 16 * y + x);
  std::fill_n(o->Data, o->W * o->H, 0u);
  update_ogllayer_rect16(l, o, {1, 1, 3, 2});
  // Data is declared as 32-bit words but holds 16-bit pixels here, one line every W pixels, not
  // every dx.
  const auto* data = reinterpret_cast<const std::uint16_t*>(o->Data);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < o->W; ++x)
      EXPECT_EQ(data[y * o->W + x], (y >= 1 && y <= 2 && x >= 1 && x <= 3) ? l->line(y)[x] : 0) << x << "," << y;
  update_ogllayer_rect16(l, o, {-5, -5, 50, 50});  // cut to the layer
  EXPECT_EQ(data[3 * o->W + 4], l->line(3)[4]);

  // The layer was made again with another size: the old copy is left alone.
  kill_layer(l);
  // One column wider than the size o was made for, which makes the refresh skip the copy
  // altogether instead of filling the part that fits.
  l = create_layer(6, 4, "l");
  clear_layer(l, 0x1111);
  const std::vector<std::uint32_t> before(o->Data, o->Data + o->W * o->H);
  update_ogllayer_rect16(l, o, {0, 0, 5, 3});
  EXPECT_EQ(std::vector<std::uint32_t>(o->Data, o->Data + o->W * o->H), before);
  kill_ogllayer(o);
  kill_layer(l);
}

// ---- Downscale ----

TEST(LayerCopies, DownscaleAveragesEachFieldInPlace) {
  struct Case {
    std::uint16_t a, b, c, d;  // the 2 x 2 block
    std::uint16_t want565, want555;
  };
  const Case cases[] = {
      {0xF800, 0xF800, 0x0000, 0x0000, 0x7800, 0x3C00},
      {0x001F, 0x001F, 0x001F, 0x0000, 0x0017, 0x0017},
      {0x07E0, 0x0000, 0x0000, 0x0000, 0x01E0, 0x00E0},
      {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7FFF},
      {0x7C00, 0x7C00, 0x0000, 0x0000, 0x3A00, 0x3C00},
  };
  in_both_formats([&](bool is565) {
    // Each field is summed and divided alone, dropping the fraction. Two pixels of red 31 and two
    // of 0 give 62 / 4 = 15, or 0x7800 in 565. The last case, 0x7C00, reads in 565 as red 15 and
    // green 32, averaging 7 and 16, or 0x3A00; read as 555 it is pure red 31, hence 0x3C00.
    for (const Case& c : cases) {
      Guarded s(2, 2, false), d(1, 1, false);
      s->line(0)[0] = c.a;
      s->line(0)[1] = c.b;
      s->line(1)[0] = c.c;
      s->line(1)[1] = c.d;
      ScaleDownLayer(2, s.get(), d.get());
      EXPECT_EQ(d->line(0)[0], is565 ? c.want565 : c.want555) << std::hex << c.a << " " << c.b;
    }
  });
}

TEST(LayerCopies, DownscaleByEachFactorKeepsAUniformColour) {
  in_both_formats([&](bool is565) {
    const std::uint16_t colour = is565 ? 0x8410 : 0x4210;
    for (std::int32_t f : {2, 3, 4, 8}) {
      SCOPED_TRACE(f);
      // The source is one column wider than 4 * f, so the leftover column has to be dropped. At f
      // = 8 a field sums 64 pixels, up to 64 * 32 = 2048, far beyond its own bits.
      Guarded s(4 * f + 1, 2 * f, false), d(4, 2, false);
      clear_layer(s.get(), colour);
      ScaleDownLayer(f, s.get(), d.get());
      for (std::int32_t y = 0; y < 2; ++y)
        EXPECT_THAT(std::vector<std::uint16_t>(d->line(y), d->line(y) + 4), ::testing::Each(colour));
    }
  });
}

TEST(LayerCopies, DownscaleLeavesATooSmallDestinationAlone) {
  Guarded s(8, 4, false), d(3, 2, false);
  const std::vector<std::uint16_t> before = d.plane();
  // Half of 8 x 4 is 4 x 2, one column too wide for 3 x 2; the call writes nothing rather than a
  // cut picture. Factors 0 and 17 leave the destination alone as well.
  ScaleDownLayer(2, s.get(), d.get());
  ScaleDownLayer(0, s.get(), d.get());
  ScaleDownLayer(17, s.get(), d.get());
  EXPECT_EQ(d.plane(), before);
}

TEST(LayerCopies, ClipDownscaleWritesFromTheTopLeftWithinTheDestination) {
  Guarded s(8, 6, false), d(2, 2, false);
  // Each 2 x 2 block is uniform, so its average is its own number. Numbers up to 11 fit the lowest
  // five bits, so the pixel format does not matter.
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 8; ++x) s->line(y)[x] = std::uint16_t((y / 2) * 4 + x / 2);  // a block number
  ScaleDownLayerClip(2, {2, 2, 6, 6}, s.get(), d.get());
  EXPECT_THAT(d.plane(), ::testing::ElementsAre(5, 6, 9, 10));
  // A clip larger than the destination, and one reaching outside the source.
  ScaleDownLayerClip(2, {0, 0, 8, 6}, s.get(), d.get());
  EXPECT_THAT(d.plane(), ::testing::ElementsAre(0, 1, 4, 5));
  d.number(5000);
  ScaleDownLayerClip(2, {4, 4, 12, 12}, s.get(), d.get());
  EXPECT_THAT(d.plane(), ::testing::ElementsAre(10, 11, 5100, 5101));
}

}  // namespace
}  // namespace pictures
