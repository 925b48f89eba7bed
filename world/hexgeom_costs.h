// The movement-cost services that the map, geometry and placement modules
// call (module UMikroData: blocking, costs and the try-drive tests).
//
// The movement-cost module (world/umikrodata.h) fills `movement_costs`
// with its operations in mikrodat_init.  Until then the calls below answer
// by the occupancy rules alone, every hex on the map counting as flat open
// ground (cost 25):
//
//   nastav_vsechno            nothing
//   narocnost_hexu_pro_auto   0 when the hex entered is off the map, else 25
//   zkus_jet1                 0 off the map, -1 when a unit stands there,
//                             else 25
//   zkus_jet7                 0 off the map, -1 when the target hex holds a
//                             unit or a neighbour mark, else the vehicle
//                             cost of the step
//   zkus_jet19                zkus_jet7 for the hex and its six neighbours:
//                             0 when any is 0, -1 when any is -1, else the
//                             largest
#pragma once

#include <cstdint>

namespace world {

class TKQUnit;

struct MovementCosts {
  // Blocking and costs of the whole map (after the terrain is rebuilt).
  void (*nastav_vsechno)() = nullptr;
  // Cost for a vehicle of movement type `typ` leaving (x, y) in direction d
  // (6: standing on it); 0 impassable.
  std::uint16_t (*narocnost_hexu_pro_auto)(std::int32_t x, std::int32_t y, int d, int typ) = nullptr;
  // Try-drive tests: 0 impassable, -1 occupied, otherwise the cost.
  std::int32_t (*zkus_jet1)(TKQUnit* unit, std::int32_t x, std::int32_t y, int d) = nullptr;
  std::int32_t (*zkus_jet7)(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                            std::int32_t ty, int d) = nullptr;
  std::int32_t (*zkus_jet19)(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                             std::int32_t ty, int d) = nullptr;
};
extern MovementCosts movement_costs;

// The calls, through `movement_costs` or by the occupancy rules above.
void call_nastav_vsechno();
std::uint16_t call_narocnost_hexu_pro_auto(std::int32_t x, std::int32_t y, int d, int typ);
std::int32_t call_zkus_jet1(TKQUnit* unit, std::int32_t x, std::int32_t y, int d);
std::int32_t call_zkus_jet7(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                            std::int32_t ty, int d);
std::int32_t call_zkus_jet19(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t tx,
                             std::int32_t ty, int d);

}  // namespace world
