// Defend commander (kind 4 of the commander table, ai/umc.h): defends a side
// with the units a script allows it, against the enemies its registry
// commander (ai/umc_registry.h) has registered.
//
// It acts only in the ticks in which its registry has just refreshed
// (`refresh_index` 1).  Then it opens a take pass, counts the strength of
// the manned turrets, bunkers, breastworks, armouries and barracks that can
// reach a registered enemy, sends its manned vehicles against the enemy
// (best first by their value against the registered force), and, while its
// counted strength is not yet `advantage` percent of the registered
// strength, mans empty bunkers, breastworks and vehicles and fills
// armouries and barracks with the nearest suitable people (retraining them
// on the way when allowed), and finally sends the remaining people against
// the nearest enemy.  Units it does not take again in a pass go back to
// whatever commander wants them (McDefendReturnsUnit).
//
// People are grouped by class: 1 soldier; 2 sniper, mortar man, bazooker;
// 3 mechanic; 4 engineer, scientist; 5 desert warrior, apeman soldier;
// 6 apeman, apeman engineer, apeman kamikaze; other classes take no part.
//
// Options, elements of a script list: [1, percent] advantage, [2, area]
// area not to leave (kept, not used), [5, health] and [6, health] below
// which people and vehicles retreat, [7, area] and [8, area] where they
// retreat to; bare numbers +3/-3 and +4/-4 allow or forbid retraining as
// soldiers and as mechanics.  Anything else is ignored.
//
// Save block inside SPECS (keyword stream, each item ending its line):
//
//   IDENT id   SIDE side   REGID regid
//   UNITS n u1 .. un                      when the candidate list is not empty
//   STRENGTH ... END_OF_DEFINITION
//   ENOUGH yes/no   ADVANTAGE percent
//   CHANGE_TO_SOLDIERS yes/no   CHANGE_TO_MECHANICS yes/no
//   AREA_DONT_LEAVE def   AREA_RETREAT_PEOPLE def   AREA_RETREAT_VEHICLES def
//   RETREAT_LIVES_PEOPLE h   RETREAT_LIVES_VEHICLES h
#pragma once

#include <cstdint>

#include "ai/umc.h"
#include "ai/umcdata.h"

namespace world {
class TKQBuilding;
class TKQHuman;
}  // namespace world

namespace ai {

// The record of a defend commander (the slot's `def`).
struct TMcDefend {
  std::int32_t regid = 0;         // id of its registry commander
  TMcReg* Registry = nullptr;     // that registry's record; cleared when the registry is destroyed
  tlist* units = nullptr;  // candidate units (a script list, owned)
  std::int32_t id = 0;
  std::int32_t side = 0;           // the registry's side
  tsila strength;                  // counted in the current pass
  bool enough = false;             // strength has reached the wanted advantage
  tareadef area_dont_leave;
  std::int32_t advantage = 200;    // wanted strength ratio in percent
  bool change_to_soldiers = true;  // people may be retrained as soldiers (groups 1 and 2)
  bool change_to_mechanics = true;
  std::int32_t retreat_lives_people = 250, retreat_lives_vehicles = 250;
  tareadef retreat_area_people, retreat_area_vehicles;
};

// McDefend (priority, registry id, options, units): a defend commander under
// a live registry; its id, -1 when the registry id is not a live registry.
// No free slot: the error "Mc error!".
std::int32_t builtin_McDefend(std::int32_t prior, std::int32_t regid, const tlist* options,
                              const tlist* units);
// The record of the slot with the defaults, linked to the registry, its side
// taken from it, the candidates that exist, are placed and belong to that
// side, and the options applied.
void StartMcDefend(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options);
void McDefend_options(TMcDefend& def, const tlist* options);

// The tick routine, called by Mc_tick.
void McDefend(std::int32_t slot);
// One assignment pass inside an open take pass.
void pridel_defend_ukoly(std::int32_t slot);
// Called by close_mc after the units are released: frees the record and its lists.
void DestroyMcDefend(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McDefend(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS: the record, or nullptr.
TMcDefend* Load_McDefend(std::int32_t slot);

// ---- Rules of the pass, open for tests ------------------------------------------------

// The group 1..6 of a person class, 0 for a class that takes no part.
std::int32_t defend_group(std::int32_t povolani);
// A vehicle with a normal weapon: an assembled vehicle with a reach whose
// attack is no double laser or time lapser.
bool vozidlo_ma_normalni_zbran(const world::TKQUnit& unit);
// The class a barracks makes of a soldier: by its nation 5 (nation 1 with
// tech 12), 8 (nation 2 with tech 41), 9 (nation 3 with tech 44), else 1.
std::int32_t barracks_class(const world::TKQBuilding& barracks, std::int32_t side);
// The ready building of the side and of one of the kinds whose detour
// dist(P, E) + dist(E, T) stays below 25 + dist(P, T), the smallest detour
// first, the first on ties; nullptr when none.  kind2 < 0: one kind only.
world::TKQBuilding* find_building_on_way(std::int32_t side, std::int32_t kind1, std::int32_t kind2,
                                         std::int32_t px, std::int32_t py, std::int32_t tx, std::int32_t ty);
// A person's time to the target point (his container's position when inside
// something): walking, or when he sits in a moving vehicle driving part of
// the way (way 1) or all of it (way 2); with change group 1..3 by way of a
// retraining building.
struct DefendTrip {
  std::int32_t time = 0;
  std::int32_t way = 0;  // 0 walk, 1 drive to the building then walk, 2 drive all the way
  world::TKQBuilding* building = nullptr;
};
DefendTrip spocti_vzdalenost_se_zmenou(const world::TKQHuman& person, std::int32_t tx, std::int32_t ty,
                                       std::int32_t change);
// The pure cost rule of a trip: walking distances and driving distances by
// speeds, with or without a building on the way.
struct TripCosts {
  std::int32_t time = 0;
  std::int32_t way = 0;
};
TripCosts trip_costs(std::int32_t speed, std::int32_t vehicle_speed, bool in_vehicle, bool with_building,
                     std::int32_t dist_pt, std::int32_t dist_pb, std::int32_t dist_bt);
// The value of a unit for sorting against the registered strength:
// ceff 1..3 of the registry times the unit's strength values.
std::int64_t defend_value(const world::TKQUnit& unit, const tsila& registered);
// Whether a counted strength is more than `advantage` percent of theirs.
bool defend_enough(const tsila& mine, const tsila& theirs, std::int32_t advantage);

}  // namespace ai
