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
// The work of the later parts of the simulation, of the interface, the
// sound and the scripts goes through `task_exec_links`.  An entry left nil
// does nothing (the unit then keeps its task and stays idle); the script
// events start at the script machine's routines and HasAttackGround at the
// reading of the rules.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/uarrival.h"
#include "simulation/ugoing.h"
#include "simulation/uinside.h"
#include "simulation/uupkeep.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace simulation {

struct tukol;

inline constexpr char ukol_take_remote = static_cast<char>(130);
inline constexpr char ukol_everybody_out = static_cast<char>(131);

// The special attack of a self-destructing vehicle.
inline constexpr std::uint8_t typ_selfdestruction = 22;

struct TaskExecLinks {
  // The building executor of a human inside a building; also takes the
  // class change ('!') and the remote vehicle (130) of a human elsewhere.
  void (*pln_ukol_v_budove)(world::TKQUnit& unit) = &simulation::pln_ukol_v_budove;
  // An idle unit thinks of something to do.
  void (*jestli_nemas_zadny_ukol_tak_si_neco_vymysli)(world::TKQUnit& unit) = nullptr;
  // The going step of a task with a target: the path credit, the target
  // and route searches, the arrival and adjacency actions and the next
  // step of the route.  Never called for a building.
  void (*going_step)(world::TKQUnit& unit) = &simulation::going_step;
  // The kinds acting in place: 'U' leave the vehicle, 'c' lie down,
  // 'w' stand up.
  void (*act_in_place)(world::TKQUnit& unit) = &simulation::act_in_place;
  // The production, research and building-work kinds of a building:
  // '2', '3', 'W', 'b', 'i', 'j', ']'.
  void (*production_task)(world::TKQBuilding& building) = nullptr;
  // Re-chooses the active unit when the unit can no longer be active.
  void (*CheckActiveUnit)(world::TKQUnit& unit) = &simulation::CheckActiveUnit;
  // Makes the unit the active one (its activatetime := tick).
  void (*set_active_unit)(world::TKQUnit& unit) = nullptr;
  // A special sound at the unit (0: becoming invisible).
  void (*Zapni_jednotce_spec_zvuk)(world::TKQUnit& unit, std::int32_t kind) = nullptr;
  // A lasting or delayed attack of the attack list, due at `time`.
  void (*Register_SpecAttack)(std::int32_t time, std::uint8_t typ, world::TKQUnit* attacker,
                              const world::tdamage& sila, std::int32_t x, std::int32_t y,
                              std::uint8_t sm) = nullptr;
  // The weapon of the vehicle or building may attack the ground.
  bool (*HasAttackGround)(const world::TKQUnit& unit);
  // Script events.
  void (*VELM_event1)(std::int32_t event, std::int32_t p1);
  void (*VELM_event5)(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                      std::int32_t p4, std::int32_t p5);
  // The editor build's warning dialog (one OK button); nil elsewhere.
  void (*editor_warning)(const std::string& text) = nullptr;

  TaskExecLinks();
};
extern TaskExecLinks task_exec_links;

// Runs the executor for an idle unit: drops invalid tasks, then acts on
// the first one.
void pln_ukol(world::TKQUnit* unit);

// True when the unit has no task or its first task is still valid.  May
// update the task (a timed wait stores its start tick, a crate trip its
// state) and may release the request a step-aside task serves.
bool zkontroluj_aktualnost_ukolu(world::TKQUnit* unit);

// The rules' answer: a vehicle with weapon 1..200 by its weapon, a
// building by its type; false for every other unit.
bool HasAttackGround(const world::TKQUnit& unit);

}  // namespace simulation
