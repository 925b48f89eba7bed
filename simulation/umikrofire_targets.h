// Target choice and weapon reach (module UMikroFire).
//
// Every tick each placed unit able to fire is asked what it shoots at
// (`vyber_cil_utoku`); its firing cycle then fires at `AttackTarget` or at
// the place `MistoUtokuX`, `MistoUtokuY` with attack `UseAttack`.  The
// choice, in order:
//
//   1  the current task: attack a unit ('A'), a place ('|'), the special
//      shots ('%' space shifting, '&' time shifting, 'n' soporific) and
//      dismantling ('Y'), each only while its target is in reach;
//   2  the target of an attack activity (32);
//   3  a behemoth weapon component follows its behemoth's target;
//   4  a kept target (`AttackTargetID`, the only memory between ticks),
//      re-checked by a fresh search at every tenth tick of the unit;
//   5  without one, a search of all visible enemies in reach at every
//      eighth tick, rated by the path search's `nevhodnost_cile`
//      (ai/umikrosearch_jobs.h; lowest wins, ties to the lower unit number,
//      100000 and above never).
//
// The ticks of a unit are those where (`cislo` + tick) is a multiple of 10
// or 8, so the searches of all units spread over the ticks.
//
// Reach by attack kind: none for kind 0; direct fire (range and line of
// fire) for 1, 2, 3, 5, 8 and 29 unless the weapon attacks the ground;
// close combat for 11, 12, 19 and 26; indirect fire for every other kind.
// On top of the plain reach a unit must see a target that is not a
// building (when the fog is shown, in a match or for the watched side), a
// behemoth component and a desert warrior on a mastodon shoot only within
// their arcs, and a vehicle with a fixed gun only straight ahead.
//
// The search looks at the units in number order.  While the unit grid is
// current (world/u_unitgrid.h; the weapons pass of the tick keeps it so)
// it looks only at the units the grid offers within the hex distance that
// obj's attack kind, range and height can reach at all; otherwise at the
// whole table.  Units beyond that distance fail the reach test and have
// no rating, so both ways choose the same target.  Through the grid the
// rating of a unit (free of side effects) comes before its reach test,
// which is skipped when the rating cannot win; close-combat reach, whose
// test may make a tiger back off, is tested first as over the table.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace simulation {

// Rating of a candidate at or above which it is never chosen.
inline constexpr std::int32_t kUnsuitableTarget = 100000;

// The search's choice among candidates offered in unit number order, each
// with its rating: the lowest rating below kUnsuitableTarget wins, the
// first offered of equal ones; negative ratings are skipped.
struct TargetChoice {
  world::TKQUnit* best = nullptr;
  std::int32_t rating = kUnsuitableTarget;
  void offer(world::TKQUnit* candidate, std::int32_t r);
};

// Arc width in 10-degree steps of a behemoth weapon: 10 for weapons 56 and
// 57, 12 for 58, else 4.
std::int32_t GetWeaponRadius(std::int32_t Weapon);

// obj can hit the place (cilx, cily) now.  False for nullptr.
bool misto_v_dostrelu(world::TKQUnit* obj, std::int32_t cilx, std::int32_t cily);
// obj can hit unit cil now: visibility, arcs, reach of its attack kind,
// facing.  False for nullptr.
bool jednotka_v_dostrelu(world::TKQUnit* obj, world::TKQUnit* cil);
bool jednotka_v_dostrelu(world::TKQUnit& obj, world::TKQUnit& cil);
// The plain reach test of obj's attack kind with other ranges (no
// visibility, arcs or facing).
bool jednotka_muze_byt_v_dostrelu(world::TKQUnit* obj, world::TKQUnit* cil, std::int32_t minrange,
                                  std::int32_t maxrange);

// The best visible target in reach, or nullptr.
world::TKQUnit* zkus_nekam_utocit(world::TKQUnit& obj);
// The same search over the whole unit table, grid or not.
world::TKQUnit* zkus_nekam_utocit_full(world::TKQUnit& obj);

// Sets AttackTarget, AttackTargetID, MistoUtokuX/Y and UseAttack for this
// tick.  Force searches afresh (the double-laser units).
void vyber_cil_utoku(world::TKQUnit& obj, bool Force);

}  // namespace simulation
