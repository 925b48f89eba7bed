// The hex map (module U_Map) and the map globals.
//
// A game world is a map of hexagonal cells laid over a finer lattice of
// nodes.  A hex is addressed by (x, y): y is the row, 0 to 399, x runs along
// the row within the row's bounds hminx[y] .. hmaxx[y].  Rows are shifted by
// half a hex each, so row y starts at (y + 1) / 2 and the map is a
// rectangle on screen.  The six neighbours of a hex are reached through the
// direction tables dxh / dyh; entry 6 is the hex itself and the opposite of
// direction d is (d + 3) % 6.
//
//        0 (0,-1)   1 (+1,0)
//     5 (-1,-1)  *  2 (+1,+1)
//        4 (-1,0)   3 (0,+1)
//
// The node lattice (rows 0..922, columns 0..1443) carries the heights, the
// grass and the ground drawing.  Hex (x, y) owns its centre node
// (2x - y + 1, x + y + 1) and six corners: centre + (dxn[n], dyn[n]) for
// n = 0..5, of type 1 for even n and 2 for odd n; corners on the outline of
// the map get type 8 (from 1) or 16 (from 2), a node of no hex type 255.
//
// Storage: the hexes of a map live in one flat array of (rows x 521)
// records and the nodes of its node rows in one flat array of
// (node rows x 1444); the row tables `hexes` and `nodes` point into them.
// Rows outside the map's bounds are not allocated and hold nullptr, so every
// access goes through the row bounds: valid_hex / invalid_hex first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/u_mapgrid.h"

namespace world {

class TKQUnit;
struct tprekazka;

// Limits of the hex array and of the node lattice.
inline constexpr int kHexRows = 400;        // rows 0..399
inline constexpr int kHexRowWidth = 521;    // x 0..520
inline constexpr int kNodeRows = 923;       // ny 0..922
inline constexpr int kNodeRowWidth = 1444;  // nx 0..1443
static_assert(kHexRowWidth == kMapGridRowWidth);

// Hex directions 0..5 and 6 (the hex itself).
inline constexpr std::array<std::int8_t, 7> dxh = {0, 1, 1, 0, -1, -1, 0};
inline constexpr std::array<std::int8_t, 7> dyh = {-1, 0, 1, 1, 0, -1, 0};
// The same pairs for the node lattice.
inline constexpr std::array<std::int8_t, 7> dxn = {0, 1, 1, 0, -1, -1, 0};
inline constexpr std::array<std::int8_t, 7> dyn = {-1, 0, 1, 1, 0, -1, 0};

// An offset (x, y) turned to direction d is
// (rotx[d][0]*x + rotx[d][1]*y, roty[d][0]*x + roty[d][1]*y).
inline constexpr std::array<std::array<std::int8_t, 2>, 6> rotx = {
    {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};
inline constexpr std::array<std::array<std::int8_t, 2>, 6> roty = {
    {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}}};

// Per direction 0..6: its bit, the bit of the opposite direction, and 127
// without the opposite bit (the placing of units on `okolni`).
inline constexpr std::array<std::uint8_t, 7> bits = {1, 2, 4, 8, 16, 32, 64};
inline constexpr std::array<std::uint8_t, 7> bitops = {8, 16, 32, 1, 2, 4, 64};
inline constexpr std::array<std::uint8_t, 7> maskops = {119, 111, 95, 126, 125, 123, 63};

// The fog bit of each side 0..8 in a hex's `fog`.
inline constexpr std::array<std::uint8_t, 9> bitf = {0, 2, 4, 8, 16, 32, 64, 128, 1};

// Pixel rectangle; Right and Bottom lie outside it.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A hex record.  The fields of type tgridfield are mirrored in the compact
// price grid of world/u_mapgrid.h when written; those of type
// tobstaclefield and `jedn` keep hex_obstacles_epoch (world/u_mapgrid.h).
// The order keeps what a sight change reads and writes (`jedn`, `fog`,
// `bylovidet`, `jakvidet`) and what the line-of-sight pass reads besides
// (`vyska2`, `hladina`, `prek`) in the first 64 bytes, the low fog indices'
// weights nearest the front, and leaves no padding but the last byte.
struct thex {
  tgridfield<TKQUnit*> jedn;            // unit whose body covers the hex
  std::uint8_t fog = 0;
  std::array<std::uint8_t, 9> bylovidet = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  tobstaclefield<std::uint8_t> vyska2;  // height
  tobstaclefield<std::uint8_t> hladina;  // water level
  std::array<std::int32_t, 9> jakvidet{};  // per side, units seeing the hex
  tobstaclefield<tprekazka*> prek;  // environment object on the hex
  tgridfield<std::uint8_t> typ{1};      // border ring (1 inner)
  tgridfield<std::uint8_t> teren{1};    // terrain kind; 4, 5 water
  tgridfield<std::uint8_t> svah;        // slope class * 8 + direction
  tgridfield<std::uint8_t> okolni;      // bit j: the neighbour in direction j is covered
  tgridfield<std::uint8_t> blokovano;  // 10 blocks
  tgridfield<std::uint8_t> terenprolidi;
  tgridfield<std::uint8_t> unreachable;
  std::uint8_t kreslit = 0;
  std::array<tgridfield<std::uint16_t>, 7> terenproauta{};
  tshiftfield<std::int16_t> TimeShifting;  // time lapser level
  std::int32_t infocislo = 0;
  std::uint32_t HexColor32 = 0;
  std::int16_t sec_x = -1, sec_y = -1;
  std::uint16_t HexColor = 0;
  std::uint8_t fleky = 0;
  std::uint8_t draw_fog = 130;
  bool any_fog_obj = false;
  std::uint8_t selected = 0;
  std::uint8_t area_mmap = 0;  // minimap index of the area shown here
  std::uint8_t sec_others = 0;
  std::uint8_t spec = 0;
  std::uint8_t LasersCount = 0;
  tshiftfield<std::uint8_t> TimeShiftingCount;  // time-shifting fields over the hex

  bool operator==(const thex&) const = default;
};

struct tnode {
  std::uint8_t vyska = 0;     // height (doubled hex scale)
  std::int8_t svetlost = 0;   // light -3..3
  std::int8_t odstin = 0;     // shade -1, 0, 1
  std::uint8_t trava1 = 0;    // grass amount
  std::uint8_t trava2 = 255;  // grass uprightness
  std::uint8_t objektek = 0;
  std::uint8_t selected = 0;
  std::uint16_t texture = 0;
  std::int8_t svetlost2 = 0;  // unclamped light (held in 8 bits)
  std::int32_t sec_x = 0, sec_y = 0;
  std::uint8_t sec_others = 0;
  std::uint8_t nodetype = 255;  // 1, 2 corner, 4 centre, 8, 16 outline, 255 none
  std::int32_t nodeset = 0;
  std::uint8_t ftrava1 = 0;
  std::uint8_t ftrava2 = 255;
  std::uint8_t fobjektek = 0;

  bool operator==(const tnode&) const = default;
};

struct tmap {
  std::array<std::int16_t, kHexRows> hminx{}, hmaxx{};
  std::uint16_t hminy = 0, hmaxy = 0;
  std::array<std::int16_t, kNodeRows> nminx{}, nmaxx{};
  std::uint16_t nminy = 0, nmaxy = 0;
  std::array<std::int16_t, kNodeRowWidth> inminy{}, inmaxy{};
  std::uint16_t inminx = 0, inmaxx = 0;
  std::array<tnode*, kNodeRows> nodes{};  // rows nminy..nmaxy, else nullptr
  std::array<thex*, kHexRows> hexes{};    // rows hminy..hmaxy, else nullptr
  std::int32_t startax = 0, startay = 0;
  TRect maprect;
  TRect scrollable_rect;

  // The flat storage behind the row tables.
  std::vector<thex> hex_store;
  std::vector<tnode> node_store;
};

// The one map of the running game (nullptr when none), and its row tables:
// hexes[y][x], nodes[ny][nx].
extern tmap* map;
extern thex* const* hexes;
extern tnode* const* nodes;

// The editor's edit mode: the view is kept inside the whole map rectangle
// rather than the scrollable one.
extern bool edit_mode;

// Visible map rectangle.
struct tmapviewrect {
  std::int32_t x = 0, y = 0;        // pixel position of the top-left corner
  std::uint16_t dx = 0, dy = 0;     // size in the editing mode
  std::uint16_t idx = 0, idy = 0;   // size in the game
  std::uint8_t zoom = 0;
  std::int32_t hx = 0, hy = 0;
  std::uint16_t hdx = 0, hdy = 0;
  bool change_pos = false, change_dim = false;
};
extern tmapviewrect mvr;

// Whether a map of `height` rows of `width` hexes fits the hex array:
// 1 <= height <= 400, width >= 1 and width + height / 2 <= 521.
bool map_size_fits(std::int32_t width, std::int32_t height);

// Creates the map of `height` rows of `width` hexes, makes it the current
// map (freeing a previous one) and returns it.  A size outside the limits
// raises an error before anything is allocated.  Draws two numbers per node
// from the terrain stream.
tmap* map_create(std::int32_t width, std::int32_t height);

// Frees a map (nullptr does nothing); when it is the current map, `map`,
// `hexes` and `nodes` become nullptr.
void map_kill(tmap* m);

// Keeps the view rectangle inside the map; returns it.  Nothing happens
// without a map.
tmapviewrect NormalizeMvrXY();

// The view as a pixel rectangle.
TRect mvr2rect();

// Hex (x, y) lies on the current map.
inline bool valid_hex(std::int32_t x, std::int32_t y) {
  return map != nullptr && y >= map->hminy && y <= map->hmaxy && x >= map->hminx[y] &&
         x <= map->hmaxx[y];
}
inline bool invalid_hex(std::int32_t x, std::int32_t y) { return !valid_hex(x, y); }

// The unit standing on hex (x, y); nullptr on an empty hex and off the map.
inline TKQUnit* unit_at(std::int32_t x, std::int32_t y) { return valid_hex(x, y) ? hexes[y][x].jedn.get() : nullptr; }

// Node (nx, ny) lies within the node bounds of the current map.
inline bool valid_node(std::int32_t nx, std::int32_t ny) {
  return map != nullptr && ny >= map->nminy && ny <= map->nmaxy && nx >= map->inminx &&
         nx <= map->inmaxx && nx >= map->nminx[ny] && nx <= map->nmaxx[ny];
}
inline bool invalid_node(std::int32_t nx, std::int32_t ny) {
  return map == nullptr || ny < map->nminy || ny > map->nmaxy || nx < map->nminx[ny] ||
         nx > map->nmaxx[ny];
}

// Hex (x, y) lies inside an allocated hex row: the hexes that marks written
// without the map test may reach.  Such writes are skipped outside it.
inline bool hex_in_array(std::int32_t x, std::int32_t y) {
  return map != nullptr && y >= map->hminy && y <= map->hmaxy && x >= 0 && x < kHexRowWidth;
}

// A valid node on the map's outline: a corner of type 1 unless
// (nx, ny-1), (nx-1, ny) and (nx+1, ny+1) are all valid, of type 2 unless
// (nx-1, ny-1), (nx, ny+1) and (nx+1, ny) are; 4 never, 8 and 16 always.
// An invalid node or another type fails the consistency check.
bool is_border_node(std::int32_t nx, std::int32_t ny);

// Clears `jedn` on every hex of the allocated rows that points at the unit
// and sets its `hexes_held` to 0; looks only when `hexes_held` is not 0,
// first round the unit's hex and over the whole map only when fewer hexes
// than that pointed at it there.  Called before a unit is freed.
void release_hexes_of(TKQUnit& unit);


// Rectangle helpers of the map view.
inline constexpr TRect nilrect = {0, 0, -1, -1};
inline constexpr TRect blankrect = {100000000, 100000000, -100000000, -100000000};
TRect joinrects(const TRect& a, const TRect& b);
// Screen rectangle of a hex of the map, its top and bottom moved by the
// heights of its corner nodes.
TRect hex2rect2(std::int32_t hx, std::int32_t hy);

}  // namespace world
