// Goals for crates, unloading, collecting, fleeing, contaminating and taming
// (module UMikroSearch).
//
// The goal routines of the tasks whose destination is not one fixed place:
//
//   'N'  the best crates the unit's side sees (Priprav_cil_vezmi)
//   'V'  the nearest storage of the unit's side (Priprav_cil_vyloz)
//   's'  collecting: crates while there is room, else a storage
//   '+'  flight from a point: marks 250 - 20 r on ring r (held at 0 from the
//        13th ring on), so far hexes are cheap goals and near ones dear
//   '{'  flight from an enemy: one flight point 5 hexes (vehicles 7) away
//        along the sum of the pushes of the visible enemies within 10 hexes
//   'G'  the six neighbours of the hex to contaminate
//   'T'  rings 1..8 round the animal to tame (mark 0) and ring 9 (mark 10)
//
// Routines that find their candidates at run time reset the record on
// their first mark (the lazy reset): while cilexists is false they reset
// the record of the unit's variant and set cilexists.  A player's task
// clears cilexists in the set-up beforehand, so only the candidates found
// now count; a unit's own task adds to what the set-up's reset left.
// After the goals of each crate or storage the job under the unit is noted
// for the job search (zkontroluj_cil_pod_sebou1/7, kinds 'C' and 'v').
//
// Marks go to valid map hexes only; nothing is read or written outside the
// grids, also for targets on the map's edge.
#pragma once

#include <cstdint>

#include "ai/umikrosearch.h"
#include "world/udatstr_units.h"

namespace ai {

// ---- Crates ------------------------------------------------------------------------

// The goals of one crate: next to it for people, reversed up to it for
// vehicles (mark min(value, 250)).  Without a crate, the hex (x, y).  False
// when refused: a crate the unit itself holds (`activity` = its number) on
// an order not the player's, an artefact it cannot carry, an artefact on
// the hex that does not fit in whole, an invalid hex, a unit neither a
// person nor a vehicle.
bool Pridej_cil_vezmi(tsearch& s, world::TKQUnit& unit, world::TKQUnit* crate, std::int32_t x,
                      std::int32_t y, std::int32_t value);
// Taking crates ('N'): a given crate of the wanted type (0: any but an
// artefact) alone; else the crate next to the unit, or the seen crates
// within 12 hexes of the task's target (x, y) in list order, for the
// player within 8 hexes of the unit on a free straight way too, at a mark
// 15 dearer per hex from the target.  When a crate of another type lies on
// a seen target hex, the search runs again for any type.  The best crate
// (nearest the target) or nullptr; nullptr for a unit that cannot carry.
world::TKQUnit* Priprav_cil_vezmi(tsearch& s, world::TKQUnit& unit, world::TKQUnit* crate, std::int32_t value,
                                  bool odhrace, std::int32_t wanted, std::int32_t x, std::int32_t y);
// One of the two L-shaped straight ways from (x1, y1) to (x2, y2) is free:
// row first then column, or column first then row.  A leg runs from the
// hex after its start to its end; one that does not run forwards (end at
// or below start) is not walked and counts as free.  A leg is free when
// every hex is valid and passable for the unit (narocnost_simple, facing 0).
bool Test_viability(world::TKQUnit& unit, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// ---- Storages and collecting ----------------------------------------------------

// The goals of one storage: its entrances (people) or the rear of a
// vehicle of size class 3 or 4 at them.
void Pridej_cil_vyloz(tsearch& s, world::TKQUnit& unit, world::TKQUnit* storage);
// Unloading ('V'): a given storage not under construction alone; else
// every storage of the unit's side that takes what it carries, healthy
// (health 251 or more), not under construction, not its own transport link,
// within 50 hexes unless the player ordered.  The storage chosen (the
// nearest) or nullptr.
world::TKQUnit* Priprav_cil_vyloz(tsearch& s, world::TKQUnit& unit, world::TKQUnit* storage);
// Collecting crates in script area `area` ('s'): crates while the unit has
// room for 10 more, the nearest storage when it carries something and is
// full or found nothing to take (staying on a valid target hex of a task
// without area counts as found).  cilx, cily: the crate, the target hex or
// the storage.
void Priprav_cil_sbirej(tsearch& s, world::TKQUnit& unit, world::TKQUnit* crate, std::int32_t area, bool odhrace,
                        std::int32_t wanted, std::int32_t x, std::int32_t y);

// ---- Flight, contaminating, taming -------------------------------------------------

// Flight from (x, y) to distance `distance` ('+'), one-hex units: the
// point 250, ring r lowered to 250 - 20 r (0 from ring 13 on).
void Priprav_cil_utec1(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t distance);
// The same for large units: all seven marks of the point 250, rings
// 1 .. distance + 1 (size class 3) or distance + 2 (other sizes); a ring hex
// on the side walked in direction k gets its facing-k mark lowered (and
// then its any-facing mark set) to 250 - 20 r.
void Priprav_cil_utec7(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t distance);
// Fleeing from an enemy ('{'), or from (x, y) without one: the flight
// point as priprav_cil1 / priprav_cil7 goal; cilx, cily = the flight
// point and cilexists.  Nothing to flee from ((x, y) = (0, 0)) or a flight
// vector of length 0 marks nothing and leaves cilx = cily = 0.
void Priprav_cil_UtecOdNepritele(tsearch& s, world::TKQUnit& unit, world::TKQUnit* enemy, std::int32_t x,
                                 std::int32_t y);
// Contaminating hex (x, y) ('G' without target): its six valid neighbours
// lowered to value.
void Priprav_cil_contaminate(tsearch& s, world::TKQUnit& unit, std::int32_t x, std::int32_t y,
                             std::int32_t value);
// Taming an animal ('T' with target): rings 1..8 round it lowered to 0,
// ring 9 to 10.  Always nullptr.
world::TKQUnit* Priprav_cil_ochoc(tsearch& s, world::TKQUnit& unit, world::TKQUnit* animal);

}  // namespace ai
