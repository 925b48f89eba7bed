/*
 * Carries out what a task is for once its unit has come to the goal. `arrival_actions` offers the
 * current task to the adjacency table first; a row there may handle it, drop it or rewrite its
 * kind, and the arrival table runs only when the row reports the task unhandled, no step is
 * planned and a task is left. `act_in_place` is a separate entry for getting off, lying down and
 * standing up. The actions share the unit's first task (`ukol`), its activity fields and its load,
 * and typically end by starting an activity, dropping the task or putting a follow-up in front. A
 * drop changes `ukol`, so the order of reading and dropping matters throughout.
 */
#include "simulation/umikro_arrival.h"

#include <algorithm>
#include <utility>

#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/uboarding.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/umikroai_idle.h"
#include "simulation/umikroai_makeway.h"
#include "simulation/umikroai_taming.h"
#include "simulation/umikrofire_reach.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "world/hexgeom.h"
#include "world/u_fogobj.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/uexp.h"
#include "world/ugameinit.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/ushapes.h"
#include "world/usight.h"
#include "world/uview.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// An unknown type gives -1, which `build` takes as a building without a nation of its own, so the
// nation test passes.
std::int32_t type_nation(std::int32_t typ) {
  const world::tdefbuilding* d = world::building_def(typ);
  return d != nullptr ? d->nation : -1;
}
// An unknown type gives 0, so `build` would give its site zero phases.
std::int32_t type_time(std::int32_t typ) {
  const world::tdefbuilding* d = world::building_def(typ);
  return d != nullptr ? d->time : 0;
}
void see_for_camera(std::int32_t side, std::int32_t x, std::int32_t y, std::int32_t r) {
  reg_see_area(side, x, y, r, -1, false);
}
// The hex is checked before `hexes` is indexed, and the obstacle's set number before it indexes
// the environments, which count from 1.
bool camera_place(std::int32_t x, std::int32_t y) {
  if (!world::valid_hex(x, y)) return false;
  const world::tprekazka* p = world::hexes[y][x].prek;
  if (p == nullptr || p->sada < 1 || p->sada > world::maxenviroments) return false;
  return world::defenviroments.enviroments[p->sada].camera;
}
// A recycled vehicle is entered in the debriefing as a destroyed one of its side.
void debrief_recycled(std::int32_t side) { LogDebriefingEvent(ev_vehicle_destroyed, side, 0); }

void build_hint(const TKQUnit& u, std::int32_t n, std::int32_t ms) { world::SetInterfaceHint(u.strana, n, ms, false); }

// The local player's hint of the side's limit of computer-controlled
// vehicles.
void vehicle_limit_hint(std::int32_t side) {
  // The sign of the limit only chooses the text: -8 shows text 412 with 8, while 8 shows text 411
  // with 8.
  const std::int32_t limit = world::Get_max_vehicles(side, world::controler_computer);
  world::view().show_text(limit < 0 ? 412 : 411, limit < 0 ? -limit : limit, 10000, 5000);
}

// The creation record of the building a 'B' or 'f' task places: the site,
// direction, type, side and nation.
world::tbuildingcreate site_record(const TKQUnit& u, const tukol& t) {
  world::tbuildingcreate cr;
  cr.unitcr.nplaced = true;
  cr.unitcr.x = t.cilxs;
  cr.unitcr.y = t.cilys;
  // Only the low byte of `param2` is the direction; higher bits are cut off here.
  cr.unitcr.sm = static_cast<std::uint8_t>(t.param2 & 0xFF);
  cr.unitcr.side = u.strana;
  cr.unitcr.nnat = u.narod;
  cr.unitcr.nhp = 1;
  cr.ntyp = t.param1;
  // -1 means that no base has been found yet; `build_with_world` fills it in for buildings that
  // must join one.
  cr.nbase = -1;
  return cr;
}

// The unit's body covers a hex of the footprint the check prepared.
bool covers_site(const TKQUnit& u, const world::tbuildingcreate& cr) {
  // Without a footprint nothing is covered. The footprint belongs to the record, so this must run
  // before `destroy_shape`.
  if (cr.nbudetvar == nullptr) return false;
  const world::thexshape& site = *cr.nbudetvar;
  for (std::int32_t i = 0; i < world::shape_points(site); ++i) {
    // The shape's points are offsets from the site's hex, so they are added to it to get map
    // hexes.
    const std::int32_t x = cr.unitcr.x + site.points[std::size_t(i)].x;
    const std::int32_t y = cr.unitcr.y + site.points[std::size_t(i)].y;
    // The test looks the builder up on the map, so a builder lifted off it has to be put back
    // first or it would never be found.
    if (world::unit_at(x, y) == &u) return true;
  }
  return false;
}

// The building step's checks, payment and creation over the world's
// routines.
BuildOutcome build_with_world(TKQUnit& u, const tukol& t) {
  // The order is: level and base, price test, vehicle limit, placement check, payment, creation.
  // An exit with `checks_failed` means the refusal was settled here, so `build` drops the task
  // without a second hint; a refusal by the placement check returns `reason` and `can_step_aside`
  // instead, and `build` may try again.
  BuildOutcome out;
  TKQHuman* h = world::as_human(&u);
  TKQVehicle* v = world::as_vehicle(&u);
  world::tbuildingcreate cr = site_record(u, t);
  if (h != nullptr) {
    // The building number a human asks for is used only when it lies in 0..maxjednotek and its
    // slot is free; otherwise 0 is passed. A wish for 40 while jednotky[40] is occupied becomes 0.
    const std::int32_t n = h->cislo_stavby;
    const bool used = n >= 1 && n <= world::maxjednotek && world::jednotky[n] != nullptr;
    cr.unitcr.ncislo = static_cast<std::int16_t>(used || n < 0 || n > world::maxjednotek ? 0 : n);
    cr.nlevel = static_cast<std::uint8_t>(world::get_human_skill(*h, 2) / 2);
    cr.nzednik = &u;
  } else if (v != nullptr) {
    if (v->controler == world::controler_computer) {
      cr.nlevel = static_cast<std::uint8_t>(world::get_upgrade_value(world::upgr_AIskill, u.strana) / 2);
    } else {
      // The driver in the vehicle comes before the remote driver, and with neither of them the
      // level is 0.
      const TKQHuman* d = world::as_human(v->driver);
      if (d == nullptr) d = v->Remote_driver;
      cr.nlevel = d != nullptr ? d->skills[2] : 0;
    }
  }
  const world::tdefbuilding* def = world::building_def(cr.ntyp);
  const std::int32_t kind = def != nullptr ? def->kind : -1;
  std::int32_t base = 0;
  if (world::is_store_kind(kind)) {
    // A new store must keep at least `max_distance` from the side's depots; a smaller distance
    // ends the step with a hint.
    if (world::depot_dist(u.strana, cr.unitcr.x, cr.unitcr.y) < world::max_distance) {
      build_hint(u, 458, 2500);
      out.checks_failed = true;
      return out;
    }
    // A store may stand where no base is found: `nbase` stays -1, and this result only goes into
    // the price test and the payment.
    base = world::get_base_bc(cr.ntyp, cr.unitcr.sm, u.strana, cr.unitcr.y, cr.unitcr.x);
  } else {
    base = world::get_base_bc(cr.ntyp, cr.unitcr.sm, u.strana, cr.unitcr.y, cr.unitcr.x);
    // Any other kind needs an existing base, numbered from 1; extensions get a hint of their own
    // when there is none.
    if (base < 1) {
      build_hint(u, world::is_extension_kind(kind) ? 470 : 459, 2500);
      out.checks_failed = true;
      return out;
    }
    cr.nbase = static_cast<std::int16_t>(base);
  }
  world::TMaterial crates{};
  world::GetMaterialFromBuildingCreate(cr, crates);
  world::TMaterial discount = crates;
  // Only a human's load of kinds 1 to 3 lowers the price; artefacts (kind 4) and empty hands give
  // 0. Index 0 of a material record is the total, so it rises together with the kind: a load of 10
  // of kind 2 adds 10 to discount[2] and 10 to discount[0].
  const std::int32_t load_kind = h != nullptr && h->koliknese > 0 && h->conese >= 1 && h->conese <= 3 ? h->conese : 0;
  if (load_kind != 0) {
    discount[load_kind] += h->koliknese;
    discount[0] += h->koliknese;
  }
  // The price test gets a copy, so `discount` still holds the full amounts when the real payment
  // is made after the placement check.
  world::TMaterial trial = discount;
  if (!world::Test_odecteni_ceny_budovy(cr.ntyp, base, trial, false)) {
    build_hint(u, 455, 2500);
    world::view().flash(u, 1000);
    out.checks_failed = true;
    return out;
  }
  // Turrets and behemoths count against the side's limit of computer-controlled vehicles. The
  // side's limit is checked before anything is paid.
  if (kind == world::b_turret || kind == world::b_behemoth) {
    if (!world::Can_construct_next_vehicle(u.strana, world::controler_computer)) {
      if (u.strana == world::ktery_hrac) vehicle_limit_hint(u.strana);
      out.checks_failed = true;
      return out;
    }
  }
  std::int32_t err = 0;
  // The going step has lifted the builder off the map: it stands on it while
  // the building is placed.  A builder on the site itself would be destroyed
  // by the placement: he has to step aside like any other unit in the way.
  const bool lifted = u.placed && (h == nullptr || h->jeuvnitr == nullptr);
  const bool created = world::can_create_building(cr, true, err, false);
  // The builder returns to the map only when the building can go up or the units in the way can
  // step aside; in other refusals it stays lifted.
  const bool put_back = lifted && (created || cr.LzeUhnout);
  if (put_back) place_unit(&u, 0);
  // The placement check ran while the builder was off the map and could not see it, so its own
  // body is compared with the footprint here.
  out.builder_in_way = put_back && covers_site(u, cr);
  // A builder on the site turns even a passed check into a refusal. It is lifted again, so the
  // caller finds it off the map as it left it, and nothing has been paid yet.
  if (!created || out.builder_in_way) {
    if (put_back) remove_unit(&u, 0);
    out.can_step_aside = cr.LzeUhnout || out.builder_in_way;
    out.reason = err;
    world::destroy_shape(cr.nbudetvar);
    return out;
  }
  // From here the building is certain to be attempted: payment comes before creation, and
  // `discount` is left holding what the price did not use.
  world::odecti_cenu_budovy(cr.ntyp, base, discount);
  out.building = world::create_building(cr);
  world::destroy_shape(cr.nbudetvar);
  // `created` is true here, so a lifted builder was put back above and has to be taken off again.
  if (lifted) remove_unit(&u, 0);
  if (out.building != nullptr) {
    world::slapni_na_travu(out.building, out.building->xs, out.building->ys, out.building->smer);
    // What the price left of the discount: the builder's load first.
    if (load_kind != 0) {
      // The remainder counts first as the builder's own load. With 20 from the site and a load of
      // 10, `discount` starts at 30; if the price leaves 15 of that kind, 10 stay in the builder's
      // hands and 5 go on as the site's share.
      const std::int32_t kept = std::min(h->koliknese, discount[load_kind]);
      discount[load_kind] -= kept;
      if (kept >= h->koliknese) {
        // not needed: kept
      } else {
        h->conese = 0;
        h->koliknese = 0;
      }
    }
    // A new store with a base takes over what is left of the site's material. Each kind is held
    // between 0 and what the site gave, and the total at index 0 is built up again from the three
    // kinds.
    if (world::is_store_kind(kind) && out.building->base >= 1) {
      world::TMaterial rest{};
      for (int m = 1; m <= 3; ++m) {
        rest[m] = std::max(0, std::min(discount[m], crates[m]));
        rest[0] += rest[m];
      }
      world::AddMaterialToBase(out.building->base, rest);
    }
  }
  return out;
}

}  // namespace


namespace {

// Afterwards `ukol` is the following task or null, so read what is needed from the old task before
// calling this.
void drop(TKQUnit& u) { remove_first_task(&u, false); }

// The info panel is renewed at the next frame.
void refresh_info() { world::info_zmeneno = true; }

// A ridden mastodon kneels.
void kneel(TKQUnit& u) {
  if (TKQVehicle* m = world::as_vehicle(&u)) Mastodont_go_down(*m);
}

// The selection becomes the building alone.
void select_only(TKQUnit& u) {
  deselect_all();
  SelectUnit(u, 0, 0);
}

// An emptied crates object leaves the game.
void destroy_emptied(TKQUnit& crates) {
  TKQUnit* c = &crates;
  world::destroy_unit(c);
}

// Collecting experience of a taker: a human's, or a truck's.
void give_collecting_experience(TKQUnit& u, std::int32_t amount) {
  if (TKQHuman* h = world::as_human(&u)) world::give_collecting_experience(h, amount);
  else if (TKQVehicle* v = world::as_vehicle(&u)) world::give_collecting_experience_truck(v, amount);
}

// A contamination (a lasting attack of kind 20) is pending at the hex.
bool contamination_pending(std::int32_t x, std::int32_t y) {
  for (const tutok* a = utoky; a != nullptr; a = a->next)
    if (!a->deleted && a->typ == world::typutoku_Contamination && a->xh == x && a->yh == y) return true;
  return false;
}

// A new building: the power of its base recomputed, and entered into the
// fog memory when the shown fog index sees it.
void after_building_started(TKQBuilding& b) {
  world::resolve_power(b.base);
  // The fog index is checked against 0..8 before it indexes `kdokolikvidi`.
  const std::int32_t f = world::ktery_fog;
  if (f >= 0 && f <= 8 && world::druh_fogu == 0 && b.kdokolikvidi[f] > 0) fogobj_budova_upadla_do_fogu(b);
}

// The units on the site are asked to clear it.
void clear_site(TKQUnit& u, const tukol& t) { Vyklidit_Prostor_Pro_Budovu(u, site_record(u, t)); }

void hint(std::int32_t side, std::int32_t n, std::int32_t ms) { world::SetInterfaceHint(side, n, ms, false); }

// A waiting pause: the target cannot be acted on yet.
void wait_pause(TKQUnit& u, std::int32_t phases) {
  u.activity = world::act_wait;
  u.zavazeni = 2;
  u.faze = 0;
  u.nfazi = phases;
}

// Unlike `wait_pause`, this marks the activity as new and leaves `zavazeni` as it was.
void wait_ticks(TKQUnit& u, std::int32_t phases) {
  u.activity = world::act_wait;
  u.faze = 0;
  u.nfazi = phases;
  u.novacinnost = true;
}

bool is_store(const TKQBuilding& b) { return world::is_store_kind(world::building_kind(b)); }

// A base's stock of material 1..3; nullptr without such a base or material.
std::int32_t* stock_of(std::int32_t base, std::int32_t m) {
  // Bases and materials count from 1. Callers that write through the result must have made sure of
  // the base and kind first, or test for null.
  if (base < 1 || base > world::nbases || m < 1 || m > 3) return nullptr;
  world::tbase* b = world::bases[base];
  if (b == nullptr || b->pool == nullptr) return nullptr;
  return &b->pool->mats[m];
}
// A missing base or material reads as an empty stock, so comparisons with `crate_load` simply
// fail.
std::int32_t stock(std::int32_t base, std::int32_t m) {
  const std::int32_t* s = stock_of(base, m);
  return s != nullptr ? *s : 0;
}

// Crates are told from other units by their plain type `typ_unit`; null is no crates.
bool is_crates(const TKQUnit* u) { return u != nullptr && u->Typ() == world::typ_unit; }

bool next_to(const TKQUnit& u, const TKQUnit* t) { return t != nullptr && world::je_vedle(u, t); }

// Carried goods: kind (0 none) and amount of a human, a vehicle's cargo total.
std::int32_t carried_kind(const TKQUnit& u) {
  if (const TKQHuman* h = world::as_human(&u)) return h->koliknese > 0 ? h->conese : 0;
  if (const TKQVehicle* v = world::as_vehicle(&u)) {
    // A mixed cargo answers with its lowest kind: 10 of kind 1 and 20 of kind 3 give 1.
    for (int m = 1; m <= 4; ++m)
      if (v->Kolik_ceho_veze[m] > 0) return m;
  }
  return 0;
}
// For a vehicle the artefacts must make up the whole cargo: 10 artefacts in a total of 10 count,
// 10 in a total of 20 do not.
bool carries_only_artefacts(const TKQUnit& u) {
  if (const TKQHuman* h = world::as_human(&u)) return h->koliknese > 0 && h->conese == 4;
  if (const TKQVehicle* v = world::as_vehicle(&u))
    return v->Kolik_ceho_veze[4] > 0 && v->Kolik_ceho_veze[0] == v->Kolik_ceho_veze[4];
  return false;
}

// ---- Adjacency actions -------------------------------------------------------------

// 'P', 's': giving up the way to the crates and heading for a store.
void give_up_collecting(TKQUnit& u, std::int32_t r) {
  const char kind = u.ukol->druh;
  // The irritation is restored after the drop, so removing the 'P' task leaves it unchanged.
  const std::int32_t keep_nerv = u.nervozita;
  if (kind == 'P') {
    drop(u);
    u.nervozita = keep_nerv;
  }
  // `g` is the outcome: 0 carries on, 1 gives up and drops a task, 2 means the unit is full and
  // keeps its task while it visits a store.
  std::int32_t g = 0;
  if (r <= 0 && kind == 'P' && u.Expire != 0) {
    g = 1;
  } else if (kind == 's' && r == -1) {
    // A full 's' collector goes to deliver; one with room gives up only when it cannot be moved
    // closer to its target.
    if (!world::Unit_can_carry_next(u, crate_load)) g = 2;
    else if (!Popojed_k_cili(&u)) g = 1;
  }
  if (g < 1) return;
  if (kind == 'P' && u.macro >= 1) ai_calls().unit_expired(u);
  if (g == 1 && u.ukol != nullptr) drop(u);
  // Artefacts are not taken to a store here, so a unit carrying nothing else stays without a new
  // task.
  if (carries_only_artefacts(u)) return;
  // A remaining 's' task with room for another crate continues the collecting; no trip to a store
  // is put before it.
  if (u.ukol != nullptr && u.ukol->druh == 's' && world::Unit_can_carry_next(u, crate_load)) return;
  TKQBuilding* store = world::Find_nearest_store_building(u);
  if (store == nullptr) return;
  tukol* t = pridej_okamzity_ukol(&u, u.odhrace);
  // A loaded unit gets a delivery ('v'), an empty one only a move ('M') to the store. The new task
  // is put first, so a kept 's' task resumes after it.
  t->druh = carried_kind(u) != 0 ? 'v' : 'M';
  t->cilxs = store->xs;
  t->cilys = store->ys;
}

// 'O': oil carried to a vehicle's tank.
void refuel_from_load(TKQUnit& u, TKQVehicle& target) {
  TKQHuman* h = world::as_human(&u);
  TKQVehicle* v = world::as_vehicle(&u);
  const bool has_oil = (h != nullptr && h->conese == 2 && h->koliknese > 0) ||
                       (v != nullptr && v->Kolik_ceho_veze[2] > 0);
  // Kind 2 is the oil, in a human's hands as well as in a vehicle's cargo. One unit of it is
  // poured per call.
  if (has_oil) {
    target.out_of_fuel = false;
    world::update_unit_parameters(target);
    target.fuel += fuel_per_oil;
    if (h != nullptr) {
      // The last unit of oil also clears the kind and `transport`, so the human is not left with a
      // kind of amount 0 or a source to return to.
      if (h->koliknese < 2) {
        h->conese = 0;
        h->koliknese = 0;
        u.transport = nullptr;
      } else {
        --h->koliknese;
      }
    } else {
      --v->Kolik_ceho_veze[2];
      --v->Kolik_ceho_veze[0];
      if (v->Kolik_ceho_veze[2] == 0) u.transport = nullptr;
    }
  }
  target.fuel = std::min(target.fuel, target.maxfuel);
  // The task stays until the tank is full or the load is used up, so repeated calls fill the tank.
  // A unit that came without oil is dropped by the same test.
  const bool dry = h != nullptr ? !(h->conese == 2 && h->koliknese > 0) : (v == nullptr || v->Kolik_ceho_veze[2] <= 0);
  if (target.fuel >= target.maxfuel || dry) drop(u);
}

// 'X': the unit's tank filled from a vehicle's oil or a base's stock.
void refuel_from_source(TKQVehicle& u, TKQUnit& src) {
  // Missing fuel is rounded up to whole units of oil: were `fuel_per_oil` 10, a lack of 1 to 10
  // would need 1 unit and a lack of 11 would need 2.
  std::int32_t n = (u.maxfuel - u.fuel + fuel_per_oil - 1) / fuel_per_oil;
  if (n < 0) n = 0;
  TKQVehicle* sv = world::as_vehicle(&src);
  TKQBuilding* sb = world::as_building(&src);
  if (sv != nullptr) n = std::min(n, sv->Kolik_ceho_veze[2]);
  else if (sb != nullptr) n = std::min(n, stock(sb->base, 2));
  // At most one unit of oil moves per call. It is taken from the source before the tank rises, and
  // the tank is capped at `maxfuel`, so the last unit may be used only in part.
  n = std::clamp(n, 0, 1);
  if (sv != nullptr) {
    sv->Kolik_ceho_veze[2] -= n;
    sv->Kolik_ceho_veze[0] -= n;
  } else if (std::int32_t* s = sb != nullptr ? stock_of(sb->base, 2) : nullptr) {
    *s -= n;
  }
  u.fuel = std::min(u.fuel + fuel_per_oil * n, u.maxfuel);
  // The parameters are recomputed only when the vehicle was out of fuel, since only then does the
  // flag change.
  if (u.fuel > 0 && u.out_of_fuel) {
    u.out_of_fuel = false;
    world::update_unit_parameters(u);
  }
  // Nothing was moved: the tank is full or the source is dry, and in both cases the task is over.
  if (n == 0) drop(u);
}

// Room of a taker for material: 10 for a human, else the cargo capacity left.
std::int32_t take_into(TKQUnit& u, std::int32_t m, std::int32_t amount) {
  // A human's load is replaced while a vehicle's is added to, so a human must have empty hands.
  // The amount comes back so that the caller can take the same number from the stock.
  if (TKQHuman* h = world::as_human(&u)) {
    h->conese = m;
    h->koliknese = amount;
  } else if (TKQVehicle* v = world::as_vehicle(&u)) {
    v->Kolik_ceho_veze[m] += amount;
    v->Kolik_ceho_veze[0] += amount;
  }
  return amount;
}

// A human's limit is one crate load whatever he holds. For a vehicle the free room is counted up
// one unit at a time, up to 1000.
std::int32_t cargo_limit(const TKQUnit& u) {
  if (world::as_human(&u) != nullptr) return crate_load;
  std::int32_t n = 0;
  while (n < 1000 && world::Unit_can_carry_next(u, n + 1)) ++n;
  return n;
}

// '<': deliver the load and take goods at the building's entrance.
void exchange_goods(TKQUnit& u, TKQBuilding& b) {
  // The task is copied because it is dropped before the follow-up is decided.
  const tukol t = *u.ukol;
  if (b.base < 1 || b.base > world::nbases || !world::unit_can_carry(u)) {
    drop(u);
    return;
  }
  // The old load is delivered first: this makes room, and it keeps a human's load from being
  // overwritten by the goods taken next.
  if (TKQHuman* h = world::as_human(&u); h != nullptr && h->koliknese > 0) odevzdej_bednicku(*h, b);
  else if (TKQVehicle* v = world::as_vehicle(&u); v != nullptr) Vyloz_nakladak(*v, b);
  TKQBuilding* dest = world::as_building(b.transport);
  // The task's own material comes first, then the one the building sends to its destination. 0
  // means that nothing is taken.
  std::int32_t m = t.param1 != 0 ? t.param1 : (dest != nullptr ? b.transport_mat : 0);
  bool taken = false;
  // Less than a full crate load in stock is left alone. Above that, the smaller of stock and room
  // is taken: a stock of 35 and room for 20 move 20.
  if (m >= 1 && m <= 3 && stock(b.base, m) >= crate_load) {
    const std::int32_t k = std::min(stock(b.base, m), cargo_limit(u));
    if (k > 0) {
      *stock_of(b.base, m) -= take_into(u, m, k);
      taken = true;
    }
  }
  // Material 5 stands for kinds 1 to 3, taken in that order. The room is tested again before each
  // kind, so the lower kinds fill the unit first.
  if (m == 5 || (t.param1 == 5 && !taken)) {
    for (int mat = 1; mat <= 3; ++mat) {
      if (!world::Unit_can_carry_next(u, 1) || stock(b.base, mat) < crate_load) continue;
      const std::int32_t k = std::min(stock(b.base, mat), cargo_limit(u));
      if (k > 0) *stock_of(b.base, mat) -= take_into(u, mat, k);
    }
  }
  const std::int32_t now = carried_kind(u);
  bool deliver = false;
  if (now != 0) {
    // The building is remembered as the source, and `crates` later sends the unit back to it with
    // a '<' task.
    u.transport = &b;
    // The destination must accept the carried kind, or all kinds (5); otherwise no delivery is
    // ordered.
    deliver = dest != nullptr && (dest->transport_mat == 5 || dest->transport_mat == now);
  }
  drop(u);
  // A delivery is added only when no further task is waiting, so the player's queue is not
  // interrupted.
  if (deliver && u.ukol == nullptr) {
    tukol* nt = pridej_okamzity_ukol(&u, u.odhrace);
    nt->druh = 'v';
    nt->cilobj = dest;
    nt->cilxs = dest->xs;
    nt->cilys = dest->ys;
  }
}

// 'e' at the entrance of an own building (or one of kind 38).
void enter_building(TKQHuman& h, TKQBuilding& b) {
  TKQUnit& u = h;
  const tukol* t = u.ukol;
  const std::int32_t kind = world::building_kind(b);
  // Material goes into an own store on the way in; artefacts are excluded here and unloaded below,
  // once the entry is allowed.
  if (h.koliknese > 0 && h.conese != 4 && b.strana == u.strana && is_store(b)) odevzdej_bednicku(h, b);
  const world::tdefbuilding* def = world::building_def(b.druh);
  const std::int32_t places = def != nullptr ? def->humans : 0;
  // A full building refuses with a hint to its own side, and the task is dropped at the end like
  // after a successful entry.
  if (b.nuvnitr >= places && b.nuvnitr != 0) {
    hint(b.strana, hint_building_full, 2000);
  } else if (b.health >= 250 && b.activity != world::act_build &&
             (kind == world::b_eon || b.nuvnitr < b.uvnitr.size())) {
    if (h.conese == 4 && h.koliknese > 0) world::UnloadCargo(u);
    // Leaving the map: the sight goes with the unit.
    rozhledni_se(&u, 0);
    // This kind does not list the unit among its occupants. The unit leaves the map and the
    // selection, and `placed` becomes false, so the steps below for units inside a building are
    // skipped.
    if (kind == world::b_eon) {
      u.activity = world::act_eon;
      u.faze = 0;
      u.nfazi = 50;
      u.novacinnost = true;
      world::view().Zapni_jednotce_spec_zvuk(u, sound_eon);
      if (u.placed) remove_unit(&u, 0);
      u.placed = false;
      u.selected = 0;
      if (world::ActiveUnit == &u) world::ActiveUnit = nullptr;
    } else {
      // The occupants are listed from index 1: the first one raises `nuvnitr` from 0 to 1 and goes
      // into uvnitr[1].
      ++b.nuvnitr;
      b.uvnitr[b.nuvnitr] = &u;
    }
    u.xs = b.xs;
    u.ys = b.ys;
    // A `domovx` of -1 marks the home as a building, whose number then stands in `domovy`.
    if (b.odhrace) {
      u.domovx = -1;
      u.domovy = b.cislo;
    }
    reassign_tasks(&u, &b, "");
    if (u.placed) {
      h.jeuvnitr = &b;
      hide_inside(h);
      world::update_human_parameters(h);
      // The occupant faces against the building's direction: a building of direction 1 gives (1 +
      // 3) % 6 = 4.
      u.smer = static_cast<std::uint8_t>((b.smer + 3) % 6);
    }
    // Occupants change the building's sight range: its sight is taken back
    // at the old range and given at the new one.
    if (b.placed) remove_unit(&b, 1);
    if (u.placed) world::update_building_parameters(b);
    if (b.placed) place_unit(&b, 1);
    u.selected = 0;
    if (b.selected != 0 && u.strana != world::ktery_hrac) select_only(b);
    world::events::VELM_event2(world::events::SE_EnterBuilding, b.cislo, u.cislo);
  }
  // `reassign_tasks` may have changed the first task, so it is dropped only when it is still the
  // one that led here.
  if (u.ukol == t && t != nullptr && u.activity != world::act_capture) drop(u);
}

// 'q' at a ready teleport.
void teleport(TKQUnit& u, TKQBuilding& tp) {
  tukol* t = u.ukol;
  TKQVehicle* v = world::as_vehicle(&u);
  bool at = false;
  // A human uses the entrance. A vehicle must face the teleport with its centre exactly two hexes
  // ahead: for a direction of dxh 1 and dyh 0, a vehicle at (10, 10) fits a teleport at (12, 10).
  // Otherwise the task is kept.
  if (world::as_human(&u) != nullptr) at = world::je_ve_vchodu(u, tp);
  else if (v != nullptr && u.smer < 6)
    at = tp.xs == u.xs + 2 * world::dxh[u.smer] && tp.ys == u.ys + 2 * world::dyh[u.smer];
  if (!at) return;
  // An exit with x of 0 means that none has been set.
  if (tp.TeleportExit.x == 0) {
    hint(u.strana, hint_no_teleport_exit, 3000);
    world::view().flash(tp, 1000);
  } else if (Teleport_unit(&u, tp.TeleportExit.x, tp.TeleportExit.y, teleport_range)) {
    u.activity = world::act_teleport_jump;
    u.novacinnost = true;
    world::view().Zapni_jednotce_spec_zvuk(u, sound_teleport);
    reassign_tasks(&u, nullptr, v != nullptr ? "t" : "");
    if (v != nullptr) {
      // Humans pushing this vehicle would be left behind, so each one waits out the teleport delay
      // and then gets a 'q' task of his own for the same teleport.
      for (std::int32_t n = 1; n <= world::njednotek; ++n) {
        TKQHuman* p = world::as_human(world::jednotky[n]);
        if (p == nullptr || p->activity != world::act_push_vehicle || p->cilcinnosti != v) continue;
        wait_ticks(*p, world::TeleportDelay);
        tukol* nt = pridej_okamzity_ukol(p, p->odhrace);
        nt->druh = 'q';
        nt->cilobj = &tp;
        nt->cilxs = tp.xs;
        nt->cilys = tp.ys;
      }
    }
    const std::int32_t up = world::get_upgrade_value(world::upgr_teleport_recharge, tp.strana);
    tp.activity = world::act_teleport_recharge;
    // The recharge lasts 35 phases per point of the upgrade value on top of the unit's own jump,
    // so `u.nfazi` must be set before this. A value of 10 and a jump of 20 phases give 370.
    tp.nfazi = 35 * up + u.nfazi;
    tp.faze = 1;
    tp.novacinnost = true;
    world::events::VELM_event2(world::events::SE_UnitTeleported, tp.cislo, u.cislo);
  } else {
    hint(u.strana, hint_teleport_failed, 3000);
  }
  if (u.ukol == t) drop(u);
}

// 'Q': a vehicle drives into a recycling building.
void drive_into_recycler(TKQUnit& u) {
  TKQVehicle* v = world::as_vehicle(&u);
  TKQBuilding* b = world::as_building(u.ukol->cilobj);
  if (v == nullptr || b == nullptr) {
    drop(u);
    return;
  }
  // The vehicle may stand along the building's axis either way round, facing as the building does
  // or exactly against it.
  const bool faces = u.smer == b->smer || u.smer == (b->smer + 3) % 6;
  if (b->activity != 0 || !world::vozidlo_je_vedle(u, b) || !faces) {
    // The building is busy or the vehicle badly placed: the task is kept and tried again after the
    // pause.
    u.activity = world::act_wait;
    u.nfazi = 35;
    u.faze = 1;
    u.novacinnost = true;
    return;
  }
  u.activity = world::act_drive_in_recycler;
  u.cilcinnosti = b;
  u.faze = 0;
  u.nfazi = 150;
  u.zavazeni = 2;
  u.e_hx = static_cast<std::int16_t>(b->xs);
  u.e_hy = static_cast<std::int16_t>(b->ys);
  // The goal is the building's main hex, but a vehicle of size 4 facing against the building aims
  // one hex back along the building's direction. A building at (20, 20) with dxh 1 and dyh 0 gives
  // (19, 20).
  if (u.velikost == 4 && u.smer != b->smer && b->smer < 6) {
    u.e_hx = static_cast<std::int16_t>(u.e_hx - world::dxh[b->smer]);
    u.e_hy = static_cast<std::int16_t>(u.e_hy - world::dyh[b->smer]);
  }
  // The building is occupied for the same 150 phases, so another vehicle finds its activity set
  // and has to wait.
  b->activity = world::act_wait;
  b->faze = 0;
  b->nfazi = 150;
  b->novacinnost = true;
  drop(u);
  if (v->Kolik_ceho_veze[0] > 0) world::UnloadCargo(u);
  u.selected = 0;
  debrief_recycled(u.strana);
}

// 'L': the exit of the teleport named by param1 moves to the target hex.
void set_teleport_exit(TKQUnit& u) {
  const tukol& t = *u.ukol;
  // `param1` must be a valid unit number before it indexes `jednotky`. A unit that is not a
  // teleport is treated like a missing one.
  TKQBuilding* tp = t.param1 >= 1 && t.param1 <= world::njednotek ? world::as_building(world::jednotky[t.param1]) : nullptr;
  if (tp != nullptr && world::building_kind(*tp) != world::b_teleport) tp = nullptr;
  if (tp == nullptr || u.xs != t.cilxs || u.ys != t.cilys) {
    hint(u.strana, hint_bad_exit_place, 3000);
    return;
  }
  // The old marker goes before the new one is made, so a teleport keeps a single exit. The new
  // marker belongs to the teleport's side, not to that of the unit placing it.
  if (tp->TeleportExit.x != 0) world::Destroy_source(tp->TeleportExit.x, tp->TeleportExit.y, world::spec_TeleportExit);
  world::Create_spec(t.cilxs, t.cilys, world::spec_TeleportExit, tp->strana);
  tp->TeleportExit = {t.cilxs, t.cilys};
  world::view_blackouts();
}

// 'g': a hidden camera on an obstacle next to the unit.
void hidden_camera(TKQUnit& u) {
  const tukol& t = *u.ukol;
  // The unit's own hex counts as well, since the distance may be 0 or 1. The place itself must
  // carry an obstacle that allows a camera.
  if (world::vzdalenost(u.xs, u.ys, t.cilxs, t.cilys) <= 1 && camera_place(t.cilxs, t.cilys)) {
    const std::int32_t r = world::get_upgrade_value(world::upgr_CameraRange, u.strana);
    see_for_camera(u.strana, t.cilxs, t.cilys, r);
  } else {
    hint(u.strana, hint_no_camera, 3000);
  }
}

// 'G': contaminating a hex within two hexes.
void contaminate(TKQUnit& u) {
  const tukol& t = *u.ukol;
  if (world::vzdalenost(u.xs, u.ys, t.cilxs, t.cilys) > 2 ||
      !world::Place_can_be_contaminate(t.cilxs, t.cilys, u.strana)) {
    drop(u);
    return;
  }
  // A hex whose contamination is already on its way is refused, so two of them do not pile up on
  // it.
  if (contamination_pending(t.cilxs, t.cilys)) {
    hint(u.strana, hint_contaminated, 3000);
    drop(u);
    return;
  }
  u.smer = static_cast<std::uint8_t>(world::urci_smer(u.xs, u.ys, t.cilxs, t.cilys));
  u.zavazeni = 4;
  u.activity = world::act_contaminate;
  if (TKQHuman* h = world::as_human(&u)) h->cil_lezi = true;
  u.faze = 0;
  u.nfazi = 20;
  u.novacinnost = true;
  // The same counter numbers the attempts of `build` at a blocked site, so an old value must not
  // carry over into this work.
  u.trvaninapadu = 0;
}

// Only a player's unit with a result of -1 gives up its way: the task is dropped and the cargo is
// put down.
bool unload_beside(TKQUnit& u, std::int32_t r) {
  if (u.odhrace && r == -1) {
    drop(u);
    TryUnloadCargo(&u, true);
  }
  return false;
}

bool collect_beside(TKQUnit& u, std::int32_t r) {
  if (u.odhrace) give_up_collecting(u, r);
  return false;
}

// Computer-controlled units keep their task here even with a result of -1.
bool crates_beside(TKQUnit& u, std::int32_t r) {
  if (u.odhrace && r == -1) drop(u);
  return false;
}

bool push_or_board(TKQUnit& u, std::int32_t) {
  tukol* t = u.ukol;
  TKQUnit* c = t->cilobj;
  TKQVehicle* v = world::as_vehicle(c);
  // Only a human can push or board, and only a vehicle can be the target; a null target ends here
  // too.
  if (v == nullptr || world::as_human(&u) == nullptr) {
    drop(u);
    return true;
  }
  if (v->out_of_fuel) {
    if (v->velikost != 3 && v->velikost != 4) {  // only these sizes can be pushed
      drop(u);
      return true;
    }
    // Pushing needs the human behind the vehicle. Until then the task counts as unhandled, and
    // `arrival`, which has no row for ',' or 't', drops it if no step is planned.
    if (!world::je_za(u, *v)) return false;
    zacni_tlacit(u, *v);
    // The player's selection passes from the pusher to the pushed vehicle, so further orders reach
    // the vehicle. The task then becomes ',', which keeps a later start of pushing from moving the
    // selection again.
    if (world::ActiveUnit == &u && t->druh == 't' && v->strana == u.strana) {
      u.selected = 0;
      v->selected = 1;
      world::ActiveUnit = v;
    }
    if (u.ukol != nullptr) u.ukol->druh = ',';
    return true;
  }
  // A vehicle with fuel can only be boarded, and only when it needs a driver and has none.
  const bool manual = v->controler == 1;
  if (!manual || v->driver != nullptr) {
    drop(u);
    return true;
  }
  // The task turns into boarding and is reported unhandled, so `arrival` finds 'E' and runs
  // `board` in the same call.
  t->druh = 'E';
  return false;
}

// 'l': first aid or healing of the target, else the task is dropped.
void heal_beside(TKQUnit& u, TKQUnit& c) {
  if (world::unit_can_gain_first_aid(c) || (world::unit_can_be_healed(c) && world::unit_near_lab(&c))) {
    // The event is raised only when the patient changes, not each time the healing of the same one
    // is started again.
    if (u.cilcinnosti != &c) world::events::VELM_event2(world::events::SE_StartHeal, c.cislo, u.cislo);
    zacni_lecit(u, c);
  } else {
    drop(u);
    // With the target forgotten, a later treatment of the same patient raises its event again.
    u.cilcinnosti = nullptr;
  }
}

// 'r': repair of a damaged vehicle, or of any short of full health near a
// workshop; else the task is dropped.
void repair_beside(TKQUnit& u, TKQUnit& c) {
  if (world::unit_can_be_repaired(c) || (world::unit_can_be_fully_repaired(c) && world::unit_near_workshop(&c)))
    zacni_opravovat(u, c);
  else
    drop(u);
}

// 'k': hacking the target, else the task is dropped.
void hack_beside(TKQUnit& u, TKQUnit& c) {
  if (world::unitCanBeHackedBy(c, u)) {
    // The counter starts at zero because earlier work may have left a value in it.
    u.trvaninapadu = 0;
    u.smer = static_cast<std::uint8_t>(world::urci_smer(u.xs, u.ys, c.xs, c.ys));
    u.activity = world::act_hack;
    u.novacinnost = true;
    u.cilcinnosti = &c;
    if (TKQHuman* h = world::as_human(&u)) h->cil_lezi = false;
    u.faze = 0;
    u.nfazi = 10;
    u.zavazeni = 4;
  } else {
    drop(u);
  }
}

// 'o': repair of the target building, else the task is dropped.
void repair_building_beside(TKQUnit& u, TKQUnit& c) {
  if (world::unit_can_be_repaired_building(c, u))
    zacni_opravovat_stavbu(u, c);
  else
    drop(u);
}

// 'h': helping to build the target site, else the task is dropped.
void help_build_beside(TKQUnit& u, TKQUnit& c) {
  if (c.activity == world::act_build)
    zacni_pomahat_stavet(u, c);
  else
    drop(u);
}

// The action of a task aimed at a unit once the unit stands next to it: a
// task without a target is dropped, a target not yet next to it waits.
template <void (*Act)(TKQUnit& u, TKQUnit& target)>
bool with_adjacent_target(TKQUnit& u, std::int32_t) {
  TKQUnit* c = u.ukol->cilobj;
  if (c == nullptr) {
    drop(u);
    return false;
  }
  // Unhandled is not yet dropped: `arrival_actions` leaves the task alone while a step is planned.
  // Without one, `arrival` has no row for these kinds and drops it.
  if (!next_to(u, c)) return false;
  Act(u, *c);
  return true;
}

// The actions taken beside the target, by task kind; true when handled.
constexpr struct {
  char kind;
  // False sends `arrival_actions` on to the arrival table with whatever task is first by then,
  // which after a drop is the following one.
  bool (*act)(TKQUnit& u, std::int32_t r);
} kAdjacency[] = {
    {'A',
     [](TKQUnit& u, std::int32_t r) {
       if (const TKQHuman* h = world::as_human(&u);
           h != nullptr && r == -1 && (h->povolani == world::class_tiger || h->povolani == world::class_prakun))
         drop(u);
       return false;
     }},
    {'C', unload_beside},
    {'N', unload_beside},
    {'P', collect_beside},
    {'s', collect_beside},
    {'V', crates_beside},
    {'v', crates_beside},
    {'l', with_adjacent_target<heal_beside>},
    {'r', with_adjacent_target<repair_beside>},
    {'k', with_adjacent_target<hack_beside>},
    {',', push_or_board},
    {'t', push_or_board},
    {'O',
     [](TKQUnit& u, std::int32_t) {
       TKQUnit* c = u.ukol->cilobj;
       if (!next_to(u, c)) return false;
       if (TKQVehicle* v = world::as_vehicle(c))
         refuel_from_load(u, *v);
       else
         drop(u);
       return true;
     }},
    {'X',
     [](TKQUnit& u, std::int32_t) {
       TKQUnit* c = u.ukol->cilobj;
       TKQVehicle* self = world::as_vehicle(&u);
       const TKQBuilding* b = world::as_building(c);
       // The source must be a vehicle or a building with a base; `refuel_from_source` relies on
       // this to find a stock that limits what it takes.
       if (self == nullptr || c == nullptr || (world::as_vehicle(c) == nullptr && (b == nullptr || b->base == 0))) {
         drop(u);
         return false;
       }
       if (!world::vozidlo_je_vedle(u, c)) return false;
       refuel_from_source(*self, *c);
       return true;
     }},
    {'<',
     [](TKQUnit& u, std::int32_t) {
       TKQUnit* c = u.ukol->cilobj;
       TKQBuilding* b = world::as_building(c);
       if (b == nullptr || !world::je_ve_vchodu(u, *b)) return false;
       exchange_goods(u, *b);
       return true;
     }},
    {'e',
     [](TKQUnit& u, std::int32_t) {
       TKQUnit* c = u.ukol->cilobj;
       TKQBuilding* b = world::as_building(c);
       if (b == nullptr || world::as_human(&u) == nullptr) {
         drop(u);
         return false;
       }
       if (!world::je_ve_vchodu(u, *b)) return false;
       // Own buildings and those of kind `b_eon` are entered, whoever owns the latter. Any other
       // building can only be captured.
       if (b->strana == u.strana || world::building_kind(*b) == world::b_eon) {
         enter_building(*world::as_human(&u), *b);
         return true;
       }
       const TKQHuman* h = world::as_human(&u);
       // Capturing needs a building without occupants or a builder, one that has no base or is a
       // store, and a human of class 2. The task outlives this only when the capture has really
       // begun.
       if (b->nuvnitr == 0 && b->zednik == nullptr && (b->base == 0 || is_store(*b)) && h->povolani == 2)
         zacni_obsazovat(u, *b);
       if (u.activity != world::act_capture) drop(u);
       return true;
     }},
    {'q',
     [](TKQUnit& u, std::int32_t) {
       TKQUnit* c = u.ukol->cilobj;
       const TKQBuilding* b = world::as_building(c);
       if (b == nullptr || world::building_kind(*b) != world::b_teleport) {
         drop(u);
         return false;
       }
       // A teleport that is recharging or has health of 250 or less counts as handled, which keeps
       // the task so that the unit goes on waiting.
       if (b->activity == world::act_teleport_recharge || b->health <= 250) return true;
       teleport(u, *world::as_building(c));
       return true;
     }},
    {'o', with_adjacent_target<repair_building_beside>},
    {'h', with_adjacent_target<help_build_beside>},
};

// The adjacency actions; true when handled.
bool adjacency(TKQUnit& u, std::int32_t r) {
  const char kind = u.ukol->druh;
  for (const auto& row : kAdjacency)
    if (row.kind == kind) return row.act(u, r);
  return false;
}

// ---- Arrival actions ---------------------------------------------------------------

// 'B', 'f': the building step at the site.
void build(TKQUnit& u, std::int32_t r) {
  TKQHuman* h = world::as_human(&u);
  tukol& t = *u.ukol;
  // Only a human can be on the site itself; a vehicle builder always counts as off it, so a result
  // of -1 makes it give up.
  const bool on_site = h != nullptr && u.xs == t.cilxs && u.ys == t.cilys;
  if (!on_site && r == -1) {
    drop(u);
    return;
  }
  const std::int32_t nat = type_nation(t.param1);
  // A building of another nation is not placed; the unit goes into a special waiting activity and
  // the task is kept.
  if (nat >= 0 && nat != u.narod) {
    u.activity = world::act_wrong_nation_wait;
    u.cinparam = 0;
    u.faze = 0;
    u.nfazi = 20;
    u.novacinnost = true;
    u.zavazeni = 4;
    return;
  }
  {
    // If an own building already stands on the site, for example because another builder was
    // faster, the task becomes helping with it.
    TKQBuilding* there = world::as_building(world::unit_at(t.cilxs, t.cilys));
    if (there != nullptr && there->strana == u.strana) {
      drop(u);
      tukol* nt = pridej_okamzity_ukol(&u, u.odhrace);
      nt->druh = 'h';
      nt->cilobj = there;
      nt->cilxs = there->xs;
      nt->cilys = there->ys;
      return;
    }
  }
  const BuildOutcome out = build_with_world(u, t);
  if (out.building != nullptr) {
    TKQBuilding& b = *out.building;
    u.trvaninapadu = 0;
    b.zednik = nullptr;
    b.changed = true;
    b.activity = world::act_build;
    b.cinparam = 0;
    b.novacinnost = true;
    b.zavazeni = 4;
    const std::int32_t time = type_time(t.param1);
    std::int32_t up = world::get_upgrade_value(world::upgr_build_speed, u.strana);
    if (up <= 0) up = 100;
    // The time is 20 phases per unit of the type's time, scaled by the speed upgrade in percent: a
    // time of 30 at 150 gives 30 * 20 * 100 / 150 = 400. An upgrade of 0 or less is read as 100,
    // which also avoids a division by zero.
    b.nfazi = time * 20 * 100 / up;
    b.faze = 1;
    b.health = 1;
    b.maxhealth = 1;
    drop(u);
    // The builder starts work on the new site through the ordinary helping task. The old task is
    // already gone here, so its type was read before the drop.
    tukol* nt = pridej_okamzity_ukol(&u, u.odhrace);
    nt->druh = 'h';
    nt->cilobj = &b;
    nt->cilxs = b.xs;
    nt->cilys = b.ys;
    after_building_started(b);
    world::events::VELM_event2(world::events::SE_BuildingStarted, b.cislo, u.cislo);
    return;
  }
  if (!out.checks_failed) {
    // A blocked site is tried again: the units in the way are asked to leave, the builder waits 10
    // phases, and the counter limits the attempts. A builder standing on the site himself needs
    // the variant that moves him too.
    if (out.can_step_aside && u.trvaninapadu < max_site_attempts) {
      if (out.builder_in_way)
        clear_site_with_builder(u, site_record(u, t));
      else
        clear_site(u, t);
      wait_ticks(u, 10);
      ++u.trvaninapadu;
      return;
    }
    // The attempts are used up or nothing can step aside. The counter is cleared for the next
    // site, and the check's own reason is preferred to the general hint.
    u.trvaninapadu = 0;
    hint(u.strana, out.reason != 0 ? out.reason : (t.param1 == world::b_behemoth ? hint_behemoth_blocked : hint_build_blocked),
         3000);
  }
  drop(u);
}

// 'C', 'N', 'V', 's', 'v': taking crates and delivering at a store.
void crates(TKQUnit& u) {
  if (!world::unit_can_carry(u)) {
    drop(u);
    return;
  }
  tukol* t = u.ukol;
  const char kind = t->druh;
  TKQUnit* cr = world::Je_vedle_bedna(u, static_cast<std::uint8_t>(t->param1));
  // 'C' and 'N' are only about crates, so they end without any. The delivering kinds go on to the
  // building.
  if (cr == nullptr && (kind == 'C' || kind == 'N')) {
    t->patrol = false;
    drop(u);
    return;
  }
  if (cr != nullptr) {
    // On crates `activity` holds the number of a unit, and only the unit it names clears it.
    if (cr->activity == u.cislo) cr->activity = 0;
    const bool artefact = cr->CrateType == 4;
    // Artefacts are taken all at once or not at all: 3 pieces need room for three crate loads,
    // while ordinary crates need room for one.
    const std::int32_t amount = artefact ? crate_load * cr->stav1 : crate_load;
    if (!world::Unit_can_carry_next(u, amount) || (artefact && !world::Unit_can_carry_artefact(u))) {
      if ((kind == 'C' || kind == 'N') && t->dalsi != nullptr) drop(u);
      cr = nullptr;  // nothing taken: on to the building
    }
  }
  if (cr != nullptr) {
    const bool artefact = cr->CrateType == 4;
    const std::int32_t amount = artefact ? crate_load * cr->stav1 : crate_load;
    std::int32_t got = 0;
    if (TKQHuman* h = world::as_human(&u)) {
      h->conese = cr->CrateType;
      h->koliknese = crate_load;
      // A human takes one piece and his load is replaced, whereas a vehicle takes the whole
      // `amount`, several pieces in the case of artefacts.
      --cr->stav1;
      got = 1;
    } else if (TKQVehicle* v = world::as_vehicle(&u)) {
      const std::int32_t k = std::min(crate_load * cr->stav1, amount);
      v->Kolik_ceho_veze[cr->CrateType] += k;
      // The total is added up anew from the four kinds, so it always agrees with them after a
      // loading.
      v->Kolik_ceho_veze[0] = v->Kolik_ceho_veze[1] + v->Kolik_ceho_veze[2] + v->Kolik_ceho_veze[3] + v->Kolik_ceho_veze[4];
      cr->stav1 -= k / crate_load;
      got = k / crate_load;
    }
    if (artefact) world::events::VELM_event2(world::events::SE_ArtifactLoaded, u.cislo, got);
    // While `dluh` is above 0, a taking earns no experience and only lowers it by one.
    if (cr->dluh == 0) give_collecting_experience(u, 1000);
    else --cr->dluh;
    wait_ticks(u, 10);
    refresh_info();
    // This is noted before the crates may be destroyed, since they must not be read afterwards.
    const bool gone = cr->stav1 <= 0;
    if (gone) destroy_emptied(*cr);
    // A computer-controlled unit is done after one taking. A player's 'C' or 'N' is repeated until
    // the crates are gone or there is no room for another load; the other kinds stay, because the
    // delivery is still to come.
    if (!u.odhrace || kind == 'C' || kind == 'N') {
      if (!u.odhrace || gone || !world::Unit_can_carry_next(u, crate_load)) drop(u);
    }
    return;
  }
  // The room test above may have dropped the task; `t` must then not be used any more.
  if (u.ukol != t) return;
  TKQBuilding* b = world::as_building(t->cilobj);
  // The task's building counts only when the unit stands in its entrance; otherwise the building
  // whose entrance it does stand in is used.
  if (b == nullptr || !world::je_ve_vchodu(u, *b)) b = world::je_ve_vchodu_budovy(u);
  if (b == nullptr) {
    drop(u);
    return;
  }
  // A human at an unfinished building helps to build it first. The delivery stays behind the new
  // task and is resumed afterwards.
  if (b->activity == world::act_build && world::as_human(&u) != nullptr) {
    tukol* nt = pridej_okamzity_ukol(&u, u.odhrace);
    nt->druh = 'h';
    nt->cilobj = b;
    nt->cilxs = b->xs;
    nt->cilys = b->ys;
    return;
  }
  // In the same way a building with health below 251 is repaired before the delivery.
  if (b->health < 251) {
    tukol* nt = pridej_okamzity_ukol(&u, u.odhrace);
    nt->druh = 'o';
    nt->cilobj = b;
    nt->cilxs = b->xs;
    nt->cilys = b->ys;
    return;
  }
  if (b->activity != world::act_build && b->strana == u.strana && is_store(*b)) {
    if (TKQHuman* h = world::as_human(&u); h != nullptr && h->koliknese > 0) odevzdej_bednicku(*h, *b);
    else if (TKQVehicle* v = world::as_vehicle(&u); v != nullptr && v->Kolik_ceho_veze[0] > 0)
      Vyloz_nakladak(*v, *b);
    // On the last task, a unit that remembers a source goes back there for more. The task is
    // rewritten in place, so the drop below must leave '<' alone.
    if (u.transport != nullptr && t->dalsi == nullptr) {
      t->druh = '<';
      t->cilobj = u.transport;
      t->cilxs = u.transport->xs;
      t->cilys = u.transport->ys;
      t->param1 = 0;
    }
    wait_ticks(u, 20);
    refresh_info();
    if (t->druh != '<' && t->druh != 's') {
      drop(u);
    } else if (t->druh == 's') {
      // 's' goes on as long as crates lie on its target hex.
      if (!is_crates(world::unit_at(t->cilxs, t->cilys))) drop(u);
    } else if (t->cilobj == b->transport && b->transport_mat != 5) {
      // The unit is about to return to the very place this store sends goods to, so it first loads
      // the store's outgoing material here instead of travelling empty.
      t->cilobj = b;
      t->cilxs = b->xs;
      t->cilys = b->ys;
      t->param1 = b->transport_mat;
    }
  } else {
    drop(u);
  }
  if (TKQVehicle* v = world::as_vehicle(&u)) v->Full_search = false;
}

// '5': the cargo handed over to the target.
void hand_over(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  TKQUnit* c = u.ukol->cilobj;
  // `next_to` answers false for a null target, so the room test after it can use the target.
  if (h != nullptr && h->koliknese > 0 && next_to(u, c) && world::Unit_can_carry_next(*c, crate_load)) {
    if (TKQHuman* th = world::as_human(c)) {
      th->conese = h->conese;
      th->koliknese = h->koliknese;
    } else if (TKQVehicle* tv = world::as_vehicle(c); tv != nullptr && h->conese >= 1 && h->conese <= 4) {
      tv->Kolik_ceho_veze[h->conese] += h->koliknese;
      tv->Kolik_ceho_veze[0] += h->koliknese;
      refresh_info();
    }
    h->conese = 0;
  }
  drop(u);
}

void attack_unit_wait(TKQUnit& u) {
  TKQUnit* c = u.ukol->cilobj;
  const bool in_range = c != nullptr && jednotka_v_dostrelu(&u, c);
  // Only a human starts his attack here. Other units just get a pause, whose length depends on
  // whether the target is in range.
  if (world::as_human(&u) != nullptr) {
    if (in_range) zacni_utocit(u, *c);
    else wait_pause(u, world::defml.waiting_cannot);
    return;
  }
  wait_pause(u, in_range ? world::defml.waiting_attack : world::defml.waiting_cannot);
}

// The direction of the step into a vehicle next to the unit: towards its
// main hex when that neighbour holds it, else the first neighbour that does
// (a vehicle of two hexes may touch the unit with its rear hex only).
std::int32_t boarding_step(const TKQUnit& u, const TKQUnit& vehicle) {
  const std::int32_t towards = world::urci_smer(u.xs, u.ys, vehicle.xs, vehicle.ys);
  auto holds = [&](std::int32_t d) {
    return world::unit_at(u.xs + world::dxh[d], u.ys + world::dyh[d]) == &vehicle;
  };
  if (towards >= 0 && towards < 6 && holds(towards)) return towards;
  for (std::int32_t d = 0; d < 6; ++d)
    if (holds(d)) return d;
  return towards;
}

void board(TKQUnit& u) {
  tukol& t = *u.ukol;
  TKQUnit* c = t.cilobj;
  if (c == nullptr) {
    drop(u);
    return;
  }
  if (const TKQVehicle* v = world::as_vehicle(c)) {
    // A vehicle with a driver, with health below 251, or whose last boarding time lies too far
    // ahead of the current tick is refused.
    if (v->driver != nullptr || v->nastup_vystup > tick + world::nvlimit || v->health < 251 ||
        !world::unit_can_be_entered_by(*c, u)) {
      drop(u);
      return;
    }
  }
  if (!next_to(u, c)) {
    wait_pause(u, world::defml.waiting_cannot);
    return;
  }
  // A mastodon can be mounted only while it lies. It is told to kneel when it has no task of its
  // own; in both cases the boarding task waits.
  if (world::Unit_is_mastodont(c) && !(c->activity == world::act_animate && c->typanim == anim_lying)) {
    if (c->ukol == nullptr) kneel(*c);
    wait_pause(u, world::defml.waiting_cannot);
    return;
  }
  // The plan holds the direction plus one, because 0 means that no step is planned: direction 0 is
  // stored as 1.
  u.plan = boarding_step(u, *c) + 1;
}

void tame(TKQUnit& u) {
  TKQUnit* a = GetUnitCanTame(u, u.ukol->cilobj);
  if (a == nullptr) {
    hint(u.strana, hint_no_tame, 3000);
    u.activity = 0;
    drop(u);
    return;
  }
  const std::int32_t d = world::urci_smer(u.xs, u.ys, a->xs, a->ys);
  // The tamer turns one direction per call and keeps the task until he faces the animal. From
  // direction 1 to 5 the difference is (5 - 1 + 6) % 6 = 4, so he turns left to 0 and then to 5.
  // An exact turn round, difference 3, goes left too.
  if (d != u.smer) {
    if ((d - u.smer + 6) % 6 >= 3) {
      u.activity = world::act_left;
      u.smerpoh = static_cast<std::uint8_t>((u.smer + 5) % 6);
    } else {
      u.activity = world::act_right;
      u.smerpoh = static_cast<std::uint8_t>((u.smer + 1) % 6);
    }
    u.nfazi = 5;
  } else {
    u.activity = world::act_tame;
    u.cilcinnosti = a;
    u.nfazi = 40;
  }
  u.faze = 0;
  u.novacinnost = true;
}

void dismantle(TKQUnit& u) {
  tukol& t = *u.ukol;
  TKQBuilding* b = world::as_building(t.cilobj);
  // A target unit's present position counts rather than the hex stored in the task.
  const std::int32_t x = t.cilobj ? t.cilobj->xs : t.cilxs, y = t.cilobj ? t.cilobj->ys : t.cilys;
  if (!v_dosahu_utoku_zblizka(&u, x, y)) return;
  if (t.cilobj != nullptr) zacni_utocit(u, *t.cilobj);
  // `zacni_utocit` decides whether an attack begins. Only a started attack on a building is
  // rewritten into dismantling, and only then is the building's counter raised.
  if (u.activity == world::act_attack && b != nullptr) {
    u.activity = world::act_dismantle;
    u.nfazi = 30;
    u.cilcinnosti = b;
    ++b->Dismantlement;
  }
}

void attack_ground(TKQUnit& u) {
  tukol& t = *u.ukol;
  // The pause is set first, so that the unit has an activity even when the hex is out of range and
  // the task is dropped.
  wait_pause(u, world::defml.waiting_cannot);
  u.novacinnost = true;
  if (!misto_v_dostrelu(&u, t.cilxs, t.cilys)) {
    drop(u);
    return;
  }
  u.nfazi = world::defml.waiting_attack;
  if (world::as_human(&u) != nullptr) zacni_utocit_na_misto(u, t.cilxs, t.cilys);
  const std::uint8_t k = u.typ_utoku;
  const bool no_ground = k == 1 || k == 2 || k == 3 || k == 5 || k == 8 || k == 29;
  // With these attack types, a hex without a unit is not worth firing at unless the unit can
  // attack ground. The pointer test makes sure that only this task is dropped, should starting the
  // attack have changed the queue.
  if (no_ground && world::unit_at(t.cilxs, t.cilys) == nullptr && !HasAttackGround(u) && u.ukol == &t)
    drop(u);
}

void move_arrived(TKQUnit& u, std::int32_t) {
  tukol& t = *u.ukol;
  if (t.druh == 'M' && t.cilobj != nullptr) {
    // A move to a unit means following it: it ends when another task waits or a building has been
    // reached, otherwise the unit pauses and keeps the task.
    if (t.dalsi != nullptr || (world::as_building(t.cilobj) != nullptr && next_to(u, t.cilobj))) drop(u);
    else wait_pause(u, world::defml.waiting_follow);
    return;
  }
  const bool player = u.odhrace;
  // The next kind is read before the drop. The exclamation is left out between the legs of a
  // longer route, so it is heard once at the end.
  const char next = t.dalsi != nullptr ? t.dalsi->druh : ' ';
  drop(u);
  if (player && next != 'M' && next != 'a') exclamation(u, "at_Order_completed", "ex_MovementCompleted", false);
}

void lay_mine(TKQUnit& u, std::int32_t) {
  const TKQHuman* h = world::as_human(&u);
  // Only a human of class 1 who is not an apeman lays mines.
  if (h == nullptr || h->povolani != 1 || world::get_class_type(*h) == world::classtype_apeman) {
    u.activity = 0;
    drop(u);
    return;
  }
  u.zavazeni = 2;
  u.activity = world::act_lay_mine;
  world::as_human(&u)->cil_lezi = true;
  u.nfazi = 60;
  u.faze = 0;
}

void fire_when_in_range(TKQUnit& u, std::int32_t) {
  tukol& t = *u.ukol;
  // The pause is the default; an attack started below comes after it, so a unit out of range is
  // simply left waiting.
  wait_pause(u, world::defml.waiting_cannot);
  u.novacinnost = true;
  if (t.druh == 'n') {
    if (t.cilobj != nullptr && jednotka_v_dostrelu(&u, t.cilobj)) zacni_utocit(u, *t.cilobj);
  } else if (misto_v_dostrelu(&u, t.cilxs, t.cilys)) {
    zacni_utocit_na_misto(u, t.cilxs, t.cilys);
  }
}

void crates_arrived(TKQUnit& u, std::int32_t) { crates(u); }

// The arrival action of each task kind; a kind not listed ('+', '~', '^' and
// every kind without an arrival action) drops its task.
constexpr struct {
  char kind;
  void (*act)(TKQUnit& u, std::int32_t r);
} kArrivals[] = {
    {'B', build},
    {'f', build},
    {'C', crates_arrived},
    {'N', crates_arrived},
    {'V', crates_arrived},
    {'s', crates_arrived},
    {'v', crates_arrived},
    {'5', [](TKQUnit& u, std::int32_t) { hand_over(u); }},
    {'M', move_arrived},
    {'a', move_arrived},
    {'A', [](TKQUnit& u, std::int32_t) { attack_unit_wait(u); }},
    {'E', [](TKQUnit& u, std::int32_t) { board(u); }},
    {'>',
     [](TKQUnit& u, std::int32_t) {
       drop(u);
       vyhoveno_zadosti(&u);
     }},
    {'p', lay_mine},
    {'T', [](TKQUnit& u, std::int32_t) { tame(u); }},
    {'&', fire_when_in_range},
    {'%', fire_when_in_range},
    {'n', fire_when_in_range},
    {'Y', [](TKQUnit& u, std::int32_t) { dismantle(u); }},
    {'Q', [](TKQUnit& u, std::int32_t) { drive_into_recycler(u); }},
    {'L',
     [](TKQUnit& u, std::int32_t) {
       const tukol* t = u.ukol;
       wait_pause(u, world::defml.waiting_cannot);
       set_teleport_exit(u);
       if (u.ukol == t) drop(u);
     }},
    {'g',
     [](TKQUnit& u, std::int32_t) {
       const tukol* t = u.ukol;
       wait_pause(u, world::defml.waiting_cannot);
       hidden_camera(u);
       if (u.ukol == t) drop(u);
     }},
    {'G', [](TKQUnit& u, std::int32_t) { contaminate(u); }},
    {'|', [](TKQUnit& u, std::int32_t) { attack_ground(u); }},
};

void arrival(TKQUnit& u, std::int32_t r) {
  // The kind is read here anew, because an adjacency row may have rewritten it or dropped the task
  // before it.
  const char kind = u.ukol->druh;
  for (const auto& row : kArrivals)
    if (row.kind == kind) return row.act(u, r);
  drop(u);
}

}  // namespace

bool adjacency_actions(TKQUnit& u, std::int32_t r) { return u.ukol != nullptr && adjacency(u, r); }

void arrival_actions(TKQUnit& u, std::int32_t r) {
  if (u.ukol == nullptr) return;
  if (adjacency_actions(u, r)) return;
  // A planned step has to be carried out first. 'P' is kept here as well, since its giving up is
  // decided in the adjacency row and the arrival table would drop it.
  if (u.plan != 0 || u.ukol == nullptr || u.ukol->druh == 'P') return;
  arrival(u, r);
}

void act_in_place(TKQUnit& u) {
  if (u.ukol == nullptr) return;
  TKQHuman* h = world::as_human(&u);
  switch (u.ukol->druh) {
    case 'U': {
      if (u.activity == world::act_teleport) return;
      // The vehicle a human sits in, or null when he is on foot, inside a building or when the
      // unit is no human.
      TKQVehicle* ride = h != nullptr ? world::as_vehicle(h->jeuvnitr) : nullptr;
      auto lying = [](const TKQUnit& m) { return m.activity == world::act_animate && m.typanim == anim_lying; };
      if (world::unit_can_be_leaved(u)) {
        if (world::Unit_is_mastodont(&u)) {
          // A mastodon has to kneel before its rider gets off. The task is kept, so the getting
          // off follows on a later call.
          if (u.activity == 0 && !lying(u)) kneel(u);
        } else if (TKQVehicle* v = world::as_vehicle(&u)) {
          Vystup_z_vozidla(v);
        }
      } else if (ride != nullptr && world::Unit_is_mastodont(ride) && !lying(*ride) && u.activity == 0) {
        kneel(*ride);
      } else if (ride == nullptr || (ride->ukol != nullptr && h->Slept < 1 && (u.health >= 250 || world::Unit_is_Stimulated(&u)))) {
        drop(u);
      } else {
        // A passenger whose ride has no tasks gets out, and so does one who needs sleep or is
        // badly hurt without being stimulated, even while the ride still has tasks.
        Vystup_z_vozidla(ride);
      }
      return;
    }
    case 'c': {
      if (h == nullptr || !world::unit_can_crawl(u) || h->plizi) {
        drop(u);
        return;
      }
      std::int32_t d = -1;
      // Lying down needs a free direction, returned in `d`. Without one the task is kept and tried
      // again after 6 phases.
      if (!zkus_lehnout(*h, d)) {
        u.activity = world::act_wait;
        u.nfazi = 6;
        u.faze = 0;
        return;
      }
      const bool on_map = u.placed;
      // The unit leaves the map with its old hex and size, and returns only after position,
      // direction, size and parameters have changed; otherwise hexes of the standing body could
      // keep naming it.
      if (on_map) remove_unit(&u, 1);
      u.activity = world::act_lie_down;
      u.novacinnost = true;
      u.nfazi = 10;
      u.faze = 0;
      // The free direction relative to the facing: 2 to 4 lie behind. Facing 0 with 3 free, the
      // human keeps his hex and ends with (3 + 3) % 6 = 0. Facing 0 with 1 free, he turns to 1 and
      // his main hex moves one step that way.
      const std::int32_t rel = (d + 6 - u.smer) % 6;
      if (rel >= 2 && rel <= 4) {
        u.smer = static_cast<std::uint8_t>((d + 3) % 6);
        u.smerpoh = 6;
      } else {
        u.smer = static_cast<std::uint8_t>(d);
        u.smerpoh = static_cast<std::uint8_t>(d);
        u.xs += world::dxh[d];
        u.ys += world::dyh[d];
        // The home of a player's unit follows the shift, so that it does not point at the hex just
        // left.
        if (u.odhrace) {
          u.domovx = u.xs;
          u.domovy = u.ys;
        }
      }
      u.velikost = 2;
      h->plizi = true;
      world::update_unit_parameters(u);
      if (on_map) place_unit(&u, 1);
      drop(u);
      refresh_info();
      return;
    }
    case 'w':
      // Standing up only starts here: `plizi` and the size stay as they are, and the task is
      // dropped whether or not the unit was crawling.
      if (h != nullptr && world::unit_can_crawl(u) && h->plizi) {
        u.activity = world::act_stand_up;
        u.novacinnost = true;
        u.nfazi = 15;
        u.faze = 0;
        u.smerpoh = static_cast<std::uint8_t>((u.smer + 3) % 6);
      }
      drop(u);
      return;
    default:
      return;
  }
}

}  // namespace simulation
