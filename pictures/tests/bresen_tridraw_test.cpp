// Lines into real layers and traced into rectangles; curved fog triangles.
#include "pictures/u_bresen.h"
#include "pictures/u_tridraw.h"

#include "foundation/exception.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace pictures {
namespace {

using Points = std::set<std::pair<int, int>>;

struct LayerGuard {
  explicit LayerGuard(player p) : l(p) {}
  ~LayerGuard() { kill_layer(l); }
  player l;
};

Points drawn(const tlayer& l, std::uint16_t c) {
  Points p;
  for (int y = 0; y < l.dy; ++y)
    for (int x = 0; x < l.dx; ++x)
      if (l.line(y)[x] == c) p.insert({x, y});
  return p;
}

TEST(Lines, WorkedExamplesDrawTheirPixels) {
  struct Case {
    int x0, y0, x1, y1, size;
    Points want;
  };
  const std::vector<Case> cases = {
      {5, 5, 5, 5, 1, {{5, 5}}},
      {10, 3, 0, 3, 1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}}},
      {0, 0, 4, 2, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 0, 3, 3, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 3, 0, 0, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {1, 0, 2, 4, 1, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},       // steep, from the top
      {2, 4, 1, 0, 1, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},       // steep, ends swapped
      {0, 4, 4, 2, 1, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},       // rising: y steps back
      // Blocks reach up and left; the first point stays one pixel.
      {2, 2, 3, 2, 2, {{2, 2}, {3, 2}, {2, 1}, {3, 1}}},
  };
  for (const Case& c : cases) {
    LayerGuard g(create_layer(12, 6, "line"));
    EXPECT_TRUE(bresen_line2(g.l, c.x0, c.y0, c.x1, c.y1, 0xFFFF, c.size, {0, 0, 12, 6}, true, nullptr));
    EXPECT_EQ(drawn(*g.l, 0xFFFF), c.want) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

TEST(Lines, OnlyPixelsInsideClipAndLayerAreWritten) {
  LayerGuard g(create_layer(8, 4, "line"));
  bresen_line2(g.l, -5, 1, 20, 1, 0x1234, 2, {2, 0, 6, 4}, true, nullptr);
  Points want;
  for (int x = 2; x < 6; ++x) want.insert({x, 1}), want.insert({x, 0});
  EXPECT_EQ(drawn(*g.l, 0x1234), want);
  // A clip reaching past the layer writes nothing outside it.
  bresen_line2(g.l, -100, -100, 100, 100, 0x4321, 2, {-1000, -1000, 1000, 1000}, true, nullptr);
  // The diagonal, its left and its upper neighbours inside the 8 x 4 layer.
  EXPECT_EQ(drawn(*g.l, 0x4321).size(), 4u + 3u + 4u);
}

TEST(Lines, TracingHandsOverPiecesOfAtMost400Pixels) {
  std::vector<TRect> got;
  auto take = [&](const TRect& r) {
    got.push_back(r);
    return true;
  };
  EXPECT_TRUE(bresen_line2(nullptr, 0, 0, 29, 0, 0, 1, {0, 0, 1000, 1000}, false, take));
  EXPECT_EQ(got, (std::vector<TRect>{{0, 0, 30, 1}}));

  got.clear();
  EXPECT_TRUE(bresen_line2(nullptr, 3, 0, 3, 449, 0, 1, {0, 0, 1000, 1000}, false, take));
  EXPECT_EQ(got, (std::vector<TRect>{{3, 0, 4, 401}, {3, 401, 4, 450}}));

  got.clear();  // nothing inside the clip: no call
  EXPECT_TRUE(bresen_line2(nullptr, 0, 0, 10, 0, 0, 1, {0, 5, 10, 10}, false, take));
  EXPECT_TRUE(got.empty());
}

TEST(Lines, ARefusedRectangleKeepsGrowingAndFailsTheLine) {
  std::vector<TRect> got;
  auto refuse = [&](const TRect& r) {
    got.push_back(r);
    return false;
  };
  EXPECT_FALSE(bresen_line2(nullptr, 0, 0, 0, 402, 0, 1, {0, 0, 1000, 1000}, false, refuse));
  ASSERT_EQ(got.size(), 4u);  // at 401, 402 and 403 pixels, then the flush
  EXPECT_EQ(got[0], (TRect{0, 0, 1, 401}));
  EXPECT_EQ(got[2], (TRect{0, 0, 1, 403}));
  EXPECT_EQ(got[3], (TRect{0, 0, 1, 403}));
}

// Covered cells of Body in rows i0..i1, columns j0..j1.
int covered(int i0, int i1, int j0, int j1) {
  int n = 0;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) n += Body[std::size_t(i)][std::size_t(j)] == 0;
  return n;
}

TEST(FogTriangles, ControlPointsRoundHalvesToEven) {
  DrawTriangle(4, 6, crottype_a1);
  EXPECT_EQ(Bez[1], (TTriPoint{0, 4}));
  EXPECT_EQ(Bez[2], (TTriPoint{0, 3}));
  EXPECT_EQ(Bez[3], (TTriPoint{2, 2}));  // 1.5 and 1.5 round to 2
  EXPECT_EQ(Bez[4], (TTriPoint{6, 6}));
  DrawTriangle(6, 2, crottype_y0);
  EXPECT_EQ(Bez[1], (TTriPoint{-7, 6}));
  EXPECT_EQ(Bez[2], (TTriPoint{-2, 2}));  // -1.75, 1.5
  EXPECT_EQ(Bez[3], (TTriPoint{2, 0}));   // 1.5, 0.5
  EXPECT_EQ(Bez[4], (TTriPoint{6, 2}));
}

TEST(FogTriangles, EachKindClearsItsSideOfTheCurve) {
  // a flat curve at y = 0 across the node: every column x covered from its
  // sample upward, mirrored as the kind says.
  DrawTriangle(0, 0, crottype_a0);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(Body[std::size_t(i)][13], 0) << i;  // y 0
    EXPECT_EQ(Body[std::size_t(i)][12], 255) << i;
  }
  EXPECT_EQ(covered(0, 13, 0, 25), 14);
  DrawTriangle(0, 0, crottype_y0);  // column 13 - y
  EXPECT_EQ(covered(0, 13, 13, 13), 14);
  EXPECT_EQ(covered(0, 13, 0, 25), 14);
  // a1: rows 6 - x for x 0..6, y from the curve up to SizeL, columns 13 - y.
  DrawTriangle(5, 5, crottype_a1);
  EXPECT_EQ(covered(7, 13, 0, 25), 0) << "x 0..6 give rows 6..0";
  EXPECT_EQ(covered(0, 6, 8, 8), 7) << "y 5 at every column";
  DrawTriangle(5, 5, crottype_y2);  // rows 6 - x, columns y + 13
  EXPECT_EQ(covered(0, 6, 18, 18), 7) << "y 5 at every column";
  EXPECT_EQ(covered(0, 13, 19, 25) + covered(7, 13, 0, 25), 0) << "nothing past SizeL or at x < 0";
  EXPECT_GT(covered(0, 6, 14, 17), 0) << "the curve dips below its ends";
}

TEST(FogTriangles, SizesPastTheMaskStayInsideIt) {
  DrawTriangle(-1000000, 1000000, crottype_a0);
  DrawTriangle(1000000, -1000000, crottype_y1);
  EXPECT_GT(covered(0, 13, 0, 25), 0);
}

TEST(FogTriangles, AnUnknownCurveTypeIsAConsistencyFailure) {
  try {
    DrawTriangle(1, 1, 6);
    FAIL() << "no failure";
  } catch (const foundation::Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid Rotate Type");
  }
}

TEST(FogTriangles, NodePaintingFillsTheAreaThenTheEdges) {
  trendertri n;
  n.nodetype = 4;
  n.rect = {-7, -13, 8, 38};  // the whole 15 x 51 bitmap
  triang_draw(n, 9, 200, true);
  for (const auto& col : n.bmp)
    for (std::uint8_t v : col) ASSERT_EQ(v, 200);

  n = {};
  n.nodetype = 2;
  n.t_a1 = true;  // a y1 edge on a type-2 node
  n.rect = {-7, -13, 8, 38};
  n.a = {0, 0}, n.b = {0, 0}, n.c = {0, 0}, n.d = {0, 0};
  triang_draw(n, 9, 200, true);
  EXPECT_TRUE(n.t_y1);
  EXPECT_FALSE(n.t_a1);
  int colour = 0;
  for (const auto& col : n.bmp)
    for (std::uint8_t v : col) colour += v == 9;
  EXPECT_EQ(colour, 7);  // x 0..6 at y 0
  EXPECT_EQ(n.bmp[7][13], 9);
  EXPECT_EQ(n.bmp[14][50], 200);

  // Without fillback the background stays; a rect past the bitmap is cut.
  n = {};
  n.nodetype = 1;
  n.t_a0 = true;
  n.rect = {-7, -13, 100, 100};
  triang_draw(n, 9, 200, false);
  EXPECT_EQ(n.bmp[0][0], 0);
  EXPECT_EQ(n.bmp[0][13], 9);
}

TEST(FogTriangles, WrongNodeTypesAreConsistencyFailures) {
  trendertri n;
  n.nodetype = 8;
  EXPECT_THROW(triang_draw(n, 1, 2, true), foundation::Exception);
  n.nodetype = 16;
  EXPECT_THROW(triang_draw(n, 1, 2, true), foundation::Exception);
  n.nodetype = 4;
  n.t_a0 = true;  // an edge on an area-only node
  n.rect = {0, 0, 1, 1};
  EXPECT_NO_THROW(triang_draw(n, 1, 2, true)) << "type 4 ends after the area";
}

}  // namespace
}  // namespace pictures
