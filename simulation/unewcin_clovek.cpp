/*
 * Sets up the start and end position and direction of a person's new activity, and holds the pass
 * that steps persons and vehicles together. A person inside a vehicle first takes over its hex, so
 * the step starts from there. Without a new activity only the current drawing position is
 * refreshed.
 */
#include "simulation/unewcin_clovek.h"

#include <exception>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "simulation/unewcin_auto.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace simulation {

namespace {

constexpr const char* kModule = "U_objdraw_clovek";

std::uint8_t turned(std::int32_t s, std::int32_t by) { return std::uint8_t((s + by) % 6); }

void draw_point(std::int32_t hx, std::int32_t hy, std::int32_t& x, std::int32_t& y) {
  if (world::valid_hex(hx, hy)) world::hex_coordinates(hx, hy, x, y);
}

}  // namespace

void draw_cloveknewcin(world::TKQHuman& h) {
  if (h.typanim < 0) throw foundation::Exception("obj_typanim<0!");
  // Done before the flag is tested, so a carried person follows the vehicle even while its own
  // activity does not change.
  if (h.jeuvnitr != nullptr) {
    h.xs = h.jeuvnitr->xs;
    h.ys = h.jeuvnitr->ys;
  }
  if (!h.novacinnost) {
    draw_point(h.xs, h.ys, h.draw_x, h.draw_y);
    return;
  }
  std::int32_t bx = h.xs, by = h.ys, ex = h.xs, ey = h.ys;
  std::uint8_t bs = h.smer, es = h.smer;
  const auto step = [](std::int32_t d, std::int32_t& x, std::int32_t& y, std::int32_t sign) {
    x += sign * world::dxh[std::size_t(d % 7)];
    y += sign * world::dyh[std::size_t(d % 7)];
  };
  const std::int32_t a = h.activity;
  switch (a) {
    case 0: case 9: case 11: case 21: case 22: case 32: case 41: case 54:
      break;
    case 14: case 15: case 19: case 20: case 35: case 36: case 42: case 43: case 44: case 45: case 46:
    case 47: case 50:
      h.typanim = foundation::rand_mcanim(4);
      break;
    case 2: case 38:
      step(h.smer, ex, ey, 1);
      h.leva_noha = !h.leva_noha;
      break;
    case 1: case 3: case 4: case 5: case 6: {
      // Indexed by activity; entries 0 and 2 are not reached from these cases. Facing 4 with
      // activity 4 turns by 2 and gives 0, and the step then goes in that new direction.
      static constexpr std::int32_t turn[7] = {0, 5, 0, 1, 2, 3, 4};
      es = turned(h.smer, turn[a]);
      step(es, ex, ey, 1);
      h.leva_noha = !h.leva_noha;
      break;
    }
    case 7: case 33: es = turned(h.smer, 5); break;
    case 8: case 34: es = turned(h.smer, 1); break;
    // The move follows smerpoh while the facing stays smer. Activity 16 ends one hex further on;
    // 17 starts one hex back and ends on the person's own hex.
    case 16: step(h.smerpoh, ex, ey, 1); break;
    case 17: step(h.smerpoh, bx, by, -1); break;
    default: ZARN_ASSERT(false, kModule);
  }
  h.b_s = bs;
  h.e_s = es;
  draw_point(bx, by, h.b_x, h.b_y);
  draw_point(ex, ey, h.e_x, h.e_y);
  h.novacinnost = false;
  h.old_c = std::uint8_t(a);
}

void cloveknewcin_step(world::TKQHuman& human) {
  try {
    draw_cloveknewcin(human);
  } catch (const std::exception&) {
    // An impossible activity leaves the person's step as it was.
  }
}

void cloveknewcin_tick() {
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    world::TKQHuman* h = world::as_human(world::jednotky[i]);
    if (h != nullptr && h->placed) cloveknewcin_step(*h);
  }
}

// Persons and vehicles draw from the same rand_mcanim stream, here in slot order. Running the two
// separate passes instead would hand out the numbers in another order, so peers must all use the
// same one.
void newcin_tick() {
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    world::TKQUnit* u = world::jednotky[i];
    if (u == nullptr || !u->placed) continue;
    if (world::TKQHuman* h = world::as_human(u))
      cloveknewcin_step(*h);
    else if (world::TKQVehicle* v = world::as_vehicle(u))
      autonewcin_step(*v);
  }
}

}  // namespace simulation
