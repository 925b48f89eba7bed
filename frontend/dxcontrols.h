// The in-game form framework.
//
// Controls are plain objects with a position, a size, children and virtual
// event and idle operations; their root is the desktop control `Desktop`.
// A control made directly on the desktop is a top-level form: showing it
// makes it `ActiveForm` (the one that has the input) and disables the form
// that was active, hiding the active form gives the input back to the form
// that was active before it.  The game screen is such a form.
#pragma once

#include <cstdint>
#include <vector>

namespace frontend {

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
  void SetVisible(bool value);

  // Calls Done, then destroys the control: it is hidden, leaves its owner's
  // SubControls and its children lose their owner (they are not freed).
  void Free();

  // The control's own initialisation and finalisation.
  virtual void Init() {}
  virtual void Done() {}

  std::vector<TDXControl*> SubControls;  // creation order, last topmost
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  TDXControl* Owner = nullptr;

 protected:
  struct DesktopTag {};
  TDXControl(DesktopTag, std::int32_t height, std::int32_t width);

 private:
  bool FVisible = false;
};

// TDXControl.Create: makes the control and runs its own initialisation.
template <class T, class... Args>
T* DXCreate(Args&&... args) {
  T* control = new T(static_cast<Args&&>(args)...);
  control->Init();
  return control;
}

class TDXForm : public TDXControl {
 public:
  using TDXControl::TDXControl;
  bool IsModal = false;
  std::int32_t ModalResult = 0;
};

class TDXDesktop : public TDXControl {
 public:
  // At 0,0 with the screen size, without owner.
  TDXDesktop(std::int32_t height, std::int32_t width) : TDXControl(DesktopTag{}, height, width) {}
};

// The root control; none before the window start-up.
extern TDXDesktop* Desktop;
// The topmost visible form directly on the desktop, or none.
extern TDXControl* ActiveForm;
// The forms that were active before the current one, oldest first.
extern std::vector<TDXControl*> DisabledForms;

}  // namespace frontend
