// Change list of the screen picture: what is kept, the 95 % join, the two
// pages and their scroll, retrieval, and lists that overflow.
#include "pictures/u_chlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace pictures {
namespace {

using world::TRect;

std::vector<TRect> deliver() {
  std::vector<TRect> out;
  TRect r;
  // chlist_opt has to come first, as it prepares the list that chlist_get hands out; chlist_end
  // closes the retrieval, so one call of this helper stands for one complete delivery of a frame.
  chlist_opt();
  while (chlist_get(r)) out.push_back(r);
  chlist_end();
  return out;
}

// A screen of 640 x 480 after start-up's full picture was delivered.
class ChangeList : public ::testing::Test {
 protected:
  void SetUp() override {
    chlist_startup();
    chlist_init(640, 480);
    // Right after chlist_startup the first delivery is the full picture. Taking it here and
    // turning the page leaves the tests with an empty start, because this full picture is not
    // carried into the next frame.
    EXPECT_EQ(deliver(), (std::vector<TRect>{{0, 0, 640, 480}}));
    chlist_newpage();
  }
  void TearDown() override { chlist_startup(); }
};

TEST(ChangeListStart, FirstRetrievalIsTheWholeScreen) {
  chlist_startup();
  chlist_init(800, 600);
  chlist_add({5, 5, 10, 10});
  TRect r;
  chlist_opt();
  EXPECT_TRUE(chlist_get(r));
  EXPECT_EQ(r, (TRect{0, 0, 800, 600}));
  EXPECT_FALSE(chlist_get(r));
  chlist_end();
  chlist_startup();
}

TEST_F(ChangeList, RectanglesTouchingTheScreenAreKept) {
  // Edges count as touching: a Right of 0 or a Left of 640 is kept though it covers no screen
  // pixel, while -1 and 641 are dropped. The four kept rectangles are too far apart to join, so
  // each raises the count by one.
  struct Case {
    TRect r;
    bool kept;
  } cases[] = {
      {{-10, 0, 0, 10}, true},  {{-10, 0, -1, 10}, false}, {{640, 0, 650, 10}, true},
      {{641, 0, 650, 10}, false}, {{0, -5, 10, 0}, true},  {{0, -5, 10, -1}, false},
      {{0, 480, 10, 490}, true}, {{0, 481, 10, 490}, false},
  };
  for (const Case& c : cases) {
    const std::int32_t before = u_chlist::list_count[u_chlist::page][0];
    chlist_add(c.r);
    EXPECT_EQ(u_chlist::list_count[u_chlist::page][0], before + (c.kept ? 1 : 0))
        << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
  }
}

TEST_F(ChangeList, RectanglesJoinWhenTheyFillNinetyFivePercent) {
  // Two rectangles join when their areas together reach 95 % of the rectangle around both. In the
  // third case 2000 + 1020 = 3020 pixels stand against 95 % of 102 x 30, which is 2907, so the
  // wider strip still joins.
  struct Case {
    std::vector<TRect> in, out;
  } cases[] = {
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {{{0, 0, 10, 10}, {12, 0, 22, 10}}, {{0, 0, 10, 10}, {12, 0, 22, 10}}},  // 200 < 209
      {{{0, 0, 100, 10}, {0, 10, 100, 20}, {0, 20, 102, 30}}, {{0, 0, 102, 30}}},
      // Only the first entry that joins takes it; nothing cascades.
      {{{0, 0, 10, 10}, {20, 0, 30, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}, {20, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    chlist_newpage();
    chlist_newpage();  // nothing carried over
    for (const TRect& r : c.in) chlist_add(r);
    const std::int32_t n = u_chlist::list_count[u_chlist::page][0];
    ASSERT_EQ(n, std::int32_t(c.out.size()));
    for (std::int32_t i = 0; i < n; ++i) EXPECT_EQ(u_chlist::list[u_chlist::page][0][i].rect, c.out[i]) << i;
  }
}

TEST_F(ChangeList, PagesCarryTheFrameBeforeShiftedByTheScroll) {
  chlist_add({0, 0, 10, 10});
  chlist_scroll(0, 8);
  std::int32_t x = 0, y = 0;
  EXPECT_TRUE(chlist_getscroll(x, y));
  EXPECT_EQ(y, 8);
  chlist_newpage();
  chlist_scroll(0, 4);
  chlist_add({100, 100, 110, 110});
  EXPECT_TRUE(chlist_getscroll(x, y));
  EXPECT_EQ(x, 0);
  // The sum of both frames, 8 + 4, because the page now drawn last showed the picture before
  // either scroll.
  EXPECT_EQ(y, 12);
  // The carried rectangle follows this frame's scroll alone: its top goes from 0 to 4, not 12. The
  // current frame's own entries come first.
  EXPECT_EQ(deliver(), (std::vector<TRect>{{100, 100, 110, 110}, {0, 4, 10, 14}}));
  // The next frame without a scroll carries only the last frame's list.
  chlist_newpage();
  EXPECT_TRUE(chlist_getscroll(x, y));
  EXPECT_EQ(y, 4);
  EXPECT_EQ(deliver(), (std::vector<TRect>{{100, 100, 110, 110}}));
  chlist_newpage();
  EXPECT_FALSE(chlist_getscroll(x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(deliver(), (std::vector<TRect>{}));
}

TEST_F(ChangeList, RetrievalDeliversEachOnceAndInitKeepsThePage) {
  chlist_add({0, 0, 10, 10});
  chlist_add({50, 50, 60, 60});
  chlist_opt();
  TRect r;
  ASSERT_TRUE(chlist_get(r));
  EXPECT_EQ(r, (TRect{0, 0, 10, 10}));
  ASSERT_TRUE(chlist_get(r));
  EXPECT_EQ(r, (TRect{50, 50, 60, 60}));
  EXPECT_FALSE(chlist_get(r));
  EXPECT_EQ(u_chlist::opt_count, 0);
  EXPECT_FALSE(chlist_get(r));
  chlist_end();

  const std::int32_t page = u_chlist::page;
  // Unlike chlist_startup, a new size does not order a full picture; it empties the list and
  // leaves the page number as it was.
  chlist_init(320, 200);
  EXPECT_EQ(u_chlist::page, page);
  EXPECT_EQ(u_chlist::list_count[page][0], 0);
  EXPECT_EQ(deliver(), (std::vector<TRect>{}));
  chlist_add({321, 0, 330, 10});  // off the new screen
  EXPECT_EQ(u_chlist::list_count[page][0], 0);
}

// 1 x 1 rectangles three pixels apart never join.
TRect dot(std::int32_t i) { return {3 * (i % 200), 3 * (i / 200), 3 * (i % 200) + 1, 3 * (i / 200) + 1}; }

TEST_F(ChangeList, AFullListTurnsIntoAFullRedrawOnBothPages) {
  for (std::int32_t i = 0; i < cmax + 5; ++i) chlist_add(dot(i));
  EXPECT_EQ(u_chlist::list_count[u_chlist::page][0], cmax);
  EXPECT_EQ(deliver(), (std::vector<TRect>{{0, 0, 640, 480}}));
  // The other page last saw the frame before the overflowing one.
  chlist_newpage();
  chlist_add({0, 0, 5, 5});
  EXPECT_EQ(deliver(), (std::vector<TRect>{{0, 0, 640, 480}}));
  chlist_newpage();
  // The overflow has now reached both pages, so the third frame is back to its own rectangle and
  // the one carried from the frame before.
  chlist_add({7, 7, 9, 9});
  EXPECT_EQ(deliver(), (std::vector<TRect>{{7, 7, 9, 9}, {0, 0, 5, 5}}));
}

TEST_F(ChangeList, AnOptimisedListThatOverflowsIsAFullRedraw) {
  for (std::int32_t i = 0; i < 1500; ++i) chlist_add(dot(i));
  EXPECT_EQ(deliver().size(), 1500u);
  chlist_newpage();
  // Neither frame overflows by itself; the 1500 dots here plus the 1500 carried over are more than
  // the joined list takes, and none of them can merge.
  for (std::int32_t i = 1500; i < 3000; ++i) chlist_add(dot(i));
  EXPECT_EQ(deliver(), (std::vector<TRect>{{0, 0, 640, 480}}));
  // A list that merges fits again.
  chlist_newpage();
  chlist_add({0, 0, 640, 480});
  EXPECT_EQ(deliver(), (std::vector<TRect>{{0, 0, 640, 480}}));
}

}  // namespace
}  // namespace pictures
