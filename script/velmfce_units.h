// Built-ins on single units: properties and state predicates (module
// VELMFunctions, the unit family).
//
// The properties (velmfce_units.cpp) read and change one field of a unit
// directly, without an order message: remembered hex, direction, hit
// points, side, skills, attributes, fuel, building level, script mark,
// teleport exit, last mission and mission experience, and the read-only
// facts of a unit (kind, nation, identifier, position, class, sex, vehicle
// parts, building kind, level and weapon, laboratory kinds, factory
// extension places, base).  Only SetSide in a multiplayer match goes
// through the order queue, as the global side-change order "&F", so that
// every peer changes the sides at the same tick.
//
// The state predicates (velmfce_unitstate.cpp) answer questions about a
// unit's state (alive, dying, asleep, placed, selected, busy or idle, where
// it is, what it is inside, who drives, controls or tamed it, what it
// attacks, who is inside it) and change nothing.
//
// Unit numbers outside 1..20000 are empty slots.  A built-in that does not
// qualify its unit gives its failure value (0, -1, false, an empty list, or
// no value); index arguments taken from the script (skills, attributes,
// directions, mission numbers) are checked against their tables and give
// the built-in's failure value or change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/velmfunctions.h"

namespace script {

// Enters every routine of the family into the built-in table.
void register_units_builtins();
// The state predicates' part of it (called by register_units_builtins).
void register_unit_state_builtins();
// Enters a routine under its built-in's name; an unknown name raises.
void enter_velm_routine_by_name(const char* name, tvelm_routine routine);

}  // namespace script
