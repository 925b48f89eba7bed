// The in-game form framework.
//
// Controls are plain objects with a position, a size, children and virtual
// paint, event and idle operations; their root is the desktop control
// `Desktop`.  A control made directly on the desktop is a top-level form:
// showing it makes it `ActiveForm` (the one that has the input) and
// disables the form that was active, hiding the active form gives the input
// back to the form that was active before it.  The game screen is such a
// form; so are the placeholder forms of modal Lua windows.
//
// Input.  The main window hands each key, character and mouse message to
// the desktop's HandleMsg, which makes a TDXEvent of it and walks the tree:
// keys go to the keyboard owner when there is one (not with Alt, not Tab),
// else to the children topmost first; mouse events go to the control that
// holds the capture (MouseOwner), else to the topmost visible, enabled
// child under the pointer, each control's PreHandleEvent first.  A
// top-level form swallows every key down (FormKeyDown).
//
// Painting.  The frame routine runs the software pass (InternalPaint, which
// paints a control only while it owes passes: Invalidate asks for two) and
// the OpenGL pass (InternalOGLPaint, every frame) on the desktop; IdleProc
// runs the visible forms' idle handlers once a frame.  ShowModal runs a
// nested MsgLoop until the form's ModalResult is set.
//
// Everything here belongs to the main thread.
#pragma once

#include "frontend/selection_seam.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace frontend {

enum TDXEventType : std::uint8_t {
  evLDown,
  evRDown,
  evLUp,
  evRUp,
  evMove,
  evMouseLeave,
  evMouseEnter,
  evKeydown,
  evKeyUp,
  evCharDown,
  evNothing,
  evWheel,
};

enum class TMouseButton2 : std::uint8_t { mbLeft, mbRight, mbMiddle };

struct TDXEvent {
  TDXEventType Typ = evNothing;
  bool IsMouseEv = false;
  bool MouseInside = false;   // the pointer lies inside the receiving control
  std::int32_t X = 0, Y = 0;  // relative to the receiving control
  TPoint Pt;                  // the same as a point
  std::uint32_t Klav = 0;     // virtual key (keys) or character code (characters)
  TShiftState ShiftState = 0;
  TMouseButton2 Bt = TMouseButton2::mbLeft;
  std::int32_t WheelDif = 0;
};

class TDXControl;
using TDXPreHandleEvent = bool (*)(TDXEvent& event);

class TDXControl {
 public:
  // Sets position and size, links the owner and appends itself to its
  // SubControls; visible unless the owner is the desktop.  Every control but
  // the desktop needs an owner.  Controls are made through DXCreate, which
  // then runs their own initialisation.
  TDXControl(TDXControl* owner, std::int32_t height, std::int32_t width, std::int32_t top,
             std::int32_t left);
  virtual ~TDXControl();
  TDXControl(const TDXControl&) = delete;
  TDXControl& operator=(const TDXControl&) = delete;

  bool Visible() const { return FVisible; }
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Raises for a form whose Init was replaced without calling the form's
  // own, and for hiding a modal form; the state is then left as it was.
  void SetVisible(bool value);

  // Calls Done, then destroys the control: it is hidden, leaves its owner's
  // SubControls and its children lose their owner (they are not freed).
  void Free();

  virtual void Init() {}
  virtual void Done() {}
  // Two software paint passes are owed.
  virtual void Invalidate() { DrawPasses = 2; }
  virtual void Paint() {}
  // True when the control used the event.
  virtual bool HandleEvent(TDXEvent& event);
  virtual void Idle() {}
  virtual void DoOGLPaint() {}
  virtual void InternalPaint();
  virtual void InternalOGLPaint();

  std::int32_t AbsLeft() const;
  std::int32_t AbsTop() const;
  // A window message made an event and dispatched through the tree below
  // this control; true when a control used it.
  bool HandleMsg(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
  // Idle, then the visible children's InternalIdle, depth first.
  void InternalIdle();

  std::vector<TDXControl*> SubControls;  // creation order, last topmost
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  TDXControl* Owner = nullptr;
  std::function<void()> PostPaint, PostShow, PostHide;
  TDXPreHandleEvent PreHandleEvent = nullptr;
  bool AutoFree = false;
  bool DestroyOnHide = false;
  std::int32_t DrawPasses = 0;

 protected:
  struct DesktopTag {};
  TDXControl(DesktopTag, std::int32_t height, std::int32_t width);

 private:
  bool handle_key(std::uint32_t message, std::uintptr_t wparam);
  bool handle_mouse(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
  bool FVisible = false;
};

// TDXControl.Create: makes the control and runs its own initialisation.
template <class T, class... Args>
T* DXCreate(Args&&... args) {
  T* control = new T(static_cast<Args&&>(args)...);
  control->Init();
  return control;
}

class TDXForm;
using TShowModalHook = void (*)(TDXForm* form);

class TDXForm : public TDXControl {
 public:
  using TDXControl::TDXControl;

  // FormCreate, then PostShow and PostHide on FormShow and FormHide.
  // A subclass that replaces Init must call this one.
  void Init() override;
  void Paint() override {}
  // Key down: FormKeyDown; used when it set FormKeyDownResult or the form
  // lies on the desktop.  Key up: FormKeyUp, never used.
  bool HandleEvent(TDXEvent& event) override;

  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormHide() {}
  virtual void FormKeyDown(std::uint16_t /*key*/, TShiftState /*shift*/) {}
  virtual void FormKeyUp(std::uint16_t /*key*/, TShiftState /*shift*/) {}
  virtual void FormCommand(std::int32_t /*command*/) {}
  // Shows the form and runs a nested message loop until ModalResult is set;
  // the game is paused meanwhile in single player.  Returns ModalResult.
  virtual std::int32_t ShowModal();

  bool NormInitPassed = false;
  bool IsModal = false;
  std::int32_t ModalResult = 0;
  TShowModalHook InternalShowModalHook = nullptr;
};

class TDXDesktop : public TDXControl {
 public:
  // At 0,0 with the screen size, without owner.
  TDXDesktop(std::int32_t height, std::int32_t width) : TDXControl(DesktopTag{}, height, width) {
    AutoFree = true;
  }
  void Paint() override {}
};

// The root control; none before the window start-up.
extern TDXDesktop* Desktop;
// The topmost visible form directly on the desktop, or none.
extern TDXControl* ActiveForm;
// The forms that were active before the current one, oldest first.
extern std::vector<TDXControl*> DisabledForms;
// The control that holds the mouse capture, and the one that takes the
// keys first; none when nil.
extern TDXControl* MouseOwner;
extern TDXControl* KeybOwner;
// Set by a form's FormKeyDown when it used the key.
extern bool FormKeyDownResult;
// Taken by the next ShowModal as its form's InternalShowModalHook.
extern TShowModalHook NewShowModalHook;
// A top-level form was painted earlier in the current paint pass.
extern bool PrevPainted;
// The program runs in a window rather than full screen.
extern bool BeziVOkne;
// The last mouse position the desktop saw (window client pixels).
extern TPoint LastMousePos;

// Invalidates the old and the new keyboard owner.
void SetKeybOwner(TDXControl* control);

// The idle pass of all forms, once a frame after the frame routine.
void IdleProc();

// Every global of the framework back to its start (tests).
void DXControlsReset();

}  // namespace frontend
