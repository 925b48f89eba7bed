// The displayed fog of war.
//
// The hexes show the fog of the watched side (`ktery_fog`): 129 seen now,
// 130 explored but in fog, 132 never explored.  A change of who sees what
// (a driver entering a vehicle of another side, a new watched side) renews
// the whole display; single changes follow the sight weights (usight.h).
#pragma once

namespace simulation {

// Recomputes the displayed fog class of every hex for the watched side and
// shows it (world::GameView::sectors_set_zobrfog); nothing without a map.
void zmena_zobr_fogu();

}  // namespace simulation
