// Grass on the node lattice (module UMikroData).
//
// A node carries an amount of grass A = 8 x (trava1 % 16) + (trava2 % 8)
// (0..127; its height is A / 8), an uprightness 0..31 in bits 3..7 of
// trava2 (its top two bits are the uprightness class of the movement
// costs) and a shade -3..3.  Every change sets bit 0 of `objektek` and is
// passed to the fog of war (world/usight.h).  Trampling and recovery renew the movement
// classes round the change; grazing, destroying and shading leave that to
// their callers.  Recovery draws from the grass stream only.
#pragma once

#include <array>
#include <cstdint>

namespace world {

class TKQUnit;
class TKQVehicle;

// Trampling footprint of a vehicle.
struct tslap {
  std::int32_t x = 0, y = 0;
  std::uint8_t t = 0;  // level 1 or 2
};
extern std::array<tslap, 21> pol;  // [1..20]
extern std::int32_t npol;

// Node accessors.
std::int32_t grass_amount(std::int32_t nx, std::int32_t ny);
std::int32_t grass_uprightness(std::int32_t nx, std::int32_t ny);

// Node operations; nothing for a node outside the lattice.
void sniz_travu(std::int32_t nx, std::int32_t ny, std::int32_t a);
void poloz_travu(std::int32_t nx, std::int32_t ny, std::int32_t a, std::int32_t limit);
void nastav_odstin_travy(std::int32_t nx, std::int32_t ny, std::int32_t v);
void zmen_odstin_travy(std::int32_t nx, std::int32_t ny, std::int32_t v);

// The node operation on a hex's three own nodes; nothing off the map.
void sniz_travu_hexu(std::int32_t x, std::int32_t y, std::int32_t a);
void nastav_odstin_travy_hexu(std::int32_t x, std::int32_t y, std::int32_t v);
void zmen_odstin_travy_hexu(std::int32_t x, std::int32_t y, std::int32_t v);

void ukousni_travu(std::int32_t x, std::int32_t y);
void znic_travu(std::int32_t x, std::int32_t y);
void znic_travu_spec(std::int32_t x, std::int32_t y, std::int32_t rx, std::int32_t ry);

void kde_co_auto_seslapne(const TKQVehicle& vehicle, std::int32_t x, std::int32_t y, int f);
void slapni_na_travu(TKQUnit* unit, std::int32_t x, std::int32_t y, int f);

// One recovery step over the map (every fifth game tick).
void regeneruj_travu();
void regeneruj_travu_hexu(std::int32_t x, std::int32_t y, int j);

}  // namespace world
