#include "drawing/u_lapser.h"

#include <algorithm>
#include <string>

#include "drawing/u_overlay.h"
#include "drawing/u_sectors.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "pictures/ugr.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/usight.h"

namespace drawing {

namespace u_lapser {
tstars lapser;
}
namespace u_vevcont {
tstars vevcont;
std::array<tcontsource, kMaxContSources> cont;
std::int32_t ncont = 0;
}  // namespace u_vevcont

using u_lapser::lapser;
using u_vevcont::cont;
using u_vevcont::ncont;
using u_vevcont::vevcont;

namespace {

using TSets = world::parray<pictures::PSet, 0, 7>;

// Every particle one tick older, from the last to the first; one whose
// life ran out is replaced by the last.
void age(tstars& t) {
  for (std::int32_t i = t.nstars - 1; i >= 0; --i) {
    tstar& p = t.stars[std::size_t(i)];
    if (p.frame > 0) {
      --p.frame;
    } else {
      p = t.stars[std::size_t(--t.nstars)];
    }
  }
}

// Whether the hex may show an effect: fog off, or the hex not drawn in fog.
bool outside_fog(std::int32_t x, std::int32_t y) {
  return world::druh_fogu != 0 || sectors_get_zobrfog_old(x, y) == 0;
}

// Every `base` + 0..49th hex from a random start: a hex that `shows` gets a
// particle of a random loaded set living `per_picture` ticks a picture.
// The pass ends past the last row, at a number outside the map, or with
// the table full.
template <class Shows>
void sample(tstars& t, std::int32_t base, const TSets& sets, std::int32_t nsets, std::int32_t per_picture,
            Shows shows) {
  if (world::map == nullptr || nsets <= 0) return;
  const std::int32_t step = base + foundation::rand_dranim(50);
  const std::int32_t d = world::map->hmaxx[0] + 1;
  if (d <= 0) return;
  for (std::int64_t p = foundation::rand_dranim(step); t.nstars < kMaxStars; p += step) {
    const std::int64_t row = p / d;
    if (row > world::map->hmaxy) break;
    const std::int32_t y = std::int32_t(row), x = world::map->hminx[std::size_t(y)] + std::int32_t(p % d);
    if (!world::valid_hex(x, y)) break;
    if (!shows(x, y)) continue;
    const std::int32_t sada = foundation::rand_dranim(nsets);
    const pictures::TPicSet* set = sets[sada];
    const std::int32_t count = set != nullptr ? set->GetPics_count() : 0;
    if (count <= 0) continue;
    tstar& s = t.stars[std::size_t(t.nstars++)];
    world::hex_coordinates(x, y, s.draw_x, s.draw_y);
    s.hex_x = x;
    s.hex_y = y;
    s.sada = std::uint8_t(sada);
    s.frame = std::uint8_t(std::min(per_picture * count - 1, 255));
  }
}

// Picture frame / per_picture + 1 of each particle's set, flat.
void draw_stars(const tstars& t, const TSets& sets, std::int32_t per_picture) {
  for (std::int32_t i = 0; i < t.nstars; ++i) {
    const tstar& p = t.stars[std::size_t(i)];
    draw_backup_pic(p.draw_x - world::mvr.x, p.draw_y - world::mvr.y, sets[p.sada], nullptr,
                    p.frame / per_picture + 1);
  }
}

// The pending contaminations, at most 10.
void find_sources() {
  ncont = 0;
  for (const simulation::tutok* a = simulation::utoky; a != nullptr && ncont < kMaxContSources; a = a->next) {
    if (a->typ != 20 && a->typ != 25) continue;
    cont[std::size_t(ncont++)] = {a->xh, a->yh,
                                  a->typ == 20 ? world::Contamination_Range
                                               : world::VeverovoExplosion_Contamination_Range};
  }
}

bool near_source(std::int32_t x, std::int32_t y) {
  for (std::int32_t i = 0; i < ncont; ++i) {
    const tcontsource& c = cont[std::size_t(i)];
    if (world::vzdalenost(c.x, c.y, x, y) <= 100 && simulation::rvzd_of(c.x - x, c.y - y) / 86 <= c.dist) return true;
  }
  return false;
}

}  // namespace

// ---- Time lapser ----

void lapser_init() { lapser.nstars = 0; }
void lapser_clear() { lapser.nstars = 0; }
void lapser_close() { lapser.nstars = 0; }

void lapser_tick() {
  age(lapser);
  sample(lapser, 250, pictures::pg_lapser, pictures::nlapser_gma, 4, [](std::int32_t x, std::int32_t y) {
    const world::thex& h = world::hexes[y][x];
    return (h.TimeShifting >= world::TimeLapser_MinLimit || h.TimeShiftingCount != 0) && outside_fog(x, y);
  });
}

void lapser_draw(pictures::player /*layer*/) { draw_stars(lapser, pictures::pg_lapser, 4); }

std::int32_t lapser_save_getn() { return lapser.nstars; }

void lapser_save_getone(std::int32_t j, std::int32_t& x, std::int32_t& y, std::int32_t& s, std::int32_t& f) {
  const tstar& p = lapser.stars[std::size_t(j)];
  x = p.draw_x;
  y = p.draw_y;
  s = p.sada;
  f = p.frame;
}

void lapser_load_store(std::int32_t x, std::int32_t y, std::int32_t s, std::int32_t f) {
  if (lapser.nstars >= kMaxStars) return;
  if (s < 0 || s > 7 || f < 0 || f > 255) {
    foundation::DebugLog(foundation::LOG_GRERROR, "time-lapser particle of the saved game dropped: set " +
                                                      std::to_string(s) + ", life " + std::to_string(f));
    return;
  }
  tstar& p = lapser.stars[std::size_t(lapser.nstars++)];
  p = {x, y, 0, 0, std::uint8_t(s), std::uint8_t(f)};
}

// ---- Contamination ----

void vevcont_init() { vevcont.nstars = ncont = 0; }
void vevcont_clear() { vevcont.nstars = ncont = 0; }
void vevcont_close() { vevcont.nstars = ncont = 0; }

void vevcont_tick() {
  age(vevcont);
  find_sources();
  sample(vevcont, 1750, pictures::pg_vevcont, pictures::nvevcont_gma, 10,
         [](std::int32_t x, std::int32_t y) { return outside_fog(x, y) && near_source(x, y); });
}

void vevcont_draw(pictures::player /*layer*/) { draw_stars(vevcont, pictures::pg_vevcont, 10); }

}  // namespace drawing
