// Exact quad lists of the element drawing modes on the recording canvas,
// and the scissor stack.
#include "render/tests/panx_fixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace render {
namespace {

using ::testing::ElementsAre;
using testing::PanxTest;

// "x,y,w,h" of a quad in window coordinates from the top-left (height 600).
std::string rect(const TPANX_QuadRecord& q) {
  std::ostringstream s;
  // The canvas records quads from the bottom-left, so the top edge is 600 - Y - H. An element at y
  // = 20 with height 40 is recorded at Y = 540, and 600 - 540 - 40 gives 20 again.
  s << q.X << "," << 600 - q.Y - q.H << "," << q.W << "," << q.H;
  return s.str();
}

std::string tex(const TPANX_QuadRecord& q) {
  std::ostringstream s;
  // Texture coordinates are not flipped: TY = 0 is the bottom of the texture, so the upper part of
  // an image shows up with the larger TY.
  s << q.TX << "," << q.TY << "," << q.TW << "," << q.TH;
  return s.str();
}

std::vector<std::string> rects(const std::vector<TPANX_QuadRecord>& qs) {
  std::vector<std::string> out;
  for (const auto& q : qs) out.push_back(rect(q));
  return out;
}

class Drawing : public PanxTest {
 protected:
  void SetUp() override {
    PanxTest::SetUp();
    desk_->FColour.A = 0;  // the desktop draws nothing of its own here
  }
  // Draws the tree and returns the quads.
  const std::vector<TPANX_QuadRecord>& Frame() {
    // The list is emptied first, so it holds one frame only. The result refers to the canvas's own
    // list, so a reference kept by a test changes with the next call.
    canvas_.Clear();
    desk_->Draw();
    return canvas_.Quads;
  }
  // Gives an element a loaded texture of a size without a file.
  static void GiveTexture(TPANX_Element* e, std::uint32_t id, std::int32_t w, std::int32_t h) {
    // A slot with an ID other than 0 counts as loaded, so the file name given here is not opened.
    TPANX_Texture& t = e->FTextures[0];
    t.Filename = "fake.png";
    t.ID = id;
    t.Width = w;
    t.Height = h;
  }
};

TEST_F(Drawing, ColourBackgroundWithBevelLeavesTheRimForIt) {
  TPANX_Element* e = Make(0, 10, 20, 30, 40);
  e->FColour = {1, 0, 0, 0.5f};
  e->FBevel = true;
  e->FAlpha = 0.5f;
  const auto& q = Frame();
  // The background comes first and is one pixel smaller on every side. The four bevel lines then
  // follow in the order top, left, bottom, right.
  EXPECT_THAT(rects(q), ElementsAre("11,21,28,38", "10,20,29,1", "10,21,1,39", "11,59,29,1", "39,20,1,40"));
  // The colour's alpha is multiplied by the element's: 0.5 * 0.5 = 0.25. The bevel lines get the
  // same product.
  EXPECT_EQ(q[0].Colour, (std::array<float, 4>{1, 0, 0, 0.25f}));
  EXPECT_EQ(q[0].Type, 0);
  EXPECT_EQ(q[0].Texture, TPANX_RecordingCanvas::kWhite);
  EXPECT_FLOAT_EQ(q[1].Colour[0], 22 / 255.0f);
  EXPECT_FLOAT_EQ(q[1].Colour[3], 0.25f);  // the bevel colours' own alpha is not used
  EXPECT_FLOAT_EQ(q[4].Colour[0], 62 / 255.0f);
  EXPECT_EQ(canvas_.State().Type, 1);  // the main program is in use after each helper
}

struct BorderCase {
  TPANX_BorderType type;
  std::uint8_t size;
  std::vector<std::string> want;
};

class Borders : public Drawing, public ::testing::WithParamInterface<BorderCase> {};

// An inner border stays within the element. An outer one of size 2 starts at -2 and is 10 + 2 * 2
// = 14 long. The upright sides come before the level ones, and type none or size 0 gives no quads.
TEST_P(Borders, FourQuadsOfTheType) {
  TPANX_Element* e = Make(0, 0, 0, 10, 10);
  e->FColour.A = 0;
  e->FBorder._Type = GetParam().type;
  e->FBorder.Size = GetParam().size;
  EXPECT_EQ(rects(Frame()), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Borders,
    ::testing::Values(BorderCase{btInner, 2, {"0,0,2,10", "8,0,2,10", "0,0,10,2", "0,8,10,2"}},
                      BorderCase{btOuter, 2, {"-2,-2,2,14", "10,-2,2,14", "-2,-2,14,2", "-2,10,14,2"}},
                      BorderCase{btNone, 2, {}}, BorderCase{btInner, 0, {}}));

TEST_F(Drawing, GradientIsDrawnExceptOnCheckBoxesAndProgressBars) {
  TPANX_Element* e = Make(0, 0, 0, 10, 10);
  e->FGradient = true;
  TPANX_Element* box = PANX_Registry.CreateElement(TYPE_CHECKBOX, 0);
  box->SetXYWH(20, 0, 10, 10);
  // The check box has the same setting as the element before it, yet its background stays a plain
  // quad of type 0.
  box->FGradient = true;
  box->FColour = {0, 1, 0, 1};
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].Type, 3);
  EXPECT_EQ(q[0].Colour, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(q[0].Colour2, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(q[1].Type, 0);
  EXPECT_EQ(q[1].Colour, (std::array<float, 4>{0, 1, 0, 1}));
}

TEST_F(Drawing, TextureWithColourAlphaZeroDrawsOnlyBorderAndCorners) {
  TPANX_Element* e = Make(0, 0, 0, 20, 20);
  GiveTexture(e, 7, 64, 64);
  e->FColour.A = 0;
  e->FBorder._Type = btInner;
  e->FCorners = true;
  e->FTextureCorners.ID = 9;  // loaded corner texture of 16 x 8
  e->FTextureCorners.Width = 16;
  e->FTextureCorners.Height = 8;
  const auto& q = Frame();
  // Four border quads are followed by eight corner quads, one for each corner and each edge. The
  // texture in slot 0 adds none, because the background's alpha is 0.
  ASSERT_EQ(q.size(), 12u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[std::size_t(i)].Texture, TPANX_RecordingCanvas::kWhite);
  // The pieces start inside the one-pixel border. A corner takes 4 of the 16 texels across and 4
  // of the 8 down, hence 0.25 and 0.5.
  EXPECT_EQ(rect(q[4]), "1,1,4,4");
  EXPECT_EQ(tex(q[4]), "0,0.5,0.25,0.5");
  EXPECT_EQ(rect(q[11]), "5,15,10,4");
  // The edges stretch a slice one texel wide: 13 / 16 = 0.8125 is its start and 1 / 16 = 0.0625
  // its width. On screen it covers the 10 pixels between the corners.
  EXPECT_EQ(tex(q[11]), "0.8125,0,0.0625,0.5");
  EXPECT_EQ(q[11].Texture, 9u);
  EXPECT_EQ(q[11].Colour, (std::array<float, 4>{1, 1, 1, 1}));
  e->FGradient = true;  // with the gradient set, the gradient is drawn
  EXPECT_EQ(Frame()[0].Type, 3);
}

struct TextureCase {
  const char* name;
  int mode;  // 0 whole, 1 tile, 2 sub-rectangle, 3 used part
  std::string want_tex;
};

class TextureModes : public Drawing, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(TextureModes, TextureRectangle) {
  TPANX_Element* e = Make(0, 0, 0, 128, 32);
  GiveTexture(e, 5, 64, 64);
  e->FColour = {1, 1, 1, 0.5f};
  switch (GetParam().mode) {
    case 1:
      e->FTile = true;
      // The element is as wide as two copies of the texture. Its height of 32 is half a copy, and
      // the scale of 2 makes that one whole copy.
      e->FTileScaleY = 2;
      break;
    case 2:
      e->FSubTexture = true;
      // The sub-rectangle counts from the top of the image, so 16 of 64 texels start at 1 - 16 /
      // 64 = 0.75.
      e->FSubCoords = SetSubCoords(0, 0, 16, 16);
      break;
    case 3:
      // The used part starts at texture coordinate 0 and covers 48 / 64 = 0.75 by 16 / 64 = 0.25.
      e->FTextures[0].Actual = true;
      e->FTextures[0].AWidth = 48;
      e->FTextures[0].AHeight = 16;
      break;
    default: break;
  }
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(rect(q[0]), "0,0,128,32");
  EXPECT_EQ(tex(q[0]), GetParam().want_tex);
  EXPECT_EQ(q[0].Texture, 5u);
  EXPECT_EQ(q[0].Colour, (std::array<float, 4>{1, 1, 1, 0.5f}));
}

INSTANTIATE_TEST_SUITE_P(Table, TextureModes,
                         ::testing::Values(TextureCase{"Whole", 0, "0,0,1,1"}, TextureCase{"Tiled", 1, "0,0,2,1"},
                                           TextureCase{"SubRectangleTopLeft", 2, "0,0.75,0.25,0.25"},
                                           TextureCase{"UsedPart", 3, "0,0,0.75,0.25"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, BlendSettingsAreRestoredAfterTheBackground) {
  TPANX_Element* e = Make(0, 0, 0, 8, 8);
  GiveTexture(e, 5, 8, 8);
  e->FTexture_Blend = false;
  Frame();
  // The quad keeps the setting it was drawn with, while State() gives what is left after the
  // frame. Both are checked because a setting that stayed changed would affect the elements drawn
  // later.
  EXPECT_FALSE(canvas_.Quads[0].Blend);
  EXPECT_TRUE(canvas_.State().Blend);
  e->FTexture_Blend = true;
  e->SetBlendFunc(1, 1);
  Frame();
  EXPECT_EQ(canvas_.Quads[0].BlendFunc, (std::array<std::uint32_t, 2>{1, 1}));
  EXPECT_EQ(canvas_.State().BlendFunc, (std::array<std::uint32_t, 2>{770, 771}));
}

TEST_F(Drawing, ZeroSizedElementTakesItsTexturesSize) {
  TPANX_Element* e = Make(0, 0, 0, 0, 0);
  e->FTextures[0].Filename = "fake.png";  // not loaded: draws nothing at 0 x 0
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(e->FTextures[0].Filename, "");  // no file, no fallback: the slot is emptied
  e->FFallbackTexture = "other.png";
  e->SetTexture("missing.png");
  Frame();
  // The fallback cannot be loaded either, so both names are cleared and the next draw has no file
  // left to try.
  EXPECT_EQ(e->FTextures[0].Filename, "");
  EXPECT_EQ(e->FFallbackTexture, "");
}

TEST_F(Drawing, SetTextureIDKeepsTheCallersTexture) {
  TPANX_Element* e = Make(0, 0, 0, 16, 16);
  e->SetTextureID(33, 64, 64, 64, 64);
  // The last two sizes give the used part. It counts as a part only when it differs from the whole
  // texture, as 40 x 30 does below.
  EXPECT_FALSE(e->FTextures[0].Actual);
  EXPECT_EQ(Frame()[0].Texture, 33u);
  e->SetTextureID(33, 64, 64, 40, 30);
  EXPECT_TRUE(e->FTextures[0].Actual);
  e->SetTexture("");  // <NODELETE>: nothing is deleted (no GL call without a renderer anyway)
  EXPECT_EQ(e->FTextures[0].ID, 0u);
}

struct AnimCase {
  const char* name;
  bool mirror, loop;
  int frames;
  double fps, frame_time;
  int draws;
  std::vector<int> want_frames;
  int want_animend;
};

class Animation : public Drawing, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(Animation, FramesShown) {
  const AnimCase& c = GetParam();
  TPANX_Element* e = Make(0, 0, 0, 16, 16);
  GiveTexture(e, 3, 16 * c.frames, 16);
  TPANX_Texture& t = e->FTextures[0];
  // The frames lie side by side in one strip, each 16 pixels wide, so the frame number can be read
  // back from TX.
  t.Anim = {true, 16, 16, c.frames, std::int32_t(c.fps), true, c.mirror};
  e->FLoopAnim = c.loop;
  e->FCallback_ANIMEND = "end";
  clock_.Frame = c.frame_time;
  std::vector<int> shown;
  for (int i = 0; i < c.draws; ++i) {
    const auto& q = Frame();
    // TX is frame / frames, and adding 0.5 before the cut to int keeps a product such as 1.9999
    // from becoming frame 1.
    shown.push_back(int(q[0].TX * c.frames + 0.5));
  }
  // The time of a draw counts only after its quad, so the first draw shows frame 0. At 8 frames
  // per second a frame lasts 0.125 s, which is four draws of 1 / 32 s. A mirrored run shows the
  // frame at each end twice before it turns.
  EXPECT_EQ(shown, c.want_frames);
  EXPECT_EQ(int(lua_->With("end").size()), c.want_animend);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Animation,
    ::testing::Values(AnimCase{"Mirrored", true, true, 3, 10, 0.1, 8, {0, 1, 2, 2, 1, 0, 0, 1}, 0},
                      AnimCase{"NonLoopingStops", false, false, 4, 8, 1.0 / 32, 24,
                               {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
                               1},
                      AnimCase{"Looping", false, true, 2, 10, 0.1, 4, {0, 1, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, ABacklogAtTheEndRunsAnimEndOncePerStep) {
  TPANX_Element* e = Make(0, 0, 0, 16, 16);
  GiveTexture(e, 3, 64, 16);
  e->FTextures[0].Anim = {true, 16, 16, 4, 10, true, false};
  e->FTextures[0].AnimLive.Frame = 3;
  e->FLoopAnim = false;
  e->FCallback_ANIMEND = "end %id";
  // At 10 frames per second, 0.35 s holds three whole steps. The animation is already on its last
  // frame, so each of the three runs the callback.
  clock_.Frame = 0.35;
  Frame();
  EXPECT_EQ(lua_->With("end").size(), 3u);
  EXPECT_FALSE(e->FPlayAnim);
  // Playing again starts from frame 0 and not from the frame where it stopped.
  e->DoPlayAnim(true);
  EXPECT_EQ(e->FTextures[0].AnimLive.Frame, 0);
}

TEST_F(Drawing, RowsCountFromTheTopUnlessBottomLeftOrder) {
  TPANX_Element* e = Make(0, 0, 0, 16, 16);
  GiveTexture(e, 3, 32, 32);  // 2 x 2 frames
  e->FTextures[0].Anim = {true, 16, 16, 4, 1, false, false};
  e->FPlayAnim = false;
  e->FTextures[0].AnimLive.Frame = 2;
  // Frame 2 of a 2 x 2 sheet is column 0, row 1. Counted from the top that is the lower half, at
  // TY = 0; in bottom-left order it is the upper half.
  EXPECT_EQ(tex(Frame()[0]), "0,0,0.5,0.5");
  e->FTextures[0].Anim.BottomLeftOrder = true;
  EXPECT_EQ(tex(Frame()[0]), "0,0.5,0.5,0.5");
  // With this set the quad takes the size of the frame, 16 x 16, although the element is only 8
  // wide.
  e->FOverdraw = true;
  e->FW = 8;
  EXPECT_EQ(rect(Frame()[0]), "0,0,16,16");
}

TEST_F(Drawing, AlphaZeroHidesTheSubtreeButNotThePointer) {
  TPANX_Element* e = Make(0, 0, 0, 20, 20);
  Make(e->FID, 0, 0, 10, 10);
  e->FAlpha = 0;
  EXPECT_TRUE(Frame().empty());
  e->FCallback_MOUSEDOWN = "down";
  // The point lies outside the child, which ends at 10, so the press goes to the invisible element
  // itself.
  desk_->MouseDown(0, 15, 15);
  EXPECT_EQ(lua_->Texts.size(), 1u);
}

TEST_F(Drawing, ScissorCutsChildrenAtTheParentsEdge) {
  TPANX_Element* p = Make(0, 10, 10, 50, 50);
  p->FScissor = true;
  Make(p->FID, 40, 40, 50, 50);
  Frame();
  // Boxes are counted from the bottom of the window: 600 - 10 - 50 = 540. After the children the
  // desktop's box is set again, before the test is switched off.
  EXPECT_THAT(canvas_.Events, ElementsAre("box 0,0,800,600", "scissor on", "box 10,540,50,50", "box 0,0,800,600",
                                          "scissor off", "box 0,0,800,600", "scissor on", "scissor off"));
  // The second quad is the child. It is clipped by the box in force while it is drawn.
  EXPECT_EQ(canvas_.Quads[1].ScissorBox, (std::array<std::int32_t, 4>{10, 540, 50, 50}));
  EXPECT_TRUE(canvas_.Quads[1].Scissor);
  EXPECT_EQ(ScissorStack.Count(), 0);
}

TEST_F(Drawing, RotationsDoNotNest) {
  TPANX_Element* p = Make(0, 0, 0, 50, 50);
  p->SetRotate(2, false, 30);
  TPANX_Element* c = Make(p->FID, 0, 0, 10, 10);
  c->SetRotate(1, true, 45);
  Make(p->FID, 20, 0, 10, 10);
  const auto& q = Frame();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_TRUE(q[0].Rotated);
  EXPECT_TRUE(q[1].Rotated);
  EXPECT_FALSE(q[2].Rotated);  // the child's end of rotation ended its parent's too
  // The end of a rotation sets the angle to 0 and does not bring back the one before it. The
  // child's end therefore comes first, and the parent's own end repeats it after the last child.
  EXPECT_THAT(canvas_.Events, ElementsAre("box 0,0,800,600", "scissor on", "rotate 0 0,0,1 30", "rotate 1 0,1,0 45",
                                          "rotate 0 1,0,0 0", "rotate 0 1,0,0 0", "scissor off", "box 0,0,800,600",
                                          "scissor on", "scissor off"));
  EXPECT_FALSE(canvas_.CullOn());
}

TEST_F(Drawing, ResizeRunsAtTheNextDraw) {
  TPANX_Element* e = Make(0, 0, 0, 10, 10);
  e->FCallback_RESIZED = "resized %id";
  // SetWidth only marks the element as resized. The callback waits for the next draw, and the
  // second draw must not run it again.
  e->SetWidth(20);
  EXPECT_TRUE(lua_->Texts.empty());
  e->FNeedAuto = false;
  Frame();
  Frame();
  EXPECT_EQ(lua_->Texts.size(), 1u);
  EXPECT_TRUE(e->FNeedAuto);
  EXPECT_FALSE(e->FHasResized);
}

TEST_F(Drawing, HiddenOrOutsideParentCostsNothing) {
  TPANX_Element* p = Make(0, 0, 0, 50, 50);
  TPANX_Element* c = Make(p->FID, 60, 0, 10, 10);
  c->FNoDrawOutsideParent = true;
  // The child starts at x = 60, past the parent's 50 pixels, so with the flag set only the parent
  // is drawn.
  EXPECT_EQ(Frame().size(), 1u);
  c->FNoDrawOutsideParent = false;
  EXPECT_EQ(Frame().size(), 2u);
  p->SetVisible(false);
  EXPECT_TRUE(Frame().empty());
}

// ---- Scissor stack ---------------------------------------------------------------------------------

class Scissor : public ::testing::Test {
 protected:
  void SetUp() override { SetPANXCanvas(&canvas_); }
  void TearDown() override {
    // The global pointer has to be cleared before the fixture's canvas is destroyed, or it would
    // point to a dead object in the next test.
    SetPANXCanvas(nullptr);
    stack_.Clear(true);
  }
  TPANX_RecordingCanvas canvas_;
  TPANX_Scissor_Stack stack_;
};

TEST_F(Scissor, NestedBoxesAreClippedAndRestored) {
  stack_.ApplyScissor(0, 0, 100, 100);
  stack_.ApplyScissor(50, 50, 100, 100);
  stack_.RemoveScissor();
  stack_.RemoveScissor();
  // The inner box reaches to 150 and is cut at the outer one's edge, which leaves 50 x 50.
  // Removing it applies the outer box again, and the test is switched off only when the last box
  // goes.
  EXPECT_THAT(canvas_.Events, ElementsAre("box 0,0,100,100", "scissor on", "box 50,50,50,50", "box 0,0,100,100",
                                          "scissor off"));
  stack_.RemoveScissor();  // on an empty stack: the test stays off
  EXPECT_EQ(stack_.Count(), 0);
}

TEST_F(Scissor, ClippingTable) {
  struct Case {
    // Despite the field names, Right and Bottom hold a width and a height here. A box from -20
    // with width 50 ends at 30, so what is left starts at 0 and is 30 wide. A box wholly outside
    // becomes an empty one at the outer box's far corner.
    TPANX_Rect in, want;
  };
  for (const Case& c : {Case{{-20, 10, 50, 50}, {0, 10, 30, 50}}, Case{{200, 200, 10, 10}, {100, 100, 0, 0}},
                        Case{{10, 10, 20, 20}, {10, 10, 20, 20}}, Case{{-5, -5, 200, 200}, {0, 0, 100, 100}}}) {
    stack_.ApplyScissor(0, 0, 100, 100);
    stack_.ApplyScissor(c.in.Left, c.in.Top, c.in.Right, c.in.Bottom);
    EXPECT_EQ(stack_.Top(), c.want);
    // Both boxes are removed so that the next case starts on an empty stack.
    stack_.RemoveScissor();
    stack_.RemoveScissor();
  }
}

TEST_F(Scissor, StorageGrowsByTen) {
  for (int i = 0; i < 10; ++i) stack_.ApplyScissor(0, 0, 100, 100);
  // Size is the room allocated, not the number of boxes: the eleventh box raises it from 10 to 20.
  // Clear gives the room back only when called with true.
  EXPECT_EQ(stack_.Size(), 10);
  stack_.ApplyScissor(0, 0, 100, 100);
  EXPECT_EQ(stack_.Size(), 20);
  stack_.Clear(false);
  EXPECT_EQ(stack_.Size(), 20);
  stack_.Clear(true);
  EXPECT_EQ(stack_.Size(), 0);
  // A point is moved to the nearest edge on each axis by itself: x = 5 stays and y = 500 becomes
  // 100.
  EXPECT_EQ(WithinBounds({5, 500}, {0, 0, 100, 100}), (TPANX_Point{5, 100}));
}

}  // namespace
}  // namespace render
