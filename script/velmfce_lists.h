// Built-ins of list editing, dialogue and in-game modes, the script's
// random numbers and random hexes, and the quick-restart save (slots 1 to
// 22 of the built-in table; ExclusiveOn/Off and the four Init built-ins are
// entered with the core routines).
//
// The list editors never touch their argument: the result is a new list of
// deep copies, positions counted from 1, padded with void items where an
// index lies past the end.  Random numbers come from the script stream
// (rand_velm) alone; how many draws a call takes is part of the game
// state, so every routine here draws exactly what its comment says.  The
// random hexes try at most 100 candidates from the pickers of
// script/uservices.h (mission stream) and answer the integer 0 when none
// is acceptable.
#pragma once

#include <cstdint>

#include "script/velmvalue.h"

namespace script {

// Enters every routine of the family into the dispatch table.
void register_lists_builtins();

// Replace, Insert, Delete: a new list in `result`.
void impl_Replace(tvalue& result, const tlist* list, std::int32_t index, const tvalue& item);
void impl_Insert(tvalue& result, const tlist* list, std::int32_t index, const tvalue& item);
void impl_Delete(tvalue& result, const tlist* list, std::int32_t index);

// Dialogue and in-game video modes: the script tick stands still between
// On and Off, and the calling thread runs alone.
void impl_DialogueOn();
void impl_DialogueOff();
void impl_InGameOn();
void impl_InGameOff();

// Fresh clock seeds for the script and mission streams (Randomize) or all
// 22 streams (RandomizeAll), recorded in the replay; nothing in a
// multiplayer game or while a replay plays.
void impl_Randomize();
void impl_RandomizeAll();

// min + a draw below max - min + 1; 0 without a draw for an empty range.
std::int32_t velm_Rand(std::int32_t min, std::int32_t max);
// One draw below 100, true when below the percentage.
bool velm_Prob(std::int32_t percentage);
// The mean of n Rand draws rounded half to even; 0 without a draw when the
// range is empty or n <= 0.
std::int32_t velm_MultiRand(std::int32_t min, std::int32_t max, std::int32_t n);

// [x, y] of an acceptable random hex or the integer 0 (border: hexes on
// the map's border count as acceptable).
void impl_RandHex(tvalue& result, bool border);
void impl_RandHexArea(tvalue& result, std::int32_t area, bool border);
void impl_RandHexXYR(tvalue& result, std::int32_t x, std::int32_t y, std::int32_t r, bool border);

// The game saved as the quick-restart point.
void impl_SaveForQuickRestart();

}  // namespace script
