// Check box, progress bar, image button and sprite-map buttons: values,
// callbacks, slider steps and the frames and quads they draw.
#include "render/tests/panx_kinds_fixture.h"

#include <gmock/gmock.h>

namespace render {
namespace {

using ::testing::ElementsAre;
using testing::KindsTest;

class Buttons : public KindsTest {};

// The two expected calls come from the press inside Click, which turns the box on, and from the
// bare press of button 1, which turns it off again. The toggle happens on the press, since that
// second press has no release and still counts.
TEST_F(Buttons, CheckBoxTogglesOnEveryPressAndRunsCheckedOnChanges) {
  auto* c = MakeKind<TPANX_CheckBox>(TYPE_CHECKBOX, 0, 10, 10, 20, 20);
  c->FCALLBACK_CHECKED = "checked(%id,%VALUE)";
  const std::string id = std::to_string(c->FID);
  Click(15, 15);
  desk_->MouseDown(1, 15, 15);  // any button
  c->SetChecked(false);         // the same value: nothing
  EXPECT_THAT(lua_->With("checked"), ElementsAre("checked(" + id + ",true)", "checked(" + id + ",false)"));
  EXPECT_FALSE(c->FChecked);
}

TEST_F(Buttons, CheckBoxMarkIsInsetByThree) {
  auto* c = MakeKind<TPANX_CheckBox>(TYPE_CHECKBOX, 0, 10, 10, 20, 20);
  // With the background's alpha at 0 the mark is the only thing left to draw, so the quad lists
  // below hold the mark alone. Its size is the box less three pixels on each side: 20 - 2 * 3 =
  // 14, starting at 10 + 3 = 13.
  c->FColour.A = 0;
  c->FColour2 = {0, 1, 0, 1};
  EXPECT_TRUE(Frame().empty());  // unchecked: no mark
  c->SetChecked(true);
  EXPECT_THAT(Rects(Frame()), ElementsAre("13,13,14,14"));
  c->FGradient = true;  // the mark takes the gradient, the base background does not
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Type, 3);
  // Once texture slot 1 is loaded, the mark is drawn over the full box and the inset no longer
  // applies.
  GiveTexture(c->FTextures[1], 8, 16, 16);
  const auto& t = Frame();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(Rect(t[0]), "10,10,20,20");
  EXPECT_EQ(t[0].Texture, 8u);
}

// The wanted values follow min + x / 102 * (max - min), rounded, where 102 is the width of the
// bar. For 10 to 20 and x = 51 that is 10 + 0.5 * 10 = 15.
struct SliderCase {
  std::int32_t min, max, x, want;
};

class Slider : public Buttons, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(Slider, PressSetsTheValueUnderThePointer) {
  auto* p = MakeKind<TPANX_ProgressBar>(TYPE_PROGRESSBAR, 0, 0, 0, 102, 10);
  p->FMin = GetParam().min;
  p->FMax = GetParam().max;
  // The start value lies outside the range of every case, so a press that sets nothing cannot pass
  // by chance, not even where 0 is wanted.
  p->FProgress = -999;
  desk_->MouseDown(0, GetParam().x, 5);
  EXPECT_EQ(p->FProgress, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Table, Slider,
                         ::testing::Values(SliderCase{0, 100, 51, 50}, SliderCase{0, 100, 0, 0},
                                           SliderCase{0, 100, 102, 100}, SliderCase{10, 20, 51, 15},
                                           SliderCase{0, 4, 51, 2},     // 2.0
                                           SliderCase{0, 1, 51, 0},     // 0.5 rounds to even
                                           SliderCase{0, 3, 51, 2},     // 1.5 rounds to even
                                           SliderCase{5, 5, 80, 5}));   // Min = Max

// A press of either button sets the value, but only the left one starts a drag. The press at x =
// 20 gives 20 / 102 * 100 = 19.6, which is reported as 20. The second move to 51 leaves the value
// at 50, so it adds no call.
TEST_F(Buttons, SliderDragsWithTheLeftButtonOnlyAndRunsProgress) {
  auto* p = MakeKind<TPANX_ProgressBar>(TYPE_PROGRESSBAR, 0, 0, 0, 102, 10);
  p->FCallback_PROGRESS = "slider(%id,%p)";
  desk_->MouseDown(0, 0, 5);  // already 0: no callback
  desk_->MouseMove(51, 5);
  desk_->MouseMove(51, 5);
  desk_->MouseUp(0, 51, 5);
  desk_->MouseMove(80, 5);  // released: no drag
  desk_->MouseDown(1, 20, 5);
  desk_->MouseMove(90, 5);  // the right button does not drag
  const std::string id = std::to_string(p->FID);
  EXPECT_THAT(lua_->With("slider"), ElementsAre("slider(" + id + ",50)", "slider(" + id + ",20)"));
}

TEST_F(Buttons, ProgressFill) {
  auto* p = MakeKind<TPANX_ProgressBar>(TYPE_PROGRESSBAR, 0, 0, 0, 102, 10);
  p->FColour.A = 0;
  p->FColour2 = {1, 0, 0, 1};
  // The fill lies inside a rim of one pixel, so the full range 0 to 100 maps to 100 pixels and
  // progress 50 is 50 wide. The width is not clamped, which is why 150 runs past the bar.
  p->SetProgress(50);
  EXPECT_THAT(Rects(Frame()), ElementsAre("1,1,50,8"));  // the bevel's colour alpha is 0 too
  p->SetProgress(150);
  EXPECT_THAT(Rects(Frame()), ElementsAre("1,1,150,8"));  // above Max: wider than the bar
  p->SetProgress(0);
  EXPECT_TRUE(Frame().empty());
  p->FMin = p->FMax = 30;  // no division by nothing: no fill
  p->FProgress = 40;
  EXPECT_TRUE(Frame().empty());
}

TEST_F(Buttons, ImageButtonFramesFollowTheState) {
  auto* b = MakeKind<TPANX_ImageButton>(TYPE_IMAGEBUTTON, 0, 0, 0, 64, 10);
  TPANX_Texture& t = b->FTextures[0];
  // A 64 x 64 texture with 32 x 32 frames holds two columns and two rows. The expected coordinates
  // are inset by a quarter texel on each side: 0.25 / 64 = 0.00390625 for the start and 31.5 / 64
  // = 0.492188 for the size. Rows count upward from texture coordinate 0 here, unlike the
  // sprite-map button below.
  GiveTexture(t, 5, 64, 64);
  t.Anim.Animated = true;
  t.Anim.W = 32;
  t.Anim.H = 32;
  b->SetText(u"");
  b->SetHeight(10);  // a set height: the label no longer sizes it to the font
  // Each call draws a new frame, so it sees the state left by the last input. An empty quad list
  // gives an empty string, and the test then fails on the comparison instead of reading past the
  // end.
  auto tex = [&] {
    const auto& q = Frame();
    return q.empty() ? std::string() : Tex(q[0]);
  };
  // frame 2 (column 0, row 1) normally
  EXPECT_EQ(tex(), "0.00390625,0.503906,0.492188,0.492188");
  // Drawing replaced the height of 10 with the height of one frame.
  EXPECT_EQ(b->FH, 32);
  desk_->MouseMove(10, 10);  // over: frame 1
  EXPECT_EQ(tex(), "0.503906,0.00390625,0.492188,0.492188");
  desk_->MouseDown(0, 10, 10);  // pressed: frame 0
  EXPECT_EQ(tex(), "0.00390625,0.00390625,0.492188,0.492188");
  desk_->MouseUp(0, 10, 10);
  b->SetDisabled(true);  // disabled: frame 2 in grey
  const auto& q = Frame();
  ASSERT_FALSE(q.empty());
  EXPECT_EQ(Tex(q[0]), "0.00390625,0.503906,0.492188,0.492188");
  EXPECT_TRUE(q[0].Grayscale);
  // The grey setting belongs to the button's own quad and must be off again after the frame, or
  // whatever is drawn next would turn grey too.
  EXPECT_FALSE(canvas_.State().Grayscale);
}

TEST_F(Buttons, ImageButtonThreeSlicesOrItsColour) {
  auto* b = MakeKind<TPANX_ImageButton>(TYPE_IMAGEBUTTON, 0, 0, 0, 100, 10);
  b->SetText(u"");
  b->SetHeight(10);
  GiveTexture(b->FTextures[0], 1, 8, 24);
  GiveTexture(b->FTextures[1], 2, 4, 24);
  GiveTexture(b->FTextures[2], 3, 8, 24);
  // The end pieces keep their texture width of 8 and the middle is stretched over the rest: 100 -
  // 8 - 8 = 84. The height comes from the textures, not from SetHeight.
  EXPECT_THAT(Rects(Frame()), ElementsAre("0,0,8,24", "8,0,84,24", "92,0,8,24"));
  EXPECT_EQ(b->FH, 24);
  b->FTextures[2].ID = 0;  // one does not load: the coloured background
  b->FTextures[2].Filename = "missing.png";
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(Rect(q[0]), "0,0,100,24");
  EXPECT_EQ(q[0].Texture, TPANX_RecordingCanvas::kWhite);
}

TEST_F(Buttons, SpriteMapColumnOfTheState) {
  auto* b = MakeKind<TPANX_SpriteMapButton>(TYPE_SPRITEMAPBUTTON, 0, 0, 0, 32, 10);
  TPANX_Texture& t = b->FTextures[0];
  GiveTexture(t, 5, 128, 64);
  t.Anim.Animated = true;
  t.Anim.W = 32;
  t.Anim.H = 32;
  // The entries are the columns for the normal, hovered, pressed and disabled states, in that
  // order. Columns are 32 / 128 = 0.25 wide, so the disabled state in column 3 starts at 0.75.
  b->FIndexs = {0, 1, 2, 3};
  b->FRow = 1;
  auto u = [&] {
    const auto& q = Frame();
    return q.empty() ? std::string() : Tex(q[0]);
  };
  EXPECT_EQ(u(), "0,0,0.25,0.5");  // row 1 from the top is the lower half
  EXPECT_EQ(b->FH, 32);
  desk_->MouseMove(5, 5);
  EXPECT_EQ(u(), "0.25,0,0.25,0.5");
  desk_->MouseDown(0, 5, 5);
  EXPECT_EQ(u(), "0.5,0,0.25,0.5");
  desk_->MouseUp(0, 5, 5);
  b->SetDisabled(true);
  desk_->MouseMove(6, 6);  // still takes moves while disabled
  EXPECT_EQ(MouseOverGUI, b);
  EXPECT_EQ(u(), "0.75,0,0.25,0.5");
}

TEST_F(Buttons, SpriteMapClickRunsTheNativeProcedureWithTheTag) {
  auto* b = MakeKind<TPANX_SpriteMapButton>(TYPE_SPRITEMAPBUTTON, 0, 0, 0, 32, 32);
  b->FTag = 42;
  std::vector<std::int32_t> tags;
  b->FCustomMouseClick = [&](std::int32_t tag) { tags.push_back(tag); };
  Click(5, 5);
  EXPECT_THAT(tags, ElementsAre(42));
}

TEST_F(Buttons, SpriteMapPairFullAndHalf) {
  auto* pair = MakeKind<TPANX_SpriteMapButtons>(TYPE_SPRITEMAPBUTTONS, 0, 0, 0, 64, 32);
  TPANX_SpriteMapButton* b0 = pair->getButton(0);
  TPANX_SpriteMapButton* b1 = pair->getButton(1);
  ASSERT_TRUE(b0 && b1);
  EXPECT_EQ(PANX_Registry.GetElement(b0->FID), b0);
  // The buttons take consecutive IDs of their own, so creating a pair uses up more than one ID.
  EXPECT_EQ(b1->FID, b0->FID + 1);
  pair->setIsHalf(true);
  // Half mode does not shrink the first button. The second one is shown over its right half, from
  // x = 32.
  EXPECT_EQ(b0->FW, 64);
  EXPECT_EQ(b1->FW, 32);
  EXPECT_EQ(b1->FX, 32);
  EXPECT_TRUE(b1->FVisible);
  EXPECT_TRUE(b1->FSubTexture);
  EXPECT_EQ(b1->FSubCoords.X, 32);
  EXPECT_EQ(b1->FSubCoords.H, 32);
  pair->setIsHalf(false);
  EXPECT_FALSE(b1->FVisible);
  pair->SetTexture("map.png");
  EXPECT_EQ(b0->FTextures[0].Filename, "map.png");
  EXPECT_EQ(b1->FTextures[0].Filename, "map.png");
  PANX_FreeElement(b1);  // deleted on its own: the pair forgets it
  EXPECT_EQ(pair->getButton(1), nullptr);
  // The pair must still accept changes when one of its buttons is gone, so both setters run here
  // with the second slot null.
  pair->setIsHalf(true);
  pair->SetWidth(80);
  Frame();
  EXPECT_EQ(b0->FW, 80);
}

TEST_F(Buttons, HalfSpriteMapCellShowsTheLeftHalf) {
  auto* pair = MakeKind<TPANX_SpriteMapButtons>(TYPE_SPRITEMAPBUTTONS, 0, 0, 0, 64, 32);
  pair->setIsHalf(true);
  TPANX_SpriteMapButton* b1 = pair->getButton(1);
  GiveTexture(b1->FTextures[0], 5, 256, 32);
  b1->FTextures[0].Anim = {true, 64, 32, 4, 1, false, false};
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(Rect(q[0]), "32,0,32,32");
  // The cell is 64 wide in a texture of 256, and half of it is 32 / 256 = 0.125.
  EXPECT_EQ(Tex(q[0]), "0,0,0.125,1");
}

}  // namespace
}  // namespace render
