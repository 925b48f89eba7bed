// Registry commander (kind 3 of the commander table, ai/umc.h): the eyes of
// one side's AI.
//
// Every `refresh_time` ticks it registers the enemies of its side that
// matter: a placed enemy that is ready to fire (or any enemy building with
// `buildings`), seen by the side's fog index (or anywhere with
// `ignore_fog`), and that attacks a unit of `units_to_protect` or inside
// `area_to_protect` (kept `expire_stops_to_attack` ticks) or stands in
// `units_to_guard` or inside `area_to_guard` (kept `expire_leaves_area`
// ticks).  Each refresh lowers the remaining times by the period and tops
// them up for what the enemies do now, so an enemy stays registered for its
// keeping time after it stops, rounded to whole periods.  When the count of
// registered enemies or their strength changed (with `only_important`: only
// between none and some) the script event McRegistryResultChanges (id,
// count, strength) is raised.
//
// It holds no units.  Defend, attack and patrol commanders made under it
// read its picture in the tick of a refresh (`refresh_index` 1); closing a
// registry closes them with McDone (id, -2).
//
// Options, elements of a script list: [option, value] for 1 refresh time,
// 2 area to guard, 3 area to protect (area definitions, ai/umcdata.h),
// 4 units to protect and 10 units to guard (lists of unit numbers, at most
// 200, replacing the list), 5 and 6 the two keeping times; bare numbers +7/-7,
// +8/-8, +9/-9 set and clear `ignore_fog`, `only_important`, `buildings`.
// Anything else is ignored.
//
// Save block inside SPECS (keyword stream, each item ending its line):
//
//   IDENT id   SIDE side   DEFEND n   ATTACK n   PATROL n
//   REFRESH_TIME index time
//   AREA_TO_GUARD def          AREA_TO_PROTECT def
//   IGNORE_FOG yes/no          ONLY_IMPORTANT yes/no
//   STRENGTH ... END_OF_DEFINITION
//   EXPIRE_STOPS_TO_ATTACK t   EXPIRE_LEAVES_AREA t
//   UNITS_TO_PROTECT n u1 .. un          when not empty
//   DEADUNIT n u1 .. un                  units to guard, when not empty
//   UNITS n u1 .. un t1 .. tn            registered enemies and their times
//   LAST lastn laststrength
//   BUILDING yes/no
#pragma once

#include <array>
#include <cstdint>

#include "ai/umc.h"
#include "world/udatstr_units.h"

namespace ai {

struct TMcReg {
  std::int32_t id = 0;
  std::int32_t side = 0;  // 0..8
  std::int32_t nMcDefends = 0, nMcAttacks = 0, nMcPatrols = 0;
  std::int32_t refresh_index = 0;  // 1..refresh_time
  std::int32_t refresh_time = 35;
  tareadef area_to_guard;
  tareadef area_to_protect;
  tsezn units_to_guard;
  tsezn units_to_protect;
  std::int32_t expire_stops_to_attack = 105;
  std::int32_t expire_leaves_area = 70;
  bool ignore_fog = false;
  bool only_important = false;
  bool buildings = false;
  // Remaining registration time per unit number (index 1..20000), 0 none.
  std::array<std::int32_t, world::maxjednotek + 1> regtime{};
  tsila strength;
  std::int32_t nregunits = 0;
  // The registered enemies in unit-number order, 0..nregunits-1.
  std::array<std::int32_t, world::maxjednotek> regunits{};
  std::int32_t laststrength = 0, lastnregunits = 0;
};

// A new record for the slot with the defaults, the options applied and
// `refresh_index` at `refresh_time`, so that the first tick refreshes.
void StartMcRegistry(std::int32_t slot, std::int32_t side, const tlist* options);
void McRegistryChangeOptions(TMcReg& reg, const tlist* options);

// The tick routine, called by Mc_tick: a refresh when `refresh_index` has
// reached `refresh_time` (also when a lowered time left it behind), else one
// more count.
void McRegistry(std::int32_t slot);
// One refresh; whether the script must be told.
bool McReg_registry_enemies(TMcReg& reg);
// Called by close_mc: closes the defend, attack and patrol commanders made
// under this registry (McDone with -2 each), then frees the record.
void DestroyMcRegistry(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McReg(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the new record.
TMcReg* Load_McReg(std::int32_t slot);

// The record of a live registry id, nullptr otherwise.
TMcReg* registry_of(std::int32_t id);

// ---- Script built-ins -------------------------------------------------------------

// McRegistry (side, options): a registry commander of priority -128 for the
// side (0..8; another is a range-check error); its id.  No free slot:
// the error "Mc error!".
std::int32_t builtin_McRegistry(std::int32_t side, const tlist* options);
// McRegistryChangeOptions (id, options): false when the id is not a live
// registry.
bool builtin_McRegistryChangeOptions(std::int32_t id, const tlist* options);

}  // namespace ai
