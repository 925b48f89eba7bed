// The minimap's side of the in-game interface: the Lua functions that bind
// the minimap elements, forward clicks on it and convert between map and
// minimap pixels (the minimap itself is drawing/u_minimap.h).
//
//   KQ_MINIMAP_SET(minimap, image, c1, c2, c3, c4)  binds the elements
//   KQ_MINIMAP_CLICK(x, y, button)                   a click at minimap pixel (x, y)
//   KQ_MAPTOMINIMAPXY(x, y), KQ_MINIMAPTOMAPXY(x, y) -> {X=, Y=}
//
// A number the element registry does not hold clears its slot.  The click
// with button 0 moves the view; another button gives the map view that
// click (the game's mouse hook, frontend/game_scroll.h).
#pragma once

#include <array>

namespace render {
class TPANX_Element;
}

namespace frontend {

// The minimap element, its picture element and the four view-corner marks.
extern render::TPANX_Element* PANX_Minimap;
extern render::TPANX_Element* PANX_MinimapImg;
extern std::array<render::TPANX_Element*, 4> PANX_Minimap_Corner;

// The minimap picture into its texture when it was renewed (or no texture
// exists yet), the picture element centred in the minimap element, and
// the four corner marks placed round the map view's part of the map.
// Needs the OpenGL window; nothing without it.
void MinimapPaint();
// The texture freed (the game screen's end).
void MinimapFreeTexture();

// Registers the four functions with the Lua host and installs the map
// view's mouse hook for minimap clicks.
void MinimapRegister();

}  // namespace frontend
