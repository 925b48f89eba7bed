/*
 * Drives a desktop, its forms and their child controls directly and checks who gets the input, the
 * messages and the idle passes. Showing a form makes it ActiveForm and disables the one before it,
 * which waits in DisabledForms until a hide hands the input back. Messages enter at the desktop
 * and travel down to the children or to the keyboard owner. This state is global, so the fixture
 * builds a new desktop for each test and resets the controls afterwards. Small subclasses count
 * the calls or record the keys that reach them.
 */
#include "frontend/dxcontrols.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "frontend/gamescreen.h"
#include "frontend/wndmsg.h"
#include "render/panx.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

class Forms : public testing::Test {
 protected:
  void SetUp() override { Desktop = DXCreate<TDXDesktop>(600, 800); }
  void TearDown() override {
    // The desktop goes first, then the reset clears the globals for the next test.
    if (Desktop) Desktop->Free();
    DXControlsReset();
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
  // Both forms are shown here, so b hides first, a gets the input back and hides second. The bound
  // ends the loop should a hide ever leave ActiveForm set.
  while (ActiveForm && hidden < 1000) {
    ActiveForm->Hide();
    ++hidden;
  }
  EXPECT_EQ(hidden, 2);
  // Children are freed before their form; each Free also takes the control off its parent's list,
  // which leaves the desktop empty.
  child->Free();
  a->Free();
  b->Free();
  EXPECT_TRUE(Desktop->SubControls.empty());
}

TEST_F(Forms, GameScreenMapViewTakesTheGameWindowElementsMouse) {
  // Sizes are given height first: the 800 in second place is the map view's width.
  TGameScreen* screen = DXCreate<TGameScreen>(Desktop, 600, 800, 0, 0);
  ASSERT_NE(screen->GameWindow, nullptr);
  EXPECT_EQ(screen->GameWindow->Width, 800);
  render::TPANX_Element element;
  BindGameWindowElement(element, *screen->GameWindow);
  EXPECT_TRUE(element.FICallback_MouseEvent);
  EXPECT_TRUE(element.FICallback_MouseMoveAnyEvent);
  EXPECT_TRUE(element.FICallback_MouseUpAnyEvent);
  // A left press at (10, 20), made while the screen still exists because the element is bound to
  // its map view. No release follows before the screen is freed.
  element.FICallback_MouseEvent(&element, true, false, 0, 10, 20, 0);
  screen->Free();
  EXPECT_TRUE(Desktop->SubControls.empty());
}


// A form that counts its idle passes and its show and hide calls.
class CountingForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  void Idle() override { ++idles; }
  void FormShow() override { ++shows; }
  void FormHide() override { ++hides; }
  int idles = 0, shows = 0, hides = 0;
};

// A form whose subclass replaced Init without calling the form's own.
class BrokenForm : public TDXForm {
 public:
  using TDXForm::TDXForm;
  void Init() override {}
};

TEST_F(Forms, HidingAnInactiveFormOnlyLeavesTheDisabledList) {
  auto* a = DXCreate<CountingForm>(Desktop, 10, 10, 0, 0);
  auto* b = DXCreate<CountingForm>(Desktop, 10, 10, 0, 0);
  a->Show();
  b->Show();
  // a is already disabled, so b keeps the input. With a off the list, hiding b finds no form to
  // hand the input to, and ActiveForm becomes null.
  a->Hide();
  EXPECT_EQ(ActiveForm, b);
  EXPECT_TRUE(DisabledForms.empty());
  b->Hide();
  EXPECT_EQ(ActiveForm, nullptr);
  EXPECT_EQ(a->shows, 1);
  EXPECT_EQ(a->hides, 1);
  a->Free();
  b->Free();
}

TEST_F(Forms, AFormWithAReplacedInitIsRefused) {
  auto* f = DXCreate<BrokenForm>(Desktop, 10, 10, 0, 0);
  EXPECT_THROW(f->Show(), foundation::Exception);
  // The refused Show leaves nothing half done: the form stays hidden and does not hold the input.
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(ActiveForm, nullptr);
  f->Free();
}

TEST_F(Forms, OnlyVisibleEnabledFormsIdleAndHiddenOnesMarkedForItAreFreed) {
  auto* a = DXCreate<CountingForm>(Desktop, 10, 10, 0, 0);
  auto* b = DXCreate<CountingForm>(Desktop, 10, 10, 0, 0);
  auto* gone = DXCreate<CountingForm>(Desktop, 10, 10, 0, 0);
  gone->DestroyOnHide = true;
  a->Show();
  b->Show();  // a is disabled now
  // Frees gone, which was never shown, so three children become two and the pointer must not be
  // used after this call.
  IdleProc();
  EXPECT_EQ(a->idles, 0);
  EXPECT_EQ(b->idles, 1);
  EXPECT_EQ(Desktop->SubControls.size(), 2u);  // the hidden one went
  foundation::NewMainMenu = true;  // then disabled forms idle too
  IdleProc();
  // Put back at once, since the flag is global and would let disabled forms idle in later tests.
  foundation::NewMainMenu = false;
  EXPECT_EQ(a->idles, 1);
  a->Free();
  b->Free();
}

// A control that takes every key it gets.
class KeyTaker : public TDXControl {
 public:
  using TDXControl::TDXControl;
  bool HandleEvent(TDXEvent& e) override {
    // Mouse messages arrive here as well, so the length of keys counts events of both kinds.
    keys.push_back(e.Klav);
    return true;
  }
  std::vector<std::uint32_t> keys;
};

TEST_F(Forms, TabAndAltBypassTheKeyboardOwner) {
  auto* form = DXCreate<TDXForm>(Desktop, 100, 100, 0, 0);
  auto* owner = DXCreate<KeyTaker>(form, 10, 10, 0, 0);
  form->Show();
  SetKeybOwner(owner);
  EXPECT_TRUE(Desktop->HandleMsg(WM_KEYDOWN, 'A', 0));
  EXPECT_TRUE(Desktop->HandleMsg(WM_KEYDOWN, VK_TAB, 0));  // through the children: the owner is one
  SetKeyboardShiftState(ssAlt);
  EXPECT_TRUE(Desktop->HandleMsg(WM_SYSKEYDOWN, 'B', 0));
  // The shift state is global too; left at Alt it would reach later tests.
  SetKeyboardShiftState(0);
  EXPECT_EQ(owner->keys, (std::vector<std::uint32_t>{'A', VK_TAB, 'B'}));
  form->Hide();  // the hide walk drops the keyboard owner
  EXPECT_EQ(KeybOwner, nullptr);
  owner->Free();
  form->Free();
}

// Every mouse message but the middle button's is the form framework's.
TEST_F(Forms, MiddleButtonMessagesPassTheForms) {
  auto* form = DXCreate<TDXForm>(Desktop, 100, 100, 0, 0);
  auto* taker = DXCreate<KeyTaker>(form, 100, 100, 0, 0);
  form->Show();
  // The point (5, 5) lies inside both the form and the control that fills it.
  const std::intptr_t at = MakeLParam(5, 5);
  for (std::uint32_t m = WM_MOUSEMOVE; m <= WM_MOUSEWHEEL; ++m) {
    SCOPED_TRACE(m);
    ASSERT_TRUE(IsMouseMessage(m));
    EXPECT_EQ(Desktop->HandleMsg(m, 0, at), !IsMiddleButtonMessage(m));
  }
  // The range holds eleven messages, from the move to the wheel; without the middle button's
  // press, release and double click, eight reach the control.
  EXPECT_EQ(taker->keys.size(), 8u);
  EXPECT_FALSE(IsMouseMessage(WM_MOUSELEAVE));
  taker->Free();
  form->Free();
}

}  // namespace
}  // namespace frontend
