// Dirty rectangles of the map: full-redraw requests, scroll strips, the
// optimiser against the literal merge rule, last-in-first-out retrieval and
// full lists.
#include "pictures/u_rectman.h"

#include "foundation/exception.h"
#include "foundation/u_exceptions.h"
#include "pictures/u_drawutils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pictures {
namespace {

using world::TRect;

std::vector<TRect> drain_ground() {
  std::vector<TRect> out;
  TRect r;
  while (rectman_getground(r)) out.push_back(r);
  return out;
}

class DirtyRects : public ::testing::Test {
 protected:
  void SetUp() override {
    rectman_startup();
    saved = world::mvr;
    world::mvr.x = 100;
    world::mvr.y = 50;
    world::mvr.idx = 640;
    world::mvr.idy = 480;
  }
  void TearDown() override {
    rectman_startup();
    world::mvr = saved;
  }
  world::tmapviewrect saved;
};

TEST_F(DirtyRects, FullRedrawStopsGroundRectanglesForTheFrame) {
  rectman_addground({0, 0, 10, 10});
  EXPECT_TRUE(rectman_anygroundrect());
  rectman_fulldraw({0, 0, 640, 480});  // still added
  EXPECT_TRUE(rectman_getfulldraw());
  rectman_addground({20, 20, 30, 30});
  rectman_fulldraw({1, 1, 2, 2});
  rectman_scroll(4, 0);
  rectman_addobj({5, 5, 6, 6});  // the object list takes no notice
  EXPECT_EQ(u_rectman::gr_count, 2);
  EXPECT_EQ(u_rectman::or_count, 1);
  std::int32_t x = 1, y = 1;
  EXPECT_FALSE(rectman_getscroll(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  rectman_newframe();
  EXPECT_FALSE(rectman_getfulldraw());
  rectman_addground({20, 20, 30, 30});
  EXPECT_EQ(drain_ground(), (std::vector<TRect>{{20, 20, 30, 30}, {0, 0, 640, 480}, {0, 0, 10, 10}}));
  EXPECT_FALSE(rectman_anygroundrect());
  TRect r;
  EXPECT_TRUE(rectman_getobj(r));
  EXPECT_EQ(r, (TRect{5, 5, 6, 6}));
  EXPECT_FALSE(rectman_getobj(r));
}

TEST_F(DirtyRects, ScrollAddsTheUncoveredStripsInMapCoordinates) {
  struct Case {
    std::int32_t x, y;
    std::vector<TRect> strips;  // view coordinates, in the order added
  } cases[] = {
      {4, 0, {{0, 0, 5, 480}}},
      {-4, 0, {{635, 0, 640, 480}}},
      {0, 6, {{0, 0, 640, 7}}},
      {0, -6, {{0, 473, 640, 480}}},
      {3, -2, {{0, 0, 4, 480}, {0, 477, 640, 480}}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    rectman_newframe();
    rectman_scroll(c.x, c.y);
    std::int32_t x = 0, y = 0;
    EXPECT_EQ(rectman_getscroll(x, y), c.x != 0 || c.y != 0);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    std::vector<TRect> expected;
    for (auto it = c.strips.rbegin(); it != c.strips.rend(); ++it)
      expected.push_back({it->Left + 100, it->Top + 50, it->Right + 100, it->Bottom + 50});
    EXPECT_EQ(drain_ground(), expected);
  }
}

TEST_F(DirtyRects, OptimiserDropsRectanglesOffTheViewAndMergesWithoutWaste) {
  struct Case {
    std::vector<TRect> in, out;
  } cases[] = {
      {{{0, 0, 10, 10}, {10, 0, 20, 10}, {100, 100, 110, 110}}, {{0, 0, 20, 10}}},
      {{{0, 0, 10, 10}, {12, 0, 22, 10}}, {{0, 0, 10, 10}, {12, 0, 22, 10}}},
      // The first pass grows the first entry, the second takes the middle.
      {{{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {{0, 0, 30, 10}}},
      // A rectangle inside another always joins it.
      {{{5, 5, 6, 6}, {0, 0, 40, 40}, {39, 0, 45, 3}}, {{0, 0, 40, 40}, {39, 0, 45, 3}}},
      // Only touching the view is not enough; Left > Right never overlaps.
      {{{50, 0, 60, 10}, {0, 50, 10, 60}, {30, 0, 20, 10}, {49, 49, 50, 50}}, {{49, 49, 50, 50}}},
  };
  for (const Case& c : cases) {
    rectman_startup();
    for (const TRect& r : c.in) rectman_addground(r);
    for (const TRect& r : c.in) rectman_addobj(r);
    rectman_optground({0, 0, 50, 50});
    rectman_optobj({0, 0, 50, 50});
    EXPECT_EQ(u_rectman::gr_count, std::int32_t(c.out.size()));
    std::vector<TRect> expected(c.out.rbegin(), c.out.rend());  // last in, first out
    EXPECT_EQ(drain_ground(), expected);
    std::vector<TRect> objects;
    TRect r;
    while (rectman_getobj(r)) objects.push_back(r);
    EXPECT_EQ(objects, expected);
  }
}

TEST_F(DirtyRects, FullListsRaiseAndStayUnchanged) {
  for (std::int32_t i = 0; i <= cmaxgroundrect; ++i) rectman_addground({i % 500, i / 500, i % 500 + 1, i / 500 + 1});
  for (std::int32_t i = 0; i <= cmaxobjrect; ++i) rectman_addobj({0, 0, 1, 1});
  EXPECT_EQ(u_rectman::gr_count, 10001);
  try {
    rectman_addground({7, 7, 8, 8});
    ADD_FAILURE() << "no exception";
  } catch (const foundation::ERectException& e) {
    EXPECT_STREQ(e.what(), "out of free gr_rect!");
  }
  try {
    rectman_addobj({7, 7, 8, 8});
    ADD_FAILURE() << "no exception";
  } catch (const foundation::ERectException& e) {
    EXPECT_STREQ(e.what(), "out of free or_rect!");
  }
  EXPECT_EQ(u_rectman::gr_count, 10001);
  EXPECT_EQ(u_rectman::or_count, 10001);
  EXPECT_EQ(u_rectman::gr_list[10000].r, (TRect{0, 20, 1, 21}));
  // A full redraw asked for with the list full is still a full redraw.
  EXPECT_NO_THROW(rectman_fulldraw({0, 0, 640, 480}));
  EXPECT_TRUE(rectman_getfulldraw());
  EXPECT_EQ(u_rectman::gr_count, 10001);
}

TEST_F(DirtyRects, BrokenRectanglesFailTheCheck) {
  try {
    rectman_addground({0, 0, 100001, 5});
    ADD_FAILURE() << "no exception";
  } catch (const foundation::Exception& e) {
    EXPECT_THAT(e.message(), ::testing::StartsWith("Assertion failure (U_rectman"));
  }
  EXPECT_EQ(u_rectman::gr_count, 0);
}

// ---- The optimiser against the literal rule ---------------------------------------

std::int32_t literal_optimize(std::vector<tgrect>& list, const TRect& view) {
  const std::int32_t n = std::int32_t(list.size());
  bool changed = false;
  for (tgrect& e : list)
    if (e.valid && !rect_over_rect(e.r, view)) {
      e.valid = false;
      changed = true;
    }
  for (bool merged = true; merged;) {
    merged = false;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = i + 1; list[i].valid && j < n; ++j) {
        TRect out;
        if (list[j].valid && joinrects2(list[i].r, list[j].r, out)) {
          list[i].r = out;
          list[j].valid = false;
          merged = changed = true;
        }
      }
  }
  if (!changed) return n;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (list[i].valid) list[kept++] = list[i];
  return kept;
}

// Optimises list against view and checks the kept entries against the
// literal rule's.
void expect_as_literal(std::vector<tgrect> list, const TRect& view) {
  std::vector<tgrect> expected = list;
  const std::int32_t expected_count = literal_optimize(expected, view);
  const std::int32_t count = rectman_optimize(list.data(), std::int32_t(list.size()), view);
  ASSERT_EQ(count, expected_count);
  for (std::int32_t i = 0; i < count; ++i) {
    ASSERT_TRUE(list[i].valid) << i;
    ASSERT_EQ(list[i].r, expected[i].r) << i;
  }
}

TEST(DirtyRectOptimiser, EqualsTheLiteralRuleOnRandomLists) {
  std::mt19937 rng(25);
  auto uni = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
  const TRect view = {0, 0, 1280, 720};
  // Kinds: hex rectangles on the hex grid, mixed sizes, strips, and a few
  // degenerate or inverted entries.
  auto entry = [&](int kind) -> TRect {
    switch (kind) {
      case 0: {
        const std::int32_t hx = uni(0, 60), hy = uni(0, 45);
        const std::int32_t c = 28 * hx - 14 * hy + 600, m = 18 * hy - uni(0, 30);
        return {c - 14, m - 12 - uni(0, 8), c + 14, m + 12};
      }
      case 1: {
        const std::int32_t x = uni(-100, 1300), y = uni(-100, 800);
        return {x, y, x + uni(1, 200), y + uni(1, 120)};
      }
      case 2: {
        const std::int32_t x = uni(0, 1280);
        return uni(0, 1) ? TRect{x, 0, x + uni(1, 9), 720} : TRect{0, x / 2, 1280, x / 2 + uni(1, 9)};
      }
      default: {
        const std::int32_t x = uni(0, 1280), y = uni(0, 720);
        return {x, y, x + uni(-20, 0), y + uni(-20, 20)};
      }
    }
  };
  // Large rectangles among small ones, so that one entry grows over most
  // of the view and takes the rest of its turn by walking the list.
  auto large = [&]() -> TRect {
    const std::int32_t x = uni(-100, 1300), y = uni(-100, 800);
    return {x, y, x + uni(1, 500), y + uni(1, 400)};
  };
  // Hex rectangles of a full view as moving units and changed ground leave
  // them: many on one hex, heights from the terrain, now and then a
  // scroll strip.
  auto hex_style = [&](std::int32_t i) -> TRect {
    if (i % 500 == 499) {
      const std::int32_t x = uni(0, 1260);
      return {x, 0, x + uni(2, 17), 720};
    }
    const std::int32_t hy = uni(0, 41), hx = uni(0, 46) + hy / 2;
    const std::int32_t c = 28 * hx - 14 * hy, m = 18 * hy;
    return {c - 14, m - 12 - uni(0, 40), c + 14, m + 12 - uni(0, 10)};
  };
  const std::int32_t sizes[] = {0, 1, 2, 5, 30, 47, 48, 49, 100, 400, 1500, 4000, 10000};
  for (std::int32_t n : sizes)
    for (int mix = 0; mix < 7; ++mix) {
      // The largest lists in the two kinds the benchmark times: scattered
      // sizes and hex rectangles.
      if (n == 10000 && mix != 1 && mix != 6) continue;
      SCOPED_TRACE(testing::Message() << n << " entries, mix " << mix);
      std::vector<tgrect> list;
      for (std::int32_t i = 0; i < n; ++i) {
        const int roll = uni(0, 99);
        if (mix == 6) {
          list.push_back({true, hex_style(i)});
          continue;
        }
        if (mix == 4) {
          list.push_back({true, roll < 30 ? large() : entry(roll % 3)});
          continue;
        }
        if (mix == 5) {  // everything off the view but a few
          const TRect r = entry(roll % 4);
          list.push_back({true, roll < 97 ? TRect{r.Left + 5000, r.Top, r.Right + 5000, r.Bottom} : r});
          continue;
        }
        const int kind = mix == 0 ? 0 : mix == 1 ? 1 : mix == 2 ? (roll < 70 ? 0 : roll < 95 ? 2 : 3) : roll % 4;
        list.push_back({true, entry(kind)});
      }
      expect_as_literal(list, view);
    }
}

// Lists whose entries spread over more or less than 16,384 pixels (the
// optimiser compares small spreads in 16-bit coordinates), far from the
// origin too.
TEST(DirtyRectOptimiser, EqualsTheLiteralRuleOnWideAndFarLists) {
  std::mt19937 rng(16384);
  auto uni = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
  struct Case {
    std::int32_t origin_x, origin_y, spread, n;
  };
  const Case cases[] = {{0, 0, 16383, 2000},
                        {0, 0, 16384, 2000},
                        {-30000, 5000, 60000, 3000},
                        {2147450000, -2147480000, 16000, 1500},
                        {-2147480000, 2147460000, 17000, 1500},
                        {0, 0, 16383, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin_x << ", " << c.origin_y << ", spread " << c.spread);
    const TRect view = {c.origin_x, c.origin_y, c.origin_x + c.spread, c.origin_y + c.spread};
    std::vector<tgrect> list;
    // The two corners of the spread, then entries of every size in it,
    // clusters of small ones, pairs that join with no pixel or one pixel
    // to spare, and a few improper ones.
    list.push_back({true, {c.origin_x, c.origin_y, c.origin_x + 30, c.origin_y + 20}});
    const std::int32_t right = c.origin_x + c.spread, bottom = c.origin_y + c.spread;
    list.push_back({true, {right - 40, bottom - 10, right, bottom}});
    for (std::int32_t i = 2; i < c.n; ++i) {
      const int roll = uni(0, 99);
      const std::int32_t w = roll < 70 ? uni(1, 40) : roll < 95 ? uni(1, c.spread / 8) : uni(1, c.spread);
      const std::int32_t h = roll < 70 ? uni(1, 40) : uni(1, c.spread / 8);
      const std::int32_t x = c.origin_x + uni(0, c.spread - w), y = c.origin_y + uni(0, c.spread - h);
      if (roll == 99) {
        list.push_back({true, {x + w, y, x, y + h}});
        continue;
      }
      list.push_back({true, {x, y, x + w, y + h}});
      if (roll < 40) list.push_back({true, {x, y - uni(0, 5), x + w, y + h - uni(0, 5)}});
      // A column one pixel wide below it, touching (nothing wasted) or one
      // pixel apart (one pixel wasted).
      if (roll >= 40 && roll < 50) {
        list.push_back({true, {x, y + h + uni(0, 1), x + 1, y + h + 3}});
        list.push_back({true, {x, y + h + 4 + uni(0, 1), x + 1, y + h + 9}});
      }
    }
    expect_as_literal(list, view);
  }
}

}  // namespace
}  // namespace pictures
