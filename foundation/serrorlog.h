// Crash reports.
//
// GenerateErrorLog writes Error_Logs\ErrorLogNNNN.txt under the game folder
// (the first free number, at least four digits): what is known of the
// failure (its source, text, stack trace, loaded modules, command line), the
// state of the game and of multiplayer, a few settings and the machine.
// Lines are Windows-1252 with CR LF ends, in four sections:
//
//   General Info       program, version, mod, error, trace, modules, params
//   Game Info          multiplayer state, mission state, script counter, tick
//   Random Stuff       modes and settings
//   System Info        operating system, memory, processor
//
// Values are written "%-22s : %s"; Booleans as "False"/"True".  The report
// reads the state of other subsystems through sources that each subsystem
// registers (AddErrorLogStateSource); without them it shows the values of an
// idle client.  The report never ends the process; its callers do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/globaldec.h"

namespace foundation {

// Error cells: texts that threads leave for the main loop and the report,
// empty while nothing failed there.  WndProcException, ExtrnExceptionSound
// and ExtrnExceptionMasterServer live in PGlobal (foundation/pglobal.h).
extern TSharedText PSockException;  // multiplayer layer: "Multiplayer"

// What the report reads of the rest of the system.  CollectErrorLogState
// starts from the foundation's own globals (GlobalDec, Global); the other
// fields keep the values of an idle client unless a registered source
// fills them.
struct ErrorLogState {
  // General Info
  std::string AppTitle;
  std::string KQ_VER = "1.12.8";
  std::string ModName, ModDir, ModVerS;
  float ModVer = 0;
  std::vector<std::string> Params;  // command-line parameters; the process's own by default

  // Game Info: multiplayer
  bool Multiplayer = false;
  int GameState = 0;  // TGameState of Multi
  bool ChatConnLost = false, IAMServer = false, Joined = false, Loaded = false;
  std::int32_t MapVersion = 0;
  bool OffLine = false, OnLine = false, ServerLost = false;
  std::u16string StatusText;
  std::string MapName;       // MultiDef
  bool ClanbaseUsed = false; // MultiDef

  // Game Info: mission state
  std::int32_t mission_number = 0, mission_campaign = 0, game_difficulty = 0;
  bool ingame_video = false, stop_talking = false, stop_action = false;
  std::int32_t end_of_mission = 0;
  bool end_the_mission_allowed = false, dialogue_skipped = false;
  std::int32_t last_title_ident = 0, last_title_unit = 0;
  bool last_title_radio = false;
  std::string last_title;

  // Game Info: script and tick
  std::int32_t lastVELM = 0;
  std::string VELMInfo;  // editor build: source position of the current script instruction
  std::int32_t tick = 0;

  // Random Stuff
  bool GodMode = false, DeveloperMode = false, ModCBMode = true, OfficialMod = false;
  std::int32_t InterfSide = 1;
  bool MultiCore = true;
};

// A source fills the fields its subsystem owns; sources run in the order
// they were added, after the foundation's globals are read.
using ErrorLogStateSource = void (*)(ErrorLogState& state);
void AddErrorLogStateSource(ErrorLogStateSource source);
void RemoveErrorLogStateSource(ErrorLogStateSource source);
ErrorLogState CollectErrorLogState();

// The program's kind decides a few lines and what happens after saving
// (UseEditor also counts as the editor build).
enum class ErrorLogBuild { Client, Editor, Server };
void SetErrorLogBuild(ErrorLogBuild build);

// The end-of-game reports sent in multiplayer (result kind 3, the error
// text); failures are ignored.  Unset by default.
struct ErrorLogReportHooks {
  void (*ClanbaseSendWinLoose_KeepTrying)(int kind, const std::string& message) = nullptr;
  void (*SendWinLose)(int kind, const std::string& message) = nullptr;
};
void SetErrorLogReportHooks(ErrorLogReportHooks services);

// Writes the report; s is the error text used when no error cell holds one.
// With show_message, the "Error Report" box and the report opened in the
// user's text viewer.  Returns the host path of the report.  Raises when the
// folder or the file cannot be written.
std::string GenerateErrorLog(const std::string& s, bool show_message);

// The report's lines, without writing (the trace is emptied as by a report).
std::vector<std::string> BuildErrorLogLines(const std::string& s, const ErrorLogState& state,
                                            std::string* source = nullptr, std::string* text = nullptr);

// "%-22s : %s".
std::string ErrorLogValue(std::string_view label, std::string_view value);

// The "Params" value: parameters upper-cased and joined with blanks, "/J"
// and the two parameters after it shown as "/j X X.X.X.X".
std::string ErrorLogParams(std::span<const std::string> params);

// Host path of the next free Error_Logs\ErrorLogNNNN.txt.
std::string NextErrorLogName();

// Module start: GenerateErrorLog becomes the raise hook's report routine.
void SErrorLogInit();

}  // namespace foundation
