// List box, scroll bar and scroll box: selection and scrolling numbers,
// mouse and keys, the wheel, drags, and the quads they draw.
#include "render/tests/panx_kinds_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using ::testing::ElementsAre;
using testing::KindsTest;

class Lists : public KindsTest {
 protected:
  // A list of n items "0".."n-1", rows of 20 pixels (StepH 18 + 2).
  TPANX_Listbox* List(std::int32_t n, double h) {
    TPANX_Listbox* l = MakeKind<TPANX_Listbox>(TYPE_LISTBOX, 0, 10, 10, 200, h);
    std::u16string text;
    for (int i = 0; i < n; ++i) text += PANX_Widen(std::to_string(i)) + u"\r";
    l->SetText(text);
    return l;
  }
  TPANX_Scrollbar* Bar(double w, double h) { return MakeKind<TPANX_Scrollbar>(TYPE_SCROLLBAR, 0, 300, 10, w, h); }
};

struct SelectCase {
  std::vector<std::int32_t> picks;  // SetIndex in turn
  std::int32_t pos;                 // FPos after the last
};

class ListSelection : public Lists, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(ListSelection, ScrollsTheItemIntoView) {
  TPANX_Listbox* l = List(50, 100);
  for (std::int32_t p : GetParam().picks) l->SetIndex(p);
  EXPECT_EQ(l->FPos, GetParam().pos);
  EXPECT_EQ(l->FPosVis, GetParam().pos);
}

INSTANTIATE_TEST_SUITE_P(Table, ListSelection,
                         ::testing::Values(SelectCase{{7}, 60},            // item 7 becomes the fifth row
                                           SelectCase{{7, 2}, 40},         // item 2 becomes the first row
                                           SelectCase{{7, -1}, 0},         // none: back to the top
                                           SelectCase{{49}, 900},          // the last whole row
                                           SelectCase{{4}, 0},             // visible rows do not scroll
                                           SelectCase{{5}, 0}));           // its top on the bottom edge

TEST_F(Lists, IndexSetRunsEveryTimeWithTheLineAsALiteral) {
  TPANX_Listbox* l = List(3, 100);
  l->FCALLBACK_INDEXSET = "sel(%ID,%index,%line)";
  l->SetIndex(1);
  l->SetIndex(1);
  EXPECT_THAT(lua_->Texts, ElementsAre("sel(" + std::to_string(l->FID) + ",1,[[1]])",
                                       "sel(" + std::to_string(l->FID) + ",1,[[1]])"));
}

TEST_F(Lists, SetTextSplitsAtCarriageReturnsAndKeepsTheIndex) {
  TPANX_Listbox* l = MakeKind<TPANX_Listbox>(TYPE_LISTBOX, 0, 0, 0, 100, 100);
  l->SetText(u"a\rb\n\r\rc");
  EXPECT_THAT(l->FTexts, ElementsAre(u"a", u"b\n", u"", u"c"));
  l->SetIndex(3);
  l->SetText(u"x\ry\r");
  EXPECT_EQ(l->FIndex, 3);  // a shorter list keeps the index
  EXPECT_EQ(l->GetText(), u"x\ry\r");
  EXPECT_EQ(l->GetString(5), u"");
  l->FIndex = 1;
  l->SetText(u"x\ry\r");  // the same text: nothing
  EXPECT_EQ(l->FIndex, 1);
  l->SetText(u"");
  EXPECT_EQ(l->FIndex, -1);
  EXPECT_EQ(l->GetCount(), 0);
}

TEST_F(Lists, ClickSelectsBeforeItemClickedAndTakesTheFocus) {
  TPANX_Listbox* l = List(4, 100);
  l->FCALLBACK_INDEXSET = "set(%index)";
  l->FCALLBACK_ITEMCLICKED = "clicked(%index,%line)";
  desk_->MouseDown(1, 20, 10 + 45);  // right button, third row
  EXPECT_THAT(lua_->Texts, ElementsAre("set(2)", "clicked(2,[[2]])"));
  EXPECT_EQ(PANX_KeyboardEle, l);
  lua_->Texts.clear();
  desk_->MouseDown(0, 20, 10 + 45);  // the same item: no INDEXSET
  EXPECT_THAT(lua_->Texts, ElementsAre("clicked(2,[[2]])"));
  lua_->Texts.clear();
  desk_->MouseDown(0, 20, 10 + 99);  // below the last item: nothing
  EXPECT_TRUE(lua_->Texts.empty());
}

TEST_F(Lists, UpAndDownStopAtTheEnds) {
  TPANX_Listbox* l = List(3, 100);
  l->SetKeyboardFocus();
  const std::vector<std::pair<std::uint32_t, std::int32_t>> steps = {{40, 0}, {40, 1}, {40, 2}, {40, 2},
                                                                      {38, 1}, {38, 0}, {38, 0}, {65, 0}};
  for (auto [key, want] : steps) {
    desk_->KeyDown(key);
    desk_->KeyUp(key);
    EXPECT_EQ(l->FIndex, want) << "key " << key;
  }
}

TEST_F(Lists, DrawsRowsWithSelectionAndHoverHighlight) {
  TPANX_Listbox* l = List(3, 100);
  l->FColour.A = 0;
  l->FBevel = false;
  l->SetIndex(0);
  desk_->MouseMove(20, 10 + 25);  // hover item 1
  const auto& q = Frame();
  EXPECT_THAT(Rects(q), ElementsAre("11,11,198,20", "11,31,198,20"));
  EXPECT_FLOAT_EQ(q[0].Colour[3], 0.3f);  // FHighlightCol on the selection
  EXPECT_FLOAT_EQ(q[1].Colour[3], 0.8f);  // FMouseOverCol under the mouse
  ASSERT_EQ(font_.Texts.size(), 3u);
  EXPECT_EQ(font_.Texts[1].X, 14);
  EXPECT_EQ(font_.Texts[1].Y, 10 + 20 + 1);
  EXPECT_EQ(font_.Texts[0].Colour, (std::array<float, 4>{1, 1, 1, 1}));          // MouseOver colour
  EXPECT_EQ(font_.Texts[2].Colour, (std::array<float, 4>{0.7f, 0.7f, 0.7f, 1}));  // plain
  EXPECT_THAT(canvas_.Events, ::testing::Contains("box 10,490,200,100"));
}

TEST_F(Lists, ScrollBarAreaAndThumb) {
  TPANX_Scrollbar* b = Bar(16, 100);
  b->Update(98, 400, nullptr);
  EXPECT_EQ(b->FArea, 302);
  EXPECT_EQ(b->FScrollSize, 24);
  EXPECT_TRUE(b->FVisible);
  b->Update(98, 50, nullptr);
  EXPECT_EQ(b->FArea, 0);
  EXPECT_EQ(b->FScrollSize, 98);
  EXPECT_FALSE(b->FVisible);  // auto hide: the content fits
  b->FAutoHideScrollbar = false;
  b->Update(0, 0, nullptr);
  EXPECT_EQ(b->FScrollSize, 0);  // no content: no division
  EXPECT_FALSE(b->FVisible);
}

struct DragCase {
  std::int32_t dy;
  std::int32_t position;
};

class ScrollDrag : public Lists, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrag, OnePixelOfThumbIsAreaOverTravel) {
  TPANX_Listbox* l = List(20, 100);  // content 400, page 98
  TPANX_Scrollbar* b = Bar(16, 100);
  l->SetScrollbar(b->FID, 0);
  l->DoUpdateScroll();
  desk_->MouseDown(0, 305, 20);
  desk_->MouseMove(305, 20 + GetParam().dy);
  EXPECT_EQ(b->FPosition, GetParam().position);
  EXPECT_EQ(l->FPos, GetParam().position);
  desk_->MouseUp(0, 305, 20 + GetParam().dy);
  EXPECT_FALSE(b->FScrolling);
  desk_->MouseMove(305, 200);  // no drag any more
  EXPECT_EQ(b->FPosition, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollDrag,
                         ::testing::Values(DragCase{1, 3},      // 302 / 76 = 3.97
                                           DragCase{10, 39},    // 39.7
                                           DragCase{76, 302},   // the whole travel
                                           DragCase{500, 302},  // held at the end
                                           DragCase{-5, 0}));

TEST_F(Lists, WheelOnAListScrollsAPageAtOnce) {
  TPANX_Listbox* l = List(20, 100);
  TPANX_Scrollbar* b = Bar(16, 100);
  l->SetScrollbar(b->FID, 0);
  l->DoUpdateScroll();
  desk_->MouseWheel(50, 50, -120);  // towards the user: down
  EXPECT_EQ(l->FPos, 98);
  desk_->MouseWheel(50, 50, -120);
  EXPECT_EQ(l->FPos, 196);
  desk_->MouseWheel(50, 50, 240);
  EXPECT_EQ(l->FPos, 0);
}

TEST_F(Lists, WheelOnAScrollBoxTravelsSmoothlyOverFrames) {
  auto* box = MakeKind<TPANX_ScrollBox>(TYPE_SCROLLBOX, 0, 0, 0, 100, 100);
  Make(box->FID, 0, 0, 50, 400);
  TPANX_Scrollbar* b = Bar(16, 100);
  box->SetScrollbar(b->FID, 0);
  box->DoUpdateScroll();
  EXPECT_EQ(b->FArea, 302);
  desk_->MouseWheel(50, 50, -120);
  const double k = 302.0 / 76;
  EXPECT_DOUBLE_EQ(b->FSLA, 98 / k * 0.3);
  EXPECT_EQ(box->FPos, 0);  // nothing moved yet
  clock_.Frame = 0.05;
  Frame();  // travels 0.2 of what is left
  EXPECT_NEAR(b->FSLA, 98 / k * 0.3 * 0.8, 1e-9);
  EXPECT_EQ(box->FPos, std::int32_t(98 / k * 0.3 * 0.2 * k));
  for (int i = 0; i < 200 && b->FSLA != 0; ++i) Frame();
  EXPECT_EQ(b->FSLA, 0);
  // at most 30 % of the page: each step's position is cut to whole pixels
  EXPECT_GT(box->FPos, 15);
  EXPECT_LE(box->FPos, 29);
}

TEST_F(Lists, ThumbAsLongAsTheTrackGivesNoScrollStep) {
  TPANX_Listbox* l = List(20, 100);
  TPANX_Scrollbar* b = Bar(16, 100);
  b->FAutoHideScrollbar = false;
  GiveTexture(b->FTextures[1], 4, 16, 120);  // a thumb picture taller than the track
  l->SetScrollbar(b->FID, 0);
  l->DoUpdateScroll();
  Frame();
  EXPECT_EQ(b->FScrollSize, 120);
  desk_->MouseWheel(50, 50, -120);
  desk_->MouseDown(0, 305, 20);
  desk_->MouseMove(305, 60);
  desk_->MouseUp(0, 305, 60);
  b->FSLA = 5;
  Frame();
  EXPECT_EQ(b->FPosition, 0);
  EXPECT_EQ(l->FPos, 0);
}

TEST_F(Lists, VerticalThumbIsThreeSlices) {
  TPANX_Scrollbar* b = Bar(16, 100);
  b->FColour.A = 0;  // no track
  b->FColour2 = {1, 1, 1, 1};
  GiveTexture(b->FTextures[1], 4, 16, 12);
  b->Update(98, 400, nullptr);
  b->FPosition = 151;  // half way
  const auto& q = Frame();
  // offset Trunc(76 x 151 / 302) = 38, length 24, caps of 12 div 3 = 4
  EXPECT_THAT(Rects(q), ElementsAre("300,48,16,4", "300,52,16,16", "300,68,16,4"));
  EXPECT_THAT(Tex(q[0]), "0,0.666667,1,0.333333");
  EXPECT_THAT(Tex(q[1]), "0,0.583333,1,0.0833333");
  EXPECT_THAT(Tex(q[2]), "0,0,1,0.333333");
  EXPECT_EQ(q[0].Texture, 4u);
}

TEST_F(Lists, HorizontalThumbHangsBelowTheBarTop) {
  TPANX_Scrollbar* b = Bar(100, 10);
  b->FScrollType = false;
  b->FColour.A = 0;
  b->FColour2 = {1, 1, 1, 1};
  GiveTexture(b->FTextures[1], 4, 12, 14);
  b->Update(50, 100, nullptr);  // area 50, thumb 50
  const auto& q = Frame();
  EXPECT_THAT(Rects(q), ElementsAre("300,14,4,10", "304,14,42,10", "346,14,4,10"));
  EXPECT_THAT(Tex(q[1]), "0.333333,0,0.0833333,1");
}

TEST_F(Lists, DeletedScrollBarIsUnlinkedAndDeletedParentForgotten) {
  TPANX_Listbox* l = List(20, 100);
  TPANX_Scrollbar* b = Bar(16, 100);
  l->SetScrollbar(b->FID, 0);
  l->DoUpdateScroll();
  PANX_FreeElement(b);
  EXPECT_EQ(l->FScrollbar[0], nullptr);
  desk_->MouseWheel(50, 50, -120);  // nothing to hand the wheel to
  Frame();

  TPANX_Scrollbar* b2 = Bar(16, 100);
  l->SetScrollbar(b2->FID, 0);
  l->DoUpdateScroll();
  EXPECT_EQ(b2->FScrollParent, l);
  PANX_FreeElement(l);
  EXPECT_EQ(b2->FScrollParent, nullptr);
  desk_->MouseDown(0, 305, 20);
  desk_->MouseMove(305, 40);  // moves the bar, tells nobody
  EXPECT_GT(b2->FPosition, 0);
}

TEST_F(Lists, ScrollBoxShiftsChildrenAndMouse) {
  auto* box = MakeKind<TPANX_ScrollBox>(TYPE_SCROLLBOX, 0, 100, 100, 100, 100);
  Make(box->FID, 0, 0, 300, 300);
  TPANX_Element* c = Make(box->FID, 10, 150, 20, 20);
  c->FCallback_MOUSEDOWN = "down(%x,%y)";
  box->FPos = 120;
  box->FPosX = 5;
  Frame();
  EXPECT_EQ(c->GetAbsX(), 100 - 5 + 10);
  EXPECT_EQ(c->GetAbsY(), 100 - 120 + 150);
  EXPECT_EQ(box->GetAbsY(), 100 - 120);  // outside its own drawing
  desk_->MouseDown(0, 100 + 6, 100 + 31);
  EXPECT_THAT(lua_->Texts, ElementsAre("down(1,1)"));
}

TEST_F(Lists, ScrollBoxWhoseChildrenFitHidesItsBarsAndResets) {
  auto* box = MakeKind<TPANX_ScrollBox>(TYPE_SCROLLBOX, 0, 0, 0, 100, 100);
  TPANX_Element* c = Make(box->FID, 0, 0, 300, 300);
  TPANX_Scrollbar* v = Bar(16, 100);
  TPANX_Scrollbar* h = Bar(100, 16);
  h->FScrollType = false;
  box->SetScrollbar(v->FID, 0);
  box->SetScrollbar(h->FID, 1);
  Frame();
  EXPECT_TRUE(v->FVisible);
  EXPECT_EQ(v->FArea, 202);
  EXPECT_EQ(h->FArea, 202);
  box->FPos = 50;
  box->FPosX = 40;
  v->FCallback_HIDDEN = "hidden(%id)";
  v->FAutoHideScrollbar = false;  // the box hides it, with the callback
  c->SetWidth(60);
  c->SetHeight(60);
  Frame();  // the child's resize reaches the box
  Frame();
  EXPECT_FALSE(v->FVisible);
  EXPECT_FALSE(h->FVisible);
  EXPECT_EQ(box->FPos, 0);
  EXPECT_EQ(box->FPosX, 0);
  EXPECT_THAT(lua_->Texts, ::testing::Contains("hidden(" + std::to_string(v->FID) + ")"));
}

}  // namespace
}  // namespace render
