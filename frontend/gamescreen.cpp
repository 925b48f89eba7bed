#include "frontend/gamescreen.h"

#include "foundation/global.h"
#include "frontend/missionstart.h"
#include "render/panx.h"

namespace frontend {

TGameScreen* GameScreen = nullptr;
bool DoGameScreenCommand = false;
std::int32_t GameScreenCommand = 0;

// The map view draws no map: its mouse events have nothing to act on.
void TGameWindow::PANX_MOUSEEVENT(render::TPANX_Element*, bool, bool, std::uint8_t, std::int32_t,
                                  std::int32_t, std::int32_t) {}
void TGameWindow::PANX_MOUSEMOVEANYEVENT(render::TPANX_Element*, bool, bool, std::uint8_t, std::int32_t,
                                         std::int32_t, std::int32_t) {}
void TGameWindow::PANX_MOUSEUPANYEVENT(render::TPANX_Element*, bool, bool, std::uint8_t, std::int32_t,
                                       std::int32_t, std::int32_t) {}

void TGameScreen::FormCreate() { GameWindow = DXCreate<TGameWindow>(this, Height, Width, 0, 0); }

void TGameScreen::Done() {
  if (GameWindow) GameWindow->Free();
  GameWindow = nullptr;
}

void TGameScreen::StartSavedCampaign(const std::string& file_name, bool force_answer) {
  frontend::StartSavedCampaign(file_name, force_answer);
}

void TGameScreen::GenericLoad(TLoadMode mode, const std::string& name) { frontend::GenericLoad(mode, name); }

void BindGameWindowElement(render::TPANX_Element& element, TGameWindow& window) {
  TGameWindow* w = &window;
  element.SetICallback_MouseEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                      std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEEVENT(s, d, dc, b, x, y, delta);
  });
  element.SetICallback_MouseMoveAnyEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                             std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEMOVEANYEVENT(s, d, dc, b, x, y, delta);
  });
  element.SetICallback_MouseUpAnyEvent([w](render::TPANX_Element* s, bool d, bool dc, std::uint8_t b,
                                           std::int32_t x, std::int32_t y, std::int32_t delta) {
    w->PANX_MOUSEUPANYEVENT(s, d, dc, b, x, y, delta);
  });
}

}  // namespace frontend
