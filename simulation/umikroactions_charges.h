// Explosive charges (module UMikroActions) and the charge tick.
//
// Charges live at the front of the table `specs`, which they share with the
// deposit markers, teleport exits and status markers (world/upower.h):
//
//   1 .. c       charges, newest first       typ -1..-100  a fuse counting up
//                                            typ -101      a remote charge waiting
//                                            typ 0         set off, explodes next tick
//   c+1 .. n     lasting entries, oldest first, then the status markers
//
// A new charge is always entry 1, so every other entry moves one place back
// and a removed charge moves the entries behind it one place forward.  Both
// keep the numbers that point into the table right: the hex mark `spec` of
// each lasting entry and the `charge` of every human who owns a remote
// charge.  The 400 places cover charges and markers together.
//
// `miner` is the side for a charge laid by `place_new_mine` alone and the
// layer's unit number for one laid by a unit; the explosion credits the
// unit of that number.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace simulation {

inline constexpr std::int8_t charge_remote = -101;  // waiting to be fired
inline constexpr std::int8_t charge_fuse = -100;    // fuse of a charge laid by a unit
inline constexpr std::uint8_t attack_mine = 13;

// Lays a timed charge with `typ` = time (callers pass -1..-100) seen by
// fog 0 and the side's fog; 0 when the table is full or a running or
// waiting charge already lies on the hex, else 1.
std::int32_t place_new_mine(std::int32_t x, std::int32_t y, std::int32_t side, std::int8_t time);
// Lays a remote charge; a hex may hold any number of them.
std::int32_t place_new_remote_mine(std::int32_t x, std::int32_t y, std::int32_t side);
// The unit lays a timed charge with a fuse of 100 ticks on its hex.
void poloz_minu(world::TKQUnit& unit);
// The human lays his one remote charge on his hex; nothing while he still
// owns one.
void poloz_odpalovanou_minu(world::TKQHuman& human);
// Removes the charge at index j (1..nspecs, not a marker).
void zrus_minu(std::int32_t j);

// Once per tick before the attack pass: fuses count on, and charges set off
// tear out the grass round their hex (world::GameView), become mine attacks
// due in the next tick (registruj_utok) and leave the table.
void zpracuj_miny();

}  // namespace simulation
