// Window and process globals of the game client (module PGlobal).
//
// The main window, the size of the drawing area, the interface's frame
// function, the window switches of the command line, the options of the
// current profile (GameOpt) and the error cells that threads other than the
// main one fill for the main loop to raise.
#pragma once

#include "foundation/globaldec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

class TRegTree;  // foundation/pgameopt.h

// A window of the platform layer; 0 for none.
using TWindowHandle = std::uintptr_t;
// One frame of the interface; true when the frame did its work.
using TUIDrawTickProc = bool (*)();

extern std::int32_t ScrWidth;           // 0: drawing area in pixels
extern std::int32_t ScrHeight;          // 0
extern TWindowHandle HlavniOknoHW;      // 0: the main window
extern TUIDrawTickProc UIDrawTickProc;  // none

extern bool VOkne;                      // true: windowed
extern bool WindowBorder;               // false; eset.ini Border, BORDER switch
extern std::int32_t ForceCodePage;      // -1: none

extern std::int32_t OptGamma;           // GameOpt "Gamma"
extern std::int32_t OptBrightness;      // GameOpt "Brightness"

// The options of the current profile: sub key "Zarnfall\" + profile path.
extern std::unique_ptr<TRegTree> GameOpt;

// Error cells: empty while nothing failed there.
extern TSharedText WndProcException;            // "WndProc"
extern TSharedText ExtrnExceptionSound;         // "Sound thread"
extern TSharedText ExtrnExceptionMasterServer;  // "Master Server thread"

// "normal\" without a mod, else the mod's folder and '\': the current mod's
// part of a profile's path.
std::string ProfileModDir();
// A profile's folder: the game folder, "UserProfiles\", ProfileModDir, name.
std::u16string ProfileFolder(std::u16string_view name);
// The profile the current mod starts with: the CommonOpt option
// ProfileModDir + "profile" while its folder exists; otherwise (unset, or
// the profile was deleted) language text 419, the default profile, whose
// folder is made when missing.
std::u16string SavedProfile();

// Start-up step of GlobalInitialization: interface side 1, GameOpt on the
// current profile when it does not exist yet, gamma and brightness, and the
// start-up dialog for a missing archive.
void PGlobalInit();

// The start-up dialog for a missing archive: language text 492 with OK and
// Cancel; Cancel ends the program with exit code 1.
void _NotFoundDialog(const std::string& archive);

// Asks the client to leave: starts the shutdown watchdog, then runs the
// exit hooks in the order they were added (the client writes the time-demo
// averages and posts a close message to its main window).
void SignalAppExit();
using AppExitHook = void (*)();
void AddAppExitHook(AppExitHook hook);
void RemoveAppExitHook(AppExitHook hook);

// Module end: frees GameOpt.
void PGlobalDone();

// Every value of this module back to its start value (tests).
void PGlobalReset();

}  // namespace foundation
