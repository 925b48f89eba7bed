#include "frontend/dxcontrols.h"

#include "frontend/gamescreen.h"
#include "render/panx.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

class Forms : public testing::Test {
 protected:
  void SetUp() override { Desktop = DXCreate<TDXDesktop>(600, 800); }
  void TearDown() override {
    if (Desktop) Desktop->Free();
    ActiveForm = nullptr;
    DisabledForms.clear();
  }
};

TEST_F(Forms, ShownFormTakesTheInputAndGivesItBackWhenHidden) {
  TDXForm* a = DXCreate<TDXForm>(Desktop, 100, 100, 0, 0);
  TDXForm* b = DXCreate<TDXForm>(Desktop, 100, 100, 0, 0);
  TDXControl* child = DXCreate<TDXControl>(a, 10, 10, 1, 1);
  EXPECT_FALSE(a->Visible());  // on the desktop: made hidden
  EXPECT_TRUE(child->Visible());
  EXPECT_EQ(ActiveForm, nullptr);

  a->Show();
  b->Show();
  EXPECT_EQ(ActiveForm, b);
  EXPECT_FALSE(a->Enabled);
  b->Hide();
  EXPECT_EQ(ActiveForm, a);
  EXPECT_TRUE(a->Enabled);

  // The start-up's shutdown hides forms until none has the input.
  b->Show();
  int hidden = 0;
  while (ActiveForm && hidden < 1000) {
    ActiveForm->Hide();
    ++hidden;
  }
  EXPECT_EQ(hidden, 2);
  child->Free();
  a->Free();
  b->Free();
  EXPECT_TRUE(Desktop->SubControls.empty());
}

TEST_F(Forms, GameScreenMapViewTakesTheGameWindowElementsMouse) {
  TGameScreen* screen = DXCreate<TGameScreen>(Desktop, 600, 800, 0, 0);
  ASSERT_NE(screen->GameWindow, nullptr);
  EXPECT_EQ(screen->GameWindow->Width, 800);
  render::TPANX_Element element;
  BindGameWindowElement(element, *screen->GameWindow);
  EXPECT_TRUE(element.FICallback_MouseEvent);
  EXPECT_TRUE(element.FICallback_MouseMoveAnyEvent);
  EXPECT_TRUE(element.FICallback_MouseUpAnyEvent);
  element.FICallback_MouseEvent(&element, true, false, 0, 10, 20, 0);
  screen->Free();
  EXPECT_TRUE(Desktop->SubControls.empty());
}

}  // namespace
}  // namespace frontend
