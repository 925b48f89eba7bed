// Custom list box rows and callbacks, the unit list's grid, and the Lua
// literals that item data and sort tables must be.
#include "render/tests/panx_kinds_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using ::testing::ElementsAre;
using testing::KindsTest;

class CustomLists : public KindsTest {
 protected:
  // Makes a bevelled list of n rows whose data are {n=0}, {n=1} and so on. The bevel is set before
  // the rows are added because a row gets its place when it is added. The recorded Lua calls are
  // cleared at the end, so a test sees only what it causes itself.
  TPANX_CustomListBox* List(std::int32_t n) {
    auto* l = MakeKind<TPANX_CustomListBox>(TYPE_CUSTOMLISTBOX, 0, 0, 0, 200, 100);
    l->FBevel = true;
    for (int i = 0; i < n; ++i) l->AddItem("{n=" + std::to_string(i) + "}");
    lua_->Texts.clear();
    return l;
  }
  std::string Id(const TPANX_Element* e) const { return std::to_string(e->FID); }
};

TEST_F(CustomLists, RowsOfAVerticalBevelledList) {
  TPANX_CustomListBox* l = List(0);
  l->FCALLBACK_ITEMADDED = "added(%id,%rowid,%index,%data)";
  // AddItem returns the index of the new row, counted from 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l->AddItem("{n=" + std::to_string(i) + "}"), i);
  ASSERT_EQ(l->GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const TPANX_Element* row = l->FItems[std::size_t(i)].Element;
    EXPECT_EQ(row->FX, 1);
    // Rows are 20 high and start below the one-pixel bevel, so row 2 is at 1 + 2 * 20 = 41. The
    // width of 198 is the list's 200 less one pixel on each side.
    EXPECT_EQ(row->FY, 1 + 20 * i);
    EXPECT_EQ(row->FW, 198);
    EXPECT_EQ(row->FH, 20);
    EXPECT_TRUE(row->FAnchor.Right);
    EXPECT_TRUE(row->FNoDrawOutsideParent);
    EXPECT_EQ(PANX_Registry.GetElement(row->FID), row);
  }
  const TPANX_Element* row1 = l->FItems[1].Element;
  // The row carries the list's ID and its own index as text, so a click selects it by running this
  // Lua call.
  EXPECT_EQ(row1->FCallback_MOUSECLICK, "setIndexID(" + Id(l) + ",1)");
  EXPECT_EQ(lua_->Texts[1], "added(" + Id(l) + "," + Id(row1) + ",1,{n=1})");
}

TEST_F(CustomLists, HorizontalBarLaysTheRowsSideBySide) {
  TPANX_CustomListBox* l = List(3);
  auto* bar = MakeKind<TPANX_Scrollbar>(TYPE_SCROLLBAR, 0, 0, 100, 200, 16);
  // Linking the bar with 1 as the second argument makes the list horizontal and lays out the rows
  // that are already there. The item height then becomes the width of a row, and row 2 moves to x
  // = 1 + 2 * 20 = 41.
  l->SetScrollbar(bar->FID, 1);
  EXPECT_FALSE(l->FIsVertical);
  const TPANX_Element* row2 = l->FItems[2].Element;
  EXPECT_EQ(row2->FX, 1 + 40);
  EXPECT_EQ(row2->FY, 1);
  EXPECT_EQ(row2->FW, 20);
  EXPECT_EQ(row2->FH, 98);
  l->SetItemHeight(30);
  EXPECT_EQ(row2->FX, 60);  // no inset here
}

TEST_F(CustomLists, DeletingMovesTheLaterItemsUp) {
  TPANX_CustomListBox* l = List(3);
  l->FCALLBACK_ITEMUPDATED = "updated(%rowid,%index,%data)";
  l->FCALLBACK_ITEMDELETED = "deleted(%index)";
  TPANX_Element* old0 = l->FItems[0].Element;
  TPANX_Element* old2 = l->FItems[2].Element;
  // The ID is stored as text before the deletion, for comparison with the callback afterwards.
  const std::string old2_id = Id(old2);
  l->DeleteItem(1);
  // Each later item reports its new index first, and the deletion is reported last, with the old
  // index.
  EXPECT_THAT(lua_->Texts, ElementsAre("updated(" + old2_id + ",1,{n=2})", "deleted(1)"));
  ASSERT_EQ(l->GetItemCount(), 2);
  EXPECT_EQ(l->FItems[0].Element, old0);
  EXPECT_EQ(l->FItems[1].Element, old2);
  // Only the index changes: the row stays at 1 + 2 * 20 = 41 although it is now item 1.
  EXPECT_EQ(old2->FY, 41);  // keeps its place
  l->DeleteItem(5);         // outside: nothing
  EXPECT_EQ(l->GetItemCount(), 2);
  EXPECT_EQ(l->GetItemData(9), "");
}

TEST_F(CustomLists, SelectionCallbacks) {
  TPANX_CustomListBox* l = List(3);
  l->FCALLBACK_ITEMSELECTED = "sel(%index,%data)";
  l->FCALLBACK_ITEMUNSELECTED = "unsel(%index)";
  l->FCALLBACK_INDEXSET = "set(%index,%line)";
  l->SetItemIndex(2);
  l->SetItemIndex(2);  // the same: nothing
  l->SetItemIndex(0);
  l->SetItemIndex(7);  // past the end: none
  // On a change the old item is unselected first, then the new one is selected, and INDEXSET comes
  // last. Index 7 is stored as -1, so there is nothing to select and the line is empty. %data
  // arrives as the literal itself, while %line arrives as a string in long brackets.
  EXPECT_THAT(lua_->Texts, ElementsAre("sel(2,{n=2})", "set(2,[[{n=2}]])", "unsel(2)", "sel(0,{n=0})",
                                       "set(0,[[{n=0}]])", "unsel(0)", "set(-1,)"));
  EXPECT_EQ(l->FItemIndex, -1);
}

TEST_F(CustomLists, ClearingDeletesFromTheEndThenClearsTheSelection) {
  TPANX_CustomListBox* l = List(3);
  l->SetItemIndex(2);
  lua_->Texts.clear();
  l->FCALLBACK_ITEMUPDATED = "updated(%index)";
  l->FCALLBACK_ITEMDELETED = "deleted(%index)";
  l->FCALLBACK_ITEMUNSELECTED = "unsel(%index)";
  l->FCALLBACK_INDEXSET = "set(%index,%line)";
  l->ClearItems();
  // Deleting from the end leaves no later item to move, so no update is reported. The selected
  // item gets no unselect call either; the selection is reset once, after the last deletion.
  EXPECT_THAT(lua_->Texts, ElementsAre("deleted(2)", "deleted(1)", "deleted(0)", "set(-1,)"));
  EXPECT_EQ(l->GetItemCount(), 0);
  EXPECT_TRUE(l->FChildren.empty());
}

TEST_F(CustomLists, DataThatIsNoLiteralReachesLuaAsAString) {
  TPANX_CustomListBox* l = List(0);
  l->FCALLBACK_ITEMADDED = "added(%data)";
  l->AddItem("{name=\"a]]b\", ping=40, [1]={true,nil,-2.5e3}}");
  l->AddItem("os.execute('rm -rf /')");
  l->AddItem("{name=x}");
  // Data that is a Lua literal is passed on unchanged, even with ]] inside a quoted string. A call
  // or a table that reads a variable is not a literal, so it is wrapped in long brackets and
  // reaches the callback as text.
  EXPECT_THAT(lua_->Texts, ElementsAre("added({name=\"a]]b\", ping=40, [1]={true,nil,-2.5e3}})",
                                       "added([[os.execute('rm -rf /')]])", "added([[{name=x}]])"));
}

TEST_F(CustomLists, RowClicksAndWheelReachTheList) {
  TPANX_CustomListBox* l = List(8);
  auto* bar = MakeKind<TPANX_Scrollbar>(TYPE_SCROLLBAR, 0, 210, 0, 16, 100);
  l->SetScrollbar(bar->FID, 0);
  Frame();
  // Eight rows of 20 need 160 pixels and the bevelled list shows 98, so 62 are left to scroll.
  EXPECT_EQ(bar->FArea, 160 - 98);
  // Row 1 covers y = 21 to 40, so y = 30 hits it.
  Click(50, 30);
  EXPECT_THAT(lua_->With("setIndexID"), ElementsAre("setIndexID(" + Id(l) + ",1)"));
  desk_->MouseWheel(50, 30, -120);  // over a row: the list scrolls (smoothly)
  EXPECT_GT(bar->FSLA, 0);
}

TEST_F(CustomLists, RowsScrolledIntoViewAreDrawn) {
  TPANX_CustomListBox* l = List(10);
  for (const auto& item : l->FItems) item.Element->FColour = {1, 1, 1, 1};
  l->FColour.A = 0;
  // With its alpha at 0 and the bevel off the list draws nothing itself, so the frame holds one
  // quad for each visible row. The rows were placed while the bevel was on and keep their offset
  // of 1.
  l->FBevel = false;
  EXPECT_EQ(Frame().size(), 5u);  // rows 0..4 start within the 100 pixels
  l->FPos = 150;
  // Row 7 covers 141 to 160 and still reaches past 150, while row 6 ends at 140.
  EXPECT_EQ(Frame().size(), 3u);  // rows 7..9 reach into the scrolled view
}

struct CellCase {
  std::uint8_t type;
  std::int32_t x, y, want;
};

class UnitGrid : public KindsTest, public ::testing::WithParamInterface<CellCase> {};

// A cell is 40 + 6 = 46 wide and 30 + 4 = 34 high. Type 0 shares the spare width out as gaps: (200
// - 4 * 46) / 5 = 3.2, so cell 1 starts at 2 * 3.2 + 46 = 52.4. Type 1 has no gaps, and x = 100 in
// the second row is column 2, which gives 4 + 2 = 6.
TEST_P(UnitGrid, FindUnit) {
  auto* u = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 200, 100);
  const std::uint8_t type = GetParam().type;
  u->SetUpdateProcs(
      [type](std::int32_t, TPANX_UL_UpdateData& d) {
        d = {2, 4, 40, 30, 6, 4, 7, type};
      },
      {}, {}, {}, {}, {}, {}, {});
  EXPECT_EQ(u->FindUnit(GetParam().x, GetParam().y), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Table, UnitGrid,
                         ::testing::Values(CellCase{0, 3, 0, 0},     // Gap 3.2: cell 0 from x 3
                                           CellCase{0, 2, 0, -1},    // the leading gap
                                           CellCase{0, 52, 5, 1},    // cell 1 starts at 46 + 6
                                           CellCase{0, 50, 5, -1},   // the gap between cells
                                           CellCase{0, 49, 34, 0},   // both ends count
                                           CellCase{0, 200, 40, -1}, // cell 7 does not exist
                                           CellCase{1, 46, 0, 0},    // no gap: the boundary is cell 0's
                                           CellCase{1, 47, 0, 1},
                                           CellCase{1, 100, 35, 6},  // row 1, cell 2
                                           CellCase{1, 140, 35, -1}));  // row 1, cell 3: past the count

TEST_F(KindsTest, UnitListWithoutProceduresIsEmpty) {
  auto* u = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 200, 100);
  // Without procedures there is no grid to search, and each call has to do nothing instead of
  // calling an empty function.
  EXPECT_EQ(u->FindUnit(10, 10), -1);
  EXPECT_TRUE(Frame().empty());
  u->DoSort("cmp");  // nothing to sort with
  EXPECT_TRUE(lua_->Texts.empty());
}

TEST_F(KindsTest, UnitListCellQuads) {
  auto* u = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 200, 100);
  GiveTexture(u->FTextures[1], 9, 32, 8);  // icon strip of four
  u->SetUpdateProcs([](std::int32_t, TPANX_UL_UpdateData& d) { d = {1, 4, 40, 30, 6, 4, 1, 0}; },
                    [](std::int32_t, std::int32_t, TPANX_UL_UpdateUnitData& c) {
                      c.Texture = 77;
                      c.Selected = true;
                      c.SelectedCol = {1, 1, 0, 1};
                      // Half health fills half of the 40-pixel picture width, which gives the
                      // 20-pixel quad below.
                      c.Health = 0.5f;
                      c.HealthCol = {0, 1, 0, 1};
                      // The strip holds four icons of 8 x 8, so icon 2 starts at 2 / 4 = 0.5.
                      c.LIcon = 2;
                      c.RemCnt = "3";
                    },
                    {}, {}, {}, {}, {}, {});
  const auto& q = Frame();
  // selection frame, picture, black bar, health, left icon
  EXPECT_THAT(Rects(q), ElementsAre("5,2,42,32", "6,3,40,30", "5,34,42,4", "6,35,20,2", "32,3,8,8"));
  EXPECT_EQ(q[1].Texture, 77u);
  EXPECT_EQ(Tex(q[4]), "0.5,0,0.25,1");
  ASSERT_FALSE(font_.Texts.empty());
  EXPECT_EQ(font_.Texts.back().Text, u"3");
  EXPECT_EQ(font_.Texts.back().X, 6 + 40 - 8);  // right edge on the picture's
}

TEST_F(KindsTest, UnitListShortensWideNamesAndSendsClicks) {
  auto* u = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 200, 100);
  std::vector<std::pair<std::int32_t, int>> clicks;
  u->SetUpdateProcs([](std::int32_t, TPANX_UL_UpdateData& d) { d = {1, 2, 40, 30, 6, 4, 2, 1}; },
                    [](std::int32_t, std::int32_t i, TPANX_UL_UpdateUnitData& c) {
                      c.Name = i == 0 ? u"Short" : u"A rather long name";
                    },
                    [&](std::int32_t, std::int32_t index, std::uint8_t b) { clicks.push_back({index, b}); }, {}, {},
                    [](const std::u16string& n) { return n.substr(0, 3); }, {}, {});
  Frame();
  ASSERT_EQ(font_.Texts.size(), 4u);  // each name with its shadow
  // Each name takes two entries in the list of texts, so the second entries of the two names are
  // at 1 and 3.
  EXPECT_EQ(font_.Texts[1].Text, u"Short");
  EXPECT_EQ(font_.Texts[3].Text, u"A r");
  // The cells are 46 wide without gaps, so x = 50 falls in cell 1.
  Click(50, 10);
  EXPECT_THAT(clicks, ElementsAre(std::pair<std::int32_t, int>{1, 0}));
}

TEST_F(KindsTest, UnitListSortRunsTheComparatorOnlyByName) {
  auto* u = MakeKind<TPANX_UnitList>(TYPE_UNITLIST, 0, 0, 0, 200, 100);
  int sorted = 0;
  // The procedure below captures this string by reference, so a later assignment changes what the
  // list hands to the sort.
  std::string info = "{{SORTINDEX=1,hp=5},{SORTINDEX=2,hp=3}}";
  u->SetUpdateProcs([](std::int32_t, TPANX_UL_UpdateData& d) { d.Count = 2; }, {}, {}, {}, {}, {},
                    [&](std::int32_t) { return info; }, [&](std::int32_t) { ++sorted; });
  u->DoSort("Sorts.byHealth");
  EXPECT_THAT(lua_->Texts,
              ElementsAre("PANX_SORTTABLE({{SORTINDEX=1,hp=5},{SORTINDEX=2,hp=3}},Sorts.byHealth);"));
  EXPECT_EQ(sorted, 1);
  // This is not a plain name, so it is refused before any Lua text is built. The next sort is
  // refused for its data instead, because {f()} contains a call. Each refusal adds one error and
  // leaves the native sort step uncalled.
  u->DoSort("x);os.exit(");
  info = "{f()}";
  u->DoSort("cmp");
  EXPECT_EQ(lua_->Texts.size(), 1u);
  EXPECT_EQ(sorted, 1);
  EXPECT_EQ(testing::Errors.size(), 2u);
}

struct LiteralCase {
  const char* text;
  bool literal;
};

class Literals : public ::testing::TestWithParam<LiteralCase> {};

// A text passes only if it is one complete literal. Two strings side by side, a trailing comment,
// a reserved word as a bare key and an unclosed table all fail. The only sums accepted are the
// forms (0/0), (1/0) and (-1/0); (2/0) is refused.
TEST_P(Literals, Table) { EXPECT_EQ(PANX_IsLuaLiteral(GetParam().text), GetParam().literal) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Table, Literals,
    ::testing::Values(LiteralCase{"{}", true}, LiteralCase{" { a = 1 , b = 'x'; [\"c\"] = { -2, 0x1F, .5 } } ", true},
                      LiteralCase{"'it''s'", false}, LiteralCase{"'a\\'b'", true}, LiteralCase{"[==[x]]y]==]", true},
                      LiteralCase{"{[[k]]}", true}, LiteralCase{"true", true}, LiteralCase{"nil", true},
                      LiteralCase{"1e5", true}, LiteralCase{"-", false}, LiteralCase{"{a=b}", false},
                      LiteralCase{"{end=1}", false}, LiteralCase{"{a==1}", false}, LiteralCase{"f()", false},
                      LiteralCase{"{1} {2}", false}, LiteralCase{"{1}--x", false}, LiteralCase{"{1,,2}", false},
                      LiteralCase{"'unterminated", false}, LiteralCase{"{[1]=2", false}, LiteralCase{"1..2", false},
                      LiteralCase{"'a\nb'", false}, LiteralCase{"", false}, LiteralCase{"0x", false},
                      LiteralCase{"{(0/0),(1/0),(-1/0)}", true}, LiteralCase{"(2/0)", false},
                      LiteralCase{"\"\\072\\105\"", true}));

}  // namespace
}  // namespace render
