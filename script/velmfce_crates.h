// Built-ins that drop crates of material and add or remove deposits
// (module VELMFunctions, the crates family).
//
// Crates.  Every call fills a fresh crate record: a crate outside the unit
// table (number -1), placed, with a random facing drawn from the creation
// stream before anything else, the amount, the materialisation and the
// global Prediction flag, material 1 (cans) for the CreateCrates built-ins
// or the script's type for the CreateResources ones.  At a given hex the
// world's crate check decides; the random built-ins pick hexes from the
// mission stream (an area, a circle, the whole map) in up to 100 rounds,
// asking the check in rounds 1..99 only, so a call that finds no hex draws
// the hundredth pick and makes nothing.
//
//   built-in              draws (creation, then mission stream)
//   CreateCrates*/XY      1 facing
//   random ones           1 facing, then the picker's draws of each round
//   CreateCratesArea      nothing at all for an area outside 1..nareas
//
// Deposits are lasting entries of the specs list (oil 1, veverovo 2) that a
// hex names by its `spec` byte.  Adding one drops the status markers behind
// the lasting entries, appends it and rebuilds them; removing one closes
// the gap and gives the hexes of the later entries their new numbers.
//
// Failures show only as the result 0; nothing is reported to the script.
#pragma once

namespace script {

// Enters every routine of the family into the built-in table.
void register_crates_builtins();

}  // namespace script
