// The sector grid: hex lists and owners, the fog-change queue, fog classes
// and the hex under a point.
#include "drawing/u_sectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "testing/archives.h"
#include "testing/files.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/hexpick.h"
#include "world/u_map.h"

namespace drawing {
namespace {

using namespace u_sectors;

// Base of all the grid tests. The world member is built before SetUp runs and destroyed after
// TearDown, so there is a map whenever the grid is opened or closed.
class Sectors : public ::testing::Test {
 protected:
  void SetUp() override {
    // sectors_init fails its check while a grid exists, so an earlier one is closed first. Closing
    // when there is none does nothing.
    sectors_close();
    // Some relief, so that hex rectangles reach into neighbouring sectors.
    for (std::int32_t ny = world::map->nminy; ny <= world::map->nmaxy; ++ny)
      for (std::int32_t nx = world::map->nminx[ny]; nx <= world::map->nmaxx[ny]; ++nx)
        world::nodes[ny][nx].vyska = std::uint8_t((nx * 7 + ny * 13) % 23);
    // Has to follow the heights: the hex lists are made from them here and do not follow a later
    // change.
    sectors_init();
  }
  void TearDown() override {
    sectors_close();
    // The overflow test lowers the capacity to 2. Putting it back here also covers a test that
    // stopped at a failed ASSERT.
    changelist_capacity = kMaxChangedSectors;
  }
  // Every queued sector, in queue order.
  static std::vector<std::pair<std::int32_t, std::int32_t>> queued() {
    std::vector<std::pair<std::int32_t, std::int32_t>> q;
    // Only the first changecount_visible entries of the list belong to the queue; what lies beyond
    // them is not read.
    for (std::int32_t i = 0; i < changecount_visible; ++i)
      q.emplace_back(changelist_visible[std::size_t(i)].x, changelist_visible[std::size_t(i)].y);
    return q;
  }
  // Empties the queue by taking sectors until the call returns false. The rectangles and fog bits
  // are thrown away.
  static void drain() {
    TRect r;
    std::uint8_t fog = 0;
    bool full = false;
    while (sectors_get_ground_to_draw(r, fog, full)) {
    }
  }
  zarn_testing::TestWorld w_{{.width = 30, .height = 24, .seed = 3, .movement = false, .running = false}};
};

TEST_F(Sectors, GridCoversTheMapRectangleRoundedUp) {
  const world::TRect& m = world::map->maprect;
  EXPECT_EQ(sec_x, m.Left);
  EXPECT_EQ(sec_y, m.Top);
  // Adding 55 before dividing by 56 rounds the column count up, so a partly covered last column
  // still gets its sector. Rows do the same with 47 and 48.
  EXPECT_EQ(sec_dx, (m.Right - m.Left + 55) / 56);
  EXPECT_EQ(sec_dy, (m.Bottom - m.Top + 47) / 48);
  const tsector& s = sector_at(2, 3);
  // Column 2 starts 2 * 56 = 112 right of the map's edge, row 3 starts 3 * 48 = 144 below its top,
  // and each sector is 56 by 48.
  EXPECT_EQ(s.rect, (TRect{m.Left + 112, m.Top + 144, m.Left + 168, m.Top + 192}));
  // Height an exact multiple of 48, then one pixel more.
  sectors_close();
  world::map->maprect = {0, 0, 560, 480};
  sectors_init();
  EXPECT_EQ(sec_dx, 10);
  EXPECT_EQ(sec_dy, 10);
  sectors_close();
  world::map->maprect = {0, 0, 561, 481};
  sectors_init();
  // One pixel more adds a column: (561 + 55) / 56 = 11, where 560 gave 615 / 56 = 10.
  EXPECT_EQ(sec_dx, 11);
  EXPECT_EQ(sec_dy, 11);
}

TEST_F(Sectors, ListsAreThePicksListsAndOwnersAreNeighbours) {
  // A set, because a hex on a sector edge stands in several lists and should be looked at once
  // below.
  std::set<std::pair<std::int32_t, std::int32_t>> listed;
  for (std::int32_t row = 0; row < sec_dy; ++row)
    for (std::int32_t column = 0; column < sec_dx; ++column) {
      const tsector& s = sector_at(column, row);
      const std::vector<world::THexPos> pick = world::sector_hexes(column, row);
      // The order of the list counts too, as the loop compares entry by entry. A wrong length
      // stops the test before the loop could index past hexlist.
      ASSERT_EQ(s.hexs(), std::int32_t(pick.size())) << column << "," << row;
      for (std::size_t i = 0; i < pick.size(); ++i) {
        EXPECT_EQ(s.hexlist[i].x, pick[i].x);
        EXPECT_EQ(s.hexlist[i].y, pick[i].y);
        listed.emplace(pick[i].x, pick[i].y);
      }
      if (s.hexs() == 0) {
        EXPECT_EQ(s.fogstatus, 0);
        EXPECT_TRUE(s.hexlist.empty());
      }
    }
  // Every listed hex: its owner lists it, and the sectors its bits name are
  // exactly the other sectors listing it.
  for (const auto& [x, y] : listed) {
    const world::thex& h = world::hexes[y][x];
    // Found by searching every sector's list, without using the owner or the bits, so it can serve
    // as the measure for both.
    std::set<std::pair<std::int32_t, std::int32_t>> showing;
    for (std::int32_t row = 0; row < sec_dy; ++row)
      for (std::int32_t column = 0; column < sec_dx; ++column) {
        const tsector& s = sector_at(column, row);
        if (std::any_of(s.hexlist.begin(), s.hexlist.end(), [&](const tsectorhex& p) { return p.x == x && p.y == y; }))
          showing.emplace(column, row);
      }
    ASSERT_TRUE(showing.count({h.sec_x, h.sec_y})) << x << "," << y;
    std::set<std::pair<std::int32_t, std::int32_t>> named = {{h.sec_x, h.sec_y}};
    // Column and row steps for bits 0 to 7: the row above from left to right, then left and right,
    // then the row below. With sec_others = 0x12, bits 1 and 4 name the sector above and the one
    // to the right.
    const std::int32_t dc[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int b = 0; b < 8; ++b)
      if (h.sec_others & (1 << b)) named.emplace(h.sec_x + dc[b], h.sec_y + dr[b]);
    // Equality works both ways: a bit for a sector that does not list the hex fails, and so does a
    // listing sector without a bit.
    EXPECT_EQ(named, showing) << x << "," << y;
  }
}

TEST_F(Sectors, TallHexMovesItsOwnerToAFarSector) {
  // A raised top corner stretches hex (12, 10) over several sector rows:
  // each later sector two rows from the owner takes the hex over.
  world::nodes[10 + 12 + 1 - 1][2 * 12 - 10 + 1].vyska = 200;
  // The grid from SetUp still holds lists made with the old height, so it is built anew.
  sectors_close();
  sectors_init();
  // Start values outside any grid here. If no sector listed the hex, the span would be -1 - 1000
  // and the ASSERT below would stop the test.
  std::int32_t min_c = 1000, min_r = 1000, max_r = -1;
  for (std::int32_t row = 0; row < sec_dy; ++row)
    for (std::int32_t column = 0; column < sec_dx; ++column)
      for (const tsectorhex& p : sector_at(column, row).hexlist)
        if (p.x == 12 && p.y == 10) {
          min_c = std::min(min_c, column);
          min_r = std::min(min_r, row);
          max_r = std::max(max_r, row);
        }
  // With at least four rows the owner must have moved down at least once, which the next checks
  // rely on.
  ASSERT_GE(max_r - min_r, 3);
  const world::thex& h = world::hexes[10][12];
  EXPECT_EQ(h.sec_x, min_c);
  // The owner moves in steps of two rows: a span of 3 gives min_r + 2, spans of 4 and 5 give min_r
  // + 4.
  EXPECT_EQ(h.sec_y, min_r + 2 * ((max_r - min_r) / 2));
  // Mask 7 keeps bits 0 to 2, the three sectors of the row above the owner.
  EXPECT_EQ(h.sec_others & 7, 0) << "the row above is not the owner's neighbour any more";
}

TEST_F(Sectors, FogChangeQueuesEachShowingSectorOnce) {
  const world::thex& h = world::hexes[10][12];
  // One for the owner, plus one for each set neighbour bit.
  std::int32_t expected = 1;
  for (int b = 0; b < 8; ++b) expected += (h.sec_others >> b) & 1;
  // Bit 0x80 asks for the redraw and is not stored: draw_fog ends up as 1, not 0x81.
  sectors_set_zobrfog(12, 10, 0x80 | 1);
  EXPECT_EQ(changecount_visible, expected);
  EXPECT_EQ(queued().front(), std::make_pair(std::int32_t(h.sec_x), std::int32_t(h.sec_y)));
  EXPECT_EQ(h.draw_fog, 1);
  // Again, and a neighbour hex of the same owner: nothing more queued.
  sectors_set_zobrfog(12, 10, 0x80 | 2);
  // The fog differs this time, but the hex's sectors are already flagged as queued, so the count
  // stays.
  EXPECT_EQ(changecount_visible, expected);
  const auto q = queued();
  // A set drops duplicates, so equal sizes mean that no sector occurs twice.
  EXPECT_EQ(std::set(q.begin(), q.end()).size(), q.size()) << "a sector queued twice";
  for (const auto& [c, r] : q) EXPECT_TRUE(sector_at(c, r).in_changelist && sector_at(c, r).hexchange);

  // Taken last in, first out, flags cleared, fog refreshed.
  TRect r;
  std::uint8_t fog = 0;
  // Starts as true so that the EXPECT_FALSE below proves that the call writes it.
  bool full = true;
  ASSERT_TRUE(sectors_get_ground_to_draw(r, fog, full));
  // q was copied before the call took a sector, so its last entry still names the one just handed
  // out.
  const tsector& last = sector_at(q.back().first, q.back().second);
  EXPECT_EQ(r, last.rect);
  EXPECT_FALSE(full);
  EXPECT_FALSE(last.in_changelist || last.hexchange);
  EXPECT_EQ(fog & 2, 2) << "the changed hex's fog is in its sector's bits";
  EXPECT_EQ(fog & 0x80, 0);
  drain();
  EXPECT_FALSE(sectors_get_ground_to_draw(r, fog, full));
  // Queued again after the redraw.
  sectors_set_zobrfog(12, 10, 0x80 | 1);
  // Taking a sector clears its flags. Without that it would count as queued for good and this
  // change would never be drawn.
  EXPECT_EQ(changecount_visible, expected);
}

TEST_F(Sectors, FogWithoutChangeBitIsStoredButQueuesNothing) {
  sectors_set_zobrfog(7, 6, 4);
  EXPECT_EQ(world::hexes[6][7].draw_fog, 4);
  EXPECT_EQ(changecount_visible, 0);
}

TEST_F(Sectors, FogClassesOfTheDisplayedFog) {
  struct Case {
    std::uint8_t draw_fog;
    std::int32_t cls;
  } const cases[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {0, 2}, {3, 2}, {6, 2}, {1 | 8, 2}, {32, 2}};
  for (const Case& c : cases) {
    sectors_set_zobrfog(9, 9, 0x80 | c.draw_fog);
    EXPECT_EQ(sectors_get_zobrfog_old(9, 9), c.cls) << int(c.draw_fog);
  }
  // Visible, seen and unexplored hexes side by side, and the sector bits.
  drain();
  sectors_set_zobrfog(9, 9, 0x81);
  sectors_set_zobrfog(10, 9, 0x82);
  sectors_set_zobrfog(11, 9, 0x84);
  EXPECT_EQ(sectors_get_zobrfog_old(9, 9), 0);
  EXPECT_EQ(sectors_get_zobrfog_old(10, 9), 1);
  EXPECT_EQ(sectors_get_zobrfog_old(11, 9), 2);
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(10, 9, px, py);
  // An 80 by 40 rectangle around the middle hex, large enough to meet the sectors showing all
  // three fogs. Their bits 1, 2 and 4 join to 7.
  const std::uint8_t bits = sectors_get_rect_type({px - 40, py - 20, px + 40, py + 20});
  EXPECT_EQ(bits & 7, 7);
  // The hex type is changed first and the grid rebuilt after it, so that the new sectors are made
  // with the border hex.
  world::hexes[9][10].typ = 4;
  sectors_close();
  sectors_init();
  EXPECT_EQ(sectors_get_rect_type({px - 2, py - 2, px + 2, py + 2}) & 16, 16) << "a border hex adds 16";
}

TEST_F(Sectors, PointTypeAndPointsNearTheGrid) {
  EXPECT_TRUE(is_point_in_any_sector(sec_x, sec_y));
  // Less than a sector left of and above the grid: still column and row 0.
  EXPECT_TRUE(is_point_in_any_sector(sec_x - 55, sec_y - 47));
  // The first pixel past the last column. The right and lower limits do not belong to the grid.
  EXPECT_FALSE(is_point_in_any_sector(sec_x + 56 * sec_dx, sec_y));
  EXPECT_FALSE(is_point_in_any_sector(sec_x, sec_y + 48 * sec_dy));
  // Only sector (0, 0) gets this mark, so the 2 returned for a point right of the grid must come
  // from it. The 0x80 is not part of the answer.
  sector_at(0, 0).fogstatus = 0x80 | 2;
  EXPECT_EQ(sectors_get_point_type(sec_x + 56 * sec_dx + 5, sec_y), 2) << "off the grid counts as (0, 0)";
  sectors_close();
  EXPECT_THROW(sectors_get_point_type(0, 0), foundation::Exception);
  // The switch is global and has to be set back, or later tests that expect an exception would see
  // none.
  foundation::assertions_enabled = false;
  EXPECT_EQ(sectors_get_point_type(0, 0), 4);
  foundation::assertions_enabled = true;
}

TEST_F(Sectors, HexUnderAPointIsThePick) {
  // Across the map: the pick's hex lies in the grid's list of the point's
  // sector and no listed hex is nearer.
  std::int32_t found = 0;
  // Steps of 7 and 11 share no factor with 48 and 56, so the points fall on changing places inside
  // the sectors. Starting 20 pixels outside also tries negative offsets.
  for (std::int32_t y = sec_y - 20; y < sec_y + 48 * sec_dy; y += 7)
    for (std::int32_t x = sec_x - 20; x < sec_x + 56 * sec_dx; x += 11) {
      // -5 is neither a hex nor the -1 that stands for no hex, so a result that was not written
      // shows up.
      std::int32_t hx = -5, hy = -5, node = 0;
      world::find_hex_and_node(x, y, hx, hy, node);
      std::int32_t sx = -5, sy = -5;
      const bool hit = sectors_find_hex(x, y, sx, sy);
      if (!hit) {
        EXPECT_EQ(hx, -1) << x << "," << y;
        continue;
      }
      ++found;
      EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(hx, hy)) << x << "," << y;
      const tsector& s = sector_at((x - sec_x) / 56, (y - sec_y) / 48);
      // -1 means no distance yet; a real squared distance cannot be negative.
      std::int64_t best = -1;
      for (const tsectorhex& p : s.hexlist) {
        std::int32_t cx = 0, cy = 0;
        world::hex_coordinates(p.x, p.y, cx, cy);
        const std::int64_t d = std::int64_t(cx - x) * (cx - x) + std::int64_t(cy - y) * (cy - y);
        if (best < 0 || d < best) best = d;
      }
      std::int32_t cx = 0, cy = 0;
      world::hex_coordinates(hx, hy, cx, cy);
      // Compares distances, not hexes, so a tie between two equally near hexes passes.
      EXPECT_EQ(std::int64_t(cx - x) * (cx - x) + std::int64_t(cy - y) * (cy - y), best);
    }
  // Guards against a run in which nearly every point misses and the checks on hits are hardly
  // reached.
  EXPECT_GT(found, 100);
}

TEST_F(Sectors, QueueOverflowIsLoggedAndChecked) {
  // Three hexes each shown by one sector, of three different sectors.
  std::vector<world::THexPos> lone;
  std::set<std::pair<std::int32_t, std::int32_t>> owners;
  for (std::int32_t y = 2; y < 22 && lone.size() < 3; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y] && lone.size() < 3; ++x) {
      const world::thex& h = world::hexes[y][x];
      // emplace stands last so that only a hex passing the other tests claims its owner. Its
      // second is false for an owner already taken, which keeps the three sectors different.
      if (h.sec_x >= 0 && h.sec_others == 0 && owners.emplace(h.sec_x, h.sec_y).second) lone.push_back({x, y});
    }
  ASSERT_EQ(lone.size(), 3u);
  zarn_testing::ScopedGameDir dir("zarn_sectors_");
  foundation::PDebugInit({});
  foundation::UseLogsInFinal = true;
  // The log is read further down while logging is still open, so its lines must already be in the
  // file.
  foundation::ForceFlush = true;
  changelist_capacity = 2;
  sectors_set_zobrfog(lone[0].x, lone[0].y, 0x81);
  sectors_set_zobrfog(lone[1].x, lone[1].y, 0x81);
  EXPECT_THROW(sectors_set_zobrfog(lone[2].x, lone[2].y, 0x81), foundation::Exception);
  // The refused sector did not enter the list, and the two queued before it stay.
  EXPECT_EQ(changecount_visible, 2);
  // Without checks the sector is left out and drawing goes on.
  foundation::assertions_enabled = false;
  // Another fog value than in the refused call, so the 2 read back below can only come from this
  // one.
  sectors_set_zobrfog(lone[2].x, lone[2].y, 0x82);
  foundation::assertions_enabled = true;
  EXPECT_EQ(changecount_visible, 2);
  EXPECT_EQ(world::hexes[lone[2].y][lone[2].x].draw_fog, 2);
  foundation::ForceFlush = false;
  foundation::UseLogsInFinal = false;
  const std::string log =
      zarn_testing::read_file(dir.path() / "debug" / ("LOG_" + foundation::ComputerName() + "_grerror.txt"));
  // The 2 in the message is the lowered capacity. The search text ends before the sector's
  // position, which is left open.
  EXPECT_NE(log.find("Sectors: more than 2 sectors to redraw, sector "), std::string::npos) << log;
  foundation::PDebugDone();
}

TEST_F(Sectors, InvalidHexOrNoGridFailsTheCheck) {
  EXPECT_THROW(sectors_set_zobrfog(-1, 3, 0x81), foundation::Exception);
  EXPECT_THROW(sectors_get_zobrfog_old(500, 3), foundation::Exception);
  EXPECT_THROW(sectors_distribute_hex_change(2, 399), foundation::Exception);
  EXPECT_THROW(sectors_init(), foundation::Exception) << "a grid exists";
  tfogmask mask;
  EXPECT_THROW(sectors_createrectmask(world::nilrect, mask), foundation::Exception);
  EXPECT_THROW(sectors_createrectmask(world::blankrect, mask), foundation::Exception);
  foundation::assertions_enabled = false;
  sectors_set_zobrfog(-1, 3, 0x81);
  // An invalid hex gets the same class 2 as an unclear fog value.
  EXPECT_EQ(sectors_get_zobrfog_old(500, 3), 2);
  EXPECT_EQ(changecount_visible, 0);
  sectors_close();
  sectors_set_zobrfog(4, 4, 0x81);  // no grid: stored, nothing queued
  EXPECT_EQ(world::hexes[4][4].draw_fog, 1);
  foundation::assertions_enabled = true;
  // The same call that just passed quietly throws once the checks are on again.
  EXPECT_THROW(sectors_set_zobrfog(4, 4, 0x81), foundation::Exception);
}

TEST_F(Sectors, MaskStartsUnexploredAndOnlyGrows) {
  tfogmask mask;
  sectors_createrectmask({10, 20, 30, 30}, mask);
  EXPECT_EQ(mask.rect, (TRect{10, 20, 30, 30}));
  // 20 wide and 10 high at one byte a pixel.
  ASSERT_EQ(mask.data_size(), 200u);
  EXPECT_TRUE(std::all_of(mask.data.begin(), mask.data.end(), [](std::uint8_t b) { return b == 2; }));
  const std::uint8_t* buffer = mask.data.data();
  // Spoils one byte, so the check below shows that a reused buffer is filled again and not just
  // handed back.
  mask.data[0] = 0;
  sectors_createrectmask({0, 0, 5, 5}, mask);
  EXPECT_EQ(mask.data.data(), buffer) << "a smaller mask reuses the buffer";
  EXPECT_EQ(mask.data[0], 2);
  sectors_createrectmask({0, 0, 50, 50}, mask);
  // 50 * 50 no longer fits the 200 bytes of the first mask, so the buffer has to grow.
  EXPECT_EQ(mask.data_size(), 2500u);
}

}  // namespace
}  // namespace drawing
