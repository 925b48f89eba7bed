// The task executor and the table of task kinds (module UMikro).
//
// When a unit is idle (activity 0) the activity cycle calls `pln_ukol`.
// The executor first drops the tasks at the head of the list that can no
// longer be carried out (`zkontroluj_aktualnost_ukolu`): a dropped task
// clears the route and the expiry tick; a patrol task that turns invalid
// leaves the cycle for good and ends the dropping for this tick.  A human
// sitting in a building is then handed to the building executor; any other
// unit may find work of its own, and with a first task and no activity the
// task is converted where its kind asks (a flee result, an attack order on
// a hex that turned out to hold a unit, a backslash trip out of a vehicle,
// a building's delivery target) and acted on by its kind:
//
//   - kinds that act at once and are removed: animations, waits, free and
//     hold mode, remote links, charges, artefacts, script events,
//     invisibility, self-destruction, turning, attack modes, unloading;
//   - kinds of production, research and building work (a building);
//   - kinds of humans inside buildings (class change, remote vehicles);
//   - 'U', 'c', 'w', which act in place;
//   - every other kind sends a unit (never a building) to its target.
//
// Kinds 130 and 131 lie above the 7-bit range; `druh` holds them as the
// chars `ukol_take_remote` and `ukol_everybody_out`.
//
// The executor calls the routines of the other parts directly: the
// building executor (simulation/umikro_inside.h), the idle thinking
// (simulation/umikroai_idle.h), the going step (simulation/umikro_going.h), the kinds
// acting in place (simulation/umikro_arrival.h), the building work
// (simulation/umikro_production.h), the attack list and the script events; what
// the player is shown goes through the view (world/uview.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/umikro_arrival.h"
#include "simulation/umikro_going.h"
#include "simulation/umikro_inside.h"
#include "simulation/uupkeep.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace simulation {

struct tukol;

inline constexpr char ukol_take_remote = static_cast<char>(130);
inline constexpr char ukol_everybody_out = static_cast<char>(131);

// The special attack of a self-destructing vehicle.
inline constexpr std::uint8_t typ_selfdestruction = 22;

// Runs the executor for an idle unit: drops invalid tasks, then acts on
// the first one.
void pln_ukol(world::TKQUnit* unit);
// The executor for an idle unit that is not ready (a person inside a
// vehicle, asleep or unfit), which acts only on tasks of `kinds`: it drops
// invalid tasks as pln_ukol does and acts only when the first task left
// is of one of them.
void pln_ukol_unready(world::TKQUnit* unit, std::string_view kinds);

// True when the unit has no task or its first task is still valid.  May
// update the task (a timed wait stores its start tick, a crate trip its
// state) and may release the request a step-aside task serves.
bool zkontroluj_aktualnost_ukolu(world::TKQUnit* unit);

// The rules' answer: a vehicle with weapon 1..200 by its weapon, a
// building by its type; false for every other unit.
bool HasAttackGround(const world::TKQUnit& unit);

}  // namespace simulation
