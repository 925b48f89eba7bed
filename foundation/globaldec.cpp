/*
 * Defines the program-wide settings with their start values and sets, frees and restores them.
 * GlobalDecInit fills the version, the title and the service addresses; LoadZarnIni replaces some
 * addresses from the settings file, so running GlobalDecInit after it would undo those values. The
 * built-in addresses are kept scrambled and are turned back by a TENDE holding the two service
 * keys, either the shared ENDE or a fresh one. The settings are plain globals without a lock,
 * apart from TSharedText, which guards its text with one.
 */
#include "foundation/globaldec.h"

#include "foundation/dcpt2.h"

namespace foundation {

void TSharedText::set(std::string_view text) {
  std::lock_guard lock(lock_);
  text_.assign(text);
}

std::string TSharedText::get() const {
  // The copy is made while the lock is held, so the caller's string cannot change under a later
  // set.
  std::lock_guard lock(lock_);
  return text_;
}

bool TSharedText::empty() const {
  std::lock_guard lock(lock_);
  return text_.empty();
}

std::string ShortString20(std::string_view s) {
  // substr takes at most what is there, so shorter text passes whole and an empty one stays empty;
  // the cut counts bytes.
  return std::string(s.substr(0, kShortStringLength));
}

std::string KQ_VER = "1.12.8";
std::string KQ_VER_SHORT;

bool UseMod = false;
std::string ModDir, ModName, ModMusic;
float ModVersion = 0;
long double ModVerE = 0;
std::string ModVerS;
std::int32_t ModCRC = 0;
std::int32_t PCRC = 0;
bool NewMainMenu = false;
bool ModCBMode = true;
bool CBTESTMODE = false;
bool OfficialMod = false;
std::unique_ptr<TStringList> AllowList, DisallowList, AllowList_CB, DisallowList_CB;

bool DeveloperMode = false;
bool TXTBINTOWRI = false;
bool JapMode = false;
bool GodMode = false;
bool DisableFpsCounter = true;
std::string ForceInstLang, DefaultInstLang, ForceDubbingLang;

std::string ClanbaseURL;
std::array<std::string, 2> MasterServer;
std::uint8_t CurrMasterServer = 0;
bool DisableMaster = false;
std::string ServiceCAFile;
bool GameMSDoJoin = false;
bool MSMPJOIN = false;
bool ExternalHost = false;
bool MSNoListing = false;
bool multi_running = false;
std::string MyPassword, ServerName;
std::int32_t Server_AskTicksLimit = 40;

bool WindowFullScreen = false;
bool INIWindowed = false;
bool CenterWindow = false;
std::string KQResolution;
bool PANX_HideMouse = false;
bool PANX_IS_RESTARTING = false;
bool LimitMouse2 = false;
bool LimitWithClipRect = false;
std::uint8_t KQ_MultiSample = 0;
bool EnableNOVSYNC = false;
bool EnableFPSCounter = false;
bool ForceFullDraw = false;
bool UseEditor = false;

std::array<std::int32_t, 9> HumansKilled{}, VehiclesKilled{}, BuildingsKilled{};

TSharedText LastShutdownThread;
std::string AppTitle;

TUniClipboard* UClipBoard = nullptr;
TCPUUsageData* aCounter = nullptr;
std::unique_ptr<TENDE> ENDE;

namespace {

// The built-in addresses as the program keeps them: scrambled with the two
// service keys (the first forwards, the second reversed).
constexpr const char* kStoredClanbaseURL = "v$ s>;4remnt~=~f$sohuq4wv\"hvni@lyih4tk{";
constexpr const char* kStoredMasterServer[2] = {
    "v&xtB86qgx't~73(i}srequ?ky knun4p}5rns",
    "v&xtB86qgx't~83(i}srequ?ky knun4p}5rns",
};

// Builds a new scrambler on each call, so the BuiltIn functions work before GlobalDecInit and
// after GlobalDecDone. The direction flags must match those the stored texts were made with.
TENDE service_keys() {
  TENDE e;
  e.AddKey(TENDE_ServiceKey1, false);
  e.AddKey(TENDE_ServiceKey2, true);
  return e;
}

}  // namespace

std::string BuiltInClanbaseURL() { return service_keys().DecryptText(kStoredClanbaseURL); }

std::string BuiltInMasterServer(int index) {
  // An index other than 1 picks entry 0, so -1 or 5 never reads past the table.
  return service_keys().DecryptText(kStoredMasterServer[index == 1 ? 1 : 0]);
}

std::string ReadVersion() {
  // The program carries its version as a build setting in place of a
  // version resource; without one there is none.
#ifdef ZARN_FILE_VERSION
  return ZARN_FILE_VERSION;
#else
  return {};
#endif
}

void GetVersion() {
  std::string v = ReadVersion();
  // Without a build version KQ_VER keeps its built-in number and KQ_VER_SHORT stays as it was.
  if (v.empty()) return;
  KQ_VER = v;
  KQ_VER_SHORT = v;
}

std::string DecryptText(std::string_view text) {
  // Without ENDE the text comes back still scrambled, which is why GlobalDecInit creates ENDE
  // before it fills the addresses.
  if (!ENDE) return std::string(text);
  return ENDE->DecryptText(text);
}

void GlobalDecInit(std::string_view app_title) {
  GetVersion();
  ModName.clear();
  ModDir.clear();
  ModVersion = 0;
  ModVerE = 0;
  ModCBMode = true;
  AppTitle = std::string(app_title);
  ENDE = std::make_unique<TENDE>(service_keys());
  ClanbaseURL = DecryptText(kStoredClanbaseURL);
  MasterServer[0] = DecryptText(kStoredMasterServer[0]);
  MasterServer[1] = DecryptText(kStoredMasterServer[1]);
}

void GlobalDecDone() {
  // From here on DecryptText returns its input unchanged.
  ENDE.reset();
  AllowList.reset();
  DisallowList.reset();
  AllowList_CB.reset();
  DisallowList_CB.reset();
}

// Leaves the addresses empty and the version at its literal until GlobalDecInit runs again.
void GlobalDecReset() {
  GlobalDecDone();
  KQ_VER = "1.12.8";
  KQ_VER_SHORT.clear();
  UseMod = false;
  ModDir.clear();
  ModName.clear();
  ModMusic.clear();
  ModVersion = 0;
  ModVerE = 0;
  ModVerS.clear();
  ModCRC = 0;
  PCRC = 0;
  NewMainMenu = false;
  ModCBMode = true;
  CBTESTMODE = false;
  OfficialMod = false;
  DeveloperMode = false;
  TXTBINTOWRI = false;
  JapMode = false;
  GodMode = false;
  ForceInstLang.clear();
  DefaultInstLang.clear();
  ForceDubbingLang.clear();
  ClanbaseURL.clear();
  MasterServer = {};
  CurrMasterServer = 0;
  DisableMaster = false;
  ServiceCAFile.clear();
  GameMSDoJoin = false;
  MSMPJOIN = false;
  ExternalHost = false;
  MSNoListing = false;
  multi_running = false;
  MyPassword.clear();
  ServerName.clear();
  // Matches the start value above and the lower limit in LoadZarnIni; the three must agree.
  Server_AskTicksLimit = 40;
  WindowFullScreen = false;
  INIWindowed = false;
  CenterWindow = false;
  KQResolution.clear();
  PANX_HideMouse = false;
  PANX_IS_RESTARTING = false;
  LimitMouse2 = false;
  LimitWithClipRect = false;
  KQ_MultiSample = 0;
  EnableNOVSYNC = false;
  EnableFPSCounter = false;
  ForceFullDraw = false;
  UseEditor = false;
  HumansKilled = {};
  VehiclesKilled = {};
  BuildingsKilled = {};
  LastShutdownThread.clear();
  AppTitle.clear();
}

}  // namespace foundation
