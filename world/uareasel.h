// Script areas (module UAreaSel).
//
// A mission names sets of hexes, each held as a rectangular byte mask over
// the hex map: the byte at (y - y0) * dx + (x - x0) is 1 when hex (x, y)
// belongs to the area.  A mask may reach past the map's edges; hexes off
// the map are skipped by every operation here.  The table holds at most 200
// areas, numbered by their place 1 to nareas; deleting one moves the later
// ones down a number.
//
// Drawing needs two things derived from an area: the minimap mark
// `area_mmap` on each hex of a shown area (the area marked last wins where
// shown areas overlap) and the screen rectangle `drawrect` enclosing its
// hexes on the map.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/u_map.h"
#include "world/udatstr_types.h"

namespace world {

struct tselection {
  std::int32_t x0 = 0, y0 = 0;       // first column and row
  std::int32_t dx = 0, dy = 0;       // width and height in hexes
  std::vector<std::uint8_t> data;    // dx * dy bytes, row by row; empty when dx or dy <= 0
};

struct tarea {
  std::string name;            // matched without regard to case
  std::int32_t color = 0;
  std::uint8_t index_minimap = 0;  // 0 not shown, 1..10 the row of area_mmap_colors
  bool visible = false;
  char shortcut = ' ';         // a blank for none, else '0'..'9'
  tselection* sel = nullptr;   // owned
  TRect drawrect = nilrect;    // the blank rectangle when no hex lies on the map
};

inline constexpr std::int32_t maxareas = 200;

extern parray<tarea*, 1, maxareas> areas;
extern std::int32_t nareas;
extern parray<std::int32_t, '0', '9'> area_shortcuts;  // area number per digit, 0 none
extern std::int32_t active_area;
extern std::int32_t areanamenumber;

// Per minimap index 1..10: the minimap tint (0 none), the symbol picture
// drawn on the area's hexes (0 none), and 1 when only its border hexes get
// the symbol.
struct tareammapcolor {
  std::int32_t tint, symbol, border_only;
};
inline constexpr std::array<tareammapcolor, 11> area_mmap_colors = {{
    {0, 0, 0},  // unused
    {255, 1, 1}, {0, 1, 0}, {0, 2, 1}, {0, 2, 0}, {0, 3, 1},
    {0, 3, 0},   {0, 4, 1}, {0, 4, 0}, {0, 5, 1}, {0, 5, 0},
}};

// A mask of dx by dy hexes at (x0, y0), all bytes 0; no bytes when dx or
// dy is not above 0.
tselection* create_selection(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy);
// Frees the mask and sets the reference to nullptr.
void dispose_selection(tselection*& sel);
// Whether hex (x, y) belongs to the mask.
bool in_selection(const tselection& sel, std::int32_t x, std::int32_t y);

// Appends a new area with the given name and mask (taken over) and returns
// its number: not visible, no shortcut, not shown, drawrect (0, 0, -1, -1).
// A full table (200 areas) raises an error and takes nothing over.
std::int32_t add_area(const std::string& name, tselection* sel);

// Marks the area's hexes on the minimap with its index; with `full` also
// when the index is 0 (which clears the marks).  A number that names no
// area does nothing.
void actualize_area_mmap(std::int32_t n, bool full);
void actualize_area_mmaps();
// The screen rectangle around the area's hexes on the map.
void update_area_rect(std::int32_t n);
// Deletes area n and closes the gap; 0 (or a number past nareas) does
// nothing.  The shortcuts are renumbered.
void delete_area(std::int32_t n);
// Deletes every area, the last first.
void delete_areas();

}  // namespace world
