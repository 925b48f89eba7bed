/*
 * Gives a unit with a first task its next move, searching for a job or route when its plan is
 * empty. Control runs from `going_step` through `target_search`, `search_route` and the arrival
 * actions to `next_step`; they pass results on through the unit's `plan`, `activity` and first
 * task. Each stage may remove that task, so `u.ukol` is read and tested again between them.
 * `find_job` reports its find through the two globals below, which must be reset before it runs.
 */
#include "simulation/umikro_going.h"

#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikroai_idle.h"
#include "simulation/umikroai_makeway.h"
#include "simulation/umikrotasks.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_game.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace simulation {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

char nejlepsi_ukol = ' ';
TKQUnit* nejlepsi_cil = nullptr;

char nejlepsi_ukol_druh() { return nejlepsi_ukol; }

namespace {

void make_way(TKQUnit& u) { uhybne_manevry(u); }

// A unit whose body is on the map.  A human inside a building or vehicle
// is not: its hexes are its carrier's.
bool stands_on_map(const TKQUnit& u) {
  if (u.cislo < 1 || u.cislo > world::maxjednotek || !u.placed) return false;
  const TKQHuman* h = world::as_human(&u);
  return h == nullptr || h->jeuvnitr == nullptr;
}

// Lifts the unit off the map for its own search and puts it back.
class Lift {
 public:
  explicit Lift(TKQUnit& u) : u_(u), lifted_(stands_on_map(u)) {
    if (lifted_) remove_unit(&u_, 0);
  }
  // Runs on every return from the step, early ones too. The second check matters because the step
  // may have taken a human inside a carrier, and then it must not be placed again.
  ~Lift() {
    if (lifted_ && stands_on_map(u_)) place_unit(&u_, 0);
  }
  Lift(const Lift&) = delete;
  Lift& operator=(const Lift&) = delete;

 private:
  TKQUnit& u_;
  bool lifted_;
};

void start_wait(TKQUnit& u, std::int32_t phases, std::int32_t faze) {
  u.activity = world::act_wait;
  u.nfazi = phases;
  u.faze = faze;
}

void unreachable_notice(TKQUnit& u) {
  world::SetInterfaceHint(u.strana, hint_unreachable, hint_unreachable_ms, false);
  exclamation(u, "at_imposible_order", "ex_none", false);
}

enum class Go { on, end };

// Step 4: the job search of the search kinds.  The first task may change
// or go; `end` ends the executor.
Go target_search(TKQUnit& u) {
  tukol* t = u.ukol;
  if (u.typ_utoku == typ_no_job_search) return Go::on;
  if (t->druh != '/' && t->druh != '^' && t->druh != 'a' && t->druh != '~') return Go::on;

  // 'a' searches as '^'; it turns back into 'a' below when the search brings nothing.
  if (t->druh == 'a') t->druh = '^';
  nejlepsi_ukol = ' ';
  nejlepsi_cil = nullptr;
  u.plan = ai_calls().find_job(u, world::defml.search_max_job);
  if (u.plan >= 1 && nejlepsi_ukol == '{') t->druh = '{';

  // `t` may be gone once the task is removed, so this branch returns without touching it again.
  if (u.plan == -1 && t->druh == '/') {
    remove_first_task(&u, false);
    start_wait(u, no_work_wait_phases, 1);
    u.novacinnost = true;
    return Go::on;
  }
  // Flight becomes boarding the home vehicle. 'E' then passes through `route_search`, which
  // replaces the plan found for the flight.
  if (nejlepsi_ukol == '{' && world::HomeInVehicle(u)) {
    t->druh = 'E';
    t->cilobj = u.domovy >= 1 && u.domovy <= world::maxjednotek ? world::jednotky[u.domovy] : nullptr;
    t->cilxs = 0;
    t->cilys = 0;
    return Go::on;
  }
  // An invisible target counts as no find: -1 leads to the last two branches below.
  if (nejlepsi_ukol != ' ' && nejlepsi_cil != nullptr && world::Unit_is_invisible(*nejlepsi_cil))
    u.plan = -1;

  if (u.plan >= 1) {
    u.stesk = 0;
    u.freeindex = 0;
    make_way(u);
  } else if (u.plan == 0) {
    if (t->druh == '^' && u.odhrace) {
      if (nejlepsi_ukol == ' ') t->druh = 'a';
    } else if (t->druh != '/') {
      remove_first_task(&u, false);
    }
    udelej_to_co_sis_nasla_jednotko(u);
    // Reads `u.ukol` afresh, since the first task may have been removed or changed above. An idle
    // unit with another task left goes on to its route in this same call.
    if (u.ukol == nullptr || u.activity != 0 || (u.ukol->druh == '^' && u.odhrace)) return Go::end;
  } else if (t->druh == '~') {
    remove_first_task(&u, false);
    u.plan = 0;
    ++u.freeindex;
    return Go::end;
  } else {
    t->druh = 'a';
  }
  return Go::on;
}

// Step 6 for every kind but '>', '^' and '~'; the search's result (-1 for
// an unreachable target, even when the task expired).
std::int32_t route_search(TKQUnit& u) {
  // Kept in a local because the task may be removed before the last use.
  const char kind = u.ukol->druh;
  u.plan = ai_calls().find_way(u, going_search_limit);
  const std::int32_t r = u.plan;
  if (u.plan >= 1 || (u.plan == 0 && kind != 'P')) u.Expire = 0;
  if (u.plan >= 1) make_way(u);
  if (u.plan == -1) {
    // `Expire` holds the tick of the first failure in a row, 0 meaning none. Failing first at tick
    // 500, the task survives tick 500 + `MaxTaskExpireTime` and goes one tick later.
    if (u.Expire == 0) u.Expire = tick;
    if (kind != 's') {
      world::events::VELM_event1(world::events::SE_DestinationUnreachable, u.cislo);
      if (u.odhrace) unreachable_notice(u);
    }
    if (std::int64_t{tick} - u.Expire > world::MaxTaskExpireTime) {
      // Must come before the removal, while the expired task is still first.
      if (u.macro >= 1) ai_calls().unit_expired(u);
      remove_first_task(&u, false);
      if (kind == 'P' && u.ukol != nullptr && u.ukol->druh == 's') remove_first_task(&u, false);
      u.Expire = 0;
      if (u.odhrace) unreachable_notice(u);
    }
    // With 0 the next idle tick searches again; `r` still tells the arrival actions of the -1.
    u.plan = 0;
  }
  if (TKQHuman* h = world::as_human(&u)) zkus_neco_rict(*h);
  return r;
}

// Step 6: the route by the first task's kind, its result in `r`; false
// ends the executor.
bool search_route(TKQUnit& u, std::int32_t& r) {
  switch (u.ukol->druh) {
    case '>':
      if (u.plnena_zadost == nullptr || u.plnena_zadost->ci == nullptr) {
        remove_first_task(&u, false);
        vyhoveno_zadosti(&u);
        return false;
      }
      u.plan = ai_calls().step_aside(u, going_step_aside_limit);
      if (u.plan < 1) u.plan = 0;
      if (u.plan >= 1) make_way(u);
      r = u.plan;
      return true;
    case '^':
    case '~':
      r = u.plan;
      return true;
    default:
      r = route_search(u);
      return true;
  }
}

// Step 8: the next move of the plan.
void next_step(TKQUnit& u) {
  // An activity started by the arrival actions holds the move back; the plan keeps it.
  if (u.activity != 0 || u.plan < 1) return;
  // The rise comes before the move and leaves the plan untouched.
  if (TKQVehicle* v = world::as_vehicle(&u); v != nullptr && v->typ_pohybu == world::movement_Hover && u.stav2 == 0) {
    u.activity = world::act_hover_rise;
    u.faze = 0;
    u.nfazi = hover_rise_phases;
    u.novacinnost = true;
    return;
  }
  u.stesk = 0;
  // The lowest four bits are the move and serve directly as the activity code: plan 0x32 gives
  // move 2 and leaves 0x3.
  const std::int32_t taken = u.plan & 15;
  u.activity = taken;
  u.plan >>= 4;
  priprav_cinnost(u);

  TKQHuman* h = world::as_human(&u);
  if (h == nullptr || (h->povolani != world::class_tiger && h->povolani != world::class_prakun)) return;
  // Fast steps come in pairs: 0 becomes 1 when the next move is also forward, 1 becomes 2 on that
  // move, and 2 starts over. Of three forward moves ending a plan, the first two run at half the
  // phases and the third at full.
  if (h->Bezi == 2) h->Bezi = 0;
  if (h->Bezi == 1) {
    h->Bezi = 2;
    u.nfazi /= 2;
  } else if (h->Bezi == 0 && u.activity == world::act_forward && (u.plan & 15) == taken) {
    h->Bezi = 1;
    u.nfazi /= 2;
  }
}

}  // namespace

void going_step(TKQUnit& u) {
  if (u.Typ() == world::typ_building || u.ukol == nullptr) return;

  // Returns before the lift, so the unit stays on the map while it waits.
  if (u.plan == 0 && ai_calls().search_credit() < 0) {
    if (new_first_unit == 0) new_first_unit = u.cislo;
    start_wait(u, 1, 0);
    return;
  }

  Lift lift(u);
  if (u.plan == 0) {
    const Go go = target_search(u);
    if (go == Go::end) return;
    std::int32_t r = 0;
    if (u.ukol != nullptr && u.ukol->druh != '{' && u.ukol->druh != '/' && !search_route(u, r)) return;
    if (u.ukol != nullptr) arrival_actions(u, r);
  }
  next_step(u);
}

}  // namespace simulation
