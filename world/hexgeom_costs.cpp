/*
 * Passes movement questions on to the functions held in the shared movement_costs table and falls
 * back to an occupancy rule while an entry is null. The table is tested on each call, entry by
 * entry, so it may be filled late or only in part. The fallbacks call one another through these
 * wrappers, so an installed function is also used inside a fallback.
 */
#include "world/hexgeom_costs.h"

#include <algorithm>

#include "world/u_map.h"

namespace world {

MovementCosts movement_costs;

namespace {
constexpr std::int32_t kFlatCost = 25;
}

void call_nastav_vsechno() {
  if (movement_costs.nastav_vsechno) movement_costs.nastav_vsechno();
}

std::uint16_t call_narocnost_hexu_pro_auto(std::int32_t x, std::int32_t y, int d, int typ) {
  if (movement_costs.narocnost_hexu_pro_auto) return movement_costs.narocnost_hexu_pro_auto(x, y, d, typ);
  if (d < 0 || d > 6) return 0;
  return valid_hex(x + dxh[d], y + dyh[d]) ? kFlatCost : 0;
}

std::int32_t call_zkus_jet1(TKQUnit* unit, std::int32_t x, std::int32_t y, int d) {
  if (movement_costs.zkus_jet1) return movement_costs.zkus_jet1(unit, x, y, d);
  if (invalid_hex(x, y)) return 0;
  return hexes[y][x].jedn != nullptr ? -1 : kFlatCost;
}

std::int32_t call_zkus_jet7(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                            std::int32_t ty, int d) {
  if (movement_costs.zkus_jet7) return movement_costs.zkus_jet7(unit, x, y, tx, ty, d);
  if (invalid_hex(x, y) || invalid_hex(tx, ty)) return 0;
  const std::int32_t c = call_narocnost_hexu_pro_auto(x, y, d, 0);
  const thex& t = hexes[ty][tx];
  // Occupied wins here: a taken target gives -1 even when the step itself costs 0.
  return t.jedn != nullptr || t.okolni != 0 ? -1 : c;
}

std::int32_t call_zkus_jet19(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                             std::int32_t ty, int d) {
  if (movement_costs.zkus_jet19) return movement_costs.zkus_jet19(unit, x, y, tx, ty, d);
  std::int32_t r = call_zkus_jet7(unit, x, y, tx, ty, d);
  if (r == 0) return 0;
  bool occupied = r == -1;
  for (int i = 0; i < 6; ++i) {
    // The start and target hexes shift together; call_zkus_jet7 does the bounds test for both.
    const std::int32_t ri = call_zkus_jet7(unit, x + dxh[i], y + dyh[i], tx + dxh[i], ty + dyh[i], d);
    if (ri == 0) return 0;
    // Only remembered, because a later neighbour may still give 0, which outranks -1.
    if (ri == -1) occupied = true;
    r = std::max(r, ri);
  }
  return occupied ? -1 : r;
}

}  // namespace world
