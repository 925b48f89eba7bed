// Archive layers, settings files and global initialisation (module Global).
//
// All game data is read through the archive layers held here: FacePak (the
// face portraits of Data3), GamePak (Data1, with data5 and the official
// patch archives linked in), CommunityMapPak (the community-map archives)
// and GamePak_Dir (the active mod).  GlobalInitialization, the first step
// of the client's start-up, builds them in their order of precedence after
// reading the two settings files beside the program:
//
//   zarn.ini  [Main]     languages, drawing, services, window, server
//   eset.ini  [General]  logs, logo, window border and size, centring
//             [Server]   the tick-request limit
//
// A settings file is read as the usual Windows settings format: "[section]"
// lines, then "key=value" lines; sections and keys compare without regard
// to case, the first of equal keys counts, blanks around keys and values
// and one pair of enclosing quotes are dropped.  An integer is decimal or,
// after "0x", hexadecimal; a boolean is an integer that is not 0; a value
// that is not a number leaves the default.  A missing, empty or damaged
// file leaves every default and writes a line to the used-files log.
#pragma once

#include "foundation/globaldec.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class TPak;      // foundation/pak.h
class TM;        // foundation/pakhelpers.h
class TRegTree;  // foundation/pgameopt.h

// ---- Archive layers ------------------------------------------------------------

extern std::unique_ptr<TPak> FacePak;
extern std::unique_ptr<TPak> GamePak;
extern std::unique_ptr<TPak> CommunityMapPak;  // none without community maps
extern std::unique_ptr<TPak> GamePak_Dir;      // only with an active mod
extern std::unique_ptr<TPak> Editor_Dir;       // the mission editor build only

// ---- Other state ------------------------------------------------------------------

extern bool SkipLogo;                    // false; eset.ini Skip, SKIP switch
extern bool Timedemo;                    // false
extern bool SynchroTicks;                // false: one game tick a frame when set
extern bool MissObjEnabled;              // false; the objectives window was shown
// The 16-bit layout of the display and of every drawing layer: RGB565 when
// set, RGB555 otherwise (foundation/ucolutils.h).  The display start-up sets
// it once, before anything is drawn.
extern bool PixForm565;                  // false
extern std::int32_t InterfSide;          // 1: the side the interface shows
extern std::unique_ptr<TM> Mem;          // the memory statistics object
extern std::string ProfilesPath;         // game folder + "UserProfiles\"
extern std::string VideosDir;            // "Videos" + language folder suffix
// The answer (1..4) that picks the next campaign mission at a start from a
// campaign save; cut scenes set it.
extern std::int32_t VideoCurrentAnswer;   // 1
// What the front-end does when the player leaves a running game; none.
extern void (*LeaveGameHook)();
extern std::string MissionsBackupPath;   // "BackupData\"
extern std::array<std::string, 3> XichtBacks;  // "us-pozadi", "pokus2-3", "pokus2-3"
extern std::unique_ptr<TRegTree> EditorOpt;    // sub key "Editor"

// Multiplayer settings of zarn.ini, kept here for the chat lobby and the
// game transport: the IRC server and channel (built-in values unless
// zarn.ini names others) and the local game port (-1: the standard port).
inline constexpr const char* kBuiltInIRCHost = "irc.zarnfall.invalid";
inline constexpr const char* kBuiltInIRCChannel = "#zarnfall";
extern std::string IRCHOSTNAME;
extern std::string IRCCHANNELNAME;
extern std::int32_t GlobalMyPort;

// ---- Settings files ------------------------------------------------------------------

// One settings file in memory: sections and keys as written, compared
// without regard to case when looked up.
class TIniFile {
 public:
  // Reads the file; false (and no entries) when it is missing, cannot be
  // read or is damaged, with the reason in error().
  bool Load(const std::string& host_path);
  // Takes the text of a settings file (tests).
  bool Parse(std::string_view text);

  bool ValueExists(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  bool empty() const { return sections_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  const std::string* find(std::string_view section, std::string_view key) const;

  std::vector<Section> sections_;
  std::string error_;
};

// The number of a settings-file integer ("12", "-3", "0x1F"), none when the
// text is not one.
std::optional<std::int32_t> IniStrToInt(std::string_view text);

// The Resolution setting as stored: lower-cased, 'x' to ' ', trimmed.
std::string NormalizeKQResolution(std::string_view text);

// Reads zarn.ini and eset.ini from the game folder.
void LoadZarnIni();

// ---- Global initialisation ---------------------------------------------------------------

// The steps of the global initialisation that belong to the program's
// presentation; a step left nullptr is passed over.  The text font follows
// the language through LanguageChanged (foundation/plang.h).
struct TGlobalInitSteps {
  // Makes the saved profile (SavedProfile, foundation/pglobal.h) current.
  void (*switch_profile)(const std::u16string& name) = nullptr;
  void (*init_dialogs)() = nullptr;        // the in-game dialogs' answer lists
  void (*start_sound)() = nullptr;         // after the game options, before the editor options
  void (*init_command_panel)() = nullptr;  // the command panel's definition, last
};

// The start-up steps from the memory statistics to the command panel, in
// their fixed order.  Called once by ZarnInit.
void GlobalInitialization(const TGlobalInitSteps& steps = {});

// Links patch<name>.kqp into GamePak with rule 7 when it exists beside the
// program and is official.
void AddPatchKQP(std::string_view name);
// Mounts the community-map archives of a folder (made when missing).
void AddCommunityMaps(std::string_view folder);
// "CommunityMaps\" + file name without extension for every .kqp file of
// the folder, sorted without regard to case.
std::vector<std::string> GetCommunityMapKQPs(std::string_view folder);
// Whether the archive at path exists and carries the official flag.
bool ValidOfficialKQP(std::string_view path);

// Module start (creates the folder "BackupData") and end (frees the layers,
// Mem and EditorOpt).
void GlobalInit();
void GlobalDone();

// Every value of this module back to its start value (tests).
void GlobalReset();

}  // namespace foundation
