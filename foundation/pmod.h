// Mods and content lists (module PMod).
//
// A mod is a folder mods\<dir> of the game folder, described by the
// settings file mods\<dir>.ini.  While a mod is active its archive mod.kqp
// (or, without one, the folder's own files) and its extra archives
// (foundation/smodkqpmanager.h) form the layer GamePak_Dir, which every
// lookup asks before the community maps and the game's own archives.  A mod
// is chosen at start by the word after "mod" on the command line
// (SetModDir), from the mods menu by its name (FindAndLoadMod), or by its
// folder when joining a server that runs it (StartModN, StartModNJoin).
//
// mods\<dir>.ini, section "Main":
//
//   key                      default        sets
//   Mod_Ver                  "1"            ModVerS; StrToFloat_DOT_Strip of it
//                                           ModVerE and, as a float, ModVersion
//   Mod                      "Unknown Name" ModName
//   Mod_Music                ""             ModMusic
//   NewMainMenu              false          NewMainMenu
//   XichtBack_US, _RU, _AR   "us-pozadi", "pokus2-3", "pokus2-3"
//                                           XichtBacks[0..2], the face backgrounds
//   GameInit_Separate_Files  false          GameInit_Separate_Files
//
// A mod folder name that comes from outside (the command line, a server)
// must be a plain folder name under mods\: not empty, no '\', '/' or ':',
// not "." or "..", no control characters.  Any other is refused and no mod
// is activated by it.
//
// Content lists are plain text files with one entry per line, kept as
// written (no trimming): allowlist.txt and disallowlist.txt belong to the
// mod, allowlist_CB.txt and disallowlist_CB.txt to ladder games with or
// without a mod.  A list file is read from the first archive layer that
// holds it, else from the mod's folder on disk; a missing file or one
// without a line gives no list (a null list).  A file holding one empty
// line gives a list with one empty entry.
//
// Switching (StartMod) frees and rebuilds archive layers that other code
// reads: main thread only.
#pragma once

#include "foundation/globaldec.h"
#include "foundation/pak.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The multiplayer and skirmish modes may have rules files of their own
// (read by the game-rules reader); true for the game without a mod.
extern bool GameInit_Separate_Files;

// Set by the client's StartModNJoin: the interface repeats its join-room
// call once PANX has restarted, and clears the request.
extern bool JOINROOM_AFTER_PANX_RESTART;

// One mod settings file as read.
struct TModInfo {
  std::string VerS = "1";
  long double VerE = 1;
  float Version = 1;
  std::string Name = "Unknown Name";
  std::string Music;
  bool NewMainMenu = false;
  std::array<std::string, 3> XichtBacks = {"us-pozadi", "pokus2-3", "pokus2-3"};
  bool GameInit_Separate_Files = false;
};

// Reads a mod settings file (game path, relative to the game folder); a
// missing or unreadable file gives every default.  A Mod_Ver that does not
// read as a number raises the conversion error, the file's name in front.
TModInfo ReadModInfo(std::string_view settings_file);
// Stores the values in the mod state.
void ApplyModInfo(const TModInfo& info);
// ReadModInfo, then ApplyModInfo.
void LoadModInfo(std::string_view settings_file);

// Whether dir is a plain folder name under mods\ (see above).
bool IsPlainModDir(std::string_view dir);

// The start-up mod switch: UseMod false, then the word after the first word
// "mod" (any case) becomes ModDir, mods\<dir>.ini is read and UseMod set.
// A refused folder name leaves a log line and a warning and no mod.
void SetModDir();
void SetModDir(std::span<const std::string> words);

// Switches to the mod whose settings give exactly that Mod name (letter case
// counts), or to the game without mod for "Default".  When no settings file
// under mods\ gives the name, nothing changes.
void FindAndLoadMod(std::string_view name);

// Switches to the mod in folder dir, or to no mod for an empty dir.  A
// refused folder name raises "Mod folder name "<dir>" refused: ..." and
// changes nothing.
void StartModN(std::string_view dir);
// Makes the archive layers, lists and language follow the current mod
// state, and lets the program's hooks follow it too: `release` runs first
// (the client's sound thread drops its sounds), `restart` after the
// language is loaded again (the client's profile, dialogs, cursors, game
// engine and command panel).  The client's StartModNJoin
// (apps/client/pmod_restart.h) adds its PANX restart.
void StartMod();

// The program's part of StartMod; either function may be nullptr.  Hooks
// run in the order they were added.
struct ModSwitchHooks {
  void (*release)() = nullptr;
  void (*restart)() = nullptr;
  bool operator==(const ModSwitchHooks&) const = default;
  explicit operator bool() const { return release || restart; }
};
void AddModSwitchHooks(ModSwitchHooks hooks);
void RemoveModSwitchHooks(ModSwitchHooks hooks);

// ModCRC: the CRC-32 of mods\<dir>\mod.kqp with an active mod whose folder
// has one; otherwise 0.
void BuildModCRC();

// The sound layer of the current mod state: the mod's mod.kqp, else its
// sound.kqp, else its sound\ folder; the game's sound\ folder without a mod.
std::unique_ptr<TPak> MakeSoundDirLayer();

// Loads a content list into the variable (see above).  An archive entry or
// a disk file that exists but cannot be read raises an error naming it.
void LoadToStringList(std::string_view file_name, std::unique_ptr<TStringList>& list);

// The mod's layers of the start-up: ModCRC, GamePak_Dir (the archive
// mods\<dir>\mod.kqp, else a folder layer on mods\<dir>), the extra
// archives, AllowList and DisallowList, OfficialMod.
void MountModLayer();
// AllowList_CB and DisallowList_CB.
void LoadLadderContentLists();

// The refusal text for a mod folder name.
std::string ModDirRefusedText(std::string_view dir);

// Module state back to its start values (tests).
void PModReset();

}  // namespace foundation
