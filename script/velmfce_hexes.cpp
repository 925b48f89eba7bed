/*
 * Answers script questions about hexes, areas and building shapes, and acts on what stands inside
 * an area: mines, units and their health, plus the creation of a stocked depot. Area routines
 * resolve the area number to its selection and test hexes through cell_in_area, whose pointer also
 * lets a shape be cut out of the mask. Unit routines run the script's filter first, copy the
 * resulting numbers and look each unit up again when its turn comes, because their own actions may
 * change the world. Shapes are enlarged first, then turned, then used as offsets from an anchor
 * hex.
 */
#include "script/velmfce_hexes.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "script/uservices.h"
#include "script/velmfce_create.h"
#include "script/velmfce_mines.h"
#include "script/velmfce_units.h"
#include "script/velmfce_unitmisc.h"
#include "script/velmfilter.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace script {

using world::TKQUnit;
using world::unit_by_number;

namespace {

// Bound on the points of an enlarged shape, so that a huge size from a script cannot grow it
// without end.
constexpr std::size_t kMaxShapePoints = 65535;
// Rings of a mine's surroundings that can still reach the map.
constexpr std::int32_t kMaxMineRings = 1000;
constexpr std::int32_t kMineTries = 100;      // candidate hexes a pass draws
constexpr std::int32_t kExitDraws = 1000;     // exit hexes drawn for one unit
constexpr std::int32_t kCrowdedScore = 10000;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_side(std::int32_t side) { return side >= 0 && side <= 8; }

// The result is not const because RemoveBuildingShapeFromArea writes into the mask. nullptr stands
// for an unknown area, a missing selection or an empty box.
world::tselection* area_selection(std::int32_t area) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return nullptr;
  world::tselection* s = world::areas[area]->sel;
  return s != nullptr && s->dx > 0 && s->dy > 0 ? s : nullptr;
}

// The mask byte of an area's hex: on the map, inside the rectangle, bit 0
// set (FindCoordsInArea); nullptr otherwise.
std::uint8_t* cell_in_area(world::tselection& s, std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return nullptr;
  // Hexes off the map are already gone here, so x and y are small. With x0 = 4, y0 = 7 and dx = 3,
  // hex (5, 9) gives k = 1, j = 2 and byte 2 * 3 + 1 = 7.
  const std::int32_t k = x - s.x0, j = y - s.y0;
  if (k < 0 || k >= s.dx || j < 0 || j >= s.dy) return nullptr;
  const std::size_t at = std::size_t(j) * std::size_t(s.dx) + std::size_t(k);
  return at < s.data.size() && (s.data[at] & 1) != 0 ? &s.data[at] : nullptr;
}

// Upper end for loops over specs, which run from 1; the cap keeps them inside the table whatever
// nspecs holds.
std::int32_t live_specs() { return std::min(world::nspecs, world::maxspecs); }

// A unit of a filter's list that the area built-ins act on: it exists, is
// placed and is not a person inside a building or vehicle.
TKQUnit* standing_unit(std::int32_t n) {
  // The lookup is repeated for each number because a unit may have vanished since the filter ran.
  TKQUnit* u = unit_by_number(n);
  if (u == nullptr || !u->placed) return nullptr;
  if (const world::TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) return nullptr;
  return u;
}

// The numbers of a filter's result, copied out so that the world may change
// while they are visited.
std::vector<std::int32_t> numbers(tvalue& list) {
  // Consumes the list: it is finalized here and must not be used by the caller afterwards. A value
  // that is not a list gives no numbers.
  std::vector<std::int32_t> out;
  for (const tlist* n = list.typ == vk_list ? list.listval : nullptr; n != nullptr; n = n->next)
    out.push_back(to_int(n->value));
  finalize_var(list);
  return out;
}
std::vector<std::int32_t> units_in_area(std::int32_t area, const tlist* filter) {
  tvalue list;
  FilterUnitsInArea(list, area, filter);
  return numbers(list);
}
std::vector<std::int32_t> all_units(const tlist* filter) {
  tvalue list;
  FilterAllUnits(list, filter);
  return numbers(list);
}


// ---- Hexes --------------------------------------------------------------------------

std::int32_t ValidHex(std::int32_t x, std::int32_t y) {
  // 0 is off the map, 1 on its border and 2 inside it, so a script can accept border hexes with >
  // 0 or refuse them with = 2.
  if (world::invalid_hex(x, y)) return 0;
  return world::invalid_or_bordering_hex(x, y) ? 1 : 2;
}

void GetHexInfo(tvalue& r, std::int32_t x, std::int32_t y) {
  empty_list(r);
  tlist* c = nullptr;
  tvalue outside;
  // The first item is true for a hex off the map, and then it is the only one. A script has to
  // test it before reading the five values that follow for a valid hex.
  set_bool(outside, world::invalid_hex(x, y));
  add_item_at_end(r, c, outside);
  if (world::invalid_hex(x, y)) return;
  const world::thex& h = world::hexes[y][x];
  for (const std::int32_t v : {std::int32_t(h.vyska2), std::int32_t(h.svah), std::int32_t(h.hladina),
                               std::int32_t(h.typ), std::int32_t(h.teren)})
    add_int_at_end(r, c, v);
}

// ---- Areas --------------------------------------------------------------------------

void AreaToList(tvalue& r, std::int32_t area, std::int32_t type) {
  empty_list(r);
  // An unknown area gives an empty list, while a known one gives two inner lists even when no hex
  // matches.
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return;
  tvalue xs, ys;
  empty_list(xs);
  empty_list(ys);
  tlist *cx = nullptr, *cy = nullptr;
  // Both lists grow together, so the n-th x belongs to the n-th y: hexes (3, 4) and (5, 4) give
  // [[3, 5], [4, 4]].
  const auto add = [&](std::int32_t x, std::int32_t y) {
    add_int_at_end(xs, cx, x);
    add_int_at_end(ys, cy, y);
  };
  if (world::tselection* s = area_selection(area)) {
    // Type 0 lists the marked hexes row by row. Type 1 lists the positions of the specs entries
    // that lie on marked hexes, so a hex with two entries appears twice. Other types leave both
    // lists empty.
    if (type == 0) {
      for (std::int32_t y = s->y0; y < s->y0 + s->dy; ++y)
        for (std::int32_t x = s->x0; x < s->x0 + s->dx; ++x)
          if (cell_in_area(*s, x, y) != nullptr) add(x, y);
    } else if (type == 1) {
      for (std::int32_t j = 1; j <= live_specs(); ++j)
        if (cell_in_area(*s, world::specs[j].hx, world::specs[j].hy) != nullptr) add(world::specs[j].hx, world::specs[j].hy);
    }
  }
  tlist* c = nullptr;
  add_item_at_end(r, c, xs);
  add_item_at_end(r, c, ys);
  finalize_var(xs);
  finalize_var(ys);
}

// ---- Building shapes ----------------------------------------------------------------

const world::thexshape* building_shape(std::int32_t type) {
  // The number comes from a script and is checked before the definition is looked up. The shape
  // returned belongs to the definition table and is only read; turned_shape works on a copy.
  if (type < 1 || type > world::maxbuildings) return nullptr;
  const world::tdefbuilding* d = world::building_def(type);
  return d != nullptr ? &d->shape : nullptr;
}

// The shape of the type, enlarged by `size` rings when `enlarge`, turned to
// the direction; false for an unknown type or direction.
bool turned_shape(std::int32_t type, std::int32_t direction, bool enlarge, std::int32_t size,
                  std::vector<world::tshortpoint>& out) {
  const world::thexshape* base = building_shape(type);
  if (base == nullptr || direction < 0 || direction > 5) return false;
  world::thexshape grown;
  // The enlargement works on the unturned shape and the direction is applied to the result. The
  // count has to be set along with the points, since it tells how many of them are valid.
  if (enlarge) {
    grown.points = IncreaseShape(*base, size);
    grown.count = std::int32_t(grown.points.size());
  } else {
    grown = *base;
  }
  // create_shape hands over a new shape, which has to be destroyed here once its points are
  // copied. Only the first shape_points entries are taken, as the vector may be longer.
  world::thexshape* turned = world::create_shape(grown, direction);
  out.assign(turned->points.begin(), turned->points.begin() + world::shape_points(*turned));
  world::destroy_shape(turned);
  return true;
}

void GetBuildingShape(tvalue& r, std::int32_t type, std::int32_t direction, bool enlarge, std::int32_t size) {
  std::vector<world::tshortpoint> points;
  // For an unknown type or direction r is left as it came in. Otherwise the list holds [x, y]
  // pairs relative to the anchor, not map positions.
  if (!turned_shape(type, direction, enlarge, size, points)) return;
  empty_list(r);
  tlist* c = nullptr;
  for (const world::tshortpoint p : points) add_pair_at_end(r, c, p.x, p.y);
}

void RemoveBuildingShapeFromArea(std::int32_t type, std::int32_t direction, std::int32_t size, std::int32_t x,
                                 std::int32_t y, std::int32_t area) {
  world::tselection* s = area_selection(area);
  std::vector<world::tshortpoint> points;
  // A size of 0 or less takes the plain shape. The enlarging step itself would grow it by at least
  // one ring.
  if (s == nullptr || !turned_shape(type, direction, size > 0, size, points)) return;
  // The point is an offset from the anchor: (1, 1) with the anchor at (20, 30) clears hex (21,
  // 31). The whole mask byte is cleared in place, so every later use of the area sees the hex as
  // unmarked. Points off the map or outside the area are passed over.
  for (const world::tshortpoint p : points)
    if (std::uint8_t* cell = cell_in_area(*s, x + p.x, y + p.y)) *cell = 0;
}

// ---- Units near a unit --------------------------------------------------------------

void GetUnitsNearUnit(tvalue& r, const tlist* filter, std::int32_t unit, std::int32_t range) {
  // The centre only has to exist; if it does not, the result is an empty list. The centre itself
  // is left out even when the filter names it, and a unit exactly at the given range counts as
  // near.
  const TKQUnit* centre = unit_by_number(unit);
  std::vector<std::int32_t> near;
  if (centre != nullptr)
    for (const std::int32_t n : all_units(filter)) {
      const TKQUnit* u = n != unit ? standing_unit(n) : nullptr;
      if (u != nullptr && world::vzdalenost(u->xs, u->ys, centre->xs, centre->ys) <= range) near.push_back(n);
    }
  empty_list(r);
  tlist* c = nullptr;
  for (const std::int32_t n : near) add_int_at_end(r, c, n);
}

// ---- Mines in areas -----------------------------------------------------------------

std::int32_t mine_score(std::int32_t x, std::int32_t y, std::int32_t distance) {
  std::int32_t score = 0;
  for (std::int32_t d = 1; d <= std::min(distance, kMaxMineRings) && score < kCrowdedScore; ++d)
    world::for_each_ring_hex(x, y, d, [&](std::int32_t hx, std::int32_t hy) {
      if (world::valid_hex(hx, hy) && !impl_MineAtPos(hx, hy)) score += 120 / d;
    });
  return score;
}

void PlaceMinesToArea(std::int32_t area, std::int32_t count, std::int32_t distance, std::int32_t side,
                      std::int32_t kind) {
  if (count <= 0 || area_selection(area) == nullptr || !is_side(side)) return;
  // Each pass is one attempt. A pass that finds no suitable hex is not made up for, so count is an
  // upper limit on the mines laid.
  for (std::int32_t pass = 0; pass < count; ++pass) {
    bool found = false;
    std::int32_t x = -1, y = -1;
    for (std::int32_t t = 0; t < kMineTries && !found; ++t) {
      select_random_hex_in_area(area, x, y);
      found = !world::invalid_or_bordering_hex(x, y);
    }
    if (!found || impl_MineAtPos(x, y) || mine_score(x, y, distance) >= kCrowdedScore) continue;
    // A full table refuses every later pass the same way: one report.
    const bool full = world::nspecs >= world::maxspecs;
    impl_PlaceMine(x, y, side, kind);
    if (full) return;
  }
}

void CheckMinesInArea(std::int32_t area, const tlist* filter) {
  // The unit numbers are collected before any mine goes off. An explosion may remove units still
  // to be visited, which the fresh lookup in standing_unit then skips.
  for (const std::int32_t n : units_in_area(area, filter)) {
    const TKQUnit* u = standing_unit(n);
    if (u == nullptr || world::invalid_hex(u->xs, u->ys)) continue;
    // -1 means no mine, since sides start at 0. Only entries with a negative typ count, and if
    // several lie on the hex, the last one in the table decides.
    std::int32_t miner = -1;
    for (std::int32_t j = 1; j <= live_specs(); ++j)
      if (world::specs[j].hx == u->xs && world::specs[j].hy == u->ys && world::specs[j].typ < 0) miner = world::specs[j].miner;
    // A unit does not set off a mine laid by its own side.
    if (miner >= 0 && miner != u->strana) impl_LaunchMineAtPos(u->xs, u->ys, miner);
  }
}

void CheckBuildUpArea(std::int32_t area, std::int32_t exitarea, const tlist* filter) {
  // Moves each standing unit of the filter out of the area to a randomly drawn hex of the exit
  // area.
  for (const std::int32_t n : units_in_area(area, filter)) {
    TKQUnit* u = standing_unit(n);
    if (u == nullptr) continue;
    // An exit area without a free hex on the map leaves the unit where it is.
    for (std::int32_t t = 0; t < kExitDraws; ++t) {
      std::int32_t x = -1, y = -1;
      select_random_hex_in_area(exitarea, x, y);
      // Both values still at -1 mean that the picker delivered no hex; further draws are
      // pointless, so the unit's search ends at once.
      if (x == -1 && y == -1) break;
      // Another hex is drawn when this one is off the map or taken. Occupancy is read at each
      // draw, after the units before this one have been moved.
      if (world::invalid_hex(x, y) || world::hexes[y][x].jedn != nullptr) continue;
      impl_TeleportUnit(n, x, y, 10, true);
      break;
    }
  }
}

// ---- Healing and the depot ----------------------------------------------------------

// Never below 0 and at most half the 32-bit range: a health past either end
// would leave the damage, repair and smoke rules no room to count with it.
void regenerate(const std::vector<std::int32_t>& units, std::int32_t hp) {
  // hp may be negative and then takes health away. The sum is formed in 64 bits before clamping,
  // so it cannot overflow: health 30 with hp -50 ends at 0, and health 2000000000 with hp 5 ends
  // at 1073741823. Units that are not placed or sit inside another are changed as well, because
  // standing_unit is not asked.
  constexpr std::int64_t kMostHealth = INT32_MAX / 2;
  for (const std::int32_t n : units)
    if (TKQUnit* u = unit_by_number(n))
      u->health = std::int32_t(std::clamp<std::int64_t>(std::int64_t{u->health} + hp, 0, kMostHealth));
}

std::int32_t CreateDepot(std::int32_t x, std::int32_t y, std::int32_t dir, const std::string& bname, std::int32_t cans,
                         std::int32_t oil, std::int32_t veverovo) {
  // VELMbc is shared state: the type must be set before the call that creates the building, and it
  // stays a depot afterwards. The record's other fields are not touched here.
  VELMbc.ntyp = world::b_depot;
  const std::int32_t n = CreateAndPlaceBuildingXYD(x, y, dir);
  world::TKQBuilding* b = world::as_building(unit_by_number(n));
  // The number is passed back unchanged when it names no building, so the script sees whatever the
  // creation answered.
  if (b == nullptr) return n;
  b->bname = bname;  // cut to 20 characters
  // A depot that could not be placed keeps its name but gets no stock. Its number is returned all
  // the same.
  if (!b->placed) return n;
  if (world::tpool* p = world::base_pool(b->base)) {
    p->mats[1] = cans;
    p->mats[2] = oil;
    p->mats[3] = veverovo;
  }
  return n;
}

}  // namespace

// Grows a shape ring by ring: each round puts every point and its listed neighbours into a new
// set. The shape passed in stays unchanged.
std::vector<world::tshortpoint> IncreaseShape(const world::thexshape& shape, std::int32_t size) {
  std::vector<world::tshortpoint> ring(shape.points.begin(), shape.points.begin() + world::shape_points(shape));
  static constexpr std::int16_t kAround[7][2] = {{0, 0}, {-1, 1}, {1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {0, 1}};
  // At least one round is run, so size 0 gives the same result as size 1. Growth stops early once
  // the point limit is reached.
  for (std::int32_t k = 0; k < std::max(size, 1) && ring.size() < kMaxShapePoints; ++k) {
    std::vector<world::tshortpoint> next;
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (const world::tshortpoint p : ring)
      for (const auto& o : kAround) {
        const world::tshortpoint q{std::int16_t(p.x + o[0]), std::int16_t(p.y + o[1])};
        // A neighbour shared by two points is kept only once; without this the list would multiply
        // with every round. The order is that of first discovery.
        if (next.size() < kMaxShapePoints && seen.insert({q.x, q.y}).second) next.push_back(q);
      }
    ring = std::move(next);
  }
  return ring;
}

// Slot numbers follow the argument's position in the script call, whatever its type, so
// GetUnitsNearUnit reads l[0] and then i[1].
void register_hexes_builtins() {
  enter("ValidHex", [](tvalue& r, tvelm_args& a) { set_int(r, ValidHex(a.i[0], a.i[1])); });
  enter("GetHexInfo", [](tvalue& r, tvelm_args& a) { GetHexInfo(r, a.i[0], a.i[1]); });
  enter("AreaToList", [](tvalue& r, tvelm_args& a) { AreaToList(r, a.i[0], a.i[1]); });
  enter("GetBuildingShape", [](tvalue& r, tvelm_args& a) { GetBuildingShape(r, a.i[0], a.i[1], false, 0); });
  enter("GetBuildingShape_Enlarge",
        [](tvalue& r, tvelm_args& a) { GetBuildingShape(r, a.i[0], a.i[1], true, a.i[2]); });
  enter("RemoveBuildingShapeFromArea", [](tvalue&, tvelm_args& a) {
    RemoveBuildingShapeFromArea(a.i[0], a.i[1], a.i[2], a.i[3], a.i[4], a.i[5]);
  });
  enter("GetUnitsNearUnit", [](tvalue& r, tvelm_args& a) { GetUnitsNearUnit(r, a.l[0], a.i[1], a.i[2]); });
  // The answers of this routine and the two checks below are constants (0, 1 and false) and tell
  // nothing about what was done.
  enter("PlaceMinesToArea", [](tvalue& r, tvelm_args& a) {
    PlaceMinesToArea(a.i[0], a.i[1], a.i[2], a.i[3], a.i[4]);
    set_int(r, 0);
  });
  enter("CheckMinesInArea", [](tvalue& r, tvelm_args& a) {
    CheckMinesInArea(a.i[0], a.l[1]);
    set_int(r, 1);
  });
  enter("CheckBuildUpArea", [](tvalue& r, tvelm_args& a) {
    CheckBuildUpArea(a.i[0], a.i[1], a.l[2]);
    set_bool(r, false);
  });
  // The amount of health comes first in the script call and the area second, so the slots are
  // swapped on the way in.
  enter("RegenerateArea", [](tvalue&, tvelm_args& a) { regenerate(units_in_area(a.i[1], a.l[2]), a.i[0]); });
  enter("RegenerateUnits", [](tvalue&, tvelm_args& a) { regenerate(all_units(a.l[1]), a.i[0]); });
  enter("CreateDepot", [](tvalue& r, tvelm_args& a) {
    set_int(r, CreateDepot(a.i[0], a.i[1], a.i[2], a.s[3], a.i[4], a.i[5], a.i[6]));
  });
}

}  // namespace script
