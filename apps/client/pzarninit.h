// The life of the game client (module PZarnInit), shared by zarn_client and
// zarn_debug.
//
// The program's main runs ModuleInitialisation (the modules' starts in
// their fixed order, the client's view and hooks installed), ProgramBody
// and ModuleFinalisation (the modules' ends in the reverse order).  The
// program body sets '.' as decimal separator, waits actively two seconds
// and runs ZarnInit, which holds the whole life of the client:
//
//    1  global initialisation: settings, archives, languages, profile, sound
//    2  the writable test of the game folder
//    3  first command-line pass (processor switches), single-core pinning
//    4  the start-up flags reset
//    5  language.dat; the zarn.ini Windowed setting
//    6  the requested window size: eset.ini Resolution or the screen
//    7  second command-line pass; the record handed on (TakeCommandLine)
//    8  a forced text language selected and loaded again
//    9  the ladder-compatible mode; the text conversion
//   10  in one exception frame: sound and frame-counter options, the window,
//       custom settings, PANX and Lua, Steam, the frame timer, the game
//       screen, the first Lua call, the message loop (the strict error mode
//       off while it runs), the open forms hidden
//   11  the exit reports, or after an exception the crash lines and report
//   12  teardown in its own frame: multiplayer, Uklid, the game screen, the
//       engine, PANX, Lua, custom textures, the OpenGL window, the logs
//   13  the display mode restored, the shutdown watchdog stopped
//   14  after a normal exit the fog objects forgotten and return; otherwise
//       the process ends with the fatal exit code
//
// The client's life runs on the main thread; the threads it starts (the
// sound-effect thread, the master-server thread, the shutdown watchdog)
// belong to the subsystems that own them.  The lower layers learn of the
// client only through the hooks it registers at module start.
//
// Files of the library (this header is its main header):
//
//   apps/client/pzarninit.h          ZarnInit, the program body, the command line's
//                                    hand-over, the writable test
//   apps/client/pzarninit.cpp        the start-up, the run, the teardown, the client's hooks
//   apps/client/pzarninit_modules.cpp  the modules' starts and ends around the body
//   apps/client/pmod_restart.h       the client's half of a mod switch
#pragma once

#include "foundation/cmdline.h"
#include "net/pmultidatstr.h"

#include <cstdint>
#include <functional>
#include <string>

namespace client {

// The modules' starts in their fixed order, with the client's view of the
// game and its hooks into the lower layers (RegisterClientHooks); the
// modules' ends in the reverse order.
void ModuleInitialisation();
void ModuleFinalisation();

// What the client does where the lower layers call their hooks: the text
// font on a language change, the display mode before the watchdog's
// report, the time-demo averages and the window's close message on an exit
// request, and the restart half of a mod switch (apps/client/pmod_restart.h).
// UnregisterClientHooks takes them back.
void RegisterClientHooks();
void UnregisterClientHooks();

// The global initialisation with the client's sound step.
void ClientGlobalInitialization();

// Hands the command line's record to the layers it belongs to: the
// processor count and the master-server game numbers to the world, the
// host and join requests and the address to the network layer, the
// shortcuts switch to the command panel, and a CUSTOMRES size to the
// requested window size.
void TakeCommandLine(const foundation::TCommandLine& line, std::int32_t& width, std::int32_t& height);

// The program body: '.' separator, at least 2000 ms of the tick counter,
// ZarnInit.
void ProgramBody();

// See above; returns when the client has shut down normally.
void ZarnInit();

// The text of the read-only-folder message.
inline constexpr const char* kWritableTestMessage =
    "This program cannot be run directly from CD or from read-only network location. Please copy "
    "content of CD to any empty directory on your hard drive and run it from there.";

// Creates and deletes testlog.txt in the game folder; false when it cannot
// be created.
bool GameFolderWritable();
// GameFolderWritable, or the "Information" message and the end of the
// program (exit code 1).
void WritableTest();

// Sleeps the calling thread.
void CauseWait(std::uint32_t milliseconds);

// Posts a key-down message with the key code to the main window.
void PostKey(std::uint32_t key);

// The mouse position in the main window's client coordinates.
void GetCursorPos2(std::int32_t& x, std::int32_t& y);

// Runs UIDrawTickProc four times (keeps the screen current during long
// blocking work).
void UpdateStaticScreen();

// The master-server request of a join: the address list of a game number at
// the master server that CurrMasterServer selects ("ERROR" for an invalid
// reply, empty when the request fails).
using TMasterServerLookup = std::function<std::string(std::uint32_t game_number)>;
TMasterServerLookup DefaultMasterServerLookup();

// The master-server join: KQNGameID at the first master server, else
// KQSGameID at the second; a reply that is empty, "ERROR" or not a
// canonical address gives no address.  With an address, Multi_ServerToJoin
// takes it and the result is true; without, the join request is dropped
// (after an invalid reply with a warning).  CurrMasterServer ends at 0.
bool MasterServerJoin(const TMasterServerLookup& lookup);

// "FROMKQ_MULTIPLAYER_DOJOINROOM(" + the server identifier and MyPassword as
// Lua long-bracket strings, joined by ",", + ");".
std::string JoinRoomCall(const net::TWinsockAddr& server);

// The first Lua call: the host call, the master-server join, the link call,
// the join by address, or (after a wait of 1000 ms) the logo call unless
// SKIP; empty text for none.
struct TFirstLuaCall {
  std::string text;
  bool logo_wait = false;  // the wait of 1000 ms comes first
  // Names the text in an error report; a join call carries the password, so
  // its report shows this name instead of the text.
  std::string task;
};
TFirstLuaCall ChooseFirstLuaCall(const TMasterServerLookup& lookup);

}  // namespace client
