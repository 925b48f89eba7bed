// Built-ins on technologies, building restrictions, work progress, fog and
// production (module VELMFunctions, the technology family).
//
// Technologies: the state of a technology for a side (disabled, enabled,
// researched) and its research progress, read and set directly in the
// technology table; setting a state applies the upgrade technologies and
// the stimulant drugs at once.  Restrictions: which building kinds a side
// may build.  Work progress: the phase of a unit's current work as a
// percentage.
//
// Fog: permanent sight sources (a fixed one anywhere, a hidden camera on an
// environment object) placed and removed, areas explored, hidden or shown
// for a side, the whole fog reset, and a side's map uncovered.  Hiding and
// showing move a hex's sight count by 16384, far above what units give, so
// a hidden hex stays dark and a shown one light whatever units look at it.
//
// Production queries: which chassis, engines, controls and weapons a
// workshop, factory or defence building can take now, what a technology
// needs, what a building type costs, whether a vehicle design is possible,
// which building types and technologies a multiplayer game allows; and the
// two switches of a building's activity (research of a given time, no
// activity).
//
// Technologies outside 1..200, sides outside 0..8, building kinds outside
// 0..40 and unit numbers outside 1..20000 give the built-in's failure value
// and change nothing; no built-in of the family reports a run-time error.
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_techs_builtins();

}  // namespace script
