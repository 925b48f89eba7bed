// Buildings on the map (module U_objdraw_budova): shadow and body of each of
// a building's parts in the animation phase its state chooses, the phase's
// effect points, its turret and the shot flashes of its gunners.
//
// The object preparation (drawing/u_objdraw2.h) calls `predraw_budova_`
// for a building on screen and not hidden by fog, with its fresh
// registration (`draw_rp`, emptied for this frame).  The buildings'
// pictures are not composed yet: the routine adds nothing.
#pragma once

namespace world {
class TKQBuilding;
}

namespace drawing {

void predraw_budova_(world::TKQBuilding& building);

}  // namespace drawing
