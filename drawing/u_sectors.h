// Screen sectors and redraw regions (module Sectors).
//
// The map picture is cut into a fixed grid of sectors, 56 map pixels wide
// and 48 high, laid out from the map rectangle's top-left corner exactly as
// the hex pick of the world model lays them out (world/hexpick.h): the hex
// lists of a sector are that module's lists, so the drawing and the cursor
// agree on which hexes a sector shows.  Each sector keeps its list, whether
// one of its hexes lies on the border ring (hex type 4) and the OR of the
// displayed fog bits of its hexes.
//
// Fog changes.  The fog of war reports each hex whose displayed fog bits
// changed (sectors_set_zobrfog, bit 7 set).  Every hex has an owner sector
// (the first sector whose list holds it, moved on when a later sector that
// lists it is not adjacent to the owner) and in `sec_others` the owner's
// neighbours that show it too:
//
//     bit   1  2  4        column-1 / column / column+1 of row-1
//           8  .  16       column-1 /  owner / column+1
//          32 64 128       column-1 / column / column+1 of row+1
//
// A change marks exactly those sectors.  A marked sector enters the change
// queue once (`in_changelist`); the object layer takes the queue last in,
// first out (sectors_get_ground_to_draw) and redraws each sector's rectangle,
// so many changes in one sector cost one 56 x 48 redraw.  At most 40,000
// sectors are queued: a sector beyond that is reported on the graphics-error
// channel and fails the module's consistency check.
//
// Fog classes of a hex for the picture engine (sectors_get_zobrfog_old):
//
//     draw_fog  1 (visible) -> 0    2 (seen before) -> 1    8 -> 3    16 -> 4
//               anything else (4 unexplored, combinations) -> 2
//
// Consistency checks name the module "Sectors" (ZARN_ASSERT); with checks
// off a call with an invalid hex or without a grid does nothing.  The grid
// is not part of saved games: the unit loader of a map builds it, the
// map's close frees it.  Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/hexpick.h"
#include "world/u_map.h"

namespace drawing {

using world::TRect;

inline constexpr std::int32_t kSectorWidth = world::sector_width;    // 56
inline constexpr std::int32_t kSectorHeight = world::sector_height;  // 48
inline constexpr std::int32_t kMaxChangedSectors = 40000;

struct tsectorhex {
  std::int16_t x = 0, y = 0;
};

struct tsector {
  std::int32_t owner_x = 0, owner_y = 0;  // column and row
  TRect rect;                             // map pixels, right and bottom outside
  std::vector<tsectorhex> hexlist;        // hexes whose screen rectangle overlaps rect
  bool hexchange = false;                 // a hex changed its fog since the last redraw
  bool fulldraw = false;                  // handed out with the sector; nothing sets it
  bool border = false;                    // a hex of the list is of type 4
  std::uint8_t fogstatus = 0;             // OR of the hexes' draw_fog (low seven bits used)
  bool in_changelist = false;
  std::int32_t hexs() const { return std::int32_t(hexlist.size()); }
};

// Fog mask of a ground rectangle: one byte a pixel, row by row; bit 1 draws
// the fog colour, bit 2 black, 0 the ground plainly.  The buffer only grows.
struct tfogmask {
  TRect rect;
  std::vector<std::uint8_t> data;
  std::size_t data_size() const { return data.size(); }
};

struct tchangedsector {
  std::int32_t x = 0, y = 0;  // column, row
};

namespace u_sectors {
extern std::vector<tsector> sectors;  // row by row, sec_dx a row; empty without a grid
extern std::int32_t sec_x, sec_y;     // map-pixel origin of the grid
extern std::int32_t sec_dx, sec_dy;   // columns, rows; -1 without a grid
extern const world::tmap* sec_map;    // the map the grid was built for
extern std::array<tchangedsector, kMaxChangedSectors + 1> changelist_visible;
extern std::int32_t changecount_visible;
// How many sectors the queue takes (kMaxChangedSectors; tests lower it).
extern std::int32_t changelist_capacity;
}  // namespace u_sectors

// ---- Life cycle ----

// sectors_close, then sectors_init.
void sectors_update();
// Builds the grid of the current map; checks that a map exists and no grid.
void sectors_init();
// Frees the grid; nothing without one.
void sectors_close();
bool sectors_ready();
// The grid exists and belongs to the current map: built for it and its
// hexes still carry their owners (a new map in the same place has none).
bool sectors_of_current_map();

// ---- Sectors ----

bool valid_sector(std::int32_t column, std::int32_t row);
// The record of a valid sector.
tsector& sector_at(std::int32_t column, std::int32_t row);
// The sector under a map point by truncating division; (0, 0) when that
// sector is not in the grid.
tchangedsector point2sector(std::int32_t x, std::int32_t y);

// ---- Fog ----

// Stores fog without bit 7 as the hex's draw_fog; with bit 7 the sectors
// showing the hex are queued for redraw first.
void sectors_set_zobrfog(std::int32_t x, std::int32_t y, std::uint8_t fog);
// The fog class of the hex's draw_fog (table above); 2 for an invalid hex.
std::int32_t sectors_get_zobrfog_old(std::int32_t x, std::int32_t y);
// The fog class of a draw_fog byte.
std::int32_t fog_class(std::uint8_t draw_fog);
// Marks the owner sector of the hex and its neighbours of sec_others.
void sectors_distribute_hex_change(std::int32_t x, std::int32_t y);
// fogstatus of the sector from its valid hexes; nothing for an invalid sector.
void sector_update_fogstatus(std::int32_t column, std::int32_t row);

// ---- Queries ----

// Takes the most recently queued sector: its rectangle, its refreshed fog
// bits (without bit 7) and full-draw flag; its flags cleared.  False when
// the queue is empty.
bool sectors_get_ground_to_draw(TRect& rect, std::uint8_t& fog, bool& fulldraw);
// The fog bits (without bit 7) of the sector under the point, (0, 0) off
// the grid; 4 without a grid.
std::uint8_t sectors_get_point_type(std::int32_t x, std::int32_t y);
// The OR of the refreshed fog bits of the sectors the rectangle touches,
// 16 added for a sector on the border ring; without bit 7.
std::uint8_t sectors_get_rect_type(const TRect& rect);
// Whether the point's sector, by truncating division, is in the grid.
bool is_point_in_any_sector(std::int32_t x, std::int32_t y);
// The hex under a map point: the world model's pick, one routine for the
// cursor, the drawing and the simulation.
using world::sectors_find_hex;

// The fog mask of a rectangle: every byte 2 (unexplored), then the fog of
// the node triangles under it stamped in (drawing/u_fogtri.h); checks a
// proper rectangle.
void sectors_createrectmask(const TRect& rect, tfogmask& mask);

}  // namespace drawing
