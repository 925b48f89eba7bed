// Set-up of the game loading code (module ULoadInit).
//
// Runs once when the loading code starts, before the first keyword is read
// from a text-form keyword stream (foundation/usaveloadutils.h): it builds
// the keyword lookup IdentLookup from the keyword table cidents.
#pragma once

namespace saves {

void ULoadInit();

}  // namespace saves
