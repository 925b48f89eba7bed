/*
 * Gives scripts control over how sides stand to one another and over where the player's view
 * points. The registered lambdas read their arguments by position and put a number or truth value
 * into the result, while the helpers check sides and hexes before they touch world state. Gradual
 * camera moves go through center_on_x and center_on_y, immediate ones through the rectangle mvr.
 * The unit variants first reduce a list to one hex and then share the path of the plain
 * coordinates.
 */
#include "script/velmfce_attitudes.h"

#include <cstdint>

#include "script/velmfce_common.h"
#include "script/velmfunctions.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace script {

namespace {

// ---- Attitudes and allied victory ---------------------------------------------------------

// An attitude that does not fit the table's byte is refused.
bool SetAttitude(std::int32_t from, std::int32_t to, std::int32_t attitude, bool symetric) {
  // All three checks precede the write because from and to index the table and the attitude is
  // narrowed to a byte: 255 is stored as it is, whereas 256 would become 0.
  if (!is_side(from) || !is_side(to) || attitude < 0 || attitude > 255) return false;
  world::attitudes[from][to] = std::uint8_t(attitude);
  if (symetric) world::attitudes[to][from] = std::uint8_t(attitude);
  world::view().Diplomacy_SetState();
  if (symetric) world::view().Diplomacy_SetState();
  return true;
}

std::int32_t GetAttitude(std::int32_t from, std::int32_t to) {
  return is_side(from) && is_side(to) ? world::attitudes[from][to] : 0;
}

// ---- Camera -------------------------------------------------------------------------------

bool CenterOnXY(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return false;
  world::center_on_x = x;
  world::center_on_y = y;
  world::view().center_counter_reset();
  return true;
}

// The mean hex of the listed units on the map, people inside left out.
bool units_centre(const tlist* units, std::int32_t& x, std::int32_t& y) {
  // The sums are 64-bit so that a long list cannot overflow them before the division.
  std::int64_t sx = 0, sy = 0, n = 0;
  for_each_entry(units, [&](std::int32_t number) {
    const world::TKQUnit* u = world::unit_by_number(number);
    if (u == nullptr || !u->placed) return;
    if (const world::TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) return;
    sx += u->xs;
    sy += u->ys;
    ++n;
  });
  // With no unit counted there is no mean, and this return also keeps the divisions below from
  // dividing by zero.
  if (n == 0) return false;
  // Units at x 10, 11 and 13 sum to 34, and 34 / 3 gives 11.
  x = std::int32_t(sx / n);
  y = std::int32_t(sy / n);
  return world::valid_hex(x, y);
}

bool CenterOnUnits(const tlist* units, std::int32_t& x, std::int32_t& y) {
  return units_centre(units, x, y) && CenterOnXY(x, y);
}

bool CenterNowOnXY(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return false;
  std::int32_t px = 0, py = 0;
  world::hex_coordinates(x, y, px, py);
  // Half the view's size is taken off the hex's drawing position: at px 1000 with a width of 800
  // the left edge becomes 600. NormalizeMvrXY must follow, since the result can be negative near
  // the map's edge.
  world::mvr.x = px - world::mvr.dx / 2;
  world::mvr.y = py - world::mvr.dy / 2;
  world::NormalizeMvrXY();
  return true;
}

bool CenterNowOnUnits(const tlist* units) {
  std::int32_t x = 0, y = 0;
  if (!CenterOnUnits(units, x, y)) return false;
  const bool moved = CenterNowOnXY(x, y);
  // CenterOnUnits has just left a pending centring on this hex. It is cancelled here because the
  // view has already jumped, and the front-end would otherwise still have a scroll to carry out.
  world::center_on_x = -1;
  world::center_on_y = -1;
  return moved;
}

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

}  // namespace

void register_attitudes_builtins() {
  enter("SetAttitude", [](tvalue& r, tvelm_args& a) { set_bool(r, SetAttitude(a.i[0], a.i[1], a.i[2], a.b[3])); });
  enter("GetAttitude", [](tvalue& r, tvelm_args& a) { set_int(r, GetAttitude(a.i[0], a.i[1])); });
  enter("SetAlliedVictory", [](tvalue& r, tvelm_args& a) {
    // The side is tested before it is used as an index, and the result tells whether the side was
    // valid, not what the flag now holds.
    if (is_side(a.i[0])) world::allied_victory[a.i[0]] = a.b[1];
    set_bool(r, is_side(a.i[0]));
  });
  enter("GetAlliedVictory", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_side(a.i[0]) && world::allied_victory[a.i[0]]);
  });
  enter("CenterOnXY", [](tvalue& r, tvelm_args& a) { set_bool(r, CenterOnXY(a.i[0], a.i[1])); });
  enter("CenterOnUnits", [](tvalue& r, tvelm_args& a) {
    std::int32_t x = 0, y = 0;
    set_bool(r, CenterOnUnits(a.l[0], x, y));
  });
  enter("CenterNowOnXY", [](tvalue& r, tvelm_args& a) { set_bool(r, CenterNowOnXY(a.i[0], a.i[1])); });
  enter("CenterNowOnUnits", [](tvalue& r, tvelm_args& a) { set_bool(r, CenterNowOnUnits(a.l[0])); });
}

}  // namespace script
