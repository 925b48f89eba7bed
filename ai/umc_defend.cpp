/*
 * Commits a side's units against the enemies of a registry until their strength exceeds the wanted
 * share of the enemy's. In a tick in which the registry refreshed, McDefend runs a Pass, which
 * sorts the commander's units into lists and then draws on them in a fixed order: manned
 * fortifications, crewed vehicles, empty places to be manned, and last people sent out singly.
 * Each unit counted updates `strength` and `enough` in the record, and the later steps stop on
 * `enough`. Taking a unit can raise a script event that closes the commander, so `alive()` has to
 * be tested before the record is used again.
 */
#include "ai/umc_defend.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ai/umc_registry.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/umikrofire_targets.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/uinfo.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace ai {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

namespace {

// Keywords of the save block.

constexpr std::int32_t kDetour = 25;
// Start value of the search in `nearest`; a trip that takes this long or longer is never chosen.
constexpr std::int32_t kNoTime = 1000000;
// Hex direction offsets 0..5.
constexpr std::array<std::int32_t, 6> kDx = {0, 1, 1, 0, -1, -1};
// Read in pairs with kDx: direction 1 is (1, 0) and direction 2 is (1, 1). Directions three apart
// are opposite.
constexpr std::array<std::int32_t, 6> kDy = {-1, 0, 1, 1, 0, -1};

// The value at 0-based position i of a list value; nullptr past its end.
const tvalue* element(const tvalue& v, std::int32_t i) {
  // A plain value acts as a list of one element, so position 0 gives the value itself and any
  // other position nothing.
  if (v.typ != vk_list) return i == 0 && v.typ != vk_none ? &v : nullptr;
  const tlist* p = v.listval;
  for (; p != nullptr && i > 0; --i) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

TMcReg* registry_record(const TMcDefend& d) {
  if (d.regid <= 0) return nullptr;
  tmc& r = mc[std::size_t(d.regid & 255)];
  // The slot may have been reused by another commander since, so the full id is compared and not
  // just the slot number.
  if (r.typ != mc_registry || r.id != d.regid) return nullptr;
  return r.reg;
}

// The hex a unit stands on: its container's for a person inside something.
void position(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  const TKQUnit* at = &u;
  if (const TKQHuman* h = world::as_human(&u); h != nullptr && h->jeuvnitr != nullptr) at = h->jeuvnitr;
  x = at->xs;
  y = at->ys;
}

// The building kind of a building's type (`druh` is the type).
std::int32_t kind_of(const TKQBuilding& b) { return world::get_kind(b.druh); }

std::int32_t dist(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return world::vzdalenost(x1, y1, x2, y2);
}

// Five steps in front of a unit along its facing; the unit's own hex when
// that point lies off the map.
void in_front(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  // A unit at (10, 10) with facing 2 gives (15, 15).
  const std::size_t d = std::size_t(u.smer % 6);
  x = u.xs + 5 * kDx[d];
  y = u.ys + 5 * kDy[d];
  if (world::invalid_hex(x, y)) {
    x = u.xs;
    y = u.ys;
  }
}

simulation::tukol* add_task(TKQUnit* u, char kind) {
  simulation::tukol* t = simulation::pridej_dalsi_ukol(u, true);
  t->druh = kind;
  return t;
}
void add_task_at(TKQUnit* u, char kind, std::int32_t x, std::int32_t y) {
  simulation::tukol* t = add_task(u, kind);
  t->cilxs = x;
  t->cilys = y;
}
void add_task_on(TKQUnit* u, char kind, TKQUnit* target) {
  simulation::tukol* t = add_task(u, kind);
  // The target's present hex is stored along with the object itself.
  t->cilobj = target;
  t->cilxs = target->xs;
  t->cilys = target->ys;
}


// The lists of one assignment pass.
struct Pass {
  std::int32_t slot = 0;
  std::int32_t id = 0;
  TMcDefend* d = nullptr;
  TMcReg* reg = nullptr;
  TKQHuman* model = nullptr;  // the model soldier
  // First index 1 holds people standing outside; 0 holds those inside a building or inside a
  // vehicle without an ordinary weapon. People inside an armed vehicle are in neither. Group 0
  // stays empty.
  std::array<std::array<tsezn, 7>, 2> lidi{};  // [volni][group 1..6]
  tsezn okvoz, bezridicu, nelinknute, oktur, emptytur, okbw, emptybw, okfort, emptyfort;

  // The commander is still alive (a script event may have closed it).
  bool alive() const { return exist_mc(id) && mc[std::size_t(slot)].def == d; }
  // The order matters: `d` may be read only once alive() has confirmed that the record still
  // exists.
  bool done() const { return !alive() || d->enough; }

  void take(TKQUnit* u) {
    // After the commander has closed this does nothing, so a run of several takes needs only one
    // alive() test at its end.
    if (alive()) reg_get_unit(u);
  }

  bool can_reach(TKQUnit* obj, std::int32_t minr, std::int32_t maxr) const {
    // One enemy within range is enough; registered numbers whose unit no longer exists are
    // skipped.
    for (std::int32_t i = 0; i < reg->nregunits; ++i) {
      TKQUnit* e = world::unit_by_number(reg->regunits[std::size_t(i)]);
      if (e != nullptr && simulation::jednotka_muze_byt_v_dostrelu(obj, e, minr, maxr)) return true;
    }
    return false;
  }
  bool can_reach(TKQUnit* obj) const { return can_reach(obj, obj->min_dosah_utoku, obj->max_dosah_utoku); }

  // The model soldier inside the rampart as class cls reaches an enemy from
  // its hex.  The occupant is the one who fires: the rampart itself has no
  // attack kind, so the reach test runs with the imagined person's.
  bool imagined_reach(TKQBuilding& b, std::int32_t cls, std::int32_t minr, std::int32_t maxr) const {
    if (model == nullptr) return false;
    // The imagined units are shared globals that the next call of imagine reuses, so the result
    // has to be used at once.
    world::imagine(&b, model, cls);
    TKQUnit* shooter = world::fict_h.get();
    if (world::fict_oper != world::fict_b.get() || shooter == nullptr) return false;
    // Both imagined units get the real building's hex and facing, so that the reach is judged from
    // where the person would stand.
    for (TKQUnit* f : {static_cast<TKQUnit*>(world::fict_b.get()), shooter}) {
      f->xs = b.xs;
      f->ys = b.ys;
      f->smer = b.smer;
    }
    world::fict_b->velikost = b.velikost;
    return can_reach(shooter, minr, maxr);
  }
  bool model_reaches_from_breastwork(TKQBuilding& b) const {
    if (model == nullptr) return false;
    // With a class range of 10 and an upgrade bonus of 2 the test uses 13. The minimum range is
    // the building's own.
    const std::int32_t maxr = world::defhumans.classes[world::class_soldier].attack[1].maxrange +
                              world::get_upgrade_value(world::upgr_HandWeaponRangeBonus, d->side) + 1;
    return imagined_reach(b, world::class_soldier, b.min_dosah_utoku, maxr);
  }
  bool best_soldier_reaches(TKQBuilding& b) const {
    if (model == nullptr) return false;
    // A barracks is judged by the class it can train, an armoury by the soldier. The range bonus
    // below follows that class; a mortar gets none.
    const std::int32_t cls = kind_of(b) == world::b_barracks ? barracks_class(b, d->side) : world::class_soldier;
    const world::tdefattack& a = world::defhumans.classes[cls].attack[1];
    std::int32_t bonus = 0;
    if (cls == world::class_soldier) bonus = world::get_upgrade_value(world::upgr_HandWeaponRangeBonus, d->side);
    if (cls == world::class_sniper) bonus = world::get_upgrade_value(world::upgr_SniperRangeSight, d->side);
    if (cls == world::class_bazooker) bonus = world::get_upgrade_value(world::upgr_BazookerRangeSight, d->side);
    return imagined_reach(b, cls, a.minrange, a.maxrange + 1 + bonus);
  }

  void retreat(TKQUnit* u, const tareadef& area) {
    // Any other area type adds no task, so the unit just stays where it is.
    if (area.typ == areadef_area) {
      add_task(u, 'M')->param2 = area.ar;
    } else if (area.typ == areadef_circle) {
      add_task_at(u, 'M', area.x, area.y);
    }
  }

  void build_lists() {
    model = nullptr;
    // A separate first walk, because the second one needs the finished model to judge empty
    // ramparts, armouries and barracks. The model is the usable person with the longest attack
    // range, the first one on a tie.
    for (const tlist* p = d->units; p != nullptr; p = p->next) {
      TKQHuman* h = world::as_human(world::unit_by_number(to_int(p->value)));
      if (h == nullptr || !can_get_unit(id, h) || !h->placed || h->strana != d->side) continue;
      if (model == nullptr || h->max_dosah_utoku > model->max_dosah_utoku) model = h;
    }
    for (const tlist* p = d->units; p != nullptr; p = p->next) {
      TKQUnit* u = world::unit_by_number(to_int(p->value));
      if (u == nullptr || !can_get_unit(id, u) || !u->placed || u->strana != d->side ||
          !world::unit_can_be_ready(*u))
        continue;
      // Every usable unit loses its old tasks here, including those the pass later leaves unused.
      // It must come before the retreat orders, which would otherwise be wiped out as well.
      simulation::destroy_unit_tasks(u);
      if (TKQHuman* h = world::as_human(u)) {
        // A retreating unit enters no list, so it is neither counted nor sent to fight. Health
        // equal to the limit still fights.
        if (h->health < d->retreat_lives_people) {
          retreat(h, d->retreat_area_people);
          continue;
        }
        const std::int32_t g = defend_group(h->povolani);
        if (g == 0) continue;
        if (h->jeuvnitr == nullptr) {
          additem(lidi[1][std::size_t(g)], h->cislo);
        } else if (h->jeuvnitr->Typ() == world::typ_building || !vozidlo_ma_normalni_zbran(*h->jeuvnitr)) {
          additem(lidi[0][std::size_t(g)], h->cislo);
        }
      } else if (TKQVehicle* v = world::as_vehicle(u)) {
        // Tested before the health, so a vehicle without an ordinary weapon gets no retreat order
        // here.
        if (!vozidlo_ma_normalni_zbran(*v)) continue;
        if (v->health < d->retreat_lives_vehicles) {
          retreat(v, d->retreat_area_vehicles);
          continue;
        }
        // Vehicles able to act at once: a driver present, a remote driver linked, or a kind of
        // control that needs neither.
        if ((v->controler == world::controler_human && v->driver != nullptr) ||
            (v->controler == world::controler_radar && v->Remote_driver != nullptr) ||
            v->controler == world::controler_computer || v->controler == world::controler_apeman) {
          additem(okvoz, v->cislo);
        } else if (v->controler == world::controler_human) {
          // A vehicle that lacks only its driver is remembered as a place to be manned.
          additem(bezridicu, v->cislo);
        } else if (v->controler == world::controler_radar) {
          additem(nelinknute, v->cislo);
        }
      } else if (TKQBuilding* b = world::as_building(u)) {
        if (b->activity == world::act_build) continue;
        switch (kind_of(*b)) {
          case world::b_turret:
            if (can_reach(b)) additem(oktur, b->cislo);
            break;
          case world::b_bunker:
            // The reach is the bunker's own, so it can be judged whether or not anyone is inside;
            // occupancy only selects the list.
            if (can_reach(b)) additem(b->nuvnitr > 0 ? oktur : emptytur, b->cislo);
            break;
          case world::b_breastwork:
            if (b->nuvnitr > 0) {
              // A manned rampart is judged by its first occupant, an empty one by the model
              // soldier.
              if (can_reach(b->uvnitr[1])) additem(okbw, b->cislo);
            } else if (model_reaches_from_breastwork(*b)) {
              additem(emptybw, b->cislo);
            }
            break;
          case world::b_armoury:
          case world::b_barracks:
            if (!best_soldier_reaches(*b)) break;
            if (b->nuvnitr > 0) additem(okfort, b->cislo);
            // One entry for each free place up to five: with two people inside, places 3, 4 and 5
            // give three entries. The same building can therefore stand in okfort and emptyfort at
            // once.
            for (std::int32_t place = b->nuvnitr + 1; place <= 5; ++place) additem(emptyfort, b->cislo);
            break;
          default: break;
        }
      }
    }
  }

  void count(TKQUnit& u) {
    pridej_silu_jednotky(d->strength, u);
    // Renewed with each addition, so callers can stop right after the unit that tips the balance.
    d->enough = defend_enough(d->strength, reg->strength, d->advantage);
  }
  // The strength the vehicle or building would have with the person inside as class cls.
  void count_future(TKQUnit& un, TKQHuman& person, std::int32_t cls) {
    // The person has only been given orders so far. Counting the strength he will have on arrival
    // keeps the pass from sending more people for the same need.
    const world::TUnitParameters p = world::imagine(&un, &person, cls);
    pricti_silu(d->strength, world::get_damage_type(un),
                spocti_silu_z_vlastnosti(un.FTyp, un.strana, un.health, p.speed, p.defend, p.sight, p.range,
                                         p.eff1, p.eff2, p.eff3));
    d->enough = defend_enough(d->strength, reg->strength, d->advantage);
  }

  // The person leaves whichever people list holds him; true when one did.
  bool unlist(std::int32_t number) {
    for (auto& by_group : lidi)
      for (std::size_t g = 1; g <= 6; ++g) {
        tsezn& l = by_group[g];
        for (std::int32_t i = 1; i <= l.n; ++i)
          if (l.items[i] == number) {
            // The last entry fills the gap, so the order within a list is not kept.
            l.items[i] = l.items[l.n];
            --l.n;
            return true;
          }
      }
    return false;
  }

  void take_people_inside(TKQUnit& u) {
    if (TKQVehicle* v = world::as_vehicle(&u)) {
      // Only a person still in a people list is taken. Leaving the list keeps him from being sent
      // elsewhere later in the same pass.
      if (v->driver != nullptr && unlist(v->driver->cislo)) take(v->driver);
    } else if (TKQBuilding* b = world::as_building(&u)) {
      for (std::int32_t place = 1; place <= b->nuvnitr && place <= 16; ++place) {
        if (place == 6) continue;
        TKQUnit* p = b->uvnitr[place];
        if (p != nullptr && unlist(p->cislo)) take(p);
      }
    }
  }

  TKQUnit* nearest_enemy(const TKQUnit& u) const {
    std::int32_t x = 0, y = 0;
    position(u, x, y);
    TKQUnit* best = nullptr;
    std::int32_t best_d = 0;
    for (std::int32_t i = 0; i < reg->nregunits; ++i) {
      TKQUnit* e = world::unit_by_number(reg->regunits[std::size_t(i)]);
      if (e == nullptr) continue;
      const std::int32_t de = dist(x, y, e->xs, e->ys);
      // On equal distance the enemy registered earlier wins. The result is nullptr when none of
      // the registered units exists any more.
      if (best == nullptr || de < best_d) {
        best = e;
        best_d = de;
      }
    }
    return best;
  }

  void send_to_defend(TKQUnit* u) {
    // Taking comes first because it may close the commander; no order may be given after that.
    take(u);
    if (!alive()) return;
    simulation::destroy_unit_tasks(u);
    TKQHuman* h = world::as_human(u);
    // Queued ahead of the other tasks, since a person inside a building has to come out before he
    // can go anywhere.
    if (h != nullptr && h->jeuvnitr != nullptr && h->jeuvnitr->Typ() == world::typ_building) add_task(h, 'u');
    TKQUnit* e = nearest_enemy(*u);
    if (e == nullptr) return;
    TKQBuilding* b = nullptr;
    if (h != nullptr) {
      const std::int32_t c = h->povolani;
      // The classes listed here attack directly. Others first look for an armoury or barracks on
      // their way, and attack as they are when there is none.
      if (c != world::class_soldier && c != world::class_sniper && c != world::class_mortar &&
          c != world::class_bazooker && c != world::class_apeman_soldier) {
        std::int32_t x = 0, y = 0;
        position(*h, x, y);
        b = find_building_on_way(d->side, world::b_armoury, world::b_barracks, x, y, e->xs, e->ys);
      }
    }
    if (b == nullptr) {
      add_task_at(u, 'a', e->xs, e->ys);
      return;
    }
    const std::int32_t c = kind_of(*b) == world::b_barracks ? barracks_class(*b, d->side) : world::class_soldier;
    // `h` cannot be null here, as a building is sought only for people. No attack is queued after
    // the change of class; the person stays at the building until he is given new tasks.
    add_task_on(h, 'e', b);
    if (c != h->povolani) add_task(h, '!')->param1 = c;
  }

  struct Choice {
    // Stays null when nobody is available; the other members then mean nothing.
    TKQHuman* person = nullptr;
    DefendTrip trip;
    std::int32_t cls = 0;
  };

  // Group 0 searches all six groups, any other value just that group and without retraining. The
  // chosen person is removed from his list, so he cannot be chosen twice in a pass.
  Choice nearest(const TKQUnit& target, std::size_t volni, std::int32_t group, std::int32_t change) {
    Choice best;
    std::int32_t best_time = kNoTime;
    tsezn* best_list = nullptr;
    std::int32_t best_index = 0;
    auto consider = [&](std::int32_t g, std::int32_t with_change) {
      tsezn& l = lidi[volni][std::size_t(g)];
      for (std::int32_t i = 1; i <= l.n; ++i) {
        TKQHuman* h = world::as_human(world::unit_by_number(l.items[i]));
        if (h == nullptr) continue;
        const DefendTrip t = spocti_vzdalenost_se_zmenou(*h, target.xs, target.ys, with_change);
        // Strictly less, so on equal times the lower group, and within it the earlier entry, wins.
        if (t.time < best_time) {
          best_time = t.time;
          best.person = h;
          best.trip = t;
          best_list = &l;
          best_index = i;
        }
      }
    };
    std::int32_t used_change = 0;
    if (group != 0) {
      consider(group, 0);
    } else {
      for (std::int32_t g = 1; g <= 6; ++g) {
        // People of groups 5 and 6 are not put on ramparts.
        if (g >= 5 && change == 2) continue;
        // Change codes use the numbers of the groups: group 1 needs no change 1 and mechanics,
        // group 3, no change 3. Groups 5 and 6 are never retrained and compete as they are.
        const bool with = g <= 4 && change != 0 && g != change;
        const Choice before = best;
        consider(g, with ? change : 0);
        // A person stands in one list only, so a different winner must come from the group just
        // searched, and its change is the one to remember.
        if (best.person != before.person) used_change = with ? change : 0;
      }
    }
    if (best.person == nullptr) return best;
    best_list->items[best_index] = best_list->items[best_list->n];
    --best_list->n;
    // No building within the allowed detour means no retraining, so the person goes in his present
    // class even if a change was wanted.
    if (best.trip.building == nullptr) {
      best.cls = best.person->povolani;
    } else if (used_change == 1) {
      best.cls = world::class_soldier;
    } else if (used_change == 2) {
      best.cls = kind_of(*best.trip.building) == world::b_barracks ? barracks_class(*best.trip.building, d->side)
                                                               : world::class_soldier;
    } else if (used_change == 3) {
      best.cls = world::class_mechanic;
    } else {
      best.cls = best.person->povolani;
    }
    return best;
  }

  // The tasks that bring the person (or his vehicle) by way of building B
  // (retrained as class c) to the target.
  void move_and_change(TKQHuman& person, TKQBuilding* B, std::int32_t c, std::int32_t way, TKQUnit* target) {
    if (B == nullptr && target == nullptr) return;
    TKQVehicle* veh = world::as_vehicle(person.jeuvnitr);
    const bool in_building = person.jeuvnitr != nullptr && person.jeuvnitr->Typ() == world::typ_building;
    // Orders for someone in a vehicle go to the vehicle. `way` is 0 for walking throughout, 1 for
    // driving the first leg only and 2 for driving to the end.
    TKQUnit* x = veh != nullptr ? static_cast<TKQUnit*>(veh) : &person;
    simulation::destroy_unit_tasks(x);
    if (veh != nullptr && way == 0) add_task(x, 'U');
    if (in_building) add_task(x, 'u');
    if (veh != nullptr && way == 0) add_task(x, 'U');
    if (B != nullptr) {
      // The vehicle stops a few hexes in front of the building and the person gets out there,
      // before the order to enter it.
      if (veh != nullptr && (way == 1 || way == 2)) {
        std::int32_t fx = 0, fy = 0;
        in_front(*B, fx, fy);
        add_task_at(x, 'M', fx, fy);
        add_task(x, 'U');
      }
      add_task_on(x, 'e', B);
      // The change is queued after entering, because it takes place inside the building, and is
      // left out when the class would stay the same.
      if (c != 0 && c != person.povolani) add_task(x, '!')->param1 = c;
      // Without a target the building itself is the destination and the person stays inside.
      // Otherwise he comes out again, and for way 2 returns to the vehicle he left in front.
      if (target != nullptr) {
        add_task(x, 'u');
        if (veh != nullptr && way == 2) add_task_on(x, 'E', veh);
      }
    } else if (veh != nullptr && (way == 0 || way == 1)) {
      add_task(x, 'U');
    }
    if (target != nullptr) {
      // Way 2 occurs only for a person in a vehicle, as trip_costs returns earlier for everybody
      // else, so there is always a vehicle to drive and leave.
      if (way == 2) {
        std::int32_t fx = 0, fy = 0;
        in_front(*target, fx, fy);
        add_task_at(x, 'M', fx, fy);
        add_task(x, 'U');
      }
      // The letter depends on the target: 'e' for a building, 'E' for a vehicle.
      add_task_on(x, target->Typ() == world::typ_building ? 'e' : 'E', target);
    }
  }

  // Removes the first `used` entries.
  static void drop_front(tsezn& l, std::int32_t used) {
    for (std::int32_t i = 1; i <= used && l.n > 0; ++i) excl_sezn_index(1, l);
  }

  // Mans the places of one list with people of `group`; false when the pass must end.
  bool man(tsezn& places, std::size_t volni, std::int32_t group, std::int32_t change, bool to_fort) {
    // Counts the places dealt with, whether manned or vanished. Only these are dropped at the end;
    // the rest stay in the list for a later call with other people.
    std::int32_t used = 0;
    for (std::int32_t i = 1; i <= places.n; ++i) {
      TKQUnit* place = world::unit_by_number(places.items[i]);
      if (place == nullptr) {
        ++used;
        continue;
      }
      Choice c = nearest(*place, volni, group, change);
      // Running out of people is no reason to end the pass, so this still returns true and another
      // group may fill the remaining places.
      if (c.person == nullptr) break;
      ++used;
      take(c.person);
      if (!alive()) return false;
      if (to_fort) {
        // For an armoury or barracks the place is also the training building: it is passed as the
        // building with no target, so the person becomes a soldier there and stays.
        move_and_change(*c.person, world::as_building(place), world::class_soldier, c.trip.way, nullptr);
        count_future(*place, *c.person, world::class_soldier);
      } else {
        move_and_change(*c.person, c.trip.building, c.cls, c.trip.way, place);
        count_future(*place, *c.person, c.cls);
      }
      if (d->enough) {
        drop_front(places, used);
        return false;
      }
    }
    drop_front(places, used);
    return true;
  }

  void man_fortifications(std::size_t volni, std::int32_t bunker_group, std::int32_t bw_group) {
    const auto change_for = [&](std::int32_t g, std::int32_t to) {
      // Groups 1 and 2 already fight, so only the call with group 0 can retrain, and only when the
      // option is set.
      return g != 1 && g != 2 && d->change_to_soldiers ? to : 0;
    };
    if (!man(emptytur, volni, bunker_group, change_for(bunker_group, 1), false)) return;
    if (!man(emptybw, volni, bw_group, change_for(bw_group, 2), false)) return;
    man(emptyfort, volni, bw_group, 0, true);
  }

  void man_vehicles(std::size_t volni, std::int32_t group) {
    man(bezridicu, volni, group, group != 3 && d->change_to_mechanics ? 3 : 0, false);
  }

  void send_group(std::size_t volni, std::int32_t g) {
    tsezn& l = lidi[volni][std::size_t(g)];
    // Sending takes the person; the list is walked as it stood.
    const tsezn copy = l;
    for (std::int32_t i = 1; i <= copy.n; ++i) {
      // Tested before each person, so that nobody more is sent once the strength suffices.
      if (done()) return;
      TKQUnit* u = world::unit_by_number(copy.items[i]);
      if (u == nullptr) continue;
      send_to_defend(u);
      if (!alive()) return;
      // Counting writes to the record, so it must follow the alive() test.
      count(*u);
    }
  }

  void run() {
    build_lists();
    // Strength is built up anew in each pass; nothing is carried over from the previous one.
    resetuj_silu(d->strength);
    d->enough = false;
    // Manned fortifications are all counted, even after the strength suffices, since `enough` is
    // first tested after both loops. Here the building itself is taken too; in the next loop only
    // the people inside are.
    for (tsezn* l : {&oktur}) {
      for (std::int32_t i = 1; i <= l->n; ++i) {
        TKQUnit* u = world::unit_by_number(l->items[i]);
        if (u == nullptr) continue;
        count(*u);
        take(u);
        take_people_inside(*u);
        if (!alive()) return;
      }
    }
    for (tsezn* l : {&okbw, &okfort}) {
      for (std::int32_t i = 1; i <= l->n; ++i) {
        TKQUnit* u = world::unit_by_number(l->items[i]);
        if (u == nullptr) continue;
        count(*u);
        take_people_inside(*u);
        if (!alive()) return;
      }
    }
    if (done()) return;
    // The vehicles most useful against the registered enemies go first, so that fewer of them are
    // needed.
    sort_by_value(okvoz);
    for (std::int32_t i = 1; i <= okvoz.n; ++i) {
      TKQVehicle* v = world::as_vehicle(world::unit_by_number(okvoz.items[i]));
      if (v == nullptr) continue;
      send_to_defend(v);
      if (!alive()) return;
      count(*v);
      take_people_inside(*v);
      if (done()) return;
    }
    sort_by_value(emptytur);
    sort_by_value(bezridicu);
    // First round, without retraining: group 1 goes to bunkers and group 2 to ramparts, then the
    // other way round, and mechanics man vehicles. People standing outside are used before those
    // inside something.
    for (std::size_t volni : {std::size_t(1), std::size_t(0)}) {
      man_fortifications(volni, 1, 2);
      if (done()) return;
      man_fortifications(volni, 2, 1);
      if (done()) return;
      man_vehicles(volni, 3);
      if (done()) return;
    }
    // Second round for the places still empty: anybody may go, retrained where the options allow
    // it.
    for (std::size_t volni : {std::size_t(1), std::size_t(0)}) {
      man_vehicles(volni, 0);
      if (done()) return;
      man_fortifications(volni, 0, 0);
      if (done()) return;
    }
    // Last come those sent out singly. Groups 5, 2 and 1 are used up, both outside and inside,
    // before groups 6, 3 and 4 are touched.
    for (const std::array<std::int32_t, 3>& groups : {std::array<std::int32_t, 3>{5, 2, 1},
                                                      std::array<std::int32_t, 3>{6, 3, 4}})
      for (std::size_t volni : {std::size_t(1), std::size_t(0)})
        for (std::int32_t g : groups) {
          send_group(volni, g);
          if (done()) return;
        }
  }

  void sort_by_value(tsezn& l) const {
    std::vector<std::pair<std::int64_t, std::int32_t>> v;
    for (std::int32_t i = 1; i <= l.n; ++i) {
      const TKQUnit* u = world::unit_by_number(l.items[i]);
      // The value is computed once per unit before sorting. A unit that no longer exists counts as
      // 0, and equal values keep their order.
      v.emplace_back(u != nullptr ? defend_value(*u, reg->strength) : 0, l.items[i]);
    }
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::int32_t i = 1; i <= l.n; ++i) l.items[i] = v[std::size_t(i - 1)].second;
  }
};

}  // namespace

// ---- Rules ---------------------------------------------------------------------------

std::int32_t defend_group(std::int32_t povolani) {
  // The numbers 1 to 3 also serve as change codes in Pass::nearest, so they cannot be renumbered
  // on their own. Group 0 keeps a person out of the defence altogether.
  switch (povolani) {
    case world::class_soldier: return 1;
    case world::class_sniper:
    case world::class_mortar:
    case world::class_bazooker: return 2;
    case world::class_mechanic: return 3;
    case world::class_engineer:
    case world::class_scientist: return 4;
    case world::class_desert_warior:
    case world::class_apeman_soldier: return 5;
    case world::class_apeman:
    case world::class_apeman_engineer:
    case world::class_apeman_kamikaze: return 6;
    default: return 0;
  }
}

bool vozidlo_ma_normalni_zbran(const TKQUnit& unit) {
  const TKQVehicle* v = world::as_vehicle(&unit);
  // A range of 0 counts as unarmed, and the two attack kinds named here do not count as ordinary
  // weapons.
  return v != nullptr && v->typ_vozidla == world::typvozidla_kombinovane && v->max_dosah_utoku != 0 &&
         v->typ_utoku != world::typutoku_DoubleLaser && v->typ_utoku != world::typutoku_TimeLapser;
}

std::int32_t barracks_class(const TKQBuilding& barracks, std::int32_t side) {
  switch (barracks.narod) {
    // Each nation trains its own special class once the side has the technology; until then its
    // barracks gives plain soldiers.
    case 1: return world::side_has_tech(side, world::tech_LasSight) ? world::class_sniper : world::class_soldier;
    case 2: return world::side_has_tech(side, world::tech_Mortar) ? world::class_mortar : world::class_soldier;
    case 3: return world::side_has_tech(side, world::tech_Bazooka) ? world::class_bazooker : world::class_soldier;
    default: return world::class_soldier;
  }
}

TKQBuilding* find_building_on_way(std::int32_t side, std::int32_t kind1, std::int32_t kind2, std::int32_t px,
                                  std::int32_t py, std::int32_t tx, std::int32_t ty) {
  TKQBuilding* best = nullptr;
  std::int32_t best_d = 0;
  // With 40 hexes straight to the target the limit is 65: a building reached by 30 + 34 = 64
  // qualifies, one at 65 does not.
  const std::int32_t limit = kDetour + dist(px, py, tx, ty);
  const std::int32_t last = std::min<std::int32_t>(world::njednotek, world::maxjednotek);
  for (std::int32_t n = 1; n <= last; ++n) {
    TKQBuilding* b = world::as_building(world::jednotky[n]);
    if (b == nullptr || !b->placed || b->strana != side || !world::unit_ready(*b)) continue;
    const std::int32_t k = kind_of(*b);
    // A negative kind2 means that only kind1 is accepted.
    if (k != kind1 && (kind2 < 0 || k != kind2)) continue;
    const std::int32_t d = dist(px, py, b->xs, b->ys) + dist(b->xs, b->ys, tx, ty);
    if (d >= limit) continue;
    if (best == nullptr || d < best_d) {
      best = b;
      best_d = d;
    }
  }
  return best;
}

TripCosts trip_costs(std::int32_t speed, std::int32_t vehicle_speed, bool in_vehicle, bool with_building,
                     std::int32_t dist_pt, std::int32_t dist_pb, std::int32_t dist_bt) {
  // A person who cannot move counts as the slowest walker rather than dividing by zero.
  const std::int32_t s = std::max(speed, 1);
  const auto walk = [&](std::int32_t d) { return d * 100 / s; };
  // Driving costs a fixed 50 on top, which makes short drives not worthwhile. With walking speed
  // 10 and vehicle speed 26, 4 hexes take 40 on foot and 70 by vehicle, but 40 hexes take 400
  // against 250.
  const auto drive = [&](std::int32_t d) { return d * 130 / vehicle_speed + 50; };
  TripCosts r;
  const std::int32_t walking = with_building ? walk(dist_pb) + walk(dist_bt) : walk(dist_pt);
  r.time = walking;
  // Must come before the first use of `drive`, which divides by the vehicle's speed.
  if (!in_vehicle || vehicle_speed <= 0) return r;
  const std::int32_t way1 = with_building ? drive(dist_pb) + walk(dist_bt) : walk(dist_pt);
  const std::int32_t way2 = with_building ? drive(dist_pb) + drive(dist_bt) : drive(dist_pt);
  if (!(way1 < walking) && !(way2 < walking)) return r;
  // A tie goes to way 1. With the same speeds, 20 hexes to the building and 5 beyond it, walking
  // takes 250, way 1 takes 150 + 50 = 200 and way 2 takes 150 + 75 = 225, so way 1 is chosen.
  if (way1 <= way2 && way1 <= walking) {
    r.way = 1;
    r.time = way1;
  } else {
    r.way = 2;
    r.time = way2;
  }
  return r;
}

DefendTrip spocti_vzdalenost_se_zmenou(const TKQHuman& person, std::int32_t tx, std::int32_t ty,
                                       std::int32_t change) {
  std::int32_t px = 0, py = 0;
  position(person, px, py);
  const std::int32_t side = person.strana;
  DefendTrip r;
  switch (change) {
    case 1: r.building = find_building_on_way(side, world::b_armoury, world::b_barracks, px, py, tx, ty); break;
    case 2:
      r.building = find_building_on_way(side, world::b_barracks, -1, px, py, tx, ty);
      // For change 2 an armoury is only the second choice, even if it lies nearer than the
      // barracks.
      if (r.building == nullptr) r.building = find_building_on_way(side, world::b_armoury, -1, px, py, tx, ty);
      break;
    case 3: r.building = find_building_on_way(side, world::b_workshop, world::b_factory, px, py, tx, ty); break;
    default: break;
  }
  const TKQVehicle* veh = world::as_vehicle(person.jeuvnitr);
  // Without a building the hex is a dummy (0, 0); trip_costs then ignores both distances computed
  // from it.
  const std::int32_t bx = r.building != nullptr ? r.building->xs : 0;
  const std::int32_t by = r.building != nullptr ? r.building->ys : 0;
  const TripCosts c = trip_costs(person.rychlost, veh != nullptr ? veh->rychlost : 0, veh != nullptr,
                                 r.building != nullptr, dist(px, py, tx, ty), dist(px, py, bx, by),
                                 dist(bx, by, tx, ty));
  r.time = c.time;
  r.way = c.way;
  return r;
}

std::int64_t defend_value(const TKQUnit& unit, const tsila& registered) {
  const tsila3 s = spocti_silu(unit);
  // Each strength component is weighted with the registry's matching class figure, `ceff` counting
  // from 1 and the unit's figures from 0. The 64-bit products cannot overflow.
  return std::int64_t(registered.ceff[1]) * s[0] + std::int64_t(registered.ceff[2]) * s[1] +
         std::int64_t(registered.ceff[3]) * s[2];
}

bool defend_enough(const tsila& mine, const tsila& theirs, std::int32_t advantage) {
  // `advantage` is a percentage and must be exceeded: a ratio of 1.5 gives 150, which meets an
  // advantage of 149 but not one of 150.
  return porovnej_sily(mine, theirs) * 100 > advantage;
}

// ---- Creation, options, tick ----------------------------------------------------------

std::int32_t builtin_McDefend(std::int32_t prior, std::int32_t regid, const tlist* options, const tlist* units) {
  if (prior < -128 || prior > 127) world::range_check_failed(prior, -128, 127);
  // Checked before an id is requested, so a refused call leaves no slot occupied.
  if (!exist_mc(regid) || mc[std::size_t(regid & 255)].typ != mc_registry ||
      mc[std::size_t(regid & 255)].reg == nullptr)
    return -1;
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_defend;
  c.prior = std::int8_t(prior);
  mc_un_new(c.units);
  // The commander's own list starts empty; the units given to the call are kept in the record's
  // list, and a pass takes them when it needs them.
  c.nunits = 0;
  StartMcDefend(slot, units, regid, options);
  return id;
}

void StartMcDefend(std::int32_t slot, const tlist* units, std::int32_t regid, const tlist* options) {
  tmc& c = mc[std::size_t(slot)];
  auto* d = new TMcDefend;
  d->id = c.id;
  d->regid = regid;
  tmc& r = mc[std::size_t(regid & 255)];
  if (r.typ == mc_registry && r.id == regid && r.reg != nullptr) {
    d->Registry = r.reg;
    // Matched by the decrement in DestroyMcDefend.
    ++r.reg->nMcDefends;
    d->side = r.reg->side;
  }
  tlist* end = nullptr;
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const TKQUnit* u = world::unit_by_number(to_int(p->value));
    // Units that do not exist, are not placed or belong to another side are left out silently.
    if (u != nullptr && u->placed && u->strana == d->side) add_int_at_end(d->units, end, u->cislo);
  }
  McDefend_options(*d, options);
  c.def = d;
}

void McDefend_options(TMcDefend& d, const tlist* options) {
  for (const tlist* p = options; p != nullptr; p = p->next) {
    // A bare number is a switch whose sign sets or clears it; a list is a pair of option and
    // value.
    if (p->value.typ != vk_list) {
      switch (to_int(p->value)) {
        case mc_def_change_to_soldiers: d.change_to_soldiers = true; break;
        case -mc_def_change_to_soldiers: d.change_to_soldiers = false; break;
        case mc_def_change_to_mechanics: d.change_to_mechanics = true; break;
        case -mc_def_change_to_mechanics: d.change_to_mechanics = false; break;
        default: break;
      }
      continue;
    }
    const tvalue* option = element(p->value, 0);
    const tvalue* value = element(p->value, 1);
    // A pair lacking its value is ignored and the setting keeps what it had.
    if (option == nullptr || value == nullptr) continue;
    switch (to_int(*option)) {
      case mc_def_advantage: d.advantage = to_int(*value); break;
      default: read_retreat_option(d, to_int(*option), *value); break;
    }
  }
}

void McDefend(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  TMcDefend* d = c.def;
  if (d == nullptr) return;
  TMcReg* reg = registry_record(*d);
  if (reg == nullptr) {
    // The id is copied first because closing frees the record. In contrast to the base commander,
    // the event follows the close, so a script handling it finds the commander gone.
    const std::int32_t id = c.id;
    close_mc(id);
    world::events::VELM_event2(world::events::SE_McDone, id, mc_done_killed_by_reg);
    return;
  }
  d->Registry = reg;
  // Between refreshes nothing is reassigned and the units carry on with the tasks they have.
  if (reg->refresh_index != 1) return;
  const std::int32_t id = c.id;
  init_get_unit(slot);
  // A registry without any strength skips the assignment, while the calls before and after it
  // still run.
  if (reg->strength.c > 0) pridel_defend_ukoly(slot);
  // A script event of the pass may have closed the commander.
  if (!exist_mc(id)) {
    // done_get_unit must not run for a slot that has been closed, so only the marker of the active
    // commander is reset, and only if it still names this slot.
    if (act_mc == slot) act_mc = -1;
    return;
  }
  done_get_unit(slot);
}

void pridel_defend_ukoly(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.def == nullptr) return;
  TMcReg* reg = registry_record(*c.def);
  if (reg == nullptr) return;
  Pass pass;
  pass.slot = slot;
  pass.id = c.id;
  pass.d = c.def;
  pass.reg = reg;
  pass.run();
}

void DestroyMcDefend(std::int32_t slot) {
  tmc& c = mc[std::size_t(slot)];
  if (c.def == nullptr) return;
  if (c.def->Registry != nullptr) {
    // The stored pointer is only compared, never followed, so a registry that is already gone does
    // no harm and its count is left alone.
    if (TMcReg* reg = registry_record(*c.def); reg == c.def->Registry) --reg->nMcDefends;
  }
  plist_destroy(c.def->units);
  delete c.def;
  // Makes a second call do nothing.
  c.def = nullptr;
}

// ---- Save and load ----------------------------------------------------------------------

void Save_McDefend(std::int32_t slot) {
  using namespace foundation;
  const TMcDefend* d = mc[std::size_t(slot)].def;
  if (d == nullptr) return;
  const auto item = save_keyword_int;
  const auto flag = save_keyword_flag;
  const auto area = [](int keyword, const tareadef& a) { save_areadef(keyword, a); };
  item(kw_IDENT, d->id);
  item(kw_SIDE, d->side);
  item(kw_REGID, d->regid);
  // The count precedes the numbers on the same line; without units the keyword is left out.
  if (d->units != nullptr) {
    wrc(kw_UNITS);
    wri(plist_length(d->units));
    for (const tlist* p = d->units; p != nullptr; p = p->next) wri(to_int(p->value));
    ln();
  }
  save_sila(d->strength);
  flag(kw_ENOUGH, d->enough);
  item(kw_ADVANTAGE, d->advantage);
  flag(kw_CHANGE_TO_SOLDIERS, d->change_to_soldiers);
  flag(kw_CHANGE_TO_MECHANICS, d->change_to_mechanics);
  area(kw_AREA_DONT_LEAVE, d->area_dont_leave);
  area(kw_AREA_RETREAT_PEOPLE, d->retreat_area_people);
  area(kw_AREA_RETREAT_VEHICLES, d->retreat_area_vehicles);
  item(kw_RETREAT_LIVES_PEOPLE, d->retreat_lives_people);
  item(kw_RETREAT_LIVES_VEHICLES, d->retreat_lives_vehicles);
}

TMcDefend* Load_McDefend(std::int32_t) {
  auto d = std::make_unique<TMcDefend>();
  for (;;) {
    const int k = foundation::rdc();
    switch (k) {
      case kw_IDENT: d->id = foundation::rdi(); break;
      case kw_SIDE: {
        const std::int32_t side = foundation::rdi();
        if (side < 0 || side > 8) foundation::error("Mc load error: side " + std::to_string(side));
        d->side = side;
        break;
      }
      case kw_REGID: {
        d->regid = foundation::rdi();
        if (d->regid > 0) {
          tmc& r = mc[std::size_t(d->regid & 255)];
          // Linked only if the registry's record is already present at this moment. Otherwise
          // McDefend sets the pointer in its first tick, finding the registry by id.
          if (r.reg != nullptr && r.reg->id == d->regid) d->Registry = r.reg;
        }
        break;
      }
      case kw_UNITS: {
        const std::int32_t n = foundation::rdi();
        if (n < 0 || n > world::maxjednotek)
          foundation::error("Mc load error: " + std::to_string(n) + " defend units");
        // A repeated keyword replaces the earlier list instead of adding to it.
        plist_destroy(d->units);
        tlist* end = nullptr;
        for (std::int32_t i = 0; i < n; ++i) add_int_at_end(d->units, end, foundation::rdi());
        break;
      }
      case kw_STRENGTH: load_sila(d->strength); break;
      case kw_ENOUGH: d->enough = foundation::rdl(); break;
      case kw_ADVANTAGE: d->advantage = foundation::rdi(); break;
      case kw_CHANGE_TO_SOLDIERS: d->change_to_soldiers = foundation::rdl(); break;
      case kw_CHANGE_TO_MECHANICS: d->change_to_mechanics = foundation::rdl(); break;
      case kw_AREA_DONT_LEAVE: load_areadef(d->area_dont_leave); break;
      case kw_AREA_RETREAT_PEOPLE: load_areadef(d->retreat_area_people); break;
      case kw_AREA_RETREAT_VEHICLES: load_areadef(d->retreat_area_vehicles); break;
      case kw_RETREAT_LIVES_PEOPLE: d->retreat_lives_people = foundation::rdi(); break;
      case kw_RETREAT_LIVES_VEHICLES: d->retreat_lives_vehicles = foundation::rdi(); break;
      // The caller owns the record from here on.
      case kw_END_OF_SPECS: return d.release();
      // The unit list is released by hand before the error is raised, as DestroyMcDefend also does
      // before it deletes a record.
      case 0: plist_destroy(d->units); foundation::UnknownKeyword();
      default: plist_destroy(d->units); foundation::UnexpectedKeyword(k);
    }
  }
}

}  // namespace ai
