// Refresh of the parameters stored in unit records (module UUnitStats).
//
// Speed, defence, sight, visibility, damage, attack type and ranges (and a
// person's work rate, a building's weapon and work cycle) are kept in the
// unit record so that the tick, the path search, drawing and the interface
// read them without recomputing.  Every change of an input calls one of
// these; while a map or save loads (`loading`) they change nothing, and
// update_all runs once loading has ended.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

void update_human_parameters(TKQHuman& human);
void update_vehicle_parameters(TKQVehicle& vehicle);
void update_building_parameters(TKQBuilding& building);
// The refresh of the unit's kind (crates: nothing).
void update_unit_parameters_simple(TKQUnit& unit);
// As the simple form; a person inside a vehicle or building refreshes it too.
void update_unit_parameters(TKQUnit& unit);
// Every unit of the selected kinds of one side (-1: all sides), in place:
// the sight on the map follows each range the refresh changes.
void Update_units_parameters(bool Humans, bool Vehicles, bool Buildings, std::int32_t Side);

// A unit that gives sight on the map (placed, and for a person outside
// everything) and whose range `dohled` changed from `before` sees with the
// new range: the sight of the new range is given first and that of the
// old one taken back after, so that what both ranges see never drops out
// of sight in between.  A person or vehicle stays where it is; a building
// is lifted off the map without sight meanwhile, its body blocking its
// own line of sight.  Nothing for any other unit, or when the range is
// the same.
void follow_own_range(TKQUnit& unit, std::int32_t before);

// jeuvnitrvidet of every placed human: 0 outside a rampart, 1 inside a
// breastwork, 2 inside an armoury, barracks or fort.  Nothing while loading.
void update_jeuvnitrvidet();
// No game rule reads these flags, only the drawing of people inside does.
// So a refresh of a unit's parameters or a unit's destruction only marks
// them stale (nothing while loading), and they are renewed once, at the
// end of the tick or of a refresh of the whole table, instead of by a walk
// over the table at every such event.  Before reading them at any other
// time, renew_stale_inside_flags.
void renew_inside_flags();
void renew_stale_inside_flags();

// Recounts the placed vehicles the person drives by remote control (0 when
// the person cannot, and they are let go) and refreshes them in place
// (follow_own_range); false when the person cannot drive any.
bool UpdateRemoteCount(TKQHuman& human);
// Every vehicle the person drives by remote control refreshed in place, its
// sight following the range it gets (follow_own_range).
void UpdateRemoteVehicles(TKQHuman& human);

// After a map or save has loaded: free buildings joined to bases, extension
// links, power of every pool, rampart sight and the fog of war renewed.
void update_all();

// Switches a person to attack n (1..its class's attacks); the firing state
// starts anew.  The Lite form only sets the attack and refreshes.
void ChangeActiveAttack(TKQUnit& unit, std::int32_t n);
void ChangeActiveAttackLite(TKQUnit& unit, std::int32_t n);

}  // namespace world
