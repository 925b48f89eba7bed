// Withdraw commander (kind 10 of the commander table, ai/umc.h).
//
// Every fifth call it takes each unit of its list whose health has fallen
// below the low mark (a person below hum_lo, a vehicle below veh_lo), sends
// it to its withdrawal area and keeps it (in `oldies`) until its health is
// back at the high mark; meanwhile the unit stands in the `extras` of the
// repair commander `repid`, whose healers and mechanics come to it.
//
// Save block (inside SPECS):
//
//   IDENT id
//   REGID repid
//   SEQ_REC internal
//   UNITS 0 <list>            (when set)
//   UNITS 1 <unit list>       (oldies, when not empty)
//   LIMITS 4
//     hum_hi hum_lo veh_hi veh_lo
//   AREA 1 <area>  AREA 2 <area>  AREA 0 <area>   (people, vehicles, corpses)
//   END_OF_SPECS
#pragma once

#include <cstdint>

#include "ai/umc.h"
#include "ai/umcdata.h"

namespace ai {

// Options of the creating built-in.
inline constexpr std::int32_t mcw_hum_area = 1, mcw_veh_area = 2, mcw_hum_lo = 4, mcw_hum_hi = 5,
                              mcw_veh_lo = 6, mcw_veh_hi = 7, mcw_corpse_area = 8;

inline constexpr std::int32_t withdraw_pomalost = 5;  // runs on every fifth call

// The record of a withdraw commander (the slot's `wit`).
struct TMcWithdraw {
  std::int32_t id = 0;
  std::int32_t repid = 0;  // the repair commander it reports to, 0 none
  std::int16_t internal = 0;
  tlist* units = nullptr;  // the units it watches (a script list, owned)
  tsezn oldies;            // the units currently withdrawn
  std::int16_t hum_hi = 800, hum_lo = 400, veh_hi = 1000, veh_lo = 400;
  tareadef area_hum, area_veh;  // where withdrawn people and vehicles go
  tareadef area_corpse;         // inside it a unit that cannot act is withdrawn too
};

// Healed: no unit, neither person nor vehicle, or health at the high mark.
bool uzdraven(const TMcWithdraw& w, const world::TKQUnit* unit);
// Ill: a person or vehicle below its low mark.
bool nemocen(const TMcWithdraw& w, const world::TKQUnit* unit);
// Fit to be withdrawn: in the corpse area or ready to act.
bool hoden(const TMcWithdraw& w, const world::TKQUnit& unit);

// The record with the defaults; with a repair commander (id above 0) its
// healing, repair and vehicle pick-up areas become the areas.
void StartMcWithdraw(std::int32_t slot, const tlist* units, std::int32_t repairid);
// McWithdraw (priority, repair id, options, units): a withdraw commander;
// its id.  Options are lists [constant, value]: the marks, or an area value
// (an area number or [x, y, r]) for the areas.  No free slot: "Mc error!";
// another option: "McWithdraw options list format error.".  The options
// are checked before a slot is taken, so a refused call leaves nothing.
std::int32_t builtin_McWithdraw(std::int32_t priority, std::int32_t repairid, const tlist* options,
                                const tlist* units);

// The tick routine, called by Mc_tick.
void McWithdraw(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcWithdraw(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McWithdraw(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcWithdraw* Load_McWithdraw(std::int32_t slot);
// The unit leaves the record's `oldies`.
void withdraw_forget(std::int32_t slot, std::int32_t unit);

}  // namespace ai
