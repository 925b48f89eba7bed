#include "frontend/gamescreen.h"

#include "foundation/global.h"
#include "render/panx.h"
#include "simulation/ugame.h"
#include "simulation/ureplay.h"
#include "world/udatstr_globals.h"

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
  // The loaded mission plays the waiting replay or starts its recording.  A
  // mission that cannot be loaded or a replay that cannot be played closes
  // the mission again, so no half-started game is left behind the error.
  try {
    simulation::LoadSavedCampaign(file_name, foundation::VideoCurrentAnswer, force_answer);
    simulation::ReplayStartMission(world::mission_name);
  } catch (...) {
    simulation::CloseGame();
    throw;
  }
}

void TGameScreen::GenericLoad(TLoadMode mode, const std::string& name) {
  try {
    switch (mode) {
      case cm_start_single: simulation::LoadGame(name); break;
      case cm_start_multi:
        world::Multiplayer = true;
        simulation::StartMultiplayerGame();
        break;
      case cm_load_campaign: simulation::LoadSavedCampaign(name, foundation::VideoCurrentAnswer, false); break;
      case cm_load_saved: simulation::LoadSavedGame(name); break;
      case cm_restart: simulation::DoRestart(); break;
      case cm_quick_restart: simulation::DoQuickRestart(); break;
    }
  } catch (...) {
    simulation::CloseGame();
    throw;
  }
}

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
