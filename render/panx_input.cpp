/*
 * Passes window input on to PANXDesktop, and does nothing while there is no desktop.
 * PANX_WindowEvent sorts a record by kind and calls the matching function below, which can also be
 * called directly, so each tests the desktop for itself.
 */
#include "render/panx_input.h"

#include "render/panx_desktop.h"

#include <algorithm>

namespace render {

void PANX_KeyDown(std::uint32_t key) {
  if (PANXDesktop) PANXDesktop->KeyDown(key);
}
void PANX_KeyUp(std::uint32_t key) {
  if (PANXDesktop) PANXDesktop->KeyUp(key);
}
void PANX_Char(std::uint16_t code) {
  if (PANXDesktop) PANXDesktop->WMChar(code);
}
void PANX_MouseMove(std::int32_t x, std::int32_t y) {
  if (PANXDesktop) PANXDesktop->MouseMove(x, y);
}
void PANX_MouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) {
  if (!PANXDesktop) return;
  TPANX_EventScope scope;  // a callback may close a window below the pointer
  // A number above 2 is treated as button 2.
  PANXDesktop->MouseDown(std::min<std::uint8_t>(button, 2), x, y);
}
void PANX_MouseUp(std::uint8_t button, std::int32_t x, std::int32_t y) {
  if (PANXDesktop) PANXDesktop->MouseUp(std::min<std::uint8_t>(button, 2), x, y);
}
void PANX_MouseWheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  if (!PANXDesktop) return;
  TPANX_EventScope scope;
  // Keeps the low 16 bits as a signed number, so a delta handed over unsigned as 65416 becomes
  // -120.
  PANXDesktop->MouseWheel(x, y, std::int32_t(std::int16_t(delta)));
}

bool PANX_WindowEvent(const platform::WindowEvent& e) {
  // Tested here too, because the calls below return nothing and the record would otherwise be
  // reported as handled.
  if (!PANXDesktop) return false;
  using K = platform::WindowEventKind;
  // Clamped before narrowing: -1 becomes 0, where a plain cast would give 255.
  const std::uint8_t button = std::uint8_t(std::clamp(e.button, 0, 2));
  switch (e.kind) {
    case K::KeyDown: PANX_KeyDown(e.key); return true;
    case K::KeyUp: PANX_KeyUp(e.key); return true;
    case K::Char: PANX_Char(std::uint16_t(e.code)); return true;
    case K::MouseMove: PANX_MouseMove(e.x, e.y); return true;
    case K::MouseDown: PANX_MouseDown(button, e.x, e.y); return true;
    case K::MouseUp: PANX_MouseUp(button, e.x, e.y); return true;
    case K::MouseWheel: PANX_MouseWheel(e.x, e.y, e.delta); return true;
    default: return false;
  }
}

}  // namespace render
