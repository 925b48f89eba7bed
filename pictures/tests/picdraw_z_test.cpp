// Depth-tested blitters: the Z worked example and the depth rules' edge
// cases in 565 and 555, the wrap-around members, short streams, and a
// property test that draws random Z, A and S pictures with every depth
// blitter (and draw_z_noz without depth) at random positions, clip windows
// and depth planes and compares them with a slow reference.
#include "foundation/global.h"
#include "foundation/u_exceptions.h"
#include "pictures/tests/blit_reference.h"
#include "pictures/u_layer.h"
#include "pictures/u_picdraw.h"
#include "world/udatstr_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace pictures {
namespace {

using namespace blitref;
using Words = std::vector<std::uint16_t>;

// Sets the pixel format for a test and restores it.
struct Format {
  // Initialised before the constructor body runs, so it holds the format from before the switch.
  // Later lines of a test must not set PixForm565 directly while a Format lives, as its destructor
  // puts this value back.
  bool saved = foundation::PixForm565;
  explicit Format(bool f565) { foundation::PixForm565 = f565; }
  ~Format() { foundation::PixForm565 = saved; }
};

// A layer with a z plane, killed at the end of the test.
struct ZLayer {
  // Owned: the destructor kills it. Pass a ZLayer by reference, as zblit does, because a copy
  // would kill the same layer a second time.
  player l;
  ZLayer(std::int32_t w, std::int32_t h) : l(create_zlayer(w, h, "zblit")) {}
  ~ZLayer() { kill_layer(l); }
  tlayer* operator->() const { return l; }
  std::uint16_t& at(std::int32_t c, std::int32_t r) const { return l->line(r)[c]; }
  std::uint16_t& z(std::int32_t c, std::int32_t r) const { return l->zline(r)[c]; }
  // Fills words() entries a row, not just the visible width, so that any words past the width also
  // hold a known value when colours() and depths() copy whole rows.
  void fill(std::uint16_t colour, std::uint16_t depth) const {
    for (std::int32_t r = 0; r < l->dy; ++r) {
      std::fill_n(l->line(r), l->words(), colour);
      std::fill_n(l->zline(r), l->words(), depth);
    }
  }
  // Copies the plane as one block, so pixel (c, r) is at index r * words() + c. The property test
  // addresses its expected planes with the same formula.
  Words colours() const { return {l->surface, l->surface + l->words() * l->dy}; }
  Words depths() const { return {l->zline(0), l->zline(0) + l->words() * l->dy}; }
};

// The picture's top left pixel lands at (x + ox, y + oy), and only pixels inside the window w are
// drawn. A negative oy lifts the picture above its position y, which the upright and shadow
// blitters turn into depth. Tests fill this by position, so the field order matters.
struct Geometry {
  std::int32_t x = 0, y = 0;
  std::uint16_t dx = 0, dy = 0;
  std::int16_t ox = 0, oy = 0;
  TBlitWindow w;
};

// One Z token: index (0 = a clear run of h pixels) and height.
struct ZTok {
  // With i = 0 the second byte is a run length and draws nothing. Otherwise i picks the colour
  // table entry and h is added to the blitter's z to give the pixel's depth.
  std::uint8_t i, h;
};

// A Z stream of the given rows; the rows' tokens are stored in `order`
// (all rows in turn when it is empty).
Bytes z_stream(const std::vector<std::vector<ZTok>>& rows, std::vector<std::size_t> order = {}) {
  // Storage order is separate from row order, so a test can build streams whose row offsets do not
  // ascend. A reader then has to use the table instead of reading on from the previous row.
  if (order.empty()) {
    order.resize(rows.size());
    std::iota(order.begin(), order.end(), 0);
  }
  // The table has four bytes a row, and its offsets count from the end of the table, not from the
  // start of the stream. Two rows of two tokens stored in order {1, 0} give row 1 the offset 0 and
  // row 0 the offset 4.
  Bytes table(4 * rows.size()), body;
  for (std::size_t r : order) {
    const auto off = std::uint32_t(body.size());
    // Low byte first, whatever the byte order of the machine.
    for (int k = 0; k < 4; ++k) table[4 * r + k] = std::uint8_t(off >> (8 * k));
    for (const ZTok& t : rows[r]) {
      body.push_back(t.i);
      body.push_back(t.h);
    }
  }
  table.insert(table.end(), body.begin(), body.end());
  return table;
}

// The depth blitters; NoZ is the Z blitter without depth.
enum class ZB { Z, NoWrite, NoZ, Alpha, AlphaDp, Up25, Up50, Up75, ZFloat, AZed, AZed2, ZS, ZSFloat };
// The property test walks this list, so a new enumerator is not tested there until it is added
// here.
constexpr ZB kAllZB[] = {ZB::Z,    ZB::NoWrite, ZB::NoZ,    ZB::Alpha, ZB::AlphaDp, ZB::Up25, ZB::Up50,
                         ZB::Up75, ZB::ZFloat,  ZB::AZed,   ZB::AZed2, ZB::ZS,      ZB::ZSFloat};
// Indexed by the enumerator's value, so the strings must stay in the order of ZB.
const char* name(ZB b) {
  static const char* n[] = {"draw_z",       "draw_z_nowrite_z", "draw_z_noz",   "draw_z_alpha", "draw_z_alpha_dp",
                            "draw_z_up_25", "draw_z_up_50",     "draw_z_up_75", "draw_z_float", "draw_a2_zed",
                            "draw_a2_zed2", "draw_zs",          "draw_zs_float"};
  return n[int(b)];
}
// The kind of stream a blitter reads: Z has a row table and tokens, while A and S streams come
// from the shared reference helpers or from literal bytes in the tests.
char letter(ZB b) { return b == ZB::AZed || b == ZB::AZed2 ? 'A' : b == ZB::ZS || b == ZB::ZSFloat ? 'S' : 'Z'; }
// These two take the wrap-around target, so fx, fy, fdx and fdy must be set for them.
bool floating(ZB b) { return b == ZB::ZFloat || b == ZB::ZSFloat; }

// Tests fill this by position: {5, 0, 4, 3, 10, 4} means z 5, no raise, origin at stored (4, 3)
// and a target of 10 x 4. Moving a field would silently change those calls.
struct ZArgs {
  std::uint16_t z = 0;     // zdef or zoff
  std::uint16_t zadd = 0;  // the raised blitters
  std::int32_t fx = 0, fy = 0, fdx = 0, fdy = 0;  // wrap-around target
  // Receive the counts of drawn and hidden pixels. zblit hands them to draw_z_alpha_dp alone,
  // which therefore needs both set.
  std::int32_t* dp = nullptr;
  std::int32_t* ndp = nullptr;
};

// Draws as a caller does: the _565 or _555 member by PixForm565.
void zblit(ZB b, const Bytes& s, const ZLayer& l, const tpal& ct, const Geometry& g, const ZArgs& a) {
  const std::uint8_t* im = s.data();
  const auto n = std::int32_t(s.size());
  std::uint16_t* sf = l->surface;
  const std::int32_t pt = l->pitch, zp = l->zpitch;
  const auto& [x, y, dx, dy, ox, oy, w] = g;
  const bool f565 = foundation::PixForm565;
// Expands to the ten position and window arguments that each of these calls shares, using the
// names bound from g above.
#define G x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy
  switch (b) {
    case ZB::Z: draw_z(im, n, sf, pt, zp, ct, G, a.z); break;
    case ZB::NoWrite: draw_z_nowrite_z(im, n, sf, pt, zp, ct, G, a.z); break;
    case ZB::NoZ: draw_z_noz(im, n, sf, pt, ct, G, a.z); break;
    case ZB::Alpha: draw_z_alpha(im, n, sf, pt, zp, ct, G, a.z); break;
    case ZB::AlphaDp: draw_z_alpha_dp(im, n, sf, pt, zp, ct, G, a.z, a.dp, a.ndp); break;
    case ZB::Up25: draw_z_up_25(im, n, sf, pt, zp, ct, G, a.z, a.zadd); break;
    case ZB::Up50: draw_z_up_50(im, n, sf, pt, zp, ct, G, a.z, a.zadd); break;
    case ZB::Up75: draw_z_up_75(im, n, sf, pt, zp, ct, G, a.z, a.zadd); break;
    case ZB::ZFloat: draw_z_float(im, n, sf, pt, zp, ct, G, a.z, a.fx, a.fy, a.fdx, a.fdy); break;
    // The A and S members take no colour table, so their tests can pass an empty one. Here the
    // format is chosen by calling a different member.
    case ZB::AZed: (f565 ? draw_a2_565_zed : draw_a2_555_zed)(im, n, sf, pt, zp, G, a.z); break;
    case ZB::AZed2: (f565 ? draw_a2_565_zed2 : draw_a2_555_zed2)(im, n, sf, pt, zp, G, a.z); break;
    case ZB::ZS: (f565 ? draw_zs_565 : draw_zs_555)(im, n, sf, pt, zp, G, a.z); break;
    case ZB::ZSFloat: draw_zs_float(im, n, sf, pt, zp, G, a.z, a.fx, a.fy, a.fdx, a.fdy); break;
  }
#undef G
}

// Entry i is 0x0100 + i, so a pixel's colour tells which index drew it: index 7 gives 0x0107. No
// entry a byte index reaches is 0, which keeps drawn pixels distinct from a layer cleared to 0.
tpal counting_table() {
  tpal t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::uint16_t(0x0100 + i);
  return t;
}

// ---- Worked example and depth rules ----

TEST(DepthBlitters, ZWorkedExampleDrawsColumnsOneAndTwoWithTheirDepths) {
  const tpal ct = counting_table();
  // One row at offset 0, then the tokens: a clear run of 1, index 7 with height 3, index 7 with
  // height 5. With zdef 10 the two pixels get the depths 13 and 15, and column 0 keeps the layer's
  // values.
  const Bytes s = {0, 0, 0, 0, 0x00, 0x01, 0x07, 0x03, 0x07, 0x05};
  for (bool f565 : {true, false}) {
    SCOPED_TRACE(f565 ? "565" : "555");
    Format fmt(f565);
    ZLayer l(8, 4);
    l.fill(0x1234, 0);
    zblit(ZB::Z, s, l, ct, {2, 1, 3, 1, 0, 0, {0, 0, 8, 4}}, {10});
    EXPECT_EQ(l.at(2, 1), 0x1234);
    EXPECT_EQ(l.z(2, 1), 0);
    EXPECT_EQ(l.at(3, 1), ct[7]);
    EXPECT_EQ(l.z(3, 1), 13);
    EXPECT_EQ(l.at(4, 1), ct[7]);
    EXPECT_EQ(l.z(4, 1), 15);
    EXPECT_EQ(l.at(5, 1), 0x1234);
  }
}

// One pixel token of height h drawn at (1, 1) over a pixel of colour p and
// depth q: what the pixel becomes.
struct OnePixelCase {
  const char* what;
  ZB b;
  // z is the depth argument of the call and q the depth already stored under the pixel.
  std::uint16_t z, q;
  std::uint8_t h;
  bool drawn;             // the colour became the picture's (or its water mix)
  std::uint16_t q_after;  // the depth afterwards
};

TEST(DepthBlitters, DepthTestsOfEachBlitter) {
  const tpal ct = counting_table();
  // Halving this colour gives 0x39E7 in 565 but 0x3DE7 in 555, so the shadow cases notice a mask
  // of the wrong format.
  constexpr std::uint16_t p = 0x7BCF;
  // The wrapped cases turn on 250 + 20 = 270 = 0x010E, whose low byte is 14. That beats a stored 5
  // and loses to a stored 0x20 = 32, though 270 as a whole word is larger than both. The upright
  // and shadow cases compare whole words instead, so 20 loses to 0x0110 = 272.
  const OnePixelCase cases[] = {
      {"Z nearer draws and stores its depth", ZB::Z, 10, 12, 5, true, 15},
      {"Z tie goes to the new pixel", ZB::Z, 10, 15, 5, true, 15},
      {"Z farther is hidden", ZB::Z, 10, 16, 5, false, 16},
      {"Z compares low bytes, stores the whole word", ZB::Z, 250, 0x0005, 20, true, 270},
      {"Z low byte of a wrapped depth loses", ZB::Z, 250, 0x0020, 20, false, 0x0020},
      {"Z over a high stored word compares its low byte", ZB::Z, 10, 0x4105, 0, true, 10},
      {"nowrite draws and leaves the depth", ZB::NoWrite, 10, 12, 5, true, 12},
      {"nowrite farther is hidden", ZB::NoWrite, 10, 16, 5, false, 16},
      {"noz draws behind anything", ZB::NoZ, 0, 0xFFFF, 0, true, 0xFFFF},
      {"A upright row depth reaches the stored word", ZB::AZed, 20, 19, 0, true, 19},
      {"A upright compares whole words", ZB::AZed, 20, 0x0110, 0, false, 0x0110},
      {"A flat compares low bytes", ZB::AZed2, 20, 0x0114, 0, true, 0x0114},
      {"A flat farther is hidden", ZB::AZed2, 20, 21, 0, false, 21},
      {"shadow darkens and clears the high byte", ZB::ZS, 300, 0x0110, 0, true, 0x0010},
      {"shadow below 256 kept off a water mark", ZB::ZS, 200, 0x4010, 0, false, 0x4010},
      {"shadow below 256 kept off a depth of 256 and more", ZB::ZS, 200, 0x0100, 0, false, 0x0100},
      {"shadow over an equal depth", ZB::ZS, 40, 40, 0, true, 40},
  };
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    for (const OnePixelCase& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (f565 ? " 565" : " 555"));
      ZLayer l(3, 3);
      l.fill(p, 7);
      // The tested pixel alone gets q. Its neighbours keep depth 7, which the last checks use to
      // catch a write on the wrong row.
      l.z(1, 1) = k.q;
      // Z: one pixel of index 9; A: level 8 colour 0x0842 with oy = -1 (its
      // row lies on the row above the drawing position: depth zoff); S: one
      // shadow pixel with oy = -1.
      const Bytes s = letter(k.b) == 'Z' ? z_stream({{{9, k.h}}}) : letter(k.b) == 'A' ? Bytes{0x88, 0x42, 0x08}
                                                                                        : Bytes{0x81};
      const std::int16_t oy = letter(k.b) == 'Z' ? 0 : -1;
      // The position is y = 1 - oy, so the picture's row is layer row 1 for both values of oy.
      zblit(k.b, s, l, ct, {1, std::int16_t(1 - oy), 1, 1, 0, oy, {0, 0, 3, 3}}, {k.z});
      const std::uint16_t want =
          letter(k.b) == 'Z' ? ct[9] : letter(k.b) == 'A' ? 0x0842 : std::uint16_t((p & (f565 ? 0xF7DE : 0x7BDE)) >> 1);
      EXPECT_EQ(l.at(1, 1), k.drawn ? want : p);
      EXPECT_EQ(l.z(1, 1), k.q_after);
      EXPECT_EQ(l.at(0, 1), p);
      EXPECT_EQ(l.z(1, 0), 7);
    }
  }
}

TEST(DepthBlitters, HighZPictureKeepsALaterLowShadowOff) {
  const tpal ct = counting_table();
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    ZLayer l(4, 2);
    l.fill(0x7BEF, 0);
    // Stores 200 + 100 = 300 as a whole word, whose low byte is just 44.
    zblit(ZB::Z, z_stream({{{5, 200}, {5, 200}}}), l, ct, {0, 0, 2, 1, 0, 0, {0, 0, 4, 2}}, {100});
    EXPECT_EQ(l.z(0, 0), 300);
    const std::uint16_t drawn = l.at(0, 0);
    // Four shadow pixels of depth 250. Compared as whole words 250 loses to 300, so columns 0 and
    // 1 stay as drawn; a low byte comparison would let 250 beat 44 and darken them. Columns 2 and
    // 3 still have depth 0 and are darkened.
    zblit(ZB::ZS, {0x84}, l, ct, {0, 0, 4, 1, 0, 0, {0, 0, 4, 2}}, {250});
    EXPECT_EQ(l.at(0, 0), drawn);
    EXPECT_EQ(l.at(1, 0), drawn);
    EXPECT_EQ(l.z(0, 0), 300);
    EXPECT_EQ(l.at(2, 0), std::uint16_t((0x7BEF & (f565 ? 0xF7DE : 0x7BDE)) >> 1));
  }
}

TEST(DepthBlitters, WaterShowsAHiddenPictureThroughItsColour) {
  tpal ct{};
  ct[3] = 0x1084;  // half: 0x0842 in both formats
  // Kept by hand because Format restores the pixel format alone. The checks in this test are all
  // EXPECT, which carry on after a failure, so the restore at the end is reached.
  const std::uint16_t saved = world::barva_vody;
  struct Case {
    bool f565;
    std::uint16_t water, mix;  // ct[3]/2 + water/2
  } cases[] = {{true, 0x07E0, 0x0842 + 0x03E0}, {false, 0x03E0, 0x0842 + 0x01E0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.f565 ? "565" : "555");
    Format fmt(k.f565);
    world::barva_vody = k.water;
    ZLayer l(4, 1);
    l.fill(0x1111, 0);
    l.z(0, 0) = 0x4000 | 50;  // water, nearer
    l.z(1, 0) = 50;           // nearer, no water
    l.z(2, 0) = 0xC000 | 5;   // water, farther: the picture wins
    l.z(3, 0) = 0x8000 | 50;  // the other water bit
    const Bytes s = z_stream({{{3, 0}, {3, 0}, {3, 0}, {3, 0}}});
    std::int32_t dp = -1, ndp = -1;
    // Both members must give the same picture. The layer is filled again for each, since the first
    // one changes colours and replaces the depth of column 2.
    for (ZB b : {ZB::Alpha, ZB::AlphaDp}) {
      SCOPED_TRACE(name(b));
      l.fill(0x1111, 0);
      l.z(0, 0) = 0x4000 | 50;
      l.z(1, 0) = 50;
      l.z(2, 0) = 0xC000 | 5;
      l.z(3, 0) = 0x8000 | 50;
      zblit(b, s, l, ct, {0, 0, 4, 1, 0, 0, {0, 0, 4, 1}}, {10, 0, 0, 0, 0, 0, &dp, &ndp});
      EXPECT_EQ(l.at(0, 0), k.mix);
      EXPECT_EQ(l.at(1, 0), 0x1111);
      EXPECT_EQ(l.at(2, 0), ct[3]);
      EXPECT_EQ(l.at(3, 0), k.mix);
      EXPECT_EQ(l.z(0, 0), 0x4000 | 50);
      // A win stores the plain depth 10 over 0xC000 | 5, so the water bits are gone from that
      // pixel, whereas a mixed pixel keeps its stored word.
      EXPECT_EQ(l.z(2, 0), 10);
    }
    // Columns 0 and 3 are mixed and column 2 wins outright, so a water mix counts as drawn. Column
    // 1 is the one hidden pixel.
    EXPECT_EQ(dp, 3);
    EXPECT_EQ(ndp, 1);
    // A window that does not meet the picture leaves the counts.
    dp = ndp = -5;
    // The first window has no height. The second call puts the picture at column 4, just past the
    // right edge of a window of columns 0 to 3, so touching edges do not count as meeting.
    zblit(ZB::AlphaDp, s, l, ct, {0, 0, 4, 1, 0, 0, {0, 0, 4, 0}}, {10, 0, 0, 0, 0, 0, &dp, &ndp});
    zblit(ZB::AlphaDp, s, l, ct, {4, 0, 4, 1, 0, 0, {0, 0, 4, 1}}, {10, 0, 0, 0, 0, 0, &dp, &ndp});
    EXPECT_EQ(dp, -5);
    EXPECT_EQ(ndp, -5);
  }
  world::barva_vody = saved;
}

TEST(DepthBlitters, RaisedBlittersDrawOnTheirDither) {
  const tpal ct = counting_table();
  // 4 x 4 pixels of index 1 at the layer's origin; the layer's depth 20
  // and zdef + zadd = 15 + 10 beats it.
  std::vector<std::vector<ZTok>> rows(4, std::vector<ZTok>(4, ZTok{1, 0}));
  const Bytes s = z_stream(rows);
  // Up50 draws where column + row is even, Up25 where both are even, and Up75 on even rows and on
  // the odd columns of odd rows.
  struct Case {
    ZB b;
    const char* pattern;  // rows 0..3, '#' drawn
  } cases[] = {
      {ZB::Up50, "#.#..#.##.#..#.#"},
      {ZB::Up25, "#.#.....#.#....."},
      {ZB::Up75, "####.#.#####.#.#"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(name(k.b));
    ZLayer l(4, 4);
    l.fill(0, 20);
    zblit(k.b, s, l, ct, {0, 0, 4, 4, 0, 0, {0, 0, 4, 4}}, {15, 10});
    std::string got;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) got += l.at(c, r) == ct[1] ? '#' : '.';
    EXPECT_EQ(got, k.pattern);
    EXPECT_EQ(l.z(0, 0), 25);
    // Column 1 of row 0 is in the pattern of Up75 alone, so for the other two the depth 20 must
    // survive: a pixel skipped by the dither writes no depth.
    EXPECT_EQ(l.z(1, 0), k.b == ZB::Up75 ? 25 : 20);
    // Without the raise the layer's depth wins.
    l.fill(0, 20);
    // The depth is now 15 against the layer's 20, so even the pixels of the pattern are hidden.
    zblit(k.b, s, l, ct, {0, 0, 4, 4, 0, 0, {0, 0, 4, 4}}, {15, 0});
    EXPECT_EQ(l.colours(), Words(l.colours().size(), 0));
  }
}

TEST(DepthBlitters, UprightAlphaStandsOnItsDrawingPosition) {
  // 1 x 4, oy = -dy: the bottom row has the depth zoff, the top zoff + 3.
  const Bytes s = {0x88, 0x01, 0x00, 0x88, 0x02, 0x00, 0x88, 0x03, 0x00, 0x88, 0x04, 0x00};
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    ZLayer l(1, 8);
    // Each row's stored depth just reaches the row's own depth, or one more.
    for (std::int32_t extra : {0, 1}) {
      SCOPED_TRACE(std::string(f565 ? "565" : "555") + (extra ? " one nearer" : " equal"));
      l.fill(0, 0);
      // The rows land on layer rows 2 to 5 with the depths 33, 32, 31 and 30. An equal stored
      // depth lets the row through, and one more hides it.
      for (int r = 0; r < 4; ++r) l.z(0, 2 + r) = std::uint16_t(30 + 3 - r + extra);
      zblit(ZB::AZed, s, l, {}, {0, 6, 1, 4, 0, -4, {0, 0, 1, 8}}, {30});
      for (int r = 0; r < 4; ++r) EXPECT_EQ(l.at(0, 2 + r), extra ? 0 : r + 1) << "row " << r;
    }
  }
}

TEST(DepthBlitters, ShadowRowsAboveThePositionRise) {
  // 1 x 4 shadow with oy = -2: rows 0, 1 above the position have zoff + 1
  // and zoff; rows 2 and 3 from the position down have zoff.
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    ZLayer l(1, 6);
    l.fill(0x7BEF, 0);
    // The row depths are 41, 40, 40 and 40. Row 0 wins on 41 because of its rise of one, and row 3
    // loses to the same 41 because rows below the position do not rise.
    const std::uint16_t q[] = {41, 42, 40, 41};  // wins, loses, wins, loses
    for (int r = 0; r < 4; ++r) l.z(0, 1 + r) = q[r];
    zblit(ZB::ZS, {0x84}, l, {}, {0, 3, 1, 4, 0, -2, {0, 0, 1, 6}}, {40});
    const std::uint16_t half = std::uint16_t((0x7BEF & (f565 ? 0xF7DE : 0x7BDE)) >> 1);
    const std::uint16_t want[] = {half, 0x7BEF, half, 0x7BEF};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(l.at(0, 1 + r), want[r]) << "row " << r;
  }
}

TEST(DepthBlitters, WrapAroundSplitsOnlyPastTheRightEdge) {
  const tpal ct = counting_table();
  // 3 x 2 pictures of indices 1, 2, 3 on a 10 x 4 target; the origin is at
  // stored (4, 3).
  const Bytes z = z_stream({{{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {3, 0}}});
  // With the origin at stored column 4, picture column j is stored at (4 + x + j) % 10. For x = 4
  // that gives 8, 9 and 0, and for x = 7 the whole picture lies past the edge at 1, 2, 3.
  struct Case {
    const char* what;
    std::int32_t x;
    std::vector<int> cols;  // stored columns of picture columns 0..2
  } cases[] = {
      {"ends on the right edge", 3, {7, 8, 9}},
      {"one more column wraps", 4, {8, 9, 0}},
      {"starts past the edge", 7, {1, 2, 3}},
  };
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    for (const Case& k : cases) {
      for (ZB b : {ZB::ZFloat, ZB::ZSFloat}) {
        SCOPED_TRACE(std::string(k.what) + " " + name(b) + (f565 ? " 565" : " 555"));
        ZLayer l(10, 4);
        l.fill(0x7BEF, 0);
        // One run of six shadow pixels covers both rows of the 3 x 2 picture, as S streams run on
        // across row ends.
        const Bytes s = b == ZB::ZFloat ? z : Bytes{0x86};
        zblit(b, s, l, ct, {k.x, 0, 3, 2, 0, 0, {0, 0, 10, 4}}, {5, 0, 4, 3, 10, 4});
        const std::uint16_t half = std::uint16_t((0x7BEF & (f565 ? 0xF7DE : 0x7BDE)) >> 1);
        std::int32_t changed = 0;
        for (std::int32_t r = 0; r < 4; ++r)
          for (std::int32_t c = 0; c < 10; ++c) changed += l.at(c, r) != 0x7BEF;
        // Six changed pixels in all, together with the six positions checked below, show that
        // nothing else on the layer was touched.
        EXPECT_EQ(changed, 6);
        for (int j = 0; j < 3; ++j)
          for (int r : {3, 0}) {  // logical rows 0, 1 at stored lines 3 and 0
            EXPECT_EQ(l.at(k.cols[j], r), b == ZB::ZFloat ? ct[j + 1] : half) << "column " << j << " line " << r;
            EXPECT_EQ(l.z(k.cols[j], r), b == ZB::ZFloat ? 5 : 0);
          }
      }
    }
  }
}

// Wrapping splits a row once, so a picture wider than the target would meet its own start again.
// The Z member throws before it has drawn anything, and the shadow member clips.
TEST(DepthBlitters, WrapAroundRefusesAPictureWiderThanItsTarget) {
  const tpal ct = counting_table();
  ZLayer l(12, 2);
  l.fill(0, 0);
  const Bytes s = z_stream({{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}});
  // A window of 6 columns on a wrap target of 4 columns.
  try {
    zblit(ZB::ZFloat, s, l, ct, {0, 0, 6, 1, 0, 0, {0, 0, 6, 1}}, {5, 0, 2, 0, 4, 2});
    FAIL() << "no exception";
  } catch (const foundation::EPicException& e) {
    EXPECT_STREQ(e.what(), "try ground_fastscroll:=false!");
  }
  EXPECT_EQ(l.colours(), Words(l.colours().size(), 0));
  // The shadow member draws at most one width of the target.
  l.fill(0x7BEF, 0);
  // Six shadow pixels on a target of 4 columns starting at column 2: four are drawn, at the stored
  // columns 2, 3, 0 and 1. Columns 4 to 11 belong to the layer but lie outside the target.
  zblit(ZB::ZSFloat, {0x86}, l, ct, {0, 0, 6, 1, 0, 0, {0, 0, 6, 1}}, {5, 0, 2, 0, 4, 2});
  std::int32_t changed = 0;
  for (std::int32_t c = 0; c < 12; ++c) changed += l.at(c, 0) != 0x7BEF;
  EXPECT_EQ(changed, 4);
  for (std::int32_t c = 4; c < 12; ++c) EXPECT_EQ(l.at(c, 0), 0x7BEF);
}

TEST(DepthBlitters, ShortAndDamagedZStreamsAreCut) {
  const tpal ct = counting_table();
  const Bytes full = z_stream({{{1, 0}, {2, 0}}, {{3, 0}, {4, 0}}});  // 2 x 2
  // The whole stream has 16 bytes: offsets 0 and 4 in an 8 byte table, then two tokens a row. A
  // token with one byte left is not drawn. At 12 bytes row 1 starts exactly at the end. At 6 bytes
  // row 0's offset is complete, but its tokens would start at byte 8, so neither row is drawn. A
  // bad offset in row 0 does not stop row 1.
  struct Case {
    const char* what;
    Bytes s;
    Words row0, row1;
  } cases[] = {
      {"whole", full, {ct[1], ct[2]}, {ct[3], ct[4]}},
      {"last token cut", Bytes(full.begin(), full.end() - 1), {ct[1], ct[2]}, {ct[3], 0}},
      {"second row's tokens missing", Bytes(full.begin(), full.begin() + 12), {ct[1], ct[2]}, {0, 0}},
      {"row table cut", Bytes(full.begin(), full.begin() + 6), {0, 0}, {0, 0}},
      {"row offset far past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 5, 0, 6, 0}, {0, 0}, {ct[5], ct[6]}},
      {"empty", {}, {0, 0}, {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    for (ZB b : {ZB::Z, ZB::NoZ, ZB::ZFloat}) {
      ZLayer l(2, 2);
      l.fill(0, 0);
      // The wrap target is the layer itself with its origin at (0, 0), so draw_z_float must draw
      // exactly what draw_z does.
      zblit(b, k.s, l, ct, {0, 0, 2, 2, 0, 0, {0, 0, 2, 2}}, {1, 0, 0, 0, 2, 2});
      EXPECT_EQ(Words(l->line(0), l->line(0) + 2), k.row0) << name(b);
      EXPECT_EQ(Words(l->line(1), l->line(1) + 2), k.row1) << name(b);
    }
  }
}

// ---- Property: every depth blitter equals the reference ----

// Z pixels of a stream, row by row, as far as the table and the tokens lie
// inside it.
struct ZPx {
  bool on = false;
  std::uint8_t i = 0, h = 0;
};
// Decodes each row on its own from its table entry, so damage to one row does not shift the
// others. Pixels that cannot be read stay off.
std::vector<ZPx> reference_z(const Bytes& s, std::uint16_t dx, std::uint16_t dy) {
  std::vector<ZPx> out(std::size_t(dx) * dy);
  for (std::size_t r = 0; r < dy && 4 * r + 4 <= s.size(); ++r) {
    // The base is the full table size even when the table is cut. The top byte is widened before
    // the shift, since shifting a byte of 0x80 or more by 24 as an int would leave the int's
    // range.
    std::size_t at = 4 * std::size_t(dy) + (s[4 * r] | s[4 * r + 1] << 8 | s[4 * r + 2] << 16 | std::size_t(s[4 * r + 3]) << 24);
    // A token needs both of its bytes. A clear run may carry c past the row's end, which just ends
    // the loop, so out is never written beyond the row.
    for (std::size_t c = 0; c < dx && at + 2 <= s.size(); at += 2) {
      if (s[at] != 0) out[r * dx + c++] = {true, s[at], s[at + 1]};
      else c += s[at + 1];
    }
  }
  return out;
}

Bytes random_z(std::uint16_t dx, std::uint16_t dy, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::vector<ZTok>> rows(dy);
  for (auto& row : rows)
    for (int left = dx; left > 0;) {
      if (pick(0, 2) == 0) {
        // Usually at most 6 pixels, and one time in six up to 255, in both cases held to what is
        // left. Each row's tokens therefore cover exactly dx columns.
        const int n = pick(1, std::min(left, pick(0, 5) ? 6 : 255));
        row.push_back({0, std::uint8_t(n)});
        left -= n;
      } else {
        // Index 0 is left out because it would turn the token into a clear run.
        row.push_back({std::uint8_t(pick(1, 255)), std::uint8_t(pick(0, 60))});
        --left;
      }
    }
  std::vector<std::size_t> order(dy);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  return z_stream(rows, order);
}

TEST(DepthBlitters, EveryDepthBlitterEqualsTheReferenceOnRandomPictures) {
  // A fixed seed, so a failing round named in the trace comes up again with the same standard
  // library. Adding or moving a pick changes all the rounds after it.
  std::mt19937 rng(2106);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  tpal ct;
  for (auto& c : ct) c = std::uint16_t(pick(0, 65535));
  const std::uint16_t saved_water = world::barva_vody;
  for (bool f565 : {true, false}) {
    Format fmt(f565);
    for (ZB b : kAllZB) {
      int drawn = 0;
      for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(std::string(name(b)) + (f565 ? " 565" : " 555") + " round " + std::to_string(round));
        const char typ = letter(b);
        const std::int32_t lw = pick(1, 40), lh = pick(1, 30);
        Geometry g;
        g.dx = std::uint16_t(pick(0, 36));
        g.dy = std::uint16_t(pick(0, 24));
        g.ox = std::int16_t(pick(-8, 8));
        g.oy = std::int16_t(pick(-30, 8));
        // Subtracting ox makes the picked number the picture's real left edge, which runs from 2
        // columns clear of the layer on the left to 2 past its right edge. The same holds for y.
        g.x = pick(-g.dx - 2, lw + 2) - g.ox;
        g.y = pick(-g.dy - 2, lh + 2) - g.oy;
        const int wl = pick(0, lw), wt = pick(0, lh);
        // Two times in three the window reaches the layer's edge. It never leaves the layer, which
        // the reference relies on: it indexes its planes with no check other than the window.
        const int ww = pick(0, 2) ? lw - wl : pick(0, lw - wl), wh = pick(0, 2) ? lh - wt : pick(0, lh - wt);
        g.w = {std::uint16_t(wl), std::uint16_t(wt), std::uint16_t(ww), std::uint16_t(wh)};
        ZArgs a;
        // One time in four the depth is any 16 bit value, so that sums wrap and high bytes come
        // into play.
        a.z = std::uint16_t(pick(0, 3) ? pick(0, 80) : pick(0, 65535));
        a.zadd = std::uint16_t(pick(0, 40));
        // This assignment also resets dp and ndp to null, so the pointers have to be set after it.
        if (floating(b)) a = {a.z, 0, pick(0, lw - 1), pick(0, lh - 1), lw, lh};
        // No count can be negative, so -9 still standing afterwards means that the blitter did not
        // write it.
        std::int32_t dp = -9, ndp = -9;
        a.dp = &dp;
        a.ndp = &ndp;
        world::barva_vody = std::uint16_t(pick(0, 65535));

        Bytes s = typ == 'Z' ? random_z(g.dx, g.dy, rng) : random_stream(typ, std::size_t(g.dx) * g.dy, rng);
        // A quarter of the non-empty streams lose at least one byte, possibly all, so cut input is
        // compared as well.
        if (pick(0, 3) == 0 && !s.empty()) s.resize(pick(0, int(s.size()) - 1));

        ZLayer l(lw, lh);
        for (std::int32_t r = 0; r < lh; ++r)
          for (std::int32_t c = 0; c < l->words(); ++c) {
            l.at(c, r) = std::uint16_t(pick(0, 65535));
            // Six depths in ten are small, two carry random water bits over a small depth, and two
            // are any word, so wins, water mixes and whole word comparisons all come up.
            const int kind = pick(0, 9);
            l.z(c, r) = kind < 6 ? std::uint16_t(pick(0, 100)) : kind < 8 ? std::uint16_t(pick(0, 3) << 14 | pick(0, 100))
                                                                           : std::uint16_t(pick(0, 65535));
          }
        // The reference draws into these copies while the layer keeps its random start for the
        // real blitter.
        Words colours = l.colours(), depths = l.depths();
        // Tests the position before wrapping: the window clips in logical coordinates, and the
        // origin is applied afterwards.
        auto inside = [&](std::int32_t c, std::int32_t r) {
          return c >= g.w.wx1 && c < g.w.wx1 + g.w.wdx && r >= g.w.wy1 && r < g.w.wy1 + g.w.wdy;
        };
        std::int32_t want_dp = 0, want_ndp = 0;
        const std::size_t pixels = std::size_t(g.dx) * g.dy;
        const auto zpx = typ == 'Z' ? reference_z(s, g.dx, g.dy) : std::vector<ZPx>{};
        const auto rpx = typ != 'Z' ? reference_decode(typ, s, pixels) : std::vector<RefPixel>{};
        for (std::size_t k = 0; k < pixels; ++k) {
          // No division by zero: with dx = 0 there are no pixels and the loop does not run.
          const auto i = std::int32_t(k / g.dx);  // picture row
          std::int32_t c = g.x + g.ox + std::int32_t(k % g.dx), r = g.y + g.oy + i;
          if (!inside(c, r)) continue;
          if (floating(b)) {
            c = (c + a.fx) % a.fdx;
            r = (r + a.fy) % a.fdy;
          }
          std::uint16_t& p = colours[std::size_t(r * l->words() + c)];
          std::uint16_t& q = depths[std::size_t(r * l->words() + c)];
          if (typ == 'Z') {
            if (!zpx[k].on) continue;
            const std::uint16_t up = b == ZB::Up25 || b == ZB::Up50 || b == ZB::Up75 ? a.zadd : 0;
            const auto d = std::uint16_t(zpx[k].h + a.z + up);
            // The depth is cut to 16 bits and then just its low byte is compared, while the whole
            // word is stored. A tie goes to the new pixel.
            const bool wins = (d & 0xFF) >= (q & 0xFF);
            // The dither follows layer coordinates, not picture coordinates, so moving a picture
            // by one column changes which of its pixels are drawn.
            const bool on = b == ZB::Up50   ? (c + r) % 2 == 0
                            : b == ZB::Up25 ? c % 2 == 0 && r % 2 == 0
                            : b == ZB::Up75 ? r % 2 == 0 || c % 2 == 1
                                            : true;
            const std::uint16_t colour = ct[zpx[k].i];
            // Stands before the depth tests because draw_z_noz neither reads depth nor counts
            // pixels.
            if (b == ZB::NoZ) {
              p = colour;
            } else if (!on) {
            } else if (wins) {
              p = colour;
              if (b != ZB::NoWrite) q = d;
              ++want_dp;
            } else if ((b == ZB::Alpha || b == ZB::AlphaDp) && (q & 0xC000)) {
              // Half the picture's colour plus half the water colour. The stored depth stays, so
              // the water mark remains for later pictures.
              p = std::uint16_t(ref_div(f565, colour, 1) + ref_div(f565, world::barva_vody, 1));
              ++want_dp;
            } else {
              ++want_ndp;
            }
          } else if (typ == 'A') {
            if (rpx.size() <= k || rpx[k].kind != RefPixel::Alpha) continue;
            // With zoff 30 and oy = -4 this is 34, so the top row has depth 33 and each lower row
            // one less, down to 0. The sum is kept to 16 bits: zoff 0 with oy = 8 becomes 65528, a
            // very near depth.
            const auto t = std::uint16_t(a.z - g.oy);
            const std::uint16_t row_depth = i + 1 <= t ? std::uint16_t(t - (i + 1)) : 0;
            // The upright member compares the row's depth as a whole word, the flat one the low
            // byte of zoff. Neither writes the depth plane.
            const bool wins = b == ZB::AZed ? row_depth >= q : (a.z & 0xFF) >= (q & 0xFF);
            if (wins) p = std::uint16_t(rpx[k].color + ref_eighths(f565, p, 8 - std::min<int>(rpx[k].level, 8)));
          } else {
            if (rpx.size() <= k || rpx[k].kind != RefPixel::Shadow) continue;
            // For oy = -2 the rows above the position get zoff + 1 and zoff. A positive oy wraps
            // here: oy = 3 gives 65533, and with zoff 40 the first row's depth becomes 40 + 65532
            // cut to 16 bits, which is 36.
            const auto h = std::uint16_t(-g.oy);
            const std::uint16_t row_depth = i + 1 <= h ? std::uint16_t(a.z + (h - (i + 1))) : a.z;
            if (row_depth >= q) {
              // A shadow stores no depth of its own. It keeps the low byte and drops the high one,
              // water bits included.
              q &= 0x00FF;
              p = ref_div(f565, p, 1);
            }
          }
        }
        // Has to run before zblit, while the layer still shows the starting picture, so it counts
        // the rounds in which the reference changed something.
        drawn += colours != l.colours();
        zblit(b, s, l, ct, g, a);
        ASSERT_EQ(l.colours(), colours);
        ASSERT_EQ(l.depths(), depths);
        if (b == ZB::AlphaDp) {
          // The blitter reports counts as soon as the picture's rectangle and the window overlap,
          // even if both are 0 because the stream was cut or clear. Without overlap the -9 must
          // remain.
          const bool meets = g.w.wdx > 0 && g.w.wdy > 0 && g.dx > 0 && g.dy > 0 && g.x + g.ox < g.w.wx1 + g.w.wdx &&
                             g.x + g.ox + g.dx > g.w.wx1 && g.y + g.oy < g.w.wy1 + g.w.wdy &&
                             g.y + g.oy + g.dy > g.w.wy1;
          ASSERT_EQ(dp, meets ? want_dp : -9);
          ASSERT_EQ(ndp, meets ? want_ndp : -9);
        }
      }
      // Guards against an empty success, where nearly all rounds miss the window and the
      // comparison proves little.
      EXPECT_GT(drawn, 100) << name(b);
    }
  }
  world::barva_vody = saved_water;
}

}  // namespace
}  // namespace pictures
