// Battle flags (module UUnits): a flag raised by a script shelters the units
// of its side within its range from part of the damage they take (the
// records `bflags` 1..nbflags, world/udatstr_globals.h).  At most 32 flags
// exist; ids count up over a game and are never reused.
#pragma once

#include <cstdint>

namespace world {

// The refusal of a 33rd flag, left in `errormesg`.
inline constexpr const char* kTooManyBattleFlags = "Too many battle flags!";

// Adds a flag of the side at (x, y) with protection (56, 71, 100), range 17
// and height 100; the result is its id.  With 32 flags already the flag is
// refused: the result is 0 and `errormesg` holds kTooManyBattleFlags.
std::int32_t create_bflag(std::int32_t side, std::int32_t x, std::int32_t y);
// Gives flag `index` its drawing registrations and palette.
void prepare_bflag(std::int32_t index);
// Removes flag `index` (1..nbflags): its drawing and palette are released
// and the flags after it move down.  Another index does nothing.
void destroy_bflag(std::int32_t index);

}  // namespace world
