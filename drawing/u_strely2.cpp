/*
 * Turns each projectile slot into sprites of the overlay, choosing set, palette and picture number
 * by the slot's mode. strely_draw filters the slots and strela_draw converts map coordinates to
 * view coordinates by subtracting the view origin. Nothing is written back to a slot: animation
 * comes from the game tick and the slot's own start and stop.
 */
#include "drawing/u_strely2.h"

#include "drawing/u_overlay.h"
#include "pictures/ugr.h"
#include "simulation/gameengine.h"
#include "simulation/ustrely.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"

namespace drawing {

namespace {

constexpr const char* kModule = "U_strely2";

// A side outside 0..8 yields a null palette instead of an index past the table.
template <class Pals>
const pictures::tpal* side_pal(const Pals& pals, std::int32_t side) {
  return side >= 0 && side <= 8 ? pals[side] : nullptr;
}

// The last attachment point of a rocket picture: one plain point, then two
// with a height.
bool exhaust_point(const pictures::TPicSet* set, std::int32_t n, std::int16_t& ox, std::int16_t& oy,
                   std::int16_t& oz) {
  const pictures::TPic* pic = set != nullptr ? set->GetPic(n) : nullptr;
  // On failure the outputs stay untouched, and the caller then draws no exhaust.
  if (pic == nullptr || pic->get_spec_size() < 4 + 4 + 6 + 6) return false;
  const std::uint8_t* p = pic->get_spec();
  pic->read_oxoy(p, ox, oy);
  // Each read overwrites ox and oy, so the values of the last one remain.
  pic->read_oxoyoz(p, ox, oy, oz);
  pic->read_oxoyoz(p, ox, oy, oz);
  return true;
}

void smoke_trail(const simulation::TStrela& s) {
  for (std::int32_t k = 1; k <= simulation::kSmokePuffs; ++k) {
    const auto& p = s.obl[std::size_t(k - 1)];
    if (p[0] == simulation::kNoPuff) continue;
    // Two neighbouring puffs share a picture: k = 1 and 2 use picture 1, k = 9 and 10 use picture
    // 5.
    draw_backup_picz(p[0] - world::mvr.x, p[1] - world::mvr.y, -p[2], nullptr, (k - 1) / 2 + 1,
                     pictures::pg_oblacky);
  }
}

}  // namespace

std::int32_t strela_frame(std::int32_t smer, bool rocket) {
  // Direction 90 is step 18, giving picture 19, or for a rocket (18 + 138) % 72 + 1 = 13. The 72
  // contained in both offsets keeps directions down to -360 in range.
  return (smer * 72 / 360 + (rocket ? 138 : 72)) % 72 + 1;
}

void strela_draw(const simulation::TStrela& s, pictures::player /*layer*/) {
  namespace pic = pictures;
  const std::int32_t x = s.x - world::mvr.x, y = s.y - world::mvr.y, z = -s.z;
  const std::int32_t d = strela_frame(s.smer, false), r = strela_frame(s.smer, true);
  const auto rocket = [&](const pic::TPicSet* set, const auto& pals, bool exhaust) {
    // The slot's projektil serves as the side that selects the palette.
    draw_backup_picz(x, y, z, side_pal(pals, s.projektil), r, set);
    std::int16_t ox = 0, oy = 0, oz = 0;
    if (exhaust && exhaust_point(set, r, ox, oy, oz))
      draw_backup_picz(x + ox, y + oy, -(s.z + oz), nullptr, r, pic::pg_srock_end);
  };
  switch (s.mode) {
    case simulation::strela_bazuka:
      draw_backup_picz(x, y, z, pic::pp_bazuka, d, pic::pg_bazuka);
      // The flame set is read at d and d + 72 on alternate ticks, so d = 10 switches between
      // pictures 10 and 82.
      draw_backup_picz(x, y, z, nullptr, d + 72 * (simulation::tick % 2), pic::pg_bazuka_end);
      smoke_trail(s);
      break;
    case simulation::strela_mortar: draw_backup_picz(x, y, z, pic::pp_projektil_mortar, d, pic::pg_projektil_mortar); break;
    case simulation::strela_balista:
      draw_backup_picz(x, y, z, pic::pp_projektil_balista, d, pic::pg_projektil_balista);
      break;
    case simulation::strela_veverovka_u: rocket(pic::pg_veverovka_u, pic::pp_veverovka_u, true); break;
    case simulation::strela_flame: {
      // The + 1 in the divisor keeps the last tick within 16 pictures and avoids a zero divisor
      // when start equals stop. With start 100 and stop 131, tick 100 shows picture 1 and tick 131
      // picture 16.
      const std::int32_t n = (simulation::tick - s.start) * 16 / (s.stop - s.start + 1) + 1;
      draw_backup_picz(x, y, z, nullptr, n, pic::pg_plamenomet);
      break;
    }
    case simulation::strela_veverovka_r: rocket(pic::pg_veverovka_r, pic::pp_veverovka_r, true); break;
    case simulation::strela_rocket_u:
      rocket(pic::pg_projektil_wurocket, pic::pp_projektil_wurocket, false);
      smoke_trail(s);
      break;
    case simulation::strela_rocket_r:
      rocket(pic::pg_projektil_wrrocket, pic::pp_projektil_wrrocket, false);
      smoke_trail(s);
      break;
    case simulation::strela_rocket_a:
      rocket(pic::pg_projektil_warocket, pic::pp_projektil_warocket, false);
      smoke_trail(s);
      break;
    default: world::consistency_failure("neznamy typ strely", kModule, __LINE__); break;
  }
}

void strely_draw(pictures::player layer) {
  for (const simulation::TStrela& s : simulation::strely)
    if (s.valid && s.jevidet) strela_draw(s, layer);
}

}  // namespace drawing
