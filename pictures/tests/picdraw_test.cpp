// Picture blitters without depth test: the worked examples and edge cases
// of each encoding in 565 and 555, the stream checks, and a property test
// that draws random pictures of every encoding at random positions and
// clip windows and compares each blitter with a slow reference decoder
// and the pixel rule worked out channel by channel.
#include "pictures/u_picdraw.h"

#include "foundation/global.h"
#include "pictures/u_layer.h"
#include "pictures/tests/blit_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pictures {
namespace {

using namespace blitref;

// Kills the layer at the end of the test; made in the given format.
struct Layer {
  player l;
  // The global format matters just while create_layer runs and is restored at once. Drawing gets
  // its format separately, as the f565 argument of blit().
  Layer(std::int32_t w, std::int32_t h, bool f565) {
    const bool saved = foundation::PixForm565;
    foundation::PixForm565 = f565;
    l = create_layer(w, h, "blit");
    foundation::PixForm565 = saved;
  }
  ~Layer() { kill_layer(l); }
  tlayer* operator->() const { return l; }
  std::uint16_t& at(std::int32_t c, std::int32_t r) const { return l->line(r)[c]; }
  void fill(std::uint16_t v) const {
    for (std::int32_t r = 0; r < l->dy; ++r) std::fill_n(l->line(r), l->words(), v);
  }
  // Copies words() values per row rather than dx, so a write into any padding at the end of a row
  // shows up in comparisons.
  std::vector<std::uint16_t> all() const { return {l->surface, l->surface + l->words() * l->dy}; }
};

// The tests fill this by position and blit() unpacks it by position, so the member order must not
// change. The picture's first pixel lands at (x + ox, y + oy), and the window is in target
// coordinates.
struct Geometry {
  std::int32_t x = 0, y = 0;
  std::uint16_t dx = 0, dy = 0;
  std::int16_t ox = 0, oy = 0;
  TBlitWindow w;
};

// Encodings by the blitter that draws them; H is X at half intensity.
enum class Blit { A, E, X, H, C, S, M, Q };
// The property test walks this list, so a new enumerator is not tested there until it is added
// here.
constexpr Blit kAllBlits[] = {Blit::A, Blit::E, Blit::X, Blit::H, Blit::C, Blit::S, Blit::M, Blit::Q};
const char* name(Blit b) {
  // Indexed by the enumerator's value; the order has to follow the enum, here and in letter().
  static const char* n[] = {"A", "E", "X", "X half", "C", "S", "M", "Q"};
  return n[int(b)];
}
// The letter of the stream a blitter reads.
char letter(Blit b) {
  // X stands twice because the half-intensity blitter reads ordinary X streams.
  static const char n[] = {'A', 'E', 'X', 'X', 'C', 'S', 'M', 'Q'};
  return n[int(b)];
}

// Picks the member of the pixel format as a drawing call does.
void blit(Blit b, bool f565, const Bytes& s, std::uint16_t* surface, std::int32_t pitch, const tpal& ct,
          const Geometry& g) {
  const std::uint8_t* im = s.data();
  const auto n = std::int32_t(s.size());
  // Binds by position, not by name: swapping two members of Geometry would swap them here without
  // a compile error where the types agree.
  const auto& [x, y, dx, dy, ox, oy, w] = g;
  switch (b) {
    case Blit::A:
      (f565 ? draw_a2_565 : draw_a2_555)(im, n, surface, pitch, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy);
      break;
    case Blit::E:
      (f565 ? draw_e_565 : draw_e_555)(im, n, surface, pitch, ct, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy);
      break;
    // One function serves both formats, since a table entry is written as it is and no channels
    // are mixed. The same holds for C and Q.
    case Blit::X: draw_x2(im, n, surface, pitch, ct, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
    case Blit::H:
      (f565 ? draw_x2half565 : draw_x2half555)(im, n, surface, pitch, ct, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx,
                                               w.wdy);
      break;
    case Blit::C: draw_c2(im, n, surface, pitch, ct, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
    case Blit::S:
      (f565 ? draw_s2_565 : draw_s2_555)(im, n, surface, pitch, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy);
      break;
    case Blit::M:
      // For M the caller hands in a byte surface behind the 16-bit pointer type, with its pitch
      // counted in bytes; the cast restores the real type.
      draw_m2(im, n, reinterpret_cast<std::uint8_t*>(surface), pitch, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx,
              w.wdy);
      break;
    case Blit::Q: draw_q(im, n, surface, pitch, ct, x, y, dx, dy, ox, oy, w.wx1, w.wy1, w.wdx, w.wdy); break;
  }
}

// Colour table entry i = 0x0100 + i: easy to read back.
tpal counting_table() {
  tpal t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::uint16_t(0x0100 + i);
  return t;
}

// ---- Worked examples ----

const Bytes kX = {0x02, 0x82, 0x05, 0xC3, 0x01, 0x02, 0x03, 0x01};  // 4 x 2

// The stream reads: skip 2, fill 2 with index 5, literal 1 2 3, skip 1. At (10, 20) this gives
// index 5 at columns 12 and 13 of row 20, and indices 1 to 3 at columns 10 to 12 of row 21.
TEST(Blitters, XWorkedExamplesClipLeftAndRight) {
  const tpal ct = counting_table();
  constexpr std::uint16_t o = 0xAAAA;  // untouched
  const std::uint16_t c1 = ct[1], c2 = ct[2], c3 = ct[3], c5 = ct[5];
  struct Case {
    const char* what;
    // Left, top, width and height, not edges: {0, 0, 12, 30} ends at column 11, and {0, 0, 40, 21}
    // ends at row 20.
    TBlitWindow w;
    std::vector<std::uint16_t> row20, row21;  // columns 9..14
  } cases[] = {
      {"no clip", {0, 0, 40, 30}, {o, o, o, c5, c5, o}, {o, c1, c2, c3, o, o}},
      {"left edge 11", {11, 0, 29, 30}, {o, o, o, c5, c5, o}, {o, o, c2, c3, o, o}},
      {"right edge 11", {0, 0, 12, 30}, {o, o, o, o, o, o}, {o, c1, c2, o, o, o}},
      {"top edge 21", {0, 21, 40, 9}, {o, o, o, o, o, o}, {o, c1, c2, c3, o, o}},
      {"bottom edge 20", {0, 0, 40, 21}, {o, o, o, c5, c5, o}, {o, o, o, o, o, o}},
      {"only column 12", {12, 0, 1, 30}, {o, o, o, c5, o, o}, {o, o, o, c3, o, o}},
  };
  for (bool f565 : {true, false}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (f565 ? " 565" : " 555"));
      Layer l(40, 30, f565);
      l.fill(o);
      blit(Blit::X, f565, kX, l->surface, l->pitch, ct, {10, 20, 4, 2, 0, 0, k.w});
      // The slices start one column before the picture and end one after it, so a run that spills
      // over either side is caught.
      std::vector<std::uint16_t> r20(l->line(20) + 9, l->line(20) + 15), r21(l->line(21) + 9, l->line(21) + 15);
      EXPECT_EQ(r20, k.row20);
      EXPECT_EQ(r21, k.row21);
    }
  }
}

TEST(Blitters, ClipStepsOfTheWorkedExamples) {
  TBlitClip c;
  // The picture spans columns 10 to 13 and the window starts at 11. One pixel is skipped before
  // the first drawn one (step1) and one between the drawn part of a row and that of the next
  // (stepn). The bounds mi and ma are both inclusive.
  ASSERT_TRUE(blit_clip(10, 20, 4, 2, 0, 0, 11, 0, 29, 30, c));
  EXPECT_EQ(c.step1, 1);
  EXPECT_EQ(c.stepn, 1);
  EXPECT_EQ(c.mi_x, 11);
  EXPECT_EQ(c.ma_x, 13);
  // Now the window ends at column 11. Nothing is skipped at the start, and the hidden columns 12
  // and 13 make stepn 2.
  ASSERT_TRUE(blit_clip(10, 20, 4, 2, 0, 0, 0, 0, 12, 30, c));
  EXPECT_EQ(c.step1, 0);
  EXPECT_EQ(c.stepn, 2);
  EXPECT_EQ(c.ma_x, 11);
  // The offset moves the picture; rows above the window add whole rows.
  ASSERT_TRUE(blit_clip(12, 25, 4, 3, -2, -5, 11, 21, 29, 30, c));
  // The offset puts the picture at (10, 20). Row 20 is above the window and costs its 4 pixels,
  // and column 10 of row 21 costs 1 more.
  EXPECT_EQ(c.step1, 1 + 4);
  EXPECT_EQ(c.mi_y, 21);
  EXPECT_EQ(c.ma_y, 22);
}

// ---- Edge cases of each encoding, in both formats ----

struct FormatValues {
  bool f565;
  // Each channel is worked out on its own with its remainder dropped. White's eighth in 565 is
  // 0x18E3, so seven8 is 0xFFFF - 0x18E3 = 0xE71C and five8 is 0x7BEF + 0x18E3 = 0x94D2.
  std::uint16_t white, half, quarter, seven8, five8, halfmix;  // halfmix: 0x0842/2 + white/2
};
// The mixed value differs by format since 0x0842 halves to 0x0021 in 565, where bit 10 is masked
// out, and to 0x0421 in 555. Added to half, that gives 0x7C10 and 0x4210.
constexpr FormatValues kFormats[] = {
    {true, 0xFFFF, 0x7BEF, 0x39E7, 0xE71C, 0x94D2, 0x7C10},
    {false, 0x7FFF, 0x3DEF, 0x1CE7, 0x739C, 0x4A52, 0x4210},
};

TEST(Blitters, PixelRulesOfEachEncodingInBothFormats) {
  // Entries not set below stay 0, so the literal index 0 of the X case must turn the white pixel
  // black, while E and Q treat the same index as clear.
  tpal ct{};
  ct[1] = 0x0842;
  ct[7] = 0x0842;
  ct[230] = 0x0842;
  constexpr std::uint16_t c = 0x0842;
  for (const FormatValues& f : kFormats) {
    struct Case {
      const char* what;
      Blit b;
      // An A pixel is 0x80 plus its level, then the colour with its low byte first: 0x42, 0x08 is
      // 0x0842. For E the top three bits of the index choose the share kept: 1 >> 5 is 0 and keeps
      // seven eighths, 230 >> 5 is 7 and keeps nothing.
      Bytes s;
      // Sums are plain 16-bit additions without a limit per channel, hence the casts: at level 0
      // in 565, 0xFFFF + 1 wraps to 0.
      std::uint16_t expect;
    } cases[] = {
        {"A level 8 replaces", Blit::A, {0x88, 0x42, 0x08}, c},
        {"A level 0 adds to the destination", Blit::A, {0x80, 0x01, 0x00}, std::uint16_t(f.white + 1)},
        {"A level 3 keeps five eighths", Blit::A, {0x83, 0x42, 0x08}, std::uint16_t(c + f.five8)},
        {"A level 4 keeps half", Blit::A, {0x84, 0x42, 0x08}, std::uint16_t(c + f.half)},
        {"E index 1 keeps seven eighths", Blit::E, {0x01}, std::uint16_t(c + f.seven8)},
        {"E index 230 replaces", Blit::E, {230}, c},
        {"E index 0 is clear", Blit::E, {0x00}, f.white},
        {"X fill", Blit::X, {0x81, 0x07}, c},
        {"X literal index 0 is drawn", Blit::X, {0xC1, 0x00}, ct[0]},
        {"X half intensity", Blit::H, {0x81, 0x07}, f.halfmix},
        {"C over a pixel that is not the key", Blit::C, {0x81, 0x07}, f.white},
        {"S halves", Blit::S, {0x81}, f.half},
        {"Q draws its index", Blit::Q, {0x07}, c},
        {"Q index 0 is clear", Blit::Q, {0x00}, f.white},
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (f.f565 ? " 565" : " 555"));
      Layer l(4, 2, f.f565);
      l.fill(f.white);
      // A single pixel at (1, 1), so the neighbours to the left and above can show a write that
      // starts too early.
      blit(k.b, f.f565, k.s, l->surface, l->pitch, ct, {1, 1, 1, 1, 0, 0, {0, 0, 4, 2}});
      EXPECT_EQ(l.at(1, 1), k.expect);
      EXPECT_EQ(l.at(0, 1), f.white);
      EXPECT_EQ(l.at(1, 0), f.white);
    }
  }
}

TEST(Blitters, ShadowTwiceDarkensToAQuarter) {
  for (const FormatValues& f : kFormats) {
    Layer l(3, 1, f.f565);
    l.fill(f.white);
    const Bytes s = {0x83};
    // S uses no colour table, so an empty one is passed. Each pass halves what the last one left:
    // a 5-bit channel goes 31, 15, 7.
    for (int i = 0; i < 2; ++i) blit(Blit::S, f.f565, s, l->surface, l->pitch, {}, {0, 0, 3, 1, 0, 0, {0, 0, 3, 1}});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(l.at(c, 0), f.quarter);
  }
}

TEST(Blitters, ColourKeyDrawsOnlyOverTheBlueKey) {
  const tpal ct = counting_table();
  // Skip 1, literal 9 and 10, fill 2 with index 3, skip 1: row 0 is clear, 9, 10 and row 1 is 3,
  // 3, clear.
  const Bytes s = {0x01, 0xC2, 0x09, 0x0A, 0x82, 0x03, 0x01};  // 3 x 2
  for (bool f565 : {true, false}) {
    Layer keyed(3, 2, f565), plain(3, 2, f565), other(3, 2, f565);
    // With the key under each pixel, C has to give the same picture as X. The value 0x001E, one
    // step off the key, must block all of it.
    keyed.fill(0x001F);
    plain.fill(0x001F);
    other.fill(0x001E);
    const Geometry g{0, 0, 3, 2, 0, 0, {0, 0, 3, 2}};
    blit(Blit::C, f565, s, keyed->surface, keyed->pitch, ct, g);
    blit(Blit::X, f565, s, plain->surface, plain->pitch, ct, g);
    blit(Blit::C, f565, s, other->surface, other->pitch, ct, g);
    EXPECT_EQ(keyed.all(), plain.all());
    EXPECT_EQ(keyed.at(1, 0), ct[9]);
    EXPECT_EQ(other.all(), std::vector<std::uint16_t>(other.all().size(), 0x001E));
  }
}

TEST(Blitters, MaskMarksItsShadowPixelsInAByteTarget) {
  player256 t = create_layer256(6, 2, "mask");
  // The fill of 7 is neither 0 nor the mark 255, so clearing a pixel would be noticed as well as
  // marking it.
  std::fill_n(t->surface, t->pitch * t->dy, std::uint8_t(7));
  // 4 x 2: clear 1, mask 5 (crossing into row 1), clear 2; drawn at (1, 0).
  const Bytes s = {0x01, 0x85, 0x02};
  // Row 0 takes the clear pixel at column 1 and three marks at 2 to 4; the two marks left over go
  // on at column 1 of row 1. The run may cross rows because the stream counts pixels, not lines.
  draw_m2(s.data(), 3, t->surface, t->pitch, 1, 0, 4, 2, 0, 0, 0, 0, 6, 2);
  const Bytes r0(t->surface, t->surface + 6), r1(t->surface + t->pitch, t->surface + t->pitch + 6);
  EXPECT_EQ(r0, (Bytes{7, 7, 255, 255, 255, 7}));
  EXPECT_EQ(r1, (Bytes{7, 255, 255, 7, 7, 7}));
  kill_layer256(t);
}

TEST(Blitters, EmptyRunsAndEmptyWindowsDrawNothingWrong) {
  const tpal ct = counting_table();
  for (bool f565 : {true, false}) {
    Layer l(20, 10, f565);
    l.fill(0x5555);
    const auto before = l.all();
    struct Case {
      const char* what;
      // Several cases rely on the offset. In the first, 4 + 1 puts the picture on columns 5 to 8
      // while the window begins at 9, so an error of one column would show.
      Geometry g;
    } nothing[] = {
        {"picture ends on the column before the window", {4, 2, 4, 2, 1, 0, {9, 0, 10, 10}}},
        {"picture ends on the row before the window", {4, 2, 4, 2, 0, 1, {0, 5, 20, 5}}},
        {"picture right of the window", {10, 2, 4, 2, 0, 0, {0, 0, 10, 10}}},
        {"picture below the window", {4, 5, 4, 2, 0, 0, {0, 0, 20, 5}}},
        {"window of width 0", {4, 2, 4, 2, 0, 0, {4, 0, 0, 10}}},
        {"window of height 0", {4, 2, 4, 2, 0, 0, {0, 2, 20, 0}}},
        {"window of size 0 at the origin", {0, 0, 4, 2, 0, 0, {0, 0, 0, 0}}},
        {"picture far left", {-100, 2, 4, 2, 0, 0, {0, 0, 20, 10}}},
    };
    for (Blit b : kAllBlits) {
      // M draws into a byte target, which the 16-bit layer of this test is not.
      if (b == Blit::M) continue;
      // The picture has 4 x 2 = 8 pixels: the run byte 0x88 counts eight for S, X, X half and C,
      // while E and Q carry one index byte per pixel.
      const Bytes s = letter(b) == 'A'   ? Bytes(8, 0x01)
                      : letter(b) == 'S' ? Bytes{0x88}
                      : letter(b) == 'E' || letter(b) == 'Q' ? Bytes(8, 0xE5)
                                                             : Bytes{0x88, 0x11};
      for (const Case& k : nothing) {
        SCOPED_TRACE(std::string(name(b)) + ": " + k.what);
        blit(b, f565, s, l->surface, l->pitch, ct, k.g);
        EXPECT_EQ(l.all(), before);
      }
    }
    // An X transparent run of 0 is an empty run: the next byte starts a new run.
    const Bytes s = {0x00, 0x01, 0x00, 0x81, 0x04};
    // After the empty run, 0x01 skips pixel 0, another empty run changes nothing, and 0x81 draws
    // index 4 at pixel 1.
    blit(Blit::X, f565, s, l->surface, l->pitch, ct, {0, 0, 2, 1, 0, 0, {0, 0, 20, 10}});
    EXPECT_EQ(l.at(0, 0), 0x5555);
    EXPECT_EQ(l.at(1, 0), ct[4]);
  }
}

// A stream that ends early is drawn as far as it goes.
TEST(Blitters, ShortStreamsAreCut) {
  const tpal ct = counting_table();
  Layer l(8, 3, true);
  struct Case {
    const char* what;
    Blit b;
    // The blitter learns where the data ends from the length alone. A unit that is cut is dropped
    // whole: an A pixel with one colour byte draws nothing, while a literal run still draws the
    // indices it has.
    Bytes s;
    std::vector<std::uint16_t> row0;  // columns 0..3 of a 4 x 2 picture at (0, 0)
  } cases[] = {
      {"X literal cut after two indices", Blit::X, {0xC4, 0x01, 0x02}, {ct[1], ct[2], 0, 0}},
      {"X fill without its index", Blit::X, {0x01, 0x83}, {0, 0, 0, 0}},
      {"A pixel without its colour's high byte", Blit::A, {0x88, 0x11, 0x22, 0x88, 0x33}, {0x2211, 0, 0, 0}},
      {"Q with three of eight bytes", Blit::Q, {0x05, 0x06, 0x07}, {ct[5], ct[6], ct[7], 0}},
      {"empty stream", Blit::E, {}, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    l.fill(0);
    blit(k.b, true, k.s, l->surface, l->pitch, ct, {0, 0, 4, 2, 0, 0, {0, 0, 8, 3}});
    EXPECT_EQ(std::vector<std::uint16_t>(l->line(0), l->line(0) + 4), k.row0);
    // Row 1 is checked over the full eight columns because a decoder that ran on past the end of
    // the data would put its next pixels there.
    EXPECT_EQ(std::vector<std::uint16_t>(l->line(1), l->line(1) + 8), std::vector<std::uint16_t>(8, 0));
  }
}

TEST(Blitters, WindowOfALayerStaysInsideIt) {
  Layer l(30, 20, true);
  struct Case {
    // The clip holds left, top, right and bottom, the window left, top, width and height: {5, 6,
    // 10, 12} becomes 5, 6, 5, 6. Clips outside the layer are pulled to its edge with size 0, and
    // a reversed one also gets size 0 rather than a negative one.
    TRect clip;
    TBlitWindow w;
  } cases[] = {
      {{0, 0, 30, 20}, {0, 0, 30, 20}},
      {{5, 6, 10, 12}, {5, 6, 5, 6}},
      {{-10, -5, 100, 200}, {0, 0, 30, 20}},
      {{25, 15, 40, 40}, {25, 15, 5, 5}},
      {{40, 30, 50, 50}, {30, 20, 0, 0}},
      {{-20, -20, -5, -5}, {0, 0, 0, 0}},
      {{10, 10, 5, 5}, {10, 10, 0, 0}},
  };
  for (const Case& k : cases) {
    // Set directly, so that the rectangle reaches blit_window just as written, even when it is
    // reversed or lies outside the layer.
    l->clip_ = k.clip;
    const TBlitWindow w = blit_window(*l.l);
    EXPECT_EQ(w.wx1, k.w.wx1);
    EXPECT_EQ(w.wy1, k.w.wy1);
    EXPECT_EQ(w.wdx, k.w.wdx);
    EXPECT_EQ(w.wdy, k.w.wdy);
  }
}

TEST(Blitters, StreamChecksFindStreamsThatDoNotCoverTheirPicture) {
  struct Case {
    char typ;
    // Runs must add up to dx * dy: 0x7F and 0x81 give 127 + 1 = 128 for S, while 0x7F alone is one
    // short for M. In the Z streams, pairs follow four leading bytes: 0x00 with a count is a clear
    // run, otherwise index and depth. A clear run of 4 doesn't fit a row of 3.
    Bytes s;
    std::uint16_t dx, dy;
    bool ok;
  } cases[] = {
      {'X', kX, 4, 2, true},
      {'X', {0x02, 0x82, 0x05, 0xC3, 0x01, 0x02}, 4, 2, false},
      {'X', {0x00, 0x00, 0x08}, 4, 2, true},
      {'C', {0x87}, 4, 2, false},
      {'A', {0x02, 0x88, 0x00, 0xF8, 0x01}, 2, 2, true},
      {'A', {0x02, 0x88, 0x00}, 2, 2, false},
      {'S', {0x7F, 0x81}, 128, 1, true},
      {'M', {0x7F}, 128, 1, false},
      {'E', Bytes(6), 3, 2, true},
      {'Q', Bytes(5), 3, 2, false},
      {'Z', {0, 0, 0, 0, 0x00, 0x01, 0x07, 0x03, 0x07, 0x05}, 3, 1, true},
      {'Z', {0, 0, 0, 0, 0x00, 0x01, 0x07, 0x03}, 3, 1, false},
      {'Z', {0, 0, 0, 0, 0x00, 0x04}, 3, 1, false},
      {'Z', {9, 0, 0, 0, 0x00, 0x03}, 3, 1, false},
      {'Z', {0, 0}, 3, 1, false},
      {'X', {}, 0, 5, true},
      {'K', {}, 1, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.typ) + " of " + std::to_string(k.s.size()) + " bytes");
    // Null means that the stream is good; otherwise the result is a text naming the fault, which
    // is printed if the expectation fails.
    const char* fault = pic_stream_fault(k.typ, k.s.data(), std::int32_t(k.s.size()), k.dx, k.dy);
    EXPECT_EQ(fault == nullptr, k.ok) << (fault ? fault : "");
  }
}

// ---- Property: every blitter equals the reference ----

std::uint16_t ref_rule(Blit b, bool f565, const RefPixel& px, std::uint16_t p, const tpal& ct) {
  switch (b) {
    // Level n keeps 8 - n eighths of the target: level 3 keeps five. Levels above 8 count as 8, so
    // the share never goes negative.
    case Blit::A: return std::uint16_t(px.color + ref_eighths(f565, p, 8 - std::min<int>(px.level, 8)));
    case Blit::E: return std::uint16_t(ct[px.index] + ref_eighths(f565, p, 7 - (px.index >> 5)));
    case Blit::X:
    case Blit::Q: return ct[px.index];
    // Both sides are halved before they are added, so no channel can overflow: 15 + 15 is 30 in a
    // 5-bit channel.
    case Blit::H: return std::uint16_t(ref_div(f565, ct[px.index], 1) + ref_div(f565, p, 1));
    case Blit::C: return p == 0x001F ? ct[px.index] : p;
    case Blit::S: return ref_div(f565, p, 1);
    case Blit::M: return 255;
  }
  return p;
}

TEST(Blitters, EveryBlitterEqualsTheReferenceOnRandomPictures) {
  // The fixed seed makes a failing round come up again on the next run with the same library.
  std::mt19937 rng(2025);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  tpal ct;
  for (auto& c : ct) c = std::uint16_t(pick(0, 65535));
  for (bool f565 : {true, false}) {
    for (Blit b : kAllBlits) {
      int drawn = 0;  // rounds that change the target: the test must reach the pixels
      for (int round = 0; round < 3000; ++round) {
        const char typ = letter(b);
        const std::int32_t lw = pick(1, 40), lh = pick(1, 30);
        Geometry g;
        // Zero sizes are included on purpose. The loops below divide by g.dx, so they need
        // reference_decode to return no pixels for a picture without any.
        g.dx = std::uint16_t(pick(0, 36));
        g.dy = std::uint16_t(pick(0, 24));
        g.ox = std::int16_t(pick(-8, 8));
        g.oy = std::int16_t(pick(-8, 8));
        // Taking ox off again makes x + ox run from -dx - 2 to lw + 2, whatever the offset is.
        // With dx 10 and lw 20 that is -12 to 22, from wholly left of the layer to wholly right of
        // it.
        g.x = pick(-g.dx - 2, lw + 2) - g.ox;
        g.y = pick(-g.dy - 2, lh + 2) - g.oy;
        // Mostly windows that reach to the layer's right or bottom edge.
        const int wl = pick(0, lw), wt = pick(0, lh);
        // Two rounds in three extend the window to the layer's edge; the rest choose any size that
        // still fits, 0 included.
        const int ww = pick(0, 2) ? lw - wl : pick(0, lw - wl), wh = pick(0, 2) ? lh - wt : pick(0, lh - wt);
        g.w = {std::uint16_t(wl), std::uint16_t(wt), std::uint16_t(ww), std::uint16_t(wh)};
        Bytes s = random_stream(typ, std::size_t(g.dx) * g.dy, rng);
        // About one round in four cuts the stream short. The blitter and the reference then have
        // to stop at the same pixel.
        if (pick(0, 3) == 0 && !s.empty()) s.resize(pick(0, int(s.size()) - 1));
        const auto pixels = reference_decode(typ, s, std::size_t(g.dx) * g.dy);
        SCOPED_TRACE(std::string(name(b)) + (f565 ? " 565" : " 555") + " round " + std::to_string(round));

        auto inside = [&](std::int32_t c, std::int32_t l) {
          return c >= g.w.wx1 && c < g.w.wx1 + g.w.wdx && l >= g.w.wy1 && l < g.w.wy1 + g.w.wdy;
        };
        if (b == Blit::M) {
          player256 t = create_layer256(lw, lh, "m");
          // The background leaves out 255, so each mark inside the window is a visible change.
          for (std::int32_t i = 0; i < t->pitch * lh; ++i) t->surface[i] = std::uint8_t(pick(0, 254));
          Bytes expect(t->surface, t->surface + t->pitch * lh);
          for (std::size_t k = 0; k < pixels.size(); ++k) {
            const std::int32_t c = g.x + g.ox + std::int32_t(k % g.dx), l = g.y + g.oy + std::int32_t(k / g.dx);
            if (pixels[k].kind == RefPixel::Shadow && inside(c, l)) expect[std::size_t(l * t->pitch + c)] = 255;
          }
          // Counted before the blit, while the target still holds its background: this tells
          // whether the round should change anything, not whether the blitter did.
          drawn += Bytes(t->surface, t->surface + t->pitch * lh) != expect;
          blit(b, f565, s, reinterpret_cast<std::uint16_t*>(t->surface), t->pitch, ct, g);
          // The result is kept in a flag and the target killed first, because a failing ASSERT
          // returns from the test at once and would leak it.
          const bool same = Bytes(t->surface, t->surface + t->pitch * lh) == expect;
          kill_layer256(t);
          ASSERT_TRUE(same);
          continue;
        }
        Layer l(lw, lh, f565);
        // For C about half of the pixels are set to the key. Purely random values would hit 0x001F
        // about once in 65536, and the blitter would hardly draw.
        for (std::int32_t r = 0; r < lh; ++r)
          for (std::int32_t c = 0; c < l->words(); ++c)
            l.at(c, r) = b == Blit::C && pick(0, 1) ? 0x001F : std::uint16_t(pick(0, 65535));
        std::vector<std::uint16_t> expect = l.all();
        for (std::size_t k = 0; k < pixels.size(); ++k) {
          const std::int32_t c = g.x + g.ox + std::int32_t(k % g.dx), r = g.y + g.oy + std::int32_t(k / g.dx);
          if (pixels[k].kind == RefPixel::Clear || !inside(c, r)) continue;
          // Each k maps to a position of its own, so the rule reads the untouched background value
          // and the order of the loop doesn't matter.
          std::uint16_t& p = expect[std::size_t(r * l->words() + c)];
          p = ref_rule(b, f565, pixels[k], p, ct);
        }
        drawn += expect != l.all();
        blit(b, f565, s, l->surface, l->pitch, ct, g);
        // The whole surface is compared, so writes outside the window or the picture fail as well
        // as wrong colours.
        ASSERT_EQ(l.all(), expect);
      }
      // More than a tenth of the 3000 rounds must change pixels for each blitter and format;
      // otherwise the comparisons above could pass on pictures that are almost all clipped away or
      // clear.
      EXPECT_GT(drawn, 300) << name(b);
    }
  }
}

}  // namespace
}  // namespace pictures
