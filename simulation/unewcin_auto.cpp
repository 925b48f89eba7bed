/*
 * Turns a vehicle's new activity into a start and an end pose, each with a position, a direction
 * and a tilt taken from the heights of nearby hexes. The flag novacinnost drives it: the pass over
 * the unit table skips vehicles where it is clear, and the step clears it once the pose is stored.
 * Exceptions are caught per vehicle, so one failing step does not end the pass.
 */
#include "simulation/unewcin_auto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "foundation/exception.h"
#include "foundation/pdebug.h"
#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_vehicles.h"
#include "world/uview.h"

namespace simulation {

namespace {

constexpr const char* kModule = "U_objdraw_auto";

struct THex {
  std::int32_t x = 0, y = 0;
};

// Any d is brought into 0..5, negative ones too: 10 gives 4, -1 gives 5. The result may lie off
// the map.
THex step(THex h, std::int32_t d, std::int32_t sign = 1) {
  const std::size_t i = std::size_t(((d % 6) + 6) % 6);
  return {h.x + sign * world::dxh[i], h.y + sign * world::dyh[i]};
}

// A turn back by one is passed as 5, which keeps the sum from going negative: 0 + 5 gives 5.
std::uint8_t turned(std::int32_t s, std::int32_t by) { return std::uint8_t((s + by) % 6); }

// Off the map x and y keep their earlier values.
void draw_point(THex h, std::int32_t& x, std::int32_t& y) {
  if (world::valid_hex(h.x, h.y)) world::hex_coordinates(h.x, h.y, x, y);
}

bool engine_runs(std::int32_t a) { return (a >= 1 && a <= 8) || a == 10 || a == 39 || a == 40; }

}  // namespace

std::int32_t vyska_kola(std::int32_t hx, std::int32_t hy) {
  if (!world::valid_hex(hx, hy)) return 0;
  const world::thex& h = world::hexes[hy][hx];
  return 2 * std::int32_t(std::uint8_t(h.vyska2)) + std::int32_t(std::uint8_t(h.svah)) / 8;
}

std::int32_t naklopeni_vozidla(const world::TKQVehicle& v, std::int32_t hx, std::int32_t hy, std::int32_t d) {
  if (v.typ_pohybu == 4 || v.typ_pohybu == 7) return 0;
  if (v.velikost != 3 && v.velikost != 4) return 0;
  const THex here{hx, hy};
  const auto h = [&](THex p) {
    return world::valid_hex(p.x, p.y) ? vyska_kola(p.x, p.y) : vyska_kola(hx, hy);
  };
  // The range test must come before the table is indexed; a chassis number outside it counts as
  // not three-wheeled.
  const bool three_wheels =
      v.podvozek >= 1 && v.podvozek <= world::maxchassis && world::defvehicles.chassis[v.podvozek].nwheels == 3;
  // A single front wheel stands on the hex straight ahead, counted twice so that front and back
  // remain sums of two heights.
  const std::int32_t front = three_wheels ? 2 * h(step(here, d)) : h(step(here, d + 5)) + h(step(here, d + 1));
  const THex rear = v.velikost == 3 ? here : step(here, d, -1);
  const std::int32_t back = h(step(rear, d + 2)) + h(step(rear, d + 4));
  // Size 4 measures its back from one hex further behind, hence the larger divisor. With back 26
  // and front 20, size 3 gives 1.5, rounded to 2, and size 4 gives 0.75, rounded to 1. In the
  // default rounding mode halves go to the even number, so 2.5 also gives 2.
  const double t = std::nearbyint((back - front) / (v.velikost == 3 ? 4.0 : 8.0));
  return std::clamp(std::int32_t(t), -3, 3);
}

void draw_autonewcin(world::TKQVehicle& v) {
  if (!v.novacinnost) return;
  if (world::TKQUnit* d = v.driver; d != nullptr) {
    d->xs = v.xs;
    d->ys = v.ys;
  }
  const std::int32_t a = v.activity;
  if (engine_runs(a))
    world::view().zapni_motor_vozidlu(v);
  else
    world::view().vypni_motor_vozidlu(v);

  const THex here{v.xs, v.ys}, next{v.dalsix, v.dalsiy};
  THex b = here, e = here;
  bool keep_b = false, keep_e = false, known = true;
  std::uint8_t bs = v.smer, es = v.smer;
  switch (a) {
    case 0: case 9: case 10: case 12: case 13: case 19: case 20: case 21: case 32: case 45: case 46: case 54:
    case 55: case 57: case 59:
      break;
    case 1: case 2: case 3: case 4: case 5: case 6:
      e = next;
      es = v.dalsismer;
      v.anim_kola = std::uint8_t(foundation::rand_mcanim(256));
      v.leva_noha = !v.leva_noha;
      break;
    case 7:
      es = turned(v.smer, 5);
      v.anim_kola = std::uint8_t(foundation::rand_mcanim(256));
      break;
    case 8:
      es = turned(v.smer, 1);
      v.anim_kola = std::uint8_t(foundation::rand_mcanim(256));
      break;
    case 11:
      if (v.typ_vozidla != 3) {
        e = next;
        es = v.dalsismer;
      }
      break;
    // The stored start position and tilt stay as the previous step left them; only the direction
    // is renewed. Activity 51 does the same for the end.
    case 25: keep_b = true; break;
    case 39: e = step(here, v.smer); break;
    case 40: b = step(here, v.smer); break;
    case 51: keep_e = true; break;
    default: known = false;
  }
  v.b_s = bs;
  v.e_s = es;
  if (!keep_b) {
    draw_point(b, v.b_x, v.b_y);
    v.b_nakl = std::int8_t(naklopeni_vozidla(v, b.x, b.y, bs));
  }
  if (!keep_e) {
    draw_point(e, v.e_x, v.e_y);
    v.e_nakl = std::int8_t(naklopeni_vozidla(v, e.x, e.y, es));
  }
  // Cleared before the throw below, so an unknown activity is reported once and not again on each
  // tick.
  v.novacinnost = false;
  v.old_c = std::uint8_t(a);
  if (!known && foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception("draw_autonewcin " + std::to_string(a) + " (" + kModule + ", line " +
                                std::to_string(__LINE__) + ")");
}

void autonewcin_step(world::TKQVehicle& vehicle) {
  if (!vehicle.novacinnost) return;
  try {
    draw_autonewcin(vehicle);
  } catch (const std::exception& e) {
    // The step stands on the hex; the game goes on.
    foundation::DebugLog(foundation::LOG_GRERROR, e.what());
  }
}

void autonewcin_tick() {
  for (std::int32_t i = 1; i <= world::njednotek; ++i) {
    world::TKQVehicle* v = world::as_vehicle(world::jednotky[i]);
    if (v != nullptr && v->placed) autonewcin_step(*v);
  }
}

}  // namespace simulation
