/*
 * Connects the minimap picture to the interface. Scripts hand over the elements, which painting
 * then shares: MinimapPaint uploads the picture to a texture when it was renewed, places it, and
 * puts the corner marks round the current view. Clicks and coordinate conversions from scripts are
 * passed on to the drawing module. MinimapRegister needs the Lua host to exist already, otherwise
 * only the mouse hook gets installed.
 */
#include "frontend/sminimap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/u_minimap.h"
#include "frontend/game_scroll.h"
#include "frontend/slua.h"
#include "frontend/u_mouse.h"
#include "render/ogl.h"
#include "render/ogl_texture.h"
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

// Each lua_setfield pops its value, so the table is back on top and -2 is right both times. The
// returned 1 is the number of Lua results.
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
  // Arguments 3 to 6 must come in the order place_corners uses: top left, top right, bottom left,
  // bottom right.
  for (int i = 0; i < 4; ++i) PANX_Minimap_Corner[std::size_t(i)] = element_arg(L, 3 + i);
  return 0;
}

int kq_minimap_click(lua_State* L) {
  // Reset ahead of the check below, so a click outside a running game clears it too.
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

// Made on the first paint that has a picture. Once it is freed, the next such paint uploads again
// even if the picture was not renewed.
std::unique_ptr<render::TOGL_Texture> OGLMinimap;

// The picture element centred in the minimap element, at most its size.
void place_picture(std::int32_t w, std::int32_t h) {
  if (!PANX_Minimap || !PANX_MinimapImg) return;
  const render::TPANX_Size box = PANX_Minimap->GetSize();
  const std::int32_t bw = std::int32_t(box.W), bh = std::int32_t(box.H);
  // A picture 150 wide in a box of 200 gets x = 50 / 2 + 1 = 26. One 300 wide would get -49, so x
  // becomes 0 and the width below is cut to 200.
  const std::int32_t x = std::max((bw - w) / 2 + 1, 0), y = std::max((bh - h) / 2 + 1, 0);
  // The texture's storage, then the part the picture takes.
  PANX_MinimapImg->SetTextureID(OGLMinimap->TextureID(), std::int32_t(OGLMinimap->AWidth()),
                                std::int32_t(OGLMinimap->AHeight()), w, h);
  PANX_MinimapImg->SetXYWH(x, y, std::min(w, bw), std::min(h, bh));
}

// The corner marks (6 x 6) round the view's part of the map, in the
// picture element's pixels (a picture larger than its area is shrunk).
void place_corners(std::int32_t mw, std::int32_t mh) {
  const world::TRect& s = world::map->scrollable_rect;
  // An empty area would make the divisions below divide by zero.
  if (s.Right <= s.Left || s.Bottom <= s.Top) return;
  const world::tmapviewrect& v = world::mvr;
  const double sw = s.Right - s.Left, sh = s.Bottom - s.Top;
  // With an area from 0 to 1000, a view at 250 that is 500 wide and a picture of 200, x1 is 50 and
  // x2 is 150.
  const std::int32_t x1 = std::max(std::int32_t(std::nearbyint((v.x - s.Left) / sw * mw)), 0);
  const std::int32_t y1 = std::max(std::int32_t(std::nearbyint((v.y - s.Top) / sh * mh)), 0);
  const std::int32_t x2 = std::min(std::int32_t(std::nearbyint(mw * (v.x + v.dx - s.Left) / sw)), mw - 1);
  const std::int32_t y2 = std::min(std::int32_t(std::nearbyint(mh * (v.y + v.dy - s.Top) / sh)), mh - 1);
  // Marks are placed by their top left corner, so the right and lower ones step back by their own
  // 6 pixels.
  const std::int32_t at[4][2] = {{x1, y1}, {x2 - 6, y1}, {x1, y2 - 6}, {x2 - 6, y2 - 6}};
  double fx = 1, fy = 1;
  if (PANX_MinimapImg) {
    const render::TPANX_Size shown = PANX_MinimapImg->GetSize();
    if (shown.W > 0 && shown.W < mw) fx = shown.W / mw;
    if (shown.H > 0 && shown.H < mh) fy = shown.H / mh;
  }
  for (std::size_t i = 0; i < PANX_Minimap_Corner.size(); ++i)
    if (render::TPANX_Element* c = PANX_Minimap_Corner[i]) {
      c->SetXYWH(std::nearbyint(at[i][0] * fx), std::nearbyint(at[i][1] * fy), 6, 6);
      c->SetVisible(true);
    }
}

// The hook passes three values; GameMouse takes a fourth, given as 0 here.
void minimap_game_mouse(std::uint32_t shift, std::int32_t x, std::int32_t y) { GameMouse(shift, x, y, 0); }

}  // namespace

void MinimapPaint() {
  namespace mm = drawing::u_minimap;
  if (!render::OGL || !render::OGL->IsCreated() || world::map == nullptr || mm::LayerMinimap32.empty()) return;
  const std::int32_t w = mm::MiniMap32LW, h = mm::MiniMap32LH;
  // The upload reads w * h pixels from the buffer, so a shorter one must not get past here.
  if (w <= 0 || h <= 0 || mm::MiniMap32.size() < std::size_t(w) * std::size_t(h)) return;
  if (!OGLMinimap || mm::Minimap_Refreshed) {
    mm::Minimap_Refreshed = false;
    if (!OGLMinimap) OGLMinimap = std::make_unique<render::TOGL_Texture>();
    // Rows bottom up, as the element draws its texture.
    OGLMinimap->Update(mm::MiniMap32.data(), std::uint32_t(w), std::uint32_t(h), GL_RGBA, GL_UNSIGNED_BYTE, true);
    place_picture(w, h);
  }
  // Done on every paint, since the view can move without the picture being renewed.
  place_corners(w, h);
}

void MinimapFreeTexture() { OGLMinimap.reset(); }

void MinimapRegister() {
  drawing::u_minimap::MinimapGameMouse = &minimap_game_mouse;
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_MINIMAP_SET", kq_minimap_set);
  LUAScript->RegFunc("KQ_MINIMAP_CLICK", kq_minimap_click);
  LUAScript->RegFunc("KQ_MAPTOMINIMAPXY", kq_maptominimapxy);
  LUAScript->RegFunc("KQ_MINIMAPTOMAPXY", kq_minimaptomapxy);
}

}  // namespace frontend
