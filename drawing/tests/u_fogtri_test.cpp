// Node shapes, their rendered fog masks and the stamping of a node's mask
// into a rectangle's fog mask.
#include "drawing/u_fogtri.h"

#include <set>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/pdebug.h"
#include "pictures/u_drawutils.h"
#include "pictures/u_tridraw.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"

#include <gtest/gtest.h>

namespace drawing {
namespace {

struct FogTri : ::testing::Test {
  zarn_testing::TestWorld w{{.width = 8, .height = 8, .seed = 3, .movement = false, .running = false}};

  FogTri() {
    set_fog_all(1);
    fn_init();
  }
  ~FogTri() override { fn_close(); }

  static void set_fog_all(std::uint8_t bits) {
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) world::hexes[y][x].draw_fog = bits;
  }
  // Displayed fog bits of class c.
  static std::uint8_t bits_of(std::int32_t c) { return c == 0 ? 1 : c == 1 ? 2 : 4; }
  static void corner(std::int32_t hx, std::int32_t hy, int d, std::int32_t& nx, std::int32_t& ny) {
    world::hex_to_node_with_dir(hx, hy, d, nx, ny);
  }
  // Byte of a node mask at position (x, y) relative to the node.
  static std::uint8_t at(const tnodemask& m, std::int32_t x, std::int32_t y) {
    return m.data[std::size_t((y - m.rect.Top) * kMaskCols + (x - m.rect.Left))];
  }
};

TEST_F(FogTri, ShapesOfAFlatMapByNodeType) {
  std::int32_t nx = 0, ny = 0;
  corner(3, 4, 0, nx, ny);  // type 1 above the centre
  ASSERT_EQ(world::nodes[ny][nx].nodetype, 1);
  tnodetri s = fn_get_node_rect(nx, ny);
  EXPECT_EQ(s.rect, (TRect{-7, -6, 7, 3}));
  EXPECT_EQ(s.a, (Point{-7, 3}));
  EXPECT_EQ(s.b, (Point{0, 0}));
  EXPECT_EQ(s.c, (Point{7, 3}));
  EXPECT_EQ(s.d, (Point{0, -6}));

  corner(3, 4, 1, nx, ny);  // type 2
  ASSERT_EQ(world::nodes[ny][nx].nodetype, 2);
  s = fn_get_node_rect(nx, ny);
  EXPECT_EQ(s.rect, (TRect{-7, -3, 7, 6}));
  EXPECT_EQ(s.d, (Point{0, 6}));

  corner(3, 4, 6, nx, ny);  // centre
  s = fn_get_node_rect(nx, ny);
  EXPECT_EQ(s.nodetype, 4);
  EXPECT_EQ(s.rect, (TRect{-7, -9, 7, 9}));

  // Raising the node lifts its neighbours' mid points: a height of 4 moves
  // the node up 4 pixels, so each mid point lies 2 pixels lower relative.
  world::nodes[ny - 1][nx].vyska = 4;  // corner 0 of the hex
  s = fn_get_node_rect(nx, ny - 1);
  EXPECT_EQ(s.rect, (TRect{-7, -4, 7, 5}));
}

TEST_F(FogTri, BorderShapesAndBadNodes) {
  // Hex (0, 0)'s top corner lies on the outline.
  std::int32_t nx = 0, ny = 0;
  corner(world::map->hminx[0], 0, 0, nx, ny);
  ASSERT_EQ(world::nodes[ny][nx].nodetype, 8);
  const tnodetri s = fn_get_node_rect(nx, ny);
  EXPECT_EQ(s.rect, (TRect{-7, -6, 7, 3}));
  EXPECT_EQ(s.a, (Point{-7, 3}));

  // A type that contradicts the outline, an unknown type, a node off the map.
  world::nodes[ny][nx].nodetype = 1;
  EXPECT_THROW(fn_get_node_rect(nx, ny), foundation::Exception);
  world::nodes[ny][nx].nodetype = 3;
  EXPECT_THROW(fn_get_node_rect(nx, ny), foundation::Exception);
  EXPECT_THROW(fn_get_node_rect(-5, -5), foundation::Exception);
  EXPECT_THROW(fn_drawmasknode(nullptr, {0, 0, 1, 1}, -5, -5), foundation::Exception);
  std::int32_t f0 = 0, f1 = 0, f2 = 0;
  EXPECT_THROW(fn_get_fog_for_node(-5, -5, f0, f1, f2), foundation::Exception);
  world::nodes[ny][nx].nodetype = 8;

  // A malformed rectangle: a neighbour far below turns the mid points round.
  std::int32_t cx = 0, cy = 0;
  corner(3, 4, 0, cx, cy);
  world::nodes[cy - 1][cx].vyska = 60;
  EXPECT_THROW(fn_get_node_rect(cx, cy), foundation::Exception);
}

TEST_F(FogTri, EqualShapesShareOneIndexAndEveryMixedCombinationIsRendered) {
  fn_countit();
  // A flat map has one shape per type and border kind: 1, 2, 4, 8, 16.
  EXPECT_EQ(nregnodes, 5);
  std::int32_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  corner(3, 4, 0, a1, b1);
  corner(5, 2, 0, a2, b2);
  EXPECT_EQ(world::nodes[b1][a1].nodeset, world::nodes[b2][a2].nodeset);
  for (const tnodetri& s : regnodes) {
    int rendered = 0;
    for (auto& p : s.render)
      for (auto& q : p)
        for (auto& r : q) rendered += r != nullptr;
    EXPECT_EQ(rendered, s.nodetype == 4 ? 0 : 24) << int(s.nodetype);
  }
  // A height breaks the sharing: the node and its neighbours change shape.
  world::nodes[b1][a1].vyska = 10;
  fn_countit();
  EXPECT_GT(nregnodes, 5);
  EXPECT_NE(world::nodes[b1][a1].nodeset, world::nodes[b2][a2].nodeset);
}

TEST_F(FogTri, MasksOfFogCombinations) {
  fn_countit();
  std::int32_t nx = 0, ny = 0;
  corner(3, 4, 0, nx, ny);
  const std::int32_t shape = world::nodes[ny][nx].nodeset;
  tnodemask m;

  // Uniform combinations fill every byte with the class.
  for (std::int32_t c = 0; c < 3; ++c) {
    fn_get_node(shape, c, c, c, m);
    EXPECT_EQ(m.dx, 14);
    EXPECT_EQ(m.dy, 9);
    for (std::uint8_t v : m.data) ASSERT_EQ(v, c);
  }
  // (2, 1, 0) is a flat triangle of class 1 without curves.
  fn_get_node(shape, 2, 1, 0, m);
  for (std::int32_t y = 0; y < m.dy; ++y)
    for (std::int32_t x = 0; x < m.dx; ++x) ASSERT_EQ(m.data[std::size_t(y * kMaskCols + x)], 1);

  // (0, 0, 1): an a2 curve of the fog colour over visible ground; the curve
  // mask of the rasteriser for sizes (b - d, b - c) = (6, -3) decides every
  // pixel, the top right corner (away from the a2 corner) stays visible,
  // the node's own column at its top is on the curve's side.
  fn_get_node(shape, 0, 0, 1, m);
  pictures::DrawTriangle(6, -3, pictures::crottype_a2);
  std::set<std::uint8_t> seen;
  for (std::int32_t y = -6; y < 3; ++y)
    for (std::int32_t x = -7; x < 7; ++x) {
      const std::uint8_t want = pictures::Body[std::size_t(x + 7)][std::size_t(y + 13)] == 0 ? 1 : 0;
      ASSERT_EQ(at(m, x, y), want) << x << "," << y;
      seen.insert(at(m, x, y));
    }
  EXPECT_EQ(seen, (std::set<std::uint8_t>{0, 1}));

  // (0, 1, 2): fog colour under a0, then black on the a2 curve without a
  // background pass: all three classes appear, black only where the a2
  // curve covers.
  fn_get_node(shape, 0, 1, 2, m);
  pictures::DrawTriangle(6, -3, pictures::crottype_a2);
  const auto a2 = pictures::Body;
  seen.clear();
  for (std::int32_t y = -6; y < 3; ++y)
    for (std::int32_t x = -7; x < 7; ++x) {
      seen.insert(at(m, x, y));
      if (a2[std::size_t(x + 7)][std::size_t(y + 13)] == 0) ASSERT_EQ(at(m, x, y), 2) << x << "," << y;
      else ASSERT_NE(at(m, x, y), 2) << x << "," << y;
    }
  EXPECT_EQ(seen, (std::set<std::uint8_t>{0, 1, 2}));

  // Classes outside 0..2 and shapes outside the table are refused.
  EXPECT_THROW(fn_get_node(shape, 3, 0, 0, m), foundation::Exception);
  EXPECT_THROW(fn_get_node(nregnodes, 0, 0, 0, m), foundation::Exception);
  EXPECT_THROW(fn_get_node_fog_rect(-1), foundation::Exception);
}

TEST_F(FogTri, FogOfANodeFromItsThreeHexes) {
  std::int32_t nx = 0, ny = 0, f0 = 0, f1 = 0, f2 = 0;
  // Corner 0 of hex (3, 4) = node (3, 7): f0 the hex below it (its
  // centre (3, 8)), f1 hex (3, 3) at (4, 7), f2 hex (2, 3) at (2, 6).
  corner(3, 4, 0, nx, ny);
  ASSERT_EQ(nx * 10 + ny, 37);
  world::hexes[4][3].draw_fog = 2;  // class 1
  world::hexes[3][3].draw_fog = 4;  // class 2
  fn_get_fog_for_node(nx, ny, f0, f1, f2);
  EXPECT_EQ(f0, 1);
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(f2, 0);

  // The centre gives its hex's class three times; 8 and 16 give 3 and 4,
  // any mix of bits 2.
  corner(3, 4, 6, nx, ny);
  fn_get_fog_for_node(nx, ny, f0, f1, f2);
  EXPECT_EQ(f0 * 100 + f1 * 10 + f2, 111);
  for (auto [bits, cls] : {std::pair{8, 3}, {16, 4}, {3, 2}, {0, 2}}) {
    world::hexes[4][3].draw_fog = std::uint8_t(bits);
    fn_get_fog_for_node(nx, ny, f0, f1, f2);
    EXPECT_EQ(f0, cls) << bits;
  }

  // A corner on the outline: its hexes outside the map count as unexplored.
  corner(world::map->hminx[0], 0, 0, nx, ny);
  fn_get_fog_for_node(nx, ny, f0, f1, f2);
  EXPECT_EQ(f0, 0);
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(f2, 2);
}

TEST_F(FogTri, StampingIntoAMaskAndAtItsBorders) {
  fn_countit();
  std::int32_t nx = 0, ny = 0;
  corner(3, 4, 0, nx, ny);
  const std::int32_t bx = pictures::node_to_draw_x(nx, ny), by = pictures::node_to_draw_y(nx, ny);
  world::hexes[3][3].draw_fog = 4;  // f1 black, f0 and f2 visible
  tnodemask want;
  fn_get_node(world::nodes[ny][nx].nodeset, 0, 2, 0, want);

  // Wholly inside: every byte of the node's rectangle, nothing else.
  const TRect big = {bx - 20, by - 20, bx + 20, by + 20};
  std::vector<std::uint8_t> buf(40 * 40, 9);
  fn_drawmasknode(buf.data(), big, nx, ny);
  for (std::int32_t y = big.Top; y < big.Bottom; ++y)
    for (std::int32_t x = big.Left; x < big.Right; ++x) {
      const std::uint8_t got = buf[std::size_t((y - big.Top) * 40 + (x - big.Left))];
      if (x >= bx - 7 && x < bx + 7 && y >= by - 6 && y < by + 3)
        ASSERT_EQ(got, at(want, x - bx, y - by)) << x - bx << "," << y - by;
      else
        ASSERT_EQ(got, 9) << x - bx << "," << y - by;
    }

  // Cut by the rectangle's right and bottom edges, then its left and top.
  for (const TRect& r : {TRect{bx - 10, by - 10, bx + 2, by + 1}, TRect{bx - 3, by - 2, bx + 10, by + 10}}) {
    const std::int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
    std::vector<std::uint8_t> small(std::size_t(w * h), 9);
    fn_drawmasknode(small.data(), r, nx, ny);
    for (std::int32_t y = r.Top; y < r.Bottom; ++y)
      for (std::int32_t x = r.Left; x < r.Right; ++x) {
        const std::uint8_t got = small[std::size_t((y - r.Top) * w + (x - r.Left))];
        const bool in = x >= bx - 7 && x < bx + 7 && y >= by - 6 && y < by + 3;
        ASSERT_EQ(got, in ? at(want, x - bx, y - by) : 9) << x - bx << "," << y - by;
      }
  }

  // A rectangle the node misses, and a node without a shape, stay untouched.
  std::vector<std::uint8_t> far(16, 9);
  fn_drawmasknode(far.data(), {bx + 7, by, bx + 11, by + 4}, nx, ny);
  world::nodes[ny][nx].nodeset = -1;
  fn_drawmasknode(far.data(), {bx - 2, by - 2, bx + 2, by + 2}, nx, ny);
  world::nodes[ny][nx].nodeset = nregnodes;
  fn_drawmasknode(far.data(), {bx - 2, by - 2, bx + 2, by + 2}, nx, ny);
  for (std::uint8_t v : far) EXPECT_EQ(v, 9);
}

TEST_F(FogTri, TheShapeTableHoldsAThousand) {
  // Shapes that differ only in a point: 1000 fit, the next is refused.
  auto shape = [](std::int32_t ax) {
    tnodetri s;
    s.nodetype = 1;
    s.rect = {-7, -6, 7, 3};
    s.a = {ax, 0};
    return s;
  };
  for (std::int32_t i = 0; i < kMaxNodeShapes; ++i) ASSERT_EQ(register_new_node(shape(i)), i);
  EXPECT_EQ(register_new_node(shape(5)), 5) << "an equal shape is found, not added";
  EXPECT_THROW(register_new_node(shape(-1)), foundation::Exception);
  // Without checks the node gets no shape and the graphics log says so.
  zarn_testing::ScopedGameDir dir("zarn_fogtri_");
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  foundation::ForceFlush = true;
  foundation::assertions_enabled = false;
  tnodetri over = shape(-1);
  over.nx = 12;
  over.ny = 34;
  EXPECT_EQ(register_new_node(std::move(over)), -1);
  foundation::assertions_enabled = true;
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  EXPECT_EQ(nregnodes, kMaxNodeShapes);
  const std::string log =
      zarn_testing::read_file(dir.path() / "debug" / ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  EXPECT_NE(log.find("more than 1000 node shapes; node (12, 34) gets none"), std::string::npos) << log;
  foundation::PDebugDone();
}

}  // namespace
}  // namespace drawing
