/*
 * Lets Lua scripts bind interface elements to the map view's slots, move the view, pick hexes and
 * fetch fonts. SMapViewRegister empties the slots and hands the handlers to the Lua host, which
 * calls them for the scripts. A slot keeps a registry number and not a pointer, so its element has
 * to be fetched through SlotElement at each use. Fonts leave as decimal text from FontHandle and
 * come back through FontOfHandle, which accepts only those the font manager lists at that moment.
 */
#include "frontend/smapview.h"

#include "foundation/pglobal.h"
#include "frontend/game_scroll.h"
#include "frontend/mainwnd.h"
#include "frontend/slua.h"
#include "frontend/u_keys.h"
#include "render/font_system.h"
#include "render/panx_desktop.h"
#include "render/panx_label.h"
#include "world/hexpick.h"
#include "world/pgameuidef.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>

namespace frontend {

std::int32_t PANX_Dialog_Xicht = -1;
std::int32_t PANX_Dialog_Xicht_Say = -1;
std::array<std::int32_t, 2> PANX_Films = {-1, -1};
std::int32_t PANX_PausedLabel = -1;

render::TPANX_Element* SlotElement(std::int32_t id) {
  return id < 0 ? nullptr : render::PANX_Registry.GetElement(id);
}

void ClearMapViewSlots() {
  PANX_Dialog_Xicht = PANX_Dialog_Xicht_Say = PANX_PausedLabel = -1;
  PANX_Films = {-1, -1};
}

// With the view at (500, 300), the point (20, 10) is looked up as map pixel (520, 310).
bool FindHexInView(std::int32_t x, std::int32_t y, std::int32_t& hx, std::int32_t& hy) {
  return world::find_hex(world::mvr.x + x, world::mvr.y + y, hx, hy);
}

bool SetViewPosition(std::int32_t x, std::int32_t y) {
  // -1, -1 and 0 mean that no centring is pending; one differing value is enough to leave the view
  // untouched.
  if (world::center_on_x != -1 || world::center_on_y != -1 || world::center_on_unit != 0) return false;
  world::mvr.x = x;
  world::mvr.y = y;
  world::NormalizeMvrXY();
  return true;
}

std::string FontHandle(const render::TOGL_Font_Base* font) {
  // Text carries the whole address; a Lua number held as a double is exact only up to 53 bits.
  return font ? std::to_string(reinterpret_cast<std::uintptr_t>(font)) : std::string("0");
}

render::TOGL_Font_Base* FontOfHandle(const std::string& handle) {
  std::uintptr_t v = 0;
  const char* end = handle.data() + handle.size();
  const auto r = std::from_chars(handle.data(), end, v);
  // The whole text must be one decimal number: "12a" stops before the end and fails, and "0", the
  // mark for no font, is refused too.
  if (r.ec != std::errc() || r.ptr != end || v == 0) return nullptr;
  const std::vector<render::TOGL_Font_Base*>& fonts = render::FontManager().Fonts();
  // Addresses are compared as integers against the manager's own list, so a made-up or outdated
  // handle is never dereferenced.
  const auto it = std::find_if(fonts.begin(), fonts.end(),
                               [v](const render::TOGL_Font_Base* f) { return reinterpret_cast<std::uintptr_t>(f) == v; });
  return it == fonts.end() ? nullptr : *it;
}

namespace {

// The element number of argument `index` when the registry holds it, else -1.
std::int32_t element_arg(lua_State* L, int index) {
  // A non-number reads as 0 and is therefore looked up as element 0.
  const std::int32_t id = LUA_ToInt(L, index);
  return render::PANX_Registry.GetElement(id) ? id : -1;
}

int push_xy_found(lua_State* L, bool found, std::int32_t x, std::int32_t y) {
  // Each lua_setfield pops the value just pushed, which leaves the table at -2 for the next one
  // and on top as the single result.
  lua_createtable(L, 0, 3);
  lua_pushboolean(L, found);
  lua_setfield(L, -2, "FOUND");
  lua_pushnumber(L, x);
  lua_setfield(L, -2, "X");
  lua_pushnumber(L, y);
  lua_setfield(L, -2, "Y");
  return 1;
}

int kq_xicht_set(lua_State* L) {
  PANX_Dialog_Xicht = element_arg(L, 1);
  PANX_Dialog_Xicht_Say = element_arg(L, 2);
  // An empty slot or an element that is not a label makes the cast null; the number stays bound,
  // just without the colour flag.
  if (auto* label = dynamic_cast<render::TPANX_Label*>(SlotElement(PANX_Dialog_Xicht_Say))) label->FColourFlows = true;
  return 0;
}

int kq_film_set(lua_State* L) {
  PANX_Films = {element_arg(L, 1), element_arg(L, 2)};
  return 0;
}

int kq_setpauselabel(lua_State* L) {
  PANX_PausedLabel = element_arg(L, 1);
  return 0;
}

int kq_findhex(lua_State* L) {
  // Zeroed so that X and Y hold defined numbers even when no hex is found.
  std::int32_t hx = 0, hy = 0;
  const bool found = FindHexInView(LUA_ToInt(L, 1), LUA_ToInt(L, 2), hx, hy);
  return push_xy_found(L, found, hx, hy);
}

int kq_setmvrxy(lua_State* L) {
  SetViewPosition(LUA_ToInt(L, 1), LUA_ToInt(L, 2));
  return 0;
}

// The two selection history steps as the icon actions of their buttons.
int kq_sel_undoredo(lua_State* L) {
  // Lua counts everything except nil and false as true, so an argument of 0 also selects undo.
  std::uint32_t key = EncodeIconAction(lua_toboolean(L, 1) ? world::IT_SelectionUndo : world::IT_SelectionRedo);
  GameKeyDown(key, TShiftState(0));
  return 0;
}

int kq_set_kq_ignore_keyboard(lua_State* L) {
  IgnoreKeyboard = lua_toboolean(L, 1) != 0;
  return 0;
}

int kq_debug_res(lua_State* L) {
  // Both sizes must be stored before ChangeCoopLevel, which is passed only the window handle.
  foundation::ScrWidth = LUA_ToInt(L, 1);
  foundation::ScrHeight = LUA_ToInt(L, 2);
  ChangeCoopLevel(foundation::HlavniOknoHW);
  return 0;
}

// Text results live outside the handlers' frames, as a push may unwind.
std::string g_text;

int kq_getfont(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  std::replace(g_text.begin(), g_text.end(), '/', '\\');
  const double scale = lua_tonumber(L, 2);
  try {
    // A font that cannot be loaded gives the script "0" instead of letting the exception become a
    // Lua error at the host's barrier.
    g_text = FontHandle(render::FontManager().GetFont(g_text, scale));
  } catch (const std::exception&) {
    g_text = "0";
  }
  lua_pushlstring(L, g_text.data(), g_text.size());
  return 1;
}

int kq_setfont_shader_range(lua_State* L) {
  g_text = LUA_ToANSIString(L, 1);
  // An unknown handle, "0" included, is ignored without a report.
  if (render::TOGL_Font_Base* font = FontOfHandle(g_text)) {
    font->SetMinRange(float(lua_tonumber(L, 2)));
    font->SetMaxRange(float(lua_tonumber(L, 3)));
  }
  return 0;
}

}  // namespace

void SMapViewRegister() {
  // A new state builds its interface anew.
  ClearMapViewSlots();
  // The slots are emptied even without a host; only the registration is skipped.
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_XICHT_SET", kq_xicht_set);
  LUAScript->RegFunc("KQ_FILM_SET", kq_film_set);
  LUAScript->RegFunc("KQ_SETPAUSELABEL", kq_setpauselabel);
  LUAScript->RegFunc("KQ_FINDHEX", kq_findhex);
  LUAScript->RegFunc("KQ_SETMVRXY", kq_setmvrxy);
  LUAScript->RegFunc("KQ_SEL_UNDOREDO", kq_sel_undoredo);
  LUAScript->RegFunc("KQ_SET_KQ_IGNORE_KEYBOARD", kq_set_kq_ignore_keyboard);
  LUAScript->RegFunc("KQ_DEBUG_RES", kq_debug_res);
  LUAScript->RegFunc("KQ_GETFONT", kq_getfont);
  LUAScript->RegFunc("KQ_SETFONT_SHADER_RANGE", kq_setfont_shader_range);
}

}  // namespace frontend
