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
// The script machine, the campaign saves, the dialogues, the debriefing and
// the game screen are reached through `result_links`.
//
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
struct ScriptValue {
  std::int32_t number = 0;  // the value as an integer
  std::u16string text;      // the value as text
};

// Which program the module runs in.
enum class ResultBuild { Game, DedicatedServer, Editor };
extern ResultBuild result_build;  // Game

// ---- On-screen texts -----------------------------------------------------------------
extern std::array<std::u16string, kMaxScreenTexts> rvypisy;
extern std::int32_t nrvypisu;
// nrvypisu = 0 and every line emptied.  (game_links.clear_rvypisy)
void clear_rvypisy();

// ---- Routines ------------------------------------------------------------------------
// The mission result code of the script's mission result, 0 while it runs.
// (game_links.CheckMissionResult)
std::int32_t CheckMissionResult();
// Acts on world::end_of_mission.  (game_links.HandleEndOfMission)
void HandleEndOfMission();
// Rebuilds rvypisy.  (game_links.ProcessDebugStrings)
void ProcessDebugStrings();

// Expands the counter `identifier` of CounterTexts into `out`, taking its
// arguments from `list` at `pos` onwards; `pos` ends after the last one used.
void get_counter(const std::u16string& identifier, const std::vector<ScriptValue>& list, std::size_t& pos,
                 std::u16string& out);
// A game time at 35 ticks per second: "m:ss", or "h:mm:ss" from one hour
// on, "-" in front of a negative one.
std::u16string ticks_to_str(std::int32_t ticks);

// ---- Seam ----------------------------------------------------------------------------
// Each entry names the routine it stands for; each starts neutral.
struct ResultLinks {
  // Script values.  VELMMissionResult and the lists answer false when the
  // value is not a list, else true with its elements.
  bool (*VELMMissionResult)(std::vector<ScriptValue>& items) = nullptr;
  std::int32_t (*VELMGainedMedals)() = nullptr;
  bool (*VELMDisplayStrings)(std::vector<ScriptValue>& items) = nullptr;  // display_strings
  bool (*VELMDebugStrings)(std::vector<ScriptValue>& items) = nullptr;    // debug_strings
  // The mission's text list.
  std::vector<std::u16string> (*mission_strings)() = nullptr;

  // The question with its answers; answers the index of the chosen one
  // (GameDialog).  Without the entry the first answer is taken.
  std::int32_t (*GameDialog)(const std::u16string& question, const std::vector<std::u16string>& answers) = nullptr;
  // ShowMissionDebriefing: 700 leaves, 701 and 702 continue the campaign.
  // Without the entry: 0.
  std::int32_t (*ShowMissionDebriefing)() = nullptr;

  // Campaign saves.
  bool (*camp_save_current)() = nullptr;  // a campaign save is current
  // create_new_camp_save after the current record; answers its file name.
  std::string (*create_new_camp_save)(std::int32_t answer, std::int32_t difficulty, std::int32_t medals,
                                      bool without_saving) = nullptr;
  void (*make_new_camp_save_current)() = nullptr;
  // save_global_data: the campaign globals written to a game path.
  void (*save_global_data)(const std::string& path) = nullptr;
  std::string (*current_output)() = nullptr;  // the mission's output file, empty without one
  bool (*SetNextMissionUsed)() = nullptr;
  std::int32_t (*SetNextMission_answer)() = nullptr;
  // The new record's snm = the mission that branch `answer` of the mission
  // just played leads to.
  void (*store_snm)(std::int32_t answer) = nullptr;
  void (*Save_SNM)(const std::string& path) = nullptr;
  void (*clear_SetNextMission)() = nullptr;  // SetNextMissionUsed, SetNextMission_answer = 0
  // The current profile's folder as a game path; without the entry
  // "UserProfiles\" + the profile.
  std::string (*profile_folder)() = nullptr;
  void (*CampGo)() = nullptr;  // the mission of the current campaign save started

  // Front-end.
  void (*hide_game_screen)() = nullptr;
  void (*play_special_video)() = nullptr;      // requested for after the game
  void (*display_victory_screen)() = nullptr;  // requested for after the game
  void (*LeaveGameHook)() = nullptr;
  void (*send_form_command)(std::int32_t command) = nullptr;  // to the game screen
  void (*return_to_editor)() = nullptr;  // the editor's main window takes over
  // CloseGame; without the entry simulation::CloseGame.
  void (*CloseGame)() = nullptr;
};
extern ResultLinks result_links;
void reset_result_links();

}  // namespace simulation
