/*
 * Runs one simulation tick for the units on the map. zpracuj_cinnosti first rebuilds the per-side
 * summary in MikroParams, then handles arriving crates, then steps each placed unit (upkeep, end
 * of the old activity, choice of a task, progress of the activity), and fires weapons in a second
 * pass. The summary has to come first, because the crate code and the double-laser check read it.
 * While a unit is being stepped, NoDestroyUnit and WillBeDestroyed hold back its destruction until
 * end_step. Player orders are drained separately by zpracuj_nove_prikazy.
 */
#include "simulation/umikro_activity.h"

#include <algorithm>

#include "foundation/plang.h"
#include "simulation/gameengine.h"
#include "simulation/uai_calls.h"
#include "simulation/umikro_activity_steps.h"
#include "simulation/umikroai_reactions.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds_attacks.h"
#include "simulation/uwounds_shots_cycles.h"
#include "world/u_fogobj.h"
#include "world/u_msg.h"
#include "world/u_unitgrid.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/uinfo.h"
#include "world/ulasers.h"
#include "world/umikroactions_place.h"
#include "world/umikrodata_grass.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/uupgrades.h"
#include "world/uview.h"

namespace simulation {

using namespace world;

// Number of the unit the next pass starts with. It is kept between ticks and replaced only when a
// pass leaves a request in new_first_unit, where 0 means no request.
std::int32_t first_unit = 1;
std::int32_t new_first_unit = 0;
// True when this tick's summary met at least one double laser; it spares the other units the beam
// test in weapons_of.
bool GlobalParams = false;
std::int32_t time_temp = 0, time_search = 0, time_searchinit = 0;

namespace {

inline constexpr std::int32_t kind_computer_building = 33;

bool is_spec_class(std::int32_t c) { return c == class_sniper || c == class_mortar || c == class_bazooker; }

// A unit with its class read once: the typed pointer of its class, the
// others nullptr.
struct Typed {
  // At most one of h, v and b is set, so callers test the pointer instead of casting again. For a
  // plain unit, such as a crate, all three stay nullptr.
  explicit Typed(TKQUnit& u) : cls(u.FTyp) {  // FTyp holds GetType from construction on
    if (cls == typ_human) h = static_cast<TKQHuman*>(&u);
    else if (cls == typ_vehicle) v = static_cast<TKQVehicle*>(&u);
    else if (cls == typ_building) b = static_cast<TKQBuilding*>(&u);
  }
  std::uint8_t cls;
  TKQHuman* h = nullptr;
  TKQVehicle* v = nullptr;
  TKQBuilding* b = nullptr;
};

// The first task's kind, 0 without a task.
char first_task_kind(const TKQUnit& u) { return u.ukol != nullptr ? u.ukol->druh : 0; }

// The base weapon of a vehicle or building, -1 for other units.
std::int32_t armed_base_weapon(const Typed& t) {
  if (t.v != nullptr) return base_weapon_of(t.v->zbran);
  if (t.b != nullptr) return base_weapon_of(t.b->zbran);
  return -1;
}

// Starts fetching the part of the unit numbered n that the loops over the
// table read: the common fields (the first 448 bytes of the record; the
// next line holds drawing state) and the first fields of its class.
void prefetch_unit(std::int32_t n) {
  // Numbers outside the table are ignored, so loops may ask for a unit past their end.
  if (n < 1 || n > njednotek) return;
  if (const TKQUnit* u = jednotky[n]) {
    const char* p = reinterpret_cast<const char*>(u);
    for (int line = 0; line < 7; ++line) __builtin_prefetch(p + 64 * line);
    __builtin_prefetch(p + kClassHeadLine);
  }
}

// A unit without a task gives kind 0, which must match no set.
bool one_of(char k, std::string_view set) { return k != 0 && set.find(k) != std::string_view::npos; }
// Tasks an unready unit still carries out, and a remote vehicle keeps.
constexpr std::string_view kinds_without_readiness = "DKUdmu";

// Both ends count: an arrival due this very tick is still inside the window.
bool in_window(std::int32_t when) { return when >= tick && when <= tick + Prediction_Duration; }

void trample(TKQUnit* u) {
  slapni_na_travu(u, u->xs, u->ys, u->smer);
}

void count_control(TMikroItem& m, std::int32_t control) {
  if (control == controler_radar) ++m.RemoteVehicles;
  else if (control == controler_computer) ++m.Computers;
}

// Only the selection value 1 counts; the side can end up with both flags set when its selected
// units differ in mode.
void note_selection(TMikroItem& m, const TKQUnit& u) {
  if (u.selected != 1) return;
  if (u.freemode) m.SelectedFree = true;
  else m.SelectedHold = true;
}

// ---- Crates --------------------------------------------------------------------------

bool local_crate_sight() {
  return side_has_tech(ktery_hrac, tech_MatDet) && MikroParams[ktery_hrac].OptoLab;
}
bool local_crate_prediction() {
  return side_has_tech(ktery_hrac, tech_MatPred) && MikroParams[ktery_hrac].CompLab;
}
// The fog side is checked first because it indexes a table whose last side is 8.
bool seen_locally(const TKQUnit& u) { return ktery_fog <= 8 && u.kdokolikvidi[ktery_fog] > 0; }

// Works on listed crates whose arrival tick, stav2, lies within the prediction window. A first
// pass places them and decides whether the local player gets the effect; a second announces those
// landing this tick.
void crates_of_the_list() {
  TMikroItem& local = MikroParams[ktery_hrac];
  for (tjednabedna* b = seznam_beden; b != nullptr;) {
    tjednabedna* const next = b->next;  // a crate that cannot land leaves the list
    TKQUnit* c = b->obj;
    b = next;
    if (c == nullptr || c->stav2 < 0 || !in_window(c->stav2)) continue;
    if (c->stav2 - tick <= Materialization_Delay) {
      if (local_crate_sight() || seen_locally(*c) || druh_fogu != 0) local.CrateEffect = true;
      // A crate gets its place ahead of its arrival tick. One that finds no free place is
      // destroyed at once, which is why the list pointer was moved on beforehand.
      if (!c->placed && !Place_crate(c, Materialization_Dispersal)) {
        destroy_unit(c);
        continue;
      }
      if (c->placed) {
        trample(c);
        if (c->stav2 - tick == Materialization_Delay) world::view().vybuch_materializace(c->xs, c->ys, local.CrateEffect);
      }
    }
    if (local_crate_prediction()) {
      local.CrateEffect = true;
      // Equality makes the sound play once, 5 ticks after the crate enters the prediction window.
      if (tick + Prediction_Duration == c->stav2 + 5) world::view().prediction_sound(*c);
    }
  }
  // Without the effect the local player has no means of noticing a crate, so no remark or log
  // entry is made.
  if (!local.CrateEffect) return;
  for (tjednabedna* b = seznam_beden; b != nullptr; b = b->next) {
    TKQUnit* c = b->obj;
    if (c == nullptr || c->stav2 != tick) continue;
    if (TKQUnit* h = Get_nearest_human_in_sight(c->xs, c->ys, ktery_hrac))
      exclamation(*h, "at_discovery", "ex_crate", false);
    DialogLog(nullptr, foundation::LangGetString(381), lt_Discovery, c->ys, c->xs, la_CenterOnPlace);
    if (local_crate_sight() && druh_fogu == 0 && !seen_locally(*c)) fogobj_zviditelni_bednu_do_fogu(*c);
  }
}

// Handles unplaced units of the plain type that sit in the unit table. Unlike the listed crates
// they are placed only on the arrival tick itself, and a failed placing does not destroy them.
void crates_of_the_table() {
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    if (n + 4 <= njednotek) __builtin_prefetch(jednotky[n + 4]);
    TKQUnit* u = jednotky[n];
    if (u == nullptr || u->placed || u->Typ() != typ_unit || !in_window(u->stav2)) continue;
    if (u->stav2 == tick && Place_crate(u, Materialization_Dispersal) && u->placed) {
      trample(u);
      SetSortNumber(u);
    }
    if (local_crate_prediction()) MikroParams[ktery_hrac].CrateEffect = true;
    if (u->stav2 - tick == Materialization_Delay) world::view().vybuch_materializace(u->xs, u->ys, true);
  }
}

// ---- Weapons -----------------------------------------------------------------------------

std::uint8_t double_laser_recharge() {
  // The clamp comes before the narrowing to a byte: an aiming time of 300 gives 255, where a bare
  // cast would wrap to 44.
  const std::int32_t t = defvehicles.weapons[double_laser_recharge_weapon].attack.aiming_time;
  return std::uint8_t(std::clamp(t, 0, 255));
}

// Looks for a pair of lasers whose beam the unit stands in. Both must be charged and powered,
// otherwise neither fires.
void double_laser_beams(TKQUnit& u) {
  TFindLaserPath r;
  Unit_is_in_DoubleLaser(&u, r);
  if (r.obj1 == nullptr || r.obj2 == nullptr || stop_action) return;
  if (r.obj1->nabijeni != 0 || r.obj2->nabijeni != 0) return;
  if (!UnitPowered(r.obj1) || !UnitPowered(r.obj2)) return;
  for (TKQUnit* l : {r.obj1, r.obj2}) {
    vystreli_na_hex(*l, u.xs, u.ys, typutoku_hlavicka);
    // Setting the charge time on both ends keeps the pair from firing again at the next unit in
    // the beam during the same pass, as long as that time is above 0.
    l->nabijeni = double_laser_recharge();
  }
}

// Chooses or drops the unit's target, then advances the weapon of its class. A behemoth is handled
// wholly by its own routine.
void weapons_of(TKQUnit& u) {
  const Typed t(u);
  if (t.v != nullptr && t.v->typ_vozidla == typvozidla_behemoth) {
    ProcessBehemoth(*t.v, false);
    return;
  }
  if (armed_base_weapon(t) == us_double_laser) {
    // A double laser looks for a target only every 25th tick, shifted by its number to spread the
    // work: unit 7 searches at ticks 18, 43 and so on.
    if (!stop_action && unit_ready_for_fire(u) && u.nabijeni == 0 && (u.cislo + tick) % 25 == 0)
      vyber_cil_utoku(u, true);
    else
      u.AttackTarget = nullptr;
    if (TKQUnit* t = u.AttackTarget; t && jednotka_v_dostrelu(u, *t)) vystreli_na_hex(u, t->xs, t->ys, typutoku_DoubleLaser2);
    // The target lasts for this one shot only, so the general weapon step below finds none.
    u.AttackTarget = nullptr;
  } else if (stop_action || !unit_ready_for_fire(u)) {
    u.AttackTarget = nullptr;
  } else {
    vyber_cil_utoku(u, false);
  }
  // A target taken off the map must not reach the weapon routines.
  if (u.AttackTarget != nullptr && !u.AttackTarget->placed) u.AttackTarget = nullptr;
  if (t.h != nullptr) {
    zpracuj_cinnost_pistole(*t.h);
  } else if (t.v != nullptr) {
    zpracuj_cinnost_zbrane(*t.v);
    if (!stop_action) zpracuj_fuel(*t.v);
  } else if (t.b != nullptr) {
    zpracuj_cinnost_vnitrnich_zbrani(*t.b);
  }
  if (GlobalParams) double_laser_beams(u);
}

// ---- The unit step ---------------------------------------------------------------------------

void selection_step(TKQUnit& u) {
  // Under fog, a selected unit of another side loses its selection once the local side no longer
  // sees it. Player side 0 is exempt.
  if (u.selected != 0 && ktery_hrac != 0 && u.strana != ktery_hrac && druh_fogu == 0 && !seen_locally(u))
    world::view().SetSelected(u, false);
  if (u.selected == 1 && ActiveUnit == nullptr && SelectedUnit == nullptr && unit_can_be_active(u) &&
      unit_ready(u)) {
    // The interface makes it the active unit; the core's mark stands for it
    // where the view leaves it unset.
    world::view().set_active_unit(u);
    if (ActiveUnit == nullptr) ActiveUnit = &u;
  }
}

// Tells whether the idle count starts again. A task other than '[' resets it at once; the
// whereabouts matter only from a count of 11.
bool idle_time_reset(const TKQUnit& u, const Typed& t) {
  if (u.ukol != nullptr && first_task_kind(u) != '[') return true;
  if (u.IdleTime < 11) return false;
  if (const TKQHuman* h = t.h) {
    if (as_vehicle(h->jeuvnitr) != nullptr || h->RemoteCount > 0) return true;
    // In these buildings a human never counts beyond 11, while in others, and in the open, the
    // count runs on towards the idle remark.
    if (const TKQBuilding* in = as_building(h->jeuvnitr)) {
      const std::int32_t k = get_kind(in->druh);
      return k == b_armoury || k == b_barracks || k == b_breastwork || k == b_bunker;
    }
    return false;
  }
  if (const TKQBuilding* b = t.b) {
    const std::int32_t k = get_kind(b->druh);
    // Only workshops, factories and laboratories go on counting as idle buildings.
    return !(k == b_workshop || k == b_factory || (k >= b_lab && k <= b_lab_full));
  }
  return false;
}

void idle_step(TKQUnit& u, const Typed& t) {
  if (idle_time_reset(u, t)) {
    u.IdleTime = 0;
    return;
  }
  ++u.IdleTime;
  TKQHuman* h = t.h;
  if (h == nullptr || u.IdleTime < MaxUnitIdleTime) return;
  // The forced remark, with its log entry, comes once per idle spell and is staggered by unit
  // number: unit 3 gets it 300 ticks after the limit. Before and after that the remark is only
  // offered, unforced.
  const bool forced = u.IdleTime == MaxUnitIdleTime + 100 * u.cislo;
  exclamation(u, "at_others", "ex_idle", forced);
  if (forced)
    DialogLog(&u, foundation::LangGetString(380) + u": " + Get_jmeno(h->jmeno.str()), lt_Idle, 0, 0, la_SelectUnit);
}

void upkeep_step(TKQUnit& u, const Typed& t) {
  if (TKQVehicle* v = t.v) {
    if (v->motor == motor_spalovaci && is_cargo_weapon(v->zbran)) refuel_from_cargo(*v);
    // A hovering vehicle that is no longer ready, and has nothing in progress, starts a settling
    // activity of 20 phases.
    if (v->typ_pohybu == movement_Hover && v->stav2 != 0 && v->activity == act_none && !unit_ready(*v)) {
      v->activity = act_hover_settle;
      v->faze = 0;
      v->nfazi = 20;
      v->novacinnost = true;
    }
  } else if (t.h != nullptr && u.CrateDX == 127 && u.health > 0) {
    --u.health;
  }
}

// Gives a unit its free mode once it has a task, provided its side does not stand its ground by
// default. Units already free, buildings and behemoths are left alone, as are units whose first
// task is 'H'.
void free_mode_step(TKQUnit& u, const Typed& t) {
  if (HoldFreeMode[u.strana] || u.freemode || u.ukol == nullptr || !u.odhrace || t.b != nullptr) return;
  if (first_task_kind(u) == 'H') return;
  if (t.v != nullptr && t.v->typ_vozidla == typvozidla_behemoth) return;
  u.freemode = true;
  if (unit_ready(u)) u.zavazeni = 3;
  if (u.selected != 0) ikony_zmeneny = true;
}

void shooter_memory_step(TKQUnit& u) {
  if (u.kdo_postrelil == 0) return;
  // The range tests must precede the table lookup, since the stored shooter is a number and not a
  // pointer.
  const bool gone = u.kdo_postrelil < 1 || u.kdo_postrelil > maxjednotek || jednotky[u.kdo_postrelil] == nullptr;
  if (gone || tick - u.kdy_postrelil >= shooter_memory) {
    u.kdo_postrelil = 0;
    u.kdy_postrelil = 0;
  }
}

void smoke_step(TKQVehicle& v) {
  if (v.typ_vozidla == typvozidla_zvire) return;
  // Integer division sorts the damage: with a maximum of 1000, health 499 gives 2 and level 4,
  // health 249 gives 4 and level 1. At 199 the ratio is 5 and the level is left as it was. The 1
  // added, with the lower bound, prevents division by zero.
  const std::int32_t r = v.maxhealth / std::max(v.health + 1, 1);
  std::int32_t level = -1;
  if (r <= 1) level = 0;
  else if (r == 2) level = 4;
  else if (r == 3) level = 2;
  else if (r == 4) level = 1;
  if (level >= 0) world::view().change_kour_vozidla(v, level);
  world::view().kour_vozidla(v);
}

// A wild animal of nation 0 reacts to what is round it.
void animal_reaction(TKQUnit& u, const Typed& t) {
  if (u.narod != 0) return;
  if (t.h != nullptr && t.h->povolani == class_apeman && u.strana == 0) return Process_reaction_of_apeman(u);
  if (t.v != nullptr && t.v->podvozek == 31) {  // a mastodon
    // A mastodon with a driver does not act on its own.
    if (t.v->driver == nullptr) Process_reaction_of_mastodont(u);
    return;
  }
  if (Unit_is_tiger(&u)) return Process_reaction_of_tiger(u);
  if (Unit_is_phororhacos(&u)) Process_reaction_of_phororhacos(u);
}

// Off the map, parameters recomputed, back on; the power markers follow.
void replace_remote(TKQVehicle& v) {
  remove_unit(&v, 1);
  update_unit_parameters(v);
  place_unit(&v, 1);
  view_blackouts();
}

// stav3 is -1 while the remote vehicle is under control and counts ticks upward from 1 once
// control is gone. The vehicle is put back on the map only at these two changes, not every tick.
void remote_step(TKQVehicle& v) {
  if (v.controler != controler_radar) return;
  if (Remote_wehicle_can_be_active(v) || v.activity != act_none) {
    if (v.stav3 != -1) {
      replace_remote(v);
      v.stav3 = -1;
    }
    return;
  }
  if (v.stav3 <= 0) {
    replace_remote(v);
    v.stav3 = 1;
    return;
  }
  ++v.stav3;
  // Orders outlive a short loss of control; after remote_orders_keep ticks they are dropped,
  // unless the first one is of a kind that needs no readiness.
  if (v.stav3 > remote_orders_keep && v.ukol != nullptr && !one_of(first_task_kind(v), kinds_without_readiness))
    destroy_unit_tasks(&v);
}

// Starts work only for a unit with no activity. A ready unit gets the full executor, an unready
// one just the kinds that need no readiness.
void task_step(TKQUnit& u, const Typed& t) {
  if (u.activity != act_none) return;
  if (unit_ready_plus(u)) {
    pln_ukol(&u);
    return;
  }
  if (u.ukol != nullptr && one_of(first_task_kind(u), kinds_without_readiness)) {
    pln_ukol_unready(&u, kinds_without_readiness);
    return;
  }
  TKQHuman* h = t.h;
  if (h == nullptr || h->ukol == nullptr) return;
  // Orders given to a human sitting in a vehicle pass to the vehicle; if it already has tasks, his
  // are discarded.
  if (TKQVehicle* v = as_vehicle(h->jeuvnitr)) {
    if (v->ukol != nullptr) destroy_unit_tasks(h);
    else Prenes_ukoly(h, v);
  }
}


// Runs before task_step, so a unit left without an activity here can start its next task in the
// same tick. A value above max_activity is turned into no activity instead of being completed.
void close_activity(TKQUnit& u) {
  if (u.activity > max_activity) {
    u.activity = act_none;
    u.faze = 0;
  }
  if (u.activity <= act_none || u.faze != u.nfazi) return;
  dokonci_cinnost(u);
}

// Brings everything tied to the unit's position up to date after its step: laser and time-lapser
// effects, the people aboard and behemoth components.
void carry_along(TKQUnit& u, const Typed& t, bool moved, bool turned) {
  if (u.activity < 1 || u.activity > 6) {
    if (u.stav2 > 0) ++u.stav2;
  }
  if (moved || turned) {
    if (armed_base_weapon(t) == us_double_laser) Process_DoubleLaser(u);
    if (armed_base_weapon(t) == ru_time_lapser && u.placed) Process_TimeLapser(u);
  }
  TKQVehicle* v = t.v;
  if (v == nullptr) return;
  // The driver is kept apart from the passenger list, so his position needs its own copy.
  if ((v->controler == controler_human || v->controler == controler_desertrider) && v->driver != nullptr) {
    v->driver->xs = v->xs;
    v->driver->ys = v->ys;
  }
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(v->nuvnitr, 16); ++i)
    if (TKQUnit* p = v->uvnitr[i]) {
      p->xs = v->xs;
      p->ys = v->ys;
    }
  if ((moved || turned) && v->typ_vozidla == typvozidla_behemoth) UpdateBehemothComponents(*v);
}

// Ends a unit's step: the destruction asked for meanwhile is carried out.
void end_step(std::int32_t n) {
  // The protection is lifted and the request cleared before destroy_unit is called, so that the
  // call is not taken for another one made during the step. The slot test covers a unit that has
  // already left the table.
  NoDestroyUnit = 0;
  if (WillBeDestroyed != 0 && WillBeDestroyed == n && n >= 1 && n <= maxjednotek && jednotky[n] != nullptr) {
    TKQUnit* u = jednotky[n];
    WillBeDestroyed = 0;
    destroy_unit(u);
  }
  WillBeDestroyed = 0;
}

}  // namespace

// Empties the order queue: the local one in single player, the network one in a match. Without a
// network reader a match processes nothing.
void zpracuj_nove_prikazy() {
  std::string buffer;
  buffer.reserve(kMaxOrderMessage);
  if (!Multiplayer) {
    while (msg_get(buffer, kMaxOrderMessage)) {
      zpracuj_novy_prikaz(buffer);
      buffer.clear();
    }
    return;
  }
  if (MultiGetMsg == nullptr) return;
  while (MultiGetMsg(buffer, kMaxOrderMessage)) {
    if (!buffer.empty()) zpracuj_novy_prikaz(buffer);
    buffer.clear();
  }
}

// Rebuilds the summary of each side from nothing, so values from the last tick never linger. Only
// placed units of sides 0 to 8 count.
void collect_mikro_params() {
  // Bit 14 of the mask loaded with the game options marks the bunker hint as already given;
  // hint_shown limits it to one per pass.
  const bool hint_given = (common_hints & (1u << 14)) != 0;
  bool hint_shown = false;
  for (TMikroItem& m : MikroParams) m = TMikroItem{};
  GlobalParams = false;
  if (njednotek >= 1) (void)jednotky[njednotek];  // the bounds checked once for the pass
  // Raw access skips the table's own index check, so the index must stay within 1 to njednotek.
  TKQUnit* const* const slot = jednotky.v;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    // The lines of the record two numbers ahead that this loop reads: the
    // base's and the first four of its class's data.
    if (n + 2 <= njednotek)
      if (const TKQUnit* ahead = slot[n + 2]) {
        const char* p = reinterpret_cast<const char*>(ahead);
        __builtin_prefetch(p);
        __builtin_prefetch(&ahead->selected);
        for (std::size_t line = 0; line < 4; ++line) __builtin_prefetch(p + kClassHeadLine + 64 * line);
      }
    TKQUnit* u = slot[n];
    if (u == nullptr || !u->placed || u->strana > 8) continue;
    TMikroItem& m = MikroParams[u->strana];
    const Typed t(*u);
    if (TKQHuman* h = t.h) {
      if (is_spec_class(h->povolani)) ++m.SpecProfessions;
      // The class being learned counts while the change is still running, so the total does not
      // wait for it to finish.
      if (h->activity == act_change_class && is_spec_class(h->cimbude)) ++m.SpecProfessions;
      if (h->narod <= 3) m.Nations[h->narod] = true;
      if (h->jeuvnitr == nullptr) note_selection(m, *h);
    } else if (TKQVehicle* v = t.v) {
      count_control(m, v->controler);
      note_selection(m, *v);
    } else if (TKQBuilding* b = t.b; b && unit_ready(*b)) {
      const std::int32_t k = get_kind(b->druh);
      if (k >= b_lab && k <= b_lab_full) {
        // Each laboratory has two extension slots, 0 meaning empty; one building can therefore set
        // two of the flags.
        for (std::uint8_t e : {b->druh1, b->druh2}) {
          if (e == 0) continue;
          switch (get_kind(e)) {
            case 11: m.VevLab = true; break;
            case 12: m.CompLab = true; break;
            case 13: m.BioLab = true; break;
            case 15: m.OptoLab = true; break;
            default: break;
          }
        }
      }
      if (k == b_workshop || k == b_factory) {
        m.Factory = true;
        // A vehicle still in production already counts with the control it will have, before it
        // exists as a unit.
        if ((b->activity == act_factory_construct || b->activity == act_factory_inside) && b->faze != b->nfazi)
          count_control(m, b->crcontrol);
      }
      if (k == kind_computer_building) ++m.Computers;
      if (!hint_given && !hint_shown && b->strana == ktery_hrac && (k == b_bunker || k == b_turret) &&
          b->zbran == 0 && b->activity != act_build && b->activity != act_suspend) {
        hint_shown = true;
        Common_Hint(hint_bunker_weapon);
      }
    }
    if (armed_base_weapon(t) == us_double_laser) {
      // The list starts at index 1. Lasers past max_double_lasers are not stored.
      if (m.DoubleLasersCount < max_double_lasers) m.DoubleLasers[++m.DoubleLasersCount] = u;
      GlobalParams = true;
    }
  }
}

// Takes one unit through its tick in a fixed order: the old activity is closed, control and tasks
// are looked at, and only then does the activity advance. A sleeping unit stops after the
// selection and timers.
void zpracuj_cinnost_jednotky(TKQUnit* unit) {
  if (unit == nullptr) return;
  TKQUnit& u = *unit;
  const Typed t(u);
  const std::int32_t n = u.cislo;
  NoDestroyUnit = n;
  WillBeDestroyed = 0;

  selection_step(u);

  if (t.h != nullptr && t.h->Slept > 0) --t.h->Slept;
  if (u.Flash != 0 &&
      std::uint32_t(world::view().clock_ms()) - std::uint32_t(u.Flash) > std::uint32_t(flash_duration_ms))
    u.Flash = 0;
  u.Sleep = !Unit_can_process_tick(&u, true);
  if (u.Sleep) {
    NoDestroyUnit = 0;
    return;
  }

  idle_step(u, t);
  upkeep_step(u, t);
  free_mode_step(u, t);
  shooter_memory_step(u);
  if (t.v != nullptr) smoke_step(*t.v);
  animal_reaction(u, t);

  close_activity(u);
  if (t.v != nullptr) remote_step(*t.v);
  task_step(u, t);

  // Position and heading are noted before the step, since carry_along works from the difference.
  const std::int32_t x0 = u.xs, y0 = u.ys, s0 = u.smer;
  const bool behemoth_done = u.activity == act_behemoth_done;
  const ActivityStep step = activity_step(u);
  // The step may have removed the unit, so its slot is compared before the record is read again;
  // end_step then works by number.
  if (behemoth_done || step == ActivityStep::rest_skipped || n < 1 || n > maxjednotek || jednotky[n] != unit) {
    end_step(n);
    return;
  }
  carry_along(u, t, u.xs != x0 || u.ys != y0, u.smer != s0);
  end_step(n);
}

// The tick's entry point for units. Stopped action skips the movement pass but not the weapon
// pass, where weapons_of does its own checks.
void zpracuj_cinnosti() {
  ai_calls().refill_search_credit();
  if (tick % debriefing_period == 0) LogDebriefing(false);
  collect_mikro_params();
  crates_of_the_list();
  crates_of_the_table();
  // Must follow collect_mikro_params, which clears this flag with the rest of the summary.
  if (attack_pending(typutoku_VeverovoExplosion))
    MikroParams[ktery_hrac].VeverovoExplosionEffect = true;
  if (ActiveUnit == nullptr && SelectedUnit != nullptr && unit_can_be_active(*SelectedUnit))
    ActiveUnit = SelectedUnit;

  // The job and target searches look near each unit.
  const UnitGridScope near_units;
  if (!stop_action && njednotek > 0) {
    new_first_unit = 0;
    if (first_unit < 1) first_unit = 1;
    for (std::int32_t i = 1; i <= njednotek; ++i) {
      // Goes once round the table from first_unit: with 5 units and a start of 3 the order is 3,
      // 4, 5, 1, 2. A start beyond the table wraps.
      const std::int32_t n = ((i + first_unit - 2) % njednotek) + 1;
      prefetch_unit(n < njednotek ? n + 1 : 1);
      TKQUnit* u = jednotky[n];
      if (u != nullptr && u->placed) zpracuj_cinnost_jednotky(u);
    }
    if (new_first_unit > 0) first_unit = new_first_unit;
  }

  // An active unit at or below the dying limit gives way to another, unless it is stimulated or
  // still being built.
  if (ActiveUnit != nullptr && ActiveUnit->activity != act_build && ActiveUnit->health <= hranice_umirani &&
      !Unit_is_Stimulated(ActiveUnit))
    world::view().find_and_set_active_unit();

  // Weapons wait until all units have moved, so targets are judged by their final positions of the
  // tick. The Sleep flag set in the first pass is reused here.
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    prefetch_unit(n + 2);
    TKQUnit* u = jednotky[n];
    if (u != nullptr && u->placed && !u->Sleep) weapons_of(*u);
  }
}

// Puts the pass back to unit 1 with no search credit; zpracuj_cinnosti refills the credit at the
// start of each tick.
void init_mikro() {
  ai_calls().clear_search_credit();
  first_unit = 1;
}

void reset_search_times() {
  time_search = 0;
  time_searchinit = 0;
}

}  // namespace simulation
