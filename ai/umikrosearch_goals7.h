// Goal preparation of large units and vehicle manoeuvres (module
// UMikroSearch, variants 7 and Spec).
//
// Vehicles of size classes 3..5 search in states of hex and facing, so
// their goals say where the main hex ends and which way the vehicle faces
// there.  Each hex has seven marks in goals7 (the Spec search reads the
// same grid): one per facing 0..5 and, index 6, one for any facing, which
// the search reads once it has stopped tracking the facing.  Values as in
// the one-hex grid (255 none, 0 goal, 1..254 a way may end here at 5 x
// mark).  "Position N with facing k" below writes the facing-k mark and
// the facing-6 mark of N:
//
//   set      both = v (254 at most)
//   lower    facing k = v only when v is below it, and then facing 6 = v;
//            a v of 255 or more changes nothing
//
// What the goals ask of the vehicle:
//
//   goal                         where                           facing
//   a hex, an area                the hex(es), rings of           any
//                                 substitutes round a hex the
//                                 vehicle cannot stand on
//   a unit                        two hexes out from its body     any
//   a firing position             as the one-hex sweep            to the target for
//                                                                 forward-only weapons
//                                                                 (druh_otaceni 1, 2, 5, 6),
//                                                                 any for turrets (3, 4)
//   close combat                  round the target by its kind    nose to it
//   an entrance, a depot, a crate 1 (size 3) or 2 hexes out       rear to it
//   a factory                     4 hexes (size 4: 5) out         nose in, or rear in
//   a building site               the ring Shift hexes out        rear to the site
//
// The manoeuvre routines switch the search to its full form
// (maxstep = 2^31 - 1, the facing tracked along the whole way) once the
// vehicle is within 12 hexes of the place (Test_full_search), so that the
// last moves of a reversing vehicle are planned exactly.  Marks go to valid
// map hexes only: targets on the map's edge and rings that reach beyond it
// read and write nothing outside the grids.
//
// The routines write only goal marks and cilexists, cilx, cily, bestmvpts
// and maxstep of the record; priprav_cil_tounit7 borrows the facing-0 and
// facing-6 marks as visit flags and gives them back.
#pragma once

#include <cstdint>

#include "ai/umikrosearch.h"
#include "world/ugameinit.h"
#include "world/udatstr_units.h"

namespace ai {

// ---- The set-ups -------------------------------------------------------------------

// The set-ups of the 7 and the Spec search (called by inisearch7 and
// inisearchSpec): the record reset for every kind but '^' and '~', the
// position of the task's target unit taken into the task's target hex, the
// goal routine of the task kind, then the start state, cilx, cily and
// bestmvpts.  A kind without goals leaves no goal and no start state.
void inisearch7_goals(tsearch& s, world::TKQUnit& unit);
void inisearchSpec_goals(tsearch& s, world::TKQUnit& unit);

// ---- Places ------------------------------------------------------------------------

// Goal (x, y), or the target's position, in all facings; rings of
// substitutes round it (all seven marks set) when the vehicle cannot stand
// there: impassable, or held by units not all moving.
void priprav_cil7(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                  const world::TKQUnit* target);
// Every selected valid hex of script area 1..nareas, all seven marks 0.
void priprav_cil_area7(tsearch& s, std::int32_t area);
// The hexes two steps from the body of the target (of its container for a
// person inside one), where a seven-hex vehicle touches it without
// overlapping: all seven marks = value.
void priprav_cil_tounit7(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* target,
                         std::int32_t value);

// ---- Fighting ----------------------------------------------------------------------

// Firing positions against a target at (x, y) (the target's position when
// it is valid); an unseen target is walked up to, weapon reach 1 is close
// combat.
void priprav_cil_att7(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                      std::int32_t value, const world::TKQUnit* target);
// Close-combat positions round the target (the unit on (x, y) when none is
// given), nose to it; switches to the full search near it.
void priprav_cil_att7_close(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                            std::int32_t value, const world::TKQUnit* target);

// ---- Manoeuvres --------------------------------------------------------------------

// Rear to each entrance of a building that a person could enter (the two
// names do the same; size classes 3 and 4).
void priprav_cil_entrance7(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building);
void priprav_cil_entrance10(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* building);
// Rear on (size class 3) or next to the entrance hex (x, y), lowered.
void priprav_cil_zacouvej_ke_vchodu(tsearch& s, world::TKQUnit& unit, std::int32_t x,
                                    std::int32_t y, std::int32_t value);
// Rear next to hex (x, y) (value; the two hexes beside value + 10),
// lowered; cilexists on every lowering.
void priprav_cil_zacouvej_k_hexu(tsearch& s, world::TKQUnit& unit, std::int32_t x,
                                 std::int32_t y, std::int32_t value);
// Nose two hexes before hex (x, y), lowered.
void priprav_cil_prijed_pred_hex(tsearch& s, world::TKQUnit& unit, std::int32_t x,
                                 std::int32_t y, std::int32_t value);
// Rear up to a person, crate, vehicle or building; vehicles only.
void priprav_cil_zacouvej(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* target,
                          std::int32_t value);
// Into a factory: 4 hexes out along its facing, nose in; or 4 (size class
// 4: 5) hexes out, rear in.
void Priprav_cil_zajed_do_tovarny(tsearch& s, world::TKQUnit& unit, const world::TKQUnit* factory,
                                  std::int32_t value);

// ---- Building sites ----------------------------------------------------------------

// The building site of task kinds 'B' and 'f' (type param1, facing param2
// at the task's hex): when the site can be built on, or is held only by
// units that can step aside, the places round its future footprint.
// People use it too.
void priprav_cil_stav(tsearch& s, world::TKQUnit& unit, std::int32_t value);
// The places round shape `shape` placed at (x, y): for people every hex
// next to it; for vehicles the hexes Shift out (2 for size class 3, else 3)
// rear to the shape, where their body keeps off it.  The first mark resets the
// record of the unit's variant while cilexists is false.  Any other unit is
// a consistency failure.
void priprav_cil_prijed_k_shape(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                                std::int32_t value, const world::thexshape& shape);

}  // namespace ai
