/*
 * Connects the Lua scripts and the interface's texture loading to the game's archives.
 * KQLUA_Register is the entry point: it sets the loader and include hooks, then fills the open Lua
 * state with the names of the interface modules and last with the constant and callback texts.
 * From then on a script's include arrives at KQ_Include, which picks the file and hands archive
 * files to GPInclude. A texture request arrives at KQ_TextureLoader, which turns the name into a
 * path and lets KQ_TextureLoader_Try search for it.
 */
#include "frontend/kqlua_hooks.h"

#include "foundation/pakhelpers.h"
#include "foundation/globaldec.h"
#include "foundation/text.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/customsettings.h"
#include "frontend/customtextures.h"
#include "frontend/gamepanels.h"
#include "frontend/ghints.h"
#include "frontend/kqlua_api.h"
#include "frontend/pdialogui.h"
#include "frontend/scampaign.h"
#include "frontend/scharsel.h"
#include "frontend/smenuhandlers.h"
#include "frontend/smultiavatars.h"
#include "frontend/smultidesc.h"
#include "frontend/slua.h"
#include "frontend/sdiplomacy.h"
#include "frontend/sirc_lua.h"
#include "frontend/sminimap.h"
#include "frontend/smapview.h"
#include "frontend/sprofiles.h"
#include "frontend/sprogvalues.h"
#include "frontend/ssavegame.h"
#include "frontend/sseq.h"
#include "frontend/sreward.h"
#include "frontend/svelmdump.h"
#include "frontend/u_infopanel.h"
#include "frontend/u_sel_lists.h"
#include "frontend/sui.h"
#include "render/panx_element.h"
#include "render/panx_textures.h"

extern "C" {
#include <lua.h>
}

#include <string_view>

namespace frontend {

namespace {

// Lowers A to Z only and leaves every other byte alone, so the result has the same length and a
// position found in it is also valid in the original.
std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The extension of a name: from its last '.' after the last separator, or
// empty.
std::string extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot before the last separator belongs to a folder: "maps.old\hill" has no extension, while
  // "maps.old\hill.tga" gives ".tga", dot included.
  const std::size_t sep = name.find_last_of("\\/:");
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  return std::string(name.substr(dot));
}

// Cuts the old extension by its length, so a name without one simply gains ext: "a.tga" and "a"
// both become "a.png".
std::string change_extension(std::string_view name, std::string_view ext) {
  const std::string old = extension_of(name);
  return std::string(name.substr(0, name.size() - old.size())) + std::string(ext);
}

// The name with its first occurrence of the macro (any case) removed, when
// it holds one.
bool remove_macro(const std::string& name, std::string_view macro, std::string& rest) {
  // Only the name is folded, so the macro must be passed in lower case. The rest is cut from the
  // original name and keeps its case.
  const std::size_t at = fold(name).find(macro);
  if (at == std::string::npos) return false;
  rest = name.substr(0, at) + name.substr(at + macro.size());
  return true;
}

// Lua chunks that KQLUA_Register runs in this order. The null entry holds the place of the
// DeveloperMode line, whose value is known only at run time.
const char* const kRegisterTexts[] = {
    "SETTING_SPEED=0;SETTING_SUBTITLES=1;SETTING_AUTOMISSION=2;SETTING_RAWOUNDED=3;SETTING_RANONCOMBAT=4;"
    "SETTING_RAVEHICLES=5;SETTING_SPEEDMAX=6;VOLUME_MUSIC=0;VOLUME_EFFECTS=1;VOLUME_SPEECH=2;",
    "VIDEO_TYPE_LOGO=0;VIDEO_TYPE_THEORA=1;VIDEO_TYPE_AVI=2;",
    "KQV_VERSION=0;KQV_PROFILE=1;KQV_MODVER=2;KQV_ISMOD=3;KQV_DEVMODE=4;KQV_ISEDITOR=5;KQV_STEAMUSERNAME=6;"
    "KQV_USERNAME=7;KQV_MULTIPLAYER=8;KQV_PROTOCOLVERSION=9;KQV_IAMSERVER=10;KQV_MULTI_JOINED=11;"
    "KQV_SKIRMISH=12;KQV_LANG=13;KQV_MYSIDE=14;KQV_MODDIR=15;",
    "KQV_GAMEPAUSED=16;KQV_INGAME_VIDEO=17;KQV_STOP_ACTION=18;KQV_IAMDEDIHOST=19;",
    "OAL_SSSTOP=0;OAL_SSLOOP=1;",
    "VOLUME_DEFAULT=50;VOLUME_MUSIC=0;VOLUME_EFFECTS=1;VOLUME_DIALOGS=2;VOLUME_VIDEO=3;",
    nullptr,  // DeveloperMode
    "function FROMKQ_XICHT_SAY(TEXT) end;",
    "function FROMKQ_MAP_START(MAPPATH) end;",
    "function FROMKQ_MAP_END() end;",
    "function FROMKQ_SETACHIEVEMENT(NAME) end;",
    "function FROMKQ_SETACHIEVEMENTEX(NAME,PROGRESS) end;",
    "function FROMKQ_MULTIPLAYER_MODCHANGE() end;",
    "function FROMKQ_MISSION_STRINGS_CLEAR() end;",
    "function FROMKQ_MISSION_STRINGS_ADD(STR) end;",
    "function FROMKQ_INFO_COMMCOMBO_VISIBLITY(PLACE,CONSTRUCT) end;",
    "function FROMKQ_FPSCOUNTER(VALUE) end;",
    "function FROMKQ_STEAM_FIRSTFRAME() end;",
    "function FROMKQ_LOADING_PRESSKEY(FORMID) AddSingleUseTimer(0.5,\"KQ_FORM_CLOSE(\"..FORMID..\",1);\"); end;",
};

}  // namespace

void GPInclude(const std::string& file_name) {
  if (!LUAScript) return;
  const foundation::TMemBlock data = foundation::GamePakGetMemAndReadFile(file_name);
  if (!data) return;
  std::string text;
  text.reserve(data->size() + 64);
  // Rewrites CR, LF and CRLF line ends alike as CRLF. The LF after a CR is skipped, or one CRLF in
  // the file would count as two lines and shift the line numbers in Lua's messages.
  for (std::size_t i = 0; i < data->size(); ++i) {
    const char c = char((*data)[i]);
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  // The chunk always ends with a line break; an empty file becomes a single one.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
  LUAScript->ToLua(text, file_name);
}

void KQ_Include(const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (c == '/') c = '\\';
  // Map scripts are optional: a missing one is passed over in silence and the loose files are not
  // tried. The loop ends because each removal shortens the name.
  if (n.find("%map%") != std::string::npos) {
    std::string rest;
    while (remove_macro(n, "%map%", rest)) n = rest;
    if (foundation::DoesGamePakFileExist(n + ".lua")) GPInclude(n + ".lua");
    return;
  }
  const std::string archived = "lua\\" + n + ".lua";
  if (foundation::DoesGamePakFileExist(archived))
    GPInclude(archived);
  else if (LUAScript)
    LUAScript->LoadScript(n + ".lua");
}

void KQLUA_Register() {
  // Both hooks are set before the test for a Lua state, so textures and data files load through
  // the archives even without one.
  KQLUA_InstallLoadingHooks();
  CustomInclude = &KQ_Include;
  if (!LUAScript) return;
  KQLUA_RegisterGameNames();
  SSeqRegister();
  SCharSelRegister();
  SRewardRegister();
  SMapViewRegister();
  MenuHandlersRegister();
  ConstrListsRegister();
  InfoPanelRegister();
  MinimapRegister();
  DiplomacyRegister();
  SProfilesRegister();
  SProgValuesRegister();
  SSaveGameRegister();
  SUIRegister();
  PDialogUIRegister();
  GamePanelsRegister();
  HintsRegister();
  CommPanelRegister();
  SCampaignRegister();
  CustomTexturesRegister();
  CustomSettingsRegister();
  SVelmDumpRegister();
  SIRCLuaRegister();
  SMultiDescRegister();
  SMultiAvatarsRegister();
  // Run after the modules' names. A FROMKQ_ text replaces any function of that name already in the
  // state, so registration has to come before the scripts that define their own.
  for (const char* text : kRegisterTexts)
    LUAScript->ToLua(text ? std::string(text)
                          : std::string("DeveloperMode=") + (foundation::DeveloperMode ? "true" : "false") + ";");
}

// "a.dds" is tried as a.dds, a.png and a.tga; "a.tga" as a.tga and a.png only. Path is changed
// before each new attempt, so on failure it still names the last one.
foundation::TKQStream KQ_TextureLoader_Try(std::string& Path) {
  const std::string came_with = fold(extension_of(Path));
  if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  if (came_with != ".png") {
    Path = change_extension(Path, ".png");
    if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  }
  if (came_with != ".tga") {
    Path = change_extension(Path, ".tga");
    if (foundation::TKQStream s = foundation::KQ_FileLoader(Path, false)) return s;
  }
  return nullptr;
}

foundation::TKQStream KQ_TextureLoader(std::string& FileName) {
  std::string rest;
  std::string path;
  // The macros are tested in a fixed order, so a name with several is resolved by %profile% first,
  // then %missions%, then %custom%. Only one occurrence is removed.
  if (remove_macro(FileName, "%profile%", rest)) {
    const std::string profile =
        foundation::ProfilePathProc ? foundation::utf16_to_cp1252(foundation::ProfilePathProc()) : std::string();
    path = "\\UserProfiles\\" + profile + rest;
  } else if (remove_macro(FileName, "%missions%", rest)) {
    path = "\\missions" + rest;
  } else if (remove_macro(FileName, "%custom%", rest)) {
    path = rest;
  } else {
    path = std::string(render::TextureDirectory) + FileName;
  }
  foundation::TKQStream stream = KQ_TextureLoader_Try(path);
  // Only the extension travels back. The caller's name keeps its macro and folder, so
  // "%custom%\a.tga" found as a PNG becomes "%custom%\a.png". This also happens when nothing was
  // found.
  FileName = change_extension(FileName, extension_of(path));
  return stream;
}

void KQLUA_InstallLoadingHooks() {
  render::CustomTextureLoader = &KQ_TextureLoader;
  foundation::CustomFileLoader = &foundation::KQ_FileLoader;
}

}  // namespace frontend
