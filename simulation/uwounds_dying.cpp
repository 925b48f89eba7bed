/*
 * Runs the dying of people, vehicles and buildings tick by tick, and the ageing of corpses. The
 * state sits in `umira`: 0 is up, a positive value counts the ticks spent lying or burning, and a
 * negative one marks the dead and counts on downward. zpracuj_umirani walks the unit numbers and
 * hands every placed unit to the step function of its type, which compares `health` with
 * `hranice_umirani` to start, continue or end the dying. Entering or leaving the state also
 * changes tasks, grid placement and script events, so those transitions go through helpers such as
 * fall, get_up, crumble and restore.
 */
#include "simulation/uwounds_dying.h"

#include <algorithm>

#include "foundation/plang.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/uboarding.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_shots.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/u_unitgrid.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulasers.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using namespace world;

namespace {

void raise(std::int32_t event, std::int32_t p1) { world::events::VELM_event1(event, p1); }

void sound(TKQUnit& u, GameView::TSpecSound kind) { view().Zapni_jednotce_spec_zvuk(u, kind); }

void cursor_back_if_active(const TKQUnit& u) {
  if (ActiveUnit == &u) view().cursor_back_to_normal();
}

// ---- People ------------------------------------------------------------------------------

// 2 * stamina; at least 1, so that a person without stamina bleeds every
// tick instead of dividing by zero.
std::int32_t bleed_period(const TKQHuman& h) { return std::max<std::int32_t>(2 * h.attr[1], 1); }

// Whether the count-th bleeding step takes health: the tau field of nature
// and Russian people skips all but every (100 / upgrade 36)-th.
bool bleeds_at(const TKQHuman& h, std::int32_t count) {
  // The tech lookup comes last because side 0 must not reach it; anyone not covered by the tech
  // bleeds on every step.
  if ((h.narod != nation_nature && h.narod != nation_russian) || h.strana == 0 ||
      !side_has_tech(h.strana, tech_TauField))
    return true;
  const std::int32_t v = get_upgrade_value(upgr_TauField, h.strana);
  // With an upgrade value of 30, q is 100 / 30 = 3, so steps 3, 6 and 9 take health and the loss
  // falls to a third. A value above 100 would divide to 0, hence the floor of 1 that keeps the
  // modulo valid.
  const std::int32_t q = v > 0 ? std::max<std::int32_t>(100 / v, 1) : 1;
  return count % q == 0;
}

// The unit leaves the grid before `umira` and its parameters change and returns afterwards, so
// removal still sees the state it was placed with. A stimulated riser keeps his tasks, a waking
// sleeper loses them.
void get_up(TKQHuman& h, bool drop_tasks, bool event) {
  remove_unit(&h, 1);
  h.umira = 0;
  h.novacinnost = true;
  h.faze = 1;
  h.activity = 0;
  update_unit_parameters(h);
  place_unit(&h, 1);
  if (drop_tasks) destroy_unit_tasks(&h);
  if (event) raise(world::events::SE_UnitGoesFromRed, h.cislo);
}

// Serves both wounded and sleeping people; only the health tells which event is raised. `umira`
// becomes 1 first, so the next tick takes the lying branch of human_step instead of falling again.
void fall(TKQHuman& h) {
  raise(h.health <= hranice_umirani ? world::events::SE_UnitGoesToRed : world::events::SE_UnitGoesToSleep, h.cislo);
  if (Unit_is_Vakomys(&h)) sound(h, GameView::VakomysDeath);
  h.umira = 1;
  destroy_unit_tasks(&h);
  reassign_tasks(&h, nullptr, "l");
  zrus_podane_i_plnene_zadosti(&h);
  UnloadCargo(h);
  zvol_smer_padu(h);
  if (ActiveUnit == &h) {
    cursor_back_if_active(h);
    ActiveUnit = nullptr;
  }
  if (get_class(h) == class_apeman_kamikaze) vystreli(&h, nullptr, h.xs, h.ys, true, 0);
}

void lying_wounded(TKQHuman& h, std::int32_t I) {
  ++h.umira;
  if (TKQUnit* in = h.jeuvnitr; in != nullptr && in->FTyp == 2) {
    consistency_failure("Driver must not dying!", "UWounds", __LINE__);
    if (in->umira == 0) {
      destroy_unit_tasks(in);
      reassign_tasks(in, nullptr, "");
      zrus_podane_i_plnene_zadosti(in);
    }
  }
  if (!stop_action && h.umira % I == 0) {
    if (h.health > 2) {
      if (bleeds_at(h, h.umira / I)) h.health -= 2;
    } else {
      h.health = 0;
      if (h.umira > 36) h.umira = -1;
    }
  }
  if (h.health > 0 && Unit_is_Stimulated(&h)) get_up(h, false, h.umira > 0);
}

void human_step(TKQHuman& h) {
  // Slow healing of 1 health per 20 ticks, only between 501 and 999. It stands before the `umira`
  // checks, so sleepers heal too.
  if (h.health > 500 && h.health < 1000 && tick % 20 == 0) ++h.health;
  if (h.umira < 0) {
    // Dead: counts on down until the removal pass takes him.
    --h.umira;
    return;
  }
  // Lying with enough health means asleep: no bleeding, and he rises once `Slept` has run out.
  if (h.umira > 0 && h.health > hranice_umirani) {
    ++h.umira;
    if (h.Slept <= 0) get_up(h, true, true);
    return;
  }
  if (h.umira > 0) {
    lying_wounded(h, bleed_period(h));
    return;
  }
  // From here on the person is up, idle, and either badly hurt or asleep.
  if (h.activity != 0 || (h.health > hranice_umirani && h.Slept <= 0)) return;
  const bool stimulated = Unit_is_Stimulated(&h);
  if (TKQUnit* in = h.jeuvnitr; in != nullptr) {
    if (stimulated) return;
    // Someone inside another unit is told to get out and does not fall yet; `umira` stays 0, so
    // the fall comes on a later tick, once he is outside. If the holder has no health left, he
    // comes out with 1.
    nahrad_ukoly_novym(&h, false)->druh = in->FTyp == 2 ? 'U' : 'u';
    if (in->health == 0) h.health = 1;
  } else if (stimulated) {
    // A stimulated person stays on his feet but still bleeds. No `umira` count runs for him, so
    // the global tick times the steps, and health 0 does not kill until the stimulation ends and
    // he falls.
    const std::int32_t I = bleed_period(h);
    if (!stop_action && tick % I == 0 && bleeds_at(h, tick / I)) h.health -= 2;
    h.health = std::max(h.health, 0);
  } else {
    fall(h);
  }
}

// ---- Vehicles ----------------------------------------------------------------------------

std::int32_t chassis_defend(const TKQVehicle& v) {
  if (v.podvozek < 1 || v.podvozek > maxchassis) return 0;
  return defvehicles.chassis[v.podvozek].defend;
}

// Health lost every e-th tick of dying; e at least 1.
void burn(TKQUnit& u, std::int32_t e, std::int32_t loss) {
  // For a vehicle with chassis defend 10, e is 10 / 2 + 1 = 6, so 3 health go every sixth tick.
  // The last test is outside the `stop_action` check: a unit already at 0 is marked dead even
  // while action is stopped.
  ++u.umira;
  e = std::max<std::int32_t>(e, 1);
  if (!stop_action && u.health > 0 && u.umira % e == 0) u.health = u.health > loss ? u.health - loss : 0;
  if (u.health == 0) u.umira = -1;
}

bool is_store_kind(std::int32_t kind) { return kind == b_depot || kind == b_warehouse || kind == b_fort; }

// Finds the nearest placed depot, warehouse or fort of the vehicle's side; on equal distance the
// lower unit number wins.
void spontaneous_teleport(TKQVehicle& v) {
  if (v.narod != nation_russian || v.strana == 0 || !side_has_tech(v.strana, tech_LimTeleport)) return;
  if (Unit_is_mastodont(&v) || Unit_is_Behemoth(&v) || v.health <= 0) return;
  const TKQBuilding* best = nullptr;
  std::int32_t best_d = 0;
  for (std::int32_t i = 1; i <= njednotek; ++i) {
    const TKQBuilding* b = as_building(jednotky[i]);
    if (b == nullptr || !b->placed || b->strana != v.strana || !is_store_kind(get_kind(b->druh))) continue;
    const std::int32_t d = vzdalenost(v.xs, v.ys, b->xs, b->ys);
    if (best == nullptr || d < best_d) {
      best = b;
      best_d = d;
    }
  }
  const std::int32_t I = get_upgrade_value(40, v.strana);
  // A vehicle already near its store stays put: with I = 20, distance 9 does nothing and 10
  // teleports.
  if (best == nullptr || best_d < I / 2) return;
  ShiftUnit(&v, I, urci_smer(v.xs, v.ys, best->xs, best->ys));
  raise(world::events::SE_SpontaneousTeleported, v.cislo);
  sound(v, GameView::LimTeleportation);
}

void start_vehicle_dying(TKQVehicle& v) {
  v.umira = 1;
  raise(world::events::SE_UnitGoesToRed, v.cislo);
  destroy_unit_tasks(&v);
  reassign_tasks(&v, nullptr, "k");
  zrus_podane_i_plnene_zadosti(&v);
  remove_unit(&v, 1);
  update_unit_parameters(v);
  place_unit(&v, 1);
  Unlink_DoubleLaser(v, nullptr, true);
  Unplace_TimeLapser(v);
  if (unit_can_be_leaved(v))
    nahrad_ukoly_novym(&v, false)->druh = 'U';
  else if (v.typ_vozidla == typvozidla_zvire)
    upadni_s_mastodontem(v);
  spontaneous_teleport(v);
  cursor_back_if_active(v);
}

// Burning begins the tick after start_vehicle_dying. While it lasts, the order to leave is renewed
// every tick for vehicles that can be left.
void vehicle_step(TKQVehicle& v) {
  if (v.umira < 0) {
    --v.umira;
  } else if (v.umira > 0) {
    if (v.health > hranice_umirani) return;  // the repair ends it
    burn(v, chassis_defend(v) / 2 + 1, 3);
    if (unit_can_be_leaved(v)) nahrad_ukoly_novym(&v, false)->druh = 'U';
  } else if (v.health <= hranice_umirani && v.activity == 0) {
    start_vehicle_dying(v);
  }
}

// ---- Buildings ---------------------------------------------------------------------------

void refresh_base_links(TKQBuilding& b) {
  const std::int32_t kind = get_kind(b.druh);
  if (kind == 2 || kind == 3 || (kind >= 16 && kind <= 25)) update_extensions(b.strana);
  resolve_power(b.base);
  if (b.selected) view().aktualizuj_zvuk_budovy(b);
}

void refit(TKQBuilding& b) {
  remove_unit(&b, 1);
  update_building_parameters(b);
  place_unit(&b, 1);
}

void lost_store_hint(const TKQBuilding& b) { view().AddHint(foundation::LangGetString(387), 30000, 2, b.xs, b.ys); }

// Runs every tick while the building is down or under construction, so an occupant already holding
// a 'u' task gets no second one. The blast of a building at 0 health never takes an occupant below
// 1.
void occupants_leave(TKQBuilding& b) {
  const std::int32_t n = std::min<std::int32_t>(b.nuvnitr, decltype(b.uvnitr)::high);
  for (std::int32_t k = 1; k <= n; ++k) {
    TKQUnit* o = b.uvnitr[k];
    if (o == nullptr) continue;
    if (o->ukol == nullptr) o->odhrace = false;
    if (o->ukol == nullptr || o->ukol->druh != 'u') pridej_okamzity_ukol(o, false)->druh = 'u';
    if (b.health == 0) o->health = std::max(o->health - zraneni_ve_vybuchujici_budove, 1);
  }
}

// Low health does not count against a building being dismantled, nor against one under
// construction that has some health and is not an upgrade of another type.
bool building_stands(const TKQBuilding& b) {
  if (b.health > hranice_umirani || b.Dismantlement != 0) return true;
  if (b.activity != act_build || b.health == 0) return false;
  const std::int32_t d = b.druh;
  return d >= 0 && d < std::int32_t(defbuildings.buildings.size()) && defbuildings.buildings[d].upgraded_from == -1;
}

// Undoes crumble. The saved activity and the base links come back before the base is formed again.
void restore(TKQBuilding& b) {
  const bool store = is_store_kind(get_kind(b.druh));
  bool reform = false;
  if (b.umira != 0) {
    b.umira = 0;
    if (get_kind(b.druh) == b_turret) refit(b);
    raise(world::events::SE_UnitGoesFromRed, b.cislo);
    reform = store;
  }
  if (b.activity == act_suspend) {
    b.activity = b.suspend;
    if (b.activity == 0) b.nfazi = 1;
    refresh_base_links(b);
  }
  if (reform) zarad_agresivne_budovy(b.base);
}

void crumble(TKQBuilding& b) {
  if (b.umira == 0) {
    b.umira = 1;
    if (get_kind(b.druh) == b_turret || b.nuvnitr > 0) refit(b);
    raise(world::events::SE_UnitGoesToRed, b.cislo);
    reassign_tasks(&b, nullptr, "Y");
    if (is_store_kind(get_kind(b.druh))) {
      unlink_base(b.base);
      if (b.strana == ktery_hrac) {
        lost_store_hint(b);
        b.FlashState[3] = std::uint32_t(view().clock_ms());
      }
    }
  }
  // Without this test a second tick would save act_suspend over the activity that restore must
  // bring back.
  if (b.activity != act_suspend) {
    b.suspend = std::uint8_t(b.activity);
    if (b.activity == 0) {
      b.faze = 1;
      b.nfazi = 2;
    }
    b.activity = act_suspend;
    refresh_base_links(b);
  }
}

void building_step(TKQBuilding& b) {
  b.health = std::max(b.health, 0);
  if (b.nuvnitr > 0 && (b.health <= hranice_umirani || b.activity == act_build)) occupants_leave(b);
  if (b.umira < 0) {
    --b.umira;
    return;
  }
  // A dead building has returned above, so it can't be restored. crumble and burn share a tick: a
  // building hit down to 0 is marked dead at once.
  if (building_stands(b))
    restore(b);
  else
    crumble(b);
  if (b.umira > 0) burn(b, b.obrana / 2 + 1, 4);
}

}  // namespace

// Tries the hex in direction smer + 4, so facing 3 falls towards 1. Direction 6 means its own hex
// and relies on a zero offset there. Coordinates change only while the unit is off the grid.
void upadni_s_mastodontem(TKQVehicle& v) {
  remove_unit(&v, 1);
  std::int32_t s = (v.smer + 4) % 6;
  // An occupied hex (-1) keeps it in place as well: two bodies never share
  // a hex.
  if (call_zkus_jet7(&v, v.xs, v.ys, v.xs + dxh[s], v.ys + dyh[s], s) <= 0) s = 6;
  v.smerpoh = std::uint8_t(s);
  v.xs += dxh[s];
  v.ys += dyh[s];
  place_unit(&v, 0);
}

void zpracuj_umirani() {
  for (std::int32_t i = 1; i <= njednotek; ++i) {
    // The record two numbers ahead is fetched while this one is handled.
    if (i + 2 <= njednotek) unitgrid_prefetch(jednotky[i + 2]);
    TKQUnit* u = jednotky[i];
    if (u == nullptr || !u->placed) continue;
    if (u->stav1 > 0) --u->stav1;
    switch (u->FTyp) {  // the class GetType gives, without the virtual call
      case typ_human: human_step(static_cast<TKQHuman&>(*u)); break;
      case typ_vehicle: vehicle_step(static_cast<TKQVehicle&>(*u)); break;
      case typ_building: building_step(static_cast<TKQBuilding&>(*u)); break;
      default: break;
    }
  }
}

// At most one corpse is destroyed per tick; the walk ends there, so those behind it in the list do
// not age in that tick.
void zpracuj_mrtvoly() {
  for (tmrtvoly* n = seznam_mrtvol; n != nullptr; n = n->next) {
    tmrtvola* m = n->meat;
    if (m == nullptr) continue;
    if (++m->stari >= stari_mrtvoly_max) {
      destroy_coldmeat(m);
      break;
    }
  }
}

}  // namespace simulation
