/*
 * Finds something to do for a unit that has no pressing task, and starts the work chosen. The idle
 * entry looks for work, steps aside for a request, drops stale tasks, lets homesickness grow and
 * last plays a pastime; a step that gives the unit something to do ends the pass. Held units try
 * jobs on hexes within reach through the finders, while free ones get a '~' task. A path search
 * hands over its find in the shared nejlepsi_cil and nejlepsi_ukol. Both ways lead to the same
 * starters, which set activity, target and phases, or to a new task list.
 */
#include "simulation/umikroai_idle.h"

#include <algorithm>
#include <string>

#include "foundation/urandom.h"
#include "simulation/gameengine.h"
#include "simulation/umikro_going.h"
#include "simulation/umikro_steps.h"
#include "simulation/umikroai_reactions.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit_behaviour.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikroactions_place.h"
#include "world/upredicates.h"

namespace simulation {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Module name passed on with a failed capture check.
constexpr const char* kModule = "UMikroAI";
// The line the capture check names in its message.
constexpr int kCaptureCheckLine = 688;

constexpr std::int32_t attack_turn_phases = 4;
constexpr std::int32_t attack_phases = 2;
constexpr std::int32_t repair_vehicle_phases = 40;
constexpr std::int32_t building_work_phases = 50;
constexpr std::int32_t push_phases = 100;
constexpr std::int32_t tiger_pounce_phases = 2;
constexpr std::int32_t hover_settle_phases = 20;
constexpr std::int32_t hover_up_limit = 250;
constexpr std::int32_t pastime_turn_phases = 3;

TKQHuman* inside_nothing(TKQUnit& u) {
  TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->jeuvnitr == nullptr ? h : nullptr;
}

bool is_inside(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->jeuvnitr != nullptr;
}

// The unit turns to `d`.  A body of more than one hex is lifted for it and
// keeps its old facing when it cannot stand so.
void face_direction(TKQUnit& u, int d) {
  if (d < 0 || d > 5 || u.smer == d) return;
  if (!u.placed || u.velikost == 1) {
    u.smer = static_cast<std::uint8_t>(d);
    return;
  }
  remove_unit(&u, 0);
  const std::uint8_t old = u.smer;
  u.smer = static_cast<std::uint8_t>(d);
  // The body goes back on the map with the new or the restored facing alike, so a refused turn
  // never leaves it lifted.
  if (!can_place_unit(&u)) u.smer = old;
  place_unit(&u, 0);
}

int direction_to(const TKQUnit& u, std::int32_t x, std::int32_t y) { return world::urci_smer(u.xs, u.ys, x, y); }

void face(TKQUnit& u, const TKQUnit& target) { face_direction(u, direction_to(u, target.xs, target.ys)); }

// What every starter sets unless its rule says otherwise.
void begin(TKQUnit& u, TKQUnit* target, std::int32_t activity, std::int32_t nfazi, std::int32_t faze) {
  // Healing, repair, building and capture start at phase 0, pushing and attacking at phase 1.
  // Starters that turn the unit do so before they call this.
  u.novacinnost = true;
  u.cilcinnosti = target;
  u.zavazeni = 4;
  u.activity = activity;
  u.nfazi = nfazi;
  u.faze = faze;
}

// A new task list of one task at the target's hex.
tukol* new_list(TKQUnit& u, char kind, std::int32_t x, std::int32_t y, TKQUnit* target = nullptr) {
  // This replaces the whole list, unlike the immediate task that the idle entry adds for stepping
  // aside. The task is returned so that the caller can fill further fields, such as param1 of '<'.
  tukol* t = nahrad_ukoly_novym(&u, false);
  t->druh = kind;
  t->cilxs = x;
  t->cilys = y;
  t->cilobj = target;
  return t;
}
tukol* new_list_at(TKQUnit& u, char kind, TKQUnit& target) { return new_list(u, kind, target.xs, target.ys, &target); }

// The hex `reach` steps from the unit in direction d, and the unit there
// other than the unit itself.
TKQUnit* neighbour(const TKQUnit& u, int d, std::int32_t reach) {
  // A body of more than one hex can itself lie on the hex looked at, so the unit has to be ruled
  // out as its own neighbour.
  TKQUnit* n = world::unit_at(u.xs + reach * world::dxh[d], u.ys + reach * world::dyh[d]);
  return n != &u ? n : nullptr;
}

template <class Fits>
TKQUnit* last_neighbour(const TKQUnit& u, std::int32_t reach, Fits fits) {
  // Looks at the six hexes exactly `reach` steps out, not at nearer ones. A later match replaces
  // an earlier one: with fitting units in directions 1 and 4, the one in direction 4 is returned.
  // The result is nullptr when none fits.
  TKQUnit* found = nullptr;
  for (int d = 0; d < 6; ++d)
    if (TKQUnit* n = neighbour(u, d, reach); n != nullptr && fits(*n)) found = n;
  return found;
}

// Vehicles of size classes 3 and 4 reach crates and stores farther off.
std::int32_t goods_reach(const TKQUnit& u) {
  if (world::as_vehicle(&u) == nullptr) return 1;
  if (u.velikost == 3) return 2;
  if (u.velikost == 4) return 3;
  return 1;
}

bool is_friendly_building(const TKQUnit& u, const TKQUnit& n) {
  return n.Typ() == world::typ_building && world::unit_is_friend(u, n);
}

// Held: in hold mode, inside a vehicle or building, or someone's target.
bool held(TKQUnit& u) { return !u.freemode || is_inside(u) || world::update_je_cilem(u); }

// The doby group of a building kind.
int capture_group(std::int32_t kind) {
  // The group is the row of doby that zacni_obsazovat reads; kinds without a case of their own
  // share row 3.
  switch (kind) {
    case world::b_depot: return 0;
    case world::b_warehouse: return 1;
    case world::b_factory: case world::b_barracks: return 2;
    default: return 3;
  }
}

// 'C' of the adjacent jobs; true when a crate or store was found.
bool crate_job(TKQHuman& h) {
  // Empty hands look for a crate, full hands for a store. True ends the human's job search even
  // when no list is made, as for an artefact crate or one whose activity equals this human's
  // number.
  if (h.conese < 1) {
    TKQUnit* crate = zkus_si_vzit_nejakou_bednicku(h);
    if (crate == nullptr) return false;
    if (crate->CrateType != world::mat_artefact && crate->activity != h.cislo) new_list(h, 'C', crate->xs, crate->ys);
    return true;
  }
  TKQBuilding* store = zkus_nekam_neco_odevzdat(h);
  if (store == nullptr) return false;
  odevzdej_bednicku(h, *store);
  return true;
}

// One letter of the adjacent jobs; true when it found a target.
bool adjacent_job(TKQHuman& h, char job) {
  // Attack is tried before the test for being inside, so a human in a vehicle or building can
  // still fire; the other jobs need him outside.
  if (job == 'A') {
    if (h.AttackTarget == nullptr) return false;
    zacni_utocit(h, *h.AttackTarget);
    return true;
  }
  if (h.jeuvnitr != nullptr) return false;
  TKQUnit* target = nullptr;
  switch (job) {
    case 'C': return crate_job(h);
    case 'h':
      if ((target = zkus_nekde_pomahat_stavet(h)) != nullptr) zacni_pomahat_stavet(h, *target);
      break;
    case 'l':
      if ((target = zkus_nekoho_lecit(h)) != nullptr) zacni_lecit(h, *target);
      break;
    case 'o':
      if ((target = zkus_opravit_nejakou_budovu(h)) != nullptr) zacni_opravovat_stavbu(h, *target);
      break;
    case 'r':
      if ((target = zkus_neco_opravit(h)) != nullptr) zacni_opravovat(h, *target);
      break;
    default:  // '<' is only a job of the path search
      break;
  }
  return target != nullptr;
}

// The home unit of a unit whose home is a unit; nullptr when there is none
// to go to.
TKQUnit* home_unit(const TKQUnit& u) {
  // Here domovy is a unit number, since obsluz_stesk comes this way only for a negative domovx. A
  // home that is not placed on the map counts as none.
  if (u.domovy <= 0) return nullptr;
  TKQUnit* home = world::unit_by_number(u.domovy);
  return home != nullptr && home->placed ? home : nullptr;
}

void homesick_for_unit(TKQUnit& u) {
  TKQUnit* home = home_unit(u);
  if (home == nullptr || world::as_human(&u) == nullptr || is_inside(u)) return;
  // The counter has to exceed the delay: with hs_delay at 100, the 101st call in a row sends the
  // human home and the count starts again from 0.
  if (++u.stesk <= world::defml.hs_delay) return;
  u.stesk = 0;
  const char kind = home->Typ() == world::typ_vehicle ? 'E' : home->Typ() == world::typ_building ? 'e' : 'M';
  new_list_at(u, kind, *home);
}

void homesick_for_hex(TKQUnit& u) {
  const std::int32_t hx = u.domovx, hy = u.domovy;
  // Being within hs_distance of the home hex is near enough and wipes out any longing built up so
  // far.
  if (world::vzdalenost(u.xs, u.ys, hx, hy) <= world::defml.hs_distance) {
    u.stesk = 0;
    return;
  }
  if (++u.stesk <= world::defml.hs_delay) return;
  const TKQUnit* there = world::unit_at(hx, hy);
  // The home hex is taken by a unit whose own home is within 2 hexes of it, so going there is put
  // off. Halving shortens the next wait: with hs_delay at 100 the counter drops from 101 to 50,
  // and the test comes round again after 51 calls.
  if (there != nullptr && there != &u && world::vzdalenost(there->domovx, there->domovy, hx, hy) <= 2) {
    u.stesk /= 2;
    return;
  }
  u.stesk = 0;
  new_list(u, 'a', hx, hy);
}

// Step 2 of the idle thinking: the unit serves a request and has nothing
// that keeps it where it is.
bool must_step_aside(const TKQUnit& u) {
  if (u.plnena_zadost == nullptr || is_inside(u)) return false;
  const tukol* t = u.ukol;
  if (t == nullptr || t->druh == '4') return true;
  // A 'Q' task keeps the unit in place only while its target is exactly 4 away and not in
  // act_factory_inside. Tasks other than 'Q' and '4' always keep it.
  if (t->druh != 'Q') return false;
  const TKQUnit* c = t->cilobj;
  return c == nullptr || world::vzdalenost_jednotek(u, *c) != 4 || c->activity == world::act_factory_inside;
}

bool lost_filer(const TKQUnit& u) { return u.plnena_zadost == nullptr || u.plnena_zadost->ci == nullptr; }

// hledej_si_praci, and whether it gave the unit something to do.
bool found_work(TKQUnit& u) {
  // hledej_si_praci returns false on every path, so success is read from its effects: a different
  // first task or a running activity. An activity that was already running counts as well.
  const tukol* before = u.ukol;
  hledej_si_praci(u);
  return u.ukol != before || u.activity != world::act_none;
}

void pastime(TKQUnit& u) {
  if (TKQHuman* h = inside_nothing(u)) {
    Delej_blbosti(*h);
  } else if (TKQVehicle* v = world::as_vehicle(&u)) {
    // Mastodonts are sorted out first, so the hover rule applies to the other vehicles. A hover
    // vehicle with stav2 at 250 is left alone; at 251 it starts to settle.
    if (world::Unit_is_mastodont(v)) {
      Delej_mastodonti_blbosti(*v);
    } else if (v->typ_pohybu == world::movement_Hover && v->stav2 > hover_up_limit) {
      v->activity = world::act_hover_settle;
      v->faze = 0;
      v->nfazi = hover_settle_phases;
      v->novacinnost = true;
    }
  }
}

}  // namespace

// ---- The idle entry --------------------------------------------------------------

void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(TKQUnit& u) {
  // The first search is for a unit with no task at all; one whose first task is '4' gets its
  // search after the request to step aside has been looked at.
  if (u.ukol == nullptr && found_work(u)) return;
  if (must_step_aside(u)) {
    pridej_okamzity_ukol(&u, u.odhrace)->druh = '>';
    return;
  }
  if (u.ukol != nullptr && u.ukol->druh == '4' && found_work(u)) return;
  // '>' is the step-aside task given above. With the request or its ci gone there is nobody to
  // make room for, so the request is closed, the task dropped and the plan reset.
  if (u.ukol != nullptr && u.ukol->druh == '>' && lost_filer(u)) {
    vyhoveno_zadosti(&u);
    remove_first_task(&u, false);
    u.plan = 0;
  }
  // Tested after the '>' removal, so a task aimed at the unit itself is also caught when that
  // removal brought it to the front.
  if (u.ukol != nullptr && u.ukol->cilobj == &u) {
    remove_first_task(&u, false);
    u.plan = 0;
  }
  obsluz_stesk(u);
  // Homesickness may just have given the unit a task, and a task that is still standing rules out
  // a pastime.
  if (u.ukol != nullptr) return;
  // Pastimes are spread over four ticks by unit number: unit 7 has its turn on ticks 3, 7 and 11.
  if (tick % 4 == u.cislo % 4) pastime(u);
}

bool hledej_si_praci(TKQUnit& u) {
  if (u.Typ() == world::typ_building) return false;
  // A human of class_baggie never goes on to the job search; at most his own affairs are settled
  // while stav1 is not 0.
  if (TKQHuman* h = world::as_human(&u); h != nullptr && h->povolani == world::class_baggie) {
    if (h->stav1 != 0) vyres_vakomysi_zalezitosti(*h);
    return false;
  }
  if (!held(u)) {
    // The remainder test lets a search through at phase 0 and then once per period. Time lapsers
    // and nature units are kept out of the free search only; when held, they still reach the
    // branch below.
    if (u.ukol == nullptr && !world::Unit_is_TimeLapser(&u) && !world::Unit_is_Nature(&u) &&
        u.faze % free_search_period == 0)
      new_list(u, '~', 0, 0);
  } else if (u.faze % held_search_period == 0) {
    zkus_neco_delat_jednotko(u);
  }
  return false;
}

// ---- Adjacent jobs ------------------------------------------------------------------

void zkus_neco_delat_jednotko(TKQUnit& u) {
  if (TKQHuman* h = world::as_human(&u)) zkus_neco_delat_clovece(*h);
  else if (TKQVehicle* v = world::as_vehicle(&u)) zkus_neco_delat_auticko(*v);
  else if (TKQBuilding* b = world::as_building(&u)) zkus_neco_delat_domecku(*b);
}

void zkus_neco_delat_clovece(TKQHuman& h) {
  const std::int32_t t = world::get_class_type(h);
  if (!world::npref.in_range(t)) return;
  const std::string& jobs = world::prefukoly[t];
  // Two limits hold, the length of the string and the count in npref; a negative count gives no
  // jobs. The letters stand in order of preference, since the first one that finds a target ends
  // the loop.
  const std::size_t n = std::min<std::size_t>(jobs.size(), static_cast<std::size_t>(std::max(0, world::npref[t])));
  for (std::size_t i = 0; i < n; ++i)
    if (jobs[i] != ' ' && adjacent_job(h, jobs[i])) return;
}

void zkus_neco_delat_auticko(TKQVehicle& v) {
  if (!world::IsWeaponCargo(v.zbran)) return;
  // While there is room, the truck only looks for crates and returns even if it finds none.
  // Unloading is thus considered only at full load.
  if (v.Kolik_ceho_veze[0] < world::getVehicleMaxCargo(v)) {
    if (TKQUnit* crate = zkus_si_vzit_nejakou_bednicku(v)) new_list(v, 'C', crate->xs, crate->ys);
    return;
  }
  TKQBuilding* store = zkus_nekam_neco_odevzdat(v);
  if (store != nullptr && store->activity != v.cislo) Vyloz_nakladak(v, *store);
}

void zkus_neco_delat_domecku(TKQBuilding& b) {
  // A building with an attack range of 0 never gets an attack task, even if AttackTarget is set.
  if (b.max_dosah_utoku != 0 && b.AttackTarget != nullptr) new_list_at(b, 'A', *b.AttackTarget);
}

// ---- The job the path search found --------------------------------------------------

void udelej_to_co_sis_nasla_jednotko(TKQUnit& u) {
  if (TKQHuman* h = world::as_human(&u)) udelej_to_co_sis_nasel_clovece(*h);
  else if (TKQVehicle* v = world::as_vehicle(&u)) udelej_to_co_sis_nasel_auticko(*v);
}

void udelej_to_co_sis_nasel_clovece(TKQHuman& h) {
  TKQUnit* c = nejlepsi_cil;
  if (c == nullptr) return;
  switch (nejlepsi_ukol) {
    case '<': new_list_at(h, '<', *c)->param1 = 0; break;
    case 'A': zacni_utocit(h, *c); break;
    case 'C':
      // Empty hands get a task to fetch the crate. With a load the case runs on into 'v' and
      // delivers at once, provided the target is a building.
      if (h.conese < 1) {
        new_list(h, 'C', c->xs, c->ys);
        break;
      }
      [[fallthrough]];
    case 'v':
      if (TKQBuilding* b = world::as_building(c)) odevzdej_bednicku(h, *b);
      break;
    case 'h': zacni_pomahat_stavet(h, *c); break;
    case 'l': zacni_lecit(h, *c); break;
    case 'o': zacni_opravovat_stavbu(h, *c); break;
    case 'r': zacni_opravovat(h, *c); break;
    default: break;
  }
}

void udelej_to_co_sis_nasel_auticko(TKQVehicle& v) {
  TKQUnit* c = nejlepsi_cil;
  if (c == nullptr) return;
  switch (nejlepsi_ukol) {
    case '<': new_list_at(v, '<', *c)->param1 = 0; break;
    case 'A': zacni_utocit(v, *c); break;
    case 'h': zacni_pomahat_stavet(v, *c); break;
    case 'o': zacni_opravovat_stavbu(v, *c); break;
    // For vehicles both goods jobs become tasks; nothing is loaded or delivered in this call.
    case 'C': new_list(v, 'C', c->xs, c->ys); break;
    case 'v': new_list_at(v, 'v', *c); break;
    default: break;
  }
}

// ---- Finders ------------------------------------------------------------------------

TKQUnit* zkus_nekoho_lecit(TKQUnit& u) {
  return last_neighbour(u, 1, [&](const TKQUnit& n) { return world::unit_is_friend(u, n) && world::unit_can_be_healed(n); });
}

TKQUnit* zkus_neco_opravit(TKQUnit& u) {
  return last_neighbour(u, 1, [&](const TKQUnit& n) {
    return world::unit_is_friend(u, n) && world::unit_can_be_fully_repaired(n);
  });
}

TKQUnit* zkus_opravit_nejakou_budovu(TKQUnit& u) {
  return last_neighbour(u, 1, [&](const TKQUnit& n) {
    return is_friendly_building(u, n) && world::unit_can_repair_building(u, &n) &&
           world::unit_can_be_repaired_building(n, u);
  });
}

TKQUnit* zkus_nekde_pomahat_stavet(TKQUnit& u) {
  return last_neighbour(u, 1, [&](const TKQUnit& n) { return is_friendly_building(u, n) && n.activity == world::act_build; });
}

TKQUnit* zkus_si_vzit_nejakou_bednicku(TKQUnit& u) {
  // Crates are the units whose type is plain typ_unit, neither human, vehicle nor building.
  return last_neighbour(u, goods_reach(u), [](const TKQUnit& n) { return n.Typ() == world::typ_unit; });
}

TKQBuilding* zkus_nekam_neco_odevzdat(TKQUnit& u) {
  // The store must belong to the unit's own side; a friendly one is not enough. The building that
  // transport points to is passed over.
  return world::as_building(last_neighbour(u, goods_reach(u), [&](const TKQUnit& n) {
    return n.Typ() == world::typ_building && n.strana == u.strana && world::unit_can_store(&n) && u.transport != &n;
  }));
}

// ---- Starters -------------------------------------------------------------------------

void zacni_lecit(TKQUnit& u, TKQUnit& patient) {
  face(u, patient);
  const TKQHuman* p = world::as_human(&patient);
  // A crawling human counts as lying, and so does any patient with health at or below
  // hranice_umirani. The doctor keeps the answer in cil_lezi from the start of the treatment.
  const bool lies = (p != nullptr && p->plizi) || patient.health <= world::hranice_umirani;
  begin(u, &patient, world::act_heal, world::get_upgrade_value(world::upgr_HealTime, u.strana), 0);
  if (TKQHuman* h = world::as_human(&u)) h->cil_lezi = lies;
}

void zacni_tlacit(TKQUnit& u, TKQUnit& vehicle) {
  // The pusher takes the vehicle's facing instead of turning towards it, and the next hex is
  // worked out from the facing actually reached, as a large body may have kept its old one.
  face_direction(u, vehicle.smer);
  u.dalsix = u.xs + world::dxh[u.smer % 6];
  u.dalsiy = u.ys + world::dyh[u.smer % 6];
  u.dalsismer = u.smer;
  begin(u, &vehicle, world::act_push_vehicle, push_phases, 1);
}

void zacni_opravovat(TKQUnit& u, TKQUnit& vehicle) {
  face(u, vehicle);
  begin(u, &vehicle, world::act_repair_vehicle, repair_vehicle_phases, 0);
}

void zacni_opravovat_stavbu(TKQUnit& u, TKQUnit& building) {
  // Only humans turn towards the site; a vehicle does this work with the facing it has.
  if (world::as_human(&u) != nullptr) face(u, building);
  begin(u, &building, world::act_repair_building, building_work_phases, 0);
}

void zacni_pomahat_stavet(TKQUnit& u, TKQUnit& building) {
  if (!world::unit_can_help_build(u, &building)) return;
  if (world::as_human(&u) != nullptr) face(u, building);
  begin(u, &building, world::act_help_build, building_work_phases, 0);
}

void zacni_obsazovat(TKQUnit& u, TKQUnit& building) {
  const TKQBuilding* b = world::as_building(&building);
  if (b == nullptr) {
    world::consistency_failure("Assertion failure", kModule, kCaptureCheckLine);
    return;
  }
  face(u, building);
  const TKQHuman* h = world::as_human(&u);
  // The clamp keeps the column of doby within 0..10, and a unit that is not human captures at
  // skill 0. The row comes from the building kind, and capture_base_phases is added to every time.
  const int skill = std::clamp<int>(h != nullptr ? h->skills[2] : 0, 0, 10);
  const int group = capture_group(world::building_kind(*b));
  begin(u, &building, world::act_capture, doby[group][skill] + capture_base_phases, 0);
}

void zacni_utocit(TKQUnit& u, TKQUnit& target) {
  TKQHuman* h = world::as_human(&u);
  if (h != nullptr && h->povolani == world::class_tiger) {
    // The tiger gets a wait of two phases, and the target is not stored in cilcinnosti.
    u.novacinnost = true;
    u.zavazeni = 4;
    u.activity = world::act_wait;
    u.nfazi = tiger_pounce_phases;
    u.faze = 1;
    return;
  }
  const int d = direction_to(u, target.xs, target.ys);
  // A human has to face the target before he attacks, unless he is crawling. Vehicles and
  // buildings skip the turn.
  if (h != nullptr && d != u.smer && !h->plizi) {
    // The difference counts steps from the present facing. From 4 to 0 it is (0 + 6 - 4) % 6 = 2,
    // a right turn; from 1 to 5 it is 4, a left turn. Exactly opposite, 3, goes left.
    u.activity = (d + 6 - u.smer) % 6 > 2 ? world::act_attack_left : world::act_attack_right;
    priprav_cinnost(u);
    u.novacinnost = true;
    u.cilcinnosti = &target;
    u.faze = 1;
    u.nfazi = attack_turn_phases;
    return;
  }
  const bool apeman = h != nullptr && world::get_class_type(*h) == world::classtype_apeman;
  if (apeman || world::Unit_is_mastodont(&u)) {
    // Apemen and mastodonts get no attack activity here; only zavazeni is set.
    u.zavazeni = 4;
    return;
  }
  begin(u, &target, world::act_attack, attack_phases, 1);
}

bool zacni_utocit_na_misto(TKQUnit& u, std::int32_t x, std::int32_t y) {
  TKQHuman* h = world::as_human(&u);
  if (h != nullptr) {
    const int d = direction_to(u, x, y);
    // False after a turn means that the attack itself has not begun. Unlike the attack on a unit,
    // this one makes a crawling human turn too.
    if (d != u.smer) {
      u.activity = (d + 6 - u.smer) % 6 > 2 ? world::act_attack_left : world::act_attack_right;
      priprav_cinnost(u);
      u.novacinnost = true;
      u.cilcinnosti = nullptr;
      u.faze = 0;
      u.nfazi = attack_turn_phases;
      return false;
    }
  } else if (world::as_vehicle(&u) == nullptr) {
    // Buildings cannot attack a bare hex.
    return false;
  }
  begin(u, nullptr, world::act_attack, attack_phases, 1);
  return true;
}

// ---- Deliveries -----------------------------------------------------------------------

void odevzdej_bednicku(TKQUnit& u, TKQBuilding& building) {
  // A building without a base takes nothing, and the carrier keeps both load and transport.
  if (building.base < 1) return;
  // An artefact is not paid into the base's pool, so its carrier keeps it and only transport is
  // cleared.
  if (TKQHuman* h = world::as_human(&u); h != nullptr && h->conese != world::mat_artefact) {
    if (world::tpool* p = world::base_pool(building.base); p != nullptr && p->mats.in_range(h->conese))
      p->mats[h->conese] += h->koliknese;
    h->conese = world::mat_none;
    h->koliknese = 0;
  }
  u.transport = nullptr;
}

void Vyloz_nakladak(TKQVehicle& v, TKQBuilding& building) {
  // A store without a base takes nothing: the truck keeps its load.
  world::tpool* p = building.base >= 1 ? world::base_pool(building.base) : nullptr;
  if (p == nullptr) return;
  // Each kind is set to 0 as soon as it is credited, so a repeated call cannot pay it in twice.
  // Update_cargo runs once all these slots are empty.
  for (int m = world::mat_cans; m <= world::mat_dodireza; ++m) {
    p->mats[m] += v.Kolik_ceho_veze[m];
    v.Kolik_ceho_veze[m] = 0;
  }
  v.transport = nullptr;
  world::Update_cargo(v);
}

// ---- Homesickness and pastimes ----------------------------------------------------------

void obsluz_stesk(TKQUnit& u) {
  // Homesickness builds up only in free mode, with no task or one without odhrace, and below
  // act_wait. A single call outside these conditions throws away the whole count.
  const bool applies = u.freemode && (u.ukol == nullptr || !u.odhrace) && u.activity < world::act_wait;
  if (!applies) {
    u.stesk = 0;
    return;
  }
  // A negative domovx marks a home that is a unit, with its number in domovy; otherwise the two
  // are the coordinates of a hex.
  if (u.domovx < 0) homesick_for_unit(u);
  else homesick_for_hex(u);
}

void popojdi_clovicku(TKQHuman& h) {
  std::int32_t w[6];
  std::int32_t sum = 0;
  for (int k = 0; k < 6; ++k) {
    const std::int32_t d = world::vzdalenost(h.xs + world::dxh[k], h.ys + world::dyh[k], h.domovx, h.domovy);
    // The weight of a step depends on how far from home it would end; from distance 8 on it is 0.
    w[k] = d >= 0 && d < 8 ? vahy[d] : 0;
    sum += w[k];
  }
  if (sum == 0) return;
  // The first direction whose running total exceeds r is taken, so a larger weight covers more
  // draws. With weights 2, 3 and 5, r = 1 gives direction 0, r = 2 gives 1 and r = 5 gives 2. With
  // a sum of 0 no number is drawn.
  const std::int32_t r = foundation::rand_cinnosti(sum);
  std::int32_t acc = 0;
  for (int k = 0; k < 6; ++k) {
    acc += w[k];
    if (acc <= r) continue;
    h.activity = k + 1;
    priprav_cinnost(h);
    // The step is slowed by half once priprav_cinnost has prepared it; whole-number division makes
    // 22 phases out of 15.
    h.nfazi = h.nfazi * 3 / 2;
    return;
  }
}

void Delej_blbosti(TKQHuman& h) {
  // A crawling human or one who is somebody's target does not play about, whatever his class.
  if (h.plizi || world::update_je_cilem(h)) return;
  switch (h.povolani) {
    case world::class_apeman: delej_apeman_blbosti(h); return;
    case world::class_tiger: Delej_tygri_blbosti(h, 20, false); return;
    case world::class_phororhacos: Delej_phororhacos_blbosti(h); return;
    case world::class_frog: Delej_zabi_blbosti(h); return;
    case world::class_fish: Delej_rybi_blbosti(h); return;
    case world::class_prakun: Delej_prakun_blbosti(h, 10, false); return;
    default: break;
  }
  // A human who is held or has 500 health or less makes no draw for a stroll, but he can still
  // turn on the spot by the draw below.
  if (h.freemode && h.health > 500 && foundation::rand_cinnosti(1000) < 20) {
    popojdi_clovicku(h);
  } else if (foundation::rand_cinnosti(1000) < 20) {
    h.activity = foundation::rand_cinnosti(2) == 0 ? world::act_left : world::act_right;
    priprav_cinnost(h);
    // The turn length is set after priprav_cinnost, so that this value is the one that stands.
    h.nfazi = pastime_turn_phases;
  }
}

}  // namespace simulation
