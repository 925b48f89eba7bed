// The ground layer (module U_Ground): the terrain picture under the map
// view, with grass and animated ground pieces, kept up to date from the
// dirty ground rectangles, and its copy into the final picture with the
// fog of war applied.
//
// The layer "ground" is 16-bit with depth, the size of the view, in view
// coordinates (map drawing coordinates less world::mvr's origin); it
// floats: a scroll moves its origin (pictures/u_layer.h), and a full
// redraw keeps it, so that whatever no painting reaches stays as a copying
// scroll would leave it.  The rectangle manager's rectangles are in map
// coordinates.  The terrain comes from the map's ground sections
// (pictures/u_grsec.h) or, without them, from the 256-colour overview
// picture painted here from the hexes; grass is drawn at depth 32, and so
// is the fallback ground.
//
// Consistency checks name this module.  Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/u_sectors.h"
#include "pictures/u_layer.h"
#include "world/u_map.h"

namespace drawing {

using pictures::player;
using pictures::player256;
using world::TRect;

extern player ground_layer;            // "ground", or nullptr
extern player256 image256;             // overview picture of the map rectangle, or nullptr
extern bool ground_image_mode;         // the overview picture is the ground
extern bool ground_layer_dummy_bitmap;  // made by ground_set_image_mode, remade by its next call
extern std::string grsec_loaded_name;
extern bool grsec_try_to_load;
extern bool snih_enabled;  // snow: every node shows its first grass variant

// The fog mask of the rectangle being copied (reused, only grows).
extern tfogmask fogmask;

void ground_init();
void ground_close();
void ground_initbefore();
// The map's ground-section file; a file that cannot be loaded is logged on
// the graphics channel and the map is drawn without sections.
void ground_gbi_load(std::string_view name);
void ground_initmap();
void ground_closemap();
// The layer made again at the view's size (mvr idx x idy), depth 32.
void ground_resize();
// Paints the pending dirty ground rectangles and the animated pieces and
// hands what changed to the object layer.
void ground_prepare();
// The whole view becomes dirty.
void ground_repaint();
// The grass of node (nx, ny) changed: its surroundings become dirty.
void ground_grass_change(std::int32_t nx, std::int32_t ny);
void ground_set_image_mode(bool mode);
void ground_create_image256();
bool ground_need_render();
bool ground_get_water_xy(std::int32_t x, std::int32_t y);

// Grass of the nodes under r (map coordinates) into the ground layer,
// clipped to r.
void draw_miniobj(const TRect& r);
// Grass of one node drawn with its point at (x, y) of the ground layer,
// clipped to clip (view coordinates).
void draw_trava(const world::tnode& node, std::int32_t x, std::int32_t y, const TRect& clip);

// Copies the ground of r (map coordinates, cut to the view) into dest, a
// layer of the view's size, with the fog of the sectors under it: uniform
// pieces in one copy, a mixed one through the fog mask of its nodes; a
// mixed rectangle wider and taller than 150 pixels goes by quarters.
void ground_draw_rect(const TRect& r, player dest);

// One piece of the ground copy: r in view coordinates, fog bits 1 (plain),
// 2 (fog colour), 4 (black) or a mix with `mask` one byte a pixel of r.
void ground_copy_piece(const TRect& r, std::uint8_t bits, player dest, const std::uint8_t* mask);

}  // namespace drawing
