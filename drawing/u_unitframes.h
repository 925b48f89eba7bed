// Unit frames, status bars and unit symbols over the units in view.
//
// Each routine lists the marks of one unit (picture set, palette, frame and
// view position) and the selection pass hands them to the overlay
// (drawing/u_overlay.h), so everything here lives one frame.  A hostile
// unit's frame pictures lie 22 above a friendly one's; a k-step bar shows
// picture (health k + maxhealth - 1) div maxhealth, at least 1: k at full
// health, 1 for any health up to maxhealth / k.  Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/u_pic2.h"

namespace world {
class TKQUnit;
class TKQHuman;
class TKQVehicle;
class TKQBuilding;
}  // namespace world

namespace drawing {

// One picture of the overlay; z is a depth to test against (negative, never
// written) or 0 to draw without depth.
struct TFrameMark {
  const pictures::TPicSet* set = nullptr;
  const pictures::tpal* pal = nullptr;
  std::int32_t pid = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t z = 0;
  bool operator==(const TFrameMark&) const = default;
};
using TFrameMarks = std::vector<TFrameMark>;

// Picture 1..steps of a `steps`-step bar.
std::int32_t bar_picture(std::int32_t health, std::int32_t maxhealth, std::int32_t steps);
// 22 when the local side is hostile to `side`, else 0.
std::int32_t enemy_offset(std::int32_t side);
// Whether the unit's frame and bars are shown.
bool frames_shown(world::TKQUnit& unit);

// The marks of one unit, in view coordinates.
void anim_draw_clovek_sel(world::TKQHuman& h, TFrameMarks& out);
void anim_draw_vozidlo_sel(world::TKQVehicle& v, TFrameMarks& out);
void anim_draw_budova_sel(world::TKQBuilding& b, TFrameMarks& out);

// The symbol of a unit the viewing side does not see but has detected.
void anim_draw_detect(const world::TKQUnit& u, TFrameMarks& out);
// The fire of a dying vehicle and its smoke.
void anim_draw_auto(const world::TKQVehicle& v, TFrameMarks& out);
// The first pass over the units in view: detector symbols, fire and smoke.
void anim_drawobj();

// Hands the marks to the overlay.
void draw_marks(const TFrameMarks& marks);

// The selection pass over the hexes in view: every unit drawn this frame
// (bit 2 of the hex's kreslit flags) gets its marks through the overlay.
void anim_drawsel_units();

}  // namespace drawing
