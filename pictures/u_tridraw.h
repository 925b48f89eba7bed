// Curved fog triangles (module U_TriDraw).
//
// The fog of war is drawn node by node: each terrain node owns a small
// fog bitmap of 15 x 51 cells, and the border between fogged and clear
// ground runs through it as curved edges.  An edge is one cubic Bezier
// curve from a point on the left to a point on the right of the node; the
// cells on one side of it are cleared in a 14 x 26 mask (Body) and the
// mask is then copied into the node's bitmap: a cleared cell takes the
// colour, an untouched one the background when the caller asks for it.
//
//   Body[i][j]: row i is local x = i - 7 (x -7..6), column j is local
//   y = j - 13 (y -13..12); the node's bitmap cell of local (x, y) is
//   bmp[x - rect.Left][y - rect.Top].
//
// Six edge kinds: a0, a1, a2 for nodes of type 1, y0, y1, y2 for nodes of
// type 2; their curves are sized by the differences of the node's corner
// heights.  The mask and the control points are scratch state of one call.
#pragma once

#include <array>
#include <cstdint>

#include "world/u_map.h"

namespace pictures {

using world::TRect;

struct TTriPoint {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const TTriPoint&, const TTriPoint&) = default;
};

// A fog node of the world drawing's fog renderer.
struct trendertri {
  std::int32_t nx = 0, ny = 0;
  std::uint8_t nodetype = 0;  // 1 a edges, 2 y edges (given in the a flags), 4 area only
  bool t_a0 = false, t_a1 = false, t_a2 = false, t_y0 = false, t_y1 = false, t_y2 = false;
  std::uint8_t f_0 = 0, f_1 = 0, f_2 = 0;  // fog states of the corners
  TRect rect;                              // the area of bmp in local coordinates
  TTriPoint a, b, c, d;                    // corner points
  std::array<std::array<std::uint8_t, 51>, 15> bmp{};
};

enum trottypes : std::int32_t {
  crottype_a0 = 0,
  crottype_a1 = 1,
  crottype_a2 = 2,
  crottype_y0 = 3,
  crottype_y1 = 4,
  crottype_y2 = 5,
};

inline constexpr double c_kurvatura = 0.25;

// The curve mask and the control points of the last DrawTriangle.
extern std::array<std::array<std::uint8_t, 26>, 14> Body;
extern std::array<TTriPoint, 5> Bez;  // 1..4

// Fills Body with one curved triangle (0 covered, 255 not).  Another type
// fails the consistency check "Invalid Rotate Type".
void DrawTriangle(std::int32_t SizeL, std::int32_t SizeR, std::int32_t rottype);

// Paints the node's area with back (when fillback) and its curved edges
// with colour into its bmp.  Node types 8 and 16, or a flag of an edge kind
// the node type has not, fail the consistency check.
void triang_draw(trendertri& node, std::uint8_t colour, std::uint8_t back, bool fillback);

}  // namespace pictures
