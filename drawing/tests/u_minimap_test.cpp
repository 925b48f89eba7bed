// The minimap: the scale a map gets, the pixels each scale writes, the
// colours of units, the pacing of its redraws under a clock that stands
// still, clicks and conversions, and golden pictures of a generated map at
// every scale.
//
//   ZARN_UPDATE_GOLDEN=1 build/debug/tests/drawing_tests --gtest_filter=MinimapGolden*
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/u_minimap.h"
#include "drawing/u_minimap_overlays.h"
#include "foundation/timesource.h"
#include "simulation/gameengine.h"
#include "simulation/uwounds_attacks.h"
#include "testing/golden_image.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"

namespace drawing {
namespace {

namespace mm = u_minimap;
using Pixels = std::set<std::pair<std::int32_t, std::int32_t>>;

// Every channel is non-zero, and the colour differs from the side and ground colours the fixture
// sets, so a pixel of it can only come from the call under test.
constexpr std::uint32_t kInk = mm::rgb(10, 20, 30);

// The pixels of the drawing buffer that hold something.
Pixels drawn_pixels() {
  // A pixel counts as drawn when its whole 32-bit value is non-zero, so a hex painted with the
  // value 0 looks the same here as one never touched. Tests that rely on this set call clear()
  // first.
  Pixels out;
  for (std::int32_t y = 0; y < mm::kLayerH; ++y)
    for (std::int32_t x = 0; x < mm::kLayerW; ++x)
      if (mm::LayerMinimap32[std::size_t(y) * mm::kLayerW + std::size_t(x)] != 0) out.insert({x, y});
  return out;
}

// The top byte is masked off so that results compare directly with mm::rgb values. There is no
// bounds check: x and y must lie inside kLayerW by kLayerH, since a negative value would wrap in
// the cast to size_t.
std::uint32_t pixel_at(std::int32_t x, std::int32_t y) {
  return mm::LayerMinimap32[std::size_t(y) * mm::kLayerW + std::size_t(x)] & 0xFFFFFF;
}

// The reference pixel of a hex as drawn now.
std::uint32_t hex_pixel(std::int32_t x, std::int32_t y) {
  std::int32_t px = 0, py = 0;
  Hex_to_minimap_pixel(x, y, px, py);
  return pixel_at(px, py);
}

// A map of the test's size with the minimap set up for it under a clock
// the test moves; the fog is off unless a test turns it on.
class Minimap : public ::testing::Test {
 protected:
  // The default of 24 by 13 is the size the pixel tables below are worked out for. Larger maps
  // come from derived fixtures that pass their own size.
  explicit Minimap(std::int32_t width = 24, std::int32_t height = 13)
      : w_({.width = width, .height = height, .seed = 3, .movement = false, .running = false}) {
    // The clock is installed before init_minimap32 and reset_minimap32 run, so the time they and
    // later redraws see moves only when a test moves it.
    foundation::SetGameTimeSource(&clock_);
    world::druh_fogu = 2;
    world::ktery_hrac = 1;
    world::ktery_fog = 1;
    // Side s gets red 20 * s with green 200, and ground t gets red 30 * t with green 90, so no two
    // of them share a colour: side 2 is (40, 200, 40) and ground 2 is (60, 90, 60). Both tables
    // are filled before the minimap is set up.
    for (int s = 0; s <= 8; ++s) world::defsides.sides[s].minimap_color = std::int32_t(mm::rgb(20 * s, 200, 40));
    for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = std::int32_t(mm::rgb(30 * t, 90, 60));
    init_minimap32();
    reset_minimap32();
  }
  // The minimap and the world tables are globals shared by all tests of the process, so whatever
  // the constructor or a test body changed is put back here.
  ~Minimap() override {
    close_minimap32();
    mm::MiniMap32.clear();
    // A width and height of -1 together with an empty MiniMap32 stand for "no picture copied yet",
    // the state AnEmptyRectangleCopiesNothingAndConvertsToOrigins expects to find.
    mm::MiniMap32LW = mm::MiniMap32LH = -1;
    mm::MinimapGameMouse = nullptr;
    world::defsides = {};
    world::defgrounds = {};
    world::druh_fogu = 2;
    world::mvr = {};
    // The global pointer is dropped in the destructor body, while clock_ still exists; the members
    // are destroyed only afterwards.
    foundation::SetGameTimeSource(nullptr);
  }
  // Zeroes the pixels only. The drawn rectangle actrect32, the scale and the redraw times stay as
  // they were, so a test can draw the whole map, clear, and look at what one further call paints.
  static void clear() { std::fill(mm::LayerMinimap32.begin(), mm::LayerMinimap32.end(), 0u); }

  // Declared before w_, so it is built first and outlives the test world.
  foundation::TManualTimeSource clock_{50000};
  zarn_testing::TestWorld w_;
};

TEST(MinimapScale, TheLargerSideOfTheMapChoosesIt) {
  struct Case {
    std::int32_t width, height, scale;
  };
  // The limits all equal 800 div scale: the table gives the largest scale for which the larger
  // side times the scale stays within 800, capped at 8. For 114 hexes 114 * 7 = 798 still fits
  // scale 7, while 115 * 7 = 805 does not, so 115 falls to 6. The rows 20 x 90 and 50 x 400 have
  // the height as the larger side.
  const Case cases[] = {{100, 100, 8}, {20, 90, 8},  {101, 40, 7},  {114, 40, 7}, {115, 40, 6}, {133, 40, 6},
                        {134, 40, 5}, {160, 40, 5}, {161, 40, 4},  {200, 40, 4}, {201, 40, 3}, {266, 40, 3},
                        {267, 40, 2}, {400, 40, 2}, {50, 400, 2},  {401, 40, 1}, {521, 1, 1}};
  foundation::TManualTimeSource clock(1000);
  foundation::SetGameTimeSource(&clock);
  for (const Case& c : cases) {
    zarn_testing::TestWorld w({.width = c.width, .height = c.height, .movement = false, .running = false});
    init_minimap32();
    reset_minimap32();
    EXPECT_EQ(mm::minimap_scale, c.scale) << c.width << " x " << c.height;
    EXPECT_EQ(mm::map_dx, c.width);
    EXPECT_EQ(mm::map_dy, c.height);
    // Closed inside the loop so that the next map starts its own init and reset, and before this
    // round's world is destroyed.
    close_minimap32();
  }
  foundation::SetGameTimeSource(nullptr);
}

// Hex (x, y) has s = d = x - (y + 1) div 2 on these maps: 24 hexes a row,
// 13 rows, the last row (12) even.
TEST_F(Minimap, EachScaleWritesItsPixelPattern) {
  struct Case {
    // d is the column counted from the left end of row y. Scale 1 keeps even d and even rows and
    // halves both, so (4, 2) lands on (2, 1). Scale 3 drops each column and row divisible by 4 and
    // closes the gaps: d = 5, y = 6 becomes (5 - 5 div 4, 6 - 6 div 4) = (4, 5).
    std::int32_t scale, d, y;
    Pixels pixels;
  };
  // Scales 4 and 5 write one pixel at (d, y). Scale 8 writes a 2 x 2 block at (2d, 2y), shifted
  // one pixel right in odd rows: d = 3, y = 3 starts at (7, 6). At the right end, d = 23 in an odd
  // row starts at column 47 and its second column would leave the 48-pixel width, so one column
  // remains. The first hex of an odd row also fills column 0, which the shift would leave empty.
  const std::vector<Case> cases = {
      {1, 4, 2, {{2, 1}}},
      {2, 3, 2, {}},  // s odd: skipped
      {1, 4, 3, {}},  // y odd: skipped
      {3, 1, 1, {{1, 1}}},
      {3, 4, 1, {}},  // s mod 4 = 0
      {3, 5, 4, {}},  // y mod 4 = 0
      {3, 5, 6, {{4, 5}}},
      {4, 7, 3, {{7, 3}}},
      {5, 0, 0, {{0, 0}}},
      {6, 0, 2, {{0, 3}, {0, 4}}},
      {6, 1, 2, {{1, 3}, {2, 3}}},
      {6, 2, 2, {{3, 3}, {3, 4}}},
      {7, 23, 2, {{34, 3}, {35, 3}, {35, 4}}},  // l = 3, last
      {6, 0, 12, {{0, 18}}},                    // bottom row
      {6, 20, 12, {{30, 18}}},                  // bottom row, l = 0, not last
      {6, 0, 3, {{1, 4}, {1, 5}, {0, 5}}},      // odd row, first
      {6, 5, 3, {{8, 4}, {8, 5}, {9, 5}}},
      {7, 6, 3, {{10, 4}, {10, 5}}},
      {7, 7, 3, {{11, 5}, {12, 5}}},
      {7, 23, 3, {{35, 5}}},  // l = 3, last
      {8, 3, 2, {{6, 4}, {7, 4}, {6, 5}, {7, 5}}},
      {8, 3, 3, {{7, 6}, {7, 7}, {8, 6}, {8, 7}}},
      {8, 23, 3, {{47, 6}, {47, 7}}},                            // odd row, last
      {8, 0, 3, {{1, 6}, {1, 7}, {2, 6}, {2, 7}, {0, 6}, {0, 7}}},  // odd row, first
  };
  for (const Case& c : cases) {
    clear();
    // The scale is set by hand, because a map of this size gets scale 8 from init and reset.
    mm::minimap_scale = c.scale;
    // Turns the column d back into the map's x: d = 5 in row 6 is x = 5 + 7 div 2 = 8.
    set_minimap_pixel(c.d + (c.y + 1) / 2, c.y, kInk);
    EXPECT_EQ(drawn_pixels(), c.pixels) << "scale " << c.scale << ", d " << c.d << ", row " << c.y;
  }
}

TEST_F(Minimap, AUnitIsDrawnOnAHexItsScaleSkips) {
  mm::minimap_scale = 1;
  world::TKQHuman* h = w_.human(2, 4 + 1, 3, 1, 0, false);  // s = 3, row 3: both odd
  ASSERT_EQ(world::unit_at(5, 3), h);
  // The colour passed in is 0, yet the side's colour is expected, so the unit found on the hex
  // overrides both the argument and the skipping of odd columns and rows. The pixel is (3 div 2, 3
  // div 2) = (1, 1).
  set_minimap_pixel(5, 3, 0);
  EXPECT_EQ(drawn_pixels(), (Pixels{{1, 1}}));
  EXPECT_EQ(pixel_at(1, 1), mm::SideColor[2]);
}

TEST_F(Minimap, UnitColoursSelectionAndTheAttackFlash) {
  mm::minimap_scale = 4;
  world::TKQHuman* own = w_.human(1, 6, 4, 1, 0, false);
  world::TKQHuman* other = w_.human(3, 9, 4, 1, 0, false);
  // A radius of 0 redraws the whole map; the local form is tested in
  // ALocalRefreshRedrawsOnlyTheHexesRoundItsCentre.
  RefreshMinimap(0, 0, 0);
  EXPECT_EQ(hex_pixel(6, 4), mm::SideColor[1]);
  EXPECT_EQ(hex_pixel(9, 4), mm::SideColor[3]);

  own->selected = 1;  // lightened halfway to white
  RefreshMinimap(0, 0, 0);
  // Side 1 is (20, 200, 40), so the selected unit shows as (137, 227, 147), each channel averaged
  // with 255 and rounded down.
  EXPECT_EQ(hex_pixel(6, 4), mm::rgb((20 + 255) / 2, (200 + 255) / 2, (40 + 255) / 2));

  own->selected = 0;
  own->Flash = 5;
  other->Flash = 5;  // only the player's own units flash
  std::vector<bool> flashed;
  // The clock does not move during these four refreshes, so the change between flash colour and
  // side colour follows the number of refreshes, not the time.
  for (int i = 0; i < 4; ++i) {
    RefreshMinimap(0, 0, 0);
    flashed.push_back(hex_pixel(6, 4) == mm::AttackFlashColor);
    EXPECT_EQ(hex_pixel(9, 4), mm::SideColor[3]);
  }
  // Only the alternation is fixed. Whether the first refresh shows the flash or the plain colour
  // is left open.
  EXPECT_NE(flashed[0], flashed[1]);
  EXPECT_EQ(flashed[0], flashed[2]);
  EXPECT_NE(flashed[2], flashed[3]);
}

TEST_F(Minimap, ALargeUnitShowsOnlyNearItsPosition) {
  struct Case {
    std::uint8_t size;
    std::int32_t distance;
    bool shown;
  };
  // For sizes 1 to 5 the cases fit a reach of (size - 1) div 2: size 3 reaches distance 1, size 4
  // still only 1, size 5 reaches 2. Sizes 0 and 6 lie outside that range and are not shown even on
  // the unit's own hex.
  const Case cases[] = {{1, 0, true},  {2, 0, true},  {2, 1, false}, {3, 1, true},  {4, 2, false},
                        {5, 2, true},  {5, 3, false}, {6, 0, false}, {0, 0, false}};
  world::TKQUnit* u = w_.human(2, 10, 6, 1, 0, false);
  u->nadvou = true;
  for (const Case& c : cases) {
    u->velikost = c.size;
    const std::int32_t x = 10 + c.distance, y = 6;
    // The unit's position stays (10, 6) while a hex further right is made to point at it, as a hex
    // covered by a large unit would. That gives get_hex_color a distance to judge.
    world::hexes[y][x].jedn = u;
    bool shown = false;
    get_hex_color(x, y, shown);
    EXPECT_EQ(shown, c.shown) << "size " << int(c.size) << " at distance " << c.distance;
    // The borrowed hex is released so that one case does not affect the next. At distance 0 the
    // hex is the unit's own and must keep its pointer.
    if (c.distance != 0) world::hexes[y][x].jedn = nullptr;
  }
}

TEST_F(Minimap, FogBlacksOutUnexploredHexesAndHalvesFoggedOnes) {
  world::druh_fogu = 0;
  mm::minimap_scale = 4;
  // Fills HexColor32 from the ground colours. It has to run before own is read, since the expected
  // values are built from it.
  PrepareMinimapTerain();
  world::thex& h = world::hexes[5][8];
  const std::uint32_t own = h.HexColor32;
  struct Case {
    std::uint8_t fog;
    std::uint32_t colour;
  };
  // The values 129 and 132 are 1 and 4 with bit 7 set and must give the same result, so that bit
  // has no say in the colour. For value 2 each channel is halved by itself: a ground of (90, 90,
  // 60) would come out as (45, 45, 30).
  const Case cases[] = {{1, own},
                        {129, own},
                        {2, mm::rgb((own & 0xFF) / 2, ((own >> 8) & 0xFF) / 2, (own >> 16) / 2)},
                        {4, 0},
                        {132, 0}};
  for (const Case& c : cases) {
    h.draw_fog = c.fog;
    // Starts as true so that the check below proves the call itself clears it on a hex without a
    // unit.
    bool shown = true;
    EXPECT_EQ(get_hex_color(8, 5, shown), c.colour) << int(c.fog);
    EXPECT_FALSE(shown);
  }
}

// Terrain colours at most every 250 ms, full redraws at most every 500 ms.
TEST_F(Minimap, RedrawsArePacedByTheClock) {
  ASSERT_TRUE(draw_minimap32(false)) << "the first draw after a reset redraws at once";
  EXPECT_TRUE(mm::Minimap_Refreshed);
  // The draw raises this flag and the test lowers it, here and after each step, so that a step
  // sees only its own effect.
  mm::Minimap_Refreshed = false;
  struct Step {
    std::int64_t advance;
    bool force, redrawn;
  };
  // The interval must be exceeded, not just reached. Counted from the first draw, 100 ms and 500
  // ms are refused and 501 ms redraws. From there 500 ms is refused again, but a forced call at
  // that same moment goes through.
  const Step steps[] = {{100, false, false}, {400, false, false}, {1, false, true},
                        {500, false, false}, {0, true, true},     {501, false, true}};
  for (const Step& s : steps) {
    clock_.Advance(std::uint64_t(s.advance));
    EXPECT_EQ(draw_minimap32(s.force), s.redrawn) << "after " << s.advance << " ms";
    EXPECT_EQ(mm::Minimap_Refreshed, s.redrawn);
    mm::Minimap_Refreshed = false;
  }

  world::thex& h = world::hexes[4][6];
  const std::uint32_t before = h.HexColor32;
  // Changing the ground's colour makes a terrain pass visible: HexColor32 keeps the old colour
  // until the pass runs again.
  world::defgrounds.grounds[h.teren].dummy_color = std::int32_t(mm::rgb(1, 2, 3));
  clock_.Advance(250);
  // A direct refresh is not held back by the 500 ms rule, but the terrain pass inside it keeps its
  // own interval. At exactly 250 ms it is still refused, and the refusal does not restart the
  // wait, so 1 ms more is enough.
  RefreshMinimap(6, 4, 1);
  EXPECT_EQ(h.HexColor32, before) << "250 ms after the last terrain pass";
  clock_.Advance(1);
  RefreshMinimap(6, 4, 1);
  EXPECT_EQ(h.HexColor32, mm::rgb(1, 2, 3));
  world::defgrounds.grounds[h.teren].dummy_color = std::int32_t(mm::rgb(4, 5, 6));
  // The clock falls from 51753 to 46753, before the time of the last terrain pass. The colours
  // must be worked out again at once instead of staying stale until the clock has caught up.
  clock_.Now -= 5000;  // a clock that went back
  RefreshMinimap(6, 4, 1);
  EXPECT_EQ(h.HexColor32, mm::rgb(4, 5, 6));
}

TEST_F(Minimap, ALocalRefreshRedrawsOnlyTheHexesRoundItsCentre) {
  mm::minimap_scale = 4;
  RefreshMinimap(0, 0, 0);
  // Wipes the full redraw, so that the pixels left afterwards come from the local refresh alone.
  clear();
  RefreshMinimap(12, 6, 1);
  // d = 2 (two pixel rows for a radius of 1 hex, r' = 2): rows 6 - 3 .. 6 + 3,
  // columns 12 - 5 .. 12 + 5.
  const Pixels p = drawn_pixels();
  std::set<std::pair<std::int32_t, std::int32_t>> hexes;
  // At scale 4 a hex is the single pixel (d, y), so adding (y + 1) div 2 to the column gives back
  // the map's x: pixel (5, 3) is hex (7, 3).
  for (const auto& [px, py] : p) hexes.insert({px + (py + 1) / 2, py});
  EXPECT_EQ(hexes.size(), 7u * 11u);
  // Pairs sort by x and then by y, so the first and last elements are opposite corners of the
  // block: columns 7 to 17 and rows 3 to 9. Together with the count of 77 this checks the extent
  // on both axes.
  EXPECT_EQ(*hexes.begin(), std::make_pair(7, 3));
  EXPECT_EQ(*hexes.rbegin(), std::make_pair(17, 9));
}

TEST_F(Minimap, TheThirtyFirstCircleIsDropped) {
  TMinimapCircles list;
  // The x of each circle is its number, which shows below that the first thirty are kept in order
  // and the last one is missing.
  for (std::int32_t i = 1; i <= 31; ++i) AddCircle(i, 2, kInk, 1.5, list);
  ASSERT_EQ(list.count, kMaxMinimapCircles);
  EXPECT_EQ(list.items[29].x, 30);
  // Searches the whole array, not just the first count entries, so a write that left the count
  // alone would be noticed too.
  EXPECT_TRUE(std::none_of(list.items.begin(), list.items.end(), [](const TMinimapCircle& c) { return c.x == 31; }));
}

// Thirty-one crates landing at once: the circle of the last one walked is
// not drawn, though its hexes are painted over.
class MinimapCrowd : public Minimap {
 protected:
  MinimapCrowd() : Minimap(100, 100) {}
};

TEST_F(MinimapCrowd, TheThirtyFirstCircleOfAPassIsNotDrawn) {
  ASSERT_EQ(mm::minimap_scale, 8);
  RefreshMinimap(0, 0, 0);
  world::MikroParams[1].CrateEffect = true;
  simulation::tick = 300;
  mm::LastRefreshTick = 300;
  // The vector has its final size from the start, because the entries point at one another and
  // growing it would move them.
  std::vector<world::tjednabedna> list(31);
  for (std::size_t i = 0; i < list.size(); ++i) {
    world::TKQUnit* crate = w_.blank<world::TKQUnit>(0);
    crate->FTyp = world::typ_unit;
    // The crates stand on a grid of six to a row, 16 columns and 14 rows apart, which is 32 by 28
    // pixels at scale 8, to keep the rings away from each other's test pixel. The last one, i =
    // 30, stands alone in the sixth row at y = 8 + 14 * 5 = 78, x = 39 + 8 = 47.
    crate->ys = 8 + 14 * std::int32_t(i / 6);
    crate->xs = (crate->ys + 1) / 2 + 8 + 16 * std::int32_t(i % 6);
    crate->stav2 = 300 + world::Materialization_Delay;  // radius -Rm: the shrinking colour
    // Links the entries in index order and ends the list with null, so the crate walked last is
    // number 31.
    list[i] = {crate, i + 1 < list.size() ? &list[i + 1] : nullptr};
  }
  world::seznam_beden = list.data();
  bool refreshed = false;
  DrawMinimapEffects(refreshed);
  EXPECT_TRUE(refreshed);
  // The ring's lowest pixel under the centre: B = trunc(sqrt(ri^2 - 0.01)).
  const std::int32_t ri = std::int32_t(std::nearbyint(20.0 * world::Materialization_Radius / 10));
  // Taking off 0.01 before the root makes the truncation land one pixel short of ri: for ri = 6
  // the root of 35.99 is just under 6 and gives 5.
  const std::int32_t below = std::int32_t(std::sqrt(double(ri) * ri - 0.01));
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::int32_t cx = 0, cy = 0;
    Hex_to_minimap_pixel(list[i].obj->xs, list[i].obj->ys, cx, cy);
    EXPECT_EQ(pixel_at(cx, cy + below) == mm::CrateMaterializationColor1, i < 30) << "crate " << i + 1;
  }
  // The body of ~Minimap does not reset the crate list, MikroParams or the tick, so the test does.
  // The list pointer matters most, as it points into a local vector.
  world::seznam_beden = nullptr;
  world::MikroParams[1] = {};
  simulation::tick = 0;
}

TEST_F(Minimap, ACircleStaysInsideTheDrawnRectangle) {
  mm::minimap_scale = 8;
  RefreshMinimap(0, 0, 0);
  // Saved after the full refresh, which sets the rectangle, and compared with its state after the
  // circle.
  const mm::TMiniRect r = mm::actrect32;
  clear();
  DrawMinimapCircle(0, 0, kInk, 3);  // in the corner: most of it falls outside
  const Pixels p = drawn_pixels();
  // With no pixels at all the loop below would check nothing and pass.
  ASSERT_FALSE(p.empty());
  for (const auto& [x, y] : p) {
    EXPECT_GE(x, r.Left);
    EXPECT_GE(y, r.Top);
  }
  // Drawing a circle must not widen the drawn rectangle, and the lock that guards it must be
  // released again.
  EXPECT_EQ(mm::actrect32.Left, r.Left);
  EXPECT_FALSE(mm::LockMinimapSize);
  // Radius 3 hexes at 20 pixel rows per ten: 6 pixels below the centre.
  EXPECT_TRUE(p.count({0, 6}));
}

// A crate materialising D ticks from now: radius Rm, none halfway, Rm again.
TEST_F(Minimap, AMaterialisingCrateShrinksAndGrowsBack) {
  mm::minimap_scale = 8;
  world::MikroParams[1].CrateEffect = true;
  world::druh_fogu = 2;
  world::TKQUnit* crate = w_.blank<world::TKQUnit>(0);
  crate->FTyp = world::typ_unit;
  crate->xs = 12;
  crate->ys = 6;
  world::tjednabedna entry{crate, nullptr};
  world::seznam_beden = &entry;
  const std::int32_t D = world::Materialization_Delay;
  const std::int32_t Rm = world::Materialization_Radius;
  struct Case {
    std::int32_t before;  // ticks before it lands
    std::int32_t radius;   // Materialization_Radius
    std::uint32_t colour;  // 0: no circle
    bool refreshed;
  };
  // The radius falls from Rm at D ticks before landing to 0 at half of D and is back at Rm on
  // landing, with a different colour for each half. The refreshed flag tells that hexes were
  // painted over, not that a ring was drawn: it is false for radius 0, but true for the 10-hex
  // case, which gets no ring.
  const Case cases[] = {{D, Rm, mm::CrateMaterializationColor1, true},
                        {D / 2, Rm, 0, false},  // radius 0: nothing
                        {0, Rm, mm::CrateMaterializationColor2, true},
                        {0, 10, 0, true}};  // 10 hexes or more: painted over, not drawn
  for (const Case& c : cases) {
    world::Materialization_Radius = c.radius;
    simulation::tick = 300;
    mm::LastRefreshTick = 300;
    crate->stav2 = 300 + c.before;
    clear();
    bool refreshed = false;
    DrawMinimapEffects(refreshed);
    const Pixels p = drawn_pixels();
    const bool ringed = std::any_of(p.begin(), p.end(), [&](const auto& xy) { return pixel_at(xy.first, xy.second) == c.colour; });
    EXPECT_EQ(ringed, c.colour != 0) << c.before << " ticks before";
    EXPECT_EQ(refreshed, c.refreshed) << c.before << " ticks before";
  }
  // The cases overwrite this global, so the value saved in Rm goes back.
  world::Materialization_Radius = Rm;
  world::seznam_beden = nullptr;
  world::MikroParams[1] = {};
  simulation::tick = 0;
}

// Predicted arrivals pulse at their predicted hex: crates within the
// prediction time, people not yet placed at any time, both only with the
// technology and a computer laboratory.
TEST_F(MinimapCrowd, PredictionsPulseAtThePredictedHex) {
  world::MikroParams[1].CrateEffect = true;
  struct Case {
    bool person, lab;
    std::int32_t ahead;  // ticks until it arrives
    std::uint32_t colour;  // 0: none
  };
  // One tick past the prediction time. The same distance hides a crate and still shows a person.
  const std::int32_t beyond = world::Prediction_Duration + 1;
  const Case cases[] = {{false, true, 100, mm::CratePredictionColor},
                        {false, true, beyond, 0},
                        {false, false, 100, 0},
                        {true, true, beyond, mm::HumanPredictionColor}};
  for (const Case& c : cases) {
    // The full redraw also paints over the ring of the previous case, which the search over all
    // pixels would otherwise find.
    RefreshMinimap(0, 0, 0);
    simulation::tick = 300;
    mm::LastRefreshTick = 300;
    world::techs[world::tech_MatPred][1].res = c.lab;
    world::MikroParams[1].CompLab = c.lab;
    // A person is found through the numbered unit slot, here 50, while a crate is found only
    // through the list seznam_beden set below. Hence the two ways of creating them and of taking
    // them away again.
    world::TKQUnit* u = c.person ? static_cast<world::TKQUnit*>(w_.numbered<world::TKQHuman>(50, 0))
                                 : w_.blank<world::TKQUnit>(0);
    if (!c.person) u->FTyp = world::typ_unit;
    // The prediction is drawn at the position plus this offset, (50 + 7, 50 - 6) = (57, 44), the
    // hex whose pixel is looked up below.
    u->xs = 50, u->ys = 50, u->CrateDX = 7, u->CrateDY = -6;
    u->stav2 = 300 + c.ahead;
    world::tjednabedna entry{u, nullptr};
    if (!c.person) world::seznam_beden = &entry;
    bool refreshed = false;
    DrawMinimapEffects(refreshed);
    // sin(100 x 2 pi / 60) x 12 / 3 + 8 = 4.54 hexes: 9 pixels at scale 8.
    std::int32_t cx = 0, cy = 0;
    Hex_to_minimap_pixel(57, 44, cx, cy);
    // The ring's lowest pixel lies about 9 below the centre. One pixel either way is accepted, so
    // the check does not depend on how the radius is rounded.
    const bool ring = pixel_at(cx, cy + 8) == c.colour || pixel_at(cx, cy + 9) == c.colour ||
                      pixel_at(cx, cy + 10) == c.colour;
    // The radius of 9 pixels was worked out for 100 ticks ahead. The person arrives at another
    // time and so has another radius; only the search for the colour below applies to it.
    if (c.colour != 0 && !c.person) {
      EXPECT_TRUE(ring) << c.ahead;
    }
    const Pixels p = drawn_pixels();
    const bool any = std::any_of(p.begin(), p.end(), [&](const auto& xy) {
      const std::uint32_t v = pixel_at(xy.first, xy.second);
      return v == mm::CratePredictionColor || v == mm::HumanPredictionColor;
    });
    EXPECT_EQ(any, c.colour != 0) << "person " << c.person << ", lab " << c.lab << ", " << c.ahead << " ahead";
    world::seznam_beden = nullptr;
    if (c.person) w_.vacate(50);
  }
  world::techs = {};
  world::MikroParams[1] = {};
  simulation::tick = 0;
}

// The wave of a veverovo rocket (range 25 over 125 ticks) is worked out
// when range x ticks left divides by the duration.
TEST_F(MinimapCrowd, ARocketWaveGrowsOnItsDueTicks) {
  const std::int32_t range = world::VeverovoRocket_Range, duration = world::VeverovoExplosion_Duration;
  world::VeverovoRocket_Range = 25;
  world::VeverovoExplosion_Duration = 125;
  world::MikroParams[1].VeverovoExplosionEffect = true;
  struct Case {
    std::int32_t left;  // ticks left
    bool circle, refreshed;
  };
  // With these numbers the wave is due every 5 ticks. At 25 left, 25 * 25 / 125 = 5 gives a radius
  // of 25 - 5 = 20. At 0 left the radius is 25, which is not under 24, so the hexes are repainted
  // without a circle. At 1 left, 25 does not divide by 125 and nothing happens.
  const Case cases[] = {{25, true, true},     // radius 20
                        {0, false, true},     // radius 25: not under range - 1
                        {1, false, false}};   // not due
  for (const Case& c : cases) {
    RefreshMinimap(0, 0, 0);
    simulation::AddAttack(c.left, world::typutoku_VeverovoExplosion, nullptr, {}, 50, 50, 6, -1, -1);
    bool refreshed = false;
    DrawMinimapEffects(refreshed);
    const Pixels p = drawn_pixels();
    const bool circle =
        std::any_of(p.begin(), p.end(), [](const auto& xy) { return pixel_at(xy.first, xy.second) == mm::VeverovoExplosionColor; });
    EXPECT_EQ(circle, c.circle) << c.left << " ticks left";
    EXPECT_EQ(refreshed, c.refreshed) << c.left << " ticks left";
    // Each case queues an attack of its own; one left over would add its wave to the next case.
    simulation::clear_attacks();
  }
  world::MikroParams[1] = {};
  world::VeverovoRocket_Range = range;
  world::VeverovoExplosion_Duration = duration;
}

TEST_F(Minimap, DetectionsMarkEnemiesAndDepositsStopAtAMarker) {
  mm::minimap_scale = 4;
  world::druh_fogu = 0;
  // Puts every hex of the map at fog value 1, which leaves ground colours unchanged, so that fog
  // cannot hide a mark. The columns of a row run from hminx[y] to hmaxx[y], because the rows are
  // shifted against each other.
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) world::hexes[y][x].draw_fog = 1;
  world::techs[19][1].res = true;
  world::MikroParams[1].VevLab = true;
  world::TKQVehicle* v = w_.vehicle(2, 10, 6, 0, 2, false);  // facing 2: behind is (9, 5)
  v->motor = world::motor_veverovy;
  v->kdokolikvidi[1] = 0;
  // Deposits are counted from 1 to nspecs. The third has type 5 and ends the walk, so the fourth
  // stays unmarked although its type is the same as that of the first two.
  world::nspecs = 4;
  world::specs[1].hx = 4, world::specs[1].hy = 2, world::specs[1].typ = 2;
  world::specs[2].hx = 5, world::specs[2].hy = 2, world::specs[2].typ = 2;
  world::specs[3].hx = 6, world::specs[3].hy = 2, world::specs[3].typ = 5;
  world::specs[4].hx = 7, world::specs[4].hy = 2, world::specs[4].typ = 2;
  RefreshMinimap(0, 0, 0);
  EXPECT_EQ(v->UnitDetected, 2);
  EXPECT_EQ(hex_pixel(9, 5), mm::VevColor) << "a veverovo engine shows on the hex behind";
  EXPECT_NE(hex_pixel(10, 6), mm::VevColor);
  EXPECT_EQ(hex_pixel(4, 2), mm::VevColor);
  EXPECT_EQ(hex_pixel(5, 2), mm::VevColor);
  EXPECT_NE(hex_pixel(7, 2), mm::VevColor) << "the walk stops at the marker of type 5";

  world::druh_fogu = 2;  // no fog: deposits still, marks kept
  // An arbitrary value that a refresh with fog would replace. It must survive here, since without
  // fog the detection marks are not worked out anew.
  v->UnitDetected = 7;
  RefreshMinimap(0, 0, 0);
  EXPECT_EQ(v->UnitDetected, 7);
  EXPECT_NE(hex_pixel(7, 2), mm::VevColor);
  world::nspecs = 0;
  world::specs = {};
  world::techs = {};
  world::MikroParams[1] = {};
}

// ---- Conversions, copies and clicks ----

TEST_F(Minimap, AnEmptyRectangleCopiesNothingAndConvertsToOrigins) {
  // After a reset the rectangle has its right edge left of its left edge, and that is what "empty"
  // means to the copy, the conversions and the click.
  ASSERT_LT(mm::actrect32.Right, mm::actrect32.Left) << "nothing drawn since the reset";
  UpdateMinimapData();
  EXPECT_EQ(mm::MiniMap32LW, -1);
  EXPECT_TRUE(mm::MiniMap32.empty());
  // Starting from 7 shows that the conversion writes its results even when there is nothing to
  // convert.
  std::int32_t x = 7, y = 7;
  map_to_minimap(500, 300, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  Minimap_to_map(50, 30, x, y);
  EXPECT_EQ(x, world::map->maprect.Left);
  EXPECT_EQ(y, world::map->maprect.Top);
  world::mvr.x = 222;
  click_minimap32(10, 10, true, 0);
  EXPECT_EQ(world::mvr.x, 222) << "a click on an empty minimap is ignored";
}

TEST_F(Minimap, ConversionsMapTheTwoRectanglesOntoEachOther) {
  mm::minimap_scale = 8;
  RefreshMinimap(0, 0, 0);
  const mm::TMiniRect a = mm::actrect32;
  const world::TRect m = world::map->maprect;
  // The size is the plain difference of the edges, without adding one, and the conversions below
  // likewise map edge to edge.
  EXPECT_EQ(mm::MiniMap32LW, a.Right - a.Left);
  EXPECT_EQ(mm::MiniMap32LH, a.Bottom - a.Top);
  std::int32_t x = 0, y = 0;
  map_to_minimap(m.Left, m.Top, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(a.Left, a.Top));
  map_to_minimap(m.Right, m.Bottom, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(a.Right, a.Bottom));
  Minimap_to_map(a.Right, a.Bottom, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(m.Right, m.Bottom));
  Minimap_to_map((a.Left + a.Right) / 2, a.Top, x, y);
  // The integer middle can be half a minimap pixel off the true one, and one minimap pixel spans
  // many map pixels, hence the tolerance.
  EXPECT_NEAR(x, (m.Left + m.Right) / 2, 14);
}

class MinimapClicks : public Minimap {
 protected:
  MinimapClicks() : Minimap(60, 40) {
    RefreshMinimap(0, 0, 0);
    // Half of this view is 128 by 96, the offsets the expected origins below subtract to put the
    // clicked point in the middle.
    world::mvr.dx = 256;
    world::mvr.dy = 192;
  }
  // The view origin NormalizeMvrXY makes of a wish.
  static std::pair<std::int32_t, std::int32_t> normalised(std::int32_t x, std::int32_t y) {
    // Using the game's own limiting keeps the expected origins right near the map's edges. It
    // overwrites world::mvr, so callers must set the view again before they click.
    world::mvr.x = x;
    world::mvr.y = y;
    world::NormalizeMvrXY();
    return {world::mvr.x, world::mvr.y};
  }
};

TEST_F(MinimapClicks, LeftClicksMoveTheViewThere) {
  const mm::TMiniRect a = mm::actrect32;
  const world::TRect m = world::map->maprect;
  struct Case {
    std::int32_t x, y;
    std::pair<std::int32_t, std::int32_t> view;
  };
  const Case cases[] = {
      {a.Right, a.Bottom, normalised(m.Right - 128, m.Bottom - 96)},
      {a.Right + 40, a.Bottom + 40, normalised(m.Right - 128, m.Bottom - 96)},  // clamped to the edge
      {a.Left - 5, a.Top, normalised(m.Left - 128, m.Top - 96)},
      // 59 of 119 pixels across, 39 of 79 down: to nearest, halves to even
      {59, 39,
       normalised(m.Left + std::int32_t(std::nearbyint(59.0 * (m.Right - m.Left) / 119)) - 128,
                  m.Top + std::int32_t(std::nearbyint(39.0 * (m.Bottom - m.Top) / 79)) - 96)},
  };
  // The literals in the last case rest on this size: 60 columns and 40 rows at two pixels each,
  // less one.
  ASSERT_EQ(std::make_pair(a.Right, a.Bottom), std::make_pair(119, 79));
  for (const Case& c : cases) {
    // The view and the centring requests start with values a left click has to replace, so a click
    // that left them alone would fail.
    world::mvr.x = world::mvr.y = 300;
    world::center_on_unit = 5;
    world::center_on_x = world::center_on_y = 40;
    click_minimap32(c.x, c.y, true, 8);
    EXPECT_EQ(std::make_pair(world::mvr.x, world::mvr.y), c.view) << c.x << "," << c.y;
    EXPECT_EQ(world::center_on_unit, 0);
    EXPECT_EQ(world::center_on_x, -1);
    EXPECT_EQ(world::center_on_y, -1);
  }
}

// The callback installed below captures nothing, so it records its calls in this variable. The
// test empties it first.
std::vector<std::vector<std::int32_t>> g_mouse;

TEST_F(MinimapClicks, OtherClicksReachTheMapViewAsAClickThere) {
  g_mouse.clear();
  mm::MinimapGameMouse = [](std::uint32_t shift, std::int32_t x, std::int32_t y) {
    g_mouse.push_back({std::int32_t(shift), x, y});
  };
  const mm::TMiniRect a = mm::actrect32;
  const world::TRect m = world::map->maprect;
  world::mvr.x = 100;
  world::mvr.y = 60;
  world::center_on_unit = 5;
  click_minimap32(a.Left, a.Top, false, 16);
  // The callback runs twice at the same point, first with the shift given to the click and then
  // with 0. The point is relative to the view's origin, so the map's corner arrives as (m.Left -
  // 100, m.Top - 60).
  const std::vector<std::vector<std::int32_t>> expected = {{16, m.Left - 100, m.Top - 60}, {0, m.Left - 100, m.Top - 60}};
  EXPECT_EQ(g_mouse, expected);
  EXPECT_EQ(world::mvr.x, 100) << "the view stays";
  EXPECT_EQ(world::center_on_unit, 5);
}

// ---- Golden pictures ----

struct GoldenCase {
  // The scale is the expected one; the test does not set it but asserts that the map's size leads
  // to it.
  std::int32_t width, height, scale;
};

class MinimapGolden : public ::testing::TestWithParam<GoldenCase> {};

// A generated map with rocks and water, the fog in bands across it (seen,
// seen before, unexplored), an area tint, and units of three sides.
TEST_P(MinimapGolden, AGeneratedMapAtEachScale) {
  const GoldenCase c = GetParam();
  // Lives outside the inner block, so the world is gone before the time source is reset and the
  // clock ends.
  foundation::TManualTimeSource clock(5000);
  foundation::SetGameTimeSource(&clock);
  {
    zarn_testing::TestWorld w({.width = c.width, .height = c.height, .seed = 9, .movement = false, .running = false});
    zarn_testing::generate_terrain({.seed = 21, .relief = 4, .obstacles = true});
    const std::uint32_t grounds[] = {mm::rgb(80, 140, 60), mm::rgb(160, 112, 40), mm::rgb(128, 128, 128),
                                     mm::rgb(32, 80, 200),  mm::rgb(20, 60, 160),  mm::rgb(40, 120, 80),
                                     mm::rgb(180, 90, 30),  mm::rgb(96, 144, 144)};
    for (int t = 1; t <= 8; ++t) world::defgrounds.grounds[t].dummy_color = std::int32_t(grounds[t - 1]);
    for (int s = 0; s <= 8; ++s) world::defsides.sides[s].minimap_color = std::int32_t(mm::rgb(40 * (s % 7), 60, 255 - 25 * s));
    world::druh_fogu = 0;
    world::ktery_hrac = 1;
    world::ktery_fog = 1;
    for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
      for (std::int32_t x = world::map->hminx[y]; x <= world::map->hmaxx[y]; ++x) {
        // Splits each row into four equal bands by column: at width 80, columns 0 to 19 are band 0
        // and 60 to 79 band 3. The outer bands are seen, band 1 was seen before and band 2 is
        // unexplored.
        const std::int32_t band = (x - (y + 1) / 2) * 4 / c.width;
        world::hexes[y][x].draw_fog = band == 0 || band == 3 ? 1 : band == 1 ? 2 : 4;
        // The tint covers part of the first band only: rows 20 to 29 when the map is 60 high.
        if (y >= c.height / 3 && y < c.height / 2 && band == 0) world::hexes[y][x].area_mmap = 1;
      }
    for (int i = 0; i < 6; ++i) {
      // The units run diagonally over the map. At 80 by 60 they stand in rows 3, 12, 21, 30, 39
      // and 48 at columns 2, 12, 22, 32, 42 and 52, two in each of the first three fog bands.
      const std::int32_t y = 3 + i * (c.height - 6) / 6, x = (y + 1) / 2 + 2 + i * (c.width / 8);
      world::TKQHuman* h = w.human(std::uint8_t(1 + i % 3), x, y, 1, 0, false);
      h->kdokolikvidi[1] = 1;
    }
    // Runs after terrain, colours, fog and units are in place, so the first draw already shows all
    // of them.
    init_minimap32();
    reset_minimap32();
    // Checked before the comparison because the golden picture is named after the scale.
    ASSERT_EQ(mm::minimap_scale, c.scale);
    ASSERT_TRUE(draw_minimap32(false));
    // An empty copy has a width of -1, which must not reach the comparison.
    ASSERT_GT(mm::MiniMap32LW, 0);
    EXPECT_EQ(zarn_testing::match_golden_rgba("minimap_scale" + std::to_string(c.scale), mm::MiniMap32.data(),
                                              mm::MiniMap32LW, mm::MiniMap32LH, mm::MiniMap32LW),
              "");
    close_minimap32();
    world::defgrounds = {};
    world::defsides = {};
    world::druh_fogu = 2;
  }
  foundation::SetGameTimeSource(nullptr);
}

// All maps are 60 high, so the width decides: 800 div 230 = 3 and 800 div 105 = 7, while 80 would
// give 10 and is capped at 8.
INSTANTIATE_TEST_SUITE_P(Scales, MinimapGolden,
                         ::testing::Values(GoldenCase{420, 60, 1}, GoldenCase{300, 60, 2}, GoldenCase{230, 60, 3},
                                           GoldenCase{180, 60, 4}, GoldenCase{150, 60, 5},
                                           GoldenCase{120, 60, 6}, GoldenCase{105, 60, 7},
                                           GoldenCase{80, 60, 8}),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) {
                           // The name becomes part of the test's name, which must be unique and
                           // may hold only letters, digits and underscores.
                           return "Scale" + std::to_string(i.param.scale);
                         });

}  // namespace
}  // namespace drawing
