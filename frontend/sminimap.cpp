#include "frontend/sminimap.h"

#include "drawing/u_minimap.h"
#include "frontend/game_scroll.h"
#include "frontend/slua.h"
#include "frontend/u_mouse.h"
#include "render/panx.h"
#include "simulation/ugame.h"
#include "world/u_map.h"

extern "C" {
#include <lua.h>
}

namespace frontend {

render::TPANX_Element* PANX_Minimap = nullptr;
render::TPANX_Element* PANX_MinimapImg = nullptr;
std::array<render::TPANX_Element*, 4> PANX_Minimap_Corner{};

namespace {

render::TPANX_Element* element_arg(lua_State* L, int index) {
  return render::PANX_Registry.GetElement(LUA_ToInt(L, index));
}

int push_xy(lua_State* L, std::int32_t x, std::int32_t y) {
  lua_createtable(L, 0, 2);
  lua_pushnumber(L, x);
  lua_setfield(L, -2, "X");
  lua_pushnumber(L, y);
  lua_setfield(L, -2, "Y");
  return 1;
}

int kq_minimap_set(lua_State* L) {
  PANX_Minimap = element_arg(L, 1);
  PANX_MinimapImg = element_arg(L, 2);
  for (int i = 0; i < 4; ++i) PANX_Minimap_Corner[std::size_t(i)] = element_arg(L, 3 + i);
  return 0;
}

int kq_minimap_click(lua_State* L) {
  LastFaceMouseOver = -1;
  if (world::map == nullptr || world::hexes == nullptr || !simulation::GameRunning) return 0;
  const std::int32_t button = LUA_ToInt(L, 3);
  drawing::click_minimap32(LUA_ToInt(L, 1), LUA_ToInt(L, 2), button == 0,
                           render::MakeShiftState(std::uint8_t(button), false));
  return 0;
}

int kq_maptominimapxy(lua_State* L) {
  std::int32_t x = 0, y = 0;
  drawing::map_to_minimap(LUA_ToInt(L, 1), LUA_ToInt(L, 2), x, y);
  return push_xy(L, x, y);
}

int kq_minimaptomapxy(lua_State* L) {
  std::int32_t x = 0, y = 0;
  drawing::Minimap_to_map(LUA_ToInt(L, 1), LUA_ToInt(L, 2), x, y);
  return push_xy(L, x, y);
}

void minimap_game_mouse(std::uint32_t shift, std::int32_t x, std::int32_t y) { GameMouse(shift, x, y, 0); }

}  // namespace

void MinimapRegister() {
  drawing::u_minimap::MinimapGameMouse = &minimap_game_mouse;
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_MINIMAP_SET", kq_minimap_set);
  LUAScript->RegFunc("KQ_MINIMAP_CLICK", kq_minimap_click);
  LUAScript->RegFunc("KQ_MAPTOMINIMAPXY", kq_maptominimapxy);
  LUAScript->RegFunc("KQ_MINIMAPTOMAPXY", kq_minimaptomapxy);
}

}  // namespace frontend
