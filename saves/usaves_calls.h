// The saves' answers to the modules below them (simulation/usaves_calls.h).
#pragma once

namespace saves {

// Makes the saves the simulation's SavesCalls; a program's start and the
// test kit do it.
void register_saves_calls();

}  // namespace saves
