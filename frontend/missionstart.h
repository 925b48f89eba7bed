// Mission start and the loading screen (module PGameUI's start part).
//
// Every start goes through GenericLoad: the loading screen is shown (the
// interface's loading page, fed with a picture, the mission's texts and
// the loading phases), the engine is initialised again only when it is not
// yet or the game-rules mode changed, the mode's loader builds the mission,
// and the interface side, the minimap, the ground picture, the interface's
// map start, the replay and the end of the loading screen follow.
//
//   mode              loading screen                    loader
//   cm_start_single   campaign (carried save) / generic  LoadGame
//   cm_start_multi    multiplayer (MultiDef's map)       StartMultiplayerGame
//   cm_load_campaign  campaign save `name`               LoadSavedCampaign
//   cm_load_saved     the save's campaign position       LoadSavedGame
//   cm_restart        current campaign save / generic    DoRestart
//   cm_quick_restart  the save "___tmp"                  DoQuickRestart
//
// A loader's error leaves the game closed and propagates to the caller; the
// loading screen is ended first.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/gamescreen.h"

namespace saves {
struct tcampsave;
}

namespace frontend {

// The loading page of the interface.
class TLoadingForm {
 public:
  // Menu music off and sounds stopped, the interface side and the picture
  // sent (FROMKQ_CHANGEINTERFACE, FROMKQ_SETLOADIMAGE).
  void Show();
  // In single player the interface is asked to wait for the player
  // (FROMKQ_LOADING_PRESSKEY with a placeholder form run modally), then
  // the speed is sent and the page closed (FROMKQ_LOADINGEND).
  void Hide();
  // The mission's name, coordinates and briefing for the page and the
  // briefing window.
  void SetTexty(const std::u16string& name, const std::u16string& coordinates, const std::u16string& briefing);

  std::string LStr;  // the picture's name (no folder, no extension) or "multiplayer\<map>"
};

extern TLoadingForm LoadingForm;

// The page shows a loading phase (FROMKQ_SETLOADINGPHASE) and the screen is
// drawn at once; the hook is what the client's view calls.
void _SetLoadingPhase(std::int32_t phase);
extern void (*SetLoadingPhase)(std::int32_t phase);

// The folder of the mission being started: "Missions\<name>\".
extern std::string next_mission_name;
// The interface folders of the side (SetSide).
extern std::int32_t LastInterfSide;
extern std::string InterfPath, InterfPath2, InterfPathGameScreen;

// Interface sides 0..9: 0 alien, then American, Russian and Arab at three
// screen sizes.  GetSideID is 0..3 (3 outside 0..8); GetSide the folder
// name, `side_name` unchanged outside 0..9.
std::int32_t GetSideID(std::int32_t side);
void GetSide(std::int32_t side, std::string& side_name);
// Nation 2 is side 3, nation 3 side 2, others stay.
std::int32_t NationToInterfaceSide(std::int32_t nation);

// The start itself (TGameScreen::GenericLoad runs it).
void GenericLoad(TLoadMode mode, const std::string& name);
void StartSingleGame(const std::string& name);
// Not available until the network game is: raises "Multiplayer is not
// available" when no match is defined (MultiDef has no map).
void StartMultiGame();
void StartSavedCampaign(const std::string& file_name, bool force_answer);
void StartSavedGame(const std::string& name);
void Restart();
void QuickRestart();
// The running game stopped and closed, `GenericLoad`, the game run again.
void ChangeMap(TLoadMode mode, const std::string& name);
void BeforeGenericLoad();
void AfterGenericLoad();

// The loading screens.  The campaign one takes the campaign save (or
// none), the answer, the mission path and the continuation flag.
void SetStartCampaignLoadingScreen(const saves::tcampsave* save, std::int32_t answer, const std::string& mission,
                                   bool continuation);
// From a save's description; "Save corrupted!" for a damaged one.
void SetLoadCampaignLoadingScreen(const std::string& save_name);
void SetGenericLoadingScreen();
void SetMultiplayerLoadingScreen(const std::string& map_path);

// The mission number text a campaign screen shows ("01" by default).
std::string LoadingMissionNumber(const saves::tcampsave* save, std::int32_t answer, const std::string& mission);
// The header of "Campaigns\Headers.wri" (localised) under `key`: the line
// after it is the name, the third the briefing, the fifth the coordinates;
// all empty without the key.
struct MissionHeader {
  std::u16string name, coordinates, briefing;
};
MissionHeader GetMissionHeader(const std::string& key);

// The interface takes the side's folders and layout.
void SetSide(std::int32_t side);

}  // namespace frontend
