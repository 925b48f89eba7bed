/*
 * Keeps the mod state and the archive layers in step. Settings are read from a mod's ini file into
 * a TModInfo and then stored in shared globals such as ModDir, UseMod and ModName. StartMod builds
 * the layers from those globals, so they must be set before it runs. FindAndLoadMod and StartModN
 * do both steps, while SetModDir only sets the state and leaves the layers to a later call. The
 * checksum, sound layer and content list functions read the same globals and take no mod argument.
 */
#include "foundation/pmod.h"

#include "foundation/cmdline.h"
#include "foundation/crc.h"
#include "foundation/decimalpoint.h"
#include "foundation/dirlist.h"
#include "foundation/exception.h"
#include "foundation/global.h"
#include "foundation/hooklist.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/smodkqpmanager.h"
#include "foundation/text.h"
#include "platform/config.h"

#include <optional>
#include <thread>

namespace foundation {

bool GameInit_Separate_Files = true;
bool JOINROOM_AFTER_PANX_RESTART = false;

namespace {

const std::array<std::string, 3> kStandardXichtBacks = {"us-pozadi", "pokus2-3", "pokus2-3"};

void log_mod(const std::string& text) { DebugLog(LOG_UsedFiles, text); }

// PakExeDir is joined without a separator, so it has to end in a backslash. An absolute path
// passes through unchanged.
std::string in_game_folder(std::string_view path) {
  return IsAbsoluteName(path) ? std::string(path) : PakExeDir + std::string(path);
}

std::string mod_folder(std::string_view dir) { return "mods\\" + std::string(dir) + "\\"; }

bool mod_file_exists(std::string_view dir, std::string_view file) {
  return FileExistsOnDisk(PakExeDir + mod_folder(dir) + std::string(file));
}

// Lines split at CR LF, LF or CR; a last line without a break counts.
std::unique_ptr<TStringList> split_lines(std::string_view bytes) {
  // Empty input gives a null list, so callers can tell "no entries" from a list holding one empty
  // line. "a\r\nb" gives "a" and "b", "a\n" gives just "a", and "\n" gives one empty entry.
  if (bytes.empty()) return nullptr;
  auto list = std::make_unique<TStringList>();
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      list->emplace_back(bytes.substr(pos));
      break;
    }
    list->emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
    // Steps over the LF of a CR LF pair, which would otherwise count as a further, empty line.
    if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return list;
}

}  // namespace

// Depends on UseMod and ModDir, so both must be final before the call. The caller owns the layer,
// and StartMod calls this twice to get two separate objects. Archive names are passed without the
// .kqp extension, folders with their trailing backslash.
std::unique_ptr<TPak> MakeSoundDirLayer() {
  if (!UseMod) return std::make_unique<TPak>("SoundPak", "sound\\", "");
  const std::string folder = mod_folder(ModDir);
  if (mod_file_exists(ModDir, "mod.kqp")) return std::make_unique<TPak>("SoundPak", "", folder + "mod");
  if (mod_file_exists(ModDir, "sound.kqp")) return std::make_unique<TPak>("SoundPak", "", folder + "sound");
  return std::make_unique<TPak>("SoundPak", folder + "sound\\", "");
}

namespace {

// Replaces GamePak_Dir from ModDir alone without looking at UseMod, so the caller decides whether
// a mod layer is wanted.
void make_mod_layer() {
  const std::string folder = mod_folder(ModDir);
  if (mod_file_exists(ModDir, "mod.kqp"))
    GamePak_Dir = std::make_unique<TPak>("GamePak", "", folder + "mod");
  else
    GamePak_Dir = std::make_unique<TPak>("GamePak", folder, "");
}

HookList<ModSwitchHooks> g_switch_hooks;

}  // namespace

// ---- Mod settings ------------------------------------------------------------------

TModInfo ReadModInfo(std::string_view settings_file) {
  TModInfo info;
  const std::string path = in_game_folder(settings_file);
  TIniFile ini;
  // A file that fails to load is only logged. The reads below then fall back to their defaults, as
  // they do for a missing file.
  if (FileExistsOnDisk(path) && !ini.Load(PakHostPath(path)))
    log_mod(std::string(settings_file) + ": " + ini.error() + ", defaults used");
  constexpr std::string_view M = "Main";
  info.VerS = ini.ReadString(M, "Mod_Ver", "1");
  try {
    HandledRaises handled;  // the error raised below names the file and the key
    info.VerE = StrToFloat_DOT_Strip(info.VerS);
  } catch (const Exception& e) {
    throw Exception(std::string(settings_file) + ": Mod_Ver: " + e.message());
  }
  // The float is the rounded form of VerE: for "1.1" the two differ slightly, so they should not
  // be compared for equality.
  info.Version = float(info.VerE);
  info.Name = ini.ReadString(M, "Mod", "Unknown Name");
  info.Music = ini.ReadString(M, "Mod_Music", "");
  info.NewMainMenu = ini.ReadBool(M, "NewMainMenu", false);
  info.XichtBacks[0] = ini.ReadString(M, "XichtBack_US", kStandardXichtBacks[0]);
  info.XichtBacks[1] = ini.ReadString(M, "XichtBack_RU", kStandardXichtBacks[1]);
  info.XichtBacks[2] = ini.ReadString(M, "XichtBack_AR", kStandardXichtBacks[2]);
  // The default here is false, while the global starts as true: a mod has to ask for separate
  // files explicitly.
  info.GameInit_Separate_Files = ini.ReadBool(M, "GameInit_Separate_Files", false);
  return info;
}

// Leaves ModDir and UseMod alone; the callers set those themselves.
void ApplyModInfo(const TModInfo& info) {
  ModVerS = info.VerS;
  ModVerE = info.VerE;
  ModVersion = info.Version;
  ModName = info.Name;
  ModMusic = info.Music;
  NewMainMenu = info.NewMainMenu;
  XichtBacks = info.XichtBacks;
  GameInit_Separate_Files = info.GameInit_Separate_Files;
}

void LoadModInfo(std::string_view settings_file) { ApplyModInfo(ReadModInfo(settings_file)); }

bool IsPlainModDir(std::string_view dir) {
  if (dir.empty() || dir == "." || dir == "..") return false;
  // The cast matters where char is signed: a byte such as 0xE9 would be negative there, fall below
  // 0x20 and be refused as a control character.
  for (char c : dir)
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::string ModDirRefusedText(std::string_view dir) {
  return "Mod folder name \"" + std::string(dir) +
         "\" refused: only a plain folder name under mods\\ is accepted";
}

// ---- Switching ------------------------------------------------------------------------

void SetModDir() { SetModDir(ParamWords()); }

void SetModDir(std::span<const std::string> words) {
  UseMod = false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!equals_nocase(words[i], "mod")) continue;
    // "mod" as the last word names no folder, so the game goes on without a mod.
    if (i + 1 >= words.size()) return;
    const std::string& dir = words[i + 1];
    if (!IsPlainModDir(dir)) {
      log_mod(ModDirRefusedText(dir));
      DebugWarning(true, ModDirRefusedText(dir));
      return;
    }
    ModDir = dir;
    LoadModInfo("mods\\" + ModDir + ".ini");
    // Set last, so an error raised by the settings file leaves UseMod false. For the words "MOD
    // abc", ModDir becomes "abc" and mods\abc.ini has been read by now.
    UseMod = true;
    return;
  }
}

void FindAndLoadMod(std::string_view name) {
  // "Default" is matched before any file is read, so a mod whose settings give this name cannot be
  // chosen here.
  if (name == "Default") {
    ModDir.clear();
    ModName.clear();
    ModMusic.clear();
    ModVersion = 0;
    ModVerE = 0;
    ModCBMode = true;
    UseMod = false;
    NewMainMenu = false;
    XichtBacks = kStandardXichtBacks;
    GameInit_Separate_Files = true;
    StartMod();
    return;
  }
  // Each file is read aside; only the one that gives the name reaches the
  // mod state, so a name that no file gives changes nothing.
  std::unique_ptr<TFileList> list;
  MakeDirList(PakExeDir + "mods\\", "*.ini", "", list, true, nullptr, nullptr);
  if (!list) return;
  for (const TFileInfo& f : list->Items) {
    std::string_view n = f.Name;
    // Checks the real ending of the name, in any letter case. A file called just ".ini" passes,
    // but leaves an empty folder name that IsPlainModDir refuses.
    if (n.size() < 4 || !equals_nocase(n.substr(n.size() - 4), ".ini")) continue;
    std::string dir(n.substr(0, n.size() - 4));
    if (!IsPlainModDir(dir)) continue;
    TModInfo info = ReadModInfo("mods\\" + f.Name);
    // The first file that gives the name wins; a second mod with the same name is not reached.
    if (info.Name != name) continue;
    ModDir = dir;
    ApplyModInfo(info);
    UseMod = true;
    StartMod();
    return;
  }
  log_mod("FindAndLoadMod: no mod is named \"" + std::string(name) + "\"");
}

void StartModN(std::string_view dir) {
  // An empty name is let through because it means "no mod" here, although IsPlainModDir refuses
  // it. The check comes before any assignment, so a refusal leaves the state as it was.
  if (!dir.empty() && !IsPlainModDir(dir)) {
    log_mod(ModDirRefusedText(dir));
    throw Exception(ModDirRefusedText(dir));
  }
  ModDir = std::string(dir);
  if (!dir.empty()) {
    LoadModInfo("mods\\" + ModDir + ".ini");
    UseMod = true;
  } else {
    UseMod = false;
    ModName.clear();
    ModMusic.clear();
    ModVersion = 0;
    ModVerE = 0;
    ModCBMode = true;
  }
  StartMod();
}

void AddModSwitchHooks(ModSwitchHooks hooks) { g_switch_hooks.add(hooks); }
void RemoveModSwitchHooks(ModSwitchHooks hooks) { g_switch_hooks.remove(hooks); }

// Order matters: release hooks run while the old layers still exist, then the layers are rebuilt,
// then the language is loaded from them, and restart hooks run last on the finished state.
void StartMod() {
  for (const ModSwitchHooks& h : g_switch_hooks.snapshot())
    if (h.release) h.release();

  // The old layers go; the sound layer's owner thread is kept.
  if (GamePak_Dir) {
    UnloadModKQPs();
    GamePak_Dir.reset();
  }
  // The thread id is copied out before the reset destroys the layer that holds it. It stays empty
  // when there was no sound layer, and then the new one keeps the owner it was built with.
  std::optional<std::thread::id> sound_owner;
  if (SoundPak_Dir) sound_owner = SoundPak_Dir->PakThreadID;
  SoundPak_Dir.reset();
  SoundPak_Dir2.reset();

  BuildModCRC();

  if (UseMod) {
    make_mod_layer();
    SoundPak_Dir = MakeSoundDirLayer();
    SoundPak_Dir2 = MakeSoundDirLayer();
    AddModKQPs(ModDir);
    // The lists are searched in the archive layers first, so the new mod's layers must already be
    // in place.
    LoadToStringList("allowlist.txt", AllowList);
    LoadToStringList("disallowlist.txt", DisallowList);
    LoadLadderContentLists();
    OfficialMod = GamePak_Dir->ExtraInfo.IsOfficial;
    // A mod that is not official turns ModCBMode off unless CBTESTMODE is set; without a mod it is
    // on.
    ModCBMode = CBTESTMODE || OfficialMod;
  } else {
    ModCBMode = true;
    AllowList.reset();
    DisallowList.reset();
    LoadLadderContentLists();
    SoundPak_Dir = MakeSoundDirLayer();
    SoundPak_Dir2 = MakeSoundDirLayer();
  }

  if (sound_owner) SoundPak_Dir->SetNewOwnerThread(*sound_owner);

  // The language and the crystal names of the new layers.
  FindInstalledLang();
  FindLang();
  InitLang();
  // The crystal names are language texts, so they can be read only after InitLang has loaded the
  // new tables.
  ReadMultiLangVev();

  for (const ModSwitchHooks& h : g_switch_hooks.snapshot())
    if (h.restart) h.restart();
}

// ---- Checksum and layers ------------------------------------------------------------------

void BuildModCRC() {
  // Cleared first, so no mod, no mod.kqp and a failed read all end with 0 and never with the
  // previous mod's value.
  ModCRC = 0;
  if (!UseMod || !mod_file_exists(ModDir, "mod.kqp")) return;
  const std::string path = PakExeDir + mod_folder(ModDir) + "mod.kqp";
  uint32_t crc = 0;
  if (!FileCRC32(path, crc)) {
    log_mod("BuildModCRC: cannot read " + path);
    return;
  }
  // Keeps the 32 bits but as a signed number: a CRC of FFFFFFFF is stored as -1.
  ModCRC = static_cast<int32_t>(crc);
}

// Needs ModDir set beforehand. Unlike StartMod it frees no sound layers, loads no language and
// leaves the ladder lists to LoadLadderContentLists.
void MountModLayer() {
  BuildModCRC();
  make_mod_layer();
  AddModKQPs(ModDir);
  LoadToStringList("allowlist.txt", AllowList);
  LoadToStringList("disallowlist.txt", DisallowList);
  OfficialMod = GamePak_Dir->ExtraInfo.IsOfficial;
}

void LoadLadderContentLists() {
  LoadToStringList("allowlist_CB.txt", AllowList_CB);
  LoadToStringList("disallowlist_CB.txt", DisallowList_CB);
}

// ---- Content lists ----------------------------------------------------------------------

void LoadToStringList(std::string_view file_name, std::unique_ptr<TStringList>& list) {
  // The old list goes first, so a missing file or a raised error leaves null rather than entries
  // of the previous mod.
  list.reset();
  if (DoesGamePakFileExist(file_name)) {
    int32_t size = 0;
    TMemBlock bytes = GamePakGetMemAndReadFile_RS(lower(file_name), size);
    if (!bytes) {
      // A null block with a negative size is a failed read and raises; with any other size the
      // list just stays null.
      if (size < 0) throw Exception("Cannot read content list " + std::string(file_name));
      return;
    }
    list = split_lines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return;
  }
  // With an empty ModDir the file is looked for directly in mods\, which lets the ladder lists
  // exist without a mod.
  const std::string folder = ModDir.empty() ? std::string("mods\\") : mod_folder(ModDir);
  const std::string path = PakExeDir + folder + std::string(file_name);
  if (!FileExistsOnDisk(path)) return;
  std::string why;
  std::optional<std::string> bytes = platform::read_host_file(PakHostPath(path), &why);
  if (!bytes) throw Exception("Cannot read content list " + path + ": " + why);
  list = split_lines(*bytes);
}

// Resets just the two variables defined in this module; ModDir, UseMod and the layers keep their
// values.
void PModReset() {
  GameInit_Separate_Files = true;
  JOINROOM_AFTER_PANX_RESTART = false;
}

}  // namespace foundation
