// The game tick and the life of one mission (module UGame).
//
// A mission is started by one of six routines: a new mission (LoadGame), a
// multiplayer match (StartMultiplayerGame), a saved campaign position
// (LoadSavedCampaign, DoOpenCampaignFile), a saved game (LoadSavedGame),
// and the two restarts (DoRestart, DoQuickRestart).  Each begins with
// InitBefore, which resets every per-mission table, lets the saves code
// load what it loads, and ends in InitGame, which prepares the loaded map
// and sets GameRunning.  A new mission, a match and a campaign start also
// reset the tick (reset_tick_and_context) and clear the projectiles and
// explosions (TickClearedAfterLoad); a saved game continues from its tick.
// CloseGame ends the mission again.
//
// DoGameTick is one deterministic simulation step.  Its steps run in a
// fixed order, so that peers and replays that execute the same order
// messages at the same ticks stay identical:
//
//    1  gameplay options again at ticks 1, 11, ..., 91
//    2  script tick, then (without stop_action) the AI commanders;
//       neither with DisableVelmTick
//    3  path-search time counters cleared
//    4  music_mute counted down; at 0 the music resumes
//       (the editor's stopped script debugger ends the tick here)
//    5  dialogue_skipped cleared once no video and no freeze runs
//    6  the mission result checked; a result ends the tick at once
//    7  the due order messages interpreted (also under stop_action)
//    8  unless stop_action: tick + 1, grass every 5th tick, wind, the
//       cursor, unit activities, mines, attacks, dying, corpses, drawing
//       bookkeeping, battle contact, sight, environment sounds, removal of
//       destroyed units
//    9  on-screen script texts, synchronisation log, checksum mismatch
//
// The steps in the game core are direct calls; those of the script machine,
// the AI and the saves go through the calls they register
// (simulation/uscript_calls.h, uai_calls.h, usaves_calls.h), the wind is
// simulation/uefects.h's; music, cursor, drawing, sounds and the
// loading screen are the presentation's (world::GameView), which refreshes
// the cursor at most every 50 ms of wall-clock time.  The tick reads no
// clock.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/gameengine.h"

namespace simulation {

// ---- Mission state ---------------------------------------------------------------
// `tick` and `GameRunning` are the world's (world/utick.h); `end_of_mission`, `stop_action`,
// `dialogue_skipped`, `ingame_video` and `Multiplayer` are the world's
// (world/udatstr_globals.h).

using world::GameRunning;
// While set, neither the script tick nor the AI commanders run.
extern bool DisableVelmTick;
// Ticks until the music resumes; counted down by the tick.
extern std::int16_t music_mute;
// A start routine is loading and the tick will be reset afterwards.
extern bool TickWillBeCleared;
// The mission was saved during play.
extern bool sejvovano;
// The editor takes over at its next pass (the game screen's command 1020).
extern bool to_edit_mode;
// The info numbers' mode and direction at a mission start (nastav_infocisla).
extern std::int32_t info_typ, info_smer;

// ---- The front-end's hook ---------------------------------------------------------------

void DummyProc();
extern void (*UICloseGame)();  // the game screen's clean-up, from CloseGame; starts as DummyProc

// Loading-screen phases.
inline constexpr std::int32_t kPhaseEngineSounds = 425;
inline constexpr std::int32_t kPhaseEngineRules = 429;
inline constexpr std::int32_t kPhaseMissionPrepare = 434;
inline constexpr std::int32_t kPhaseMissionReady = 435;

// ---- The tick ------------------------------------------------------------------------

void DoGameTick();

// ---- Building blocks of the start routines ------------------------------------------

void InitBefore();
void reset_tick_and_context();
void TickClearedAfterLoad();
// The common last step of every start; GameRunning = true.  After a saved
// game (`from_save`) the path credit, the first unit of the activity pass
// and the debriefing records stay as the save restored them.
void InitGame(bool from_save = false);
// Ends the running mission; without a loaded map it only gives back the
// archives a mission that failed before its map had linked.
void CloseGame();
// All floating-point exceptions masked, rounding to nearest.
void SetGameFloatingPointMode();

// ---- Start routines ------------------------------------------------------------------

// A new mission: `name` is the path below the Missions folder.
void LoadGame(const std::string& name);
// The match that MultiDef describes; raises "Tak se rozhodni, jestli to je
// nebo neni multiplayer" when Multiplayer is not set.
void StartMultiplayerGame();
// The folder of a match's map name: "\" appended when it holds none, the
// part before the last "\".
std::string MultiplayerMapFolder(const std::string& map_name);
// The match definition written to the multiplayer log (when logs are on).
void DumpMultiDef();
// A saved game of the current profile; the tick continues from the save.
void LoadSavedGame(const std::string& name);
// The mission that the campaign save `fname` leads to with `answer`.
void LoadSavedCampaign(const std::string& fname, std::int32_t answer, bool ForceAnswer);
// The answer a campaign start uses: 1 for 0 or less, else at most the
// saved mission's branch count `nnext`.
std::int32_t CampaignAnswer(std::int32_t answer, std::int32_t nnext);
// LoadSavedCampaign(name + ".txt", answer, false).
void DoOpenCampaignFile(const std::string& name, std::int32_t answer);
void DoRestart();
void DoQuickRestart();

// Module start: the state above and the hooks at their start values.
void UGameInit();

}  // namespace simulation
