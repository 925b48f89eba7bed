#include "frontend/msgloop.h"

#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "frontend/mainwnd.h"
#include "platform/window.h"
#include "render/ogl.h"

namespace frontend {

namespace {

// Hands one window event on; false when it ends the loop.
bool dispatch(const platform::WindowEvent& e) {
  using K = platform::WindowEventKind;
  switch (e.kind) {
    case K::Close:
    case K::Quit:
      return false;
    case K::Resized:
      if (render::OGL) render::OGL->Resize(e.x, e.y);
      return true;
    default:
      return true;
  }
}

}  // namespace

void MsgLoop(TDXForm*) {
  if (foundation::HlavniOknoHW == 0) {
    foundation::DebugLog(foundation::LOG_DX, "MsgLoop: no window");
    return;
  }
  for (;;) {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    bool end = false;
    while (!end && TakePostedMessage(message, wparam, lparam)) end = message == WM_CLOSE;
    platform::WindowEvent e;
    while (!end && platform::poll_window_event(e)) end = !dispatch(e);
    if (end) break;
    bool drew = false;
    if (foundation::TUIDrawTickProc proc = foundation::UIDrawTickProc) drew = proc();
    if (!drew && platform::wait_window_event(e, 50) && !dispatch(e)) break;
  }
  foundation::DebugLog(foundation::LOG_DX, "MsgLoop: window closed");
}

}  // namespace frontend
