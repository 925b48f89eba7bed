// Repair commander (kind 9 of the commander table, ai/umc.h).
//
// Every ninth call it looks at the units it serves (`others`, `extras` and
// what lies in its pick-up areas), rates how badly each needs help
// (severity), decides how many healers, mechanics, builders and cranes of
// its workers (`units`) to use, and sends the best-suited worker to each
// target, most severe first.  A worker of the wrong class is sent to the
// nearest laboratory, factory or depot to change class first.  Workers and
// the served units of its side are taken through the take pass of the table
// for one run at a time.
//
// Save block (inside SPECS; lists indented):
//
//   IDENT id
//   SIDE side
//   SEQ_REC internal
//   UNITS 0 <list>   UNITS 1 <list>   UNITS 2 <list>   (each when not empty)
//   AREA 1 <place>   AREA 2 <place>                    (0, or 1 and the area)
//   ONLY_IMPORTANT                                     (when place_only)
//   FLAG safety
//   LIMITS 3
//     hum_limit veh_limit bui_limit
//   AREA 3 <place> ... AREA 6 <place>                  (the pick-up areas)
//   END_OF_SPECS
#pragma once

#include <cstdint>

#include "ai/umc.h"
#include "ai/umcdata.h"

namespace ai {

// Options of the creating built-in.
inline constexpr std::int32_t mcr_hum_area = 1, mcr_veh_area = 2, mcr_area_only = 3, mcr_hum_limit = 4,
                              mcr_veh_limit = 5, mcr_bui_limit = 6, mcr_safety = 7, mcr_repv_area = 8,
                              mcr_capv_area = 9, mcr_repb_area = 10, mcr_capb_area = 11;

inline constexpr std::int32_t repair_pomalost = 9;  // runs on every ninth call
inline constexpr std::int32_t min_z_h = 500, min_z_v = 500, min_z_b = 500;
inline constexpr std::int32_t max_z_h = 200, max_z_v = 300, max_z_b = 400;
inline constexpr std::int32_t maxtargets = 300;
// Kinds of a worker request.
inline constexpr std::int32_t h_p = 1, h_u = 2, v_p = 3, v_u = 4, b_u = 5;

// The record of a repair commander (the slot's `rep`).
struct TMcRepair {
  std::int32_t id = 0;
  std::int16_t side = 0;  // follows the side of its human workers
  std::int16_t internal = 0;
  tlist* units = nullptr;   // its workers (a script list, owned)
  tlist* others = nullptr;  // the units it serves (a script list, owned)
  tlist* extras = nullptr;  // further units to treat (a script list, owned)
  std::int16_t hum_place = -1;  // healing area, -1 none
  std::int16_t veh_place = -1;  // vehicle repair area, -1 none
  bool place_only = false;      // badly hurt units are treated only in their area
  std::int8_t safety = 7;       // 1 recently shot, 2 friends nearby shot, 4 enemies nearby
  std::int16_t hum_limit = 600, veh_limit = 1000, bui_limit = 1000;
  std::int16_t repv_place = -1;  // own damaged vehicles picked up here
  std::int16_t capv_place = -1;  // other sides' damaged vehicles picked up here
  std::int16_t repb_place = -1;  // own damaged buildings picked up here
  std::int16_t capb_place = -1;  // kept and saved only
};

// The counts of one run that the schedule works on.
struct RepairSchedule {
  std::int32_t z_humans = 0, z_vehicles = 0, z_buildings = 0;  // weighted total severities
  std::int32_t jerabu = 0, doktoru = 0, mechaniku = 0, delniku = 0, lidi = 0;  // available, then used
  bool extras = false;  // the commander has extra units
};

// Load per worker: 0 for a total of 0 or less, total div workers, or
// total * 10 + 1000 without a worker yet.
std::int32_t deleni(std::int32_t total, std::int32_t workers);
// How many cranes, healers, mechanics, builders and humans to use.
void Rozvrh(RepairSchedule& s);

// Severities (0: no help wanted).  `r` gives the side, areas and
// place_only; zavaznost_b asserts a building.
std::int32_t zavaznost_h(const TMcRepair& r, const world::TKQUnit& unit);
std::int32_t zavaznost_v(const TMcRepair& r, const world::TKQUnit& unit);
std::int32_t zavaznost_b(const TMcRepair& r, const world::TKQUnit& unit);
// The unit may be treated now under the safety flags.
bool Bezpecne(const TMcRepair& r, const world::TKQUnit& unit);
// The placed unit's hex lies in map area `area` (false outside 1..nareas).
bool on_place(const world::TKQUnit* unit, std::int32_t area);

// The record with the defaults, the id and copies of both lists.
void StartMcRepair(std::int32_t slot, const tlist* units, const tlist* others);
// McRepair (priority, units, options, others): a repair commander; its id.
// Options: the plain value mcr_area_only (3) sets place_only, -3 clears it;
// a list [constant, value] sets the area, limit or flag of the constant.
// No free slot: "Mc error!"; another option: "McRepair options list
// format error.".  The options are checked before a slot is taken, so a
// refused call leaves nothing.
std::int32_t builtin_McRepair(std::int32_t priority, const tlist* units, const tlist* options,
                              const tlist* others);

// The tick routine, called by Mc_tick.
void McRepair(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcRepair(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McRepair(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcRepair* Load_McRepair(std::int32_t slot);

}  // namespace ai
