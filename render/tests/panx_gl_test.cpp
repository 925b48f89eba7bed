// Reference pictures of element drawing on Mesa: the same tree drawn
// through the OpenGL canvas, read back from the back buffer.
#include "render/panx.h"
#include "render/tests/panx_fixture.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using testing::Near;
using testing::Rgba;
namespace gl = platform::gl;

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

class PanxGL : public testing::PanxGLTest {
 protected:
  static TPANX_Element* Make(TPANX_Element* parent, double x, double y, double w, double h, TPANX_Colour c) {
    TPANX_Element* e = PANX_Create_Element(TYPE_ELEMENT, parent);
    e->SetXYWH(x, y, w, h);
    e->FColour = c;
    return e;
  }
};

// The parent covers 8 to 40 on both axes. Its inner border takes 3 pixels inwards, so 9 is green
// and 20 is already the red fill. The child reaches past the parent's lower right corner, but
// FScissor cuts it at 40: (36,36) is blue while (44,36) and (36,44) stay black.
TEST_F(PanxGL, BorderBackgroundAndAClippedChild) {
  TPANX_Element* a = Make(PANXDesktop, 8, 8, 32, 32, {1, 0, 0, 1});
  a->FBorder = {3, btInner, {0, 1, 0, 1}};
  a->FScissor = true;
  Make(a, 24, 24, 32, 32, {0, 0, 1, 1});
  Frame();
  struct Probe {
    int x, y;
    Rgba want;
  };
  for (const Probe& p : {Probe{9, 20, kGreen}, Probe{20, 9, kGreen}, Probe{20, 20, kRed}, Probe{36, 36, kBlue},
                         Probe{44, 36, kBlack}, Probe{36, 44, kBlack}, Probe{4, 4, kBlack}, Probe{60, 60, kBlack}})
    EXPECT_TRUE(Near(At(p.x, p.y), p.want, 2)) << p.x << "," << p.y << ": " << testing::ToString(At(p.x, p.y));
  // A scissor test left on would cut whatever is drawn after the desktop.
  EXPECT_FALSE(gl::IsEnabled(GL_SCISSOR_TEST));
}

// The box covers 16 to 32 and the border lies 4 pixels outside it, from 12 to 36: 13 and 34 are
// red, 40 is past it. Blue at alpha 0.5 over black gives 255 x 0.5, about 128, which needs the
// blending that Frame() turns on.
TEST_F(PanxGL, OuterBorderAndHalfAlpha) {
  TPANX_Element* a = Make(PANXDesktop, 16, 16, 16, 16, {0, 0, 1, 0.5f});
  a->FBorder = {4, btOuter, {1, 0, 0, 1}};
  Frame();
  EXPECT_TRUE(Near(At(13, 24), kRed, 2)) << testing::ToString(At(13, 24));
  EXPECT_TRUE(Near(At(24, 34), kRed, 2)) << testing::ToString(At(24, 34));
  EXPECT_TRUE(Near(At(24, 24), Rgba{0, 0, 128, 255}, 2)) << testing::ToString(At(24, 24));
  EXPECT_TRUE(Near(At(24, 40), kBlack, 2)) << testing::ToString(At(24, 40));
}

// Both gradient colours have no green while FColour is white, so a green of 0 shows that the fill
// colour does not mix in. Which colour lies on top is left open.
TEST_F(PanxGL, GradientRunsBetweenItsColours) {
  TPANX_Element* a = Make(PANXDesktop, 0, 0, 64, 64, {1, 1, 1, 1});
  a->FGradient = true;
  a->FGradientColour = {1, 0, 0, 1};
  a->FGradientColour2 = {0, 0, 1, 1};
  Frame();
  const Rgba top = At(32, 2), bottom = At(32, 61);
  EXPECT_NE(testing::ToString(top), testing::ToString(bottom));
  EXPECT_EQ(top.g, 0);
  EXPECT_EQ(bottom.g, 0);
}

}  // namespace
}  // namespace render
