// Fog of war on node triangles (module U_FogTri).
//
// The nodes of the map cut the ground into small triangles, each touched by
// three hexes.  Every distinct triangle shape gets one registration
// (`regnodes`, at most 1000) and, for every mixed combination of the three
// hexes' fog classes, a pre-rendered byte mask of 15 x 41 cells around the
// node (x -7..7, y -20..20, stored column by column).  Stamping a node writes
// its mask for the hexes' current fog into a ground rectangle's fog mask:
// byte 0 draws the ground plainly, 1 the fog colour, 2 black.
//
// A node's `nodeset` holds its shape index, negative for none.  Shapes and
// masks are built once per map (fn_countit) and do not depend on the fog;
// the fog is read each time a node is stamped.  Consistency checks name
// this module.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/u_tridraw.h"
#include "world/u_map.h"

namespace drawing {

using world::TRect;
using Point = pictures::TTriPoint;

inline constexpr std::int32_t kMaxNodeShapes = 1000;
inline constexpr std::int32_t kMaskCols = 15;  // x -7..7
inline constexpr std::int32_t kMaskRows = 41;  // y -20..20
inline constexpr std::int32_t kMaskBytes = kMaskCols * kMaskRows;

// Rendered mask of one fog combination: cell (x, y) at (x + 7) * 41 + (y + 20);
// `rows` holds the cells of the shape's rectangle row by row, kMaskCols
// bytes a row, for stamping.
struct tnoderender {
  std::array<std::uint8_t, kMaskBytes> data{};
  std::array<std::uint8_t, kMaskBytes> rows{};
};

// A registered node shape; rect and points relative to the node's draw
// position.
struct tnodetri {
  std::int32_t nx = 0, ny = 0;  // the node it was taken from
  std::uint8_t nodetype = 0;
  TRect rect;
  Point a, b, c, d;
  std::array<std::array<std::array<std::unique_ptr<tnoderender>, 3>, 3>, 3> render;  // [f0][f1][f2]
};

// The mask of one node for one fog combination: dy rows of dx bytes, each
// row kMaskCols bytes apart.
struct tnodemask {
  TRect rect;
  std::int32_t dx = 0, dy = 0;
  std::array<std::uint8_t, kMaskBytes> data{};
};

extern std::vector<tnodetri> regnodes;
extern std::int32_t nregnodes;

void fn_init();
// Registers the shapes of every node of the current map, stores each
// node's index in its nodeset and renders every shape.
void fn_countit();
// Frees every shape and its masks.
void fn_close();

// The shape of node (nx, ny) by its type, relative to its draw position.
// A border flag against the type, an unknown type or a malformed
// rectangle fails the check.
tnodetri fn_get_node_rect(std::int32_t nx, std::int32_t ny);
// Index of an equal registered shape, else the shape appended; -1 (logged)
// when the table is full and checks are off.
std::int32_t register_new_node(tnodetri shape);
// Renders the masks of every mixed fog combination of a shape.
void render_node(tnodetri& shape);

// Relative rectangle of a registered shape.
TRect fn_get_node_fog_rect(std::int32_t shape);
// Fog classes f0, f1, f2 of the three hexes round a node; a hex that does
// not exist counts as 2.
void fn_get_fog_for_node(std::int32_t nx, std::int32_t ny, std::int32_t& f0, std::int32_t& f1, std::int32_t& f2);
// The mask of a shape for fog classes f0, f1, f2 (each 0..2).
void fn_get_node(std::int32_t shape, std::int32_t f0, std::int32_t f1, std::int32_t f2, tnodemask& out);
// Stamps node (nx, ny)'s mask for its current fog into `mask`, one byte per
// pixel of mask_rect row by row; mask_rect and the node's draw position in
// the same (map drawing) coordinates.  Pixels outside mask_rect are left.
void fn_drawmasknode(std::uint8_t* mask, const TRect& mask_rect, std::int32_t nx, std::int32_t ny);

// Stamps every node whose triangle can reach mask_rect (the node range of
// rect2noderect, column by column) into `mask`.
void fn_drawmaskrect(std::uint8_t* mask, const TRect& mask_rect);

}  // namespace drawing
