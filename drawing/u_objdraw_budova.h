// Buildings on the map (module U_objdraw_budova): shadow and body of each of
// a building's parts in the animation phase its state chooses, the phase's
// effect points (smoke, lights, machinery, a turret with its gunner's head,
// a loading indicator), and the shot flashes of people firing from inside
// armouries and barracks.
//
// The object preparation (drawing/u_objdraw2.h) calls `predraw_budova_`
// for a building on screen and not hidden by fog, with its fresh
// registration (`draw_rp`, emptied for this frame).
//
// The phase of a part comes from its needs: under construction (with the
// stage), working, occupied, main, and the health level (1 green above
// 500, 2 yellow above 250, 3 red).  The first phase that matches wins.
// Effect points play their set by style: 0 a loop with a pause, 1 there and
// back with two pauses, 2 a turret turned to the weapon's aim, 3 the aiming
// indicator (which leaves the aiming counter to the game).  Missing effect
// sets end a building's effect list quietly.
// Failed consistency checks (no matching phase, an unknown effect style or
// alpha mode, a turret direction outside 0..35) raise
// "<text> (U_objdraw_budova, line N)" while checks are on.  Main thread only.
#pragma once

#include <cstdint>

#include "pictures/u_rp.h"

namespace world {
class TKQBuilding;
class TKQHuman;
struct tdefbuilding;
}  // namespace world

namespace drawing {

// What a part of a building needs its phase to show.
struct TBuildingNeeds {
  bool build = false;
  std::int32_t build_f = 0;  // construction stage
  bool main = false, working = false, occupy = false;
  std::int32_t level = 1;  // 1 green, 2 yellow, 3 red
  bool operator==(const TBuildingNeeds&) const = default;
};

// The needs of part 0..2 (main, second, third) of the building.
TBuildingNeeds building_needs(world::TKQBuilding& building, std::int32_t part);
// The phase of the type for the needs (the preview switches applied);
// nphases when none matches.
std::int32_t count_frame(const world::tdefbuilding& type, TBuildingNeeds needs);

// The frame of an effect of style 0 or 1 (n pictures) at the tick, 0 for
// none; frozen shows it as at D = 0.
std::int32_t effect_frame(std::int32_t style, std::int32_t n, std::int32_t par1, std::int32_t par2, std::int32_t par3,
                          std::int32_t par4, std::int32_t tick);

// Firing places of the bunker rows (2 * nation + 0 armoury / 1 barracks - 2)
// and directions: slot 0 the reference point, then the places up to the
// first (0, 0).
struct TFirePos {
  std::int32_t x = 0, y = 0, z = 0;
};
extern TFirePos firepos[6][6][50];
struct TFirePlace {
  std::int32_t dir = 0;  // 0..35; in slot 0 the number of places
  bool busy = false;
};
extern TFirePlace firepos_d[6][6][50];
// firepos_d from firepos (module start).
void objdraw_budova_start();
// The free place of the row and direction whose direction is nearest to
// `aim`, marked busy; 0 when all are busy.
std::int32_t people_fire_find(std::int32_t row, std::int32_t dir, std::int32_t aim);

void predraw_budova_(world::TKQBuilding& building);
// A gunner's head: picture direction + 1 of the head set of his sex and head.
void kresli_hlavu_(pictures::TRegPic& rp, std::int32_t x, std::int32_t y, std::int32_t direction,
                   const world::TKQHuman& human, std::int32_t depth);

}  // namespace drawing
