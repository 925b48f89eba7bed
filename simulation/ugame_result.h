// The mission result, the end of a mission and the script's on-screen texts
// (module UGame).
//
// The mission script ends a mission by setting its mission result; the tick
// turns it into a mission result code (CheckMissionResult) and acts on a
// code that is not 0 (HandleEndOfMission).  At the end of every tick
// ProcessDebugStrings rebuilds the up to 15 lines of text that the script
// wants on screen, the multiplayer synchronisation warning first.
//
// Mission result codes (world::end_of_mission):
//    0          the mission runs
//    1          won; the campaign save and the debriefing are done
//    2          ended; the special video follows
//    3          ended; the victory screen follows
//    4          won in a campaign; the next campaign mission follows
//   -1 -2 -3    the player's answer to the defeat question: restart,
//               quick load, load
//   -4          leave the game
//   10          a multiplayer peer lost synchronisation
//   other       the script's own; the front-end reads it
//
// The script's variables come from script/velmvariables.h, the campaign
// position and saves from saves/ucampaignsave.h; the dialogues, the
// debriefing and the game screen are the presentation's (world::GameView).
//
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/velmresults.h"

namespace simulation {

inline constexpr std::int32_t kResultRunning = 0;
inline constexpr std::int32_t kResultWon = 1;
inline constexpr std::int32_t kResultVideo = 2;
inline constexpr std::int32_t kResultVictoryScreen = 3;
inline constexpr std::int32_t kResultNextCampaignMission = 4;
inline constexpr std::int32_t kResultRestart = -1;
inline constexpr std::int32_t kResultQuickLoad = -2;
inline constexpr std::int32_t kResultLoad = -3;
inline constexpr std::int32_t kResultLeave = -4;

// Language texts of the defeat question and its answers.
inline constexpr std::int32_t kTextDefeatQuestion = 605;
inline constexpr std::int32_t kTextRestart = 596;
inline constexpr std::int32_t kTextQuickLoad = 595;
inline constexpr std::int32_t kTextLoad = 590;
inline constexpr std::int32_t kTextLeave = 592;
// Form command of the game screen after a campaign step.
inline constexpr std::int32_t kFormNextCampaignMission = 701;

inline constexpr std::int32_t kMaxScreenTexts = 15;

// One element of a script list in the two forms that the readers here use.
using ScriptValue = script::ScriptValue;

// Which program the module runs in.
enum class ResultBuild { Game, DedicatedServer, Editor };
extern ResultBuild result_build;  // Game

// ---- On-screen texts -----------------------------------------------------------------
extern std::array<std::u16string, kMaxScreenTexts> rvypisy;
extern std::int32_t nrvypisu;
// nrvypisu = 0 and every line emptied.
void clear_rvypisy();

// ---- Routines ------------------------------------------------------------------------
// The mission result code of the script's mission result, 0 while it runs.
std::int32_t CheckMissionResult();
// Acts on world::end_of_mission.
void HandleEndOfMission();
// Rebuilds rvypisy.
void ProcessDebugStrings();

// Expands the counter `identifier` of CounterTexts into `out`, taking its
// arguments from `list` at `pos` onwards; `pos` ends after the last one used.
void get_counter(const std::u16string& identifier, const std::vector<ScriptValue>& list, std::size_t& pos,
                 std::u16string& out);
// A game time at 35 ticks per second: "m:ss", or "h:mm:ss" from one hour
// on, "-" in front of a negative one.
std::u16string ticks_to_str(std::int32_t ticks);

}  // namespace simulation
