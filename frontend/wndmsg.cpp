/*
 * Turns one platform record into at most one message. TranslateWindowEvent works only on its
 * arguments: it blanks the message, notes the modifiers of input records, then fills in number and
 * parameters by kind. The modifier state kept here is separate and changes only through
 * SetKeyboardShiftState, so translating ahead of time does not disturb a key still being handled.
 */
#include "frontend/wndmsg.h"

#include "platform/window.h"

namespace frontend {

namespace {

TShiftState g_key_state = 0;

TShiftState shift_of(std::uint32_t mods) {
  return ((mods & platform::kModShift) ? ssShift : 0) | ((mods & platform::kModAlt) ? ssAlt : 0) |
         ((mods & platform::kModCtrl) ? ssCtrl : 0);
}

std::uintptr_t mouse_flags(const platform::WindowEvent& e) {
  std::uintptr_t f = 0;
  if (e.buttons & platform::kButtonLeft) f |= MK_LBUTTON;
  if (e.buttons & platform::kButtonRight) f |= MK_RBUTTON;
  if (e.buttons & platform::kButtonMiddle) f |= MK_MBUTTON;
  if (e.mods & platform::kModShift) f |= MK_SHIFT;
  if (e.mods & platform::kModCtrl) f |= MK_CONTROL;
  return f;
}

}  // namespace

TShiftState KeyboardShiftState() { return g_key_state; }
// A message's keys of -1 must not be passed in: the mask would turn it into all three modifiers
// held.
void SetKeyboardShiftState(TShiftState state) { g_key_state = state & (ssShift | ssAlt | ssCtrl); }

bool TranslateWindowEvent(const platform::WindowEvent& e, TMsg& msg) {
  using K = platform::WindowEventKind;
  msg = TMsg{};
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
    case K::Char:
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp:
    // With no modifier held this stores 0, which differs from the -1 that other records keep.
    case K::MouseWheel: msg.keys = std::int32_t(shift_of(e.mods)); break;
    default: break;
  }
  const bool alt = (shift_of(e.mods) & ssAlt) != 0;
  switch (e.kind) {
    case K::Close:
    case K::Quit: msg.message = WM_CLOSE; return true;
    case K::KeyDown:
      msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
      msg.wparam = e.key;
      return true;
    case K::KeyUp:
      msg.message = alt ? WM_SYSKEYUP : WM_KEYUP;
      msg.wparam = e.key;
      return true;
    case K::Char:
      msg.message = WM_CHAR;
      msg.wparam = e.code & 0xFFFF;
      return true;
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseWheel: {
      // Each coordinate is cut to 16 bits; x = -1 is stored as 0xFFFF and LowWord gives -1 back.
      msg.lparam = MakeLParam(e.x, e.y);
      msg.wparam = mouse_flags(e);
      if (e.kind == K::MouseMove) {
        msg.message = WM_MOUSEMOVE;
      } else if (e.kind == K::MouseWheel) {
        msg.message = WM_MOUSEWHEEL;
        // The casts keep a negative step out of the bits above the high word: -120 with the left
        // button held gives 0xFF880001.
        msg.wparam |= std::uintptr_t(std::uint16_t(std::int16_t(e.delta))) << 16;
      } else {
        static constexpr std::uint32_t kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        // A button number outside 0 to 2 counts as the left button.
        const int b = e.button < 0 || e.button > 2 ? 0 : e.button;
        // This relies on the numbering down, up, double click in steps of one: right is 0x0204,
        // 0x0205, 0x0206. A third click in a row is a plain press again.
        if (e.kind == K::MouseUp) msg.message = kDown[b] + 1;
        else msg.message = e.clicks == 2 ? kDown[b] + 2 : kDown[b];
      }
      return true;
    }
    case K::Resized:
      msg.message = WM_SIZE;
      msg.lparam = MakeLParam(e.x, e.y);
      return true;
    case K::Minimized:
      msg.message = WM_SIZE;
      msg.wparam = SIZE_MINIMIZED;
      return true;
    // Both parameters stay 0, so this message carries no size.
    case K::Restored: msg.message = WM_SIZE; return true;
    case K::FocusGained:
    case K::FocusLost:
      msg.message = WM_ACTIVATEAPP;
      msg.wparam = e.kind == K::FocusGained ? 1 : 0;
      return true;
    case K::MouseLeave: msg.message = WM_MOUSELEAVE; return true;
    case K::Moved:
      msg.message = WM_MOVE;
      msg.lparam = MakeLParam(e.x, e.y);
      return true;
    default: return false;
  }
}

}  // namespace frontend
