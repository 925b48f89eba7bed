// Drawing geometry of the hex map: drawing points of hexes and nodes, hex
// and node rectangles, the rectangle arithmetic, view translation, fog
// visibility and old save coordinates.
#include "pictures/u_drawutils.h"

#include "foundation/exception.h"
#include "pictures/u_drawdat.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace pictures {
namespace {

using world::TRect;

// The parameter is a plain function pointer, so only lambdas without captures can be passed and
// each one declares its own variables. Exceptions of other types pass through and fail the calling
// test.
std::string failure_of(void (*f)()) {
  try {
    f();
  } catch (const foundation::Exception& e) {
    return e.message();
  }
  return "";
}

// A 12 x 10 flat map; the test raises nodes as it needs.
class DrawGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    world::map_create(12, 10);
    // This flag is global and flattens the geometry when true. One test sets it, so it is reset
    // both here and in TearDown.
    vypnout_vysky = false;
    saved_mvr = world::mvr;
  }
  void TearDown() override {
    vypnout_vysky = false;
    // The view rectangle is global too. ViewTranslationAndCropping overwrites it, so the copy
    // taken in SetUp goes back here.
    world::mvr = saved_mvr;
    world::map_kill(world::map);
  }
  // The node array is indexed row first, so ny comes before nx. Swapping them would raise a
  // different node.
  static void raise(std::int32_t nx, std::int32_t ny, std::uint8_t h) { world::nodes[ny][nx].vyska = h; }
  world::tmapviewrect saved_mvr;
};

// x and y are the point with the height already applied. The flat point is found by adding
// centre_height back to y.
struct PointCase {
  std::int32_t hx, hy;
  std::uint8_t centre_height;
  std::int32_t x, y;
};

TEST_F(DrawGeometry, HexPointsStandOnTheirCentreNodes) {
  // Hex (6, 5) has centre node (2 * 6 - 5 + 1, 6 + 5 + 1) = (8, 12) and flat point (98, 90). A
  // height of 200 lifts it to y = 90 - 200 = -110, so y may go below zero.
  const PointCase cases[] = {
      {0, 0, 7, 0, -7},     // centre node (1, 1)
      {1, 1, 5, 14, 13},    // centre node (2, 3)
      {3, 2, 0, 56, 36},
      {6, 5, 200, 98, -110},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "hex " << c.hx << "," << c.hy);
    std::int32_t nx = 0, ny = 0;
    hex_to_node(c.hx, c.hy, nx, ny);
    EXPECT_EQ(nx, 2 * c.hx - c.hy + 1);
    EXPECT_EQ(ny, c.hx + c.hy + 1);
    std::int32_t x = 0, y = 0;
    hex_coordinates_without_height(c.hx, c.hy, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y + c.centre_height);
    // The node is raised only after the flat point was checked. From here on the height counts:
    // hex (1, 1) moves from y = 18 to 18 - 5 = 13. The four cases use different centre nodes, so
    // heights left by earlier rounds do not disturb later ones.
    raise(nx, ny, c.centre_height);
    hex_coordinates(c.hx, c.hy, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    // The centre node is drawn at the hex's point, both ways of asking.
    node_coordinates(nx, ny, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    node2draw_xy(nx, ny, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(node_to_draw_x(nx, ny), c.x);
    EXPECT_EQ(node_to_draw_y(nx, ny), c.y);
  }
}

TEST_F(DrawGeometry, PointsOffTheMapFailTheirChecks) {
  // Only the start of the message is compared, because more text follows the unit name.
  // node2rect_fast below has a fixed message and is compared whole.
  EXPECT_THAT(failure_of([] {
                std::int32_t x, y;
                node_coordinates(2000, 2000, x, y);
              }),
              ::testing::StartsWith("invalid node (U_DrawUtils"));
  EXPECT_THAT(failure_of([] {
                std::int32_t x, y;
                node2draw_xy(-1, 0, x, y);
              }),
              ::testing::StartsWith("Assertion failure (U_DrawUtils"));
  EXPECT_THAT(failure_of([] { node2rect_fast(-1, 0); }), ::testing::StrEq("node2rect, bad node!"));
  // Without the map nothing is valid, and nothing is read.
  EXPECT_EQ(failure_of([] {
              world::map_kill(world::map);
              node2rect_fast(3, 3);
            }),
            "node2rect, bad node!");
}

TEST_F(DrawGeometry, HexRectanglesFollowTheCornerHeights) {
  // On flat ground the hex point is (42, 18), and the rectangle reaches 14 to each side and 12 up
  // and down.
  EXPECT_EQ(hex2rect2(2, 1), (TRect{28, 6, 56, 30}));
  // Centre node of (2, 1) is (4, 4); raise its top corner (4, 3) and its
  // lower-left corner (3, 4).
  raise(4, 3, 20);
  raise(3, 4, 3);
  // The raised top corner pulls the upper edge to -14. The lower-left corner rises to 18 + 6 - 3 =
  // 21, but the bottom corner still lies at 30 and keeps the lower edge there.
  EXPECT_EQ(hex2rect2(2, 1), (TRect{28, 18 - 12 - 20, 56, 30}));
  raise(4, 5, 10);  // the bottom corner
  raise(5, 5, 30);  // the lower-left corner now reaches lowest
  // The bottom corner is now at 30 - 10 = 20 and (5, 5) at 24 - 30 = -6, so the lower-left corner
  // at 21 decides the lower edge.
  EXPECT_EQ(hex2rect2(2, 1), (TRect{28, -14, 56, 18 + 6 - 3}));
  // The world module has its own function of this name, and both must agree on raised ground.
  EXPECT_EQ(hex2rect2(2, 1), world::hex2rect2(2, 1));
  vypnout_vysky = true;
  // The nodes are still raised here, so the flat rectangle shows that the flag overrides the
  // stored heights.
  EXPECT_EQ(hex2rect2(2, 1), (TRect{28, 6, 56, 30}));
}

TEST_F(DrawGeometry, NodeRectanglesAndTheNodesUnderARectangle) {
  raise(4, 4, 10);
  // Drawing point (42, 48 - 24 - 10 - 6) = (42, 8).
  EXPECT_EQ(node2rect_fast(4, 4), (TRect{12, -37, 72, 28}));

  // The left bounds fit the node step of 14: 140 / 14 = 10, and -30 / 14 gives -2, not -3. The
  // right bounds add a margin of 4: 420 / 14 + 4 = 34.
  struct Case {
    TRect r, nodes;
  } cases[] = {
      {{0, 0, 28, 18}, {0, -1, 6, 13}},
      {{-30, -20, 0, 0}, {-2, -3, 4, 11}},  // divisions drop fractions towards zero
      {{140, 90, 420, 270}, {10, 11, 34, 43}},
  };
  for (const Case& c : cases) EXPECT_EQ(rect2noderect(c.r), c.nodes) << c.r.Left << "," << c.r.Top;
}

TEST(RectArithmetic, TestsOfRectangles) {
  // over expects the same answer whichever rectangle comes first, while in asks whether a lies
  // inside b. For the inverted row the bare edge tests 8 < 10 and 2 > 0 would both pass, so
  // rect_over_rect must also look at the order of the sides.
  struct Case {
    TRect a, b;
    bool over, in;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, false},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, false},  // touching edges
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false, false},
      {{2, 2, 4, 4}, {0, 0, 10, 10}, true, true},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true},
      {{8, 0, 2, 10}, {0, 0, 10, 10}, false, true},  // Left > Right overlaps nothing
      {{0, 0, 10, 10}, {8, 0, 2, 10}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.Left << "," << c.a.Top << "," << c.a.Right << "," << c.a.Bottom);
    EXPECT_EQ(rect_over_rect(c.a, c.b), c.over);
    EXPECT_EQ(rect_in_rect(c.a, c.b), c.in);
  }
  // Right and Bottom are exclusive, so a rectangle of size 1 holds exactly one point.
  EXPECT_TRUE(is_point_in_rect(0, 0, {0, 0, 1, 1}));
  EXPECT_FALSE(is_point_in_rect(1, 0, {0, 0, 1, 1}));
  EXPECT_FALSE(is_point_in_rect(0, 1, {0, 0, 1, 1}));
  EXPECT_TRUE(is_nilrect(world::nilrect));
  EXPECT_TRUE(is_blankrect(world::blankrect));
  EXPECT_FALSE(is_nilrect({0, 0, 0, 0}));
  EXPECT_TRUE(cmp_rect({1, 2, 3, 4}, {1, 2, 3, 4}));
  EXPECT_FALSE(cmp_rect({1, 2, 3, 4}, {1, 2, 3, 5}));
  // A side of exactly 100000 either way is still accepted; one step beyond is not.
  EXPECT_FALSE(crazyrect({-100000, 0, 100000, 0}));
  EXPECT_TRUE(crazyrect({0, -100001, 0, 0}));
  EXPECT_TRUE(crazyrect(world::blankrect));
  // Sides are multiplied as they stand: (0 - 10) * (5 - 10) = 50. The blank rectangle's area needs
  // a 64-bit result.
  EXPECT_EQ(sizeofrect({10, 10, 0, 5}), 50);
  EXPECT_EQ(sizeofrect(world::blankrect), 40000000000000000LL);
}

TEST(RectArithmetic, UnionsCutsAndMoves) {
  TRect out;
  // The blank rectangle is neutral in a union on either side, so a growing rectangle can start
  // from it.
  joinrects(world::blankrect, {3, 4, 5, 6}, out);
  EXPECT_EQ(out, (TRect{3, 4, 5, 6}));
  EXPECT_EQ(joinrects({3, 4, 5, 6}, world::blankrect), (TRect{3, 4, 5, 6}));
  EXPECT_TRUE(joinrects2({0, 0, 10, 10}, {10, 0, 20, 10}, out));
  EXPECT_EQ(out, (TRect{0, 0, 20, 10}));
  // The union is written even when the result is false. Here the gap of 2 makes it 220 in area,
  // against 200 for the two parts.
  EXPECT_FALSE(joinrects2({0, 0, 10, 10}, {12, 0, 22, 10}, out));
  EXPECT_EQ(out, (TRect{0, 0, 22, 10}));

  TRect r = world::blankrect;
  // A point counts as one pixel, so (5, 7) extends Right to 6 and Bottom to 8.
  joinrect_and_point(r, 5, 7);
  EXPECT_EQ(r, (TRect{5, 7, 6, 8}));
  joinrect_and_point(r, 2, 9);
  EXPECT_EQ(r, (TRect{2, 7, 6, 10}));
  expand_rect(r, 2);
  EXPECT_EQ(r, (TRect{0, 5, 8, 12}));
  croptorect(r, {1, 0, 5, 100});
  EXPECT_EQ(r, (TRect{1, 5, 5, 12}));
  translate_topoint(r, -1, 3, out);
  EXPECT_EQ(out, (TRect{0, 8, 4, 15}));
  // translate_topoint left r alone and wrote to out, so this move starts from {1, 5, 5, 12}.
  translate_topoint2(r, 10, 10);
  EXPECT_EQ(r, (TRect{11, 15, 15, 22}));
}

TEST(RectArithmetic, QuartersAndEvenSides) {
  const TRect r = {0, 0, 7, 5};
  // Halves are rounded down, 7 / 2 = 3 and 5 / 2 = 2, and the right and lower quarters take the
  // odd pixel. The index counts left to right, then down.
  const TRect quarters[] = {{0, 0, 3, 2}, {3, 0, 7, 2}, {0, 2, 3, 5}, {3, 2, 7, 5}};
  for (std::int32_t w = 0; w < 4; ++w) {
    TRect out;
    split_rect4(r, w, out);
    EXPECT_EQ(out, quarters[w]) << w;
  }
  EXPECT_THAT(failure_of([] {
                TRect out;
                split_rect4({0, 0, 7, 5}, 4, out);
              }),
              ::testing::StartsWith("Assertion failure (U_DrawUtils"));

  struct Case {
    TRect in, out;
  } cases[] = {
      {{3, 5, 9, 11}, {4, 6, 8, 10}},
      {{2, 4, 8, 10}, {2, 4, 8, 10}},
      {{-3, -5, -1, 1}, {-2, -4, -2, 0}},  // odd negatives move inwards too
  };
  for (const Case& c : cases) {
    TRect r2 = c.in;
    // The rectangle is tested before wrap2even changes it; only the row whose input equals its
    // output is even already.
    EXPECT_EQ(is_evenrect(r2), c.in == c.out);
    wrap2even(r2);
    EXPECT_EQ(r2, c.out);
    EXPECT_TRUE(is_evenrect(r2));
  }
}

TEST_F(DrawGeometry, ViewTranslationAndCropping) {
  world::mvr.x = 100;
  world::mvr.y = 50;
  world::mvr.idx = 640;
  world::mvr.idy = 480;
  TRect out;
  translate_tomvr({110, 60, 120, 70}, out);
  EXPECT_EQ(out, (TRect{10, 10, 20, 20}));
  // The same rectangle serves as source and target, so the translation must work in place.
  translate_toglobal(out, out);
  EXPECT_EQ(out, (TRect{110, 60, 120, 70}));
  TRect r = {0, 0, 5, 5};
  translate_toglobal2(r);
  EXPECT_EQ(r, (TRect{100, 50, 105, 55}));
  translate_tomvr2(r);
  EXPECT_EQ(r, (TRect{0, 0, 5, 5}));

  // The view covers 100..740 by 50..530. This rectangle only touches its corner, which is no
  // overlap; one pixel more in each direction is.
  EXPECT_FALSE(rect_over_mvr({0, 0, 100, 50}));
  EXPECT_TRUE(rect_over_mvr({0, 0, 101, 51}));
  EXPECT_TRUE(rect_in_mvr({100, 50, 740, 530}));
  EXPECT_FALSE(rect_in_mvr({100, 50, 741, 530}));
  r = {0, 0, 1000, 1000};
  croptomvr(r);
  EXPECT_EQ(r, (TRect{100, 50, 740, 530}));
}

TEST(DrawGeometryState, OldSmallMapPositions) {
  // The rows fit factors of 14/9 in x and 3/2 in y with fractions dropped: x = 10 gives 15 from
  // 15.55, and y = 9 gives 13 from 13.5.
  struct Case {
    std::int32_t x, y;
    bool small;
    std::int32_t tx, ty;
  } cases[] = {
      {9, 8, true, 14, 12}, {-9, -8, true, -14, -12}, {10, 9, true, 15, 13}, {9, 8, false, 9, 8},
  };
  for (const Case& c : cases) {
    std::int32_t x = c.x, y = c.y;
    translate_save_xy(x, y, c.small);
    EXPECT_EQ(x, c.tx);
    EXPECT_EQ(y, c.ty);
  }
}

TEST(DrawGeometryState, FogVisibilityAndUnitChanges) {
  zarn_testing::TestWorld w(10, 10, 3);
  world::ktery_hrac = 1;
  // Each side first gets a fog number of its own, so that sharing exists only where the next line
  // creates it.
  for (std::int32_t s = 0; s <= 8; ++s) world::side_fog[s] = s;
  world::side_fog[3] = 1;  // side 3 shares the player's fog
  // With the value 2 the fog numbers do not matter. With 0 only sides whose number equals that of
  // side 1 are visible.
  world::druh_fogu = 2;
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_TRUE(is_visible_for_side(s)) << s;
  world::druh_fogu = 0;
  for (std::int32_t s = 0; s <= 8; ++s) EXPECT_EQ(is_visible_for_side(s), s == 1 || s == 3) << s;

  world::TKQHuman* a = w.human(1, 3, 3);
  world::TKQHuman* b = w.human(2, 5, 5);
  a->changed = b->changed = true;
  obj_delchange();
  EXPECT_FALSE(a->changed);
  EXPECT_FALSE(b->changed);

  world::tpal pal{};
  // The result points into the palette passed in, 256 entries past its start, so it is usable only
  // as long as that palette lives.
  EXPECT_EQ(asfog(pal), pal.data() + 256);
}

}  // namespace
}  // namespace pictures
