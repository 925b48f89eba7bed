// Patrol commander (kind 6 of the commander table, ai/umc.h): keeps a group
// of a side's units walking through the area its registry commander guards
// (ai/umc_registry.h) and tells the script when the registry holds an enemy.
//
// Its patrol map covers the guarded area: a byte per hex of a box, 0 outside
// the area, else the number of registry refreshes since the side last saw the
// hex (1 seen at the last one, at most 255).  In every tick in which the
// registry refreshed, the map ages; then a registered enemy raises
// McPatrolSeesEnemy (registry id, the first existing enemy) and nothing more
// happens, or else each vehicle below `out_of_fuel` raises McPatrolOutOfFuel
// (registry id, vehicle) and each idle unit is sent ('M', or 'a' with
// `agressive`) to a free hex drawn from the map, hexes unseen for longer
// being likelier.  A patrol map without any hex of the area makes no draw
// and its units stay idle.  A registry that is gone gives McDone (own id,
// -1) and the close.  Every task is given as a player's order (`odhrace`).
//
// Options, elements of a script list: [option, value] for 2 area not to leave,
// 7 and 8 the retreat areas, 5 and 6 the retreat healths (kept and saved
// only), 9 the fuel below which a vehicle is reported; bare numbers +11/-11
// set and clear `agressive`.  Anything else is ignored.
//
// Save block inside SPECS (keyword stream, each item ending its line):
//
//   IDENT id   SIDE side   REGID regid
//   UNITS list                  when not empty (integer list, ai/umcdata.h)
//   AREA_DONT_LEAVE def   AREA_RETREAT_PEOPLE def   AREA_RETREAT_VEHICLES def
//   OUT_OF_FUEL f   RETREAT_LIVES_PEOPLE h   RETREAT_LIVES_VEHICLES h
//   AREAS                       the patrol map, when there is one
//     x0 y0 dx dy
//     one word per row: two upper-case hexadecimal digits per byte
//   END_OF_AREAS
//
// `agressive` is not saved: a loaded patrol walks with 'M'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ai/umc.h"
#include "world/uareasel.h"

namespace ai {

// The record of a patrol commander (the slot's `pat`).
struct TMcPatrol {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // its units, in step with the commander's `units` (a script list, owned)
  std::int32_t id = 0;            // the commander's id
  std::int32_t side = 0;          // the registry's side
  tareadef area_dont_leave;       // kept and saved only
  std::int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;  // kept and saved only
  tareadef retreat_area_people, retreat_area_vehicles;                    // kept and saved only
  std::int32_t out_of_fuel = -1;  // fuel below which a vehicle is reported; -1 never
  std::unique_ptr<world::tselection> sel;  // the patrol map; none without a guarded area
  bool agressive = false;         // patrol with 'a' instead of 'M'
};

// McPatrol (priority, registry id, options, units): -1 when the registry id
// is not a live registry; otherwise a new patrol commander's id.  No free
// slot: the error "Mc error!"; a priority outside -128..127 is a
// range-check error.
std::int32_t builtin_McPatrol(std::int32_t priority, std::int32_t regid, const tlist* options,
                              const tlist* units);
// Makes the record of a commander whose id, kind, priority and units are set.
void StartMcPatrol(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options);
void McPatrolChangeOptions(TMcPatrol& pat, const tlist* options);

// The patrol map of a guarded area: a map area's mask with 1 on its hexes on
// the map and 0 on the others on the map; a circle's box over the map's hexes
// within its radius (an empty map when there are none); nullptr for type 0
// or a map area number that names no area with a mask.
std::unique_ptr<world::tselection> make_patrol_map(const tareadef& area);
// One refresh: every hex of the map on the map and inside the area becomes 1
// when the fog index sees it now, else grows by 1 up to 255.
void age_patrol_map(world::tselection& sel, std::int32_t fog);
// A cell drawn from the mission stream (x, then y) until its byte reaches
// the threshold, which drops by 1 after every sixth draw and takes any cell
// at 0; (x0 + x, y0 + y).
world::TPoint select_random_hex_sel(const world::tselection& sel, std::int32_t threshold = 10);
// A free hex (on the map, no unit, no obstacle, reachable) from at most 100
// cells; (-1, -1) when none was found, and without a draw when the map
// holds no hex of the area.
world::TPoint pick_patrol_hex(const world::tselection& sel);

// The tick routine, called by Mc_tick.
void McPatrol(std::int32_t slot);
// One assignment, in a tick in which the registry refreshed.
void pridel_Patrol_ukoly(std::int32_t slot, TMcPatrol& pat);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcPatrol(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McPatrol(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcPatrol* Load_McPatrol(std::int32_t slot);

// A byte as two upper-case hexadecimal digits, high digit first.
std::string dec2hex(std::uint8_t value);
// The first two characters of a text as hexadecimal digits of either case;
// an error for a shorter text or another character.
std::uint8_t hex2dec(std::string_view text);

}  // namespace ai
