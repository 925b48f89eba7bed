#include "script/velmfce_tasks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/globaldec.h"
#include "script/velmfce_orders.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upower.h"
#include "world/uview.h"

namespace script {

using world::TKQUnit;
using world::unit_by_number;

namespace {

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_side(std::int32_t side) { return side >= 0 && side <= 8; }
std::size_t fog_side(std::int32_t side) {
  const std::int32_t s = world::side_fog[side];
  return std::size_t(is_side(s) ? s : side);
}

// An area with a selection of at least one hex, or nullptr.
const world::tselection* area_selection(std::int32_t area) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return nullptr;
  const world::tselection* s = world::areas[area]->sel;
  return s != nullptr && s->dx > 0 && s->dy > 0 ? s : nullptr;
}

// Every hex of the selection on the map with bit 0 set, row by row.
template <class F>
void walk_selection(const world::tselection& s, F&& f) {
  for (std::int32_t j = 0; j < s.dy; ++j)
    for (std::int32_t k = 0; k < s.dx; ++k) {
      const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
      const std::int32_t x = s.x0 + k, y = s.y0 + j;
      if (at < s.data.size() && (s.data[at] & 1) != 0 && world::valid_hex(x, y)) f(x, y);
    }
}

bool in_area(const world::tselection& s, std::int32_t x, std::int32_t y) {
  const std::int32_t k = x - s.x0, j = y - s.y0;
  if (k < 0 || k >= s.dx || j < 0 || j >= s.dy) return false;
  const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
  return at < s.data.size() && (s.data[at] & 1) != 0;
}

// ---- Task lists ---------------------------------------------------------------------

void GetTaskList(tvalue& r, std::int32_t unit) {
  empty_list(r);
  const TKQUnit* u = unit_by_number(unit);
  if (u == nullptr) return;
  tlist* cursor = nullptr;
  for (const simulation::tukol* t = u->ukol; t != nullptr; t = t->dalsi) {
    tvalue item;
    empty_list(item);
    tlist* c = nullptr;
    tvalue kind;
    set_string(kind, strtomystr(std::string(1, t->druh)));
    add_item_at_end(item, c, kind);
    finalize_var(kind);
    for (const std::int32_t v : {t->cilxs, t->cilys, t->cilobj != nullptr ? std::int32_t(t->cilobj->cislo) : 0,
                                 t->param1, t->param2, t->patrol ? 1 : 0})
      add_int_at_end(item, c, v);
    add_item_at_end(r, cursor, item);
    finalize_var(item);
  }
}

// The items as the list value add_tasks reads; the chain stays the caller's.
bool add_task_items(std::int32_t unit, const tlist* items) {
  tvalue list;
  list.typ = vk_list;
  list.listcount = plist_length(items);
  list.listval = const_cast<tlist*>(items);
  return add_tasks(unit, list);
}

void SetTaskList(tvalue& r, std::int32_t unit, const tlist* items, bool clear) {
  TKQUnit* u = unit_by_number(unit);
  if (u == nullptr) return set_bool(r, false);
  if (clear) simulation::destroy_unit_tasks(u);
  const bool whole = add_task_items(unit, items);
  if (!whole && foundation::UseEditor)
    runtime_error(akt_thread, clear ? "SetTaskList: list format error." : "AddTaskList: list format error.");
  set_bool(r, whole);
}

void CopyTasks(tvalue& r, std::int32_t destination, std::int32_t source, bool clear) {
  TKQUnit* to = unit_by_number(destination);
  TKQUnit* from = unit_by_number(source);
  if (to == nullptr || from == nullptr || from->ukol == nullptr) return set_bool(r, false);
  // Cleared first, a unit copied onto itself would lose its list.
  if (!(clear && to == from)) simulation::Copy_tasks(from, to, clear);
  set_bool(r, true);
}

// ---- Hexes --------------------------------------------------------------------------

std::int32_t HexInfo(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return 0;
  const world::thex& h = world::hexes[y][x];
  if (const TKQUnit* u = h.jedn) return u->cislo;
  return h.prek != nullptr ? -1 : 0;
}

std::int32_t GetUnitNumber(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return 0;
  const TKQUnit* u = world::hexes[y][x].jedn;
  return u != nullptr && u->placed ? u->cislo : 0;
}

void FindNearestPoint(tvalue& r, const tlist* points, std::int32_t x, std::int32_t y) {
  empty_list(r);
  bool found = false;
  std::int32_t bx = 0, by = 0, best = 0;
  for (const tlist* n = points; n != nullptr && n->next != nullptr; n = n->next->next) {
    const std::int32_t px = to_int(n->value), py = to_int(n->next->value);
    const std::int32_t d = world::vzdalenost(px, py, x, y);
    if (!found || d < best) {
      found = true;
      best = d;
      bx = px;
      by = py;
    }
  }
  if (!found) return;
  tlist* c = nullptr;
  add_int_at_end(r, c, bx);
  add_int_at_end(r, c, by);
}

// ---- Areas --------------------------------------------------------------------------

void SetAreaMapShow(std::int32_t area, std::int32_t index) {
  // The index picks a row of the minimap colours: 0 (not shown) to 10.
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr || index < 0 || index > 10) return;
  world::areas[area]->index_minimap = std::uint8_t(index);
  world::actualize_area_mmap(area, true);
}

// An origin beyond this is held at it: the area lies wholly off the map
// either way, and the area's columns and rows and their offsets from any
// hex of the map stay in the integer range.
constexpr std::int32_t kFarAreaOrigin = 1 << 30;

void MoveAreaXY(std::int32_t area, std::int32_t x, std::int32_t y) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr || world::areas[area]->sel == nullptr) return;
  world::areas[area]->sel->x0 = std::clamp(x, -kFarAreaOrigin, kFarAreaOrigin);
  world::areas[area]->sel->y0 = std::clamp(y, -kFarAreaOrigin, kFarAreaOrigin);
  world::update_area_rect(area);
}

void GetListOfCratesInArea(tvalue& r, std::int32_t area) {
  empty_list(r);
  const world::tselection* s = area_selection(area);
  if (s == nullptr) return;
  tlist* c = nullptr;
  walk_selection(*s, [&](std::int32_t x, std::int32_t y) {
    const TKQUnit* u = world::hexes[y][x].jedn;
    if (u == nullptr || u->FTyp != world::typ_unit || u->stav2 > simulation::tick) return;
    add_int_at_end(r, c, x);
    add_int_at_end(r, c, y);
  });
}

bool is_deposit(const world::tspec& m) { return m.typ == world::spec_oil || m.typ == world::spec_dodireza; }

void GetListOfResourcesInArea(tvalue& r, std::int32_t area) {
  empty_list(r);
  const world::tselection* s = area_selection(area);
  if (s == nullptr) return;
  // The markers of the area in walking order: by row, by column, by table order.
  std::vector<std::int32_t> found;
  for (std::int32_t j = 1; j <= std::min(world::nspecs, world::maxspecs); ++j) {
    const world::tspec& m = world::specs[j];
    if (is_deposit(m) && world::valid_hex(m.hx, m.hy) && in_area(*s, m.hx, m.hy)) found.push_back(j);
  }
  std::stable_sort(found.begin(), found.end(), [](std::int32_t a, std::int32_t b) {
    const world::tspec &p = world::specs[a], &q = world::specs[b];
    return p.hy != q.hy ? p.hy < q.hy : p.hx < q.hx;
  });
  tlist* c = nullptr;
  for (const std::int32_t j : found) {
    add_int_at_end(r, c, world::specs[j].hx);
    add_int_at_end(r, c, world::specs[j].hy);
    add_int_at_end(r, c, world::specs[j].typ);
  }
}

// The first marker entry on the hex, or nullptr.
world::tspec* marker_at(std::int32_t x, std::int32_t y) {
  for (std::int32_t j = 1; j <= std::min(world::nspecs, world::maxspecs); ++j)
    if (world::specs[j].hx == x && world::specs[j].hy == y) return &world::specs[j];
  return nullptr;
}

std::int32_t SeeGreyArea(std::int32_t side, std::int32_t area) {
  const world::tselection* s = area_selection(area);
  if (s == nullptr || !is_side(side)) return 0;
  const std::size_t f = fog_side(side);
  std::int32_t count = 0;
  walk_selection(*s, [&](std::int32_t x, std::int32_t y) {
    if (world::hexes[y][x].jakvidet[f] > 0 || world::view().sectors_get_zobrfog_old(x, y) != 2) ++count;
  });
  return count;
}

}  // namespace

void register_tasks_builtins() {
  enter("GetTaskList", [](tvalue& r, tvelm_args& a) { GetTaskList(r, a.i[0]); });
  enter("SetTaskList", [](tvalue& r, tvelm_args& a) { SetTaskList(r, a.i[0], a.l[1], true); });
  enter("AddTaskList", [](tvalue& r, tvelm_args& a) { SetTaskList(r, a.i[0], a.l[1], false); });
  enter("CopyTasks", [](tvalue& r, tvelm_args& a) { CopyTasks(r, a.i[0], a.i[1], true); });
  enter("AddCopyTasks", [](tvalue& r, tvelm_args& a) { CopyTasks(r, a.i[0], a.i[1], false); });
  enter("GetUnitActivity", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_int(r, u != nullptr && u->placed ? std::int32_t(u->activity) : 0);
  });
  enter("HexInfo", [](tvalue& r, tvelm_args& a) { set_int(r, HexInfo(a.i[0], a.i[1])); });
  enter("GetUnitNumber", [](tvalue& r, tvelm_args& a) { set_int(r, GetUnitNumber(a.i[0], a.i[1])); });
  enter("FindNearestPoint", [](tvalue& r, tvelm_args& a) { FindNearestPoint(r, a.l[0], a.i[1], a.i[2]); });
  enter("SetAreaMapShow", [](tvalue&, tvelm_args& a) { SetAreaMapShow(a.i[0], a.i[1]); });
  enter("MoveAreaXY", [](tvalue&, tvelm_args& a) { MoveAreaXY(a.i[0], a.i[1], a.i[2]); });
  enter("GetListOfCratesInArea", [](tvalue& r, tvelm_args& a) { GetListOfCratesInArea(r, a.i[0]); });
  enter("GetListOfResourcesInArea", [](tvalue& r, tvelm_args& a) { GetListOfResourcesInArea(r, a.i[0]); });
  enter("GetResourceVisibility", [](tvalue& r, tvelm_args& a) {
    const world::tspec* m = world::valid_hex(a.i[0], a.i[1]) ? marker_at(a.i[0], a.i[1]) : nullptr;
    set_bool(r, m != nullptr && is_side(a.i[2]) && m->videt[fog_side(a.i[2])]);
  });
  enter("SetResourceVisibility", [](tvalue& r, tvelm_args& a) {
    world::tspec* m = world::valid_hex(a.i[0], a.i[1]) ? marker_at(a.i[0], a.i[1]) : nullptr;
    if (m == nullptr || !is_side(a.i[2])) return set_bool(r, false);
    m->videt[fog_side(a.i[2])] = true;
    set_bool(r, true);
  });
  enter("SeeGreyArea", [](tvalue& r, tvelm_args& a) { set_int(r, SeeGreyArea(a.i[0], a.i[1])); });
}

}  // namespace script
