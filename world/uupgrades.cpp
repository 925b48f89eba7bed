/*
 * Turns a finished research into recomputed unit parameters and finds the units that see a hex.
 * The upgrade step first collects the affected unit kinds from the upgrade table and only then
 * walks the units, so a unit is recomputed once however many upgrades match. Two of the unit
 * searches share one reach test, which reads the sight range the unit holds at that moment.
 */
#include "world/uupgrades.h"

#include <algorithm>

#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit_tech.h"
#include "world/ulasers.h"
#include "world/umikroactions_place.h"
#include "world/urefresh.h"
#include "world/usight.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;

namespace {

// A person inside a vehicle or building: no map presence and no own sight.
bool inside(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->jeuvnitr != nullptr;
}

std::int32_t height_at(std::int32_t x, std::int32_t y) {
  if (world::map == nullptr || world::invalid_hex(x, y)) return 0;
  return world::hexes[y][x].vyska2;
}

struct Kinds {
  bool humans = false, vehicles = false, buildings = false;
};

// The unit leaves the map while it still has its old parameters, so the sight taken off matches
// the sight registered; placing it afterwards uses the new range. A person inside something skips
// both map steps and only gets new parameters.
void refresh_unit(TKQUnit* u, bool resight) {
  const bool move = resight && !inside(*u);
  if (move) remove_unit_correctly(u, 1);
  world::update_unit_parameters_simple(*u);
  if (move) place_unit_correctly(u, 1);
}

}  // namespace

void process_tech_upgrade(std::int32_t research, std::int32_t side) {
  if (research < 1 || research > world::maxtechs || side < 0 || side > 8) return;
  const bool researched = world::techs[research][side].res;
  Kinds kinds, resight;
  bool cameras = false, lapsers = false;
  const std::int32_t last = std::min(world::nupgrades, world::maxupgrades);
  for (std::int32_t j = 1; j <= last; ++j) {
    const world::tdefupgrade& up = world::defupgrades[j];
    for (int k = 1; k <= 3; ++k) {
      if (up.tech[k] != research) continue;
      // A level that repeats the value before it changes nothing once researched: with values 0,
      // 10, 10 the second level (k = 2) compares 10 with 10 and is skipped. While the research is
      // not marked as done, the row still counts.
      if (up.values[k - 1] == up.values[k] && researched) continue;
      if (j == world::upgr_CameraRange) cameras = true;
      if (j == world::upgr_Lapser) lapsers = true;
      kinds.humans |= up.uhp;
      kinds.vehicles |= up.uvp;
      kinds.buildings |= up.ubp;
      // Collected per kind, not per upgrade: one matching sight upgrade makes every refreshed unit
      // of that kind be taken off and put back.
      resight.humans |= up.los && up.uhp;
      resight.vehicles |= up.los && up.uvp;
      resight.buildings |= up.los && up.ubp;
    }
  }

  if (kinds.humans || kinds.vehicles || kinds.buildings) {
    for (int pass = 1; pass <= 2; ++pass) {
      for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
        TKQUnit* u = world::jednotky[n];
        if (u == nullptr || !u->placed || u->strana != side) continue;
        if (pass == 1) {
          if (u->FTyp == world::typ_human && kinds.humans) refresh_unit(u, resight.humans);
        } else if (u->FTyp == world::typ_vehicle) {
          if (kinds.vehicles) refresh_unit(u, resight.vehicles);
        } else if (u->FTyp == world::typ_building) {
          if (kinds.buildings) refresh_unit(u, resight.buildings);
        }
      }
    }
  }

  if (cameras) Update_HiddenCameras();
  if (lapsers) world::Update_TimeLapsers();
}

bool Unit_is_in_sight(const TKQUnit& unit, std::int32_t x, std::int32_t y, std::int32_t PlusSight) {
  const std::int64_t dx = std::int64_t(x) - unit.xs, dy = std::int64_t(y) - unit.ys;
  // Bounding both offsets first also keeps the casts to 32 bits below lossless.
  if (dx < -100 || dx > 100 || dy < -100 || dy > 100) return false;
  const std::int64_t climb = std::max<std::int64_t>(0, height_at(unit.xs, unit.ys) - height_at(x, y));
  // For example, dohled 8, PlusSight 0 and a unit two height steps above the hex give 688 + 48 +
  // 30 = 766.
  const std::int64_t reach = (std::int64_t(unit.dohled) + PlusSight) * 86 + climb * 24 + 30;
  return rvzd_of(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)) <= reach;
}

void Look_units_in_sight(TKQUnit* unit, std::int32_t x, std::int32_t y, std::uint8_t with_sight,
                         std::int32_t PlusSight) {
  if (unit != nullptr) {
    x = unit->xs;
    y = unit->ys;
  }
  const std::uint8_t vid = with_sight ? 1 : 0;
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
    TKQUnit* u = world::jednotky[n];
    if (u == nullptr || u == unit || !u->placed || u->dohled <= 0 || inside(*u)) continue;
    // A cheap distance cut before the exact test; with PlusSight 0, units 30 or more hexes away
    // are dropped even if their reach is longer.
    if (std::int64_t(world::vzdalenost(u->xs, u->ys, x, y)) >= std::int64_t(PlusSight) + 30) continue;
    if (!Unit_is_in_sight(*u, x, y, PlusSight)) continue;
    if (u->FTyp == world::typ_building) {
      // The two calls get opposite flags: with vid 1 the building is removed with 0 and placed
      // with 1.
      remove_unit(u, 1 - vid);
      place_unit(u, vid);
    } else {
      rozhledni_se_correctly(u, vid);
    }
  }
}

TKQHuman* Get_nearest_human_in_sight(std::int32_t x, std::int32_t y, std::int32_t side) {
  TKQHuman* best = nullptr;
  std::int32_t best_d = 0;
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
    TKQHuman* h = world::as_human(world::jednotky[n]);
    if (h == nullptr || !h->placed || h->strana != side || h->dohled <= 0 || h->jeuvnitr != nullptr) continue;
    const std::int32_t d = world::vzdalenost(h->xs, h->ys, x, y);
    if (d >= 20 || !Unit_is_in_sight(*h, x, y, 0)) continue;
    if (best == nullptr || d < best_d) {
      best = h;
      best_d = d;
    }
  }
  return best;
}

void Look_for_veverovo(std::int32_t side) {
  for (std::int32_t n = 1; n <= world::njednotek && n <= world::maxjednotek; ++n) {
    TKQHuman* h = world::as_human(world::jednotky[n]);
    if (h == nullptr || !h->placed || h->povolani != 4 || h->jeuvnitr != nullptr) continue;
    if (side > 0 && h->strana != side) continue;
    rozhledni_se(h, 0);
    rozhledni_se(h, 1);
  }
}

}  // namespace simulation
