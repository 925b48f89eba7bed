/*
 * Runs the tasks of a human inside a building, sends a finished vehicle out of its factory and
 * gives a human his new class. The task's letter picks a handler, which starts an activity, drops
 * the task, or puts an immediate task in front of it so that the old one comes up again later.
 * Occupant lists, the map and unit parameters depend on each other here, so a unit is detached
 * from its old place before it is put into the new one. A failed exit, of a human or of a vehicle,
 * is meant to be tried again by the caller.
 */
#include "simulation/umikro_inside.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/exception.h"
#include "world/uscript_events.h"
#include "simulation/uai_calls.h"
#include "simulation/uboarding.h"
#include "simulation/umikro_activity.h"
#include "simulation/umikro_steps.h"
#include "simulation/umikro_taskexec.h"
#include "simulation/umikroai_idle.h"
#include "simulation/umikroai_makeway.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks.h"
#include "simulation/uupkeep.h"
#include "simulation/uwounds_special.h"
#include "world/hexgeom.h"
#include "world/hexgeom_costs.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/udatstr_globals.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata.h"
#include "world/ugameinit.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Units not fixed in place may step aside.
constexpr std::uint8_t zavazeni_fixed = 4;

std::int32_t kind_of_building(const TKQBuilding& b) { return world::get_kind(b.druh); }

// Barracks, armoury, breastwork and fort: their occupants fight, and their
// strength depends on them.
bool fighting_kind(std::int32_t k) {
  return k == world::b_armoury || k == world::b_barracks || k == world::b_breastwork || k == world::b_fort;
}

// Classes that count against the side's limit of SpecProfessions in change_class.
bool special_class(std::int32_t c) { return c == 5 || c == 8 || c == 9; }

// Taken off the map under the old parameters and put back under the new ones; a vehicle that is
// not placed gets only the new parameters.
void replace_vehicle(TKQVehicle& v) {
  if (v.placed) remove_unit(&v, 0);
  world::update_vehicle_parameters(v);
  if (v.placed) place_unit(&v, 0);
}

// Null both for an empty hex and for one outside the map, so callers need no check of their own.
TKQUnit* unit_on(std::int32_t x, std::int32_t y) {
  return world::valid_hex(x, y) ? world::hexes[y][x].jedn.get() : nullptr;
}

// ---- '!' ----------------------------------------------------------------------------

void change_class(TKQHuman& h, TKQBuilding* b, tukol& t) {
  if (b == nullptr) {
    remove_first_task(&h, false);
    return;
  }
  if (h.conese == world::mat_artefact && h.koliknese > 0) {
    // Out and back in: entering drops the artefact.
    tukol* e = pridej_okamzity_ukol(&h, h.odhrace);
    e->druh = 'e';
    e->cilobj = b;
    // Added last, so it runs first: the list now reads 'u', 'e', '!', and the class change is
    // tried again once he is back inside.
    pridej_okamzity_ukol(&h, h.odhrace)->druh = 'u';
    return;
  }
  std::int32_t cls = t.param1;
  if (!world::Unit_can_change_profession(h, b, cls)) {
    remove_first_task(&h, false);
    return;
  }
  const bool special = special_class(cls);
  if (special) {
    const std::int32_t limit = world::Get_max_SpecProfessions(h.strana);
    // The size of the limit is the bound and its sign only picks the text: 3 and -3 both stop the
    // fourth human, with different messages.
    const std::int32_t most = std::abs(limit);
    if (world::MikroParams.in_range(h.strana) && world::MikroParams[h.strana].SpecProfessions >= most) {
      if (h.strana == world::ktery_hrac)
        world::view().show_text(limit >= 0 ? lang_spec_limit : lang_spec_limit_final, most, 10000, 5000);
      remove_first_task(&h, false);
      return;
    }
  }
  h.activity = world::act_change_class;
  h.faze = 0;
  h.nfazi = 100;
  h.cimbude = cls;
  // The crate is handed over here because rekvalifikuj clears conese, and a load still carried
  // then would be lost.
  if (h.koliknese > 0) odevzdej_bednicku(h, *b);
  // Counted when the change starts, so another human asking in the meantime already finds the
  // place taken.
  if (special && world::MikroParams.in_range(h.strana)) ++world::MikroParams[h.strana].SpecProfessions;
  remove_first_task(&h, false);
}

// ---- Attacks from inside -----------------------------------------------------------

void attack_from_inside(TKQHuman& h, TKQBuilding* b, tukol& t, bool at_unit) {
  TKQUnit* target = at_unit ? t.cilobj.get() : nullptr;
  if (at_unit) {
    if (target == nullptr) {
      remove_first_task(&h, false);
      return;
    }
    // The target's hex is copied into the task on each run, so range and direction follow a target
    // that moves.
    t.cilxs = target->xs;
    t.cilys = target->ys;
  }
  const bool in_range = at_unit ? jednotka_v_dostrelu(&h, target) : misto_v_dostrelu(&h, t.cilxs, t.cilys);
  if (!in_range) {
    remove_first_task(&h, false);
    return;
  }
  const std::int32_t d = world::urci_smer(h.xs, h.ys, t.cilxs, t.cilys);
  // Elsewhere the human faces the target at once and attacks in this same run. In a breastwork he
  // turns the shorter way: from direction 1 to 2 the difference is 1, so right; from 1 to 5 it is
  // 4, so left. The exact opposite, 3, also goes left.
  const bool turret = b != nullptr && kind_of_building(*b) == world::b_breastwork;
  if (!turret) h.smer = static_cast<std::uint8_t>(d);
  if (h.smer == d) {
    if (at_unit)
      zacni_utocit(h, *target);
    else
      zacni_utocit_na_misto(h, t.cilxs, t.cilys);
    return;
  }
  // A breastwork turns its gunner a sixth at a time.
  h.activity = (d - h.smer + 6) % 6 < 3 ? world::act_attack_right : world::act_attack_left;
  // The attack task stays in the list, so the direction is compared anew when it is next run.
  priprav_cinnost(h);
  h.nfazi = 3;
}

void fire_charge(TKQHuman& h) {
  // Only a record whose typ is negative is changed, to 0. The task and the human's charge number
  // are cleared whatever the record holds.
  if (h.charge >= 1 && h.charge <= world::nspecs && world::specs.in_range(h.charge) &&
      world::specs[h.charge].typ < 0)
    world::specs[h.charge].typ = 0;
  remove_first_task(&h, false);
  h.charge = 0;
}

// ---- 'u' ---------------------------------------------------------------------------

void leave_building(TKQHuman& h, TKQBuilding& b) {
  // The entrances are tried in their order and the first one he can step on wins. Along the way
  // can_make_way notes whether some blocked entrance is held by a unit that could move.
  bool found = false;
  bool can_make_way = false;
  std::int32_t x = 0, y = 0;
  if (b.vchody != nullptr) {
    const std::int32_t n = b.vchody->count < 0 ? 0 : b.vchody->count;
    for (std::int32_t i = 0; i < n && std::size_t(i) < b.vchody->points.size() && !found; ++i) {
      const std::int32_t ex = b.xs + b.vchody->points[std::size_t(i)].x;
      const std::int32_t ey = b.ys + b.vchody->points[std::size_t(i)].y;
      if (world::call_zkus_jet1(&h, ex, ey, 6) > 0) {
        found = true;
        x = ex;
        y = ey;
      } else if (const TKQUnit* o = unit_on(ex, ey); o != nullptr && o->zavazeni != zavazeni_fixed) {
        can_make_way = true;
      }
    }
  }
  // The 'u' task is kept, so leaving is tried again. He complains only when no blocker can step
  // aside; otherwise it is enough to wait.
  if (!found) {
    vyklidit_vstupy(b);
    if (!can_make_way) exclamation(h, "at_others", "ex_cannot_exit_building", false);
    return;
  }
  const bool crawled = h.plizi;
  h.xs = x;
  h.ys = y;
  if (h.odhrace) {
    h.domovx = x;
    h.domovy = y;
  }
  // His link to the building goes before his parameters are computed and he is placed, so both
  // treat him as standing outside.
  h.jeuvnitr = nullptr;
  h.plizi = false;
  h.velikost = 1;
  h.activity = 0;
  h.faze = 0;
  h.novacinnost = true;
  world::Remove_human_from_building(b, h);
  remove_first_task(&h, false);
  replace_building(b);
  world::update_human_parameters(h);
  place_unit(&h, 1);
  // A crawling human was set upright for the exit; he now faces away from the building and gets an
  // immediate 'c' ahead of his other tasks.
  if (crawled) {
    h.smer = static_cast<std::uint8_t>(world::urci_smer(b.xs, b.ys, x, y));
    pridej_okamzity_ukol(&h, h.odhrace)->druh = 'c';
  }
  if (world::ActiveUnit == &b && h.selected != 0) {
    world::ActiveUnit = &h;
    world::view().set_active_unit(h);
  }
  world::view().Update_selection(&h, false, false);
  world::UpdateRemoteCount(h);
  world::events::VELM_event2(world::events::SE_LeaveBuilding, b.cislo, h.cislo);
}

// ---- Other kinds -------------------------------------------------------------------

void leave_first(TKQHuman& h, TKQBuilding& b, tukol& t) {
  // Entering the building he already sits in is fulfilled, so the task goes instead of sending him
  // out and in again.
  if ((t.druh == 'e' && t.cilobj == &b) || t.druh == '^' || t.druh == '~') {
    remove_first_task(&h, false);
    return;
  }
  // The target must be set before the 'u' is added, while the building he is leaving is still
  // known.
  if (t.druh == '<' && ((b.ukol != nullptr && b.ukol->druh == '<') || b.transport != nullptr)) t.cilobj = &b;
  pridej_okamzity_ukol(&h, h.odhrace)->druh = 'u';
}

}  // namespace

void pln_ukol_v_budove(TKQUnit& unit) {
  TKQHuman* h = world::as_human(&unit);
  if (unit.ukol == nullptr) {
    ZARN_ASSERT(h != nullptr, "UMikro");
    if (h == nullptr) return;
    const TKQBuilding* b = world::as_building(h->jeuvnitr);
    // Without a task, only occupants of the fighting kinds think for themselves; in other
    // buildings they sit still.
    if (b != nullptr && fighting_kind(kind_of_building(*b))) jestli_nemas_zadny_ukol_tak_si_neco_vymysli(unit);
    return;
  }
  if (h == nullptr) return;
  TKQBuilding* b = world::as_building(h->jeuvnitr);
  tukol& t = *unit.ukol;
  switch (static_cast<unsigned char>(t.druh)) {
    case '!': change_class(*h, b, t); return;
    case '%': case '&': case '|': attack_from_inside(*h, b, t, false); return;
    case 'A': case 'n': attack_from_inside(*h, b, t, true); return;
    case '*': fire_charge(*h); return;
    case 'H': remove_first_task(h, false); return;
    // The work task stays in the list: the building's own activity does the work, and
    // end_occupant_work in the production module removes the task.
    case '[': return;
    case static_cast<unsigned char>(ukol_take_remote): {
      if (world::Unit_can_control_next_remote_vehicle(*h) && world::LinkVehicleToHuman(world::as_vehicle(t.cilobj), h))
        world::view_blackouts();
      remove_first_task(h, false);
      return;
    }
    case 'u':
      if (b != nullptr)
        leave_building(*h, *b);
      else
        remove_first_task(h, false);
      return;
    default:
      if (b != nullptr) leave_first(*h, *b, t);
      return;
  }
}

namespace {

// Crates lying on the hexes the new vehicle would cover are carried off,
// each to the nearest free hex off those hexes (the first of the row-major
// order among the hexes at the least distance from the exit); without one
// within 12 hexes the crate stays.  Units make way instead (vyklidit_vyjezd).
void clear_crates_off_site(const world::tvehiclecreate& cr) {
  const std::uint8_t size = world::defvehicles.chassis[cr.chas].unit_size;
  const std::int32_t ex = cr.unitcr.x, ey = cr.unitcr.y;
  const std::vector<world::TPoint> site = world::vehicle_site_hexes(ex, ey, cr.unitcr.sm, size);
  const auto on_site = [&](std::int32_t x, std::int32_t y) {
    return std::find(site.begin(), site.end(), world::TPoint{x, y}) != site.end();
  };
  for (const world::TPoint h : site) {
    if (world::invalid_hex(h.x, h.y)) continue;
    TKQUnit* crate = world::hexes[h.y][h.x].jedn;
    if (crate == nullptr || crate->Typ() != world::typ_unit) continue;
    // The search goes ring by ring, d = 1 to 12; the distance test cuts each square down to the
    // hexes exactly d away, so a nearer free hex always wins.
    bool found = false;
    std::int32_t tx = 0, ty = 0;
    for (std::int32_t d = 1; d <= 12 && !found; ++d)
      for (std::int32_t y = ey - d; y <= ey + d && !found; ++y)
        for (std::int32_t x = ex - d; x <= ex + d && !found; ++x)
          if (world::vzdalenost(x, y, ex, ey) == d && !world::invalid_or_bordering_hex(x, y) && !on_site(x, y) &&
              world::free_hex(x, y)) {
            found = true;
            tx = x;
            ty = y;
          }
    if (!found) continue;
    // Each crate is put down before the next one is looked at, so free_hex sees it and two crates
    // do not get the same hex.
    remove_unit(crate, 1);
    crate->xs = tx;
    crate->ys = ty;
    place_unit(crate, 1);
  }
}

}  // namespace

bool zkus_vyjet_z_budovy(TKQBuilding& f) {
  world::tvehiclecreate cr;
  cr.chas = f.crchassis;
  cr.eng = f.crengine;
  cr.con = f.crcontrol;
  cr.weap = f.crweapon;
  cr.unitcr.nplaced = true;
  cr.unitcr.sm = f.smer;
  cr.unitcr.ncislo = 0;
  cr.unitcr.side = f.strana;
  cr.unitcr.nnat = f.narod;
  cr.unitcr.nhp = 1000;
  const bool big = world::defvehicles.chassis.in_range(cr.chas) && world::defvehicles.chassis[cr.chas].unit_size == 3;
  const std::int32_t d = big ? 4 : 5;
  const std::size_t s = f.smer % 6;
  cr.unitcr.x = f.xs + d * world::dxh[s];
  cr.unitcr.y = f.ys + d * world::dyh[s];
  cr.nfuel = cr.eng == 2 ? 50 : 100;

  // Clearing comes before the check, so even a try that fails gets the exit emptied for a later
  // one.
  vyklidit_vyjezd(f, d);
  if (cr.chas >= 1 && world::defvehicles.chassis.in_range(cr.chas)) clear_crates_off_site(cr);
  if (!world::can_create_vehicle(cr) || cr.nbuderidic != nullptr || cr.chas < 1) return false;
  TKQVehicle* v = world::create_vehicle(cr);
  if (v == nullptr) return false;

  if (v->controler == world::controler_human) {
    TKQHuman* driver = nullptr;
    TKQHuman* mechanic = nullptr;
    // The first occupant of class type 1, 2 or 4 drives; the first of type 3 is only a fallback.
    // With types 3, 3, 2 the third man drives, with 3, 3 the first.
    for (std::int32_t i = 1; i <= f.nuvnitr && i <= 16 && driver == nullptr; ++i) {
      TKQHuman* o = world::as_human(f.uvnitr[i]);
      if (o == nullptr) continue;
      const std::uint8_t ct = world::get_class_type(*o);
      if (ct == 1 || ct == 2 || ct == 4)
        driver = o;
      else if (ct == 3 && mechanic == nullptr)
        mechanic = o;
    }
    if (driver == nullptr) driver = mechanic;
    if (driver != nullptr) {
      world::Remove_human_from_building(f, *driver);
      replace_building(f);
      enter_vehicle_from_building(*driver, *v);
      destroy_unit_tasks(driver);
      // A domovx of -1 marks that domovy holds a vehicle number and not a map row.
      driver->domovx = -1;
      driver->domovy = v->cislo;
      world::view().Update_selection(driver, false, false);
      world::events::VELM_event5(world::events::SE_EnterVehicleFromBuilding, v->cislo, driver->cislo, f.cislo, 0, 0);
    }
  }

  // Computed after the driver has got in, so that the vehicle's parameters can take him into
  // account.
  world::update_vehicle_parameters(*v);
  v->activity = world::act_drive_out;
  v->faze = 1;
  v->nfazi = 150;
  v->b_hx = static_cast<std::int16_t>(f.xs);
  v->b_hy = static_cast<std::int16_t>(f.ys);
  v->e_hx = static_cast<std::int16_t>(v->xs);
  v->e_hy = static_cast<std::int16_t>(v->ys);
  v->novacinnost = true;
  world::events::VELM_event2(world::events::SE_VehicleConstructed, v->cislo, f.cislo);
  ai_calls().vehicle_constructed(*v);
  if (v->strana == world::ktery_hrac && v->zbran >= 1) world::Weapon_Hint(v->zbran);
  return true;
}

void rekvalifikuj(TKQHuman& h, std::int32_t povolani) {
  if (decltype(world::UnitFaces)::in_range(h.cislo)) world::view().DestroyFaceList(world::UnitFaces[h.cislo]);
  h.conese = 0;
  h.povolani = static_cast<std::uint8_t>(povolani);
  h.AktivniUtok = 1;
  h.nabijeni = 0;
  h.strileni = 0;
  h.faze_strelby = 0;
  world::view().rebuild_pictures(h);

  TKQBuilding* b = world::as_building(h.jeuvnitr);
  if (b != nullptr) world::resolve_power(b->base);
  world::jednotky_zmeneny = true;
  world::info_zmeneno = true;
  world::ikony_zmeneny = true;

  // On the map he is removed before his parameters change and placed again after, as in
  // replace_vehicle.
  if (h.jeuvnitr == nullptr && h.placed) {
    remove_unit(&h, 1);
    world::update_human_parameters(h);
    place_unit(&h, 1);
  } else {
    // Inside, or not on the map: the parameters alone.
    world::update_human_parameters(h);
  }

  // The container is put down anew only when it stands on the map itself; for a building this
  // matters just for the fighting kinds.
  if (!h.placed || h.jeuvnitr == nullptr || !h.jeuvnitr->placed) return;
  if (TKQVehicle* v = world::as_vehicle(h.jeuvnitr)) {
    replace_vehicle(*v);
  } else if (b != nullptr && fighting_kind(kind_of_building(*b))) {
    replace_building(*b);
  }
}

}  // namespace simulation
