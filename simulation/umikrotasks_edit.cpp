// Editing task lists, voice responses to orders and the composite unit
// operations of the task module.
#include <algorithm>
#include <cstdint>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/uboarding.h"
#include "simulation/umikrotasks.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_game.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Exclamation actions and parameters of the voice responses.
constexpr std::int32_t at_Order = 1;
constexpr std::int32_t at_Order_move_in_group = 3;
constexpr std::int32_t ex_none = 0;
constexpr std::int32_t ex_other = 1;

bool is_building(const TKQUnit* unit) { return world::as_building(unit) != nullptr; }

// 'M' and 'a' count as the same kind of waypoint wherever a patrol is matched or closed.
bool is_move(char k) { return k == 'M' || k == 'a'; }

tukol* last_task(tukol* t) {
  while (t != nullptr && t->dalsi != nullptr) t = t->dalsi;
  return t;
}

// The link, the owner and the `patrol` flag are not copied, so a moved or copied list does not
// take over the loop marks of its source.
void copy_task(const tukol& from, tukol& to) {
  to.druh = from.druh;
  to.cilxs = from.cilxs;
  to.cilys = from.cilys;
  to.cilobj = from.cilobj;
  to.param1 = from.param1;
  to.param2 = from.param2;
}

// Whether a human answers an order (one draw from the voice stream unless
// it always does).
bool answers(const TKQUnit* unit, bool vzdy) {
  if (vzdy) return true;
  // The chance is out of 100: 80 for the active unit itself, 10 for a unit while another one is
  // active, 40 while none is.
  const std::int32_t chance = world::ActiveUnit == nullptr ? 40 : world::ActiveUnit == unit ? 80 : 10;
  return foundation::rand_hlasky(100) < chance;
}

// An empty list gives 0, which equals no task letter, so callers can compare without testing for
// an empty list first.
char first_kind(const TKQUnit* unit) { return unit->ukol != nullptr ? unit->ukol->druh : 0; }

// The task keeps the place to flee from in `cilxs`, `cilys` and the distance in `param1`. It goes
// in front, so the unit's former tasks follow after it.
void put_flee_first(TKQUnit* unit, bool by_player, std::int32_t x, std::int32_t y, std::int32_t distance) {
  tukol* t = pridej_okamzity_ukol(unit, by_player);
  t->druh = '+';
  t->cilxs = x;
  t->cilys = y;
  t->param1 = distance;
}

}  // namespace

// ---- Editing the list ----------------------------------------------------------------

tukol* pridej_dalsi_ukol(TKQUnit* unit, bool by_player) {
  tukol* t = new_task();
  t->owner = unit;
  if (unit->ukol == nullptr) {
    unit->ukol = t;
    if (!is_building(unit)) unit->zavazeni = 1;
  } else {
    last_task(unit->ukol)->dalsi = t;
  }
  unit->odhrace = by_player;
  // An order that is not the player's clears `trvaninapadu`; the other two calls that add a task
  // do the same.
  if (!by_player) unit->trvaninapadu = 0;
  return t;
}

tukol* pridej_okamzity_ukol(TKQUnit* unit, bool by_player) {
  tukol* t = new_task();
  t->owner = unit;
  t->dalsi = unit->ukol;
  unit->ukol = t;
  unit->odhrace = by_player;
  if (!by_player) unit->trvaninapadu = 0;
  // The current task changes here, so a vehicle's `Full_search` must not carry over to it.
  // Appending behind existing tasks leaves the flag alone.
  if (TKQVehicle* v = world::as_vehicle(unit)) v->Full_search = false;
  return t;
}

tukol* nahrad_ukoly_novym(TKQUnit* unit, bool by_player) {
  // Read before the list is destroyed, because the first task is freed with it. A blank stands for
  // an empty list.
  const char was = unit->ukol != nullptr ? unit->ukol->druh : ' ';
  destroy_unit_tasks(unit);
  tukol* t = new_task();
  t->owner = unit;
  unit->ukol = t;
  unit->plan = 0;
  if (!is_building(unit)) unit->zavazeni = 1;
  unit->odhrace = by_player;
  // Activities 32 to 34 belong to the task just dropped. The unit goes back to activity 0 with
  // fresh phases and loses its `AttackTarget`, so it does not go on firing for an order that is
  // gone.
  if (unit->activity >= 32 && unit->activity <= 34) {
    unit->activity = 0;
    unit->nfazi = 2;
    unit->faze = 1;
    unit->novacinnost = true;
    unit->AttackTarget = nullptr;
  }
  if (!by_player) unit->trvaninapadu = 0;
  // Put in after the new task is linked, so that it lands ahead of it. The returned task is then
  // second in the list and not its head; callers must fill in the returned pointer, not
  // `unit->ukol`.
  if (was == 'c' || was == 'w') pridej_okamzity_ukol(unit, true)->druh = was;
  if (TKQVehicle* v = world::as_vehicle(unit)) v->Full_search = false;
  return t;
}

void Prenes_ukoly(TKQUnit* fromunit, TKQUnit* tounit) {
  if (fromunit == nullptr || tounit == nullptr || fromunit->ukol == nullptr) return;
  std::int32_t n = 0;  // counted first: a unit may hand its tasks to itself
  for (const tukol* t = fromunit->ukol; t != nullptr; t = t->dalsi) ++n;
  for (; n > 0 && fromunit->ukol != nullptr; --n) {
    // The copy is appended before the original is removed. Handing the list A, B to the unit
    // itself gives B, A and then A, B: the count of two ends the loop with the order unchanged.
    copy_task(*fromunit->ukol, *pridej_dalsi_ukol(tounit, fromunit->odhrace));
    remove_first_task(fromunit, true);  // forced: a patrol task would only rotate
  }
}

void Copy_tasks(TKQUnit* fromunit, TKQUnit* tounit, bool clear) {
  if (fromunit == nullptr || tounit == nullptr) return;
  if (clear) destroy_unit_tasks(tounit);
  const tukol* end = last_task(fromunit->ukol);  // the copies of a self-copy are not copied again
  for (const tukol* t = fromunit->ukol; t != nullptr; t = t->dalsi) {
    copy_task(*t, *pridej_dalsi_ukol(tounit, fromunit->odhrace));
    // Without this stop a self-copy would run on into its own copies for ever. With it the list A,
    // B becomes A, B, A, B.
    if (t == end) break;
  }
}

// A null `target` finds a task of that kind that has no target unit.
bool Unit_have_task(const TKQUnit* unit, const TKQUnit* target, char kind) {
  if (unit == nullptr) return false;
  for (const tukol* t = unit->ukol; t != nullptr; t = t->dalsi)
    if (t->cilobj == target && t->druh == kind) return true;
  return false;
}

void PatrolLoop(TKQUnit* unit) {
  if (unit == nullptr) return;
  // A human inside a building keeps its list unmarked; one inside a vehicle may patrol.
  if (const TKQHuman* h = world::as_human(unit); h != nullptr && is_building(h->jeuvnitr)) return;
  for (tukol* t = unit->ukol; t != nullptr; t = t->dalsi) t->patrol = true;
}

void UnpatrolLoop(TKQUnit* unit) {
  if (unit == nullptr) return;
  for (tukol* t = unit->ukol; t != nullptr; t = t->dalsi) t->patrol = false;
}

bool Process_patrol(TKQUnit* unit, std::int32_t t, std::int32_t x, std::int32_t y, char k) {
  if (unit == nullptr) return false;
  // Any order that is not a move ends a running patrol. The test of the first task is enough to
  // tell that the list is looping.
  if (!is_move(k)) {
    if (unit->ukol != nullptr && unit->ukol->patrol) UnpatrolLoop(unit);
    return false;
  }
  if (unit->ukol == nullptr || unit->ukol->dalsi == nullptr) return false;
  // A waypoint matches by unit number or by place, and a zero `t` or `x` switches its half of the
  // test off. As k is a move by now, 'M' also matches 'a'.
  const auto matches = [&](const tukol& task) {
    const bool place = (t != 0 && task.cilobj != nullptr && task.cilobj->cislo == t) ||
                       (x != 0 && task.cilxs == x && task.cilys == y);
    return place && (task.druh == k || (is_move(task.druh) && is_move(k)));
  };
  tukol* prev = nullptr;
  tukol* cur = unit->ukol;
  tukol* match = nullptr;
  while (cur->dalsi != nullptr) {  // the appended waypoint itself is never matched
    if (matches(*cur)) {
      match = cur;
      break;
    }
    prev = cur;
    cur = cur->dalsi;
  }
  // `prev` is the task before the match or, without a match, the one before the appended waypoint.
  // If it already patrols, the new waypoint goes to a list that is looping, and the loop is
  // dissolved instead of extended.
  if (prev != nullptr && prev->patrol) {
    UnpatrolLoop(unit);
    return false;
  }
  if (match == nullptr) return false;
  // Repeating the waypoint just before the appended one loops the whole list: A, B with B appended
  // patrols from A. Repeating an earlier one loops from there: A, B, C with B appended patrols B,
  // C, B, and A is passed once. `match->dalsi` exists because the search stops before the last
  // task.
  tukol* start = match->dalsi->dalsi == nullptr ? unit->ukol : match;
  for (tukol* p = start; p != nullptr; p = p->dalsi) {
    if (p->druh == 'M') p->druh = 'a';
    p->patrol = true;
  }
  return true;
}

// ---- Voice responses -----------------------------------------------------------------

bool reaguj_na_ukol_common(TKQUnit* unit, const tukol* task, bool vzdy) {
  // True means the human answers. With a null task the draw is still made and true returned, but
  // no exclamation is raised.
  if (world::as_human(unit) == nullptr) return false;
  if (!answers(unit, vzdy)) return false;
  if (task != nullptr) world::view().ProcessExclamation(at_Order, unit, ex_other, false, std::uint8_t(task->druh));
  return true;
}

bool reaguj_na_ukol_move_in_group(TKQUnit* unit, bool vzdy) {
  if (world::as_human(unit) == nullptr) return false;
  if (!answers(unit, vzdy)) return false;
  world::view().ProcessExclamation(at_Order_move_in_group, unit, ex_none, false, 0);
  return true;
}

// ---- Composite operations ------------------------------------------------------------

bool TryUnloadCargo(TKQUnit* unit, bool force) {
  if (unit == nullptr || !world::unit_can_carry(*unit)) return false;
  if (!force) {
    bool worth = false;
    // A human is sent off with any load except an artefact, a vehicle only once its cargo count at
    // index 0 has reached the maximum. A load not worth the trip returns true, as nothing went
    // wrong.
    if (const TKQHuman* h = world::as_human(unit))
      worth = h->koliknese > 0 && h->conese != world::mat_artefact;
    else if (const TKQVehicle* v = world::as_vehicle(unit))
      worth = v->Kolik_ceho_veze[0] >= world::vehicle_max_cargo(*v);
    if (!worth) return true;
  }
  // The task is in the list before the store is looked up, so a failed lookup has to take it out
  // again. Passing the unit's own `odhrace` keeps that flag as it was.
  tukol* t = pridej_okamzity_ukol(unit, unit->odhrace);
  t->druh = 'V';
  const world::TKQBuilding* store = world::Find_nearest_store_building(*unit);
  if (store == nullptr) {
    destroy_task(unit, t);
    return false;
  }
  t->cilxs = store->xs;
  t->cilys = store->ys;
  return true;
}

bool Popojed_k_cili(TKQUnit* unit) {
  if (unit == nullptr || unit->ukol == nullptr) return false;
  const tukol& first = *unit->ukol;
  // The place is taken once, here: the 'P' task holds coordinates and does not follow a target
  // unit that moves on.
  const std::int32_t x = first.cilobj != nullptr ? first.cilobj->xs : first.cilxs;
  const std::int32_t y = first.cilobj != nullptr ? first.cilobj->ys : first.cilys;
  // At distance 2 or less no approach is added and the result is false. From 3 on a 'P' task goes
  // in front, and the original task is next after it.
  if (world::vzdalenost(unit->xs, unit->ys, x, y) <= 2) return false;
  tukol* t = pridej_okamzity_ukol(unit, unit->odhrace);
  t->druh = 'P';
  t->cilxs = x;
  t->cilys = y;
  return true;
}

void Utec_kdo_muze(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t distance) {
  if (unit == nullptr) return;
  const bool by_player = unit->odhrace;
  // Units whose first task is 'M' or 'p' are left to it, here and among the neighbours below.
  if (first_kind(unit) != 'M' && first_kind(unit) != 'p') put_flee_first(unit, by_player, x, y, distance);
  for (std::int32_t r = 1; r <= distance; ++r) {
    // Each ring is walked from a corner r steps out in direction 4, then r steps along each of the
    // six directions, which makes 6r hexes. A distance of 3 visits 6 + 12 + 18 = 36 hexes; the hex
    // (x, y) itself is not looked at.
    std::int32_t cx = x + world::dxh[4] * r, cy = y + world::dyh[4] * r;
    for (int d = 0; d < 6; ++d)
      for (std::int32_t s = 0; s < r; ++s) {
        cx += world::dxh[std::size_t(d)];
        cy += world::dyh[std::size_t(d)];
        if (!world::valid_hex(cx, cy)) continue;
        TKQUnit* o = world::hexes[cy][cx].jedn;
        if (o == nullptr || (world::as_human(o) == nullptr && world::as_vehicle(o) == nullptr)) continue;
        if (!world::unit_is_friend(*unit, *o) || !o->freemode) continue;
        if (first_kind(o) == 'M' || first_kind(o) == 'p') continue;
        put_flee_first(o, by_player, x, y, distance);
      }
  }
}

bool Teleport_unit(TKQUnit* unit, std::int32_t x, std::int32_t y, std::int32_t range) {
  if (unit == nullptr || x == 0 || y == 0 || unit->health == 0) return false;
  const std::int32_t ox = unit->xs, oy = unit->ys;
  const std::uint8_t osmer = unit->smer;
  // The unit comes off the map first, so that its own hexes do not block a destination that
  // overlaps them.
  remove_unit_correctly(unit, 0);
  const bool movable = world::as_human(unit) != nullptr || world::as_vehicle(unit) != nullptr;
  bool ok = false;
  // The first try is the exact place with the old facing. With a range, up to 100 random tries
  // follow.
  const std::int32_t tries = range == 0 ? 1 : 101;
  for (std::int32_t n = 0; n < tries && !ok; ++n) {
    std::int32_t cx = x, cy = y;
    std::uint8_t cs = osmer;
    if (n > 0) {
      // In 64 bits for any range; the draw takes its bound as unsigned 32
      // bits, and a candidate past the 32-bit range stays at its end, off
      // the map.
      const std::int64_t shift = std::int64_t{range} * n / 100;
      // The square searched grows with n. For range 20, try 4 has shift 0 and varies just the
      // facing, try 50 has shift 10 and draws offsets from -10 to 10, and try 100 reaches the full
      // 20.
      const std::int32_t bound = std::int32_t(std::uint32_t(2 * shift + 1));
      const auto candidate = [&](std::int32_t c) {
        return world::clamp32(c + std::int64_t{foundation::rand_cinnosti(bound)} - shift);
      };
      cx = candidate(x);
      cy = candidate(y);
      cs = std::uint8_t(foundation::rand_cinnosti(6));
    }
    unit->xs = cx;
    unit->ys = cy;
    unit->smer = cs;
    // `can_place_unit` is given the unit alone, so the candidate has to be written into its fields
    // first. A building fails at every try, since it is not movable.
    ok = can_place_unit(unit) && movable;
  }
  if (ok) {
    // The destination is claimed now, while the activity runs for `TeleportDelay` phases. It is
    // remembered in `cincilx`, `cincily` and `cinparam`, because the position fields go back to
    // the origin below; the second warp effect still needs them as they are.
    place_unit(unit, 0);
    unit->cincilx = unit->xs;
    unit->cincily = unit->ys;
    unit->cinparam = unit->smer;
    unit->activity = world::act_teleport;
    unit->novacinnost = true;
    unit->faze = 1;
    unit->nfazi = world::TeleportDelay;
    world::view().vybuch_warp(ox, oy, 1);
    world::view().vybuch_warp(unit->xs, unit->ys, 2);
  }
  // Reached on success and failure alike: the unit stands at its old place again until the
  // teleport activity moves it, or for good when no place was found.
  unit->xs = ox;
  unit->ys = oy;
  unit->smer = osmer;
  place_unit_correctly(unit, 0);
  return ok;
}

void ShiftUnit(TKQUnit* unit, std::int32_t intensity, std::int32_t direction) {
  if (unit == nullptr || is_building(unit) || unit->activity == world::act_teleport) return;
  if (const TKQHuman* h = world::as_human(unit); h != nullptr && h->jeuvnitr != nullptr) return;
  if (const TKQVehicle* v = world::as_vehicle(unit); v != nullptr && v->typ_vozidla == world::typvozidla_behemoth)
    return;
  ZARN_ASSERT(direction >= 0 && direction < 6, "UMikroTasks");
  // The check stands beside the assertion because `direction` indexes the rotation tables below.
  if (direction < 0 || direction >= 6) return;
  const auto& rx = world::rotx[std::size_t(direction)];
  const auto& ry = world::roty[std::size_t(direction)];
  for (std::int32_t k = 0; k <= 40; ++k) {
    // Removing this draw would shift every later number taken from the same stream.
    foundation::rand_cinnosti(6);  // drawn and not used
    // Widens the draws slowly: 0 for k up to 13, 1 up to 26, 2 up to 39 and 3 at 40.
    const std::int32_t a = k * 3 / 40;
    // With intensity 8 and a = 0 the sideways part is -8 or -7 and the forward part lies between
    // -2 and 1, so the unit is pushed mainly to one side of `direction`.
    const std::int32_t lateral = foundation::rand_cinnosti(a + intensity / 4) - intensity;
    const std::int32_t forward = foundation::rand_cinnosti(a + intensity / 2) - (a + intensity / 4);
    const std::int32_t tx = unit->xs + rx[0] * forward + rx[1] * lateral;
    const std::int32_t ty = unit->ys + ry[0] * forward + ry[1] * lateral;
    // Range 0 tests this one hex without further draws; the first place that fits ends the search.
    if (Teleport_unit(unit, tx, ty, 0)) return;
  }
}

void Vystup_z_vozidla(TKQVehicle* vehicle) {
  if (vehicle == nullptr) return;
  TKQHuman* driver = world::as_human(vehicle->driver);
  if (driver == nullptr) return;
  std::int32_t x = 0, y = 0;
  // Without a free place to get out the driver stays in and nothing has been changed yet.
  if (!zkus_vystoupit(*vehicle, x, y)) return;
  const bool crawled = driver->plizi;
  // The driver gets out with `plizi` off and `velikost` 1, set before `leave_vehicle` puts him on
  // the map. A 'c' task is put in front once he is out.
  if (crawled) {
    driver->plizi = false;
    driver->velikost = 1;
  }
  if (vehicle->odhrace || (!world::Multiplayer && vehicle->strana != world::ktery_hrac)) {
    driver->domovx = x;
    driver->domovy = y;
  } else {
    // A home x of -1 means that `domovy` holds a unit number: the home is the vehicle itself.
    // `reassign_tasks` relies on this form when the vehicle is replaced or goes.
    driver->domovx = -1;
    driver->domovy = vehicle->cislo;
  }
  leave_vehicle(*driver, x, y);
  if (crawled) pridej_okamzity_ukol(driver, driver->odhrace)->druh = 'c';
  if (world::Unit_is_mastodont(vehicle)) Mastodont_go_up(*vehicle);
  if (driver->RemoteCount > 0) world::UpdateRemoteCount(*driver);
  if (vehicle->umira != 0) world::events::VELM_event2(world::events::SE_EvacuateVehicle, driver->cislo, vehicle->cislo);
}

}  // namespace simulation
