// The index of references between units against a walk over the whole unit
// table: the units that refer to each unit, the homes inside units and the
// people whose rampart flag a renewal can change.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simulation/umikrotasks.h"
#include "world/udatstr_units.h"
#include "world/unitlinks.h"
#include "world/upredicates.h"

namespace unitlinks_check {

// The rampart flag a full renewal gives a placed person.
inline std::uint8_t flag_from_table(const world::TKQHuman& h) {
  // A person in no building, or inside something that is not a building, gets null here and so
  // flag 0.
  const world::TKQBuilding* b = world::as_building(h.jeuvnitr.get());
  if (b == nullptr) return 0;
  const std::int32_t kind = world::building_kind(b->druh);
  if (kind == world::b_breastwork) return 1;
  // The comparisons bind tighter than the conditional, so all three kinds give 2 and any other
  // kind gives 0.
  return kind == world::b_armoury || kind == world::b_barracks || kind == world::b_fort ? 2 : 0;
}

inline std::vector<std::int32_t> numbers(const std::vector<world::TKQUnit*>& units) {
  std::vector<std::int32_t> n;
  for (const world::TKQUnit* u : units) n.push_back(u->cislo);
  return n;
}

// An empty text when the index agrees with the table, else the first
// disagreement.
inline std::string disagreement() {
  using namespace world;
  // References are keyed by the target's pointer, homes by its number, because that is how units
  // store them. Sets count a unit once even if it names the same target both as attack target and
  // in a task.
  std::map<const TKQUnit*, std::set<std::int32_t>> refer;
  std::map<std::int32_t, std::set<std::int32_t>> homed;
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQUnit* u = jednotky[n];
    if (u == nullptr) continue;
    auto note = [&](const TKQUnit* t) {
      if (t != nullptr) refer[t].insert(n);
    };
    note(u->cilcinnosti);
    note(u->AttackTarget);
    note(u->transport);
    note(u->je_cilem);
    for (const simulation::tukol* t = u->ukol; t != nullptr; t = t->dalsi) note(t->cilobj);
    if (const TKQHuman* h = as_human(u)) note(h->Tamer);
    // A weapon's target is noted under the number of the vehicle that carries it, not under the
    // weapon.
    if (const TKQVehicle* v = as_vehicle(u); v != nullptr && v->typ_vozidla == typvozidla_behemoth)
      for (const TKQVehicle* w : v->BehemothWeapons)
        if (w != nullptr) note(w->AttackTarget);
    // A domovx of -1 marks a home inside a unit; domovy then holds that unit's number instead of a
    // map coordinate.
    if (u->domovx == -1) homed[u->domovy].insert(n);
  }
  // Units nobody refers to are checked too, so a stale entry in the index shows up. Targets from
  // the references are added because they may have no slot in the table.
  std::vector<const TKQUnit*> targets;
  for (std::int32_t n = 1; n <= njednotek; ++n)
    if (jednotky[n] != nullptr) targets.push_back(jednotky[n]);
  for (const auto& [t, owners] : refer) targets.push_back(t);
  std::vector<TKQUnit*> found;
  for (const TKQUnit* t : targets) {
    std::set<std::int32_t> want = refer.contains(t) ? refer[t] : std::set<std::int32_t>{};
    if (homed.contains(t->cislo)) want.insert(homed[t->cislo].begin(), homed[t->cislo].end());
    if (!simulation::units_referring_to(*t, found)) return "unit " + std::to_string(t->cislo) + ": a task without its unit";
    const std::vector<std::int32_t> got = numbers(found);
    // This form of std::equal also compares lengths, and the set is sorted, so the index must give
    // ascending numbers without repeats: 5, 3 against 3, 5 is a disagreement.
    if (!std::equal(got.begin(), got.end(), want.begin(), want.end()))
      return "unit " + std::to_string(t->cislo) + ": the index names " + std::to_string(got.size()) +
             " units referring to it, the table " + std::to_string(want.size());
  }
  for (const std::int32_t n : home_targets()) {
    const std::vector<std::int32_t> got = numbers(units_homed_in(n));
    // A number without homes in the table yields an empty set here, so units the index still lists
    // for it are reported.
    const std::set<std::int32_t>& want = homed[n];
    if (!std::equal(got.begin(), got.end(), want.begin(), want.end())) return "homes in unit " + std::to_string(n);
  }
  const std::vector<TKQUnit*> inside = people_inside();
  for (std::int32_t n = 1; n <= njednotek; ++n) {
    const TKQHuman* h = as_human(jednotky[n]);
    // The check runs one way: a person whose flag is out of date must be on the list, while extra
    // people on it are accepted. Someone placed in a breastwork with flag 0 would become 1, so
    // they must be listed.
    if (h == nullptr || !h->placed || h->jeuvnitrvidet == flag_from_table(*h)) continue;
    if (std::find(inside.begin(), inside.end(), h) == inside.end())
      return "person " + std::to_string(n) + ": a rampart flag to renew, but not on the list";
  }
  return "";
}

}  // namespace unitlinks_check
