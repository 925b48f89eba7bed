/*
 * Keeps the table of commanders, decides which of them holds a unit, runs them each tick, and
 * saves and loads them. An id carries its slot in the low byte and a generation above it, so an id
 * kept past a close stops matching. A unit's macro names its holder; a commander that had to yield
 * the unit can remember it in susp, and activate_unit_anywhere hands a released unit to the best
 * such claimant. Defend, repair and withdraw instead gather units in a pass opened by
 * init_get_unit and closed by done_get_unit, with act_mc marking the open pass.
 */
#include "ai/umc.h"

#include <algorithm>
#include <string>

#include "ai/umc_attack.h"
#include "ai/umc_base.h"
#include "ai/umc_defend.h"
#include "ai/umc_move.h"
#include "ai/umc_patrol.h"
#include "ai/umc_registry.h"
#include "ai/umc_repair.h"
#include "ai/umc_skirmish.h"
#include "ai/umc_withdraw.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "world/uscript_events.h"
#include "simulation/umikrotasks.h"
#include "world/udatstr_units.h"

namespace ai {

std::array<tmc, kMcSlots> mc;
// One past the highest slot used since init_mc. Closing a commander doesn't lower it, so loops up
// to nmc must still skip free slots.
std::int32_t nmc = 0;
// The slot, not the id, of the commander whose take pass is open; -1 between passes.
std::int32_t act_mc = -1;

namespace {

constexpr const char* kModule = "Mc";

// A named consistency check: raised when checks are on, passed over otherwise.
#define MC_CHECK(cond, text)                                                   \
  do {                                                                         \
    if (!(cond)) world::consistency_failure(text, kModule, __LINE__);          \
  } while (0)

tmc& at(std::int32_t slot) {
  if (slot < 0 || slot >= kMcSlots) world::range_check_failed(slot, 0, kMcSlots - 1);
  return mc[std::size_t(slot)];
}

// Ids 3, 259 and 515 all give slot 3, so an id kept from earlier has to pass exist_mc before its
// slot means anything.
std::int32_t slot_of(std::int32_t id) { return id & 255; }


// The kinds that get a susp array on loading. For the other four load_array finds no array and
// reports an error if the save lists remembered units.
bool has_susp_kind(std::uint8_t typ) {
  return typ != mc_registry && typ != mc_defend && typ != mc_repair && typ != mc_withdraw;
}
// Kinds that gain units through reg_get_unit. Losing a unit leaves no claim in their susp, and
// activate_unit_anywhere passes them over.
bool takes_per_tick(std::uint8_t typ) { return typ == mc_defend || typ == mc_repair || typ == mc_withdraw; }

// Compares the raw entries, so a search for 0 would match the holes that a move commander keeps
// for lost units.
std::int32_t find_entry(const tmcunits* a, std::int32_t n, std::int32_t number) {
  if (a == nullptr) return -1;
  for (std::int32_t i = 0; i < n; ++i)
    if ((*a)[std::size_t(i)] == number) return i;
  return -1;
}

// Appends; false when the array is missing or full.
bool append(std::unique_ptr<tmcunits>& a, std::int16_t& n, std::int32_t number) {
  if (!a || n >= kMcUnits) return false;
  (*a)[std::size_t(n++)] = std::int16_t(number);
  return true;
}

// Closes the gap and keeps the order: taking index 1 out of 5, 8, 9 leaves 5, 9 with n at 2. The
// index must be a valid one, so callers look it up first.
void remove_at(tmcunits& a, std::int16_t& n, std::int32_t i) {
  for (std::int32_t j = i; j + 1 < n; ++j) a[std::size_t(j)] = a[std::size_t(j + 1)];
  --n;
}

// Reads the next pointer before deleting the task that holds it, and ends with the owner's head
// pointer at null.
void free_tasks(tmctask*& t) {
  while (t != nullptr) {
    tmctask* next = t->nextt;
    delete t;
    t = next;
  }
}

// The head of a kind record's unit list: the candidates of defend and
// withdraw, repair's units, others and extras for `which` 0, 1, 2, the unit
// copy of attack and patrol; nullptr without the record or the list.
tlist** kind_list(std::int32_t slot, std::int32_t which) {
  // Hands out the address of the list's head, so callers can insert and remove at the front. It is
  // good only as long as the kind record lives.
  tmc& c = mc[std::size_t(slot)];
  switch (c.typ) {
    case mc_defend: return c.def ? &c.def->units : nullptr;
    case mc_withdraw: return c.wit ? &c.wit->units : nullptr;
    case mc_attack: return c.att ? &c.att->units : nullptr;
    case mc_patrol: return c.pat ? &c.pat->units : nullptr;
    case mc_repair:
      if (c.rep == nullptr || which < 0 || which > 2) return nullptr;
      return which == 0 ? &c.rep->units : which == 1 ? &c.rep->others : &c.rep->extras;
    default: return nullptr;
  }
}

// Takes a unit out of the unit copy of an attack or patrol record.  The
// start copies only the placed units of the registry's side, so a unit the
// commander holds beyond those (another side's, one inside a building or
// vehicle) was never in it.
void drop_from_copy(std::int32_t slot, std::int32_t unit) {
  if (tlist** l = kind_list(slot, 0)) opatrne_seber_jednotku(*l, unit);
}

void raise2(std::int32_t event, std::int32_t p1, std::int32_t p2) { world::events::VELM_event2(event, p1, p2); }

// The values of a script value taken as a list: none gives none, a single
// value one, a list its elements.
std::vector<std::int32_t> elements(const tvalue& v) {
  std::vector<std::int32_t> out;
  if (v.typ == vk_list) {
    for (const tlist* p = v.listval; p != nullptr; p = p->next) out.push_back(to_int(p->value));
  } else if (v.typ != vk_none) {
    out.push_back(to_int(v));
  }
  return out;
}

// Called before values are narrowed: without it 40000 would be stored in an int16 as -25536.
std::int32_t checked(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  if (v < lo || v > hi) world::range_check_failed(v, lo, hi);
  return v;
}

// A vehicle with another kind of controler doesn't count as empty, even when it has no driver.
bool is_empty_vehicle(const world::TKQUnit* u) {
  const world::TKQVehicle* v = world::as_vehicle(u);
  return v != nullptr && v->controler == world::controler_human && v->driver == nullptr;
}

}  // namespace

// Discards keywords up to and including END_OF_SPECS. The end of the stream is tested as well,
// since the closing keyword can't come after it.
void skip_mc_specs() {
  for (;;) {
    const int k = foundation::rdc();
    if (k == kw_END_OF_SPECS) return;
    if (k == foundation::kEndOfStream) foundation::expected("END_OF_SPECS");
  }
}

// ---- Table and ids ---------------------------------------------------------------------

void erase_mc(std::int32_t slot) {
  // Resets the record but carries the id over, because get_new_mc_id derives the slot's next id
  // from it.
  tmc& c = at(slot);
  const std::int32_t id = c.id;
  // The tasks hang on a raw pointer, which the assignment below would overwrite without freeing
  // them.
  free_tasks(c.tasks);
  c = tmc{};
  c.id = id;
}

// Wipes the table without releasing units: their macro would go on naming commanders that are
// gone. Run destroy_mcs first when commanders may hold any.
void init_mc() {
  for (std::int32_t s = 0; s < kMcSlots; ++s) {
    erase_mc(s);
    mc[std::size_t(s)].id = 0;
  }
  nmc = 0;
  act_mc = -1;
}

// Picks the lowest free slot, or returns -1 when all are taken. The id isn't stored in the slot:
// until the caller sets the kind and id, another call returns the same id.
std::int32_t get_new_mc_id() {
  for (std::int32_t s = 0; s < kMcSlots; ++s) {
    tmc& c = mc[std::size_t(s)];
    if (c.typ != mc_free) continue;
    erase_mc(s);
    nmc = std::max(nmc, s + 1);
    // Slot 0 starts at 256, since 0 isn't a valid id. Slot 5 gives 5 first, then 261, then 517:
    // the low byte stays 5 while the older ids stop matching.
    if (c.id <= 0) return s == 0 ? 256 : s;
    return c.id + 256;
  }
  return -1;
}

// make_unique value-initializes the array, and the assignment frees the one held before.
void mc_un_new(std::unique_ptr<tmcunits>& array) { array = std::make_unique<tmcunits>(); }
void mc_un_dispose(std::unique_ptr<tmcunits>& array) { array.reset(); }

// With 261 in slot 5, the older id 5 fails the comparison. A closed slot keeps its last id, so the
// kind has to be tested too.
bool exist_mc(std::int32_t id) {
  if (id <= 0) return false;
  const tmc& c = mc[std::size_t(slot_of(id))];
  return c.id == id && c.typ > mc_free;
}

// Unlike the functions that go through at, this answers 0 for a slot outside the table.
std::int32_t mc_commander_kind(std::int32_t slot) {
  return slot >= 0 && slot < kMcSlots ? mc[std::size_t(slot)].typ : 0;
}

// ---- Helpers on script lists ----------------------------------------------------------------

void zarad_jednotku(tlist*& list, std::int32_t unit) { add_int_at_begin(list, unit); }

// Walks by the address of each link, so removing the head needs no special case. Only the first
// match goes; false means the unit wasn't in the list.
bool opatrne_seber_jednotku(tlist*& list, std::int32_t unit) {
  for (tlist** p = &list; *p != nullptr; p = &(*p)->next)
    if ((*p)->value.typ == vk_int && (*p)->value.intval == unit) {
      tlist* node = *p;
      *p = node->next;
      // Cut off from the rest before plist_destroy gets it, so the nodes behind it aren't handed
      // over as well.
      node->next = nullptr;
      plist_destroy(node);
      return true;
    }
  return false;
}

// The strict form of opatrne_seber_jednotku: a unit that isn't there, or a non-integer entry ahead
// of it, counts as an internal error.
void seber_jednotku(tlist*& list, std::int32_t unit) {
  for (const tlist* p = list; p != nullptr; p = p->next) {
    MC_CHECK(p->value.typ == vk_int, "Mc - internal error 5.");
    if (p->value.typ == vk_int && p->value.intval == unit) break;
  }
  // The removal happens inside the check's condition, so dropping this line would drop the removal
  // too.
  MC_CHECK(opatrne_seber_jednotku(list, unit), "Mc - internal error 4.");
}

// Places in a task run from 1 to 8. The unit's place becomes 0 and the other units keep theirs.
void vyrad_z_tasku(std::int32_t unit, tmctask* tasks) {
  for (; tasks != nullptr; tasks = tasks->nextt)
    for (int i = 1; i <= 8; ++i)
      if (tasks->uns[i] == unit) tasks->uns[i] = 0;
}

// ---- Creation helpers ------------------------------------------------------------------

void make_units(std::int32_t slot, const tlist* list, bool drivers) {
  // Starts both arrays afresh, then offers each listed unit to set_unit_macro, which puts it into
  // units or, if a holder of equal or higher priority has it, into susp. With drivers set, empty
  // vehicles are skipped, a listed vehicle brings its driver and a listed driver brings the
  // vehicle.
  tmc& c = at(slot);
  c.nunits = 0;
  c.nsusp = 0;
  mc_un_new(c.units);
  mc_un_new(c.susp);
  auto give = [&](world::TKQUnit* u) {
    // The membership test matters when a vehicle and its driver are both listed, as each would
    // bring the other in a second time.
    if (u == nullptr || (drivers && is_empty_vehicle(u)) || is_in_mc(slot, u->cislo)) return;
    set_unit_macro(u, slot);
  };
  for (; list != nullptr; list = list->next) {
    const std::int32_t n = checked(to_int(list->value), 0, world::maxjednotek);
    world::TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr) continue;
    give(u);
    if (!drivers) continue;
    if (world::TKQVehicle* v = world::as_vehicle(u); v != nullptr && v->controler == world::controler_human)
      give(v->driver);
    if (world::TKQHuman* h = world::as_human(u); h != nullptr) {
      world::TKQVehicle* v = world::as_vehicle(h->jeuvnitr);
      if (v != nullptr && v->driver == h) give(v);
    }
  }
}

void make_constructs(std::int32_t, const tlist*) {}

namespace {

// Each item a list [kind, x, y, direction]; missing values are -1.
decltype(tmc::builds) builds_of(const tlist* list) {
  decltype(tmc::builds) out;
  for (std::int32_t k = 1; list != nullptr; list = list->next, ++k) {
    if (list->value.typ != vk_list)
      throw foundation::Exception("McBase build list format error: item " + std::to_string(k) + " is not a list.");
    const std::vector<std::int32_t> e = elements(list->value);
    // An item [2, 10, 15] becomes 2, 10, 15, -1. Elements past the fourth are ignored.
    std::array<std::int16_t, 4> b{-1, -1, -1, -1};
    for (std::size_t i = 0; i < 4 && i < e.size(); ++i) b[i] = std::int16_t(checked(e[i], -32768, 32767));
    out.push_back(b);
  }
  return out;
}

decltype(tmc::researchs) researchs_of(const tlist* list) {
  decltype(tmc::researchs) out;
  for (; list != nullptr; list = list->next) out.push_back(std::uint8_t(checked(to_int(list->value), 0, 255)));
  return out;
}

// [12, 7] gives x 12 and y 7. A bare 12 counts as a one-element list and gives x 12 and y -1; an
// empty item gives 0 and -1.
std::vector<twaypoint> waypoints_of(const tlist* list) {
  std::vector<twaypoint> out;
  for (; list != nullptr; list = list->next) {
    const std::vector<std::int32_t> e = elements(list->value);
    twaypoint w;
    w.x = std::int16_t(checked(e.empty() ? 0 : e[0], -32768, 32767));
    w.y = std::int16_t(checked(e.size() < 2 ? -1 : e[1], -32768, 32767));
    out.push_back(w);
  }
  return out;
}

// [3, 5] sets option 3 to 5 and a bare 3 sets it to 1. Option numbers outside 1 to 10 are passed
// over before their value is checked, and a later entry for the same option replaces an earlier
// one.
decltype(tmc::options) options_of(const tlist* list) {
  decltype(tmc::options) out{};
  for (; list != nullptr; list = list->next) {
    const std::vector<std::int32_t> e = elements(list->value);
    if (e.empty()) continue;
    const std::int32_t value = e.size() < 2 ? 1 : e[1];
    if (e[0] < 1 || e[0] > 10) continue;
    out[e[0]] = std::int8_t(checked(value, -128, 127));
  }
  return out;
}

}  // namespace

void make_builds(std::int32_t slot, const tlist* list) { at(slot).builds = builds_of(list); }

void make_researchs(std::int32_t slot, const tlist* list) { at(slot).researchs = researchs_of(list); }

void make_waypoints(std::int32_t slot, const tlist* list) { at(slot).waypoints = waypoints_of(list); }

void make_options(std::int32_t slot, const tlist* list) { at(slot).options = options_of(list); }

void check_unit_numbers(const tlist* units) {
  for (const tlist* p = units; p != nullptr; p = p->next) checked(to_int(p->value), 0, world::maxjednotek);
}

// Runs the conversions behind make_waypoints and make_options and throws the results away, so a
// malformed list is reported without any slot being changed.
void check_move_lists(const tlist* units, const tlist* waypoints, const tlist* options) {
  check_unit_numbers(units);
  waypoints_of(waypoints);
  options_of(options);
}

void check_base_lists(const tlist* units, const tlist* builds, const tlist* researchs, const tlist* options) {
  check_unit_numbers(units);
  builds_of(builds);
  researchs_of(researchs);
  options_of(options);
}

// ---- Membership --------------------------------------------------------------------

bool is_in_mc(std::int32_t slot, std::int32_t unit) {
  // True for a remembered unit as well; can_use_unit is the test for one the commander holds now.
  const tmc& c = at(slot);
  return find_entry(c.units.get(), c.nunits, unit) >= 0 || find_entry(c.susp.get(), c.nsusp, unit) >= 0;
}

bool can_use_unit(std::int32_t id, std::int32_t unit) {
  if (!exist_mc(id)) return false;
  const tmc& c = mc[std::size_t(slot_of(id))];
  return find_entry(c.units.get(), c.nunits, unit) >= 0;
}

void take_side_units(std::int32_t id, std::int32_t side, const tlist* units, tlist*& list) {
  tlist* end = nullptr;
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    world::TKQUnit* u = world::unit_by_number(n);
    // Looking in the list being built keeps a number that occurs twice in units from being added
    // twice. Only units the commander holds pass, so another commander's tasks aren't destroyed.
    if (u == nullptr || !u->placed || u->strana != side || !can_use_unit(id, n) || is_in_plist(n, list)) continue;
    add_int_at_end(list, end, n);
    simulation::destroy_unit_tasks(u);
  }
}

// Only asks, without taking anything. A free unit can be had by any commander, a held one only by
// a strictly higher priority, so two equal commanders can't pull a unit back and forth.
bool can_get_unit(std::int32_t id, const world::TKQUnit* unit) {
  if (unit->macro <= 0) return true;
  const tmc& holder = mc[std::size_t(slot_of(unit->macro))];
  MC_CHECK(holder.typ != mc_free, "Mc - internal error 3.");
  return holder.prior < mc[std::size_t(slot_of(id))].prior;
}

// Takes the unit from its holder and, for kinds that keep claims, remembers it in susp.
// unit->macro still names the old holder on return; both callers set it themselves.
void suspend_unit(world::TKQUnit* unit, std::int32_t slot) {
  tmc& c = at(slot);
  const std::int32_t number = unit->cislo;
  const std::int32_t i = find_entry(c.units.get(), c.nunits, number);
  MC_CHECK(i >= 0, "Mc - internal error 2.");
  if (i >= 0) {
    // A move commander keeps a hole, because unitprops is matched to units by index and shifting
    // one array alone would pair units with the wrong props. setrep_units later closes the holes
    // in both.
    if (c.typ == mc_move)
      (*c.units)[std::size_t(i)] = 0;
    else
      remove_at(*c.units, c.nunits, i);
  }
  if (c.typ == mc_base) {
    vyrad_z_tasku(number, c.tasks);
  } else if (c.typ == mc_attack || c.typ == mc_patrol) {
    drop_from_copy(slot, number);
  } else if (c.typ == mc_registry) {
    MC_CHECK(false, "Mc - internal error 7.");
  }
  if (!takes_per_tick(c.typ)) append(c.susp, c.nsusp, number);
}

// Gives the unit to the commander if priorities and room allow. The result is the new nunits,
// which is the unit's one-based position, or 0 when it wasn't taken.
std::int32_t set_unit_macro(world::TKQUnit* unit, std::int32_t slot) {
  MC_CHECK(unit != nullptr, "set_unit_macro: nonexistent unit");
  if (unit == nullptr) return 0;
  tmc& c = at(slot);
  if (unit->macro > 0) {
    const std::int32_t hs = slot_of(unit->macro);
    tmc& holder = mc[std::size_t(hs)];
    MC_CHECK(holder.typ != mc_free, "Mc - internal error 1.");
    if (holder.typ != mc_free) {
      // Equal priority isn't enough: with holder and asker both at 10 the unit stays where it is,
      // and the asker just gets a claim in susp that counts when the unit is released.
      if (holder.prior >= c.prior) {
        append(c.susp, c.nsusp, unit->cislo);
        return 0;
      }
      // Tested before suspend_unit, since after it the holder would already have lost the unit.
      if (!c.units || c.nunits >= kMcUnits) return 0;  // full: the holder keeps it
      suspend_unit(unit, hs);
    }
  }
  if (!append(c.units, c.nunits, unit->cislo)) {
    unit->macro = 0;
    return 0;
  }
  unit->macro = c.id;
  simulation::destroy_unit_tasks(unit);
  return c.nunits;
}

// Closes holes in place and keeps the order: 7, 0, 9 becomes 7, 9 with nunits 2. From 100 entries
// up it also looks up each unit and drops the numbers that no longer exist. An index into units
// found before the call may be wrong after it.
void setrep_units(std::int32_t slot) {
  tmc& c = at(slot);
  if (!c.units) return;
  const bool drop_dead = c.nunits >= 100;
  std::int16_t k = 0;
  for (std::int32_t i = 0; i < c.nunits; ++i) {
    const std::int16_t n = (*c.units)[std::size_t(i)];
    if (n <= 0 || (drop_dead && world::unit_by_number(n) == nullptr)) continue;
    (*c.units)[std::size_t(k)] = n;
    // The props move along with their unit so that both arrays still match by index.
    if (c.typ == mc_move && c.unitprops) (*c.unitprops)[std::size_t(k)] = (*c.unitprops)[std::size_t(i)];
    ++k;
  }
  c.nunits = k;
}

// Frees the unit and passes it to the claimant with the highest priority, or to no one. The
// comparison is strict, so of claims with priority 5 in slots 2 and 7, slot 2 gets it. The caller
// must have taken the number out of the old holder's units already, or be closing that holder.
void activate_unit_anywhere(world::TKQUnit* unit) {
  const std::int32_t number = unit->cislo;
  std::int32_t best = -128, best_slot = -1;
  for (std::int32_t s = 0; s < kMcSlots; ++s) {
    const tmc& c = mc[std::size_t(s)];
    if (c.typ == mc_free || c.typ == mc_registry || takes_per_tick(c.typ)) continue;
    if (find_entry(c.susp.get(), c.nsusp, number) >= 0 && c.prior > best) {
      best = c.prior;
      best_slot = s;
    }
  }
  unit->macro = 0;
  if (best_slot >= 0) {
    tmc& c = mc[std::size_t(best_slot)];
    // Holes are closed first, so zeros in a move commander's array don't use up the room this unit
    // needs.
    setrep_units(best_slot);
    if (append(c.units, c.nunits, number)) {
      unit->macro = c.id;
      switch (c.typ) {
        // The append has just raised nunits, so it is the unit's one-based position, as in
        // AddMcUnit.
        case mc_move: mc_move_init_props(best_slot, c.nunits); break;
        case mc_attack:
        case mc_patrol:
          // The unit left this copy when the commander lost it, so it has to be put back along
          // with the entry in units.
          if (tlist** l = kind_list(best_slot, 0)) zarad_jednotku(*l, number);
          break;
        case mc_base:
        case mc_skirmish:
        case mc_custom: break;
        default: MC_CHECK(false, "Mc - internal error 6.");
      }
      // The claim goes only after the unit is in units; if the append is refused, it stays for a
      // later release.
      remove_at(*c.susp, c.nsusp, find_entry(c.susp.get(), c.nsusp, number));
    }
  }
  simulation::destroy_unit_tasks(unit);
}

// ---- Take pass ------------------------------------------------------------------------

void init_get_unit(std::int32_t slot) {
  // Opens the take pass: macro is zeroed for the units held, while their numbers stay in units.
  // reg_get_unit marks the wanted ones again, and done_get_unit releases those still at 0. Only
  // one pass may be open at a time, because act_mc is shared.
  tmc& c = at(slot);
  MC_CHECK(act_mc == -1, "Mc - internal error 10.");
  MC_CHECK(takes_per_tick(c.typ), "Mc - internal error 19.");
  ZARN_ASSERT(c.nsusp == 0, kModule);
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i)
    if (world::TKQUnit* u = world::unit_by_number((*c.units)[std::size_t(i)])) {
      MC_CHECK(u->macro == c.id, "Mc - internal error 8.");
      u->macro = 0;
    }
  act_mc = slot;
}

void reg_get_unit(world::TKQUnit* unit) {
  ZARN_ASSERT(unit != nullptr, kModule);
  MC_CHECK(act_mc != -1, "Mc - internal error 17.");
  if (unit == nullptr || act_mc == -1) return;
  const std::int32_t slot = act_mc;
  tmc& c = mc[std::size_t(slot)];
  // Copied because the event's script may close this commander, after which the record no longer
  // answers for the id.
  const std::int32_t id = c.id;
  // A listed unit just gets its macro back, with no event and with its tasks left running.
  if (find_entry(c.units.get(), c.nunits, unit->cislo) >= 0) {
    unit->macro = id;
    return;
  }
  if (!c.units || c.nunits >= kMcUnits) return;  // full: not taken
  if (unit->macro > 0) {
    const std::int32_t hs = slot_of(unit->macro);
    // Callers are expected to ask can_get_unit first, so a holder of equal or higher priority
    // counts as an internal error and keeps its unit.
    if (mc[std::size_t(hs)].prior >= c.prior) {
      MC_CHECK(false, "Mc - internal error 9.");
      return;
    }
    suspend_unit(unit, hs);
    // No longer the holder's: free while the take event runs.
    unit->macro = 0;
    simulation::destroy_unit_tasks(unit);
  }
  std::int32_t event = 0;
  switch (c.typ) {
    case mc_defend: event = world::events::SE_McDefendTakesUnit; break;
    case mc_repair: event = world::events::SE_McRepairTakesUnit; break;
    case mc_withdraw: event = world::events::SE_McWithdrawTakesUnit; break;
    default: MC_CHECK(false, "Mc - internal error 18.");
  }
  // Runs before the append. The handler can change the unit's holder, the commander and the room
  // left, so all three are tested again afterwards.
  if (event != 0) raise2(event, id, unit->cislo);
  // The event's script may have given the unit to another commander
  // meanwhile: it stays with that one.
  if (unit->macro > 0 && unit->macro != id) return;
  // Or it may have closed the commander.
  if (!exist_mc(id) || !c.units || c.nunits >= kMcUnits) {
    // suspend_unit may have left a claim with the former holder, so the unit can go back to it
    // from here.
    activate_unit_anywhere(unit);
    return;
  }
  append(c.units, c.nunits, unit->cislo);
  unit->macro = id;
}

void done_get_unit(std::int32_t slot) {
  // Closes the take pass. With 4, 6 and 9 in units, 4 marked again, 6 still at 0 and 9 no longer
  // existing, 4 stays, 6 is released with an event and 9 drops out silently.
  tmc& c = at(slot);
  MC_CHECK(slot == act_mc, "Mc - internal error 11.");
  MC_CHECK(takes_per_tick(c.typ), "Mc - internal error 20.");
  ZARN_ASSERT(c.nsusp == 0, kModule);
  const std::int32_t id = c.id;
  // Gathered first and handed on only once units and nunits are settled, since the return event's
  // script may work with this same commander.
  std::vector<world::TKQUnit*> released;
  std::int16_t k = 0;
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i) {
    const std::int16_t n = (*c.units)[std::size_t(i)];
    world::TKQUnit* u = world::unit_by_number(n);
    if (u != nullptr && u->macro > 0) {
      (*c.units)[std::size_t(k++)] = n;
    } else if (u != nullptr) {
      released.push_back(u);
    }
  }
  c.nunits = k;
  std::int32_t event = 0;
  switch (c.typ) {
    case mc_defend: event = world::events::SE_McDefendReturnsUnit; break;
    case mc_repair: event = world::events::SE_McRepairReturnsUnit; break;
    case mc_withdraw: event = world::events::SE_McWithdrawReturnsUnit; break;
    default: if (!released.empty()) MC_CHECK(false, "Mc - internal error 21.");
  }
  for (world::TKQUnit* u : released) {
    activate_unit_anywhere(u);
    // Comes after the hand-over, so the script sees the unit with its next holder, if it has one.
    // The copied id is used, as an earlier event may have closed the commander.
    if (event != 0) raise2(event, id, u->cislo);
  }
  act_mc = -1;
}

// ---- Script-facing operations -------------------------------------------------------------

std::optional<std::vector<std::int32_t>> GetMcUnits(std::int32_t slot, std::int32_t which) {
  // For defend, repair and withdraw this is the list of candidates, not what is held now, and it
  // may be empty. For the other kinds it is the held units followed by the remembered ones,
  // without holes. nullopt means both counts are 0; a move commander with nothing but holes gives
  // an empty vector.
  const tmc& c = at(slot);
  std::vector<std::int32_t> out;
  if (takes_per_tick(c.typ)) {
    if (tlist** l = kind_list(slot, which))
      for (const tlist* p = *l; p != nullptr && std::int32_t(out.size()) < kMcUnits; p = p->next)
        out.push_back(to_int(p->value));
    return out;
  }
  if (c.nunits + c.nsusp == 0) return std::nullopt;
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i)
    if ((*c.units)[std::size_t(i)] > 0 && std::int32_t(out.size()) < kMcUnits)
      out.push_back((*c.units)[std::size_t(i)]);
  for (std::int32_t i = 0; c.susp && i < c.nsusp; ++i)
    if ((*c.susp)[std::size_t(i)] > 0 && std::int32_t(out.size()) < kMcUnits)
      out.push_back((*c.susp)[std::size_t(i)]);
  return out;
}

// True means that the kind accepts units, not that this one is now held: a stronger holder may
// have kept it, leaving only a claim in susp.
bool AddMcUnit(std::int32_t slot, std::int32_t unit, std::int32_t which) {
  ZARN_ASSERT(slot <= 255, kModule);
  tmc& c = at(slot);
  checked(unit, 0, world::maxjednotek);
  if (is_in_mc(slot, unit)) return true;
  setrep_units(slot);
  world::TKQUnit* u = world::unit_by_number(unit);
  switch (c.typ) {
    case mc_base:
    case mc_custom:
    case mc_skirmish: set_unit_macro(u, slot); return true;
    case mc_move: {
      const std::int32_t r = set_unit_macro(u, slot);
      // With r at 0 the unit has no place in units and so no props to set up;
      // activate_unit_anywhere does it if the unit comes over later.
      if (r > 0) mc_move_init_props(slot, r);
      return true;
    }
    case mc_attack:
    case mc_patrol: {
      if (set_unit_macro(u, slot) > 0)
        if (tlist** l = kind_list(slot, 0)) zarad_jednotku(*l, unit);
      return true;
    }
    case mc_defend:
    case mc_withdraw:
    case mc_repair:
      if (tlist** l = kind_list(slot, which)) {
        // Removing first prevents a second entry and moves a known unit to the front. Only the
        // list changes here; macro is left to the take pass.
        opatrne_seber_jednotku(*l, unit);
        zarad_jednotku(*l, unit);
      }
      return true;
    default: return false;
  }
}

bool RemoveMcUnit(std::int32_t slot, std::int32_t unit, std::int32_t which) {
  ZARN_ASSERT(slot <= 255, kModule);
  tmc& c = at(slot);
  checked(unit, 0, world::maxjednotek);
  world::TKQUnit* u = world::unit_by_number(unit);
  if (takes_per_tick(c.typ)) {
    if (c.typ == mc_withdraw) withdraw_forget(slot, unit);
    tlist** l = kind_list(slot, which);
    if (l == nullptr || !opatrne_seber_jednotku(*l, unit)) return false;
    // A candidate that is also held must leave units before it is released; otherwise the next
    // init_get_unit would meet a number whose macro isn't this commander's.
    if (u != nullptr && u->macro == c.id) {
      const std::int32_t i = find_entry(c.units.get(), c.nunits, unit);
      MC_CHECK(i >= 0, "Mc - internal error 15.");
      if (i >= 0) remove_at(*c.units, c.nunits, i);
      activate_unit_anywhere(u);
    }
    return true;
  }
  if (!is_in_mc(slot, unit)) return false;
  ZARN_ASSERT(u != nullptr, kModule);
  if (u == nullptr) return false;
  if (u->macro <= 0) {
    // A remembered unit whose holder let it go to no one (a claimant of
    // priority -128 never gets it back, a move commander drops a unit that
    // cannot become ready): only its number in susp is left to remove.
    const std::int32_t i = find_entry(c.susp.get(), c.nsusp, unit);
    MC_CHECK(i >= 0, "Mc - internal error 16.");
    if (i < 0) return false;
    remove_at(*c.susp, c.nsusp, i);
    return true;
  }
  // Another commander holds the unit, so only the claim is dropped and the holder isn't disturbed.
  if (u->macro != c.id) {
    const std::int32_t i = find_entry(c.susp.get(), c.nsusp, unit);
    MC_CHECK(i >= 0, "Mc - internal error 13.");
    if (i >= 0) remove_at(*c.susp, c.nsusp, i);
    return true;
  }
  // Keeps tasks, copies and holes in step as suspend_unit does, but adds no claim, so the release
  // below doesn't count this commander as a new claimant.
  const std::int32_t i = find_entry(c.units.get(), c.nunits, unit);
  MC_CHECK(i >= 0, "Mc - internal error 14.");
  if (i >= 0) {
    if (c.typ == mc_move) {
      (*c.units)[std::size_t(i)] = 0;
    } else {
      remove_at(*c.units, c.nunits, i);
      if (c.typ == mc_base) {
        vyrad_z_tasku(unit, c.tasks);
      } else if (c.typ == mc_attack || c.typ == mc_patrol) {
        drop_from_copy(slot, unit);
      }
    }
  }
  activate_unit_anywhere(u);
  return true;
}

// Releases the units, destroys the kind's own record and frees the slot. False for an id that is
// stale or already closed, so closing twice does nothing.
bool close_mc(std::int32_t id) {
  if (!exist_mc(id)) return false;
  const std::int32_t slot = slot_of(id);
  tmc& c = mc[std::size_t(slot)];
  // Emptied before the units are released: the slot still has its kind during the loop, and
  // activate_unit_anywhere could otherwise hand a unit straight back to it.
  c.nsusp = 0;
  if (c.units) {
    // Copied first: releasing may run nothing of this slot, but keep it plain.
    const tmcunits held = *c.units;
    const std::int32_t n = c.nunits;
    for (std::int32_t i = 0; i < n; ++i)
      if (world::TKQUnit* u = world::unit_by_number(held[std::size_t(i)])) activate_unit_anywhere(u);
  }
  c.units.reset();
  c.susp.reset();
  c.nunits = 0;
  c.builds.clear();
  c.researchs.clear();
  c.waypoints.clear();
  switch (c.typ) {
    case mc_base:
    case mc_custom: break;
    case mc_move: DestroyMcMove(slot); break;
    case mc_registry: DestroyMcRegistry(slot); break;
    case mc_defend: DestroyMcDefend(slot); break;
    case mc_attack: DestroyMcAttack(slot); break;
    case mc_patrol: DestroyMcPatrol(slot); break;
    case mc_skirmish: DestroyMcSkirmish(slot); break;
    case mc_repair: DestroyMcRepair(slot); break;
    case mc_withdraw: DestroyMcWithdraw(slot); break;
    default: MC_CHECK(false, "Close_mc error.");
  }
  c.typ = mc_free;
  // The id survives the erasing, so after 5 is closed the slot's next commander becomes 261.
  erase_mc(slot);
  return true;
}

// Units released by slot 0 may pass to a claimant in slot 3, which releases them when its own turn
// comes.
void destroy_mcs() {
  for (std::int32_t s = 0; s < nmc; ++s)
    if (mc[std::size_t(s)].typ != mc_free) close_mc(mc[std::size_t(s)].id);
}

// Fixes the running order for one tick. Priorities 5, 9 and 5 in slots 0 to 2 with a registry in
// slot 3 run as slots 3, 1, 2, 0. Custom commanders are left out.
std::vector<McRun> Mc_tick_order() {
  std::vector<McRun> run;
  for (std::int32_t s = 0; s < nmc; ++s) {
    const tmc& c = mc[std::size_t(s)];
    if (c.typ == mc_free || c.typ == mc_custom) continue;
    if (c.typ > mc_withdraw) {
      MC_CHECK(false, "Unsupported macro!");
      continue;
    }
    if (c.typ == mc_registry) {
      run.insert(run.begin(), McRun{s, c.id});
      continue;
    }
    // Before the first other commander of this priority or lower: higher
    // priorities first, equal ones from the higher slot down.
    auto pos = std::find_if(run.begin(), run.end(), [&](const McRun& e) {
      // Registries are skipped in the search, so no commander is inserted ahead of one, whatever
      // the priorities.
      const tmc& o = mc[std::size_t(e.slot)];
      return o.typ != mc_registry && o.prior <= c.prior;
    });
    run.insert(pos, McRun{s, c.id});
  }
  return run;
}

// Compares the id as well as the kind: a slot closed and reused during the tick carries a new id,
// and the newcomer waits for the next tick's order.
bool Mc_still_runs(const McRun& r) {
  const tmc& c = mc[std::size_t(r.slot)];
  return c.typ != mc_free && c.id == r.id;
}

void Mc_tick() {
  for (const McRun& r : Mc_tick_order()) {
    if (!Mc_still_runs(r)) continue;  // closed (or replaced) during this tick
    switch (mc[std::size_t(r.slot)].typ) {
      case mc_base: McBase(r.slot); break;
      case mc_move: McMove(r.slot); break;
      case mc_registry: McRegistry(r.slot); break;
      case mc_defend: McDefend(r.slot); break;
      case mc_attack: McAttack(r.slot); break;
      case mc_patrol: McPatrol(r.slot); break;
      case mc_skirmish: McSkirmish(r.slot); break;
      case mc_repair: McRepair(r.slot); break;
      case mc_withdraw: McWithdraw(r.slot); break;
      default: break;
    }
  }
}

// ---- Unit events -----------------------------------------------------------------------

void Mc_expire(world::TKQUnit& unit) {
  // Only a skirmish commander is told. The number isn't taken out of units here; done_get_unit,
  // and setrep_units from 100 entries up, drop it once the unit can no longer be found.
  ZARN_ASSERT(unit.macro > 0, kModule);
  if (unit.macro <= 0) return;
  const std::int32_t s = slot_of(unit.macro);
  if (mc[std::size_t(s)].typ == mc_skirmish) McSkirmish_expire(s, unit);
}

void Mc_capture(world::TKQUnit& unit, world::TKQUnit& vehicle) {
  ZARN_ASSERT(unit.macro > 0, kModule);
  if (unit.macro <= 0) return;
  const tmc& c = mc[std::size_t(slot_of(unit.macro))];
  if (c.typ == mc_repair) raise2(world::events::SE_McRepairCapturedVehicle, c.id, vehicle.cislo);
}

void Mc_goesfromred(world::TKQUnit& mechanic, world::TKQUnit& unit) {
  ZARN_ASSERT(mechanic.macro > 0, kModule);
  if (mechanic.macro <= 0) return;
  const std::int32_t s = slot_of(mechanic.macro);
  const tmc& c = mc[std::size_t(s)];
  if (c.typ != mc_repair) return;
  // List 1 is repair's others: a unit already in it raises no event.
  tlist** others = kind_list(s, 1);
  if (others == nullptr || !is_in_plist(unit.cislo, *others))
    raise2(world::events::SE_McRepairSavedVehicle, c.id, unit.cislo);
}

// ---- Save and load ------------------------------------------------------------------------

namespace {

// Writes the entries as they stand, zeros included, so each keeps its position through a save and
// load.
void save_array(int keyword, const tmcunits& a, std::int32_t n) {
  foundation::wrc(keyword);
  foundation::wri(n);
  foundation::ln();
  for (std::int32_t i = 0; i < n; ++i) foundation::wri(a[std::size_t(i)]);
  foundation::ln();
}

// Refuses a count outside the array's size, or a list for a commander that has no such array,
// before storing anything. n is set last, so it doesn't cover entries that haven't been read yet.
void load_array(std::unique_ptr<tmcunits>& a, std::int16_t& n, const char* what) {
  const std::int32_t count = foundation::rdi();
  if (count < 0 || count > kMcUnits)
    foundation::error("Mc load error: " + std::to_string(count) + " " + what + " (0 to 200 allowed)");
  if (!a) foundation::error(std::string("Mc load error: ") + what + " for a commander without them");
  n = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t v = foundation::rdi();
    if (v < -32768 || v > 32767) foundation::error("Mc load error: unit number " + std::to_string(v));
    (*a)[std::size_t(i)] = std::int16_t(v);
  }
  n = std::int16_t(count);
}

}  // namespace

// Writes just what differs from an erased record. load_DoDeriz therefore needs a freshly erased
// slot, or old values would remain where the save says nothing.
void save_DoDeriz(std::int32_t slot) {
  using namespace foundation;
  const tmc& c = at(slot);
  if (c.prior != 0) {
    wrc(kw_IMPORTANCE);
    wri(c.prior);
    ln();
  }
  if (c.nunits > 0 && c.units) save_array(kw_UNITS, *c.units, c.nunits);
  if (c.nsusp > 0 && c.susp) save_array(kw_REMEMBER, *c.susp, c.nsusp);
  // Finds the last option that isn't 0. With only options 2 and 5 set, n is 5 and five values
  // follow, zeros among them, so positions need no numbering.
  std::int32_t n = 0;
  for (int i = 1; i <= 10; ++i)
    if (c.options[i] != 0) n = i;
  if (n > 0) {
    wrc(kw_PARAMS);
    wri(n);
    ln();
    for (int i = 1; i <= n; ++i) wri(c.options[i]);
    ln();
  }
  void (*saver)(std::int32_t) = nullptr;
  switch (c.typ) {
    case mc_base: saver = Save_McBase; break;
    case mc_move:
      if (c.unitprops || !c.waypoints.empty()) saver = Save_McMove;
      break;
    case mc_registry: if (c.reg) saver = Save_McReg; break;
    case mc_defend: if (c.def) saver = Save_McDefend; break;
    case mc_attack: if (c.att) saver = Save_McAttack; break;
    case mc_patrol: if (c.pat) saver = Save_McPatrol; break;
    case mc_skirmish: if (c.ski) saver = Save_McSkirmish; break;
    case mc_repair: if (c.rep) saver = Save_McRepair; break;
    case mc_withdraw: if (c.wit) saver = Save_McWithdraw; break;
    case mc_custom: break;
    default: MC_CHECK(false, "Unsupported macro to save!");
  }
  // Without a record to save there is no SPECS block at all, and the loader then leaves the kind's
  // part empty.
  if (saver != nullptr) {
    wrcln(kw_SPECS);
    ind();
    saver(slot);
    unind();
    wrcln(kw_END_OF_SPECS);
  }
  wrcln(kw_LAST);
}

// Needs the kind set beforehand, since it decides which arrays exist and which loader reads the
// SPECS block. Reads keywords in whatever order they come until LAST.
void load_DoDeriz(std::int32_t slot) {
  tmc& c = at(slot);
  ZARN_ASSERT(c.typ >= 1, kModule);
  // Created before the first keyword, because load_array doesn't create an array itself.
  if (c.typ != mc_registry) mc_un_new(c.units);
  if (has_susp_kind(c.typ)) mc_un_new(c.susp);
  for (;;) {
    const int k = foundation::rdc();
    switch (k) {
      case kw_UNITS: load_array(c.units, c.nunits, "units"); break;
      case kw_REMEMBER: load_array(c.susp, c.nsusp, "remembered units"); break;
      case kw_PARAMS: {
        const std::int32_t n = foundation::rdi();
        if (n < 0 || n > 10) foundation::error("Mc load error: " + std::to_string(n) + " options (0 to 10 allowed)");
        for (int i = 1; i <= n; ++i) {
          const std::int32_t v = foundation::rdi();
          if (v < -128 || v > 127) foundation::error("Mc load error: option value " + std::to_string(v));
          c.options[i] = std::int8_t(v);
        }
        break;
      }
      case kw_IMPORTANCE: {
        const std::int32_t v = foundation::rdi();
        if (v < -128 || v > 127) foundation::error("Mc load error: priority " + std::to_string(v));
        c.prior = std::int8_t(v);
        break;
      }
      // The kind's loader has to read up to and including END_OF_SPECS: this loop has no case for
      // that keyword and would report it as unexpected.
      case kw_SPECS:
        switch (c.typ) {
          case mc_base: Load_McBase(slot); break;
          case mc_move: Load_McMove(slot); break;
          case mc_registry: c.reg = Load_McReg(slot); break;
          case mc_defend: c.def = Load_McDefend(slot); break;
          case mc_attack: c.att = Load_McAttack(slot); break;
          case mc_patrol: c.pat = Load_McPatrol(slot); break;
          case mc_skirmish: c.ski = Load_McSkirmish(slot); break;
          case mc_repair: c.rep = Load_McRepair(slot); break;
          case mc_withdraw: c.wit = Load_McWithdraw(slot); break;
          case mc_free: break;
          default: foundation::error("Mc load error.");
        }
        break;
      case kw_LAST: return;
      case 0: foundation::UnknownKeyword();
      default: foundation::UnexpectedKeyword(k);
    }
  }
}

// Goes over the table twice, so that registries are written ahead of all other commanders; within
// a pass the order is by slot.
void save_mc_commands() {
  using namespace foundation;
  wrcln(kw_MC_COMMANDS);
  ind();
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t s = 0; s < nmc; ++s) {
      const tmc& c = mc[std::size_t(s)];
      if ((c.typ == mc_registry) != (pass == 0)) continue;
      // A closed slot that had an id is still written, as id and kind alone. Without it, a loaded
      // game would start the slot's numbering again and old ids could match new commanders.
      if (c.typ == mc_free && c.id <= 0) continue;
      wrc(kw_IDENT);
      wri(c.id);
      wri(c.typ);
      ln();
      if (c.typ > mc_free) {
        ind();
        save_DoDeriz(s);
        unind();
      }
    }
  unind();
  wrcln(kw_END_OF_MC_COMMANDS);
}

// Reads into a table whose slots must all be free; a slot still in use is reported as an error,
// not replaced.
void load_mc_commands() {
  std::array<bool, kMcSlots> seen{};
  for (;;) {
    const int k = foundation::rdc();
    if (k == kw_END_OF_MC_COMMANDS) return;
    if (k == 0) foundation::UnknownKeyword();
    if (k != kw_IDENT) foundation::UnexpectedKeyword(k);
    const std::int32_t id = foundation::rdi();
    const std::int32_t typ = foundation::rdi();
    if (id <= 0) foundation::error("Mc load error: commander id " + std::to_string(id));
    if (typ < mc_free || typ > mc_withdraw) foundation::error("Mc load error: commander kind " + std::to_string(typ));
    const std::int32_t slot = slot_of(id);
    // Ids 5 and 261 share slot 5, so the slot is compared, not the id. seen is needed besides the
    // kind, because the entry of a closed commander leaves its slot free and a second one would
    // pass unnoticed.
    if (seen[std::size_t(slot)] || mc[std::size_t(slot)].typ != mc_free)
      foundation::error("Mc load error: slot " + std::to_string(slot) + " twice");
    seen[std::size_t(slot)] = true;
    erase_mc(slot);
    tmc& c = mc[std::size_t(slot)];
    c.id = id;
    c.typ = std::uint8_t(typ);
    // Raised for closed slots as well, so the next save reaches their ids too.
    nmc = std::max(nmc, slot + 1);
    if (typ > mc_free) load_DoDeriz(slot);
  }
}

}  // namespace ai
