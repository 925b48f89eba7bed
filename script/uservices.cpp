#include "script/uservices.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/urandom.h"
#include "script/velmfunctions.h"
#include "simulation/uwounds.h"
#include "simulation/uwounds_attacks.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_units.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata_grass.h"
#include "world/uview.h"

namespace script {

namespace {

constexpr std::int32_t kRings = 10;
constexpr std::uint8_t kSpecAttackRocket = 24;
constexpr std::int32_t kRocketExplosion = 7;
constexpr std::uint8_t kRocketExplosionSize = 6;

// Per blast ring 1..10 (index 0 unused): the effect on humans, vehicles and
// buildings (-1 destroys, v deals 10 v points), the grass reduction, the
// grass shade and the environment action (0 none, 1 burn, 2 destroy).
struct tring_effect {
  std::int32_t humans, vehicles, buildings;
  std::int32_t grass, shade, action;
};
constexpr std::array<tring_effect, kRings + 1> kRingEffects = {{
    {0, 0, 0, 0, 0, 0},
    {-1, -1, -1, 150, 400, 2},
    {-1, 100, -1, 100, 360, 2},
    {100, 95, 100, 67, 320, 1},
    {100, 90, 90, 44, 280, 1},
    {90, 80, 75, 30, 240, 1},
    {80, 60, 55, 20, 200, 1},
    {70, 45, 35, 13, 160, 1},
    {60, 25, 15, 9, 120, 0},
    {40, 5, 0, 6, 80, 0},
    {20, 0, 0, 4, 40, 0},
}};

// One mark per unit number: 1 while the unit may still be hit.
std::array<std::uint8_t, world::maxjednotek + 1> bombarray{};

// The burnt set of an environment set; 0 when it has none.
std::uint8_t burnt_set(std::uint8_t set) {
  switch (set) {
    case 2: return 33;
    case 3: return 34;
    case 27: return 30;
    case 28: return 31;
    case 29: return 32;
    default: return 0;
  }
}

void hit_unit(world::TKQUnit* u, std::int32_t step) {
  const tring_effect& e = kRingEffects[std::size_t(step)];
  std::int32_t v;
  switch (u->Typ()) {
    case world::typ_human: v = e.humans; break;
    case world::typ_vehicle: v = e.vehicles; break;
    case world::typ_building: v = e.buildings; break;
    default: return;
  }
  if (v == -1)
    world::destroy_unit(u);
  else
    simulation::ubliz(*u, 10 * v, 0, false);
}

void rocket_hex(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t step) {
  const tring_effect& e = kRingEffects[std::size_t(d)];
  if (d == step) {
    world::sniz_travu_hexu(x, y, e.grass);
    world::nastav_odstin_travy_hexu(x, y, e.shade);
  }
  world::tprekazka* p = world::hexes[y][x].prek.get();
  if (p == nullptr) return;
  if (e.action == 1) {
    const std::uint8_t burnt = burnt_set(p->sada);
    if (burnt != 0) {
      p->sada = burnt;
      world::view().priprav_obrazky_prekazky(*p);
    }
  } else if (e.action == 2) {
    world::destroy_enviroment(p);
  }
}

}  // namespace

// ---- The veverovo rocket ---------------------------------------------------------------

std::int32_t rocket_ring(std::int32_t ox, std::int32_t oy) { return world::real_vzd_dxdy(ox, oy) / 258 + 1; }

namespace {

// The ring of an offset from a centre anywhere in the 32-bit range: an
// offset past that range lies far beyond ring 10 either way.
std::int32_t rocket_ring_of(std::int64_t ox, std::int64_t oy) {
  return rocket_ring(world::clamp32(ox), world::clamp32(oy));
}

}  // namespace

void prepare_vev_rocket() {
  bombarray.fill(0);
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n)
    if (world::jednotky[n] != nullptr) bombarray[std::size_t(n)] = 1;
}

void veverovo_rocket_effect_on_units(std::int32_t x, std::int32_t y, std::int32_t step) {
  // The unit tables end at step 10: a step outside 1..10 hits nobody.
  if (step < 1 || step > kRings) return;
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
    world::TKQUnit* u = world::jednotky[n];
    if (u == nullptr || bombarray[std::size_t(n)] == 0 || !u->placed) continue;
    if (rocket_ring_of(std::int64_t{u->xs} - x, std::int64_t{u->ys} - y) > step) continue;
    bombarray[std::size_t(n)] = 0;
    hit_unit(u, step);
  }
}

void veverovo_rocket_effect_on_hexes(std::int32_t x, std::int32_t y, std::int32_t step) {
  // The walk counts in 64 bits: a centre near the ends of the 32-bit range
  // has ring hexes past them, which are off the map.
  const auto on_map = [](std::int64_t hx, std::int64_t hy) {
    return hx >= INT32_MIN && hx <= INT32_MAX && hy >= INT32_MIN && hy <= INT32_MAX &&
           world::valid_hex(std::int32_t(hx), std::int32_t(hy));
  };
  for (std::int32_t k = 1;; ++k) {
    std::int64_t hx = x + std::int64_t{k} * world::dxh[4], hy = y + std::int64_t{k} * world::dyh[4];
    bool any = false;
    for (std::size_t side = 0; side < 6; ++side) {
      for (std::int32_t i = 0; i < k; ++i) {
        if (on_map(hx, hy)) {
          const std::int32_t d = rocket_ring_of(hx - x, hy - y);
          if (d <= kRings) {
            any = true;
            rocket_hex(std::int32_t(hx), std::int32_t(hy), d, step);
          }
        }
        hx += world::dxh[side];
        hy += world::dyh[side];
      }
    }
    if (!any) return;
  }
}

void veverovo_rocket_effect(std::int32_t x, std::int32_t y, std::int32_t step, const tvalue&) {
  veverovo_rocket_effect_on_units(x, y, step);
  veverovo_rocket_effect_on_hexes(x, y, step);
}

void VeverovoExplosion(std::int32_t x, std::int32_t y) {
  world::view().vybuch_generuj(x, y, kRocketExplosionSize, 0, kRocketExplosion);
}

bool SendVeverovoRocket(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return false;
  simulation::Register_SpecAttack(world::VeverovoExplosion_Duration, kSpecAttackRocket, nullptr,
                                  world::VeverovoExplosion_Damage, x, y, 0);
  return true;
}

void register_services_builtins() {
  set_velm_routine(356, [](tvalue& r, tvelm_args& a) {
    tvalue copy;
    copy_value(copy, *a.v[3]);
    veverovo_rocket_effect(a.i[0], a.i[1], a.i[2], copy);
    finalize_var(r);
    r = copy;
  });
  set_velm_routine(357, [](tvalue&, tvelm_args&) { prepare_vev_rocket(); });
  set_velm_routine(358, [](tvalue&, tvelm_args& a) {
    // The explosion service refuses a hex off the map.
    if (world::invalid_hex(a.i[0], a.i[1])) {
      runtime_error(akt_thread, "neplatny hex pro zalozeni vybuchu");
      return;
    }
    VeverovoExplosion(a.i[0], a.i[1]);
  });
  set_velm_routine(429, [](tvalue& r, tvelm_args& a) { set_int(r, SendVeverovoRocket(a.i[0], a.i[1]) ? 1 : 0); });
}

}  // namespace script
