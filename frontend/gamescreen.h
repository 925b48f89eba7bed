// The game screen: the form that shows a mission, with its map view.
//
// Start-up creates it on the desktop with the drawing area's size; its map
// view takes the mouse events of the PANX game-window element.  The game
// clock (the screen's idle handler) runs the game ticks once a mission is
// loaded.
#pragma once

#include "frontend/dxcontrols.h"

#include <cstdint>
#include <string>

namespace render {
class TPANX_Element;
}

namespace frontend {

// The map view.
class TGameWindow : public TDXControl {
 public:
  using TDXControl::TDXControl;

  // The PANX mouse callbacks of the game-window element.
  void PANX_MOUSEEVENT(render::TPANX_Element* sender, bool down, bool double_click, std::uint8_t button,
                       std::int32_t x, std::int32_t y, std::int32_t delta);
  void PANX_MOUSEMOVEANYEVENT(render::TPANX_Element* sender, bool down, bool double_click,
                              std::uint8_t button, std::int32_t x, std::int32_t y, std::int32_t delta);
  void PANX_MOUSEUPANYEVENT(render::TPANX_Element* sender, bool down, bool double_click,
                            std::uint8_t button, std::int32_t x, std::int32_t y, std::int32_t delta);
};

// The ways a mission starts.
enum TLoadMode : std::uint8_t {
  cm_start_single,   // a new mission below the Missions folder
  cm_start_multi,    // the match that MultiDef describes
  cm_load_campaign,  // the mission a campaign save leads to
  cm_load_saved,     // a saved game of the profile
  cm_restart,        // the current mission again
  cm_quick_restart,  // the quick save "___tmp"
};

class TGameScreen : public TDXForm {
 public:
  using TDXForm::TDXForm;
  void FormCreate() override;
  void Done() override;

  // Starts the mission that follows the campaign save file (a save name +
  // ".txt") with VideoCurrentAnswer as the answer, then plays the waiting
  // replay or starts the recording.  A mission that cannot be loaded or a
  // replay that cannot be played raises its error with the mission closed
  // again.
  void StartSavedCampaign(const std::string& file_name, bool force_answer);

  // The one entry for every mission start (frontend/missionstart.h): the
  // loading screen, the engine when needed, the mode's loader and the
  // interface's start; a mission that cannot be loaded raises its error
  // with the game closed.
  void GenericLoad(TLoadMode mode, const std::string& name);

  TGameWindow* GameWindow = nullptr;
};

// The game screen; none before start-up creates it and after shutdown.
extern TGameScreen* GameScreen;

// A game-screen command asked for by the Lua API, run by the next frame.
extern bool DoGameScreenCommand;
extern std::int32_t GameScreenCommand;

// Binds the three mouse callbacks of a PANX element to the game screen's map
// view.
void BindGameWindowElement(render::TPANX_Element& element, TGameWindow& window);

}  // namespace frontend
