// State that the drawing modules share (module U_DrawDat): the colour
// tables of the layer copies, the engine options, the building-placement
// preview, frame statistics, scroll state and the developer's switches that
// leave parts of the map out.  The module has no operations: the drawing
// modules read and write these variables directly, on the main thread.
//
// The three colour tables are indexed by a 16-bit pixel of the current
// format and filled when the world drawing starts (drawing/u_draw.h);
// the layer copies and the grey conversion read the first two through
// fog_trans_table_addr and color2gray_table_addr.
#pragma once

#include <array>
#include <cstdint>

#include "world/u_map.h"

namespace pictures {

struct tanimground;  // an animated ground item (the ground sections)

using TColorTable = std::array<std::uint16_t, 65536>;
extern TColorTable fog_trans_table;   // the fogged form of each pixel
extern TColorTable color2gray_table;  // the grey form of each pixel
extern TColorTable zbuffertable;      // a display colour for each depth value
extern std::uint16_t* fog_trans_table_addr;
extern std::uint16_t* color2gray_table_addr;

// The empty rectangle, and the start of a union of rectangles: any
// rectangle joined to blankrect (joinrects) replaces it.
using world::blankrect;
using world::joinrects;
using world::nilrect;

// Grass trampling: row 3 - t for trampling degree t (0..3), entry g - 1 for
// grass picture g (1..15).
struct TGrassStep {
  std::int32_t a = 0, b = 0;
};
extern const std::array<std::array<TGrassStep, 15>, 4> tabseslaputravy;

struct TEngineOptions {
  bool GroundAnimations = true;
  bool WaterAnimations = true;
  bool Shadows = true;
  bool Birds = true;
  bool Flyes = true;
  bool ColdMeats = true;
  bool GroundFastScroll = true;
  bool Subtitles = true;
  bool FluentAnim = false;
  friend bool operator==(const TEngineOptions&, const TEngineOptions&) = default;
};
extern TEngineOptions EngineOptions;

// Building-placement preview: the selection writes it, the preview drawing
// reads it.
struct TExtensionInfo {
  std::int32_t xs = 0, ys = 0;
  bool CanBuild = false;
};
extern std::uint8_t rumun_zobr;  // 0 none, 1 the building fits there, 2 it does not
extern std::int32_t rumun_hx, rumun_hy, rumun_druh;
extern std::uint8_t rumun_smer;
extern std::int32_t rumun_hx1, rumun_hy1, rumun_druh1;
extern std::uint8_t rumun_smer1;
extern std::int32_t rumun_hx2, rumun_hy2, rumun_druh2;
extern std::uint8_t rumun_smer2;
extern bool rumun_multi;  // the further buildings are shown
extern bool PassableExit;
extern std::array<TExtensionInfo, 5> CanBuildExtension;  // extensions 1..5 at 0..4

// Animated ground items, slots 0..8; the ground sections fill and free them.
extern std::array<tanimground*, 9> animground;

// Frame state, written by the world drawing's frame preparation.
extern std::int32_t DrawTick;       // animation tick
extern std::int32_t fps;            // frames over the last full second
extern std::int32_t pps;            // pictures drawn in the last frame
extern std::int32_t totaldrawsize;  // width x height of the map view
extern std::int32_t infomode;
extern bool info_changed;
extern bool chscrollmode;           // resize the layers at the next frame
extern std::int32_t draw_scroll_x, draw_scroll_y;  // the view's last position minus its position now
extern bool draw_scroll;            // the last move scrolled the layers
extern std::int32_t rects, optsteps, redrawsize;  // object-layer statistics of the frame
extern bool objlayer_savemode;      // clear the object layer every frame, no ground under it

// Developer's switches.
extern bool vypnout_vysky;     // heights left out of the hex rectangles
extern bool vypnout_teren;     // no terrain
extern bool vypnout_miniobj;   // no grass
extern bool vypnout_fleky;     // no ground patches
extern bool vypnout_jednotky;  // no units
extern bool vypnout_prekazky;  // no obstacles
extern bool debug_ground_rect_mode;    // redraw the whole view every frame
extern bool debug_objlayer_rect_mode;
extern bool global_working, global_occupy;  // every building working, occupied

// Gives every variable its start value (module start; tests).
void drawdat_start();

}  // namespace pictures
