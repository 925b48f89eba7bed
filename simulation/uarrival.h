// Arrival and adjacency actions (module UMikro): what a unit does once the
// target of its first task is in reach.
//
// The going step calls `arrival_actions` after its route search.  First the
// adjacency actions run: they act as soon as the unit stands next to its
// target, even with route left.  When one of them ran ("handled"), nothing
// more happens this step.  Otherwise, with no route left (`plan` 0) and a
// first task other than 'P', the arrival actions of the task's kind run.
// Most actions start an activity or a waiting pause and keep the task, so
// the next idle tick checks again; many end the task.
//
// The result of this step's route search is read back from the unit: a
// route left is a positive `plan`; an unreachable target leaves `plan` 0
// with `Expire` set (the going step sets it on -1 and clears it on 0 for
// every kind but 'P').
//
// Three kinds act in place without going anywhere, called by the task
// executor: 'U' (leave the vehicle), 'c' (lie down) and 'w' (stand up):
// `act_in_place`.
//
// The routines of other parts (starting work, boarding and kneeling,
// production, building creation, fog, the interface) go through
// `arrival_links`; a nil entry is neutral (a nil predicate answers false, a
// nil action does nothing).
#pragma once

#include <cstdint>
#include <string>

#include "simulation/usteps.h"   // activity codes of turning
#include "simulation/uupkeep.h"  // fuel_per_oil
#include "world/udatstr_units.h"

namespace simulation {

struct tukol;

// A carried load and the step of taking crates.
inline constexpr std::int32_t crate_load = 10;
// Attempts at clearing a building site before the refusal.
inline constexpr std::int32_t max_site_attempts = 35;

// The animation (`typanim`) of a mastodon lying down in act_animate.
inline constexpr std::int32_t anim_lying = 12;

// Sounds (`ArrivalLinks::sound`).
inline constexpr std::int32_t sound_teleport = 1;
inline constexpr std::int32_t sound_eon = 2;
// The range of a teleport's jump.
inline constexpr std::int32_t teleport_range = 5;

// Interface hints (language numbers).
inline constexpr std::int32_t hint_no_teleport_exit = 449;
inline constexpr std::int32_t hint_teleport_failed = 445;
inline constexpr std::int32_t hint_bad_exit_place = 446;
inline constexpr std::int32_t hint_contaminated = 447;
inline constexpr std::int32_t hint_no_camera = 448;
inline constexpr std::int32_t hint_building_full = 456;
inline constexpr std::int32_t hint_no_tame = 460;
inline constexpr std::int32_t hint_build_blocked = 443;
inline constexpr std::int32_t hint_behemoth_blocked = 442;

// What the building step learns of the site (the creation record, checks
// and payment are the world's).
struct BuildOutcome {
  world::TKQBuilding* building = nullptr;  // the new building; nil when not created
  bool checks_failed = false;  // a site, base, price or vehicle-limit check gave its hint
  bool can_step_aside = false; // LzeUhnout: the units in the way could make room
  std::int32_t reason = 0;     // hint of can_create_building; 0 none
};

struct ArrivalLinks {
  // Predicates (nil: false).
  bool (*je_vedle)(const world::TKQUnit& unit, const world::TKQUnit* other);
  bool (*vozidlo_je_vedle)(const world::TKQUnit& vehicle, const world::TKQUnit* other);
  bool (*je_ve_vchodu)(const world::TKQUnit& unit, const world::TKQBuilding& building);
  world::TKQBuilding* (*je_ve_vchodu_budovy)(const world::TKQUnit& unit);
  bool (*je_za)(const world::TKQUnit& unit, const world::TKQUnit& vehicle);
  bool (*unit_can_be_leaved)(const world::TKQUnit& unit);
  bool (*unit_can_be_entered_by)(const world::TKQUnit& unit, const world::TKQUnit& person);
  bool (*unit_can_crawl)(const world::TKQUnit& unit);
  bool (*unit_can_gain_first_aid)(const world::TKQUnit& unit);
  bool (*unit_can_be_healed)(const world::TKQUnit& unit);
  bool (*unit_near_lab)(const world::TKQUnit* unit);
  bool (*unit_can_be_repaired)(const world::TKQUnit& unit);
  bool (*unit_near_workshop)(const world::TKQUnit* unit);
  bool (*unit_can_be_repaired_building)(const world::TKQUnit& building, const world::TKQUnit& worker);
  bool (*unitCanBeHackedBy)(const world::TKQUnit& vehicle, const world::TKQUnit& hacker);
  bool (*unit_can_carry)(const world::TKQUnit& unit);
  bool (*Unit_can_carry_next)(const world::TKQUnit& unit, std::int32_t amount);
  bool (*Unit_can_carry_artefact)(const world::TKQUnit& unit);
  bool (*Unit_is_mastodont)(const world::TKQUnit* unit);
  bool (*jednotka_v_dostrelu)(world::TKQUnit* obj, world::TKQUnit* cil);
  bool (*misto_v_dostrelu)(world::TKQUnit* obj, std::int32_t x, std::int32_t y);
  bool (*v_dosahu_utoku_zblizka)(world::TKQUnit* obj, std::int32_t x, std::int32_t y);
  world::TKQUnit* (*Je_vedle_bedna)(const world::TKQUnit& unit, std::uint8_t crate_type);
  world::TKQBuilding* (*Find_nearest_store_building)(const world::TKQUnit& unit);
  // The unit's weapon can attack the ground.
  bool (*HasAttackGround)(const world::TKQUnit& unit);
  // The animal the unit can tame now (GetUnitCanTame); nil none.
  world::TKQUnit* (*GetUnitCanTame)(world::TKQUnit& unit) = nullptr;

  // Task-list operations of the task module.
  bool (*TryUnloadCargo)(world::TKQUnit* unit, bool force);
  bool (*Popojed_k_cili)(world::TKQUnit* unit);
  void (*Vystup_z_vozidla)(world::TKQVehicle* vehicle);
  void (*vyhoveno_zadosti)(world::TKQUnit* unit);
  void (*Mc_expire)(world::TKQUnit& unit);

  // Work started next to a target (nil: nothing starts).
  void (*zacni_lecit)(world::TKQUnit& healer, world::TKQUnit& target) = nullptr;
  void (*zacni_opravovat)(world::TKQUnit& worker, world::TKQUnit& vehicle) = nullptr;
  void (*zacni_opravovat_stavbu)(world::TKQUnit& worker, world::TKQUnit& building) = nullptr;
  void (*zacni_pomahat_stavet)(world::TKQUnit& worker, world::TKQUnit& building) = nullptr;
  void (*zacni_tlacit)(world::TKQUnit& pusher, world::TKQUnit& vehicle) = nullptr;
  void (*zacni_utocit)(world::TKQUnit& unit, world::TKQUnit& target) = nullptr;
  void (*zacni_utocit_na_misto)(world::TKQUnit& unit, std::int32_t x, std::int32_t y) = nullptr;
  void (*zacni_obsazovat)(world::TKQUnit& unit, world::TKQBuilding& building) = nullptr;
  void (*odevzdej_bednicku)(world::TKQHuman& human, world::TKQBuilding& building) = nullptr;
  void (*Vyloz_nakladak)(world::TKQVehicle& vehicle, world::TKQBuilding& building) = nullptr;
  // Kneeling and lying down (boarding part).
  void (*Mastodont_go_down)(world::TKQUnit& mastodon) = nullptr;
  // A free direction 0..5 to lie down in; -1 none.
  std::int32_t (*zkus_lehnout)(world::TKQHuman& human) = nullptr;

  // Building: the creation record, the site, base, price and vehicle-limit
  // checks with their hints, payment and creation (the world's routines).
  BuildOutcome (*build_building)(world::TKQUnit& builder, const tukol& task);
  // The local player's hint of the side's limit of computer-controlled
  // vehicles (texts 411/412).
  void (*vehicle_limit_hint)(std::int32_t side) = nullptr;
  // The grass under a new building is trampled.
  void (*trample_grass)(world::TKQBuilding& building) = nullptr;
  // The nation of a building type (negative: any) and its construction
  // time (`time`).
  std::int32_t (*building_type_nation)(std::int32_t typ);
  std::int32_t (*building_type_time)(std::int32_t typ);
  // Asks the units on the site to clear it.
  void (*Vyklidit_Prostor_Pro_Budovu)(world::TKQUnit& builder, const tukol& task) = nullptr;
  // Power of the base recomputed and the new building entered into the fog
  // memory when the local view sees it.
  void (*after_building_started)(world::TKQBuilding& building) = nullptr;

  // State refreshes.
  void (*update_params)(world::TKQUnit& unit) = nullptr;
  void (*refresh_info)() = nullptr;
  void (*place_unit)(world::TKQUnit* unit, std::uint8_t sight);
  void (*remove_unit)(world::TKQUnit* unit, std::uint8_t sight);
  // An emptied crates object leaves the game.
  void (*destroy_unit)(world::TKQUnit& unit) = nullptr;
  // Collecting experience of a taker (human or truck).
  void (*give_collecting_experience)(world::TKQUnit& unit, std::int32_t amount) = nullptr;

  // Interface and script.
  void (*SetInterfaceHint)(std::int32_t side, std::int32_t text_number, std::int32_t time, bool to_console);
  void (*VELM_event2)(std::int32_t event, std::int32_t p1, std::int32_t p2);
  void (*exclamation)(world::TKQUnit& unit, const std::string& kind, const std::string& name,
                      bool forced) = nullptr;
  // The unit flashes on the panel for the milliseconds.
  void (*flash)(world::TKQUnit& unit, std::int32_t ms) = nullptr;

  // Entering, teleporting, teleport exits, hidden cameras, contamination
  // and recycling.
  void (*UnloadCargo)(world::TKQUnit& unit);
  void (*rozhledni_se)(world::TKQUnit* unit, std::uint8_t add);
  bool (*Teleport_unit)(world::TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t range);
  bool (*Create_spec)(std::int32_t x, std::int32_t y, std::int8_t typ, std::int32_t side);
  void (*Destroy_source)(std::int32_t x, std::int32_t y, std::int32_t typ);
  void (*reg_see_area)(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r);
  bool (*Place_can_be_contaminate)(std::int32_t x, std::int32_t y, std::int32_t side);
  // A contamination (pending attack of type 20) is registered at the hex.
  bool (*contamination_pending)(std::int32_t x, std::int32_t y) = nullptr;
  // A hidden camera may stand on the obstacle of the hex (its kind's flag).
  bool (*hex_allows_camera)(std::int32_t x, std::int32_t y);
  std::int32_t (*get_upgrade_value)(std::int32_t upgrade, std::int32_t side);
  // Sounds of the teleport jump and of entering a building of kind 38.
  void (*sound)(world::TKQUnit& unit, std::int32_t which) = nullptr;
  // The selection becomes this unit alone.
  void (*select_only)(world::TKQUnit& unit) = nullptr;
  // The blackout view after a teleport exit moved.
  void (*refresh_blackout)() = nullptr;
  // The debriefing counts a vehicle lost in a recycling building.
  void (*debrief_vehicle_recycled)(std::int32_t side);

  ArrivalLinks();
};
extern ArrivalLinks arrival_links;

// The route search result of this step as the going step leaves it: the
// plan when a route is left, -1 for an unreachable target, else 0.
std::int32_t arrival_route_result(const world::TKQUnit& unit);

// The going step's arrival entry (`going_links.arrival_actions`).
void arrival_actions(world::TKQUnit& unit);
// The same with the route search result given.
void arrival_actions(world::TKQUnit& unit, std::int32_t r);
// The adjacency actions alone; true when one of them handled the task.
bool adjacency_actions(world::TKQUnit& unit, std::int32_t r);
// 'U', 'c' and 'w' on the first task (the executor's
// `task_exec_links.act_in_place`); nothing for any other kind.
void act_in_place(world::TKQUnit& unit);

}  // namespace simulation
