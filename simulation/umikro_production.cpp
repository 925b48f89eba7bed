/*
 * Runs what buildings make and do: vehicles, weapons, research, upgrades, mining, power,
 * construction and recycling, and also a unit's wait for a new weapon. production_task turns a
 * first task into an activity, work_activity_step moves that activity on, and
 * work_activity_closing deals with its end; the three share activity, faze and nfazi. In factories
 * and laboratories the phase is driven by mechanics and scientists inside, not by the step itself.
 * Pause '_' and cancel 'x' are also first tasks, but the steps read them, not production_task.
 * After a change of activity that affects the base, power() resolves its power again.
 */
#include "simulation/umikro_production.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/exception.h"
#include "foundation/plang.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_inside.h"
#include "simulation/umikro_work.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds.h"
#include "world/detmath.h"
#include "world/ubases.h"
#include "world/ucreate.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/uupgrades.h"
#include "world/uview.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::clamp32;
using world::lab_basic;
using world::upgr_construct_speed;
using world::upgr_weapon_time;

namespace {

// Building kinds of this module that have no script name.
constexpr std::int32_t kind_oil_plant = 26;     // burns oil
// This kind and the next run without taking anything from the stock; power_plant_step charges only
// the oil plant.
constexpr std::int32_t kind_solar_plant = 27;
constexpr std::int32_t kind_veverovo_plant = 28;
constexpr std::int32_t kind_lab_like = 39;      // paused like a laboratory

constexpr std::int32_t flash_ms = 1000;
// occupants_work lets an occupant act when his phase is exactly 20 and wraps it above 24. If the
// phase grows by one a step, he works once in 25 steps.
constexpr std::int32_t occupant_cycle = 24;  // an occupant's phase above this restarts at 0
constexpr std::int32_t occupant_work_phase = 20;

std::int32_t kind_of(const TKQBuilding& b) { return world::get_kind(b.druh); }

bool factory_kind(std::int32_t k) { return k == world::b_workshop || k == world::b_factory; }
bool lab_kind(std::int32_t k) { return k >= world::b_lab && k <= world::b_lab_full; }
bool mine_kind(std::int32_t k) { return k == world::b_oil_mine || k == world::b_dodireza_mine; }
bool plant_kind(std::int32_t k) { return k == kind_oil_plant || k == kind_solar_plant || k == kind_veverovo_plant; }

// Without a task the result is a zero character, which matches none of the task letters, so
// callers can compare directly.
char first_kind(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : '\0'; }

// An upgrade value that scales by percent; an upgrade without rules counts 100.
std::int64_t percent_upgrade(std::int32_t upgrade, std::int32_t side) {
  // The result is always above zero, so callers may divide by it.
  const std::int32_t v = world::get_upgrade_value(upgrade, side);
  return v > 0 ? v : 100;
}

template <class T>
std::int32_t part_time(const T& table, std::int32_t n) {
  // A number outside the table adds no time.
  return table.in_range(n) ? table[n].time : 0;
}

std::int32_t weapon_time(std::int32_t weapon) { return part_time(world::defvehicles.weapons, weapon); }

// The factory kind's multiplier of the parts' times; 0 after a failed
// consistency check in a build without checks.
std::int64_t factory_multiplier(const TKQBuilding& f) {
  switch (kind_of(f)) {
    case world::b_workshop: return 30;
    case world::b_factory: return 20;
    default:
      if (foundation::assertions_enabled.load(std::memory_order_relaxed))
        throw foundation::Exception("Assertion failure (UMikro): Unknown doba_konstrukce");
      return 0;
  }
}

std::int32_t weapon_change_time(const TKQBuilding& f, std::int32_t weapon) {
  // Worked in 64 bits and clamped at the end. A weapon of time 10 in a factory with a speed
  // upgrade of 125 takes 10 * 20 * 100 / 125 = 160, plus 1 = 161 phases. The added 1 keeps the
  // duration above zero even when a part has no time.
  const std::int64_t t = std::int64_t{weapon_time(weapon)} * factory_multiplier(f) * 100 /
                         percent_upgrade(upgr_construct_speed, f.strana);
  return clamp32(t + 1);
}

std::int32_t pool_oil(std::int32_t base) {
  // A base without a pool counts as having no oil.
  const world::tpool* p = world::base_pool(base);
  return p != nullptr ? p->mats[world::mat_oil] : 0;
}

void add_to_stock(std::int32_t base, int material, std::int32_t amount) {
  world::TMaterial m{};
  // Element 0 carries the total over the materials and must move with the single entry. A negative
  // amount takes from the stock, as power_plant_step does with -1.
  m[material] = amount;
  m[0] = amount;
  world::AddMaterialToBase(base, m);
}

void power(const TKQBuilding& b) { world::resolve_power(b.base); }

// Sets the phase data together with the activity and marks it as new. cilcinnosti is left alone,
// so callers that end a job with a target clear it themselves.
void start(TKQUnit& u, std::int32_t activity, std::int32_t faze, std::int32_t nfazi) {
  u.activity = activity;
  u.faze = faze;
  u.nfazi = nfazi;
  u.novacinnost = true;
}

// Every occupant whose first task is '[' (he works here) loses it.
void end_occupant_work(TKQBuilding& b) {
  // Occupants are numbered from 1; the range test guards the table should the count run past it.
  for (std::int32_t i = 1; i <= b.nuvnitr && b.uvnitr.in_range(i); ++i) {
    TKQUnit* o = b.uvnitr[i];
    if (o != nullptr && first_kind(*o) == '[') remove_first_task(o, false);
  }
}

// ---- Messages ----------------------------------------------------------------------

// The local player's hint of the side's limit of vehicles of the control.
void limit_hint(std::int32_t side, std::int32_t control) {
  if (side != world::ktery_hrac) return;
  // A negative limit selects the "final" text; the number shown is its size, so -4 is shown as 4.
  const std::int32_t limit = world::Get_max_vehicles(side, control);
  const bool remote = control == world::controler_radar;
  const std::int32_t text = remote ? (limit < 0 ? lang_limit_remote_final : lang_limit_remote)
                                   : (limit < 0 ? lang_limit_computer_final : lang_limit_computer);
  world::view().show_text(text, std::abs(limit), 10000, 5000);
}

// The base cannot pay: the local player's text, the side's hint and a flash.
void no_material(TKQBuilding& b, std::int32_t text_ms) {
  // Only the text is kept for the local player; the side's hint and the flash are given for any
  // side.
  if (b.strana == world::ktery_hrac)
    world::view().AddHint(foundation::LangGetString(lang_no_material), text_ms, 0, b.xs, b.ys);
  world::SetInterfaceHint(b.strana, lang_no_material, 3000, false);
  world::view().flash(b, flash_ms);
}

// ---- Tasks -------------------------------------------------------------------------

void produce(TKQBuilding& b) {  // 'j'
  tukol& t = *b.ukol;
  if (const std::int32_t w = t.param2 / 256; w != 0 && !world::defvehicles.weapons.in_range(w)) {
    remove_first_task(&b, true);  // no such weapon: nothing is made or paid
    return;
  }
  // Two numbers are packed into each parameter: chassis + 256 * engine, and control + 256 *
  // weapon. A param1 of 513 means chassis 1 and engine 2.
  b.crchassis = t.param1 % 256;
  b.crengine = t.param1 / 256;
  b.crcontrol = t.param2 % 256;
  b.crweapon = t.param2 / 256;
  if (!factory_kind(kind_of(b))) {
    remove_first_task(&b, true);
    return;
  }
  if (!world::Can_construct_next_vehicle(b.strana, b.crcontrol)) {
    limit_hint(b.strana, b.crcontrol);
    remove_first_task(&b, true);
    return;
  }
  // Chassis 0 means a weapon alone, ordered for a unit that waits outside.
  if (b.crchassis != 0) {
    if (world::odecti_cenu_vozidla(b.crchassis, b.crengine, b.crcontrol, b.base, b.crweapon)) {
      const std::int32_t nfazi = doba_konstrukce(b, b.crchassis, b.crengine, b.crcontrol, b.crweapon);
      b.activity = world::act_factory_construct;
      // No target marks a vehicle order. A weapon order stores the waiting unit here, and
      // production_step tells the two apart by it.
      b.cilcinnosti = nullptr;
      b.faze = 1;
      b.nfazi = nfazi;
      // Used as the mark that the lack of material has been announced; cleared now that the order
      // is paid.
      t.cilxs = 0;
      remove_first_task(&b, false);
      power(b);
      world::events::VELM_event5(world::events::SE_VehicleConstructionStarted, b.cislo, b.crchassis, b.crengine,
                                 b.crcontrol, b.crweapon);
      // Counted when construction starts, so an order placed meanwhile in another factory already
      // meets the limit.
      if (b.strana <= 8) {
        if (b.crcontrol == world::controler_radar) ++world::MikroParams[b.strana].RemoteVehicles;
        if (b.crcontrol == world::controler_computer) ++world::MikroParams[b.strana].Computers;
      }
    } else {
      // Told once per order: cilxs is set right after, so repeated tries stay silent.
      if (t.cilxs == 0) no_material(b, t.patrol || t.dalsi != nullptr ? 20000 : 10000);
      t.cilxs = 1;
      // The order stays in the list while the building waits, so it can be tried again when
      // material arrives.
      start(b, world::act_wait_material, 1, 35);
    }
    return;
  }
  if (world::odecti_cenu_zbrane(b.crweapon, b.base)) {
    const std::int32_t nfazi = weapon_change_time(b, b.crweapon);
    b.activity = world::act_factory_construct;
    // Read before the task is removed below, because the task holds the only link to the waiting
    // unit.
    b.cilcinnosti = t.cilobj;
    b.faze = 1;
    b.nfazi = nfazi;
    world::events::VELM_event5(world::events::SE_VehicleConstructionStarted, b.cislo, 0, 0, 0, b.crweapon);
    remove_first_task(&b, true);
    power(b);
  } else {
    no_material(b, 10000);
    // Unlike a vehicle order, a weapon order that cannot be paid is dropped and not held until
    // material comes.
    remove_first_task(&b, false);
  }
}

// The unit passes its request on: the factory gets a 'j' task that names the unit as its target,
// and the unit waits with the factory as its own target. weapon_wait_step then follows the factory
// through this link. Without a named factory, one is looked up by the weapon, the upper part of
// param2.
void request_weapon_change(TKQUnit& u) {  // 'W'
  const tukol& t = *u.ukol;
  const std::int32_t p1 = t.param1, p2 = t.param2;
  TKQBuilding* f = world::as_building(t.cilobj);
  if (f == nullptr) f = world::Find_factory(u, p2 / 256);
  if (f != nullptr) {
    tukol* j = pridej_dalsi_ukol(f, u.odhrace);
    j->druh = 'j';
    j->param1 = p1;
    j->param2 = p2;
    j->cilobj = &u;
    u.activity = world::act_weapon_change_wait;
    u.cilcinnosti = f;
    u.novacinnost = true;
    u.nfazi = 35;
    u.faze = 1;
  } else {
    world::SetInterfaceHint(u.strana, lang_no_material, 3000, false);
  }
  remove_first_task(&u, false);
}

bool side_researched(std::int32_t tech, std::int32_t side) {
  // Technology 0 stands for "no requirement" and counts as researched; sides outside 0 to 8 have
  // researched nothing else.
  return tech == 0 || (world::techs.in_range(tech) && side >= 0 && side <= 8 && world::techs[tech][side].res);
}

// Whether the laboratory offers the technology's laboratory kind: kind 9
// and the kinds of its two extensions.
bool lab_offers(const TKQBuilding& b, std::int32_t lab) {
  if (lab == lab_basic) return true;
  for (std::uint8_t e : {b.druh1, b.druh2})
    if (e != 0 && world::get_kind(e) == lab) return true;
  return false;
}

void research(TKQBuilding& b) {  // 'i'
  // While the laboratory is being built the task is left in place, to be taken up afterwards.
  if (b.activity == world::act_build) return;
  const std::int32_t t = b.ukol->param1;
  if (!world::deftechs.in_range(t) || b.strana > 8 || !lab_offers(b, world::deftechs[t].lab) ||
      !side_researched(world::deftechs[t].req1, b.strana) || !side_researched(world::deftechs[t].req2, b.strana)) {
    remove_first_task(&b, false);
    return;
  }
  world::ttech& rec = world::techs[t][b.strana];
  b.changed = true;
  b.activity = world::act_research;
  b.novacinnost = true;
  b.research = static_cast<std::uint8_t>(t);
  // Each unit of the technology's time is 50 phases, so a time of 10 gives 500.
  b.nfazi = world::deftechs[t].time * 50;
  // Progress belongs to the side and not to the laboratory, so work begun earlier or elsewhere
  // goes on from where it stood. Zero becomes 1, the first working phase.
  b.faze = rec.progress != 0 ? rec.progress : 1;
  rec.progress = b.faze;
  power(b);
  world::events::VELM_event2(world::events::SE_ResearchStarted, t, b.cislo);
  remove_first_task(&b, false);
}

void upgrade(TKQBuilding& b) {  // 'b'
  const tukol& t = *b.ukol;
  const std::int32_t p1 = t.param1;
  const world::tdefbuilding* def = world::building_def(b.druh);
  // An upgraded_to of -1 means there is nothing to upgrade to; the task is then simply removed.
  if (def != nullptr && def->upgraded_to != -1) {
    // A kind the nation has no building of is no upgrade: the task goes
    // and nothing is paid or changed.
    const std::int32_t new_kind = lab_kind(def->kind) ? p1 : def->upgraded_to;
    // For a laboratory the order's parameter names the kind whose price is charged; for other
    // buildings it is the kind they grow into. Both lookups must succeed before anything is paid.
    const std::int32_t new_type = world::try_find_building(new_kind, b.narod);
    if (new_type == 0 || world::try_find_building(def->upgraded_to, b.narod) == 0) {
      remove_first_task(&b, false);
      return;
    }
    // Left empty: an upgrade is charged in full, while rebuild credits the value of the old
    // building.
    world::TMaterial discount{};
    if (world::odecti_cenu_budovy(new_type, b.base, discount)) {
      world::upgrade_building(&b, p1);
      b.changed = true;
      b.cinparam = 0;
      b.novacinnost = true;
      b.zavazeni = 4;
      // Looked up again, since upgrade_building may have given the building another type.
      const world::tdefbuilding* nd = world::building_def(b.druh);
      b.nfazi = (nd != nullptr ? nd->time : 0) * 20;
      b.faze = 0;
    } else {
      no_material(b, 10000);
    }
  }
  remove_first_task(&b, false);
}

void rebuild(TKQBuilding& b, std::int32_t kind) {  // '2', '3'
  // A kind the nation has no building of: the task goes and nothing changes.
  const std::int32_t new_type = world::try_find_building(kind, b.narod);
  if (new_type == 0) {
    remove_first_task(&b, false);
    return;
  }
  // The building must be empty first. The occupant in slot 1 is sent out, unless he is already
  // leaving, and the task stays, so the next run deals with whoever is first by then.
  if (b.nuvnitr > 0 && b.uvnitr.in_range(1) && b.uvnitr[1] != nullptr) {
    TKQUnit* o = b.uvnitr[1];
    if (first_kind(*o) != 'u') pridej_okamzity_ukol(o, b.odhrace)->druh = 'u';
    return;
  }
  world::TMaterial discount{};
  // What tearing down the old building would yield, at RebuildRatio, is set against the new price.
  world::GetMaterialFromDismantlement(b, discount, world::RebuildRatio);
  // A turret takes a place in the side's limit of computer-controlled vehicles, so that limit is
  // checked before paying.
  if (kind == world::b_turret && !world::Can_construct_next_vehicle(b.strana, world::controler_computer)) {
    limit_hint(b.strana, world::controler_computer);
    remove_first_task(&b, false);
    return;
  }
  if (world::odecti_cenu_budovy(new_type, b.base, discount)) {
    world::Rebuild_building(&b, new_type);
    b.novacinnost = true;
    b.zavazeni = 4;
    const world::tdefbuilding* nd = world::building_def(new_type);
    const std::int64_t time = nd != nullptr ? nd->time : 0;
    // A time of 30 with a build-speed upgrade of 120 gives 30 * 20 * 100 / 120 = 500 phases.
    b.nfazi = clamp32(time * 20 * 100 / percent_upgrade(world::upgr_build_speed, b.strana));
    b.faze = 1;
    // The rebuilt building starts as a bare site; construction_closing raises maxhealth to the
    // full value.
    b.health = 1;
    b.maxhealth = 1;
    power(b);
  } else {
    world::SetInterfaceHint(b.strana, lang_no_material, 3000, false);
    world::view().flash(b, flash_ms);
  }
  remove_first_task(&b, false);
}

void give_to_base(TKQBuilding& b) {  // ']'
  TKQBuilding* target = world::as_building(b.ukol->cilobj);
  const std::int32_t base = b.base;
  // Only the depot that leads its own base may take a building over, and only from another
  // existing base.
  if (target != nullptr && base >= 1 && base <= world::nbases && world::bases[base]->depot == &b &&
      target->base != 0 && target->base != base && world::sepbases && world::can_change_base(*target, base)) {
    const std::int32_t old = target->base;
    target->base = static_cast<std::int16_t>(base);
    // A factory's extensions must follow it, or they would stay with the base it left.
    if (kind_of(*target) == world::b_factory)
      for (TKQBuilding* e : target->exts)
        if (e != nullptr) e->base = static_cast<std::int16_t>(base);
    // Both bases are resolved: one lost the building and the other gained it.
    world::resolve_power(old);
    world::resolve_power(base);
  }
  remove_first_task(&b, false);
}

// ---- Production (23, 24, 30, 60) ---------------------------------------------------

// Cancelled production: a waiting unit is released and the parts' value
// goes back to the base, less for the work done.
void cancel_production(TKQBuilding& b) {
  // Released only if it is still waiting; a unit that has turned to something else must keep that
  // activity.
  if (TKQUnit* w = b.cilcinnosti; w != nullptr && w->activity == world::act_weapon_change_wait) {
    w->activity = world::act_none;
    w->novacinnost = true;
  }
  const double done = b.nfazi > 0 ? double(b.faze) / double(b.nfazi) : 0.0;
  // The share falls evenly from the full value at the start to RecycleRatio at the end. Were the
  // ratio 0.5, a job half done would return 1 - 0.5 * 0.5 = 0.75 of the value.
  const double ratio = 1.0 - (1.0 - world::RecycleRatio) * done;
  world::TMaterial back{};
  if (b.crchassis == 0)
    world::GetMaterialFromRecycle(0, 0, 0, back, ratio, b.crweapon);
  else
    world::GetMaterialFromRecycle(b.crchassis, b.crengine, b.crcontrol, back, ratio, b.crweapon);
  world::AddMaterialToBase(b.base, back);
  // Production is also cancelled when the waiting unit is gone, and then the first task is some
  // other order that must stay.
  if (first_kind(b) == 'x') remove_first_task(&b, true);
  b.cilcinnosti = nullptr;
  b.activity = world::act_none;
  b.faze = 1;
  power(b);
  b.novacinnost = true;
}

// faze and nfazi are kept, so paused_step can resume the work at the same point.
void pause_work(TKQBuilding& b) {
  remove_first_task(&b, true);
  b.activity = world::act_stand_by;
  power(b);
  b.novacinnost = true;
}

// An occupant of the class type at his working phase; his phase restarts
// above the cycle.
template <class Work>
void occupants_work(TKQBuilding& b, std::uint8_t class_type, Work work) {
  for (std::int32_t i = 1; i <= b.nuvnitr && b.uvnitr.in_range(i); ++i) {
    TKQUnit* o = b.uvnitr[i];
    // Occupants of another class type are skipped, and their phases are left as they are.
    if (o == nullptr || world::get_class_type(*o) != class_type) continue;
    if (o->faze > occupant_cycle) o->faze = 0;
    if (o->faze == occupant_work_phase) work(*o);
  }
}

void production_step(TKQBuilding& b) {  // 23 in a factory
  // With an apeman as control, the first quarter needs an apeman in the building: of 400 phases,
  // those below 100 stand still without one.
  const bool ape_work = b.crcontrol == world::controler_apeman && b.faze < b.nfazi / 4;
  TKQHuman* ape = ape_work ? world::GetApemanFrombuilding(b) : nullptr;
  if (!(ape_work && ape == nullptr)) {
    const bool weapon_change = b.cilcinnosti != nullptr;
    occupants_work(b, world::classtype_mechanic, [&](TKQUnit& m) {
      // can_work_plus stops everything, but a lack of power stops only the progress: the
      // mechanic's idle time is still reset.
      if (!world::can_work_plus(b)) return;
      if (world::powered(b.base)) vyhodnot_konstrukci(m, b, weapon_change);
      m.IdleTime = 0;
    });
  }
  // The apeman was looked up while the phase was below the quarter, so this is true only in the
  // step that crosses it. He is used up there, after which the work needs him no longer.
  if (ape != nullptr && b.faze >= b.nfazi / 4) {
    world::view().Zapni_jednotce_spec_zvuk(*ape, world::GameView::ApemanAttack);
    world::Remove_human_from_building(b, *ape);
    ape->placed = false;
    TKQUnit* gone = ape;
    world::destroy_unit(gone, false);
  }
  if (first_kind(b) == '_') {
    pause_work(b);
    return;
  }
  // The order has lost its purpose when the unit has stopped waiting, or when there is neither a
  // chassis nor a unit to arm; it then ends like a cancelled one.
  const TKQUnit* w = b.cilcinnosti;
  if (first_kind(b) == 'x' || (w != nullptr && w->activity != world::act_weapon_change_wait) ||
      (w == nullptr && b.crchassis == 0))
    cancel_production(b);
}

void extension_step(TKQBuilding& b) {  // 23 in another building
  // An extension shows the activity only as long as the factory it belongs to, held in exts[1], is
  // constructing.
  const TKQBuilding* owner = b.exts[1];
  if (owner != nullptr && owner->activity == world::act_factory_construct) return;
  b.activity = world::act_none;
  b.novacinnost = true;
  power(b);
}

void production_closing(TKQBuilding& b) {
  if (b.crchassis != 0) {
    // The finished vehicle exists only as the cr numbers for now; vehicle_waiting_step creates it
    // when the exit allows.
    start(b, world::act_factory_inside, 1, 105);
    power(b);
    world::view().flash(b, flash_ms);
  } else {
    // Taken before the link is cleared, since the unit is still needed below. It is released from
    // waiting before its weapon is changed.
    TKQUnit* w = b.cilcinnosti;
    b.cilcinnosti = nullptr;
    start(b, world::act_none, 0, b.nfazi);
    b.zavazeni = 4;
    power(b);
    if (w != nullptr) {
      w->activity = world::act_none;
      w->faze = 0;
      w->novacinnost = true;
      world::ChangeWeapon(w, b.crweapon, false);
      if (w->strana == world::ktery_hrac && b.crweapon >= 1) world::Weapon_Hint(b.crweapon);
      world::events::VELM_event2(world::events::SE_WeaponPlaced, w->cislo, b.cislo);
    }
  }
  end_occupant_work(b);
}

void vehicle_waiting_step(TKQBuilding& b) {  // 24
  if (b.faze == b.nfazi - 2) world::view_blackouts();
  // The phase stops one short of the end, at 104 of 105, so the activity cannot run out while the
  // exit is blocked.
  if (b.faze < b.nfazi - 1) ++b.faze;
  // The exit is tried on every tenth tick; success moves the phase to its end and lets the
  // activity close.
  if (tick % 10 == 0 && zkus_vyjet_z_budovy(b)) {
    b.faze = b.nfazi;
    world::view_blackouts();
  }
}

void paused_step(TKQBuilding& b) {  // 30
  const std::int32_t k = kind_of(b);
  const char first = first_kind(b);
  if (factory_kind(k)) {
    // A second '_' undoes the pause; the phase was not touched, so construction goes on where it
    // stopped.
    if (first == '_') {
      remove_first_task(&b, true);
      b.activity = world::act_factory_construct;
      b.novacinnost = true;
      power(b);
    } else if (first == 'x') {
      cancel_production(b);
    }
  } else if (lab_kind(k) || k == kind_lab_like) {
    const std::int32_t t = b.research;
    if (first == '_') {
      remove_first_task(&b, true);
      b.activity = world::act_research;
      b.novacinnost = true;
      power(b);
    } else if (b.faze >= b.nfazi || first == 'x') {
      // Only a real cancel removes the task and sends an event. If the phase is complete, another
      // laboratory may have finished the technology, and this one just goes idle.
      if (b.faze < b.nfazi) {
        remove_first_task(&b, true);
        if (t != 0)
          world::events::VELM_event2(world::events::SE_ResearchCancel, t, b.cislo);
        else
          world::events::VELM_event2(
              world::events::SE_SpecResearchCancel, b.cislo,
              b.nfazi > 0 ? static_cast<std::int32_t>(std::nearbyint(b.faze * 100.0 / b.nfazi)) : 0);
      }
      b.activity = world::act_none;
      b.faze = 1;
      power(b);
    } else if (t != 0 && world::techs.in_range(t) && b.strana <= 8) {
      // Follows the side's shared progress, so a paused laboratory sees work done by others.
      b.faze = world::techs[t][b.strana].progress;
    }
  } else if (k == kind_oil_plant && first == '_') {
    remove_first_task(&b, true);
    // Resumes only with oil in stock; otherwise no_material_step waits for some and restarts the
    // plant.
    b.activity = pool_oil(b.base) > 0 ? world::act_make_power : world::act_no_material;
    b.novacinnost = true;
    power(b);
  }
}

void waiting_material_step(TKQBuilding& b) {  // 60
  ++b.faze;
  if (first_kind(b) == 'x') {
    // Cancelling here empties the whole list, not just the order that lacks material.
    destroy_unit_tasks(&b);
    start(b, world::act_none, 1, b.nfazi);
    world::info_zmeneno_test(&b, true);
  }
}

// ---- Research (26) -----------------------------------------------------------------

void research_step(TKQBuilding& b) {
  const std::int32_t t = b.research;
  // Research without a valid technology number is the special kind: its progress lives in this
  // building alone and is not shared.
  const bool with_tech = t != 0 && world::techs.in_range(t) && b.strana <= 8;
  if (with_tech) {
    const world::ttech& rec = world::techs[t][b.strana];
    // Another laboratory of the side may have moved the work on, or finished it, since the last
    // step; a finished technology takes this one straight to its end.
    b.faze = rec.res ? b.nfazi : rec.progress;
  }
  // Only technologies of the basic laboratory go on without power; special research always needs
  // it.
  const bool needs_power = !(with_tech && world::deftechs[t].lab == lab_basic);
  occupants_work(b, world::classtype_scientist, [&](TKQUnit& s) {
    if (!world::can_work_plus(b)) return;
    if (!needs_power || world::powered(b.base)) vyhodnot_vyzkum(s, b);
    s.IdleTime = 0;
  });
  if (with_tech) {
    // The phase is kept at 1 or more and written back after the scientists have worked, so that
    // the side's other laboratories continue from it.
    if (b.faze < 1) b.faze = 1;
    world::techs[t][b.strana].progress = b.faze;
  }
  const char first = first_kind(b);
  if (first == '_') {
    pause_work(b);
  } else if (first == 'x') {
    remove_first_task(&b, true);
    b.activity = world::act_none;
    if (t != 0) {
      world::events::VELM_event2(world::events::SE_ResearchCancel, t, b.cislo);
    } else {
      // Percentage done, rounded; in the default rounding mode a half goes to the even number, so
      // phase 50 of 400 is 12.5 and is reported as 12.
      const std::int32_t pct = b.nfazi > 0 ? static_cast<std::int32_t>(std::nearbyint(b.faze * 100.0 / b.nfazi)) : 0;
      world::events::VELM_event2(world::events::SE_SpecResearchCancel, b.cislo, pct);
    }
    b.faze = 1;
    power(b);
  }
}

// The side learns the technology the laboratory finished.
void technology_invented(TKQBuilding& b, std::int32_t t) {
  const std::int32_t side = b.strana;
  world::ttech& rec = world::techs[t][side];
  // Set before the follow-up calls, so that whatever they refresh already finds the technology
  // researched.
  rec.res = true;
  rec.def = false;
  if (t >= world::tech_Tech1 && t <= world::tech_Bio3) process_tech_upgrade(t, side);
  if (t == world::tech_StimDrugs) world::Update_units_parameters(true, true, true, side);
  if (t == world::tech_VevDet) Look_for_veverovo(side);
  if (t == world::tech_Artifact) world::events::VELM_event1(world::events::SE_ArtifactResearchComplete, b.cislo);
  world::events::VELM_event2(world::events::SE_ResearchComplete, t, b.cislo);
  world::SetInterfaceHint(side, lang_research_complete, 1500, false);
  LogDebriefingEvent(ev_technology_invented, side, 0);
  world::view().flash(b, flash_ms);
  // The interface is refreshed only when the change concerns the local player: his own side, one
  // that shares his fog, or no player side at all.
  if (world::ktery_hrac == 0 || side == world::ktery_hrac || world::side_fog[side] == world::ktery_fog) {
    world::info_zmeneno = true;
    world::ikony_zmeneny = true;
  }
}

void research_closing(TKQBuilding& b) {
  const std::int32_t t = b.research;
  if (t != 0 && world::techs.in_range(t) && b.strana <= 8) {
    // Another laboratory may have completed it first; then nothing is announced twice, but this
    // one still stops and frees its workers.
    if (!world::techs[t][b.strana].res) technology_invented(b, t);
    start(b, world::act_none, 0, b.nfazi);
    world::jednotky_zmeneny = true;
    power(b);
    end_occupant_work(b);
  } else {
    world::events::VELM_event1(world::events::SE_SpecResearchComplete, b.cislo);
    b.cilcinnosti = nullptr;
    b.activity = world::act_none;
    power(b);
  }
}

// ---- Mines and power (27, 28, 49) --------------------------------------------------

void mining_step(TKQBuilding& b) {
  ++b.faze;
  if (b.faze < b.nfazi) return;
  // The cycle restarts at 1, so a mine with nfazi 100 yields one unit every 99 steps.
  b.faze = 1;
  if (b.base != 0) {
    add_to_stock(b.base, kind_of(b) == world::b_oil_mine ? world::mat_oil : world::mat_dodireza, 1);
  } else {
    // Without a base there is no stock to fill; no_material_step starts the mine again once it
    // belongs to one.
    b.activity = world::act_no_material;
    b.novacinnost = true;
  }
}

void power_plant_step(TKQBuilding& b) {
  ++b.faze;
  if (b.faze >= b.nfazi) b.faze = 1;
  if (first_kind(b) == '_') {
    pause_work(b);
    return;
  }
  // Oil is burnt once per cycle, at phase 2. A plant started at phase 1 reaches it in its first
  // step, so it pays before it runs.
  if (kind_of(b) == kind_oil_plant && b.faze == 2) {
    if (pool_oil(b.base) > 0) {
      add_to_stock(b.base, world::mat_oil, -1);
    } else {
      b.activity = world::act_no_material;
      // Back to 1, so that after the restart the next step comes to phase 2 and takes its oil.
      b.faze = 1;
      power(b);
    }
  }
}

void no_material_step(TKQBuilding& b) {
  const std::int32_t k = kind_of(b);
  if (k == kind_oil_plant) {
    if (first_kind(b) == '_') {
      pause_work(b);
    } else if (b.base != 0 && pool_oil(b.base) > 0) {
      b.activity = world::act_make_power;
      power(b);
    }
  } else if (mine_kind(k) && b.base != 0) {
    // A mine stops only for want of a base, so having one is enough to start again.
    start(b, world::act_mine, 1, b.nfazi);
  }
}

// ---- Idle building (0) and construction (18) ---------------------------------------

bool training_kind(const TKQBuilding& b) {
  switch (kind_of(b)) {
    case world::b_armoury: case world::b_barracks: case world::b_breastwork: case world::b_fort: return true;
    // A bunker trains its occupants only while its base is not without power.
    case world::b_bunker: return !world::zeropower(b.base);
    default: return false;
  }
}

void idle_building_step(TKQBuilding& b) {
  b.zavazeni = 4;
  if (mine_kind(kind_of(b))) {
    // A mine does not stay idle; it goes over to mining at its own running rate.
    b.activity = world::act_mine;
    b.faze = 1;
    b.nfazi = world::get_building_running_rate(b);
  } else if (training_kind(b)) {
    for (std::int32_t i = 1; i <= b.nuvnitr && b.uvnitr.in_range(i); ++i) {
      TKQUnit* o = b.uvnitr[i];
      // Adding the unit's number spreads the training over 25 phases: number 3 trains at phase 22,
      // number 4 at 21.
      if (o != nullptr && o->Typ() == world::typ_human && o->activity == world::act_none &&
          (o->faze + o->cislo) % 25 == 0)
        vyhodnot_trenink(*o, b);
    }
  }
  ++b.faze;
}

void construction_step(TKQBuilding& b) {
  // Without a builder, or once the phase is complete, the site stands still.
  if (b.faze >= b.nfazi || b.zednik == nullptr) return;
  TKQUnit& z = *b.zednik;
  if (z.faze > occupant_cycle) z.faze = 0;
  // The builder contributes once in each round of his own phase, which wraps above 24.
  if (z.faze == 1) vyhodnot_pomstav(z, &b);
}

// A power plant or mine starts working after its construction, or stops
// when too damaged.
void start_running(TKQBuilding& b, std::int32_t activity) {
  const std::int32_t rate = world::get_building_running_rate(b);
  if (b.health <= world::hranice_umirani) {
    start(b, world::act_suspend, 1, rate);
    // Keeps the activity the building was meant to have while it is suspended.
    b.suspend = static_cast<std::uint8_t>(activity);
  } else {
    start(b, activity, 1, rate);
  }
}

void construction_closing(TKQBuilding& b) {
  b.maxhealth = world::full_health;
  if (TKQUnit* z = b.zednik; z != nullptr) {
    // The builder is taken in as an occupant, so the 'u' given below leads him out through an
    // entrance like anyone else.
    if (b.nuvnitr < b.uvnitr.size()) {
      b.uvnitr[++b.nuvnitr] = z;
      if (TKQHuman* h = world::as_human(z)) {
        h->jeuvnitr = &b;
        hide_inside(*h);
      }
    }
    pridej_okamzity_ukol(z, z->odhrace)->druh = 'u';
    b.zednik = nullptr;
  }
  start(b, world::act_none, 0, b.nfazi);
  replace_building(b);
  hitpointy_zmeneny = true;
  world::view().flash(b, flash_ms);
  const std::int32_t k = kind_of(b);
  // The finished site is only a placeholder: behemoth_step replaces it with the vehicle, so
  // nothing below applies to it.
  if (k == world::b_behemoth) {
    b.activity = world::act_behemoth_done;
    return;
  }
  // For these two kinds cinparam holds the weapon chosen for them; values up to 1 mean none is
  // mounted here.
  if ((k == world::b_bunker || k == world::b_turret) && b.cinparam > 1) world::ChangeWeapon(&b, b.cinparam, false);
  if (factory_kind(k) || world::is_extension_kind(k)) world::update_extensions(b.strana);
  if (k == world::b_depot && b.health > world::hranice_umirani) world::zarad_agresivne_budovy(b.base);
  if (k == world::b_warehouse) {
    // Buildings without a base may now find one, so base 0, which holds them, has its power
    // resolved too.
    world::zarad_volne_budovy();
    world::resolve_power(0);
  }
  // These come after the idle start above and replace it, so plants and mines begin to run at
  // once.
  if (plant_kind(k)) start_running(b, world::act_make_power);
  if (mine_kind(k)) start_running(b, world::act_mine);
  if (b.base != 0) {
    power(b);
    const world::tdefbuilding* def = world::building_def(b.druh);
    // An upgraded_from of -1 marks a kind that is built from nothing; any other value makes this
    // the end of an upgrade, with its own text and event.
    const bool fresh = def == nullptr || def->upgraded_from == -1;
    world::SetInterfaceHint(b.strana, fresh ? lang_building_built : lang_upgrade_built, 1500, false);
    world::events::VELM_event1(fresh ? world::events::SE_BuildingComplete : world::events::SE_UpgradeComplete, b.cislo);
    world::jednotky_zmeneny = true;
  }
}

// ---- Recycling (51, 52) and the behemoth (53) --------------------------------------

// The driver of a vehicle that drove into a recycler gets out: into the
// recycler when it has room, else onto the map.
void driver_out(TKQVehicle& v, TKQBuilding& r) {
  TKQHuman* d = world::as_human(v.driver);
  if (d == nullptr) return;
  const world::tdefbuilding* def = world::building_def(r.druh);
  const std::int32_t room = def != nullptr ? def->humans : 0;
  // Both the type's number of humans and the size of the table limit the room.
  if (r.nuvnitr < room && r.nuvnitr < r.uvnitr.size()) {
    // The driver is unlinked from the vehicle before he joins the recycler, so he does not belong
    // to both.
    v.driver = nullptr;
    r.uvnitr[++r.nuvnitr] = d;
    d->jeuvnitr = &r;
    hide_inside(*d);
    d->xs = r.xs;
    d->ys = r.ys;
    world::update_human_parameters(*d);
    // Without its driver the vehicle may see otherwise.
    if (v.placed) rozhledni_se_correctly(&v, 0);
    world::update_vehicle_parameters(v);
    if (v.placed) rozhledni_se_correctly(&v, 1);
    replace_building(r);
  } else {
    Vystup_z_vozidla(&v);
  }
}

void drive_in_step(TKQUnit& u) {  // 51
  TKQBuilding* r = world::as_building(u.cilcinnosti);
  TKQVehicle* v = world::as_vehicle(&u);
  if (r == nullptr || v == nullptr) {
    u.activity = world::act_none;
    return;
  }
  // With nfazi 20 the phase climbs to 18, the next step hands the vehicle over at 19, and the test
  // below keeps that from happening twice.
  if (u.faze < u.nfazi - 2) {
    ++u.faze;
    return;
  }
  if (u.faze == u.nfazi - 1) return;
  ++u.faze;
  // The driver must get out before the vehicle is taken off the map, or he would vanish with it.
  driver_out(*v, *r);
  start(*r, world::act_recycle, 0, world::RecycleDelay);
  r->cilcinnosti = v;
  if (u.placed) remove_unit(&u, 1);
  hide_inside(u);
  // Off the map the vehicle only waits: work_activity_closing restarts this activity until
  // recycle_closing destroys it.
  start(u, world::act_unplaced, 1, 20);
  u.xs = u.e_hx;
  u.ys = u.e_hy;
  world::view_blackouts();
}

void recycle_closing(TKQBuilding& r) {  // 52
  TKQUnit* unit = r.cilcinnosti;
  r.cilcinnosti = nullptr;
  start(r, world::act_none, 0, r.nfazi);
  r.zavazeni = 4;
  TKQVehicle* v = world::as_vehicle(unit);
  // The vehicle may be gone by now; the recycler is already idle again and nothing is paid back.
  if (v == nullptr) return;
  world::TMaterial back{};
  world::GetMaterialFromRecycle(v->podvozek, v->motor, v->controler, back, world::RecycleRatio, v->zbran);
  // A combustion engine returns oil for the fuel left and not for its price: fuel 10002 gives 3.
  // If the parts had yielded 5, the total in element 0 changes by 3 - 5 = -2, so it must be
  // corrected before the oil entry is overwritten.
  if (v->motor == world::motor_spalovaci) {
    back[0] += v->fuel / 3334 - back[world::mat_oil];
    back[world::mat_oil] = v->fuel / 3334;
  }
  world::AddMaterialToBase(r.base, back);
  v->placed = false;
  // The event reads the vehicle's data, so it is sent before the vehicle is destroyed.
  world::events::VELM_eventArray(world::events::SE_VehicleRecycled,
                                 {r.cislo, v->cislo, v->zbran, v->motor, v->controler, v->podvozek, v->smer, v->ys,
                                  v->xs, v->narod, v->strana});
  world::destroy_unit(unit, false);
}

void behemoth_step(TKQBuilding& site) {  // 53
  // Copied first, because the site no longer exists when the vehicle is created.
  const std::int32_t x = site.xs, y = site.ys, side = site.strana;
  const std::uint8_t facing = site.smer;
  // The site goes now, inside its own step, to make room.
  world::NoDestroyUnit = 0;
  TKQUnit* gone = &site;
  world::destroy_unit(gone, false);
  TKQVehicle* b = world::CreateBehemoth(x, y, facing, side);
  if (b == nullptr) return;
  world::events::VELM_event1(world::events::SE_BehemothConstructed, b->cislo);
  start(*b, world::act_behemoth_start, 1, 35);
}

// ---- Waiting for a weapon change (37) ----------------------------------------------

void weapon_wait_step(TKQUnit& u) {
  TKQBuilding* f = world::as_building(u.cilcinnosti);
  if (first_kind(u) == 'x') {
    // Withdraws the order if it still stands in the factory's list. If the work has begun,
    // production_step sees that the unit no longer waits and cancels it.
    if (f != nullptr) Remove_unit_task(f, &u, 'j');
    u.activity = world::act_none;
    remove_first_task(&u, false);
    return;
  }
  if (f != nullptr && f->activity == world::act_factory_construct && f->cilcinnosti == &u) {
    // The unit mirrors the factory's phase, so its own progress shows that of its weapon.
    u.faze = f->faze;
    u.nfazi = f->nfazi;
  } else if (f == nullptr || (f->activity != world::act_stand_by && !Unit_have_task(f, &u, 'j'))) {
    // The wait ends when the factory is gone or no longer has the order. A paused factory is
    // excepted, because its 'j' task was removed when the work began.
    u.activity = world::act_none;
  }
}

WorkStep building_step(TKQBuilding& b) {
  const std::int32_t k = kind_of(b);
  switch (b.activity) {
    case world::act_none: idle_building_step(b); return WorkStep::done;
    case world::act_build: construction_step(b); return WorkStep::done;
    case world::act_factory_construct:
      if (factory_kind(k))
        production_step(b);
      else
        extension_step(b);
      return WorkStep::done;
    case world::act_factory_inside: vehicle_waiting_step(b); return WorkStep::done;
    case world::act_research: research_step(b); return WorkStep::done;
    case world::act_mine: mining_step(b); return WorkStep::done;
    case world::act_make_power: power_plant_step(b); return WorkStep::done;
    case world::act_stand_by: paused_step(b); return WorkStep::done;
    case world::act_no_material: no_material_step(b); return WorkStep::done;
    case world::act_recycle:
      occupants_work(b, world::classtype_mechanic, [&](TKQUnit& m) { vyhodnot_konstrukci(m, b, true); });
      return WorkStep::done;
    // The building was destroyed in the step, so the caller is told to skip the rest.
    case world::act_behemoth_done: behemoth_step(b); return WorkStep::rest_skipped;
    case world::act_eon:
      if (!world::stop_action) ++b.faze;
      return WorkStep::done;
    case world::act_wait_material: waiting_material_step(b); return WorkStep::done;
    default: return WorkStep::other;
  }
}

}  // namespace

void production_task(TKQUnit& unit) {
  if (unit.ukol == nullptr) return;
  const char kind = unit.ukol->druh;
  // Handled first because any unit may ask for a weapon; the other orders are for buildings only.
  if (kind == 'W') {
    request_weapon_change(unit);
    return;
  }
  TKQBuilding* b = world::as_building(&unit);
  if (b == nullptr) return;
  switch (kind) {
    case 'j': produce(*b); return;
    case 'i': research(*b); return;
    case 'b': upgrade(*b); return;
    case '2': rebuild(*b, world::b_bunker); return;
    case '3': rebuild(*b, world::b_turret); return;
    case ']': give_to_base(*b); return;
    // Letters not known here are left in the list untouched.
    default: return;
  }
}

std::int32_t doba_konstrukce(const TKQBuilding& factory, std::int32_t chassis, std::int32_t engine,
                             std::int32_t control, std::int32_t weapon) {
  std::int64_t w = weapon_time(weapon);
  // Only these two weapons have their time scaled by the weapon upgrade.
  if (weapon == 8 || weapon == 48) w = w * percent_upgrade(upgr_weapon_time, factory.strana) / 100;
  std::int64_t t = w + part_time(world::defvehicles.chassis, chassis) + part_time(world::defvehicles.engines, engine) +
                   part_time(world::defvehicles.controls, control);
  // Part times adding up to 20 in a workshop, with a speed upgrade of 150: 20 * 30 = 600, 600 *
  // 100 / 150 = 400, plus 1 = 401 phases.
  t *= factory_multiplier(factory);
  t = t * 100 / percent_upgrade(upgr_construct_speed, factory.strana);
  return clamp32(t + 1);
}

WorkStep work_activity_step(TKQUnit& unit) {
  if (TKQBuilding* b = world::as_building(&unit)) {
    const WorkStep s = building_step(*b);
    // An activity the building steps do not know falls through to those shared with other units.
    if (s != WorkStep::other) return s;
  }
  switch (unit.activity) {
    case world::act_suspend:
      // Gives std::clamp a valid range from 1 to at least 1; the phase stays below nfazi, so a
      // suspension does not end by itself.
      if (unit.nfazi < 2) unit.nfazi = 2;
      unit.faze = std::clamp(unit.faze, 1, unit.nfazi - 1);
      return WorkStep::done;
    case world::act_on_hold:
      if (unit.faze == 0) {
        unit.faze = 1;
      } else if (++unit.faze >= unit.nfazi) {
        unit.faze = 1;
      }
      if (TKQBuilding* b = world::as_building(&unit); b != nullptr && first_kind(unit) == '_') pause_work(*b);
      return WorkStep::done;
    case world::act_weapon_change_wait: weapon_wait_step(unit); return WorkStep::done;
    case world::act_drive_in_recycler:
      if (unit.Typ() != world::typ_vehicle) return WorkStep::other;
      drive_in_step(unit);
      // drive_in_step counts the phase itself and may take the unit off the map, so the usual rest
      // of the step is left out.
      return WorkStep::rest_skipped;
    case world::act_hold_phase:
      // Here the phase may reach nfazi but is not moved on; the inner maximum keeps the bounds in
      // order when nfazi is 0.
      unit.faze = std::clamp(unit.faze, 1, std::max(1, unit.nfazi));
      return WorkStep::done;
    default: return WorkStep::other;
  }
}

WorkStep work_activity_closing(TKQUnit& unit) {
  if (TKQBuilding* b = world::as_building(&unit)) {
    switch (b->activity) {
      case world::act_build: construction_closing(*b); return WorkStep::done;
      case world::act_factory_construct:
        // An extension has no product of its own; extension_step ends its activity when the
        // factory stops.
        if (!factory_kind(kind_of(*b))) return WorkStep::other;
        production_closing(*b);
        return WorkStep::done;
      case world::act_factory_inside:
        // The vehicle has driven out, so the factory is idle and ready for its next order.
        start(*b, world::act_none, 0, b->nfazi);
        b->zavazeni = 4;
        return WorkStep::done;
      case world::act_research: research_closing(*b); return WorkStep::done;
      case world::act_recycle: recycle_closing(*b); return WorkStep::done;
      case world::act_eon:
        replace_building(*b);
        b->activity = world::act_none;
        return WorkStep::done;
      default: break;
    }
  }
  if (unit.activity == world::act_unplaced) {
    // Starts over each time it runs out, so the unit stays off the map until something else
    // changes its activity.
    start(unit, world::act_unplaced, 1, 20);
    return WorkStep::done;
  }
  return WorkStep::other;
}

}  // namespace simulation
