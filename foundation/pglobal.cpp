#include "foundation/pglobal.h"

#include "foundation/global.h"
#include "foundation/hooklist.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pgameopt.h"
#include "foundation/plang.h"
#include "foundation/s_autoshutdowntimer.h"
#include "foundation/text.h"
#include "platform/msgbox.h"
#include "platform/process.h"

namespace foundation {

std::int32_t ScrWidth = 0;
std::int32_t ScrHeight = 0;
TWindowHandle HlavniOknoHW = 0;
TUIDrawTickProc UIDrawTickProc = nullptr;

bool VOkne = true;
bool WindowBorder = false;
std::int32_t ForceCodePage = -1;

std::int32_t OptGamma = 0;
std::int32_t OptBrightness = 0;

std::unique_ptr<TRegTree> GameOpt;

TSharedText WndProcException;
TSharedText ExtrnExceptionSound;
TSharedText ExtrnExceptionMasterServer;

namespace {

// The English language texts used here: 419 the name of the first profile,
// 492 the missing-archive question.
std::u16string default_profile_name() { return u"Player"; }
std::string missing_archive_text(const std::string& archive) {
  return "A data archive of the game cannot be found: " + archive;
}

// A saved name that can stand for a folder of its own: not empty, no '.'
// or '..', no separator or other character a folder name cannot hold.
bool is_profile_folder_name(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c < 32 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
  return true;
}

}  // namespace

std::string ProfileModDir() { return UseMod ? ModDir + "\\" : std::string("normal\\"); }

std::u16string ProfileFolder(std::u16string_view name) {
  return cp1252_to_utf16(PakExeDir + "UserProfiles\\" + ProfileModDir()) + std::u16string(name);
}

std::u16string SavedProfile() {
  if (!CommonOpt) PGameOptInit();
  const std::u16string fallback = LangGetString(419);
  std::u16string name = CommonOpt->ReadWideString(ProfileModDir() + "profile", fallback);
  if (name != fallback && is_profile_folder_name(name) && WideDirectoryExists(ProfileFolder(name))) return name;
  // Unset, or its folder was deleted: the default profile, made when missing.
  WideForceDirectories(ProfileFolder(fallback));
  return fallback;
}

void PGlobalInit() {
  InterfSide = 1;
  if (!GameOpt) {
    if (!CommonOpt) PGameOptInit();
    std::string mod_dir = ProfileModDir();
    std::u16string profile = CommonOpt->ReadWideString(mod_dir + "profile", default_profile_name());
    InitRegTree(GameOpt, CommonOpt->SubKey + u"\\" + cp1252_to_utf16(mod_dir) + profile);
  }
  OptGamma = GameOpt->ReadInt("Gamma", 0);
  OptBrightness = GameOpt->ReadInt("Brightness", 0);
  NotFoundDialog = _NotFoundDialog;
}

void _NotFoundDialog(const std::string& archive) {
  // OK goes on without the archive; Cancel ends the program.
  if (!platform::ask_ok_cancel("Information", cp1252_to_utf8(missing_archive_text(archive))))
    platform::terminate_self(1);
}

namespace {
HookList<AppExitHook> g_exit_hooks;
}  // namespace

void AddAppExitHook(AppExitHook hook) { g_exit_hooks.add(hook); }
void RemoveAppExitHook(AppExitHook hook) { g_exit_hooks.remove(hook); }

void SignalAppExit() {
  BeginAutoShutdown();
  g_exit_hooks.run();
}

void PGlobalDone() { GameOpt.reset(); }

void PGlobalReset() {
  PGlobalDone();
  ScrWidth = 0;
  ScrHeight = 0;
  HlavniOknoHW = 0;
  UIDrawTickProc = nullptr;
  VOkne = true;
  WindowBorder = false;
  ForceCodePage = -1;
  OptGamma = 0;
  OptBrightness = 0;
  WndProcException.clear();
  ExtrnExceptionSound.clear();
  ExtrnExceptionMasterServer.clear();
}

}  // namespace foundation
