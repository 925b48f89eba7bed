/*
 * Runs a tree of controls under one desktop: window messages go down it until a control uses them,
 * and painting and idle work visit its visible parts. ActiveForm and DisabledForms together act as
 * a stack of top-level forms, which SetVisible and the destructor must keep in step. Handlers may
 * add or free controls while a list is being walked, so the walks use a copy of the list or check
 * the index again. A modal form nests a message loop inside the call that showed it.
 */
#include "frontend/dxcontrols.h"

#include "foundation/exception.h"
#include "foundation/globaldec.h"
#include "foundation/hirestimer.h"
#include "frontend/game_scroll.h"
#include "frontend/gamescreen.h"
#include "frontend/mainwnd.h"
#include "frontend/msgloop.h"
#include "frontend/wndmsg.h"
#include "platform/time.h"
#include "world/udatstr_globals.h"

#include <algorithm>
#include <string>

namespace frontend {

TDXDesktop* Desktop = nullptr;
TDXControl* ActiveForm = nullptr;
std::vector<TDXControl*> DisabledForms;
TDXControl* MouseOwner = nullptr;
TDXControl* KeybOwner = nullptr;
bool FormKeyDownResult = false;
TShowModalHook NewShowModalHook = nullptr;
bool PrevPainted = false;
bool BeziVOkne = true;
TPoint LastMousePos;

namespace {

// Takes out every occurrence; a control that is not in the list changes nothing.
void remove_from(std::vector<TDXControl*>& list, TDXControl* control) {
  list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

// The keyboard owner leaves the subtree; PostHide of the hidden control.
void hide_walk(TDXControl* c, bool top, bool post_hide) {
  // Only the keyboard ownership is dropped for the children. The destructor passes false for
  // post_hide, so destroying a control does not run its PostHide.
  if (KeybOwner == c) KeybOwner = nullptr;
  for (TDXControl* child : std::vector<TDXControl*>(c->SubControls)) hide_walk(child, false, post_hide);
  if (top && post_hide && c->PostHide) c->PostHide();
}

bool inside(const TDXControl* c, std::int32_t x, std::int32_t y) {
  // The right and bottom edges lie outside: a width of 10 takes x from 0 to 9.
  return x >= 0 && x < c->Width && y >= 0 && y < c->Height;
}

// The event made relative to a control, MouseInside computed for it.
void place_event(TDXEvent& e, const TDXControl* c, std::int32_t abs_x, std::int32_t abs_y) {
  // Worked out from absolute coordinates, so the same event can be placed again for another
  // control.
  e.X = abs_x - c->AbsLeft();
  e.Y = abs_y - c->AbsTop();
  e.Pt = {e.X, e.Y};
  e.MouseInside = inside(c, e.X, e.Y);
}

bool is_key_message(std::uint32_t m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

void clean_up_walk(TDXControl* c) {
  // Runs backwards because Free takes the child out of this list, which leaves the lower indices
  // valid. A child's Done may remove more, hence the second check of the index.
  for (std::size_t i = c->SubControls.size(); i-- > 0;) {
    if (i >= c->SubControls.size()) continue;
    TDXControl* child = c->SubControls[i];
    // Visible children are only searched further. A hidden child is freed when it has
    // DestroyOnHide, and is otherwise left alone with all that lies below it.
    if (child->Visible()) clean_up_walk(child);
    else if (child->DestroyOnHide) child->Free();
  }
}

}  // namespace

TDXControl::TDXControl(TDXControl* owner, std::int32_t height, std::int32_t width, std::int32_t top,
                       std::int32_t left)
    : Left(left), Top(top), Width(width), Height(height), Owner(owner) {
  ZARN_ASSERT(owner != nullptr, "TDXControl");
  // A form on the desktop starts hidden, so its first Show passes through SetVisible and makes it
  // the active form. Other controls show along with their owner.
  FVisible = owner != nullptr && owner != Desktop;
  if (owner) owner->SubControls.push_back(this);
}

TDXControl::TDXControl(DesktopTag, std::int32_t height, std::int32_t width)
    : Width(width), Height(height), FVisible(false) {}

TDXControl::~TDXControl() {
  if (auto* form = dynamic_cast<TDXForm*>(this)) form->IsModal = false;
  FVisible = false;
  if (Owner != nullptr && Owner == Desktop && ActiveForm == this) {
    ActiveForm = nullptr;
    // The form that was active before gets the input back, as it does in SetVisible.
    if (!DisabledForms.empty()) {
      ActiveForm = DisabledForms.back();
      DisabledForms.pop_back();
      ActiveForm->Enabled = true;
    }
  }
  hide_walk(this, true, false);
  // A pointer left in this list would let a later hide activate a destroyed form.
  remove_from(DisabledForms, this);
  if (ActiveForm == this) ActiveForm = nullptr;
  if (MouseOwner == this) MouseOwner = nullptr;
  if (Owner) remove_from(Owner->SubControls, this);
  for (TDXControl* child : SubControls) child->Owner = nullptr;
  if (Desktop == this) Desktop = nullptr;
}

void TDXControl::Free() {
  // Done is called before the delete because a virtual call from the base destructor would no
  // longer reach the derived class.
  Done();
  delete this;
}

void TDXControl::SetVisible(bool value) {
  // Returning early also keeps a second Show from putting the active form on DisabledForms beneath
  // itself.
  if (value == FVisible) return;
  if (auto* form = dynamic_cast<TDXForm*>(this)) {
    if (!form->NormInitPassed)
      throw foundation::Exception("Form  has redefined Init; its initialisation belongs in FormCreate.");
    if (!value && form->IsModal)
      throw foundation::Exception("Modal dialog  must not be hidden: close it by setting ModalResult.");
  }
  FVisible = value;
  if (dynamic_cast<TDXForm*>(this)) {
    // The owner is asked to repaint, as a form that was just hidden no longer paints and what lay
    // behind it must be drawn.
    if (Owner) Owner->Invalidate();
    else Invalidate();
  }
  if (Owner != nullptr && Owner == Desktop) {
    if (value) {
      // When B is shown over A, A is disabled and pushed and B becomes active. Hiding B pops A and
      // enables it again.
      if (ActiveForm) {
        ActiveForm->Enabled = false;
        DisabledForms.push_back(ActiveForm);
      }
      ActiveForm = this;
    } else if (ActiveForm == this) {
      ActiveForm = nullptr;
      if (!DisabledForms.empty()) {
        ActiveForm = DisabledForms.back();
        DisabledForms.pop_back();
        ActiveForm->Enabled = true;
      }
    } else {
      // A form hidden while another is active only leaves the stack, so it is not activated later
      // while hidden.
      remove_from(DisabledForms, this);
    }
  }
  // The callbacks run last, so they see the finished state and may show or hide other forms.
  if (!value) hide_walk(this, true, true);
  else if (PostShow) PostShow();
}

bool TDXControl::HandleEvent(TDXEvent&) { return false; }

std::int32_t TDXControl::AbsLeft() const {
  std::int32_t x = 0;
  // Positions are relative to the owner, so the offsets are summed up to the root.
  for (const TDXControl* c = this; c; c = c->Owner) x += c->Left;
  return x;
}

std::int32_t TDXControl::AbsTop() const {
  std::int32_t y = 0;
  for (const TDXControl* c = this; c; c = c->Owner) y += c->Top;
  return y;
}

void TDXControl::InternalPaint() {
  if (!FVisible) return;
  if (this == Desktop) PrevPainted = false;
  // Once something has been painted in this pass, the top-level forms after it must paint too, or
  // they would stay covered.
  if (Owner != nullptr && Owner == Desktop && PrevPainted) Invalidate();
  if (DrawPasses > 0) {
    // Counted down before Paint, so an Invalidate made during Paint keeps its passes.
    --DrawPasses;
    PrevPainted = true;
    try {
      Paint();
    } catch (...) {
      // A Paint that throws is tried once more; a second exception goes to the caller.
      Paint();
    }
    if (PostPaint) PostPaint();
    for (TDXControl* child : std::vector<TDXControl*>(SubControls)) {
      // The parent has just painted over its children, so they must paint again even if they owed
      // nothing.
      child->Invalidate();
      child->InternalPaint();
    }
  } else {
    for (TDXControl* child : std::vector<TDXControl*>(SubControls)) child->InternalPaint();
  }
}

void TDXControl::InternalOGLPaint() {
  if (!FVisible) return;
  DoOGLPaint();
  for (TDXControl* child : std::vector<TDXControl*>(SubControls)) child->InternalOGLPaint();
}

void TDXControl::InternalIdle() {
  Idle();
  for (TDXControl* child : std::vector<TDXControl*>(SubControls))
    if (child->Visible()) child->InternalIdle();
}

bool TDXControl::HandleMsg(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (is_key_message(message)) return handle_key(message, wparam);
  if (IsMouseMessage(message) && !IsMiddleButtonMessage(message)) return handle_mouse(message, wparam, lparam);
  return false;
}

bool TDXControl::handle_key(std::uint32_t message, std::uintptr_t wparam) {
  TDXEvent e;
  e.Typ = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? evKeydown
          : message == WM_CHAR                              ? evCharDown
                                                            : evKeyUp;
  e.Klav = std::uint32_t(wparam);
  e.ShiftState = KeyboardShiftState();
  // The keyboard owner has the key to itself: the children are not tried even if it refuses. A
  // refused key down still reaches the active form's FormKeyDown, but the result stays false.
  if (!(e.ShiftState & ssAlt) && e.Klav != VK_TAB && KeybOwner) {
    const bool used = KeybOwner->HandleEvent(e);
    if (!used && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN))
      if (auto* form = dynamic_cast<TDXForm*>(ActiveForm)) form->FormKeyDown(std::uint16_t(e.Klav), e.ShiftState);
    return used;
  }
  for (std::size_t i = SubControls.size(); i-- > 0;) {
    if (i >= SubControls.size()) continue;
    TDXControl* child = SubControls[i];
    if (child->Visible() && child->Enabled && child->HandleMsg(message, wparam, 0)) return true;
  }
  return HandleEvent(e);
}

bool TDXControl::handle_mouse(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  const std::int32_t x = LowWord(lparam), y = HighWord(lparam);
  if (this == Desktop) LastMousePos = {x, y};
  FakePt = {x, y};
  TDXEvent e;
  e.IsMouseEv = true;
  switch (message) {
    case WM_MOUSEMOVE: e.Typ = evMove; break;
    case WM_LBUTTONDOWN: e.Typ = evLDown; break;
    case WM_LBUTTONUP: e.Typ = evLUp; break;
    // Windows sends this in place of the second button-down, so it becomes a press marked
    // ssDouble.
    case WM_LBUTTONDBLCLK: e.Typ = evLDown; e.ShiftState |= ssDouble; break;
    case WM_RBUTTONDOWN: e.Typ = evRDown; break;
    case WM_RBUTTONUP: e.Typ = evRUp; break;
    case WM_RBUTTONDBLCLK: e.Typ = evRDown; e.ShiftState |= ssDouble; break;
    // Any other mouse message is taken as the wheel, with the turn in the high word of wparam.
    default:
      e.Typ = evWheel;
      e.WheelDif = HighWord(std::intptr_t(wparam));
      break;
  }
  if (wparam & MK_SHIFT) e.ShiftState |= ssShift;
  if (wparam & MK_CONTROL) e.ShiftState |= ssCtrl;
  if (wparam & MK_LBUTTON) e.ShiftState |= ssLeft;
  if (wparam & MK_RBUTTON) e.ShiftState |= ssRight;
  if (wparam & MK_MBUTTON) e.ShiftState |= ssMiddle;
  // The wparam of a mouse message has no bit for Alt, so the keyboard state is asked.
  if (KeyboardShiftState() & ssAlt) e.ShiftState |= ssAlt;
  place_event(e, this, x, y);

  if (MouseOwner) {
    // A captured event counts as used whatever the owner's handler returns, and PreHandleEvent is
    // passed over. An owner that is hidden or disabled loses the capture, and the message goes on
    // through the tree.
    if (MouseOwner->Visible() && MouseOwner->Enabled) {
      if (this != Desktop) return false;
      place_event(e, MouseOwner, x, y);
      MouseOwner->HandleEvent(e);
      return true;
    }
    MouseOwner = nullptr;
  }
  if (PreHandleEvent && PreHandleEvent(e)) return true;
  const std::int32_t ax = x, ay = y;
  for (std::size_t i = SubControls.size(); i-- > 0;) {
    if (i >= SubControls.size()) continue;
    TDXControl* c = SubControls[i];
    if (!c->Visible() || !c->Enabled) continue;
    const std::int32_t l = c->AbsLeft(), t = c->AbsTop();
    // A child that returns false lets the one below it at the same point try.
    if (ax >= l && ax < l + c->Width && ay >= t && ay < t + c->Height && c->HandleMsg(message, wparam, lparam))
      return true;
  }
  // Placed again, since PreHandleEvent may have changed the event and a child's handler may have
  // moved this control.
  place_event(e, this, x, y);
  return HandleEvent(e);
}

void SetKeybOwner(TDXControl* control) {
  if (KeybOwner) KeybOwner->Invalidate();
  KeybOwner = control;
  if (KeybOwner) KeybOwner->Invalidate();
}

// ---- Forms ---------------------------------------------------------------------------

void TDXForm::Init() {
  // FormCreate cannot show a form that lies on the desktop, as SetVisible throws until
  // NormInitPassed is set. A PostShow or PostHide set there is replaced below.
  FormCreate();
  PostShow = [this] { FormShow(); };
  PostHide = [this] { FormHide(); };
  NormInitPassed = true;
}

bool TDXForm::HandleEvent(TDXEvent& e) {
  if (e.Typ == evKeydown) {
    // Cleared first, so the answer to an earlier key does not count for this one.
    FormKeyDownResult = false;
    FormKeyDown(std::uint16_t(e.Klav), e.ShiftState);
    return FormKeyDownResult || (Owner != nullptr && Owner == Desktop);
  }
  if (e.Typ == evKeyUp) FormKeyUp(std::uint16_t(e.Klav), e.ShiftState);
  return false;
}

std::int32_t TDXForm::ShowModal() {
  // Taken and cleared at once, so a modal form opened from within this one does not get the same
  // hook.
  InternalShowModalHook = NewShowModalHook;
  NewShowModalHook = nullptr;
  // The old state is kept for nested dialogs: when the inner one closes, the game stays paused for
  // the outer one.
  const bool paused = GamePaused;
  GamePaused = !world::Multiplayer;
  scroll_dir_x = 0;
  scroll_dir_y = 0;
  // Reset before Show, so FormShow may already set a result; the loop is then skipped.
  ModalResult = 0;
  Show();
  if (ModalResult == 0) {
    IsModal = true;
    try {
      MsgLoop(this);
    } catch (...) {
      IsModal = false;
      throw;
    }
    // Must be cleared before Hide, as SetVisible throws for a form that is still modal.
    IsModal = false;
  }
  GamePaused = paused;
  Hide();
  return ModalResult;
}

// ---- The idle pass -----------------------------------------------------------------------

void IdleProc() {
  if (!Desktop) return;
  // The count is taken once, so forms added during the pass wait for the next. Desktop and the
  // current size are tested each time because an idle handler may free controls.
  const std::size_t n = Desktop->SubControls.size();
  for (std::size_t i = 0; i < n && Desktop && i < Desktop->SubControls.size(); ++i) {
    TDXControl* child = Desktop->SubControls[i];
    // A form disabled by another above it does not idle, except for the game screen or while
    // NewMainMenu is set.
    if (child->Visible() && (foundation::NewMainMenu || child->Enabled || child == GameScreen)) child->InternalIdle();
  }
  if (!GameScreen || !GameScreen->Visible()) {
    if (FPSTimer) FPSTimer->RefreshTick(true);
    // The short sleep keeps quick frames from using a whole processor core while the game screen
    // is not shown.
    if (foundation::SystemTimer.FrameTime() <= 0.005L) platform::sleep_ms(1);
  }
  // Done after the idle walk, so a control that hides itself in Idle is not freed while that call
  // still runs.
  if (Desktop) clean_up_walk(Desktop);
}

// Only forgets the pointers; the controls themselves are not freed.
void DXControlsReset() {
  Desktop = nullptr;
  ActiveForm = nullptr;
  DisabledForms.clear();
  MouseOwner = nullptr;
  KeybOwner = nullptr;
  FormKeyDownResult = false;
  NewShowModalHook = nullptr;
  PrevPainted = false;
  BeziVOkne = true;
  LastMousePos = {};
}

}  // namespace frontend
