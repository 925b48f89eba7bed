/*
 * Moves a swarm by a random walk, with positions in hundredths of a map pixel and headings in
 * degrees. muchy_init must run first, since it fills in the rectangle, the attraction point and
 * each fly's ranges; muchy_tick then moves half the swarm a tick through moucha_move. The order of
 * the rand_muchy draws decides the paths.
 */
#include "drawing/u_muchy.h"

#include <cmath>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"

namespace drawing {

world::parray<tmoucha, 1, kMouchy> mouchy;
std::int32_t mx0 = 0, my0 = 0, mdx = 0, mdy = 0;
std::int32_t mousex = 0, mousey = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSquash = 0.8;  // the view's vertical foreshortening

using foundation::rand_muchy;

double rad(std::int32_t deg) { return deg * kPi / 180; }

// The heading of (vx, vy) in whole degrees 0..359.
std::int32_t heading(double vx, double vy) {
  if (vx == 0 && vy == 0) return rand_muchy(360);
  if (vx == 0) return vy > 0 ? 90 : 270;
  const std::int32_t d = std::int32_t(std::lround(std::atan2(vy, vx) * 180 / kPi));
  // Brings atan2's -180..180 into 0..359: (1, -1) gives -45, then 315.
  return (d % 360 + 360) % 360;
}

}  // namespace

void muchy_init(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
  mx0 = x;
  my0 = y;
  mdx = dx;
  mdy = dy;
  mousex = mdx / 2;
  mousey = mdy / 2;
  for (tmoucha& m : mouchy) {
    m = tmoucha{};
    m.x = (mx0 + rand_muchy(mdx)) * 100;
    m.y = (my0 + rand_muchy(mdy)) * 100;
    m.rychlost = 350 + rand_muchy(100);
    m.uhel = rand_muchy(360);
    const bool first = rand_muchy(100) >= 50;
    m.typ = first ? 1 : 2;
    m.zmatenost = first ? 100 : 150;
    m.dostred = 20;
    m.maxvzd = first ? 150 : 50;
  }
}

void muchy_tick() {
  for (std::int32_t j = 1; j <= kMouchy; ++j)
    if (((j - simulation::tick) & 1) != 0) moucha_move(j);
}

void moucha_move(std::int32_t j) {
  tmoucha& m = mouchy[j];
  // Past a margin of 50 pixels the heading is set straight back, with no random draw.
  if (m.x < (mx0 - 50) * 100) {
    m.uhel = 0;
  } else if (m.y < (my0 - 50) * 100) {
    m.uhel = 90;
  } else if (m.x > (mx0 + mdx) * 100 + 5000) {
    m.uhel = 180;
  } else if (m.y > (my0 + mdy) * 100 + 5000) {
    m.uhel = 270;
  } else {
    const std::int32_t a = rand_muchy(m.zmatenost), b = rand_muchy(m.zmatenost);
    m.uhel = (m.uhel + a - b + 360) % 360;
    // The division undoes kSquash, so distance is measured on the unflattened ground.
    const double dx = 100.0 * mousex - m.x, dy = (100.0 * mousey - m.y) / kSquash;
    const double l = std::sqrt(dx * dx + dy * dy);
    // At the point itself there is nothing to bend toward.
    if (l > 0 && l <= 100.0 * m.maxvzd) {
      // Only the heading bends; the speed stays. At 400 and 20 percent the pull is a vector of 80
      // added to one of 400.
      const double pull = double(m.rychlost) * m.dostred / 100;
      m.uhel = heading(std::cos(rad(m.uhel)) * m.rychlost + dx / l * pull,
                       std::sin(rad(m.uhel)) * m.rychlost + dy / l * pull);
    }
  }
  m.x += std::int32_t(std::lround(std::cos(rad(m.uhel)) * m.rychlost));
  m.y += std::int32_t(std::lround(kSquash * std::sin(rad(m.uhel)) * m.rychlost));
}

}  // namespace drawing
