// Built-ins on explosive charges, battle flags, the artifact tables and
// battle contact (module VELMFunctions, the mines family).
//
// Charges are the entries of `specs` with a negative `typ` at the front of
// the table (simulation/umikroactions_charges.h): a script lays timed
// charges (fuse 1..100 ticks) and remote ones, sets them off, shows them to
// a side's fog and asks where they lie.  Battle flags are found by their
// id, except FindBattleFlag, which answers a table position; their options
// are read by BFoptions (script/velmfce_orders.h).  The artifact research
// and use states are written per side.  Contact times and the battle state
// come from simulation/ucontact.h.
//
// Hexes off the map, sides outside 0..8 (and sides whose fog side is
// outside 0..8), charge numbers outside the table and units that are no
// people give the failure value and change nothing.  A full charge table
// makes PlaceMine answer 0 with the run-time report "Charges: Out of
// specs.".
#pragma once

#include <cstdint>

namespace script {

// Enters every routine of the family into the built-in table.
void register_mines_builtins();

// The routines, for the built-ins that lay and set off charges over areas.
// PlaceMine: 1 for a remote charge laid, else 0 (a timed charge, a bad hex
// or side, a full table).
std::int32_t impl_PlaceMine(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t kind);
// Sets off the charges on the hex that the side sees; whether any.
bool impl_LaunchMineAtPos(std::int32_t x, std::int32_t y, std::int32_t side);
// Whether a charge lies on the hex.
bool impl_MineAtPos(std::int32_t x, std::int32_t y);

}  // namespace script
