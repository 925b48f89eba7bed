#include "frontend/mainwnd.h"

#include "foundation/pdebug.h"
#include "frontend/dxcontrols.h"
#include "frontend/waitfor.h"
#include "media/psndsys.h"

#include <string>

namespace frontend {

std::unique_ptr<foundation::THiRes_Timer> FPSTimer;

// No window exists: a posted message has no receiver.
bool PostWindowMessage(foundation::TWindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) {
  return false;
}

bool GetCursorScreenPos(std::int32_t& x, std::int32_t& y) {
  x = y = 0;
  return false;
}

bool ScreenToClient(foundation::TWindowHandle, std::int32_t&, std::int32_t&) { return false; }

bool GetPrimaryScreenSize(std::int32_t&, std::int32_t&) { return false; }

void ShowSystemCursor(bool) {}

void InitDirectDraw() {
  foundation::DebugLog(foundation::LOG_DX, "InitDirectDraw: no display, desktop form " +
                                               std::to_string(foundation::ScrWidth) + "x" +
                                               std::to_string(foundation::ScrHeight) + " only");
  if (!Desktop) {
    Desktop = DXCreate<TDXDesktop>(foundation::ScrHeight, foundation::ScrWidth);
    Desktop->Show();
  }
  InitMouses();
}

void InitMouses() {}

bool UIDrawTick() { return false; }

void Uklid(bool normal_exit) {
  if (!normal_exit) return;
  foundation::DebugLog(foundation::LOG_DX, "Desktop.Hide");
  if (Desktop) Desktop->Hide();
  if (media::Sound) media::Sound->SetSfxEnabled(false);
}

void MainWndInit() {
  foundation::UIDrawTickProc = &UIDrawTick;
  FPSTimer = std::make_unique<foundation::THiRes_Timer>();
}

void MainWndDone() {
  if (foundation::UIDrawTickProc == &UIDrawTick) foundation::UIDrawTickProc = nullptr;
  ConnLostForm.reset();
  if (Desktop) Desktop->Free();
  FPSTimer.reset();
}

}  // namespace frontend
