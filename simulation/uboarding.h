// Boarding, leaving and capturing vehicles; lying down and falling.
//
// A human drives a vehicle from inside it.  While he sits there he is off
// the map (`jeuvnitr` names the vehicle, the vehicle's `driver` names him),
// the vehicle carries his task list, and every reference that pointed at
// him points at the vehicle.  Getting out reverses this: the human stands
// on the exit hex again, references to the vehicle point at him, and he
// takes the vehicle's remaining tasks (or only a leading repair or
// refuelling task aimed at him, retargeted at the vehicle).
//
// Boarding a vehicle of another side captures it: the vehicle takes the
// human's side and a new unit number, its old number names no unit any
// more, its tasks are dropped and everyone aiming at it forgets it.
//
// A ridden mastodon kneels (`Mastodont_go_down`) for its rider to get on or
// off and rises again (`Mastodont_go_up`): activity 11 with animation 11
// (going down), 12 (down) or 13 (rising).
//
// A human's body on the ground: `zkus_lehnout` finds a free neighbouring
// hex to lie down towards, `zvol_smer_padu` lays a collapsing human in the
// fall direction of his kind (`fall_dirs`, relative to his facing), on a
// free neighbour if one is found (drawing one value of the activity
// stream).
//
// The core keeps the units' `selected` fields in step itself; the face
// portraits and the recolouring are the view's (world/uview.h).
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// The mastodon's kneeling animations (act_animate).
inline constexpr std::int32_t anim_mastodont_down = 11;
inline constexpr std::int32_t anim_mastodont_lying = 12;
inline constexpr std::int32_t anim_mastodont_up = 13;

// Tells the interface that the selection changed.
extern bool selekce_zmeneny;

// The human standing next to the vehicle boards it (capturing it when it
// is of another side); his tasks move to it.
void enter_vehicle(world::TKQHuman& human, world::TKQVehicle& vehicle);
// A human inside a building boards a vehicle leaving it: the vehicle takes
// his side, keeps its own tasks, and he is deselected.
void enter_vehicle_from_building(world::TKQHuman& human, world::TKQVehicle& vehicle);
// The driver gets out onto (x, y); nothing when he is in no vehicle.
// What aimed at the vehicle aims at him afterwards, and the homes of other
// units in the vehicle lie with him; his own home in the vehicle stays
// there.
void leave_vehicle(world::TKQHuman& human, std::int32_t x, std::int32_t y);
// The exit hex: of the six hexes two steps away, the passable free one of
// the lowest score (the walking cost, halved at the two sides, plus 3, 2,
// 1, 0, 1, 2 by the absolute direction 0..5), below 250.  False with x, y
// untouched when there is none.
bool zkus_vystoupit(world::TKQVehicle& vehicle, std::int32_t& x, std::int32_t& y);
// The vehicle takes the human's side; of another side it is renumbered.
void CaptureVehicle(world::TKQHuman& human, world::TKQVehicle& vehicle);

// Starts the kneeling (unless already kneeling or down) or the rising
// (only when kneeling or down) animation.
void Mastodont_go_down(world::TKQVehicle& mastodon);
void Mastodont_go_up(world::TKQVehicle& mastodon);

// Tries the facing s, then s-1, s+1, s-2, s+2, s+3 for a neighbour free
// on foot; false when none is (direction then holds s+3).
bool zkus_lehnout(world::TKQHuman& human, std::int32_t& direction);
// Lays a collapsing human onto the ground: `smerpoh` the fall direction
// (6: he does not fall over), moved one hex that way.
void zvol_smer_padu(world::TKQHuman& human);

// The selection as the unit records keep it: the units' `selected` fields
// and `selekce_zmeneny`, which tells the interface that it changed.
void SetSelected(world::TKQUnit& unit, std::uint8_t selected);
// Selects the unit (`selected` = 1).
void SelectUnit(world::TKQUnit& unit, std::int32_t add, std::int32_t center);
// Clears `selected` of every unit of the table.
void deselect_all();

}  // namespace simulation
