#include "render/panx_input.h"

#include "render/panx_desktop.h"

#include <algorithm>

namespace render {

bool PANX_WindowEvent(const platform::WindowEvent& e) {
  TPANX_Desktop* d = PANXDesktop;
  if (!d) return false;
  using K = platform::WindowEventKind;
  const std::uint8_t button = std::uint8_t(std::clamp(e.button, 0, 2));
  switch (e.kind) {
    case K::KeyDown: d->KeyDown(e.key); return true;
    case K::KeyUp: d->KeyUp(e.key); return true;
    case K::Char: d->WMChar(std::uint16_t(e.code)); return true;
    case K::MouseMove: d->MouseMove(e.x, e.y); return true;
    case K::MouseDown: {
      TPANX_EventScope scope;  // a callback may close a window below the pointer
      d->MouseDown(button, e.x, e.y);
      return true;
    }
    case K::MouseUp: d->MouseUp(button, e.x, e.y); return true;
    case K::MouseWheel: {
      TPANX_EventScope scope;
      d->MouseWheel(e.x, e.y, std::int32_t(std::int16_t(e.delta)));
      return true;
    }
    default: return false;
  }
}

}  // namespace render
