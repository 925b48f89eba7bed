// Base commander (kind 1 of the commander table, ai/umc.h): builds a fixed
// list of buildings at fixed hexes and researches a fixed list of
// technologies with the engineers, cranes and scientists it holds.
//
// It keeps no record of its own: the slot's `builds` (kind, x, y, facing;
// facing -1 = any) and `researchs` (technology numbers) say what to do, and
// its task list `tasks` of `tmctask` says who does it.  The list is derived
// from the two lists whenever it is empty:
//
//   build     not standing finished (health 1000) at its hex -> tt_build;
//             a depot kind (0, 1, 35) with nothing on its hex comes first:
//             no later build is considered
//   research  enabled and not researched by the side -> tt_research
//
// and every tick each task is worked on and dropped once it has nothing
// left to do.  A build task sends a builder ('B', the type followed down to
// its base type, facing tick mod 6 for -1), up to eight helpers to a
// building under construction ('h'), an upgrade ('b', a laboratory's
// specialisation as `param1`) or two repairers to a damaged one ('o').  A
// research task descends the prerequisites to the first technology not yet
// researched, starts it in the first idle laboratory of the build list that
// offers its laboratory kind ('i') and sends up to three scientists in
// ('e').
//
// Task fields (`uns` and `par` are 1-based here):
//
//   build     par[1] kind  par[2] x  par[3] y  par[4] facing
//             uns[1] builder, uns[1..8] helpers, uns[1..2] repairers
//   research  par[1] laboratory's unit number (0 none yet)  par[2] technology
//             uns[1..3] scientists
//
// With nothing left to do the commander raises McDone (id, 0) and closes
// itself unless option 1 (`mc_base_cont`) is set; without people it raises
// McDone (id, 1) and closes.  Its side is that of its first unit, read in
// every tick.
//
// Save block inside SPECS (keyword stream); the task list is not saved, the
// next tick rebuilds it:
//
//   BUILDING n          when there are builds
//     kind x y facing   n lines
//   RESEARCH n          when there are researches
//     technology        n lines
#pragma once

#include <cstdint>

#include "ai/umc.h"

namespace world {
class TKQUnit;
}

namespace ai {

// The tick routine, called by Mc_tick on every tick.
void McBase(std::int32_t slot);
// The kind's block inside SPECS of the save record.
void Save_McBase(std::int32_t slot);
// Reads the block after SPECS through END_OF_SPECS.
void Load_McBase(std::int32_t slot);

// ---- Rules, for the tick and its tests ------------------------------------------------

// Exists and stands in no task's `uns` of the commander.
bool is_free(std::int32_t slot, std::int32_t unit);
// A human of class 2, or a vehicle whose base weapon is a crane (13, 52).
bool is_builder(const world::TKQUnit& unit);
// A crane, a human of class type 1..4, or a human of class 16.
bool is_help_builder(const world::TKQUnit& unit);
// A human of class 4.
bool is_researcher(const world::TKQUnit& unit);
// The first free unit of the kind in the order of `units`; 0 for none.
std::int32_t get_builder(std::int32_t slot);
std::int32_t get_help_builder(std::int32_t slot);
std::int32_t get_researcher(std::int32_t slot);
// The first laboratory standing on a build of laboratory kind (6..15) that
// has no task, is idle, offers `lab` (9: any laboratory) and, for a
// specialised research, belongs to a base producing power; 0 for none.
std::int32_t get_lab(std::int32_t slot, std::int32_t lab);
// Appends a zero-filled task of kind `tt`.
tmctask* add_task(std::int32_t slot, std::uint8_t tt);
// The technology to research for `tech`: its prerequisites descended while
// the side has not researched them.  A loop of prerequisites raises.
std::int32_t mc_base_research_step(std::int32_t tech, std::int32_t side);
// The building type a builder of `nation` raises for kind `kind`: its type,
// followed down `upgraded_from` to the base type.
std::int32_t mc_base_site_type(std::int32_t kind, std::int32_t nation);
// The base commander's tasks derived from its lists for `side` (the list
// must be empty).
void mc_base_make_tasks(std::int32_t slot, std::int32_t side);

// ---- Script built-in -------------------------------------------------------------------

// McBase (priority, units, options, construct, research, build): a base
// commander of the units with its builds, researches and options and an
// empty task list; its id.  No free slot: the error "Mc error!".
std::int32_t builtin_McBase(std::int32_t priority, const tlist* units, const tlist* options, const tlist* construct,
                            const tlist* research, const tlist* build);

}  // namespace ai
