/*
 * Checks the area table: adding, deleting and renumbering areas, marking their minimap index on
 * the hexes and computing their drawing rectangles. The fixture makes a fresh 12 by 8 map for each
 * test, and its helper builds a mask, sets single hexes in it, registers the area and returns its
 * number. The areas, their count, the shortcut table and the map are shared globals, so teardown
 * empties them again. Changing an area's fields refreshes neither its marks nor its rectangle; the
 * tests call the update functions themselves.
 */
#include "world/uareasel.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"
#include "foundation/urandom.h"

namespace {

using namespace world;

class Areas : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::init_rand(3);
    map_create(12, 8);
  }
  void TearDown() override {
    // The area table outlives the fixture object, so leftover areas would shift the numbers that
    // the next test expects from add_area.
    delete_areas();
    map_kill(map);
  }
  // An area covering the given hexes, inside a mask at (x0, y0).
  static std::int32_t make(const std::string& name, std::int32_t x0, std::int32_t y0,
                           std::int32_t dx, std::int32_t dy,
                           std::vector<std::pair<int, int>> hexes_in, char shortcut = ' ',
                           std::uint8_t index = 0) {
    tselection* s = create_selection(x0, y0, dx, dy);
    // Cells are stored row by row from the mask's corner: with corner (2, 2) and width 3, hex (4,
    // 3) sets cell (3 - 2) * 3 + (4 - 2) = 5. Hexes outside the mask must not be listed, as they
    // would hit a wrong cell or none.
    for (auto [x, y] : hexes_in) s->data[std::size_t((y - y0) * dx + (x - x0))] = 1;
    const std::int32_t n = add_area(name, s);
    areas[n]->shortcut = shortcut;
    areas[n]->index_minimap = index;
    return n;
  }
  static std::uint8_t mark(int x, int y) { return hexes[y][x].area_mmap; }
};

TEST_F(Areas, NewAreaStartsHiddenWithoutShortcut) {
  const std::int32_t n = add_area("Base", create_selection(1, 1, 2, 2));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(nareas, 1);
  EXPECT_FALSE(areas[1]->visible);
  EXPECT_EQ(areas[1]->shortcut, ' ');
  EXPECT_EQ(areas[1]->index_minimap, 0);
  EXPECT_EQ(areas[1]->drawrect, (TRect{0, 0, -1, -1}));
  EXPECT_EQ(areas[1]->sel->data.size(), 4u);
  // Width 0 times height 5 gives no cells, yet the mask is still a real object to be freed.
  // dispose_selection also nulls the caller's pointer.
  tselection* empty = create_selection(0, 0, 0, 5);
  EXPECT_TRUE(empty->data.empty());
  dispose_selection(empty);
  EXPECT_EQ(empty, nullptr);
}

TEST_F(Areas, DeletingRenumbersLaterAreasAndShortcuts) {
  make("a", 0, 0, 1, 1, {}, '1');
  make("b", 0, 0, 1, 1, {}, '2');
  make("c", 0, 0, 1, 1, {}, '3');
  make("d", 0, 0, 1, 1, {}, ' ');
  // Removing number 2 pulls c from 3 to 2 and d from 4 to 3. The shortcut table has to follow, so
  // '3' leads to 2 and the removed area's '2' falls back to 0, which is no area number.
  delete_area(2);
  ASSERT_EQ(nareas, 3);
  EXPECT_EQ(areas[1]->name, "a");
  EXPECT_EQ(areas[2]->name, "c");
  EXPECT_EQ(areas[3]->name, "d");
  EXPECT_EQ(areas[4], nullptr);
  EXPECT_EQ(area_shortcuts['1'], 1);
  EXPECT_EQ(area_shortcuts['2'], 0);
  EXPECT_EQ(area_shortcuts['3'], 2);

  delete_area(3);  // the last: nothing moves
  ASSERT_EQ(nareas, 2);
  EXPECT_EQ(areas[1]->name, "a");
  EXPECT_EQ(areas[2]->name, "c");

  // Numbers outside 1 to nareas, here 1 to 2, are ignored.
  delete_area(0);
  delete_area(7);
  EXPECT_EQ(nareas, 2);
  delete_areas();
  EXPECT_EQ(nareas, 0);
  EXPECT_EQ(areas[1], nullptr);
}

TEST_F(Areas, MinimapMarksFollowTheIndexAndTheFullFlag) {
  const auto a = make("a", 2, 2, 3, 2, {{2, 2}, {3, 2}, {4, 3}}, ' ', 3);
  actualize_area_mmap(a, false);
  EXPECT_EQ(mark(2, 2), 3);
  EXPECT_EQ(mark(3, 2), 3);
  EXPECT_EQ(mark(4, 3), 3);
  EXPECT_EQ(mark(3, 3), 0);  // in the mask's rectangle, not in the area

  areas[a]->index_minimap = 0;
  actualize_area_mmap(a, false);  // only marks: nothing changes
  EXPECT_EQ(mark(2, 2), 3);
  actualize_area_mmap(a, true);  // clears
  EXPECT_EQ(mark(2, 2), 0);
  EXPECT_EQ(mark(4, 3), 0);
}

TEST_F(Areas, OverlappingAreasShowTheOneMarkedLast) {
  make("a", 2, 2, 2, 1, {{2, 2}, {3, 2}}, ' ', 1);
  make("b", 3, 2, 2, 1, {{3, 2}, {4, 2}}, ' ', 5);
  actualize_area_mmaps();
  EXPECT_EQ(mark(2, 2), 1);
  EXPECT_EQ(mark(3, 2), 5);
  EXPECT_EQ(mark(4, 2), 5);
  // Marking area 1 again overwrites b's mark on the shared hex (3, 2): the latest call decides,
  // not the area number.
  actualize_area_mmap(1, false);
  EXPECT_EQ(mark(3, 2), 1);
}

TEST_F(Areas, AreaOffTheMapKeepsTheBlankRectangleAndMarksNothing) {
  const auto a = make("far", 100, 50, 3, 3, {{100, 50}, {101, 51}}, ' ', 2);
  // A mask hanging over the top left corner, with only off-map hexes set.
  const auto b = make("edge", -2, -2, 3, 3, {{-2, -2}, {-1, -2}}, ' ', 2);
  // The second mask does cover the on-map hex (0, 0), but that cell is not set, so the rectangle
  // must come from set cells and not from the mask's extent.
  update_area_rect(a);
  update_area_rect(b);
  EXPECT_EQ(areas[a]->drawrect, blankrect);
  EXPECT_EQ(areas[b]->drawrect, blankrect);
  actualize_area_mmaps();
  for (int y = map->hminy; y <= map->hmaxy; ++y)
    for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) EXPECT_EQ(mark(x, y), 0);
}

TEST_F(Areas, DrawRectEnclosesTheAreasHexes) {
  const auto a = make("one", 2, 1, 1, 1, {{2, 1}});
  update_area_rect(a);
  // The centre of (2, 1) is 28 * 2 - 14 = 42 across and 18 down; 14 to each side and 12 up and
  // down give these edges.
  EXPECT_EQ(areas[a]->drawrect, (TRect{28, 6, 56, 30}));  // level ground
  const auto b = make("two", 2, 1, 2, 2, {{2, 1}, {3, 2}});
  update_area_rect(b);
  // (3, 2): centre 28 * 3 - 28 = 56, rows 36 -12 .. 36 + 12.
  EXPECT_EQ(areas[b]->drawrect, (TRect{28, 6, 70, 48}));
  // Raised ground moves the edges: the top corner of (2, 1) is node (4, 3).
  nodes[3][4].vyska = 10;
  update_area_rect(a);
  EXPECT_EQ(areas[a]->drawrect, (TRect{28, -4, 56, 30}));
}

TEST_F(Areas, MovedAreaKeepsItsOldMarksUntilRenewed) {
  const auto a = make("m", 2, 2, 1, 1, {{2, 2}}, ' ', 4);
  actualize_area_mmap(a, true);
  areas[a]->sel->x0 = 5;
  // This renews only the drawing rectangle; the minimap marks wait for actualize_area_mmap.
  update_area_rect(a);
  EXPECT_EQ(mark(2, 2), 4);
  EXPECT_EQ(mark(5, 2), 0);
  actualize_area_mmap(a, true);
  EXPECT_EQ(mark(5, 2), 4);
}

TEST_F(Areas, TableRefusesTheTwoHundredFirstArea) {
  for (int i = 1; i <= maxareas; ++i) add_area("a" + std::to_string(i), create_selection(0, 0, 1, 1));
  tselection* extra = create_selection(0, 0, 1, 1);
  EXPECT_THROW(add_area("one too many", extra), foundation::Exception);
  EXPECT_EQ(nareas, maxareas);
  // The refused mask was not taken over by the table, so the test still owns it.
  dispose_selection(extra);
}

TEST_F(Areas, AreaWithoutMaskFailsTheConsistencyCheck) {
  // A null mask is accepted here and fails only when the rectangle is computed. Teardown deletes
  // this area too, so delete_areas has to cope with a null mask.
  const auto a = add_area("nomask", nullptr);
  try {
    update_area_rect(a);
    ADD_FAILURE() << "no consistency failure";
  } catch (const foundation::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("jak mam kurva updatovat areu kdyz ma areas[x].sel=nil!!!???"),
              std::string::npos);
    EXPECT_NE(std::string(e.what()).find("UAreaSel"), std::string::npos);
  }
}

}  // namespace
