// Reference pictures of the element kinds on Mesa: a list box whose
// highlight its own clip rectangle cuts, a progress fill and a check mark.
#include "render/panx.h"
#include "render/tests/panx_kinds_fixture.h"

#include <gtest/gtest.h>

namespace render {
namespace {

using testing::Near;
using testing::Rgba;
namespace gl = platform::gl;

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

class PanxKindsGL : public testing::PanxGLTest {
 protected:
  template <class T>
  T* Make(std::int32_t type, double x, double y, double w, double h) {
    auto* e = static_cast<T*>(PANX_Registry.CreateElement(type, 0));
    e->SetXYWH(x, y, w, h);
    e->FFont.Font = &font_;
    return e;
  }
  testing::FakeFont font_;
};

TEST_F(PanxKindsGL, ListHighlightProgressFillAndCheckMark) {
  auto* list = Make<TPANX_Listbox>(TYPE_LISTBOX, 0, 0, 40, 30);
  list->FColour.A = 0;
  list->FBevel = false;
  list->FHighlightCol = {0, 1, 0, 1};
  list->SetText(u"a\rb\rc");
  list->SetIndex(1);  // highlight rows 21..40, cut at 30
  auto* bar = Make<TPANX_ProgressBar>(TYPE_PROGRESSBAR, 0, 40, 42, 10);
  bar->FColour.A = 0;
  bar->FColour2 = {1, 0, 0, 1};
  bar->SetProgress(50);  // fill 1..21
  auto* box = Make<TPANX_CheckBox>(TYPE_CHECKBOX, 50, 40, 12, 12);
  box->FColour2 = {0, 0, 1, 1};
  box->SetChecked(true);  // mark 53..59 on white
  Frame();
  struct Probe {
    int x, y;
    Rgba want;
  };
  for (const Probe& p : {Probe{10, 25, kGreen}, Probe{10, 29, kGreen}, Probe{10, 31, kBlack}, Probe{10, 15, kBlack},
                         Probe{10, 45, kRed}, Probe{30, 45, kBlack}, Probe{55, 45, kBlue}, Probe{51, 41, kWhite}})
    EXPECT_TRUE(Near(At(p.x, p.y), p.want, 2)) << p.x << "," << p.y << ": " << testing::ToString(At(p.x, p.y));
  EXPECT_FALSE(gl::IsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
}  // namespace render
