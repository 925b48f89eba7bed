/*
 * Runs a commander that sends people and cranes to heal persons and repair vehicles and buildings.
 * builtin_McRepair checks the options, takes a slot and fills the record; McRepair then works on
 * one call in repair_pomalost. A working call passes one Run through Prepare (candidates and
 * severity totals), Rozvrh (workers to spend), SortTargets and Concretize (best worker for a
 * target and his tasks), then takes the served units of its side and sends them to the areas.
 * Taking a unit can run a script that closes the commander, so exist_mc is asked again before the
 * record is used further.
 */
#include "ai/umc_repair.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/uareasel.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

constexpr const char* kModule = "McRepair";


constexpr std::int32_t kRecentlyShot = 175;  // ticks

bool is_crane(const TKQUnit& u) {
  // Cranes are vehicles told apart by their weapon field, of which two values count.
  const TKQVehicle* v = world::as_vehicle(&u);
  return v != nullptr && (v->zbran == world::us_crane || v->zbran == world::ru_crane);
}
bool is_depot_kind(std::int32_t k) { return k == world::b_depot || k == world::b_warehouse; }
bool is_factory_kind(std::int32_t k) { return k == world::b_workshop || k == world::b_factory; }
// Taken as a range, so the lab kinds must stay contiguous from b_lab to b_lab_full in the
// enumeration.
bool is_lab_kind(std::int32_t k) { return k >= world::b_lab && k <= world::b_lab_full; }
std::int32_t kind_of(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  // -1 marks a unit that is no building.
  return b != nullptr ? std::int32_t(world::get_kind(b->druh)) : -1;
}

// The hex a unit stands on: a person inside a building or vehicle stands on its hex.
void position(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  const TKQUnit* at = &u;
  if (const TKQHuman* h = world::as_human(&u); h != nullptr && h->jeuvnitr != nullptr) at = h->jeuvnitr;
  x = at->xs;
  y = at->ys;
}
// Measures between the hexes from position(), so a driver or a person indoors is as near as his
// vehicle or building.
std::int32_t distance(const TKQUnit& a, const TKQUnit& b) {
  std::int32_t ax, ay, bx, by;
  position(a, ax, ay);
  position(b, bx, by);
  return world::vzdalenost(ax, ay, bx, by);
}

// 0 for anything but a person; it lies outside the classes 1 to 4 that Prepare accepts for
// workers.
std::uint8_t class_type(const TKQUnit& u) { return world::as_human(&u) ? world::get_class_type(u) : 0; }
std::int32_t skill(const TKQUnit& u, int which) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr ? h->skills[which] : 0;
}
using world::skill_engineering;
using world::skill_mechanical;
using world::skill_scientific;

bool recently_shot(const TKQUnit& u) {
  // The test for > 0 keeps a unit with no recorded hit from counting as shot early in a game: at
  // tick 100 a stored 0 would otherwise be only 100 ticks old. A hit at tick 826 is still recent
  // at tick 1000 (174), one at 825 is not (175).
  return u.kdy_postrelil > 0 && simulation::tick - u.kdy_postrelil < kRecentlyShot;
}

std::int32_t side_attitude(std::int32_t from, std::int32_t to) {
  // Sides run from 0 to 8. Anything else is neutral and never indexes the table, which also makes
  // its severity 0 for persons.
  if (from < 0 || from > 8 || to < 0 || to > 8) return world::attitude_neutral;
  return world::attitudes[from][to];
}

// The working state of one run.
struct Run {
  TMcRepair* r = nullptr;
  std::int32_t id = 0;
  // Numbers of the buildings where a person can change class to engineer, mechanic or scientist.
  // An empty list means that only people already of that class can do the work.
  tsezn depoty, tovarny, laboratore;
  tsezn a_units, a_cranes;
  // Targets by type. a_externals holds again the numbers of those vehicles and buildings that the
  // map scan in Prepare found, since they are in none of the commander's own lists.
  tsezn a_humans, a_vehicles, a_buildings, a_externals;
  // Holds the available workers after Prepare and the workers still to be sent after Rozvrh; Best
  // counts the latter down.
  RepairSchedule s;
  struct Target {
    TKQUnit* obj;
    std::int32_t zav;
  };
  // Kept in falling severity by zarad; Concretize walks it by index, so it must not change once
  // SortTargets is done.
  std::vector<Target> targets;
};

// Files a usable building under the class it can retrain to. One that is dying or still under
// construction is left out, as nobody could be sent there to change class.
void retraining_place(Run& run, TKQUnit& u) {
  const TKQBuilding* b = world::as_building(&u);
  if (b == nullptr || u.health <= world::hranice_umirani || u.activity == world::act_build) return;
  const std::int32_t k = kind_of(&u);
  if (is_depot_kind(k)) additem(run.depoty, u.cislo);
  else if (is_factory_kind(k)) additem(run.tovarny, u.cislo);
  else if (is_lab_kind(k)) additem(run.laboratore, u.cislo);
}

// List and severity total grow together, so the total Rozvrh divides among workers is the sum over
// the listed targets.
void add_target(tsezn& list, std::int32_t& total, TKQUnit& u, std::int32_t z) {
  additem(list, u.cislo);
  total += z;
}

// ---- Worker scores ---------------------------------------------------------------------

bool heading_kind(char k) {
  return k == 'E' || k == 'M' || k == 'e' || k == 'h' || k == 'l' || k == 'o' || k == 'r';
}
bool to_unit(const TKQUnit& w, const TKQUnit& target) {
  // Concretize itself gives tasks of kinds 'E', 'M', 'l', 'o' and 'r' with the target as cilobj. A
  // worker sent on an earlier run is therefore recognised here and scored as if he were already
  // near, which keeps him from being swapped for another halfway.
  return w.ukol != nullptr && heading_kind(w.ukol->druh) && w.ukol->cilobj == &target;
}
bool to_place(const TKQUnit& w, std::int32_t area) {
  if (w.ukol == nullptr || w.ukol->druh != 'M') return false;
  // param2 is where Concretize and TaskingHome store the area of an 'M' task. A task aimed at a
  // unit that stands in the area counts as well.
  return w.ukol->param2 == area || (w.ukol->cilobj != nullptr && on_place(w.ukol->cilobj, area));
}
// The building the person is in, or the target of its 'M' task, is of a kind.
template <class Kind>
bool to_building(const TKQUnit& w, Kind is_kind) {
  const TKQHuman* h = world::as_human(&w);
  if (h != nullptr && world::as_building(h->jeuvnitr) != nullptr && is_kind(kind_of(h->jeuvnitr))) return true;
  return w.ukol != nullptr && w.ukol->druh == 'M' && world::as_building(w.ukol->cilobj) != nullptr &&
         is_kind(kind_of(w.ukol->cilobj));
}
bool to_lab(const TKQUnit& w) { return to_building(w, is_lab_kind); }
bool to_fact(const TKQUnit& w) { return to_building(w, is_factory_kind); }
bool to_depot(const TKQUnit& w) { return to_building(w, is_depot_kind); }

// The building the person is heading to (its first task 'e' or 'M'), or nullptr.
const TKQUnit* kam_leze(const TKQUnit& w) {
  if (w.ukol == nullptr || (w.ukol->druh != 'e' && w.ukol->druh != 'M')) return nullptr;
  return world::as_building(w.ukol->cilobj);
}

// Best reads 0 as "cannot serve", so a usable worker whose own injuries outweigh his merits must
// still score 1.
std::int32_t at_least_1(std::int32_t v) { return std::max(v, 1); }

// The other-class part of a score: 0 without a retraining place, else
// 100 * skill + 301 when heading to or in one, + 1 otherwise.
std::int32_t retrain_score(bool have_place, std::int32_t sk, bool heading) {
  // Skill 4 gives 701 when heading to a place and 401 otherwise, both below the 1500 a worker of
  // the right class starts from. The + 1 lets an unskilled person be picked when nobody better is
  // left.
  if (!have_place) return 0;
  return 100 * sk + (heading ? 301 : 1);
}

// A scientist on the healing area or on his way there starts from 2000, others from 1500, so being
// there is worth five skill levels. Half of the healer's own severity is added here, where the
// other scores subtract it: of two equal healers the more injured one goes to the area.
std::int32_t HealerToPlace(const Run& run, const TKQUnit& w) {
  ZARN_ASSERT(world::as_human(&w) != nullptr, kModule);
  const TMcRepair& r = *run.r;
  if (r.hum_place < 0) return 0;
  const std::int32_t sk = skill(w, skill_scientific);
  std::int32_t v;
  if (class_type(w) == world::classtype_scientist)
    v = (on_place(&w, r.hum_place) || to_place(w, r.hum_place) ? 2000 : 1500) + 100 * sk;
  else
    v = retrain_score(run.laboratore.n > 0, sk, to_lab(w));
  if (v == 0) return 0;
  return v + zavaznost_h(r, w) / 2;
}

// Two hexes or an existing task on the target earn the higher base. A scientist of skill 3 next to
// the target with an own severity of 201 scores 2000 + 300 - 100 = 2200.
std::int32_t HealerToUnit(const Run& run, const TKQUnit& w, const TKQUnit& target) {
  ZARN_ASSERT(world::as_human(&w) != nullptr, kModule);
  const std::int32_t sk = skill(w, skill_scientific);
  std::int32_t v;
  if (class_type(w) == world::classtype_scientist)
    v = (distance(w, target) > 2 && !to_unit(w, target) ? 1500 : 2000) + 100 * sk;
  else
    v = retrain_score(run.laboratore.n > 0, sk, to_lab(w));
  if (v == 0) return 0;
  return at_least_1(v - zavaznost_h(*run.r, w) / 2);
}

// Same scale as HealerToPlace, with mechanics, factories and the vehicle area, but the worker's
// own severity lowers the score.
std::int32_t MechToPlace(const Run& run, const TKQUnit& w) {
  ZARN_ASSERT(world::as_human(&w) != nullptr, kModule);
  const TMcRepair& r = *run.r;
  if (r.veh_place < 0) return 0;
  const std::int32_t sk = skill(w, skill_mechanical);
  std::int32_t v;
  if (class_type(w) == world::classtype_mechanic)
    v = (on_place(&w, r.veh_place) || to_place(w, r.veh_place) ? 2000 : 1500) + 100 * sk;
  else
    v = retrain_score(run.tovarny.n > 0, sk, to_fact(w));
  if (v == 0) return 0;
  return at_least_1(v - zavaznost_h(r, w) / 2);
}

// The nearness limit is 3 hexes. The mechanic's own severity counts in full here, not by half, so
// an injured one is passed over sooner when the work is away from the area.
std::int32_t MechToUnit(const Run& run, const TKQUnit& w, const TKQUnit& target) {
  ZARN_ASSERT(world::as_human(&w) != nullptr, kModule);
  const std::int32_t sk = skill(w, skill_mechanical);
  std::int32_t v;
  if (class_type(w) == world::classtype_mechanic)
    v = (distance(w, target) > 3 && !to_unit(w, target) ? 1500 : 2000) + 100 * sk;
  else
    v = retrain_score(run.tovarny.n > 0, sk, to_fact(w));
  if (v == 0) return 0;
  return at_least_1(v - zavaznost_h(*run.r, w));
}

// Scores a crane or a person for a building. The flat values for cranes compete only among cranes,
// because Best searches either the crane list or the people, never both at once.
std::int32_t BuToUnit(const Run& run, const TKQUnit& w, const TKQUnit& target) {
  if (is_crane(w)) {
    const std::int32_t v = distance(w, target) <= 5 || to_unit(w, target) ? 3700 : 3000;
    return at_least_1(v - zavaznost_v(*run.r, w) / 2);
  }
  // A vehicle that is not a crane must not reach this point; Prepare puts only cranes and persons
  // into the worker lists.
  ZARN_ASSERT(world::as_human(&w) != nullptr, kModule);
  const std::int32_t sk = skill(w, skill_engineering);
  std::int32_t v;
  if (class_type(w) == world::classtype_engineer)
    v = (distance(w, target) > 4 && !to_unit(w, target) ? 1500 : 2000) + 100 * sk;
  else
    v = retrain_score(run.depoty.n > 0, sk, to_depot(w));
  if (v == 0) return 0;
  return at_least_1(v - zavaznost_h(*run.r, w) / 2);
}

// For h_p and v_p the target plays no part in the score, only the commander's area does. Any other
// kind is handled as building work.
std::int32_t score(const Run& run, std::int32_t kind, const TKQUnit& w, const TKQUnit& target) {
  switch (kind) {
    case h_p: return HealerToPlace(run, w);
    case h_u: return HealerToUnit(run, w, target);
    case v_p: return MechToPlace(run, w);
    case v_u: return MechToUnit(run, w, target);
    default: return BuToUnit(run, w, target);
  }
}

// The best worker for the request, taken out of the lists and into the
// commander; nullptr when nobody scores above 0.
TKQUnit* Best(Run& run, std::int32_t kind, const TKQUnit& target) {
  // Cranes go first: people are considered for a building only when the crane quota is spent or no
  // crane is left in the list.
  const bool crane = kind == b_u && run.s.jerabu > 0 && run.a_cranes.n > 0;
  // A reference, so the removal below changes the run's own list.
  tsezn& list = crane ? run.a_cranes : run.a_units;
  std::int32_t best = 0, best_i = 0;
  for (std::int32_t i = 1; i <= list.n; ++i) {
    const TKQUnit* w = world::unit_by_number(list.items[i]);
    if (w == nullptr) continue;
    const std::int32_t v = score(run, kind, *w, target);
    // Strictly greater, so the earlier worker wins a tie and a score of 0 is never chosen. That
    // also lets best_i == 0 mean "nobody", since the list is counted from 1.
    if (v > best) {
      best = v;
      best_i = i;
    }
  }
  if (best_i == 0) return nullptr;
  TKQUnit* w = world::unit_by_number(list.items[best_i]);
  // Taken off the list so that one worker can't be given two targets in the same run.
  excl_sezn_index(best_i, list);
  if (crane) {
    --run.s.jerabu;
  } else {
    // A person uses up one of lidi and one of the profession he is needed for, even if he must
    // still change class first. Cranes have a separate quota and leave lidi alone.
    --run.s.lidi;
    if (kind == h_p || kind == h_u) --run.s.doktoru;
    else if (kind == v_p || kind == v_u) --run.s.mechaniku;
    else --run.s.delniku;
  }
  reg_get_unit(w);
  return w;
}

// ---- Tasks ---------------------------------------------------------------------------

// Builds a worker's new task list: the first task replaces the old list.
class Tasks {
 public:
  explicit Tasks(TKQUnit& unit) : unit_(unit) {}
  simulation::tukol* add(char kind, TKQUnit* target = nullptr, std::int32_t x = 0, std::int32_t y = 0,
                         std::int32_t p1 = 0, std::int32_t p2 = 0) {
    // Use one Tasks object for a whole order: a second object on the same unit would replace what
    // the first one queued. An object that is never added to leaves the old tasks as they are.
    simulation::tukol* t = first_ ? simulation::nahrad_ukoly_novym(&unit_, false)
                                  : simulation::pridej_dalsi_ukol(&unit_, false);
    first_ = false;
    t->druh = kind;
    t->cilobj = target;
    t->cilxs = x;
    t->cilys = y;
    t->param1 = p1;
    t->param2 = p2;
    return t;
  }

 private:
  TKQUnit& unit_;
  bool first_ = true;
};

// Sends a person to the nearest building of the list to change to class `cls`.
void dojed(TKQUnit& worker, const tsezn& buildings, std::int32_t cls) {
  TKQHuman* h = world::as_human(&worker);
  ZARN_ASSERT(h != nullptr && buildings.n > 0, kModule);
  if (h == nullptr || buildings.n == 0) return;
  Tasks tasks(worker);
  // Already inside a suitable building, so the class change is the whole order and no walking is
  // needed.
  if (h->jeuvnitr != nullptr && is_in_sezn(h->jeuvnitr->cislo, buildings)) {
    tasks.add('!', nullptr, 0, 0, cls);
    return;
  }
  // Must be read before any task is replaced or destroyed below, as the destination is found in
  // the old task list.
  const TKQUnit* dest = kam_leze(worker);
  const TKQUnit* from = &worker;
  // A person in a vehicle has both task lists cleared, and the vehicle gets the 'U' task ahead of
  // his walk. Distances are then measured from the vehicle's hex.
  if (TKQVehicle* v = world::as_vehicle(h->jeuvnitr)) {
    simulation::destroy_unit_tasks(v);
    simulation::destroy_unit_tasks(&worker);
    simulation::tukol* t = simulation::pridej_dalsi_ukol(v, false);
    t->druh = 'U';
    from = v;
  } else if (h->jeuvnitr != nullptr) {
    tasks.add('u');
    from = h->jeuvnitr;
  }
  TKQUnit* nearest = nullptr;
  std::int32_t best = 0;
  for (std::int32_t i = 1; i <= buildings.n; ++i) {
    TKQUnit* b = world::unit_by_number(buildings.items[i]);
    if (b == nullptr) continue;
    // The building he is already heading to counts as distance 0. Otherwise a run made while he
    // walks could find another one nearer and turn him around.
    const std::int32_t d = b == dest ? 0 : world::vzdalenost(from->xs, from->ys, b->xs, b->ys);
    if (nearest == nullptr || d < best) {
      nearest = b;
      best = d;
    }
  }
  if (nearest == nullptr) return;
  tasks.add('e', nearest);
  tasks.add('!', nullptr, 0, 0, cls);
}

// ---- The steps of a run --------------------------------------------------------------

bool Prepare(Run& run) {
  TMcRepair& r = *run.r;
  const std::int32_t id = run.id;
  RepairSchedule& s = run.s;
  for (const tlist* p = r.units; p != nullptr; p = p->next) {
    TKQUnit* u = world::unit_by_number(to_int(p->value));
    if (u == nullptr || !can_get_unit(id, u) || !world::unit_ready_plus(*u)) continue;
    if (is_crane(*u)) {
      additem(run.a_cranes, u->cislo);
      ++s.jerabu;
    } else if (world::as_building(u) != nullptr) {
      retraining_place(run, *u);
    } else if (world::as_human(u) != nullptr) {
      const std::uint8_t ct = world::get_class_type(*u);
      // Persons of other classes are neither workers nor counted in lidi.
      if (ct < 1 || ct > 4) continue;
      additem(run.a_units, u->cislo);
      // The last accepted person decides. With none accepted, the side from an earlier run or from
      // the saved game stays.
      r.side = u->strana;
      if (ct == world::classtype_engineer) ++s.delniku;
      if (ct == world::classtype_mechanic) ++s.mechaniku;
      if (ct == world::classtype_scientist) ++s.doktoru;
      ++s.lidi;
    }
  }
  if (run.a_units.n == 0 && run.a_cranes.n == 0) return false;

  // With place_only set, a type of target is served only if its area is given. Buildings have no
  // such condition.
  const bool hum_rule = !r.place_only || r.hum_place >= 0;
  const bool veh_rule = !r.place_only || r.veh_place >= 0;
  for (const tlist* p = r.others; p != nullptr; p = p->next) {
    TKQUnit* u = world::unit_by_number(to_int(p->value));
    if (u == nullptr || !can_get_unit(id, u)) continue;
    if (world::as_human(u) != nullptr) {
      // The health limits apply to the others list only. A unit above its limit is not yet hurt
      // enough to be treated.
      if (!hum_rule || u->health > r.hum_limit) continue;
      const std::int32_t z = zavaznost_h(r, *u);
      if (z > 0 && Bezpecne(r, *u)) add_target(run.a_humans, s.z_humans, *u, z);
    } else if (const TKQVehicle* v = world::as_vehicle(u)) {
      if (!veh_rule || u->health > r.veh_limit || world::Unit_is_mastodont(u)) continue;
      const std::int32_t z = zavaznost_v(r, *u);
      if (z > 0 && !v->out_of_fuel && Bezpecne(r, *u)) add_target(run.a_vehicles, s.z_vehicles, *u, z);
    } else if (world::as_building(u) != nullptr) {
      if (u->health <= r.bui_limit) {
        const std::int32_t z = zavaznost_b(r, *u);
        if (z > 0 && Bezpecne(r, *u)) add_target(run.a_buildings, s.z_buildings, *u, z);
      }
      // Done even when the building needs no repair or fails the safety test, as it can still
      // serve for a class change.
      retraining_place(run, *u);
    }
  }

  // Extras skip the health limits and can_get_unit, so they are served even when slightly damaged
  // or not obtainable by this commander.
  for (const tlist* p = r.extras; p != nullptr; p = p->next) {
    TKQUnit* u = world::unit_by_number(to_int(p->value));
    if (u == nullptr) continue;
    if (world::as_human(u) != nullptr) {
      if (!hum_rule) continue;
      const std::int32_t z = zavaznost_h(r, *u);
      if (z > 0 && Bezpecne(r, *u)) add_target(run.a_humans, s.z_humans, *u, z);
    } else if (const TKQVehicle* v = world::as_vehicle(u)) {
      if (!veh_rule || world::Unit_is_mastodont(u)) continue;
      // The driver is one of the workers, so the vehicle is in use by the commander itself and is
      // not a target.
      if (v->driver != nullptr && is_in_plist(v->driver->cislo, r.units)) continue;
      const std::int32_t z = zavaznost_v(r, *u);
      if (z > 0 && Bezpecne(r, *u)) add_target(run.a_vehicles, s.z_vehicles, *u, z);
    } else if (world::as_building(u) != nullptr) {
      const std::int32_t z = zavaznost_b(r, *u);
      if (z > 0 && Bezpecne(r, *u)) add_target(run.a_buildings, s.z_buildings, *u, z);
      retraining_place(run, *u);
    }
  }

  // Searches the whole map, but only if one of the areas is set. A negative area matches nothing
  // in on_place, so an unset one adds no unit even when another starts the scan.
  if (r.repv_place >= 0 || r.capv_place >= 0 || r.repb_place >= 0) {
    for (std::int32_t n = 1; n <= world::njednotek; ++n) {
      TKQUnit* u = world::unit_by_number(n);
      // Units of the two lists were handled above; without this test their severity would be
      // counted twice.
      if (u == nullptr || !u->placed || is_in_plist(n, r.others) || is_in_plist(n, r.extras)) continue;
      if (const TKQVehicle* v = world::as_vehicle(u)) {
        if (world::Unit_is_mastodont(u)) continue;
        std::int32_t z = 0;
        // Own vehicles are picked up only when at or below the dying threshold and with fuel.
        // Those of another side need only be on the capture area, and zavaznost_v then decides
        // whether they are worth anything.
        if (u->strana == r.side) {
          if (!on_place(u, r.repv_place) || !can_get_unit(id, u) || u->health > world::hranice_umirani ||
              v->out_of_fuel)
            continue;
        } else if (!on_place(u, r.capv_place)) {
          continue;
        }
        z = zavaznost_v(r, *u);
        if (z <= 0 || !Bezpecne(r, *u)) continue;
        add_target(run.a_vehicles, s.z_vehicles, *u, z);
        additem(run.a_externals, n);
      } else if (world::as_building(u) != nullptr && u->strana == r.side) {
        if (!on_place(u, r.repb_place) || !can_get_unit(id, u) || u->health > r.bui_limit) continue;
        const std::int32_t z = zavaznost_b(r, *u);
        if (z <= 0 || !Bezpecne(r, *u)) continue;
        add_target(run.a_buildings, s.z_buildings, *u, z);
        additem(run.a_externals, n);
      }
    }
  }

  // Caps the counts before they are shared out below, so no more than 200 of a kind are ever
  // scheduled.
  for (std::int32_t* c : {&s.jerabu, &s.doktoru, &s.mechaniku, &s.delniku, &s.lidi}) *c = std::min(*c, 200);
  // With a building to change class in, any of the people can become the profession, so all of
  // them count as available. The same person may thus be counted for several professions; lidi
  // limits the sum in Rozvrh.
  if (run.depoty.n > 0) s.delniku = s.lidi;
  if (run.tovarny.n > 0) s.mechaniku = s.lidi;
  if (run.laboratore.n > 0) s.doktoru = s.lidi;
  // Weights persons above vehicles and buildings: a total of 800 becomes 1400 for persons and 900
  // for the other two. Multiplying first keeps the integer division from losing the factor.
  s.z_humans = s.z_humans * 140 / 80;
  s.z_vehicles = s.z_vehicles * 90 / 80;
  s.z_buildings = s.z_buildings * 90 / 80;
  s.extras = r.extras != nullptr;
  return true;
}

// Inserts by severity, highest first, after those of equal severity; the
// 300 most severe are kept.
void zarad(Run& run, TKQUnit* u, std::int32_t zav) {
  auto& t = run.targets;
  // Finds the first less severe entry. With 900, 500, 300 in the list, a new 500 goes in before
  // the 300.
  auto pos = std::find_if(t.begin(), t.end(), [&](const Run::Target& e) { return e.zav < zav; });
  // Full and nothing less severe in it: the newcomer would be the one cut off at the end anyway.
  if (t.size() >= std::size_t(maxtargets) && pos == t.end()) return;
  t.insert(pos, Run::Target{u, zav});
  if (t.size() > std::size_t(maxtargets)) t.pop_back();
}

void SortTargets(Run& run, const TMcRepair& r) {
  auto add = [&](const tsezn& list, auto severity) {
    for (std::int32_t i = 1; i <= list.n; ++i)
      if (TKQUnit* u = world::unit_by_number(list.items[i])) zarad(run, u, severity(*u));
  };
  add(run.a_humans, [&](const TKQUnit& u) { return zavaznost_h(r, u); });
  add(run.a_vehicles, [&](const TKQUnit& u) { return zavaznost_v(r, u); });
  add(run.a_buildings, [&](const TKQUnit& u) { return zavaznost_b(r, u); });
}

// Gives out the workers in up to four passes, so the most severe targets get their first helper
// before any target gets a second one. A target leaves the rounds once its quota is spent or Best
// finds nobody.
void Concretize(Run& run) {
  // Refers to the record that DestroyMcRepair deletes, hence the exist_mc test after each Best
  // before r is read again.
  TMcRepair& r = *run.r;
  RepairSchedule& s = run.s;
  // Parallel to run.targets by index; entries are switched off instead of erased so that the
  // indices stay valid during the passes.
  std::vector<bool> present(run.targets.size(), true);
  // A worker who has just been given tasks must not be served as a patient in this run: the target
  // would be on the move to another one.
  auto drop_worker_target = [&](const TKQUnit* w) {
    for (std::size_t j = 0; j < run.targets.size(); ++j)
      if (run.targets[j].obj == w) present[j] = false;
  };
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t i = 0; i < run.targets.size(); ++i) {
      if (!present[i]) continue;
      TKQUnit& target = *run.targets[i].obj;
      TKQUnit* w = nullptr;
      if (world::as_human(&target) != nullptr) {
        if (s.doktoru <= 0 || s.lidi <= 0) {
          present[i] = false;
          continue;
        }
        // A patient able to move is treated on the area, so the healer is chosen by his nearness
        // to the area; one who can't move is scored by distance to himself.
        const bool at_place = r.hum_place >= 0 && world::unit_ready(target);
        w = Best(run, at_place ? h_p : h_u, target);
        if (!exist_mc(run.id)) return;  // closed by the take event's script
        if (w == nullptr) {
          present[i] = false;
          continue;
        }
        if (class_type(*w) != world::classtype_scientist) dojed(*w, run.laboratore, world::classtype_scientist);
        else if (at_place && distance(*w, target) > 5) Tasks(*w).add('M', &target, 0, 0, 0, r.hum_place);
        else Tasks(*w).add('l', &target);
      } else if (world::as_vehicle(&target) != nullptr) {
        if (s.mechaniku <= 0 || s.lidi <= 0) {
          present[i] = false;
          continue;
        }
        const bool at_place = r.veh_place >= 0 && world::unit_ready(target);
        w = Best(run, at_place ? v_p : v_u, target);
        if (!exist_mc(run.id)) return;  // closed by the take event's script
        if (w == nullptr) {
          present[i] = false;
          continue;
        }
        if (class_type(*w) != world::classtype_mechanic) {
          dojed(*w, run.tovarny, world::classtype_mechanic);
        } else if (at_place) {
          // Same idea as for persons, with 9 hexes as the limit.
          if (distance(*w, target) > 9) Tasks(*w).add('M', &target, 0, 0, 0, r.veh_place);
          else Tasks(*w).add('r', &target);
        } else if (r.veh_place >= 0 && !on_place(&target, r.veh_place) && world::unit_can_be_ready(target) &&
                   is_in_plist(target.cislo, r.extras)) {
          // Only for a vehicle of the extras list that is off the area and could be made ready;
          // anything else that can't move is repaired where it stands.
          Tasks(*w).add('E', &target);
        } else {
          Tasks(*w).add('r', &target);
        }
      } else {
        // Cranes alone are enough for a building, even with no people left to send.
        if (!((s.delniku > 0 && s.lidi > 0) || s.jerabu > 0)) {
          present[i] = false;
          continue;
        }
        w = Best(run, b_u, target);
        if (!exist_mc(run.id)) return;  // closed by the take event's script
        if (w == nullptr) {
          present[i] = false;
          continue;
        }
        // is_crane is asked first: a crane has class type 0 and would otherwise be sent to change
        // class.
        if (is_crane(*w) || class_type(*w) == world::classtype_engineer) Tasks(*w).add('o', &target);
        else dojed(*w, run.depoty, world::classtype_engineer);
      }
      drop_worker_target(w);
    }
  }
}

// Takes the served units of the commander's side, those of the others list with from_others, else
// those found on the map. Extras that are in neither group are treated but not taken.
void RegistrujVybrane(Run& run, const tsezn& list, bool from_others) {
  const TMcRepair& r = *run.r;
  for (std::int32_t i = 1; i <= list.n; ++i) {
    TKQUnit* u = world::unit_by_number(list.items[i]);
    if (u == nullptr || u->strana != r.side) continue;
    if (from_others ? !is_in_plist(u->cislo, r.others) : !is_in_sezn(u->cislo, run.a_externals)) continue;
    if (can_get_unit(run.id, u)) reg_get_unit(u);
    if (!exist_mc(run.id)) return;  // closed by the take event's script
  }
}

// Sends the served persons and vehicles the commander holds to their areas. One already there has
// its tasks cleared, so it stays put for the worker.
void TaskingHome(Run& run) {
  const TMcRepair& r = *run.r;
  auto home = [&](const tsezn& list, std::int32_t area) {
    if (area < 0) return;
    for (std::int32_t i = 1; i <= list.n; ++i) {
      TKQUnit* u = world::unit_by_number(list.items[i]);
      // The macro test limits this to units that belong to this commander, so it has to follow
      // RegistrujVybrane.
      if (u == nullptr || u->macro != run.id || !world::unit_ready(*u)) continue;
      if (!is_in_plist(u->cislo, r.others) && !is_in_sezn(u->cislo, run.a_externals)) continue;
      if (on_place(u, area)) simulation::destroy_unit_tasks(u);
      else Tasks(*u).add('M', nullptr, 0, 0, 0, area);
    }
  };
  home(run.a_humans, r.hum_place);
  home(run.a_vehicles, r.veh_place);
}

// Narrows an option for a 16-bit field; 40000 is reported as a range error instead of turning into
// -25536.
std::int16_t checked16(std::int32_t v) {
  if (v < -32768 || v > 32767) world::range_check_failed(v, -32768, 32767);
  return std::int16_t(v);
}

}  // namespace

// ---- Tests ----------------------------------------------------------------------------

bool on_place(const TKQUnit* unit, std::int32_t area) {
  // Areas are numbered from 1, so 0 and negative values mean no area and match no unit.
  if (unit == nullptr || !unit->placed || area < 1 || area > world::nareas) return false;
  const world::tarea* a = world::areas[area];
  return a != nullptr && a->sel != nullptr && world::in_selection(*a->sel, unit->xs, unit->ys);
}

// Severity of a person, 0 when he needs nothing or is not a friend. Health 700 gives 300 * 2 / 3 +
// 1 = 201, and 501 gives 333; from 500 down the steeper rule applies, so 500 gives 550 if it is
// above the dying threshold.
std::int32_t zavaznost_h(const TMcRepair& r, const TKQUnit& u) {
  if (side_attitude(r.side, u.strana) != world::attitude_friend) return 0;
  const std::int32_t h = u.health;
  if (h > 1000) return 0;
  if (h > 500) return (1000 - h) * 2 / 3 + 1;
  if (h > world::hranice_umirani) return 1050 - h;
  // A dying person under stimulation counts wherever he lies. Without it, place_only ignores him
  // unless he is on the healing area.
  if (world::Unit_is_Stimulated(&u)) return 1400 - 2 * h;
  if (!r.place_only || on_place(&u, r.hum_place)) return 1500 - 2 * h;
  return 0;
}

// Severity of a vehicle. One of a side that is not a friend is worth 500 if it is made for a human
// driver and has none, else nothing. For friends, health 600 gives 400; at or below the dying
// threshold the value rises by 2 for each point lost.
std::int32_t zavaznost_v(const TMcRepair& r, const TKQUnit& u) {
  if (side_attitude(r.side, u.strana) != world::attitude_friend) {
    const TKQVehicle* v = world::as_vehicle(&u);
    return v != nullptr && v->controler == world::controler_human && v->driver == nullptr ? 500 : 0;
  }
  const std::int32_t h = u.health;
  if (h == 1000) return 0;
  if (h <= world::hranice_umirani) return !r.place_only || on_place(&u, r.veh_place) ? 1400 - 2 * h : 0;
  return 1000 - h;
}

std::int32_t zavaznost_b(const TMcRepair& r, const TKQUnit& u) {
  const TKQBuilding* b = world::as_building(&u);
  ZARN_ASSERT(b != nullptr, kModule);
  if (b == nullptr) return 0;
  const std::int32_t h = u.health;
  // A building under construction is measured by the health it still lacks, at a third of the
  // weight: 400 of 1000 gives 200. This comes before the side test and the doubling, so neither
  // applies to it.
  if (u.activity == world::act_build) return (u.maxhealth - h) / 3;
  std::int32_t z;
  if (u.strana != r.side) z = 500;
  else if (h == 1000) z = 0;
  else if (h <= world::hranice_umirani) z = 1500 - 2 * h;
  else z = 1000 - h;
  const std::int32_t k = world::get_kind(b->druh);
  // Stores and forts come first: at health 700 a depot counts 600, another building 300.
  if (k == world::b_depot || k == world::b_warehouse || k == world::b_fort) z *= 2;
  return z;
}

// Decides whether a target may be approached. A unit that is ready passes without any test; for
// the rest the bits of safety add conditions: 1 for a recent hit on the target itself, 2 for one
// on a friend within 10 hexes, 4 for an enemy ready to fire within 15.
bool Bezpecne(const TMcRepair& r, const TKQUnit& u) {
  if (world::unit_ready(u)) return true;
  if ((r.safety & 1) != 0 && recently_shot(u)) return false;
  if ((r.safety & 6) != 0) {
    std::int32_t x, y;
    position(u, x, y);
    for (std::int32_t n = 1; n <= world::njednotek; ++n) {
      const TKQUnit* o = world::unit_by_number(n);
      if (o == nullptr || !o->placed) continue;
      const std::int32_t d = world::vzdalenost(x, y, o->xs, o->ys);
      if ((r.safety & 2) != 0 && d <= 10 && side_attitude(r.side, o->strana) == world::attitude_friend &&
          recently_shot(*o))
        return false;
      if ((r.safety & 4) != 0 && d <= 15 && world::unit_is_enemy_of_side(r.side, *o) &&
          world::unit_ready_for_fire(*o))
        return false;
    }
  }
  return true;
}

// Severity per worker. With no worker yet the result is made large instead of dividing by zero:
// 500 gives 6000 with none and 250 with two, so an unattended kind gets its first worker soon.
std::int32_t deleni(std::int32_t total, std::int32_t workers) {
  if (total <= 0) return 0;
  if (workers <= 0) return total * 10 + 1000;
  return total / workers;
}

// Turns the available counts in s into the numbers to send. It starts with at most one worker per
// kind, then keeps adding one to the kind with the highest load until all three loads are under
// their maximum or nobody is left.
void Rozvrh(RepairSchedule& s) {
  std::int32_t zh = s.z_humans, zv = s.z_vehicles, zb = s.z_buildings;
  // lidi is the sum of the three professions and never passes s.lidi; cranes are not people and
  // are counted apart.
  std::int32_t doktoru = 0, mechaniku = 0, delniku = 0, jerabu = 0, lidi = 0;
  // A kind whose total justifies no first worker is left alone.
  auto wanted = [&](std::int32_t& z, std::int32_t min_z) {
    // With extras present any severity above 0 is enough, since those targets were asked for
    // explicitly.
    if (z > min_z || (z > 0 && s.extras)) return true;
    z = 0;
    return false;
  };
  if (wanted(zh, min_z_h) && s.doktoru > 0) {
    doktoru = 1;
    lidi = 1;
  }
  if (wanted(zv, min_z_v) && s.mechaniku > 0 && lidi < s.lidi) {
    mechaniku = 1;
    ++lidi;
  }
  if (wanted(zb, min_z_b)) {
    if (s.jerabu > 0) {
      jerabu = 1;
    } else if (s.delniku > 0 && lidi < s.lidi) {
      delniku = 1;
      ++lidi;
    }
  }
  for (;;) {
    // Clearing a total once its workers are used up brings its load to 0, so that kind can't be
    // chosen again. This is what ends the loop when the loads can't be brought under the maximum.
    if (doktoru >= s.doktoru) zh = 0;
    if (mechaniku >= s.mechaniku) zv = 0;
    if (jerabu >= s.jerabu && delniku >= s.delniku) zb = 0;
    if (lidi >= s.lidi) {
      zh = 0;
      zv = 0;
      // With all people assigned, building work can still grow as long as a crane is free.
      if (jerabu >= s.jerabu) zb = 0;
    }
    const std::int32_t lh = deleni(zh, doktoru);
    const std::int32_t lv = deleni(zv, mechaniku);
    // A crane counts as two engineers: 1200 shared by one engineer and one crane is a load of 400.
    const std::int32_t lb = deleni(zb, delniku + 2 * jerabu);
    if (lh < max_z_h && lv < max_z_v && lb < max_z_b) break;
    // On equal loads persons go before vehicles and vehicles before buildings.
    if (lh >= lv && lh >= lb) {
      ++doktoru;
      ++lidi;
    } else if (lv >= lb) {
      ++mechaniku;
      ++lidi;
    } else if (jerabu < s.jerabu) {
      ++jerabu;
    } else {
      ++delniku;
      ++lidi;
    }
  }
  s.doktoru = doktoru;
  s.mechaniku = mechaniku;
  s.delniku = delniku;
  s.jerabu = jerabu;
  s.lidi = lidi;
}

// ---- Life of the commander --------------------------------------------------------------

void StartMcRepair(std::int32_t slot, const tlist* units, const tlist* others) {
  // Copies c.id into the new record, so the caller has to set it first, as builtin_McRepair does.
  tmc& c = mc[std::size_t(slot)];
  delete c.rep;
  c.rep = new TMcRepair;
  c.rep->id = c.id;
  copy_plist(units, c.rep->units);
  copy_plist(others, c.rep->others);
}

namespace {

// Sets the record's fields from the creator's options in order; a
// malformed option raises the format error, a value beyond its field a
// range error.
void read_repair_options(TMcRepair& r, const tlist* options) {
  const char* format_error = "McRepair options list format error.";
  for (const tlist* p = options; p != nullptr; p = p->next) {
    // An option is either a bare mcr_area_only, whose negative switches the rule off, or a list of
    // a key and its value. Anything after the value is ignored, and a later option overrides an
    // earlier one.
    if (p->value.typ != vk_list) {
      const std::int32_t v = to_int(p->value);
      if (p->value.typ == vk_none || (v != mcr_area_only && v != -mcr_area_only))
        throw foundation::Exception(format_error);
      r.place_only = v == mcr_area_only;
      continue;
    }
    const tlist* e = p->value.listval;
    if (e == nullptr || e->next == nullptr) throw foundation::Exception(format_error);
    const std::int32_t value = to_int(e->next->value);
    switch (to_int(e->value)) {
      case mcr_hum_area: r.hum_place = checked16(value); break;
      case mcr_veh_area: r.veh_place = checked16(value); break;
      case mcr_area_only: r.place_only = value != 0; break;
      case mcr_hum_limit: r.hum_limit = checked16(value); break;
      case mcr_veh_limit: r.veh_limit = checked16(value); break;
      case mcr_bui_limit: r.bui_limit = checked16(value); break;
      case mcr_safety:
        if (value < -128 || value > 127) world::range_check_failed(value, -128, 127);
        r.safety = std::int8_t(value);
        break;
      case mcr_repv_area: r.repv_place = checked16(value); break;
      case mcr_capv_area: r.capv_place = checked16(value); break;
      case mcr_repb_area: r.repb_place = checked16(value); break;
      case mcr_capb_area: r.capb_place = checked16(value); break;
      default: throw foundation::Exception(format_error);
    }
  }
}

// The checks of read_repair_options with no commander's record written.
void check_repair_options(const tlist* options) {
  // Reading into a throwaway record keeps the check identical to the real read, including keys
  // added later.
  TMcRepair scratch;
  read_repair_options(scratch, options);
}

}  // namespace

std::int32_t builtin_McRepair(std::int32_t priority, const tlist* units, const tlist* options,
                              const tlist* others) {
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A malformed option or a value out of range stops the call before a slot
  // is taken.
  check_repair_options(options);
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  // The low byte of the id is the slot: id 773 is slot 5.
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_repair;
  c.prior = std::int8_t(priority);
  mc_un_new(c.units);
  c.nunits = 0;
  StartMcRepair(slot, units, others);
  // Must follow StartMcRepair, which replaces the whole record. The same options have already
  // passed the check above.
  read_repair_options(*c.rep, options);
  return id;
}

void McRepair(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.rep == nullptr) return;
  TMcRepair& r = *c.rep;
  ++r.internal;
  // Calls are only counted until repair_pomalost is reached; the counter is saved with the game,
  // so the rhythm survives a load.
  if (r.internal % repair_pomalost != 0) return;
  r.internal = 0;
  // Opens the pass in which units are taken; done_get_unit below closes it, also when there was
  // nothing to do.
  init_get_unit(slot);
  Run run;
  run.r = &r;
  run.id = c.id;
  if (Prepare(run) && run.a_units.n > 0 &&
      run.a_humans.n + run.a_vehicles.n + run.a_buildings.n > 0) {
    Rozvrh(run.s);
    SortTargets(run, r);
    Concretize(run);
    // The events of the take pass may have closed the commander.
    if (exist_mc(run.id)) {
      // Buildings are left out, as they are repaired in place and need no order to move.
      tsezn served;
      for (const tsezn* l : {&run.a_humans, &run.a_vehicles})
        for (std::int32_t i = 1; i <= l->n; ++i) additem(served, l->items[i]);
      // Units of the others list are taken before those found on the map.
      RegistrujVybrane(run, served, true);
      if (exist_mc(run.id)) RegistrujVybrane(run, served, false);
      if (exist_mc(run.id)) TaskingHome(run);
    }
  }
  if (exist_mc(run.id)) done_get_unit(slot);
  else if (act_mc == slot) act_mc = -1;  // closed by an event's script: no pass to close
}

void DestroyMcRepair(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  // An empty slot is left alone, so a second call does nothing.
  if (c.rep == nullptr) return;
  plist_destroy(c.rep->units);
  plist_destroy(c.rep->others);
  plist_destroy(c.rep->extras);
  delete c.rep;
  c.rep = nullptr;
}

// Writes the record as keywords for Load_McRepair. The closing END_OF_SPECS on which the loader
// stops is not written here.
void Save_McRepair(std::int32_t slot) {
  using namespace foundation;
  const TMcRepair* r = mc[std::size_t(slot)].rep;
  if (r == nullptr) return;
  save_keyword_int(kw_IDENT, r->id);
  save_keyword_int(kw_SIDE, r->side);
  save_keyword_int(kw_SEQ_REC, r->internal);
  // The position in this array is the number written after UNITS, and the loader uses it to pick
  // the list. Changing the order would mix up the lists of existing saves.
  const tlist* lists[3] = {r->units, r->others, r->extras};
  for (int i = 0; i < 3; ++i) {
    if (lists[i] == nullptr) continue;
    wrc(kw_UNITS);
    wri(i);
    ind();
    save_plist(lists[i]);
    unind();
  }
  wrc(kw_AREA);
  wri(1);
  save_area_place(r->hum_place);
  ln();
  wrc(kw_AREA);
  wri(2);
  save_area_place(r->veh_place);
  ln();
  // The keyword has no value; its presence alone sets the flag on loading, so it is written only
  // when true.
  if (r->place_only) wrcln(kw_ONLY_IMPORTANT);
  save_keyword_int(kw_FLAG, r->safety);
  wrc(kw_LIMITS);
  // The number of limits that follow; the loader rejects any other count.
  wri(3);
  ind();
  ln();
  wri(r->hum_limit);
  wri(r->veh_limit);
  wri(r->bui_limit);
  ln();
  unind();
  const std::int16_t places[4] = {r->repv_place, r->capv_place, r->repb_place, r->capb_place};
  for (int i = 0; i < 4; ++i) {
    wrc(kw_AREA);
    // Areas 1 and 2 are written above, so these four are numbered 3 to 6 in the order of the
    // array.
    wri(3 + i);
    save_area_place(places[i]);
    ln();
  }
}

TMcRepair* Load_McRepair(std::int32_t slot) {
  using namespace foundation;
  auto r = std::make_unique<TMcRepair>();
  r->id = mc[std::size_t(slot)].id;
  // Frees the lists read so far when the block turns out damaged.
  struct Lists {
    TMcRepair* r;
    ~Lists() {
      if (r == nullptr) return;
      plist_destroy(r->units);
      plist_destroy(r->others);
      plist_destroy(r->extras);
    }
  };
  // Declared after r and so destroyed before it, while the record whose lists it frees still
  // exists.
  Lists guard{r.get()};
  auto read16 = [](const char* what) {
    const std::int32_t v = rdi();
    if (v < -32768 || v > 32767) error(std::string("Load error: ") + what + " " + std::to_string(v));
    return std::int16_t(v);
  };
  auto place16 = [](const char* what) {
    std::int32_t v = -1;
    load_area_place(v);
    if (v < -32768 || v > 32767) error(std::string("Load error: ") + what + " " + std::to_string(v));
    return std::int16_t(v);
  };
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_IDENT: r->id = rdi(); break;
      case kw_SIDE: r->side = read16("repair side"); break;
      case kw_SEQ_REC: r->internal = read16("repair call counter"); break;
      case kw_UNITS: {
        const std::int32_t which = rdi();
        if (which < 0 || which > 2) error("Load error: repair list " + std::to_string(which));
        tlist*& l = which == 0 ? r->units : which == 1 ? r->others : r->extras;
        // A repeated list of the same number replaces the earlier one.
        plist_destroy(l);
        load_plist(l);
        break;
      }
      case kw_AREA: {
        const std::int32_t which = rdi();
        switch (which) {
          case 1: r->hum_place = place16("healing area"); break;
          case 2: r->veh_place = place16("repair area"); break;
          case 3: r->repv_place = place16("pick-up area"); break;
          case 4: r->capv_place = place16("capture area"); break;
          case 5: r->repb_place = place16("building pick-up area"); break;
          case 6: r->capb_place = place16("building capture area"); break;
          default: error("Load error: repair area " + std::to_string(which));
        }
        break;
      }
      case kw_ONLY_IMPORTANT: r->place_only = true; break;
      case kw_FLAG: {
        const std::int32_t v = rdi();
        if (v < -128 || v > 127) error("Load error: repair safety " + std::to_string(v));
        r->safety = std::int8_t(v);
        break;
      }
      case kw_LIMITS: {
        const std::int32_t n = rdi();
        if (n != 3) error("Load error: " + std::to_string(n) + " repair limits (3 expected)");
        r->hum_limit = read16("limit");
        r->veh_limit = read16("limit");
        r->bui_limit = read16("limit");
        break;
      }
      case kw_END_OF_SPECS:
        // Disarms the guard, since the lists now go to the caller along with the record.
        guard.r = nullptr;
        return r.release();
      case 0: UnknownKeyword();
      default:
        if (k == kEndOfStream) expected("END_OF_SPECS");
        UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
