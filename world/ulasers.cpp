/*
 * Keeps two per-hex values in step with the units: LasersCount, the beams crossing a hex, and
 * TimeShifting, the summed field levels. A beam's path is stored once, in a slot of the
 * lower-numbered unit of the pair, and every link or unlink walks that path to move the counters.
 * Beam lookups read the counters first and search the stored paths only where a counter is above
 * zero. Fields are added around a unit and LapserPlaced remembers the spot, so that they can later
 * be subtracted there. Removal recomputes reach and intensity, so it must see the same weapon and
 * upgrade value as the placing did.
 */
#include "world/ulasers.h"

#include <limits>

#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/uview.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace world {

namespace {

constexpr std::int32_t shape_vehicle3 = 4;  // standard shapes of large vehicles
// Unlike the shape for size 3, this one is turned to the vehicle's facing before its hexes are
// tested.
constexpr std::int32_t shape_vehicle4 = 5;
// No two hexes of a map lie farther apart than this (520 columns plus 399
// rows), so no ring beyond it touches the map.
constexpr std::int32_t max_ring = kHexRowWidth + kHexRows;


// Capping the count keeps loops over jednotky within the array; entries up to it may still be
// null.
std::int32_t last_unit() { return njednotek < maxjednotek ? njednotek : maxjednotek; }

// Walks the points of a beam path in order; a point with x = 0 ends it.
template <typename F>
void for_each_path_hex(const thexshape* path, F&& f) {
  if (!path) return;
  const std::int32_t n = shape_points(*path);
  for (std::int32_t i = 0; i < n; ++i) {
    const tshortpoint& p = path->points[std::size_t(i)];
    // The point count is only an upper bound, since a shorter path is closed by this zero column.
    if (p.x == 0) return;
    f(std::int32_t(p.x), std::int32_t(p.y));
  }
}

// The unlink step on one holder: its slots with the filter partner (0: any)
// that hold a path are uncounted, their drawing deleted on request, freed.
bool unlink_step(TKQUnit& a, TKQUnit* b, bool DeleteLaser) {
  // The holder must be chosen as in Link_DoubleLaser. For units 12 and 7 the slots of 7 are
  // searched for partner 12. Without b only a's own slots are visited, and beams held by
  // lower-numbered partners are left to the caller.
  TKQUnit* holder = &a;
  std::int32_t filter = 0;
  if (b) {
    holder = b->cislo < a.cislo ? b : &a;
    filter = holder == &a ? b->cislo : a.cislo;
  }
  bool uncounted = false;
  for (TLaserPath& slot : holder->LaserPath) {
    if (slot.Laser == 0 || (filter != 0 && slot.Laser != filter) || slot.Path == nullptr) continue;
    for_each_path_hex(slot.Path, [&](std::int32_t x, std::int32_t y) {
      if (invalid_hex(x, y)) return;
      std::uint8_t& count = hexes[y][x].LasersCount;
      // The counter is a single unsigned byte, so going below 0 would wrap to 255 and report beams
      // on an empty hex.
      if (count > 0) {
        --count;
        uncounted = true;
      }
    });
    // The drawing goes first because the partner's number is still needed from the slot.
    if (DeleteLaser) Delete_DoubleLaser(holder, unit_by_number(slot.Laser));
    destroy_shape(slot.Path);
    // Zero marks the slot as free for Link_DoubleLaser and makes find_beam_at pass over it, so the
    // destroyed path is not walked again.
    slot.Laser = 0;
  }
  return uncounted;
}

// The laser-beam lookup at one hex: the last beam of an enemy side's double
// lasers that passes over it.
void find_beam_at(const TKQUnit& obj, std::int32_t x, std::int32_t y, TFindLaserPath& result) {
  for (std::int32_t s = 1; s <= 8; ++s) {
    if (s == obj.strana || !unit_is_enemy_of_side(s, obj)) continue;
    const TMikroItem& side = MikroParams[s];
    const std::int32_t n = side.DoubleLasersCount < max_double_lasers ? side.DoubleLasersCount
                                                                      : max_double_lasers;
    for (std::int32_t i = 1; i <= n; ++i) {
      TKQUnit* laser = side.DoubleLasers[i];
      if (!laser) continue;
      for (const TLaserPath& slot : laser->LaserPath) {
        if (slot.Laser == 0) continue;
        for_each_path_hex(slot.Path, [&](std::int32_t px, std::int32_t py) {
          // The search does not stop at a match. If enemy sides 2 and 5 both have a beam here, the
          // pair of side 5 is returned, holder first.
          if (px == x && py == y) result = {laser, unit_by_number(slot.Laser)};
        });
      }
    }
  }
}

// The bounds test must come first, as shape offsets near the edge can point outside the hexes
// array.
bool has_beam(std::int32_t x, std::int32_t y) { return valid_hex(x, y) && hexes[y][x].LasersCount > 0; }

// The first hex of the unit's own hex and then the shape's offsets (turned
// to `facing` unless it is -1) that has a beam over it.
bool first_beam_hex(const TKQUnit& obj, const thexshape* shape, int facing, std::int32_t& x,
                    std::int32_t& y) {
  // The counters include beams of every side, so this only picks the hex; find_beam_at decides
  // whether an enemy's beam is among them.
  if (has_beam(obj.xs, obj.ys)) {
    x = obj.xs;
    y = obj.ys;
    return true;
  }
  if (!shape) return false;
  const std::int32_t n = shape_points(*shape);
  for (std::int32_t i = 0; i < n; ++i) {
    const tshortpoint& p = shape->points[std::size_t(i)];
    std::int32_t ox = p.x, oy = p.y;
    if (facing >= 0) {
      // Both turned coordinates are computed from the old pair before either is overwritten.
      const std::int32_t tx = rotx[std::size_t(facing)][0] * ox + rotx[std::size_t(facing)][1] * oy;
      const std::int32_t ty = roty[std::size_t(facing)][0] * ox + roty[std::size_t(facing)][1] * oy;
      ox = tx;
      oy = ty;
    }
    if (has_beam(obj.xs + ox, obj.ys + oy)) {
      x = obj.xs + ox;
      y = obj.ys + oy;
      return true;
    }
  }
  return false;
}

// ---- Time-shifting fields ----------------------------------------------------------

// n / d rounded to the nearest integer, halves to even; d above 0.
std::int64_t div_half_even(std::int64_t n, std::int64_t d) {
  // Works on magnitudes and restores the sign at the end, so rounding is symmetric: 7 / 2 gives 4,
  // 5 / 2 gives 2 and -7 / 2 gives -4.
  const bool negative = n < 0;
  const std::uint64_t un = negative ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
  const std::uint64_t ud = std::uint64_t(d);
  std::uint64_t q = un / ud;
  const std::uint64_t r2 = (un % ud) * 2;
  if (r2 > ud || (r2 == ud && (q & 1) != 0)) ++q;
  return negative ? -std::int64_t(q) : std::int64_t(q);
}

// The sum is formed in 64 bits and then held within the 16-bit field, so strong overlapping fields
// stop at the limit instead of changing sign.
void add_level(thex& h, std::int64_t level) {
  std::int64_t v = std::int64_t(h.TimeShifting) + level;
  if (v > std::numeric_limits<std::int16_t>::max()) v = std::numeric_limits<std::int16_t>::max();
  if (v < std::numeric_limits<std::int16_t>::min()) v = std::numeric_limits<std::int16_t>::min();
  h.TimeShifting = std::int16_t(v);
}

// Rings 0 and 1 get no level, and a Range below 2 changes nothing. With sign -1 and equal
// arguments it takes off exactly what +1 put on, provided no hex reached the limits in add_level.
void shift_field(std::int32_t cilx, std::int32_t cily, std::int32_t Range, std::int32_t Intensity,
                 std::int32_t sign) {
  if (Range < 2) return;
  const std::int32_t last = Range < max_ring ? Range : max_ring;
  for (std::int32_t j = 2; j <= last; ++j)
    for_each_ring_hex(cilx, cily, j, [&](std::int32_t x, std::int32_t y) {
      if (invalid_hex(x, y)) return;
      add_level(hexes[y][x], sign * TimeShifting_level(cilx - x, cily - y, Intensity));
    });
}

// The reach of the unit's weapon and its side's field intensity.
std::int32_t lapser_range(const TKQUnit& obj) {
  std::int32_t weapon = 0;
  if (const auto* v = as_vehicle(&obj))
    weapon = v->zbran;
  else if (const auto* b = as_building(&obj))
    weapon = b->zbran;
  // A weapon number outside the table gives reach 0, which shift_field treats as no field.
  if (!decltype(defvehicles.weapons)::in_range(weapon)) return 0;
  return defvehicles.weapons[weapon].attack.maxrange;
}

// The product wraps at 32 bits as the stored integers would.
std::int32_t lapser_intensity(const TKQUnit& obj) {
  // Multiplying as unsigned makes the wrap well defined, where signed overflow would not be. The
  // upgrade value acts as a percentage: 150 gives one and a half times TimeLapser_MaxLimit, cut
  // toward zero.
  const auto product = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(get_upgrade_value(upgr_Lapser, obj.strana)) *
      static_cast<std::uint32_t>(TimeLapser_MaxLimit));
  return product / 100;
}

// Vehicles always pass; a building needs a base whose pool has a nonzero prodmax for power.
bool powered_for_lapser(const TKQUnit& obj) {
  const auto* b = as_building(&obj);
  if (!b) return true;
  if (b->base == 0) return false;
  const tpool* pool = base_pool(b->base);
  return pool != nullptr && pool->power.prodmax != 0;
}

}  // namespace

// ---- Double lasers ---------------------------------------------------------------

void Link_DoubleLaser(TKQUnit& obj1, TKQUnit& obj2) {
  // The lower number holds the beam: for units 7 and 12, a slot of 7 names 12. No existing link is
  // looked for, so the pair must be unlinked first or its path would be counted twice.
  TKQUnit& low = obj2.cislo < obj1.cislo ? obj2 : obj1;
  TKQUnit& high = &low == &obj1 ? obj2 : obj1;
  TLaserPath* slot = nullptr;
  for (TLaserPath& s : low.LaserPath)
    if (s.Laser == 0) {
      slot = &s;
      break;
    }
  // With every slot of the lower unit taken, the pair simply stays unlinked.
  if (!slot) return;
  GetHexLine(low.xs, low.ys, high.xs, high.ys, slot->Path);
  if (!slot->Path) return;  // neighbours or one hex: no beam, the slot stays free
  slot->Laser = high.cislo;
  for_each_path_hex(slot->Path, [](std::int32_t x, std::int32_t y) {
    if (invalid_hex(x, y)) return;
    std::uint8_t& count = hexes[y][x].LasersCount;
    // Stops at 255, because wrapping to 0 would hide all beams on the hex.
    if (count < 255) ++count;
  });
  view().DrawDoubleLaser_UpDate(&low, &high);
}

// Returns true only if some hex counter went down. With a partner one holder is enough; without
// one, the beams held by lower-numbered units must be found by the scan below.
bool Unlink_DoubleLaser(TKQUnit& obj1, TKQUnit* obj2, bool DeleteLaser) {
  bool result = unlink_step(obj1, obj2, DeleteLaser);
  if (obj2) return result;
  const std::int32_t last = last_unit();
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = jednotky[i];
    if (!u || u == &obj1 || !u->placed || !Unit_is_DoubleLaser(u)) continue;
    // For a higher-numbered u this turns back to obj1's own slots, which the first step has
    // already handled.
    if (unlink_step(*u, &obj1, DeleteLaser)) result = true;
  }
  return result;
}

void Unlink_DoubleLaser(TKQUnit& unit) { Unlink_DoubleLaser(unit, nullptr, true); }

// Passes the lower number first, the order in which Link_DoubleLaser had the beam drawn.
void Delete_DoubleLaser(TKQUnit* obj1, TKQUnit* obj2) {
  if (obj1 && obj2 && obj2->cislo < obj1->cislo)
    view().DrawDoubleLaser_Delete(obj2, obj1);
  else
    view().DrawDoubleLaser_Delete(obj1, obj2);
}

void Process_DoubleLaser(TKQUnit& obj) {
  // A unit off the map holds no beams (they went when it left), and a
  // scratch unit carrying a real unit's number must not touch that unit's.
  if (!obj.placed || !Unit_is_DoubleLaser(&obj)) return;
  const std::int32_t last = last_unit();
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = jednotky[i];
    if (!u || u == &obj || !u->placed || u->strana != obj.strana || !Unit_is_DoubleLaser(u)) continue;
    // The old path is dropped but its drawing kept, since a renewed link updates it. Only a pair
    // now out of range or not ready has it deleted.
    const bool had = Unlink_DoubleLaser(obj, u, false);
    if (vzdalenost(obj.xs, obj.ys, u->xs, u->ys) <= DoubleLaser_max_range && unit_ready_plus2(obj) &&
        unit_ready_plus2(*u))
      Link_DoubleLaser(obj, *u);
    else if (had)
      Delete_DoubleLaser(&obj, u);
  }
}

void Unit_is_in_DoubleLaser(const TKQUnit* obj, TFindLaserPath& result) {
  result = {};
  if (!obj) return;
  std::int32_t x = 0, y = 0;
  bool found = false;
  if (const auto* h = as_human(obj)) {
    // A person inside something is never reported as standing in a beam.
    found = h->jeuvnitr == nullptr && first_beam_hex(*obj, nullptr, -1, x, y);
  } else if (as_vehicle(obj)) {
    if (obj->velikost == 3) {
      found = first_beam_hex(*obj, &defshapes[shape_vehicle3], -1, x, y);
    } else if (obj->velikost == 4) {
      // The facing indexes the rotation tables, which are used here for 0 to 5.
      if (obj->smer > 5) range_check_failed(obj->smer, 0, 5);
      found = first_beam_hex(*obj, &defshapes[shape_vehicle4], obj->smer, x, y);
    }
  } else if (as_building(obj)) {
    found = first_beam_hex(*obj, obj->tvar, -1, x, y);
  } else {
    found = first_beam_hex(*obj, nullptr, -1, x, y);  // a crate
  }
  if (found) find_beam_at(*obj, x, y, result);
}

// ---- Time lapsers ----------------------------------------------------------------

std::int64_t TimeShifting_level(std::int32_t dx, std::int32_t dy, std::int32_t Intensity) {
  // The level falls with the square of the distance. Intensity 100 at r = 860 gives 7396000 /
  // 739600 = 10; at r = 1720 it is 2.5, rounded to 2. Distance 0 returns early to avoid dividing
  // by zero.
  const std::int64_t r = real_vzd_dxdy(dx, dy);
  if (r == 0) return 0;
  return div_half_even(std::int64_t(Intensity) * 73960, r * r);
}

void Place_TimeShifting(std::int32_t cilx, std::int32_t cily, std::int32_t Range,
                        std::int32_t Intensity) {
  shift_field(cilx, cily, Range, Intensity, 1);
}

void Unplace_TimeShifting(std::int32_t cilx, std::int32_t cily, std::int32_t Range,
                          std::int32_t Intensity) {
  shift_field(cilx, cily, Range, Intensity, -1);
}

void Place_TimeLapser(TKQUnit& obj) {
  if (!unit_ready_plus2(obj) || !powered_for_lapser(obj)) return;
  // A repeated call on the same hex must not add the field a second time.
  if (obj.LapserPlaced == TPoint{obj.xs, obj.ys}) return;
  const std::int32_t range = lapser_range(obj);
  const std::int32_t intensity = lapser_intensity(obj);
  // Column 0 means no field is placed; otherwise the old one is subtracted before the unit's new
  // hex gets its own.
  if (obj.LapserPlaced.x != 0)
    Unplace_TimeShifting(obj.LapserPlaced.x, obj.LapserPlaced.y, range, intensity);
  Place_TimeShifting(obj.xs, obj.ys, range, intensity);
  obj.LapserPlaced = {obj.xs, obj.ys};
}

void Unplace_TimeLapser(TKQUnit& obj) {
  if (obj.LapserPlaced.x == 0) return;
  Unplace_TimeShifting(obj.LapserPlaced.x, obj.LapserPlaced.y, lapser_range(obj),
                       lapser_intensity(obj));
  obj.LapserPlaced = {};
}

void Process_TimeLapser(TKQUnit& obj) {
  if (!obj.placed) return;
  const bool vehicle_or_building =
      as_vehicle(&obj) != nullptr || as_building(&obj) != nullptr;
  ZARN_ASSERT(vehicle_or_building, "Process_TimeLapser");
  if (!vehicle_or_building) return;
  // The field is taken off even if the unit has not moved, so one that is no longer ready loses
  // it.
  Unplace_TimeLapser(obj);
  if (unit_ready(obj)) Place_TimeLapser(obj);
}

void Update_TimeLapsers() {
  if (map)
    for (std::int32_t y = map->hminy; y <= map->hmaxy; ++y)
      for (std::int32_t x = map->hminx[std::size_t(y)]; x <= map->hmaxx[std::size_t(y)]; ++x)
        hexes[y][x].TimeShifting = 0;
  const std::int32_t last = last_unit();
  for (std::int32_t i = 1; i <= last; ++i) {
    TKQUnit* u = jednotky[i];
    if (!u || !Unit_is_TimeLapser(u)) continue;
    // The hexes were just zeroed, so the old spot is forgotten, not unplaced; subtracting it now
    // would leave negative levels.
    u->LapserPlaced = {};
    Process_TimeLapser(*u);
  }
}

}  // namespace world
