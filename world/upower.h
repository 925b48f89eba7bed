// Power network and status markers (module UBases).
//
// Every resource pool is a power network.  `resolve` sums the pool's need in
// a first pass over the units, in which veverovo plants produce at once and
// oil and solar plants are put on hold; a second pass switches solar plants
// on first and oil plants only while even the full solar output leaves a
// deficit, until production meets the need.  The pool's `percent` then says
// how often a consumer may advance its work (`powered`).
//
// The specs list holds, in this order, the explosive charges (newest first,
// `typ` 0 or below), the lasting entries (oil and veverovo sources, teleport
// exits) and the status markers that `view_blackouts` rebuilds over
// buildings after every resolution.  A hex stores the number of the lasting
// entry on it in a byte; an entry numbered above 255 leaves its hex at 0
// until it moves back within reach.
#pragma once

#include <cstdint>

#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace world {

inline constexpr std::int8_t spec_oil = 1;
inline constexpr std::int8_t spec_dodireza = 2;
inline constexpr std::int8_t spec_PowerHigh = 3;
inline constexpr std::int8_t spec_PowerMed = 4;
inline constexpr std::int8_t spec_PowerLow = 5;
inline constexpr std::int8_t spec_PowerZero = 6;
inline constexpr std::int8_t spec_NeedScientist = 7;
inline constexpr std::int8_t spec_NeedMechanic = 8;
inline constexpr std::int8_t spec_NeedExtension = 9;
inline constexpr std::int8_t spec_TeleportExit = 10;
inline constexpr std::int8_t spec_TeleportExitNoPlaced = 11;
inline constexpr std::int8_t spec_VehicleInside = 12;
inline constexpr std::int8_t spec_NeedApeman = 13;

// ---- Per building --------------------------------------------------------------------

std::int32_t get_need(TKQBuilding& b);
std::int32_t get_needmax(const TKQBuilding& b);
std::int32_t get_prod(const TKQBuilding& b);
std::int32_t get_prodmax(const TKQBuilding& b);
std::int32_t run_exts(TKQBuilding& factory);
void stop_exts(TKQBuilding& factory);
bool can_work(const TKQBuilding& b);
bool can_work_plus(const TKQBuilding& b);
bool can_work_plus_power(TKQBuilding& b);
// can_work_plus_power with a factory's extensions only counted, never
// switched: what the presentation may ask without changing the game.
bool can_work_plus_power_seen(TKQBuilding& b);

// ---- Per pool or base ------------------------------------------------------------------

void resolve(tpool& pool);
// One base's pool, or every pool for 0; nothing while loading or beyond
// nbases.  The time lapsers are re-placed and the markers rebuilt.
void resolve_power(std::int32_t base);
// Drawn from the activity stream unless the pool is at 0 % or 100 %.
bool powered(std::int32_t base);
bool zeropower(std::int32_t base);
bool UnitPowered(const TKQUnit* unit);

// ---- Specs list ----------------------------------------------------------------------------

void view_blackouts();
// Drops the status markers, keeping the charges and lasting entries before
// them.
void clear_blackouts();
// After the entries from index `from` on moved `shift` places (+1 one place
// back, -1 one place forward), the hexes of the lasting entries among them
// get their new numbers.
void renumber_spec_hexes(std::int32_t from, std::int32_t shift);
bool Create_spec(std::int32_t x, std::int32_t y, std::int8_t typ, std::int32_t side);
void Destroy_source(std::int32_t x, std::int32_t y, std::int32_t typ);

}  // namespace world
