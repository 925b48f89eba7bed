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
// The going step passes the result of this step's route search: the plan
// found, -1 for an unreachable target (also when the task just expired and
// the next one is first), 0 when no search ran.
//
// Three kinds act in place without going anywhere, called by the task
// executor: 'U' (leave the vehicle), 'c' (lie down) and 'w' (stand up):
// `act_in_place`.
//
// The actions call the world's predicates and creation routines, the
// activity starters and deliveries (simulation/umikroai_idle.h), boarding and
// kneeling (simulation/uboarding.h) and making way (simulation/umikroai_makeway.h)
// directly; sounds, flashes and texts go through the view (world/uview.h).
#pragma once

#include <cstdint>
#include <string>

#include "simulation/umikro_steps.h"   // activity codes of turning
#include "simulation/uupkeep.h"  // fuel_per_oil
#include "world/udatstr_units.h"
#include "world/uview.h"

namespace simulation {

struct tukol;

// A carried load and the step of taking crates.
inline constexpr std::int32_t crate_load = 10;
// Attempts at clearing a building site before the refusal.
inline constexpr std::int32_t max_site_attempts = 35;

// The animation (`typanim`) of a mastodon lying down in act_animate.
inline constexpr std::int32_t anim_lying = 12;

// Special sounds of the teleport jump and of entering an eon building.
inline constexpr std::int32_t sound_teleport = world::GameView::Teleportation;
inline constexpr std::int32_t sound_eon = world::GameView::LimTeleportation;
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
  world::TKQBuilding* building = nullptr;  // the new building; nullptr when not created
  bool checks_failed = false;  // a site, base, price or vehicle-limit check gave its hint
  bool can_step_aside = false; // LzeUhnout: the units in the way could make room
  bool builder_in_way = false; // the builder himself stands on the site
  std::int32_t reason = 0;     // hint of can_create_building; 0 none
};

// The going step's arrival entry, with the route search result `r`.
void arrival_actions(world::TKQUnit& unit, std::int32_t r);
// The adjacency actions alone; true when one of them handled the task.
bool adjacency_actions(world::TKQUnit& unit, std::int32_t r);
// 'U', 'c' and 'w' on the first task (the executor's kinds acting in
// place); nothing for any other kind.
void act_in_place(world::TKQUnit& unit);

}  // namespace simulation
