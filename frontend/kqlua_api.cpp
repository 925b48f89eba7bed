#include "frontend/kqlua_api.h"

#include "foundation/globaldec.h"
#include "foundation/pglobal.h"
#include "foundation/plang.h"
#include "foundation/text.h"
#include "foundation/serrorhelper.h"
#include "frontend/fakeforms.h"
#include "frontend/gamescreen.h"
#include "frontend/selection_seam.h"
#include "frontend/slua.h"
#include "frontend/u_sel_orders.h"
#include "pictures/u_drawdat.h"
#include "render/panx.h"
#include "render/panx_desktop.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string>

namespace frontend {

namespace {

// The value a handler gives when it fails or is not available yet.
enum class TFail : std::uint8_t {
  None,          // no result
  False,         // false
  Zero,          // 0
  MinusOne,      // -1
  Text,          // ""
  TextZero,      // "0"
  Nil,           // nil
  XY,            // {X=0,Y=0}
  Hex,           // {FOUND=false,X=0,Y=0}
};

enum class TCheck : std::uint8_t {
  None,
  Element,   // argument 1 is an element of the registry
  MapParam,  // argument 1 lies in 0..59
};

struct TGameName {
  const char* name;
  lua_CFunction handler;  // nullptr: not available yet
  TFail fail = TFail::None;
  TCheck check = TCheck::None;
  const char* source = nullptr;   // the check's report name
  const char* noun = "Element";   // "Unable to find <noun> with ID <n>"
  bool fail_on_check = true;      // a failed check gives the fail value
  int arg = 1;                    // the checked argument
};

// Marks a name whose module registers it (SSeqRegister, SCampaignRegister,
// SSaveGameRegister).
int by_module(lua_State*) { return 0; }

// ---- Built handlers ---------------------------------------------------------------------------------------

int kq_exit(lua_State*) {
  foundation::SignalAppExit();
  return 0;
}

int kq_enable_clicktest(lua_State* L) {
  render::PANX_ClickTest = lua_toboolean(L, 1) != 0;
  return 0;
}

// KQ_GAMEWINDOW_SET(id): the element becomes the map view of the game screen.
int kq_gamewindow_set(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
  if (!e) {
    foundation::SError("GameScreen_Set", "Unable to find Element with ID <" + std::to_string(id) + ">");
    return 0;
  }
  render::PANX_GameWindow = e;
  if (GameScreen && GameScreen->GameWindow) BindGameWindowElement(*e, *GameScreen->GameWindow);
  return 0;
}

// KQ_FORM_CLOSE(form, result): the script closes its placeholder form.
int kq_form_close(lua_State* L) {
  FakeFormID = LUA_ToInt(L, 1);
  FakeFormGD_Close(LUA_ToInt(L, 2), true);
  return 0;
}

// KQ_FORM_CLOSE_TOP() (Escape): true and nothing closed while a building is
// being placed or the pointer waits for a target; else whether a
// placeholder form was closed.
int kq_form_close_top(lua_State* L) {
  lua_pushboolean(L, pictures::rumun_zobr != 0 || GetCursorState() != CursorState_Normal || FakeFormGD_CloseTop());
  return 1;
}

void set_number(lua_State* L, const char* key, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, key);
}

int push_xy(lua_State* L, double x, double y) {
  lua_createtable(L, 0, 2);
  set_number(L, "X", x);
  set_number(L, "Y", y);
  return 1;
}

// KQ_CUSTOM_COMMAND(a, b, c, d, e) and KQ_CUSTOM_COMMAND_PANX: a custom
// order of the player's side carrying the five numbers, flag 1 and 0.
int custom_command(lua_State* L, bool flag) {
  gen_msg_custom(LUA_ToInt(L, 1), LUA_ToInt(L, 2), LUA_ToInt(L, 3), flag, false, world::ktery_hrac, LUA_ToInt(L, 5),
                 LUA_ToInt(L, 4));
  return 0;
}
int kq_custom_command(lua_State* L) { return custom_command(L, true); }
int kq_custom_command_panx(lua_State* L) { return custom_command(L, false); }

// KQ_TEXT_COMMAND_PANX(text): a Lua-text order with the first 100
// characters of the text.
int kq_text_command_panx(lua_State* L) {
  gen_msg_LuaText(LUA_ToANSIString(L, 1).substr(0, 100), world::ktery_hrac, false);
  return 0;
}

// KQ_TOOLBARBUTTON(n) and KQ_PAUSE(): a game-screen command that the frame
// routine hands to the game screen.
void queue_game_screen_command(std::int32_t command) {
  GameScreenCommand = command;
  DoGameScreenCommand = true;
}

int kq_toolbarbutton(lua_State* L) {
  static constexpr std::array<std::int32_t, 6> kCommands = {791, 792, 793, 795, 796, 793};
  const std::int32_t n = LUA_ToInt(L, 1);
  if (n < 1 || n > 6) return 0;
  queue_game_screen_command(n == 3 && world::Multiplayer ? 794 : kCommands[std::size_t(n - 1)]);
  return 0;
}

int kq_pause(lua_State*) {
  queue_game_screen_command(kCmdPause);
  return 0;
}

int kq_hidemouse(lua_State* L) {
  foundation::PANX_HideMouse = lua_toboolean(L, 1) != 0;
  return 0;
}

int kq_mapparams_clear(lua_State*) {
  for (std::int32_t i = 0; i <= 59; ++i) world::MultiDef.MapParams[i] = 0;
  return 0;
}

// KQ_HEXTOSCREEN(hex x, hex y): the hex's position in map pixels, -1, -1 off
// the map.
int kq_hextoscreen(lua_State* L) {
  const std::int32_t hx = LUA_ToInt(L, 1), hy = LUA_ToInt(L, 2);
  std::int32_t px = -1, py = -1;
  if (!world::invalid_hex(hx, hy)) world::hex_coordinates(hx, hy, px, py);
  return push_xy(L, px, py);
}

int kq_getmvrxy(lua_State* L) { return push_xy(L, world::mvr.x, world::mvr.y); }

// KQ_MAP_RECT(): the map's rectangle as X, Y, W, H; zeros without a map.
int kq_map_rect(lua_State* L) {
  world::TRect r;
  if (world::map) r = world::map->maprect;
  lua_createtable(L, 0, 4);
  set_number(L, "X", r.Left);
  set_number(L, "Y", r.Top);
  set_number(L, "W", r.Right - r.Left);
  set_number(L, "H", r.Bottom - r.Top);
  return 1;
}

// The field of KQ_BINARY_ADD and KQ_BINARY_GETBIT: `width` bits from bit
// `position` (0 the lowest) of a 32-bit value, cut at bit 31; none for a
// width below 1 or a position outside 0..31.
std::uint32_t field_mask(std::int32_t position, std::int32_t width) {
  if (width < 1 || position < 0 || position > 31) return 0;
  const std::uint32_t bits = width >= 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << std::uint32_t(width)) - 1;
  return bits << std::uint32_t(position);
}

// KQ_BINARY_ADD(value, addend, position, width): the value with its field
// set to the low bits of the addend.
int kq_binary_add(lua_State* L) {
  const std::uint32_t value = std::uint32_t(LUA_ToInt(L, 1));
  const std::uint32_t addend = std::uint32_t(LUA_ToInt(L, 2));
  const std::int32_t position = LUA_ToInt(L, 3);
  const std::uint32_t mask = field_mask(position, LUA_ToInt(L, 4));
  const std::uint32_t placed = mask == 0 ? 0 : (addend << std::uint32_t(position)) & mask;
  lua_pushnumber(L, std::int32_t((value & ~mask) | placed));
  return 1;
}

// KQ_BINARY_GETBIT(value, position, width): the field's bits as a number.
int kq_binary_getbit(lua_State* L) {
  const std::uint32_t value = std::uint32_t(LUA_ToInt(L, 1));
  const std::int32_t position = LUA_ToInt(L, 2);
  const std::uint32_t mask = field_mask(position, LUA_ToInt(L, 3));
  lua_pushnumber(L, mask == 0 ? 0 : double((value & mask) >> std::uint32_t(position)));
  return 1;
}

int kq_is_version_newer(lua_State* L) {
  const std::string a = LUA_ToANSIString(L, 1);
  const std::string b = LUA_ToANSIString(L, 2);
  lua_pushnumber(L, IsVersionNewer(a.c_str(), b.c_str()));
  return 1;
}

// A text result is kept outside the handler's frame, as the push may unwind.
std::string g_text;

int push_text(lua_State* L) {
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

// localization(n): language text n in UTF-8 without a leading "|".
int kq_localization(lua_State* L) {
  const std::int32_t n = LUA_ToInt(L, 1);
  try {
    g_text = foundation::utf16_to_utf8(foundation::LangGetString(n));
    if (!g_text.empty() && g_text[0] == '|') g_text.erase(0, 1);
  } catch (const std::exception&) {
    g_text.clear();
  }
  return push_text(L);
}

// gettext(n): 0 the program version, 1 the profile's name, else empty.
int kq_gettext(lua_State* L) {
  const std::int32_t n = LUA_ToInt(L, 1);
  g_text = n == 0 ? foundation::KQ_VER : n == 1 ? foundation::utf16_to_utf8(world::RealProfile) : std::string();
  return push_text(L);
}

// ---- The table --------------------------------------------------------------------------------------------

constexpr TGameName B(const char* name, lua_CFunction f) { return {name, f}; }
constexpr TGameName M(const char* name) { return {name, by_module}; }
constexpr TGameName U(const char* name, TFail fail = TFail::None) { return {name, nullptr, fail}; }
constexpr TGameName E(const char* name, TFail fail, const char* source, const char* noun = "Element",
                      bool fail_on_check = true) {
  return {name, nullptr, fail, TCheck::Element, source, noun, fail_on_check};
}
constexpr TGameName P(const char* name) { return {name, nullptr, TFail::None, TCheck::MapParam, name}; }

using F = TFail;

const TGameName kGameNames[] = {
    // Map view and in-game panels.
    B("exit", kq_exit), B("PANX_ENABLE_CLICKTEST", kq_enable_clicktest),
    B("KQ_GAMEWINDOW_SET", kq_gamewindow_set), B("KQ_TOOLBARBUTTON", kq_toolbarbutton), B("KQ_PAUSE", kq_pause), M("KQ_XICHT_SET"),
    M("KQ_FILM_SET"), M("KQ_MINIMAP_SET"), M("KQ_HINTBAR_SET"), M("KQ_INGAMELOG_SET"), M("KQ_LOGCHECK"),
    M("KQ_LOG_DBLCLICK"), M("KQ_MINIMAP_CLICK"), B("KQ_CUSTOM_COMMAND", kq_custom_command),
    B("KQ_CUSTOM_COMMAND_PANX", kq_custom_command_panx), B("KQ_TEXT_COMMAND_PANX", kq_text_command_panx), M("KQ_COMMBUTTON_SETUP"), M("KQ_UNITLIST_SETUP"), M("KQ_FACESORTRESULT"),
    M("KQ_FACESORT"), M("KQ_REWARDUNITLIST_SETUP"), M("KQ_REWARDSKILL_SELECT"), M("KQ_REWARDSKILLS"),
    M("KQ_TEAMSELECTUNITLIST_SETUP"), M("KQ_TEAMSELECT_HIREFIRE"), M("KQ_TEAMSELECT_CLOSE"),
    M("KQ_TEAMSELECT_CANCEL"), M("KQ_TEAMSELECT_CHANGECLASS"), M("KQ_GAMEDIALOG_EXIT"), M("KQ_DEBUG_RES"),
    M("KQ_SETHINTELEMENT"), M("KQ_HINTCLICK"), M("KQ_SETINGAMELOADSAVEEDTEXT"),
    M("KQ_SETPAUSELABEL"), M("KQ_RESOURCEBAR_CLICK"), M("KQ_COMMCOMBOS_SETUP"), M("KQ_COMMCOMBOS_UPDATE"),
    M("KQ_COMMCOMBOS_INDEXCHANGE"), M("KQ_GETICONTYPEINDEX"), M("KQ_SET_KQ_IGNORE_KEYBOARD"),
    M("KQ_SEL_UNDOREDO"), B("KQ_FORM_CLOSE", kq_form_close),
    B("KQ_FORM_CLOSE_TOP", kq_form_close_top), M("KQ_ERROR"),
    M("KQ_CLEAR_LASTFACEMOUSEOVER"), M("KQ_GETFONT"), M("KQ_SETFONT_SHADER_RANGE"),
    M("KQ_INFO_SWAPUNIT"), M("KQ_INFO_SKILLHINTCLICK"), M("KQ_FINDHEX"),
    B("KQ_HEXTOSCREEN", kq_hextoscreen), B("KQ_GETMVRXY", kq_getmvrxy), M("KQ_SETMVRXY"), M("KQ_MAPTOMINIMAPXY"),
    M("KQ_MINIMAPTOMAPXY"), B("KQ_MAP_RECT", kq_map_rect),
    // Saves, profiles, mods, settings and program values.
    M("KQ_SAVEGAME_GET"), M("KQ_SAVEGAME_PREVIEW_GET"), M("KQ_SAVEGAME_PREVIEW_INIT_LOAD"),
    M("KQ_SAVEGAME_SAVE"), M("KQ_SAVEGAME_PREFIX"), M("KQ_SAVEGAME_LOAD"), M("KQ_SAVEGAME_DELETE"),
    M("KQ_SAVENEXIT_CHECK"),
    M("KQ_profile_init"), M("KQ_profile_switch"), M("KQ_profile_new"), M("KQ_profile_rename"),
    M("KQ_profile_delete"), M("KQ_profile_exists"), M("KQ_mods_init"), M("KQ_mods_switch"), M("KQ_mods_initex"),
    M("KQ_mods_switchex"), M("KQ_get"), M("KQ_set"), M("KQ_settings_save"), M("KQ_loadgameoptions"),
    M("KQ_settings_setvolume"), M("KQ_settings_getvolume"), B("gettext", kq_gettext),
    M("getvalue"), B("localization", kq_localization), M("KQ_LOCAL_LANG"),
    M("KQ_HAS_ACHIEVEMENT"), M("KQ_FILELIST"), B("KQ_BINARY_ADD", kq_binary_add),
    B("KQ_BINARY_GETBIT", kq_binary_getbit), M("KQ_SET_VSYNC_VIDEOMODE"), M("LocTest"),
    B("IsVersionNewer", kq_is_version_newer),
    // Credits, campaign, skirmish, videos, sounds and sequences.
    M("KQ_ASCII_EXPORT"), M("KQ_loadcredits"), M("KQ_loadcampaign"),
    M("KQ_campclick"), M("KQ_camprun"), M("KQ_campdiff"), M("KQ_CAMPDELETE"), M("KQ_VIDEO_PLAY"),
    M("KQ_VIDEO_PAUSE"), M("KQ_VIDEO_STOP"), M("KQ_VIDEO_LOAD"), M("KQ_menumusic"),
    B("KQ_hidemouse", kq_hidemouse), M("KQ_skirmishlist"),
    M("KQ_skirmishcount"), M("KQ_MAPCOUNT"), M("KQ_runmap_single"), B("KQ_mapparams_clear", kq_mapparams_clear),
    M("KQ_SKIRMISH_SET_MAPPARAM"), M("KQ_OAL_LOAD"), M("KQ_OAL_PLAY"), M("KQ_OAL_PAUSE"),
    M("KQ_OAL_STOP"), M("KQ_OAL_FREE"), M("KQ_SEQ_RUN"), M("KQ_SEQ_FINISH"), M("KQ_ENABLE_REPLAY"),
    M("KQ_SET_REPLAY_FN"),
    // Multiplayer room, lobby, chat and portraits.
    E("KQ_steam_assign_avatar", F::False, "KQ_Steam_Assign_Avatar"), M("KQ_IRC_BOXES"), M("KQ_IRC_SENDTEXT"),
    M("KQ_IRC_CREATE"), M("KQ_IRC_DESTROY"), U("KQ_ROOM_SETUP"), U("KQ_ROOM_CREATE", F::False),
    U("KQ_ROOM_LEAVE"), U("KQ_ROOM_JOIN", F::False), U("KQ_ROOM_JOIN_IP", F::False),
    U("KQ_ROOM_LAUNCH_GAME", F::False), U("KQ_MULTI_SENDALLCHATMSG"), U("KQ_MULTI_INGAME_SENDCHATMSG"),
    U("KQ_MULTI_INGAME_SETCHAT_RECIPIENTS"), P("KQ_MULTIROOM_HOST_SET_MAPPARAM"), U("KQ_MULTIROOM_HOST_SET_MAP"),
    U("KQ_MULTIROOM_HOST_SET_SERVERLOCKED"), U("KQ_MULTIROOM_HOST_SET_CLANBASEUSED"),
    U("KQ_MULTIROOM_HOST_KICKPLAYER"), U("KQ_MULTIROOM_HOST_ADDCOMPUTER"), U("KQ_MULTIROOM_HOST_SET_RESTRICTIONS"),
    U("KQ_MULTIROOM_SET_MYNAME"), U("KQ_MULTIROOM_SET_MYNATION"), U("KQ_MULTIROOM_SET_MYSIDE"),
    U("KQ_MULTIROOM_SET_MYTEAMANDPOS"), U("KQ_MULTIROOM_SET_MYLOCKED"), U("KQ_MULTIROOM_SET_MYREADY"),
    U("KQ_MULTIROOM_SET_MYCOLOUR"), U("KQ_MULTIROOM_SET_MYAVATAR"), U("KQ_MULTIROOM_SET_MYISSPEC"),
    M("KQ_MULTIROOM_GET_CURRENT_MAP_INFO"), M("KQ_MULTIROOM_GET_MAP_INFO"),
    U("KQ_MULTIROOM_CLANBASE_LOGIN", F::Text), M("KQ_GET_MULTIDESC"),
    U("KQ_UI_SET_LOBBY_SERVERLISTBOX"), U("KQ_LOBBY_SERVERLISTBOX_CLICK"), U("KQ_MULTILOBBY_IDLE"),
    U("KQ_MULTI_ENABLE"), U("KQ_MULTI_GET_PLAYERINFO"), U("KQ_MULTI_GET_ATTITUDES"), U("KQ_MULTI_GET_STATS"),
    M("KQ_MULTI_DIPLOMACY_REQUEST_STATE"), M("KQ_MULTI_DIPLOMACY_ACCEPT_STATE"),
    M("KQ_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE"), M("KQ_XICHT_PORTRAIT"),
    M("KQ_XICHT_PORTRAIT_FREETEXTURE"), M("KQ_XICHT_PORTRAIT_GETPARTS"), U("KQ_MULTI_WAITFOR_EVENT"),
    // Mission script state dump.
    M("KQ_DEBUG_VELM"),
};

// Registered by the custom-texture interface (customtextures.cpp).
const TGameName kCustomTextureNames[] = {
    M("KQ_CTEXAPI_NEWTEXTURE"), M("KQ_CTEXAPI_FREETEXTURE"), M("KQ_CTEXAPI_UPLOADTEXTURE"),
    M("KQ_CTEXAPI_FINISHTEXTURE"), M("KQ_CTEXAPI_SETELEMENT"), M("KQ_CTEXAPI_DRAWBOX"), M("KQ_CTEXAPI_DRAWLINE"),
};

const TGameName* find_name(const char* name) {
  if (!name) return nullptr;
  for (const auto& table : {std::span<const TGameName>(kGameNames), std::span<const TGameName>(kCustomTextureNames)})
    for (const TGameName& g : table)
      if (std::strcmp(g.name, name) == 0) return &g;
  return nullptr;
}

// The checks and the report of a handler not available yet; false when a
// check failed.  Kept apart so that no C++ object lives while Lua pushes.
bool check_and_report(lua_State* L, const TGameName& g) {
  const std::int32_t n = LUA_ToInt(L, g.arg);
  switch (g.check) {
    case TCheck::Element:
      if (!render::PANX_Registry.GetElement(n)) {
        foundation::SError(g.source, std::string("Unable to find ") + g.noun + " with ID <" + std::to_string(n) + ">");
        return false;
      }
      break;
    case TCheck::MapParam:
      if (n < 0 || n > 59) {
        foundation::SError(g.source, "First Paramter must be between 0 and 59");
        return false;
      }
      break;
    case TCheck::None: break;
  }
  foundation::SError(g.name, "not available yet");
  return true;
}

int push_fail(lua_State* L, TFail fail) {
  switch (fail) {
    case TFail::None: return 0;
    case TFail::False: lua_pushboolean(L, 0); return 1;
    case TFail::Zero: lua_pushnumber(L, 0); return 1;
    case TFail::MinusOne: lua_pushnumber(L, -1); return 1;
    case TFail::Text: lua_pushstring(L, ""); return 1;
    case TFail::TextZero: lua_pushstring(L, "0"); return 1;
    case TFail::Nil: lua_pushnil(L); return 1;
    case TFail::Hex:
      lua_createtable(L, 0, 3);
      lua_pushboolean(L, 0);
      lua_setfield(L, -2, "FOUND");
      set_number(L, "X", 0);
      set_number(L, "Y", 0);
      return 1;
    case TFail::XY: return push_xy(L, 0, 0);
  }
  return 0;
}

}  // namespace

int KQLUA_Unavailable(lua_State* L) {
  const TGameName* g = find_name(LUA_CalledName(L));
  if (!g) return 0;
  if (!check_and_report(L, *g) && !g->fail_on_check) return 0;
  return push_fail(L, g->fail);
}

namespace {

std::vector<const char*> names_where(bool built) {
  std::vector<const char*> out;
  for (const TGameName& g : kGameNames)
    if ((g.handler != nullptr) == built) out.push_back(g.name);
  return out;
}

}  // namespace

int IsVersionNewer(const char* a, const char* b) {
  // Four dot-separated parts, each 0..255 (a part that is no number reads 0).
  const auto parts = [](std::string s) {
    std::array<int, 4> p{};
    s = s.substr(0, s.find('_'));
    const auto number = [](const std::string& t) {
      char* end = nullptr;
      const long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
      return end && *end == 0 ? int(std::uint8_t(v)) : 0;
    };
    for (std::size_t i = 0; i < 4 && !s.empty(); ++i) {
      const std::size_t dot = i < 3 ? s.find('.') : std::string::npos;
      p[i] = number(s.substr(0, dot));
      s = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    }
    return p;
  };
  const std::array<int, 4> x = parts(a ? a : ""), y = parts(b ? b : "");
  for (std::size_t i = 0; i < 4; ++i) {
    if (x[i] < y[i]) return 0;
    if (x[i] > y[i]) return int(4 - i);
  }
  return 0;
}

void KQLUA_RegisterGameNames() {
  if (!LUAScript) return;
  for (const TGameName& g : kGameNames)
    if (g.handler != by_module) LUAScript->RegFunc(g.name, g.handler ? g.handler : KQLUA_Unavailable);
}

std::vector<const char*> KQLUA_BuiltNames() { return names_where(true); }
std::vector<const char*> KQLUA_UnavailableNames() { return names_where(false); }

}  // namespace frontend
