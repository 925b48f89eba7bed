/*
 * Keeps the script areas of a mission and derives from them what the map and minimap show. Areas
 * fill slots 1 to nareas of one shared table without gaps, so a number held elsewhere goes stale
 * once an earlier area is deleted. The table owns the records and each record owns its mask.
 * Deletion rebuilds the digit shortcuts from the shortcut characters kept in the records.
 */
#include "world/uareasel.h"

#include <string>

#include "foundation/exception.h"

namespace world {

parray<tarea*, 1, maxareas> areas;
std::int32_t nareas = 0;
parray<std::int32_t, '0', '9'> area_shortcuts;
std::int32_t active_area = 0;
std::int32_t areanamenumber = 0;

namespace {

constexpr const char* kModule = "UAreaSel";

tarea* area(std::int32_t n) {
  return n >= 1 && n <= nareas ? areas[n] : nullptr;
}

// The index runs row by row: with dx 5, column 2 of row 3 is byte 3 * 5 + 2 = 17. The size test
// makes an empty mask read as 0.
std::uint8_t mask_byte(const tselection& s, std::int32_t j, std::int32_t k) {
  const std::size_t i = std::size_t(k) * std::size_t(s.dx) + std::size_t(j);
  return i < s.data.size() ? s.data[i] : 0;
}

}  // namespace

tselection* create_selection(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy) {
  auto* s = new tselection{x0, y0, dx, dy, {}};
  if (dx > 0 && dy > 0) s->data.assign(std::size_t(dx) * std::size_t(dy), 0);
  return s;
}

void dispose_selection(tselection*& sel) {
  delete sel;
  sel = nullptr;
}

bool in_selection(const tselection& s, std::int32_t x, std::int32_t y) {
  if (x < s.x0 || y < s.y0 || x - s.x0 >= s.dx || y - s.y0 >= s.dy) return false;
  return mask_byte(s, x - s.x0, y - s.y0) != 0;
}

std::int32_t add_area(const std::string& name, tselection* sel) {
  if (nareas >= maxareas)
    throw foundation::Exception("Too many areas: a mission holds at most " + std::to_string(maxareas) +
                                " areas (area \"" + name + "\")");
  auto* a = new tarea;
  a->name = name;
  a->sel = sel;
  areas[++nareas] = a;
  return nareas;
}

void actualize_area_mmap(std::int32_t n, bool full) {
  const tarea* a = area(n);
  if (a == nullptr || a->sel == nullptr) return;
  if (a->index_minimap == 0 && !full) return;
  const tselection& s = *a->sel;
  for (std::int32_t j = 0; j < s.dx; ++j)
    for (std::int32_t k = 0; k < s.dy; ++k) {
      if ((mask_byte(s, j, k) & 1) == 0) continue;
      const std::int32_t x = s.x0 + j, y = s.y0 + k;
      if (invalid_hex(x, y)) continue;
      hexes[y][x].area_mmap = a->index_minimap;
    }
}

void actualize_area_mmaps() {
  // Ascending order lets the higher number overwrite the mark where two shown areas overlap.
  for (std::int32_t n = 1; n <= nareas; ++n) actualize_area_mmap(n, false);
}

void update_area_rect(std::int32_t n) {
  tarea* a = area(n);
  if (a == nullptr) return;
  if (a->sel == nullptr) {
    consistency_failure("jak mam kurva updatovat areu kdyz ma areas[x].sel=nil!!!???", kModule,
                        __LINE__);
    return;
  }
  const tselection& s = *a->sel;
  a->drawrect = blankrect;
  for (std::int32_t y = s.y0; y < s.y0 + s.dy; ++y)
    for (std::int32_t x = s.x0; x < s.x0 + s.dx; ++x)
      if (valid_hex(x, y) && mask_byte(s, x - s.x0, y - s.y0) != 0)
        a->drawrect = joinrects(a->drawrect, hex2rect2(x, y));
}

void delete_area(std::int32_t n) {
  tarea* a = area(n);
  if (a == nullptr) return;
  dispose_selection(a->sel);
  delete a;
  --nareas;
  area_shortcuts.fill(0);
  // nareas is already one lower here, so i + 1 still reaches the old last slot: deleting area 2 of
  // 4 moves 3 and 4 down, and slot 4 is then emptied.
  for (std::int32_t i = n; i <= nareas; ++i) areas[i] = areas[i + 1];
  areas[nareas + 1] = nullptr;
  for (std::int32_t i = 1; i <= nareas; ++i) {
    const char c = areas[i]->shortcut;
    // If two areas carry the same digit, the higher number keeps it.
    if (c >= '0' && c <= '9') area_shortcuts[c] = i;
  }
}

void delete_areas() {
  while (nareas > 0) delete_area(nareas);
}

}  // namespace world
