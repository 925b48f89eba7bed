// Attack commander (kind 5 of the commander table, ai/umc.h): leads a group
// of a side's units against the enemies its registry commander registers
// (ai/umc_registry.h).
//
// Until the registry first holds an enemy the commander sends its idle units
// on attack-moves ('a') to random free hexes of the registry's guarded area.
// From then on, in every tick in which the registry refreshed, it ranks the
// registered enemies by danger and toughness against the enemies' class
// weights of the strength comparison, writes the ranking into each enemy's
// per-side target unsuitability (`Nevhodnost_cile`, lower = preferred) so that
// the units' own target choice follows it, sends its people and vehicles on
// an attack-move to the first enemy, and reports vehicles low on fuel.  With
// no registered enemy or no usable unit left it reports McAttackDone
// (registry id, usable units) and closes itself, unless `no_stop`.  A
// registry that is gone gives McAttackDone (own id, -1) and the close.
//
// Units below their retreat health are taken off the attack and sent to the
// retreat area: a map area as an 'M' with the area in `param2`, a circle as
// an 'M' to its centre.  Every task is given as a player's order (`odhrace`).
//
// Options, elements of a script list: [option, value] for 2 area not to leave,
// 7 and 8 the retreat areas of people and vehicles (area definitions,
// ai/umcdata.h), 5 and 6 the retreat healths, 9 the fuel below which a
// vehicle is reported; bare numbers +10/-10 and +12/-12 set and clear
// `no_stop` and `murder`.  Anything else is ignored.
//
// Save block inside SPECS (keyword stream, each item ending its line):
//
//   IDENT id   SIDE side   REGID regid
//   UNITS list                  when not empty (integer list, ai/umcdata.h)
//   NEW_UNITS list              enemies ranked last, when not empty
//   AREA_DONT_LEAVE def   AREA_RETREAT_PEOPLE def   AREA_RETREAT_VEHICLES def
//   ACTIVE starting   OUT_OF_FUEL f
//   RETREAT_LIVES_PEOPLE h   RETREAT_LIVES_VEHICLES h
//   NOSTOP no_stop   DEADUNIT murder
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/umc.h"
#include "world/udatstr_types.h"

namespace ai {

// The record of a attack commander (the slot's `att`).
struct TMcAttack {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // its units, in step with the commander's `units` (a script list, owned)
  bool murder = false;     // dying people stay targets of its units
  tsila strength;                 // its usable units, recounted at each assignment
  std::int32_t id = 0;            // the commander's id
  std::int32_t side = 0;          // the registry's side
  tlist* prevunits = nullptr;     // enemies whose unsuitability the last assignment set (owned)
  bool starting = true;           // no enemy registered yet
  bool no_stop = false;           // never ends on its own
  tareadef area_dont_leave;       // kept and saved only
  std::int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;
  tareadef retreat_area_people, retreat_area_vehicles;
  std::int32_t out_of_fuel = -1;  // fuel below which a vehicle is reported; -1 never
};

// McAttack (priority, registry id, options, units): -1 when the registry id
// is not a live registry; otherwise a new attack commander's id.  No free
// slot: the error "Mc error!"; a priority outside -128..127 is a
// range-check error.
std::int32_t builtin_McAttack(std::int32_t priority, std::int32_t regid, const tlist* options,
                              const tlist* units);
// Makes the record of a commander whose id, kind, priority and units are set.
void StartMcAttack(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options);
void McAttackChangeOptions(TMcAttack& att, const tlist* options);

// The tick routine, called by Mc_tick.
void McAttack(std::int32_t slot);
// One assignment, in a tick in which the registry refreshed.
void pridel_attack_ukoly(std::int32_t slot, TMcAttack& att);
// The enemies of `prevunits` lose their unsuitability for the side (-1);
// the list is emptied.
void zrus_nevhodnost_cilu(TMcAttack& att);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcAttack(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McAttack(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcAttack* Load_McAttack(std::int32_t slot);

// A free hex (on the map, no unit, no obstacle, reachable) of a map area or
// circle from at most 100 draws of the mission stream; (-1, -1) when none
// was found or for an area definition of type 0.
world::TPoint random_hex_from_area(const tareadef& def);

// ---- Ranking of the enemies ----------------------------------------------------------

// The value of one enemy against the class weights w (1..3 at 0..2) of the
// registered enemies: -1 when it is not ready to fire; 100 when health times
// defence is not above 0 or its fragility is 0; else danger / fragility, 1
// when that is 0.
double mc_attack_target_value(bool ready_for_fire, std::int32_t health, std::int32_t defence,
                              std::int32_t eff1, std::int32_t eff2, std::int32_t eff3,
                              const std::array<double, 3>& w);
// The unsuitabilities (before a person's importance) of enemies with these
// values, in order: the not-ready ones (-1) rank as 1.2 times one above the
// best value and the last of them becomes the reference, else the first best
// value; each gets 100 / reference * own value, to the nearest integer.
std::vector<std::int32_t> mc_attack_unsuitabilities(std::vector<double> values);

}  // namespace ai
