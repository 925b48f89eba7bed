// Window messages of the main window.
//
// The platform layer reports window input as WindowEvent records; the main
// window turns each into the message record its window procedure and the
// form framework take: a message number, a first and a second parameter,
// laid out as on the system the game was made for.
//
//   keys        WM_KEYDOWN / WM_SYSKEYDOWN (Alt held), WM_KEYUP / WM_SYSKEYUP:
//               wparam the virtual-key code
//   characters  WM_CHAR: wparam one UTF-16 code unit
//   mouse       WM_MOUSEMOVE, WM_[LRM]BUTTON{DOWN,UP,DBLCLK}, WM_MOUSEWHEEL:
//               lparam x in the low and y in the high word (client pixels),
//               wparam the MK_ flags of the buttons and of Shift and Ctrl;
//               the wheel's signed step (120 a notch) in wparam's high word
//   window      WM_CLOSE, WM_SIZE (wparam SIZE_MINIMIZED or 0, lparam the
//               size), WM_MOVE (lparam the position), WM_ACTIVATEAPP
//               (wparam 1 or 0), WM_MOUSELEAVE
//
// The keyboard state that the system keeps for GetKeyState is the
// modifier state of the last translated event (KeyboardShiftState).
#pragma once

#include "frontend/selection_seam.h"

#include <cstdint>

namespace platform {
struct WindowEvent;
}

namespace frontend {

constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_COMMAND = 0x0111;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;

// The mouse messages: the main window hands every one of them on; the form
// framework takes all but the middle button's.
constexpr bool IsMouseMessage(std::uint32_t m) {
  switch (m) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL: return true;
    default: return false;
  }
}
constexpr bool IsMiddleButtonMessage(std::uint32_t m) {
  return m == WM_MBUTTONDOWN || m == WM_MBUTTONUP || m == WM_MBUTTONDBLCLK;
}

constexpr std::uintptr_t MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08,
                         MK_MBUTTON = 0x10;
constexpr std::uintptr_t SIZE_MINIMIZED = 1;
constexpr std::uintptr_t SC_MAXIMIZE = 0xF030;

// Virtual keys the window procedure tests.
constexpr std::uint32_t VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
                        VK_CANCEL = 0x03, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                        VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_F4 = 0x73,
                        VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;

struct TMsg {
  std::uint32_t message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
  // The modifier keys held when an input message was made, -1 for none:
  // the keyboard state becomes this when the message is taken, so that a
  // key handled later sees the modifiers of its own press.
  std::int32_t keys = -1;
};

constexpr std::intptr_t MakeLParam(std::int32_t low, std::int32_t high) {
  return std::intptr_t((std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16)));
}
constexpr std::int32_t LowWord(std::intptr_t v) { return std::int16_t(std::uint16_t(v & 0xFFFF)); }
constexpr std::int32_t HighWord(std::intptr_t v) { return std::int16_t(std::uint16_t((v >> 16) & 0xFFFF)); }

// The message of a window record; false for a record that makes none.
// An input message carries the record's modifiers (`keys`), which become
// the keyboard state when the message is taken (TakeWindowMessage).
bool TranslateWindowEvent(const platform::WindowEvent& event, TMsg& msg);

// Shift, Alt and Ctrl (ssShift, ssAlt, ssCtrl) as the input message taken
// last left them.
TShiftState KeyboardShiftState();
void SetKeyboardShiftState(TShiftState state);

}  // namespace frontend
