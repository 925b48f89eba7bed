// Program-wide settings of the game client (module GlobalDec).
//
// One global per setting: the game's version texts, the active mod's state
// and its content lists, the language overrides, the service addresses, the
// multiplayer start requests and the window, mouse and drawing options.  The
// start values below hold before any file or switch is read; zarn.ini and
// eset.ini (LoadZarnIni, foundation/global.h), the command line and the mod
// switch then change them.  Everything here belongs to the main thread,
// except the shared text cells (TSharedText), which worker threads and the
// shutdown watchdog fill while the main thread reads them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class TENDE;             // foundation/dcpt2.h
class TUniClipboard;     // the Unicode clipboard
struct TCPUUsageData;    // the processor-usage counter

// A content list: one entry per line of its file.  None (a null pointer)
// when the file is missing or has no line.
using TStringList = std::vector<std::string>;

// A text that one thread sets and another reads (error cells, the shutdown
// step in progress).  Empty while nothing is set.
class TSharedText {
 public:
  void set(std::string_view text);
  void clear() { set({}); }
  std::string get() const;
  bool empty() const;

 private:
  mutable std::mutex lock_;
  std::string text_;
};

// The short strings of the multiplayer settings hold at most this many
// characters; ShortString20 cuts a text to that length.
inline constexpr std::size_t kShortStringLength = 20;
std::string ShortString20(std::string_view s);

// ---- Version ----------------------------------------------------------------

extern std::string KQ_VER;         // "1.12.8", then the program's version
extern std::string KQ_VER_SHORT;   // empty, then the program's version

// ---- The active mod -------------------------------------------------------------

extern bool UseMod;                // false
extern std::string ModDir;         // folder under mods\, empty
extern std::string ModName;        // empty
extern std::string ModMusic;       // empty
extern float ModVersion;           // 0
extern long double ModVerE;        // 0
extern std::string ModVerS;        // empty
extern std::int32_t ModCRC;        // 0: CRC-32 of mods\<dir>\mod.kqp
extern std::int32_t PCRC;          // 0
extern bool NewMainMenu;           // false
extern bool ModCBMode;             // true: ladder-compatible mode
extern bool CBTESTMODE;            // false: ladder test mode
extern bool OfficialMod;           // false

extern std::unique_ptr<TStringList> AllowList, DisallowList;        // none
extern std::unique_ptr<TStringList> AllowList_CB, DisallowList_CB;  // none

// ---- Modes and languages ----------------------------------------------------------

extern bool DeveloperMode;         // false
extern bool TXTBINTOWRI;           // false: convert the language files at start
extern bool JapMode;               // false
extern bool GodMode;               // false
extern std::string ForceInstLang;     // empty; zarn.ini Language
extern std::string DefaultInstLang;   // empty
extern std::string ForceDubbingLang;  // empty; zarn.ini Language_Dubbing

// ---- Online services ----------------------------------------------------------------

extern std::string ClanbaseURL;                  // the built-in ladder address
extern std::array<std::string, 2> MasterServer;  // the built-in master servers
extern std::uint8_t CurrMasterServer;            // 0
extern bool DisableMaster;                       // false
// The certificate authorities the online services' HTTPS replies are checked
// against (a PEM file); empty: the system's trusted authorities.
extern std::string ServiceCAFile;                // empty; zarn.ini ServiceCAFile
extern bool GameMSDoJoin;                        // false
extern bool MSMPJOIN;                            // false
extern bool ExternalHost;                        // false
extern bool MSNoListing;                         // false
extern bool multi_running;                       // false
extern std::string MyPassword;                   // empty, at most 20 characters
extern std::string ServerName;                   // empty, at most 20 characters
extern std::int32_t Server_AskTicksLimit;        // 40

// The built-in addresses: the program's stored forms passed back through
// the service keys.
std::string BuiltInClanbaseURL();
std::string BuiltInMasterServer(int index);   // 0 or 1

// ---- Window, mouse and drawing --------------------------------------------------------

extern bool WindowFullScreen;      // false (start-up makes it true, see ZarnInit)
extern bool INIWindowed;           // false; zarn.ini Windowed
extern bool CenterWindow;          // false
extern std::string KQResolution;   // empty; "1280 1024" from eset.ini Resolution
extern bool PANX_HideMouse;        // false
extern bool PANX_IS_RESTARTING;    // the interface is being started again
extern bool LimitMouse2;           // false
extern bool LimitWithClipRect;     // false
extern std::uint8_t KQ_MultiSample;  // 0
extern bool EnableNOVSYNC;         // false
extern bool EnableFPSCounter;      // false
extern bool ForceFullDraw;         // false
extern bool UseEditor;             // false; true in the mission editor build

// ---- Game state read by several subsystems ------------------------------------------------

extern std::array<std::int32_t, 9> HumansKilled;     // per side 0..8
extern std::array<std::int32_t, 9> VehiclesKilled;
extern std::array<std::int32_t, 9> BuildingsKilled;

extern TSharedText LastShutdownThread;  // the shutdown step in progress
extern std::string AppTitle;            // the application's title

// ---- Objects made by the module ---------------------------------------------------------

extern TUniClipboard* UClipBoard;       // made by the clipboard's owner, none here
extern TCPUUsageData* aCounter;         // the own process's usage counter
extern std::unique_ptr<TENDE> ENDE;     // scrambler of the service addresses

// ---- Operations -----------------------------------------------------------------

// The "FileVersion" text of the program's version information, or empty.
std::string ReadVersion();
// Stores a non-empty ReadVersion in KQ_VER and KQ_VER_SHORT.
void GetVersion();

// The text passed back through ENDE; the text itself while ENDE does not
// exist.
std::string DecryptText(std::string_view text);

// Module start and end.  GlobalDecInit makes ENDE with its two keys, reads
// the version, resets the mod state, copies the title and stores the
// built-in service addresses; GlobalDecDone frees ENDE and the four content
// lists.  Both may run again (tests).
void GlobalDecInit(std::string_view app_title = "Zarnfall");
void GlobalDecDone();

// Every setting of this module back to its start value (tests).
void GlobalDecReset();

}  // namespace foundation

// ---- Set by the client's start-up (apps/client/pzarninit.cpp) ------------------------------

namespace foundation {

// The frame counter is hidden: the options tree's "DisableFpsCounter"
// (default true), cleared when EnableFPSCounter is on.
extern bool DisableFpsCounter;

}  // namespace foundation
