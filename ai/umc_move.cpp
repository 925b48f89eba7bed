/*
 * Runs a group's march as a state machine that advances with the tick. McMove first surveys the
 * group, emptying lost entries and refreshing distances, then settles a reported stuck unit, then
 * steers the entries by their status and releases finished ones at the end. These steps share the
 * record in mc[slot], where units and unitprops run in parallel by index. Orders reach the units
 * as tasks in their own lists, so a unit's list is looked at before a move is repeated.
 * builtin_McMove fills the record before the first tick, and Load_McMove restores its progress and
 * path.
 */
#include "ai/umc_move.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/umcdata.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"
#include "world/u_unitgrid.h"

namespace ai {

using world::TKQUnit;

namespace {

constexpr const char* kModule = "Mc";

// Keywords of the save block.

// Unit states.
constexpr std::uint8_t st_new = 0;
// These values go into the save block as they stand, so renumbering one would change the meaning
// of saved games.
constexpr std::uint8_t st_moving = 1;
constexpr std::uint8_t st_last = 2;
constexpr std::uint8_t st_straggling = 3;
constexpr std::uint8_t st_waiting = 4;
constexpr std::uint8_t st_done = 10;

constexpr std::uint8_t apeman_class_type = 6;

tmcunitprop& prop(tmc& c, std::int32_t i) { return (*c.unitprops)[std::size_t(i)]; }

TKQUnit* entry_unit(const tmc& c, std::int32_t i) {
  const std::int16_t n = (*c.units)[std::size_t(i)];
  return n > 0 ? world::unit_by_number(n) : nullptr;
}

// Drivers and empty vehicles stay out of the arrival, completion and distance tests. Steering
// resets a driver's dosla to false, so counting him would hold back a group that waits for
// everybody to arrive.
bool counted(const TKQUnit& u) { return !is_driver(u) && !is_driveable_vehicle(u); }

// The hex of waypoint k (1-based), held to the list.
const twaypoint& waypoint(const tmc& c, std::int32_t k) {
  // The list must not be empty, as clamp needs a lower bound no greater than the upper one; McMove
  // closes a commander without waypoints before it gets here. With 3 waypoints, k = 0 gives the
  // first and k = 7 the third.
  const std::int32_t n = std::int32_t(c.waypoints.size());
  return c.waypoints[std::size_t(std::clamp(k, 1, n) - 1)];
}

std::int16_t distance_to(const tmc& c, const TKQUnit& u, std::int32_t k) {
  const twaypoint& w = waypoint(c, k);
  return std::int16_t(std::min<std::int32_t>(world::vzdalenost(u.xs, u.ys, w.x, w.y), 32767));
}

void move_to(const tmc& c, char kind, TKQUnit& u, std::int32_t k) {
  const twaypoint& w = waypoint(c, k);
  zadej_ukol_cil(kind, u, w.x, w.y);
}

bool last_waypoint(const tmc& c, std::int32_t k) { return k >= std::int32_t(c.waypoints.size()); }

// A unit has reached its waypoint: at the last one it is done there, at
// another it waits.
void arrive(tmc& c, tmcunitprop& p, TKQUnit& u) {
  // No wait is ordered at the last waypoint: the unit keeps its present task, and the st_last case
  // in McMove then releases it.
  if (last_waypoint(c, p.akt_wp)) {
    p.status = st_last;
  } else {
    p.status = st_waiting;
    p.dosla = true;
    zadej_ukolcekej(u, 0, false);
  }
}

bool friendly_of(const TKQUnit& unit, const TKQUnit& other) {
  return world::side_fog[unit.strana] == world::side_fog[other.strana] || world::unit_is_friend_fire(unit, other);
}

// The result of one hex around a stuck unit.
McLook testhex(const TKQUnit& stuck, std::int32_t x, std::int32_t y) {
  TKQUnit* u = world::unit_at(x, y);
  if (u == nullptr || u->zavazeni != 4) return {};
  // A unit on the same fog side yields nothing, which also keeps the stuck unit from reporting
  // itself when its own hex is tested.
  if (world::side_fog[u->strana] == world::side_fog[stuck.strana]) return {};
  return {world::unit_is_friend_fire(stuck, *u) ? 1 : 2, u};
}

// Joins a boarded vehicle to the group as a unit of this commander, with the
// boarding unit's waypoint; a holder of equal or higher priority keeps it.
void add_unit_to_mc_move(std::int32_t slot, TKQUnit& vehicle, std::int32_t boarding) {
  tmc& c = mc[std::size_t(slot)];
  if (!c.units || is_in_mc(slot, vehicle.cislo) || c.nunits >= kMcUnits) return;
  // A macro naming a commander that no longer exists does not protect the vehicle. Otherwise the
  // priorities decide: a holder of priority 5 keeps it against 5 but loses it to 6.
  if (vehicle.macro > 0 && vehicle.macro != c.id && exist_mc(vehicle.macro)) {
    const std::int32_t holder = vehicle.macro & 255;
    if (mc[std::size_t(holder)].prior >= c.prior) return;
    suspend_unit(&vehicle, holder);
  }
  if (!c.unitprops) c.unitprops = std::make_unique<tmcunitprops>();
  const std::int32_t i = c.nunits++;
  (*c.units)[std::size_t(i)] = vehicle.cislo;
  // The entry starts as new, yet steering passes over it while the vehicle is empty. Once it has a
  // driver, it sets out for the waypoint the boarding unit had.
  prop(c, i) = tmcunitprop{prop(c, boarding).akt_wp, st_new, 0, true};
  vehicle.macro = c.id;
}

}  // namespace

// ---- Rules -------------------------------------------------------------------------

bool is_driver(const TKQUnit& unit) {
  const world::TKQHuman* h = world::as_human(&unit);
  return h != nullptr && world::as_vehicle(h->jeuvnitr) != nullptr;
}

bool is_mohl_by_nastoupit(const TKQUnit& unit) {
  const world::TKQHuman* h = world::as_human(&unit);
  return h != nullptr && h->jeuvnitr == nullptr && world::get_class_type(unit) != apeman_class_type;
}

bool is_driveable_vehicle(const TKQUnit& unit) {
  const world::TKQVehicle* v = world::as_vehicle(&unit);
  return v != nullptr && v->controler == world::controler_human && v->driver == nullptr;
}

namespace {
bool kind_matches(char want, char have) { return have == want || (want == 'a' && have == '^'); }
}  // namespace

bool ma_ukol_cil(char kind, const TKQUnit& unit, std::int32_t x, std::int32_t y) {
  for (const simulation::tukol* t = unit.ukol; t != nullptr; t = t->dalsi)
    if (kind_matches(kind, t->druh) && t->cilxs == x && t->cilys == y) return true;
  return false;
}

bool ma_ukol_cilobj(char kind, const TKQUnit& unit, const TKQUnit* target) {
  for (const simulation::tukol* t = unit.ukol; t != nullptr; t = t->dalsi)
    if (kind_matches(kind, t->druh) && t->cilobj == target) return true;
  return false;
}

bool ma_nekdo_ukol_cilobj(std::int32_t slot, char kind, const TKQUnit* target) {
  const tmc& c = mc[std::size_t(slot)];
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i)
    if (const TKQUnit* u = entry_unit(c, i); u != nullptr && ma_ukol_cilobj(kind, *u, target)) return true;
  return false;
}

void zadej_ukol_cil(char kind, TKQUnit& unit, std::int32_t x, std::int32_t y) {
  simulation::tukol* t = simulation::pridej_dalsi_ukol(&unit, true);
  t->druh = kind;
  t->cilxs = x;
  t->cilys = y;
}

void zadej_ukol_cilobj(char kind, TKQUnit& unit, TKQUnit& target) {
  simulation::tukol* t = simulation::pridej_okamzity_ukol(&unit, true);
  t->druh = kind;
  t->cilobj = &target;
}

void zadej_ukolcekej(TKQUnit& unit, std::int32_t time, bool front) {
  simulation::tukol* t = nullptr;
  if (front)
    t = simulation::pridej_okamzity_ukol(&unit, true);
  else if (unit.ukol != nullptr && (unit.ukol->druh == 'M' || unit.ukol->druh == 'a'))
    t = simulation::nahrad_ukoly_novym(&unit, true);
  // There is no task to fill in when front is false and the unit is idle or busy with something
  // other than a move. Such a unit goes on as before, so a halt does not cut off an attack.
  if (t == nullptr) return;
  t->druh = '4';
  t->param1 = time;
}

bool mc_move_arrived(bool vehicle, std::int32_t distance, bool through) {
  if (through) return distance == 0;
  return distance < (vehicle ? 6 : 4);
}

std::int32_t mc_move_waitdist(std::int32_t option1) {
  // The value 1 works as a plain switch, so its distance of 4 is looser than that of 2 or 3, which
  // are taken as they are.
  if (option1 <= 0) return 0;
  return option1 == 1 ? 4 : option1;
}

// The search stops at the first find, so a friendly blocker met early hides a hostile one later in
// the order. At most 43 hexes are tested: the unit's own and seven in each of six directions.
McLook prohlidni_okoli(const TKQUnit& stuck) {
  const auto d = [](std::int32_t k) { return world::TPoint{world::dxh[std::size_t(k)], world::dyh[std::size_t(k)]}; };
  McLook r = testhex(stuck, stuck.xs, stuck.ys);
  if (r.result > 0) return r;
  for (std::int32_t k = 0; k < 6; ++k) {
    const world::TPoint dk = d(k), da = d((k + 5) % 6), db = d((k + 1) % 6);
    for (std::int32_t j = 1; j <= 3; ++j) {
      const std::int32_t x = stuck.xs + j * dk.x, y = stuck.ys + j * dk.y;
      if ((r = testhex(stuck, x, y)).result > 0) return r;
      if (j > 2) continue;
      if ((r = testhex(stuck, x + da.x, y + da.y)).result > 0) return r;
      if ((r = testhex(stuck, x + db.x, y + db.y)).result > 0) return r;
    }
  }
  return {};
}

void mc_zadej_ukol_utok(std::int32_t slot, TKQUnit& target) {
  tmc& c = mc[std::size_t(slot)];
  bool first = true;
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i) {
    TKQUnit* u = entry_unit(c, i);
    if (u == nullptr || ma_ukol_cilobj('A', *u, &target)) continue;
    zadej_ukol_cilobj('A', *u, target);
    // Done once per call, for the side of the first unit that really gets an order. When the whole
    // group already attacks the target, nothing is touched.
    if (first) {
      target.Nevhodnost_cile[u->strana] = 0;
      world::unitgrid_note(target);
    }
    first = false;
  }
}

// ---- Joining units -----------------------------------------------------------------------

void mc_move_init_props(std::int32_t slot, std::int32_t index) {
  if (index < 1) return;
  tmc& c = mc[std::size_t(slot)];
  ZARN_ASSERT(c.unitprops != nullptr, kModule);
  if (!c.unitprops || index > kMcUnits) return;
  tmcunitprop& p = prop(c, index - 1);
  if (!c.units || c.nunits == 0 || c.waypoints.empty()) {
    p.akt_wp = 0;
  } else if (c.options[mc_move_waitwp] == 0) {
    std::int16_t best = 0;
    for (std::int32_t i = 0; i < c.nunits; ++i) {
      // The joining entry may still hold the state of an earlier unit, so it must not take part in
      // the maximum. With other members at waypoints 2 and 4, the newcomer starts for 4.
      if (i == index - 1) continue;
      const TKQUnit* u = entry_unit(c, i);
      if (u != nullptr && counted(*u)) best = std::max(best, prop(c, i).akt_wp);
    }
    p.akt_wp = best > 0 ? best : 1;
  } else {
    p.akt_wp = index == 1 ? 1 : prop(c, 0).akt_wp;
  }
  // Counting as arrived keeps a newcomer from holding back a group that waits at its waypoint
  // before he is first steered.
  p.dosla = true;
  p.status = st_new;
  p.vzd_dalsi = 0;
}

// ---- Tick ----------------------------------------------------------------------------

void McMove(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  const std::int32_t id = c.id;
  const char kind = c.options[mc_move_agressive] >= 1 ? 'a' : 'M';
  const bool wait = c.options[mc_move_wait] > 0;
  if (wait) c.waitdist = std::int16_t(mc_move_waitdist(c.options[mc_move_wait]));

  if (c.waypoints.empty() || !c.units || c.nunits == 0) {
    world::events::VELM_event2(world::events::SE_McDone, id, mc_done_normal);
    close_mc(id);
    return;
  }
  if (!c.unitprops) c.unitprops = std::make_unique<tmcunitprops>();

  // Survey.
  bool all_arrived = true, all_done = true, stuck = true;
  // The flags start true and are only cleared in this loop, so a group without a counted unit
  // comes out as done and is closed below.
  for (std::int32_t i = 0; i < c.nunits; ++i) {
    if ((*c.units)[std::size_t(i)] == 0) continue;
    TKQUnit* u = entry_unit(c, i);
    const bool leaves = u == nullptr || !world::unit_can_be_ready(*u) ||
                        (is_driveable_vehicle(*u) && !ma_nekdo_ukol_cilobj(slot, 'E', u));
    if (leaves) {
      if (u != nullptr) u->macro = 0;
      (*c.units)[std::size_t(i)] = 0;
      continue;
    }
    if (!counted(*u)) continue;
    tmcunitprop& p = prop(c, i);
    all_arrived = all_arrived && p.dosla;
    all_done = all_done && p.status == st_done;
    // A waiting unit keeps the distance at which it stopped. The refresh has to come before max is
    // formed, which the straggler test relies on.
    if (p.status == st_moving || p.status == st_straggling) p.vzd_dalsi = distance_to(c, *u, p.akt_wp);
    // Still true after the loop when no counted unit is on the march, a state in which pausing
    // units would wait for one another forever.
    stuck = stuck && (p.status == st_straggling || p.status == st_waiting);
  }
  std::int32_t max = -1;
  if (wait) {
    for (std::int32_t i = 0; i < c.nunits; ++i)
      if (const TKQUnit* u = entry_unit(c, i); u != nullptr && counted(*u)) max = std::max<std::int32_t>(max, prop(c, i).vzd_dalsi);
    if (max == -1) all_done = true;
  }
  if (all_done) {
    world::events::VELM_event2(world::events::SE_McDone, id, c.nunits > 0 ? mc_done_no_people : mc_done_normal);
    close_mc(id);
    return;
  }

  // A stuck unit.
  if (TKQUnit* s = world::unit_by_number(c.mczavazi); s != nullptr && s->macro == id) {
    std::int32_t e = -1;
    for (std::int32_t i = 0; i < c.nunits && e < 0; ++i)
      if ((*c.units)[std::size_t(i)] == s->cislo) e = i;
    if (e >= 0) {
      const McLook look = prohlidni_okoli(*s);
      if (look.result == 2) {
        mc_zadej_ukol_utok(slot, *look.unit);
      } else if (look.result == 1 || c.options[mc_move_ownstuck] == 0) {
        tmcunitprop& sp = prop(c, e);
        arrive(c, sp, *s);
        // The stuck unit's waypoint becomes the group's even when others are further on: if it was
        // heading for 2, a member bound for 3 is set back to 2. The members copy its state and go
        // on from there, or finish together if 2 was the last.
        c.wp = sp.akt_wp;
        for (std::int32_t i = 0; i < c.nunits; ++i) {
          TKQUnit* u = entry_unit(c, i);
          if (u == nullptr) continue;
          tmcunitprop& p = prop(c, i);
          p.status = sp.status;
          p.dosla = sp.dosla;
          if (p.status != st_last) zadej_ukolcekej(*u, 0, false);
          p.akt_wp = c.wp;
        }
      }
    }
  }

  // Steering.
  std::vector<std::int32_t> release;
  const auto done = [&](TKQUnit& u) {
    // Numbers are collected here and removed after the loop, so the entries do not change while it
    // runs. The driver goes along because his own entry never reaches st_done.
    release.push_back(u.cislo);
    if (const world::TKQVehicle* v = world::as_vehicle(&u); v != nullptr && v->driver != nullptr)
      release.push_back(v->driver->cislo);
  };
  for (std::int32_t i = 0; i < c.nunits; ++i) {
    TKQUnit* u = entry_unit(c, i);
    if (u == nullptr) continue;
    tmcunitprop& p = prop(c, i);
    if (is_driver(*u)) {
      // Kept ready for the moment he gets out: he then sets out as a new unit for the group's
      // waypoint.
      p.status = st_new;
      p.akt_wp = c.wp;
      p.dosla = false;
      continue;
    }
    if (is_driveable_vehicle(*u)) continue;
    switch (p.status) {
      case st_new:
        p.status = st_moving;
        p.dosla = false;
        p.vzd_dalsi = distance_to(c, *u, p.akt_wp);
        move_to(c, kind, *u, p.akt_wp);
        break;
      case st_moving:
        // max is the distance of the unit furthest behind. With waitdist 4 and max 12, a unit at 7
        // hexes halts because 5 > 4, while one at 8 moves on. The test precedes arrival, so it
        // also halts a unit already within reach of the waypoint.
        if (wait && c.waitdist < max - p.vzd_dalsi) {
          p.status = st_straggling;
          zadej_ukolcekej(*u, 0, false);
        } else if (mc_move_arrived(u->Typ() == world::typ_vehicle, p.vzd_dalsi, c.options[mc_move_through] != 0)) {
          arrive(c, p, *u);
        } else {
          const twaypoint& w = waypoint(c, p.akt_wp);
          // The order is given again if the list has lost it. A move still queued behind an attack
          // counts as present, so moves do not pile up.
          if (!ma_ukol_cil(kind, *u, w.x, w.y)) move_to(c, kind, *u, p.akt_wp);
        }
        break;
      case st_last:
        p.status = st_done;
        done(*u);
        break;
      case st_straggling:
        // Breaks the standstill with one unit per tick: clearing stuck leaves the other pausing
        // units to the ordinary rule. Setting the distance to max means this unit no longer counts
        // as ahead.
        if (wait && stuck) {
          p.vzd_dalsi = std::int16_t(max);
          stuck = false;
          arrive(c, p, *u);
        } else if (wait && max - p.vzd_dalsi > 1) {
          if (u->ukol == nullptr) zadej_ukolcekej(*u, 0, true);
        } else {
          p.status = st_moving;
          move_to(c, kind, *u, p.akt_wp);
        }
        break;
      case st_waiting:
        // all_arrived is a snapshot from the survey, so the first unit to leave and clear its
        // dosla does not stop the others from leaving in the same tick.
        if (c.options[mc_move_waitwp] != 0 && !all_arrived) break;
        p.status = st_moving;
        p.dosla = false;
        p.akt_wp = std::int16_t(std::min<std::int32_t>(p.akt_wp + 1, std::int32_t(c.waypoints.size())));
        p.vzd_dalsi = distance_to(c, *u, p.akt_wp);
        move_to(c, kind, *u, p.akt_wp);
        c.wp = std::max(c.wp, p.akt_wp);
        break;
      case st_done: done(*u); break;
      default: break;
    }
  }

  for (std::int32_t n : release) RemoveMcUnit(slot, n, 0);
  // Cleared so that a report is acted on once; a unit that is still stuck has to be reported
  // again.
  c.mczavazi = 0;
}

// ---- Blockers ----------------------------------------------------------------------------

void mc_move_reaguj_na_zavazeni(std::int32_t id, TKQUnit& unit, TKQUnit& blocker) {
  if (!exist_mc(id)) return;
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  if (c.typ != mc_move || !c.units || blocker.macro == unit.macro) return;
  const bool empty_vehicle = is_driveable_vehicle(blocker);
  if (friendly_of(unit, blocker) && !empty_vehicle) {
    zadej_ukolcekej(blocker, 0, true);
    return;
  }
  if (empty_vehicle) {
    if (c.options[mc_move_dontcapture] != 0) return;
    std::int32_t boarder = -1;
    // Takes the first member able to board, so a repeated call finds the same one and ends at the
    // test for an existing 'E' order.
    for (std::int32_t i = 0; i < c.nunits && boarder < 0; ++i)
      if (const TKQUnit* u = entry_unit(c, i); u != nullptr && is_mohl_by_nastoupit(*u)) boarder = i;
    if (boarder < 0) {
      mc_zadej_ukol_utok(slot, blocker);
      return;
    }
    TKQUnit& h = *entry_unit(c, boarder);
    if (ma_ukol_cilobj('E', h, &blocker)) return;
    zadej_ukol_cilobj('E', h, blocker);
    add_unit_to_mc_move(slot, blocker, boarder);
    return;
  }
  if (c.options[mc_move_dontshoot] != 0) return;
  mc_zadej_ukol_utok(slot, blocker);
}

// ---- Built-in ------------------------------------------------------------------------------

std::int32_t builtin_McMove(std::int32_t priority, const tlist* units, const tlist* options, const tlist* waypoints) {
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A value out of range stops the call before a slot or a unit is taken: a
  // commander left half made would hold units without its progress table.
  check_move_lists(units, waypoints, options);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_move;
  c.prior = std::int8_t(priority);
  make_units(slot, units, true);
  make_waypoints(slot, waypoints);
  make_options(slot, options);
  c.mczavazi = 0;
  // Pausing for stragglers brings regrouping with it: st_waiting then holds units until the
  // counted ones have all arrived.
  if (c.options[mc_move_wait] > 0) c.options[mc_move_waitwp] = 1;
  // Also for a commander that only remembers its units, so that one handed
  // over later gets its state.
  c.unitprops = std::make_unique<tmcunitprops>();
  for (std::int32_t i = 0; i < c.nunits; ++i) {
    prop(c, i).akt_wp = 1;
    prop(c, i).dosla = true;
    // Move orders are appended, so without this the march would start behind whatever the unit was
    // doing before.
    if (TKQUnit* u = entry_unit(c, i)) simulation::destroy_unit_tasks(u);
  }
  return id;
}

// ---- Save and load ----------------------------------------------------------------------------

void DestroyMcMove(std::int32_t slot) { mc[std::size_t(slot)].unitprops.reset(); }

void Save_McMove(std::int32_t slot) {
  using namespace foundation;
  const tmc& c = mc[std::size_t(slot)];
  save_keyword_int(kw_UNITS, c.nunits);
  for (std::int32_t i = 0; i < c.nunits; ++i) {
    // Entries emptied to 0 are written too, and defaults stand in for a missing table, so the
    // records keep the order and number of units.
    const tmcunitprop p = c.unitprops ? (*c.unitprops)[std::size_t(i)] : tmcunitprop{};
    wrc(kw_ACTIVE);
    wri(p.akt_wp);
    wrc(kw_STATE);
    wri(p.status);
    wrc(kw_POS);
    wrl(p.dosla);
    save_keyword_int(kw_DISTANCE, p.vzd_dalsi);
  }
  save_keyword_int(kw_PATH, std::int32_t(c.waypoints.size()));
  for (const twaypoint& w : c.waypoints) {
    wri(w.x);
    wri(w.y);
  }
  ln();
  save_keyword_int(kw_ACTIVE, c.wp);
  save_keyword_int(kw_DISTANCE, c.waitdist);
  if (c.mczavazi != 0) {
    save_keyword_int(kw_RESTRICTS, c.mczavazi);
  }
}

namespace {
std::int16_t read16(const char* what) {
  const std::int32_t v = foundation::rdi();
  // Tested before narrowing, since 40000 would become -25536 in 16 bits.
  if (v < -32768 || v > 32767) foundation::error(std::string("Mc load error: ") + what + " " + std::to_string(v));
  return std::int16_t(v);
}
}  // namespace

void Load_McMove(std::int32_t slot) {
  using namespace foundation;
  tmc& c = mc[std::size_t(slot)];
  if (!c.unitprops) {
    c.unitprops = std::make_unique<tmcunitprops>();
    for (std::int32_t i = 0; i < c.nunits; ++i) {
      prop(c, i).akt_wp = 1;
      prop(c, i).dosla = true;
    }
  }
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_END_OF_SPECS: return;
      case kw_UNITS: {
        const std::int32_t n = rdi();
        // The units must be in place before this block is read. Fewer records than entries are
        // accepted, and the remaining entries keep their state.
        if (n < 0 || n > c.nunits) error("mcmoveload: units count mismatch");
        for (std::int32_t i = 0; i < n; ++i)
          for (int pair = 0; pair < 4; ++pair) {
            // A record is four pairs in free order, and the count alone ends it. ACTIVE and
            // DISTANCE occur again after the records, where they set wp and waitdist of the whole
            // commander.
            tmcunitprop& p = prop(c, i);
            const int key = rdc();
            switch (key) {
              case kw_ACTIVE: p.akt_wp = read16("waypoint"); break;
              case kw_STATE: {
                const std::int32_t s = rdi();
                if (s < 0 || s > 255) error("Mc load error: unit state " + std::to_string(s));
                p.status = std::uint8_t(s);
                break;
              }
              case kw_POS: p.dosla = rdl(); break;
              case kw_DISTANCE: p.vzd_dalsi = read16("distance"); break;
              case 0: UnknownKeyword();
              default: UnexpectedKeyword(key);
            }
          }
        break;
      }
      case kw_PATH: {
        const std::int32_t n = rdi();
        if (n < 0 || n > 32767) error("Mc load error: " + std::to_string(n) + " waypoints");
        c.waypoints.clear();
        for (std::int32_t i = 0; i < n; ++i) {
          twaypoint w;
          w.x = read16("waypoint x");
          w.y = read16("waypoint y");
          c.waypoints.push_back(w);
        }
        break;
      }
      case kw_ACTIVE: c.wp = read16("waypoint"); break;
      case kw_DISTANCE: c.waitdist = read16("distance"); break;
      case kw_RESTRICTS: c.mczavazi = rdi(); break;
      case kEndOfStream: expected("END_OF_SPECS");
      case 0: UnknownKeyword();
      default: UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
