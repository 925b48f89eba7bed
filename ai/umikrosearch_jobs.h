// Job search, target rating and step-aside goals (module UMikroSearch).
//
// A unit with a search task ('/', '^', '~') has no fixed destination.  The
// job search walks the unit table once and, for every job the unit may
// take, writes that job's goals into the one goal grid of the search
// record, each with a value of
//
//     class penalty of the job kind + urgency (or target rating div 5)
//
// so that the single expansion of hledej_cile reaches the cheapest job in
// cost plus five times its mark.  Job kinds and the letters of the class
// preference lists (world::prefukoly):
//
//   'A' attack an enemy          'l' heal a friend       'r' repair a vehicle
//   'o' repair a building        'h' help build          '<' serve a transport
//   'C' take crates              'v' deliver a load      '{' flee
//
// A letter missing from the unit's list disables its job.  The penalties
// of the letters (prefpostihy) are this module's:
//
//   class type  1: A 0, h 30                2: o 0, h 10, A 0, C 30, < 30
//               3: r 0, A 0, h 30           4: l 0, A 30, h 30
//               5: A 0                      6: A 0, C 0, o 0, h 10, < 30
//
// The record is reset lazily, before the first goal is written; a search
// that finds nothing leaves cilexists false and hledej_cile answers -1.
// After every goal routine the job is noted when its goals put the lowest
// mark so far under the unit (zkontroluj_cil_pod_sebou1/7): the caller
// reads simulation::nejlepsi_ukol and nejlepsi_cil and takes that job at
// once when the search answers 0.  A weak unit of the local side (or of
// any side in a match) marks no attack goals: it fires from where it
// stands at the best enemy it can hit now (stojivcili).  A unit that was
// shot at and may run away multiplies its penalties by 100, so that only
// jobs of penalty 0 can still mark (a mark of 255 or more is no mark),
// and flees unless it is healthy and found such a job.
//
// The target rating nevhodnost_cile is shared with the firing target
// choice (simulation/umikrofire_targets.h), which relies only on its sign
// and order: lower is better, negative means never attack.
//
// Stepping aside ('>'): the goals are the free hexes right next to the
// path that the filer of the served request (plnena_zadost) plans, widened
// by one or two rings round the paths of large filers; the path and its
// widening are never goals.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace ai {

struct tsearch;

// The lowest goal mark found under the unit in this job search.
extern std::int32_t posl_hodnota;
// The best enemy to fire at from where the unit stands, and its rating.
extern world::TKQUnit* nejlepsi_cil_utoku_z_mista;
extern std::int32_t posl_hodnota_utoku_z_mista;

// Limits of the widened hexes of the step-aside goals.
inline constexpr std::int32_t MaxRozsireni1 = 100;  // one-hex units
inline constexpr std::int32_t MaxRozsireni7 = 300;  // large units

// The job goals of a one-hex unit ('/', '^', '~'; inisearch1).
void priprav_cil_search_new1(tsearch& s, world::TKQUnit& unit);
// The job goals of a vehicle of size class 3..5 ('^', '~'; inisearch7 with
// spec false, inisearchSpec with spec true, which chooses the reset).
void priprav_cil_search7(tsearch& s, world::TKQUnit& unit, bool spec);

// Notes job `kind` at `target` when the mark under the unit (for large
// units: its hex and facing) is below posl_hodnota.
void zkontroluj_cil_pod_sebou1(tsearch& s, world::TKQUnit& unit, char kind, world::TKQUnit* target);
void zkontroluj_cil_pod_sebou7(tsearch& s, world::TKQUnit& unit, char kind, world::TKQUnit* target);

// The rating of target `cil` for `unit`: lower is better, -1 never attack.
std::int32_t nevhodnost_cile(world::TKQUnit& unit, world::TKQUnit& cil);

// The step-aside goals of task '>' (the record reset by the set-up).
void priprav_cil_uhni1(tsearch& s, world::TKQUnit& unit);
void priprav_cil_uhni7(tsearch& s, world::TKQUnit& unit);

}  // namespace ai
