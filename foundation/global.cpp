/*
 * Turns two settings files into program-wide globals and builds the archive layers in a fixed
 * order. TIniFile parses text into sections, its Read calls look values up and fall back to the
 * caller's default, and LoadZarnIni copies the results into globals here and in globaldec.
 * GlobalInitialization drives the start: settings first, then the base archives, patches,
 * community maps, mod, language, profile and the presentation steps passed in. The layers are
 * owned by unique_ptr globals, and GlobalDone frees the game's layers, so no raw pointer to one of
 * them may be used after that call.
 */
#include "foundation/global.h"

#include "foundation/dirlist.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/pmod.h"
#include "foundation/serrorhelper.h"
#include "foundation/text.h"
#include "platform/config.h"
#include "platform/fs.h"
#include "platform/process.h"

#include <algorithm>
#include <charconv>

namespace foundation {

std::unique_ptr<TPak> FacePak, GamePak, CommunityMapPak, GamePak_Dir, Editor_Dir;

bool SkipLogo = false;
bool MissObjEnabled = false;
bool Timedemo = false;
bool SynchroTicks = false;
bool PixForm565 = false;
std::int32_t InterfSide = 1;
std::unique_ptr<TM> Mem;
std::string ProfilesPath;
std::string VideosDir;
std::int32_t VideoCurrentAnswer = 1;
void (*LeaveGameHook)() = nullptr;
std::string MissionsBackupPath = "BackupData\\";
std::array<std::string, 3> XichtBacks = {"us-pozadi", "pokus2-3", "pokus2-3"};
std::unique_ptr<TRegTree> EditorOpt;

std::string IRCCHANNELNAME = kBuiltInIRCChannel;
std::string IRCHOSTNAME = kBuiltInIRCHost;
std::int32_t GlobalMyPort = -1;

namespace {

// Returns a view into the caller's text, so that text must outlive the result. Text made of blanks
// alone ends with b equal to e and gives an empty view.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

void log_settings(const std::string& text) { DebugLog(LOG_UsedFiles, text); }

}  // namespace

// ---- Settings files ---------------------------------------------------------------

bool TIniFile::Parse(std::string_view text) {
  sections_.clear();
  error_.clear();
  // The byte order mark FF FE is tested before the zero-byte check below, because plain Latin text
  // in UTF-16 has a zero in every second byte and would be turned away as binary.
  if (text.size() >= 2 && uint8_t(text[0]) == 0xFF && uint8_t(text[1]) == 0xFE) {
    // A UTF-16 settings file: read in the 8-bit code page.
    std::u16string wide;
    // Starts behind the mark and joins two bytes, low byte first: 5B 00 becomes 005B, the '['. An
    // odd last byte is dropped by the i + 1 test.
    for (size_t i = 2; i + 1 < text.size(); i += 2)
      wide += char16_t(uint8_t(text[i]) | (uint8_t(text[i + 1]) << 8));
    std::string narrow = utf16_to_cp1252(wide);
    return Parse(narrow);
  }
  // Left in place, the mark would be the start of the first line, so a leading "[Main]" would not
  // be seen as a section and its keys would count as unread.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.find('\0') != std::string_view::npos) {
    error_ = "holds binary data";
    return false;
  }
  // Points into sections_, whose push_back may move the elements; it stays valid because it is set
  // anew after each push_back.
  Section* current = nullptr;
  size_t unread = 0, pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) {
        ++unread;
        // Without a current section the keys after a broken header are counted as unread instead
        // of landing in the section before it.
        current = nullptr;
        continue;
      }
      sections_.push_back({std::string(trim(line.substr(1, close - 1))), {}});
      current = &sections_.back();
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || !current) {
      ++unread;
      continue;
    }
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    // Blanks went before the quotes, so blanks inside quotes survive. The length test keeps a lone
    // quote from serving as both its own opening and closing mark.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    current->keys.emplace_back(std::string(key), std::string(value));
  }
  if (unread > 0) error_ = std::to_string(unread) + " line(s) not understood";
  return true;
}

bool TIniFile::Load(const std::string& host_path) {
  sections_.clear();
  std::string why;
  auto bytes = platform::read_host_file(host_path, &why);
  if (!bytes) {
    error_ = why;
    return false;
  }
  if (bytes->empty()) {
    error_ = "is empty";
    return true;
  }
  if (bytes->size() > (16u << 20)) {
    error_ = "is too large (" + std::to_string(bytes->size()) + " bytes)";
    return false;
  }
  return Parse(*bytes);
}

// The pointer leads into sections_ and holds until the next Load or Parse.
const std::string* TIniFile::find(std::string_view section, std::string_view key) const {
  // The first section of the name counts, and in it the first key.
  for (const Section& s : sections_) {
    if (!equals_nocase(s.name, section)) continue;
    for (const auto& [k, v] : s.keys)
      if (equals_nocase(k, key)) return &v;
    // Ends the search even when the key is absent: a key that stands only in a second section of
    // the same name is not found.
    return nullptr;
  }
  return nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  const std::string* v = find(section, key);
  return v ? *v : std::string(def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
  const std::string* v = find(section, key);
  if (!v) return def;
  return IniStrToInt(*v).value_or(def);
}

// The default travels as 1 or 0. A word such as "true" is no integer and so yields the default,
// while "2" and "-1" both count as true.
bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::optional<std::int32_t> IniStrToInt(std::string_view text) {
  std::string_view s = trim(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // One sign only: from_chars would take a second '-' ("--5" read as 5).
  if (s.empty() || s[0] == '+' || s[0] == '-') return std::nullopt;
  // "0x" alone is too short for this branch and fails below, where the decimal parse stops at the
  // 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // Hexadecimal covers the whole 32-bit pattern ("0xFFFFFFFF" is -1).
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    // Unsigned subtraction wraps: "-0x1" becomes 0xFFFFFFFF, which is -1.
    if (negative) v = 0u - v;
    return std::int32_t(v);
  }
  // Read in 64 bits so that "-2147483648" can be parsed without its sign and negated before the
  // range test; "2147483648" then fails it. The pointer test rejects trailing text such as "12ab".
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return std::int32_t(v);
}

std::string NormalizeKQResolution(std::string_view text) {
  // "1024X768" becomes "1024 768". Text of blanks and 'x' alone gives an empty string, and a
  // result passed in again comes back unchanged, which LoadZarnIni needs when the stored setting
  // serves as the default.
  std::string s = lower(text);
  std::replace(s.begin(), s.end(), 'x', ' ');
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

namespace {

// Reads a settings file of the game folder; false when it gives no values.
bool read_settings_file(std::string_view name, bool must_exist, TIniFile& ini) {
  std::string path = platform::host_path(name);
  if (!platform::host_file_stamp(path).exists) {
    if (must_exist) log_settings(std::string(name) + ": not found, defaults used");
    return false;
  }
  bool ok = ini.Load(path);
  if (!ok) {
    log_settings(std::string(name) + ": " + ini.error() + ", defaults used");
    return false;
  }
  if (ini.empty()) {
    log_settings(std::string(name) + ": " + (ini.error().empty() ? "no settings" : ini.error()) +
                 ", defaults used");
    // True lets LoadZarnIni go on with eset.ini, where each read falls back and the lower limit
    // and the normalising still apply.
    return true;
  }
  if (!ini.error().empty()) log_settings(std::string(name) + ": " + ini.error() + ", skipped");
  return true;
}

}  // namespace

void LoadZarnIni() {
  // zarn.ini: every key has its default whether the file exists or not.
  TIniFile ini;
  // The result can be ignored: after a failure ini holds no sections, so each read below returns
  // its default.
  read_settings_file("zarn.ini", true, ini);
  constexpr std::string_view M = "Main";
  ForceInstLang = ini.ReadString(M, "Language", "");
  ForceDubbingLang = ini.ReadString(M, "Language_Dubbing", "");
  ForceFullDraw = ini.ReadBool(M, "ForceFullDraw", false);
  // The key is stored inverted: without it ReadBool gives false and EnableNOVSYNC becomes true.
  EnableNOVSYNC = !ini.ReadBool(M, "EnableVSync", false);
  EnableFPSCounter = ini.ReadBool(M, "EnableFPSCounter", false);
  DisableMaster = ini.ReadBool(M, "DisableMaster", false);
  ClanbaseURL = ini.ReadString(M, "ClanbaseURL", BuiltInClanbaseURL());
  MasterServer[0] = ini.ReadString(M, "MasterServerURL", BuiltInMasterServer(0));
  ServiceCAFile = ini.ReadString(M, "ServiceCAFile", "");
  INIWindowed = ini.ReadBool(M, "Windowed", false);
  if (!UseEditor) {
    IRCCHANNELNAME = ini.ReadString(M, "IRCChannelName", kBuiltInIRCChannel);
    IRCHOSTNAME = ini.ReadString(M, "IRCHostName", kBuiltInIRCHost);
  }
  ServerName = ShortString20(ini.ReadString(M, "ServerName", ""));
  GlobalMyPort = ini.ReadInteger(M, "ServerPort", -1);

  // eset.ini: read only when it exists; each key defaults to the setting's
  // value at this moment.
  TIniFile eset;
  if (!read_settings_file("eset.ini", false, eset)) return;
  constexpr std::string_view G = "General";
  UseLogsInFinal = eset.ReadBool(G, "Log", UseLogsInFinal);
  SkipLogo = eset.ReadBool(G, "Skip", SkipLogo);
  WindowBorder = eset.ReadBool(G, "Border", WindowBorder);
  CenterWindow = eset.ReadBool(G, "CenterWindow", CenterWindow);
  Server_AskTicksLimit = eset.ReadInteger("Server", "Server_AskTicksLimit", Server_AskTicksLimit);
  if (Server_AskTicksLimit < 40) Server_AskTicksLimit = 40;
  KQResolution = NormalizeKQResolution(eset.ReadString(G, "Resolution", KQResolution));
}

// ---- Archive steps -------------------------------------------------------------------

bool ValidOfficialKQP(std::string_view path) {
  return FileExistsOnDisk(path) && IsKQPOfficial(path);
}

void AddPatchKQP(std::string_view name) {
  if (!GamePak) return;
  // The check needs the full path with extension, while AddPakFile below takes the bare name. A
  // missing or unofficial patch is passed over without a log line here.
  std::string path = PakExeDir + std::string(name) + ".kqp";
  if (!ValidOfficialKQP(path)) return;
  GamePak->AddPakFile(name, false, 7);
}

std::vector<std::string> GetCommunityMapKQPs(std::string_view folder) {
  std::unique_ptr<TFileList> list;
  MakeDirList(folder, "*.kqp", "", list, true, nullptr, nullptr);
  std::vector<std::string> names;
  if (list) {
    for (const TFileInfo& f : list->Items) {
      std::string_view n = f.Name;
      if (n.size() < 4 || !equals_nocase(n.substr(n.size() - 4), ".kqp")) continue;
      // The prefix is fixed, whichever folder was listed, and the extension is cut without regard
      // to case: "Big.KQP" gives "CommunityMaps\Big".
      names.push_back("CommunityMaps\\" + std::string(n.substr(0, n.size() - 4)));
    }
  }
  // Sorting makes the mounting order independent of the directory listing's order, except for
  // names that differ in case alone.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return compare_nocase(a, b) < 0; });
  return names;
}

void AddCommunityMaps(std::string_view folder) {
  ForceDirectories(folder);
  std::vector<std::string> kqps = GetCommunityMapKQPs(folder);
  for (const std::string& kqp : kqps) {
    // Maps come from other players: a damaged archive is left out with a
    // warning, never a reason not to start.
    try {
      // Stands before the mounting because an Exception runs the raise hook as it is constructed,
      // before the catch below gets control.
      HandledRaises handled;
      // When the constructor raises, the pointer stays null and the next archive in the list tries
      // to create the layer.
      if (!CommunityMapPak)
        CommunityMapPak = std::make_unique<TPak>("CommunityMapPak", "", "|" + PakExeDir + kqp);
      else
        CommunityMapPak->AddPakFile(kqp, false, 3);
    } catch (const Exception& e) {
      const std::string text = "Community map " + kqp + ".kqp skipped: " + e.message();
      log_settings(text);
      DebugWarning(true, text);
    }
  }
}

// ---- Steps of other modules ------------------------------------------------------------
//
// Start-up steps of other modules; an empty body does nothing.

namespace {

void create_memory_statistics() { Mem = std::make_unique<TM>(); }
// The mod switch reads the 8-bit command-line words (ParamWords).
void set_mod_dir(const std::vector<std::string>&) { SetModDir(); }
void mount_mod_layer() { MountModLayer(); }  // GamePak_Dir, AddModKQPs, lists, OfficialMod
void load_ladder_content_lists() { LoadLadderContentLists(); }  // AllowList_CB, DisallowList_CB
void select_and_load_language() {
  FindInstalledLang();
  FindLang();
  LanguageChanged();
  InitLang();
}
void read_crystal_names() { ReadMultiLangVev(); }
void select_profile(const TGlobalInitSteps& steps) {
  if (steps.switch_profile) steps.switch_profile(SavedProfile());
}

}  // namespace

void GlobalInitialization(const TGlobalInitSteps& steps) {
  std::vector<std::string> params = platform::command_line_args();
  create_memory_statistics();
  PakInit(params.empty() ? std::string_view() : std::string_view(params[0]));
  // AddCommunityMaps adds to a layer that exists, so an old one is dropped first; otherwise a
  // second initialisation would add to it.
  CommunityMapPak.reset();
  LoadZarnIni();
  FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
  GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
  GamePak->AddPakFile("data5", false, -1);
  // AddPatchKQP does nothing without GamePak, so the patches must follow its creation.
  for (const char* patch : {"patch", "patch1", "patch2", "patch3", "patch4", "patch5", "patch6"})
    AddPatchKQP(patch);
  AddCommunityMaps(PakExeDir + "CommunityMaps\\");
  set_mod_dir(params);
  ModCRC = 0;
  PCRC = 0;
  if (UseMod) mount_mod_layer();
  load_ladder_content_lists();
  select_and_load_language();
  read_crystal_names();
  select_profile(steps);
  if (steps.init_dialogs) steps.init_dialogs();
  PGlobalInit();
  if (steps.start_sound) steps.start_sound();
  InitRegTree(EditorOpt, u"Editor");
  ProfilesPath = PakExeDir + "UserProfiles\\";
  VideosDir = "Videos" + LangDirExt;
  if (steps.init_command_panel) steps.init_command_panel();
}

// ---- Module start and end ------------------------------------------------------------------

void GlobalInit() { platform::make_dirs("BackupData"); }

// Resetting a null pointer does nothing, so the call can be repeated. Editor_Dir is left to
// GlobalReset.
void GlobalDone() {
  InterfSide = 1;
  Mem.reset();
  GamePak_Dir.reset();
  CommunityMapPak.reset();
  GamePak.reset();
  FacePak.reset();
  EditorOpt.reset();
}

void GlobalReset() {
  GlobalDone();
  Editor_Dir.reset();
  SkipLogo = false;
  Timedemo = false;
  SynchroTicks = false;
  ProfilesPath.clear();
  VideosDir.clear();
  VideoCurrentAnswer = 1;
  LeaveGameHook = nullptr;
  MissionsBackupPath = "BackupData\\";
  XichtBacks = {"us-pozadi", "pokus2-3", "pokus2-3"};
  IRCCHANNELNAME = kBuiltInIRCChannel;
  IRCHOSTNAME = kBuiltInIRCHost;
  GlobalMyPort = -1;
}

}  // namespace foundation
