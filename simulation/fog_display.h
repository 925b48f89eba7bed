// The displayed fog of war.
//
// The hexes show the fog of the watched side (`ktery_fog`); a change of who
// sees what (a driver entering a vehicle of another side) renews it.  Until
// the sight module exists no fog is computed and the call does nothing.
#pragma once

namespace simulation {

// Recomputes the displayed fog of every hex for the watched side.
void zmena_zobr_fogu();

}  // namespace simulation
