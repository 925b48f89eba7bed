// Built-ins on buildings, production costs and unit properties (module
// VELMFunctions, the buildings family).
//
// What a building is doing (its status code, from its activity, crew,
// power and extensions), whether a laboratory can start a research and a
// factory a vehicle now, what a vehicle, a building type or a weapon costs,
// a turret's weapon changed in place, how many vehicles a person drives by
// remote, a unit's combat values (also as they would be with another crew)
// and how much more a unit can carry.
//
// Weapons, classes and unit numbers taken from a script are checked
// against their tables: outside them the built-in gives its failure value
// (0, [0,0,0] or seven zeros).
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_buildings_builtins();

}  // namespace script
