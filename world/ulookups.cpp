/*
 * Answers questions about units, buildings and sides from the global tables, and makes a few small
 * changes to unit state. The table scans start at index 1 and give back a pointer, a number or a
 * none value. The limits turn a side's research into a step from 0 to 3, turn the step into a
 * signed limit and compare its size with the counters in MikroParams. UnitRunAway picks the rule
 * for people or for vehicles, and both share the tests on the shooter and the player.
 * Remove_human_from_building ends in Untask_building, which must see the new occupant count.
 */
#include "world/ulookups.h"

#include <string>

#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/upredicates.h"
#include "world/utasks.h"

namespace world {

namespace {


// Held at the table's size, so a scan up to this number never indexes past jednotky.
std::int32_t last_unit() { return std::min<std::int32_t>(njednotek, maxjednotek); }


bool is_control_tower_vehicle(const TKQUnit& u) {
  return as_vehicle(&u) && unit_base_weapon(u) == ar_control_tower;
}

// The occupant of a control tower with the highest score among those
// accepted; the first on equal scores.
template <class Accept, class Score>
TKQHuman* best_occupant(const TKQBuilding& b, Accept accept, Score score) {
  TKQHuman* best = nullptr;
  std::int32_t best_score = 0;
  for (std::int32_t i = 1; i <= b.nuvnitr && i <= decltype(b.uvnitr)::high; ++i) {
    auto* h = as_human(b.uvnitr[i]);
    if (!h || !accept(*h)) continue;
    const std::int32_t s = score(*h);
    // The test for no best yet lets a negative score win: a lone occupant scoring -1 is still
    // returned. The strict comparison keeps the earlier occupant on a tie.
    if (!best || s > best_score) {
      best = h;
      best_score = s;
    }
  }
  return best;
}

// The step of a research ladder of three technologies: 3 with the last, 2
// with the middle, 1 with the first, else 0.
int ladder_step(std::int32_t side, std::int32_t t1, std::int32_t t2, std::int32_t t3) {
  // Tested from the top down, so the last technology alone gives 3 even when the side lacks the
  // two before it.
  if (side_has_tech(side, t3)) return 3;
  if (side_has_tech(side, t2)) return 2;
  if (side_has_tech(side, t1)) return 1;
  return 0;
}

// The sign carries a second answer beside the limit: a rules value of 12 comes back as 12 at steps
// 0 to 2 and as -12 at step 3.
std::int32_t limit_for(const tlimits& limits, int step) {
  const std::int32_t v = limits[step];  // elements 1..4 of the rules are 0..3 here
  return step == 3 ? -v : v;
}

bool skirmish_limits() { return Multiplayer && skirmish; }

// Widened before the negation, because the lowest 32-bit value has no positive counterpart in 32
// bits.
std::int64_t magnitude(std::int32_t v) { return v < 0 ? -std::int64_t{v} : std::int64_t{v}; }

}  // namespace

// ---- Lookups and finders -----------------------------------------------------------

std::int32_t try_find_building(std::int32_t kind, std::int32_t nation) {
  // Starts at 1 because 0 is the answer for "none"; the second bound covers a rules table shorter
  // than maxbuildings.
  for (std::int32_t i = 1; i <= maxbuildings && std::size_t(i) < defbuildings.buildings.size(); ++i) {
    const tdefbuilding& d = defbuildings.buildings[std::size_t(i)];
    if (d.kind == kind && d.nation == nation) return i;
  }
  return 0;
}

std::int32_t find_building(std::int32_t kind, std::int32_t nation) {
  const std::int32_t n = try_find_building(kind, nation);
  if (n == 0) {
    const std::string text =
        "Building not found! [" + std::to_string(kind) + "," + std::to_string(nation) + "]";
    consistency_failure(text.c_str(), "UMikroUtils", __LINE__);
  }
  return n;
}

// The nearest unit of the same side that can store, or nullptr; at equal distance the lower unit
// number wins.
TKQBuilding* Find_nearest_store_building(const TKQUnit& unit) {
  TKQBuilding* best = nullptr;
  std::int32_t best_d = 0;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQUnit* u = jednotky[i];
    if (!u || u->strana != unit.strana || !unit_can_store(u)) continue;
    const std::int32_t d = vzdalenost_jednotek(unit, *u);
    if (!best || d < best_d) {
      // This cast is unchecked and relies on unit_can_store accepting buildings only.
      best = static_cast<TKQBuilding*>(u);
      best_d = d;
    }
  }
  return best;
}

// Order of preference is by class, not by slot: a plain apeman ends the search at once, otherwise
// the first engineer, then soldier, then kamikaze. With a kamikaze in slot 1 and an engineer in
// slot 2, the engineer is returned.
TKQHuman* GetApemanFrombuilding(const TKQBuilding& building) {
  TKQHuman* c16 = nullptr;
  TKQHuman* c15 = nullptr;
  TKQHuman* c17 = nullptr;
  for (std::int32_t i = 1; i <= building.nuvnitr && i <= decltype(building.uvnitr)::high; ++i) {
    auto* h = as_human(building.uvnitr[i]);
    if (!h) continue;
    switch (h->povolani) {
      case class_apeman:
        return h;
      case class_apeman_engineer:
        if (!c16) c16 = h;
        break;
      case class_apeman_soldier:
        if (!c15) c15 = h;
        break;
      case class_apeman_kamikaze:
        if (!c17) c17 = h;
        break;
      default:
        break;
    }
  }
  return c16 ? c16 : c15 ? c15 : c17;
}

// A person answers for himself, a control tower vehicle through its driver and a control tower
// building through its occupants; other units give nullptr.
TKQHuman* GetFreeRemoteDriver(const TKQUnit& unit) {
  if (as_human(&unit))
    return Unit_can_control_next_remote_vehicle(unit) ? const_cast<TKQHuman*>(as_human(&unit)) : nullptr;
  if (const TKQVehicle* v = as_vehicle(&unit)) {
    if (!is_control_tower_vehicle(*v)) return nullptr;
    auto* d = as_human(v->driver);
    return d && Unit_can_control_next_remote_vehicle(*d) ? d : nullptr;
  }
  // Each vehicle already controlled costs two points of skill: skill 7 with two vehicles scores 3
  // and loses to skill 4 with none, which spreads the vehicles over the occupants.
  if (const TKQBuilding* b = as_building(&unit); b && get_kind(b->druh) == b_control_tower)
    return best_occupant(
        *b, [](const TKQHuman& h) { return Unit_can_control_next_remote_vehicle(h); },
        [](const TKQHuman& h) { return std::int32_t{h.skills[3]} - 2 * std::int32_t{h.RemoteCount}; });
  return nullptr;
}

TKQHuman* GetRemoteDriver(const TKQUnit& unit) {
  if (const TKQHuman* h = as_human(&unit)) return h->RemoteCount > 0 ? const_cast<TKQHuman*>(h) : nullptr;
  if (const TKQVehicle* v = as_vehicle(&unit)) {
    if (!is_control_tower_vehicle(*v)) return nullptr;
    auto* d = as_human(v->driver);
    return d && d->RemoteCount > 0 ? d : nullptr;
  }
  // Here the load does not lower the score: among those already controlling a vehicle the highest
  // skill wins.
  if (const TKQBuilding* b = as_building(&unit); b && get_kind(b->druh) == b_control_tower)
    return best_occupant(
        *b, [](const TKQHuman& h) { return h.RemoteCount > 0; },
        [](const TKQHuman& h) { return std::int32_t{h.skills[3]}; });
  return nullptr;
}

// Gives the unit number only when exactly one placed teleport of the side exists. Zero means none
// or several, so it can't be read as "the side has no teleport".
std::int32_t IsOnlyOneTeleport(std::int32_t side) {
  std::int32_t found = 0;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    const TKQUnit* u = jednotky[i];
    if (!u || !u->placed || u->strana != side || !Unit_is_Teleport(u)) continue;
    if (found != 0) return 0;
    found = i;
  }
  return found;
}

std::int32_t OnlyOneCanPlaceTeleportExit(std::int32_t side) {
  std::int32_t found = 0;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    const TKQUnit* u = jednotky[i];
    if (!u || !u->placed || u->strana != side || !Unit_can_PlaceTeleportExit(*u)) continue;
    if (found != 0) return 0;
    found = i;
  }
  return found;
}

std::int32_t Get_spec_at_pos(std::int32_t x, std::int32_t y, std::int32_t side) {
  const std::int32_t n = std::min<std::int32_t>(nspecs, maxspecs);
  for (std::int32_t i = 1; i <= n; ++i) {
    const tspec& s = specs[i];
    if (s.hx != x || s.hy != y) continue;
    if (side == -1) return s.typ;
    // The first marker on the hex decides, so when the side has not seen it the answer is -1
    // without looking at later markers.
    return s.videt[side_fog[side]] ? s.typ : -1;
  }
  return -1;
}

// The highest researched level wins, whether or not the lower ones are researched: with only the
// technology of level 2 the result is values[2]. A side outside 1 to 8 gets the base value, which
// also keeps it away from the technology lookup.
std::int32_t get_upgrade_value(std::int32_t upgrade, std::int32_t side) {
  const tdefupgrade& u = defupgrades[upgrade];
  if (side < 1 || side > 8) return u.values[0];
  for (int level = 3; level >= 1; --level)
    if (side_has_tech(side, u.tech[level])) return u.values[level];
  return u.values[0];
}

bool HomeInVehicle(const TKQUnit& unit) {
  const TKQHuman* h = as_human(&unit);
  // A domovx of -1 marks a home that is a unit, and domovy then holds that unit's number instead
  // of a coordinate.
  if (!h || h->jeuvnitr != nullptr || h->domovx != -1 || h->domovy <= 0) return false;
  const TKQVehicle* v = as_vehicle(unit_by_number(h->domovy));
  return v && unit_fit(*v) && v->controler == controler_human && v->driver == nullptr &&
         vzdalenost_jednotek(unit, *v) < 6;
}

// ---- Per-side limits -------------------------------------------------------------

std::int32_t Get_max_vehicles(std::int32_t side, std::int32_t control) {
  if (control == controler_computer)
    return limit_for(limit_ComputerVehicles, ladder_step(side, tech_Comp1, tech_Comp2, tech_Comp3));
  if (control == controler_radar)
    return limit_for(limit_RemoteVehicles, ladder_step(side, tech_Opto1, tech_Opto2, tech_Opto3));
  return 100;
}

bool Can_construct_next_vehicle(std::int32_t side, std::int32_t control) {
  if (!skirmish_limits()) return true;
  // The sign must go before comparing: with -10 as the limit, a side with 9 vehicles may build one
  // more and a side with 10 may not.
  const std::int64_t m = magnitude(Get_max_vehicles(side, control));
  if (control == controler_radar) return MikroParams[side].RemoteVehicles < m;
  if (control == controler_computer) return MikroParams[side].Computers < m;
  return true;
}

std::int32_t Get_max_SpecProfessions(std::int32_t side) {
  // Unlike Get_max_vehicles, this tests the game mode itself, so outside multiplayer skirmish the
  // result is 100 whatever the research.
  if (!skirmish_limits()) return 100;
  return limit_for(limit_SpecProfessions, ladder_step(side, tech_Weap1, tech_Weap2, tech_Weap3));
}

// ---- Running away ----------------------------------------------------------------

namespace {
// The unit that last hit `unit` exists and is of another side.
bool hit_by_other_side(const TKQUnit& unit) {
  const TKQUnit* s = unit_by_number(unit.kdo_postrelil);
  return s && s->strana != unit.strana;
}

// In a single-player game only units of the local player's side run away on their own.
bool local_or_multiplayer(const TKQUnit& unit) { return Multiplayer || unit.strana == ktery_hrac; }
}  // namespace

bool HumanRunAway(const TKQUnit& person) {
  const TKQHuman* h = as_human(&person);
  if (!h) return false;
  const std::int32_t c = h->povolani;
  // RunAwayWoundedMode covers every class, while RunAwayNonCombatMode adds only the classes listed
  // here. Either way the person must be wounded and hit by another side.
  const bool noncombat = c == 2 || c == 3 || c == 4 || c == 12 || c == 16 || c == 17;
  const bool enabled = RunAwayWoundedMode[h->strana] || (noncombat && RunAwayNonCombatMode[h->strana]);
  return enabled && hit_by_other_side(person) && unit_wounded(person) && local_or_multiplayer(person);
}

// Doesn't check that the unit is a vehicle; UnitRunAway does that before calling.
bool VehicleRunAway(const TKQUnit& unit) {
  return RunAwayVehiclesMode[unit.strana] && unit_wounded(unit) && local_or_multiplayer(unit) &&
         hit_by_other_side(unit) && !Unit_is_mastodont(&unit);
}

bool UnitRunAway(const TKQUnit& unit) {
  if (as_human(&unit)) return HumanRunAway(unit);
  if (as_vehicle(&unit)) return VehicleRunAway(unit);
  return false;
}

// Keeps the link only while the other unit still works on this one, and tells whether it was kept.
// The health bound applies to healing in progress only; a current task aimed at this unit keeps
// the link at any health.
bool update_je_cilem(TKQUnit& unit) {
  if (const TKQUnit* j = unit.je_cilem) {
    const bool heals_it = j->activity == act_heal && j->cilcinnosti == &unit && unit.health <= health_wounded;
    const bool tasked = current_task_kind(*j) == 'l' && current_task_target(*j) == &unit;
    if (!heals_it && !tasked) unit.je_cilem = nullptr;
  }
  return unit.je_cilem != nullptr;
}

void Untask_building(TKQBuilding& building) {
  if (building.nuvnitr == 0 && building.ukol) simulation::remove_tasks_of_kinds(building, 'M', 'e');
}

void Remove_human_from_building(TKQBuilding& building, TKQHuman& person) {
  std::int32_t j = 0;
  const std::int32_t n = std::min<std::int32_t>(building.nuvnitr, decltype(building.uvnitr)::high);
  for (std::int32_t i = 1; i <= n; ++i)
    if (building.uvnitr[i] == &person) {
      j = i;
      break;
    }
  if (j == 0) {
    // Someone not in the list may still be the builder, who is held in zednik and not counted in
    // nuvnitr. The throw comes before any write, so building and person stay unchanged.
    if (building.zednik != &person) throw foundation::Exception("Leave building error!");
    person.jeuvnitr = nullptr;
    building.zednik = nullptr;
  } else {
    person.jeuvnitr = nullptr;
    // Closes the gap and keeps the order of the others: with four inside and the second leaving,
    // slots 3 and 4 move to 2 and 3, slot 4 is cleared and the count becomes 3.
    for (std::int32_t i = j; i < n; ++i) building.uvnitr[i] = building.uvnitr[i + 1];
    building.uvnitr[n] = nullptr;
    building.nuvnitr = static_cast<std::uint8_t>(n - 1);
  }
  info_zmeneno_test(&building, true);
  // Must follow the lowering of nuvnitr, since tasks are removed only from a building with nobody
  // left inside.
  Untask_building(building);
}

}  // namespace world
