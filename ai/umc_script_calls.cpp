/*
 * Turns the script's commander calls into work on the commander table: one static
 * ScriptCommanderCalls object receives each call and hands it to a helper here or to a builtin of
 * the commander's kind. Creators for skirmish, repair, withdraw and custom take a slot, start the
 * kind's record and then apply the options to it, so the record must exist before an option is
 * read. Calls on an existing commander first turn its id into a slot through live_slot or
 * skirmish_slot, and an id that fails there changes nothing. Option errors go to the caller's
 * ScriptReport, and the loops carry on with the next option if it returns.
 */
#include "ai/umc_script_calls.h"

#include <optional>
#include <set>
#include <vector>

#include "ai/umc.h"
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
#include "simulation/ucommander_calls.h"
#include "world/udatstr_units.h"
#include "world/uscript_events.h"
#include "world/velmvalue.h"

namespace ai {

namespace {

using script::add_int_at_end;
using script::add_item_at_end;
using script::empty_list;
using script::finalize_var;
using script::tlist;
using script::to_int;
using script::tvalue;
using script::vk_list;
using script::vk_none;
using simulation::ScriptReport;

// Priorities are signed bytes; a larger script number keeps its low byte.
std::int32_t prior8(std::int32_t p) { return std::int8_t(std::uint8_t(std::uint32_t(p) & 0xFFu)); }
// Keeps the low 16 bits and reads them as signed, so a script number out of range wraps instead of
// stopping the call: 40000 becomes -25536 and 65537 becomes 1.
std::int16_t field16(std::int32_t v) { return std::int16_t(std::uint16_t(std::uint32_t(v) & 0xFFFFu)); }

// The slot of a live id, or nothing.
std::optional<std::int32_t> live_slot(std::int32_t id) {
  // The whole id is tested before it is masked, because any number at all, a stale id included,
  // yields a slot from 0 to 255 by its low byte.
  if (!exist_mc(id)) return std::nullopt;
  return id & 255;
}

// A fresh slot for a commander of the kind: id, kind and priority written;
// "Mc error!" when the table is full.
std::int32_t new_commander(std::uint8_t typ, std::int32_t priority) {
  // A negative id is the table's answer when it has no slot to give; it must be caught before the
  // mask below turns it into a valid-looking index.
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  tmc& c = mc[std::size_t(id & 255)];
  c.id = id;
  c.typ = typ;
  // The priority wraps here, so callers may pass the raw script value: 200 is stored as -56.
  c.prior = std::int8_t(prior8(priority));
  return id;
}

// Item k (0-based) of a list cell; nullptr when it has none.
const tvalue* item(const tvalue& list, std::int32_t k) {
  // A value that is not a list has no items, so callers can pass a plain option and simply get
  // nullptr for both its key and its value.
  if (list.typ != vk_list) return nullptr;
  const tlist* p = list.listval;
  for (; p != nullptr && k > 0; --k) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

// Replaces whatever the result held. With no numbers the result is still a list, an empty one, so
// a script can walk it without a special case.
void set_int_list(tvalue& result, const std::vector<std::int32_t>& numbers) {
  empty_list(result);
  tlist* cursor = nullptr;
  for (const std::int32_t n : numbers) add_int_at_end(result, cursor, n);
}

// ---- Creating built-ins ------------------------------------------------------------------

// The position list of a skirmish option item [mcs_PosList, list], or nullptr.
const tvalue* skirmish_positions(const tvalue& option) {
  const tvalue* key = item(option, 0);
  const tvalue* value = item(option, 1);
  const bool is_pos_list = key != nullptr && to_int(*key) == mcs_PosList;
  return value != nullptr && is_pos_list && value->typ == vk_list ? value : nullptr;
}

// Creates a skirmish commander in two passes over the options: the first only checks the
// positions, the second applies each option. The second pass reports an option it cannot use and
// goes on, so the commander exists and its id is returned even when some options were refused.
std::int32_t McSkirmish(std::int32_t priority, const tlist* units, const tlist* options, ScriptReport report) {
  // A value out of range stops the call before a slot or a unit is taken.
  check_unit_numbers(units);
  for (const tlist* p = options; p != nullptr; p = p->next)
    if (const tvalue* positions = skirmish_positions(p->value)) check_skirmish_positions(positions->listval);
  const std::int32_t id = new_commander(mc_skirmish, priority);
  const std::int32_t slot = id & 255;
  make_units(slot, units, false);
  // The record has to be started before the loop below, since the position, strategy and parking
  // services write into it.
  StartMcSkirmish(slot);
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue* key = item(p->value, 0);
    const tvalue* value = item(p->value, 1);
    // An option without a key gets 0 here; such an option also has no value, so it falls through
    // to the report at the end of the chain.
    const std::int32_t k = key != nullptr ? to_int(*key) : 0;
    if (const tvalue* positions = skirmish_positions(p->value)) {
      McSkirmishPosList(slot, positions->listval);
    } else if (value != nullptr && k == mcs_Strategy && value->typ == vk_list) {
      McSkirmishStrategy(slot, value->listval);
    } else if (value != nullptr && k == mcs_Parking && value->typ != vk_list) {
      // The area is a plain number; a list in its place goes to the report. A negative number
      // leaves the commander without a main parking area.
      McSkirmishMainParking(slot, to_int(*value));
    } else {
      report("McSkirmish options list format error.");
    }
  }
  return id;
}

// The repair fields by option key; nullptr for a key the table lacks.
std::int16_t* repair_field(TMcRepair& r, std::int32_t key) {
  // Handing back the field's address lets the caller do one narrowing store for all nine keys.
  // mcr_area_only and mcr_safety are left out because their fields are not 16 bits wide; the
  // caller treats them before it asks here.
  switch (key) {
    case mcr_hum_area: return &r.hum_place;
    case mcr_veh_area: return &r.veh_place;
    case mcr_hum_limit: return &r.hum_limit;
    case mcr_veh_limit: return &r.veh_limit;
    case mcr_bui_limit: return &r.bui_limit;
    case mcr_repv_area: return &r.repv_place;
    case mcr_capv_area: return &r.capv_place;
    case mcr_repb_area: return &r.repb_place;
    case mcr_capb_area: return &r.capb_place;
    default: return nullptr;
  }
}

// Creates the commander first and applies the options one by one, so an option that is refused
// does not undo the ones before it. Units, others and options share one type, so a swapped
// argument compiles without a complaint.
std::int32_t McRepair(std::int32_t priority, const tlist* units, const tlist* others, const tlist* options,
                      ScriptReport report) {
  const std::int32_t id = new_commander(mc_repair, priority);
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  // The slot's own unit list starts empty: both lists of units go to StartMcRepair, which keeps
  // them in the record.
  mc_un_new(c.units);
  c.nunits = 0;
  StartMcRepair(slot, units, others);
  // Valid only after StartMcRepair, which creates the record that rep points to.
  TMcRepair& r = *c.rep;
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const bool is_list = p->value.typ == vk_list;
    // The key is the first item of a list option, or the option itself when it is a plain value.
    // An option of type vk_none has no key and ends in the report below.
    const tvalue* key = is_list ? item(p->value, 0) : (p->value.typ == vk_none ? nullptr : &p->value);
    const std::int32_t k = key != nullptr ? to_int(*key) : 0;
    // This is the one option that needs no value, so it is handled before the value is looked up.
    // 3 sets place_only and -3 clears it, as a plain number or as the head of a list, whose
    // further items are then ignored.
    if (key != nullptr && (k == mcr_area_only || k == -mcr_area_only)) {
      r.place_only = k > 0;
      continue;
    }
    const tvalue* value = is_list ? item(p->value, 1) : nullptr;
    if (value == nullptr) {
      report("McRepair options list format error.");
    } else if (k == mcr_safety) {
      // Keeps the low byte, whose bits 1, 2 and 4 are the three checks: 5 asks for the first and
      // the last, and 0 turns all three off.
      r.safety = std::int8_t(std::uint8_t(std::uint32_t(to_int(*value)) & 0xFFu));
    } else if (std::int16_t* f = repair_field(r, k)) {
      *f = field16(to_int(*value));
    } else {
      report("McRepair options list format error.");
    }
  }
  return id;
}

// Creates a commander tied to the repair commander given by repair_id. Each option is a list [key,
// value]; anything with fewer than two items is reported and skipped, and later options still
// apply.
std::int32_t McWithdraw(std::int32_t priority, std::int32_t repair_id, const tlist* units, const tlist* options,
                        ScriptReport report) {
  const std::int32_t id = new_commander(mc_withdraw, priority);
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  mc_un_new(c.units);
  c.nunits = 0;
  // Creates the record behind c.wit, so it must come before the reference taken below. As with a
  // repair commander, the units are passed to the record and the slot's own list stays empty.
  StartMcWithdraw(slot, units, repair_id);
  TMcWithdraw& w = *c.wit;
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue* key = item(p->value, 0);
    const tvalue* value = item(p->value, 1);
    if (key == nullptr || value == nullptr) {
      report("McWithdraw options list format error.");
      continue;
    }
    // The four limits are numbers cut to 16 bits. The three areas are handed over as whole script
    // values, because get_areadef reads the definition itself.
    switch (to_int(*key)) {
      case mcw_hum_lo: w.hum_lo = field16(to_int(*value)); break;
      case mcw_hum_hi: w.hum_hi = field16(to_int(*value)); break;
      case mcw_veh_lo: w.veh_lo = field16(to_int(*value)); break;
      case mcw_veh_hi: w.veh_hi = field16(to_int(*value)); break;
      case mcw_hum_area: get_areadef(w.area_hum, *value); break;
      case mcw_veh_area: get_areadef(w.area_veh, *value); break;
      case mcw_corpse_area: get_areadef(w.area_corpse, *value); break;
      default: report("McWithdraw options list format error.");
    }
  }
  return id;
}

// Takes a slot only if at least one number in the list belongs to an existing unit. Otherwise, and
// for an empty list, it returns -1 and the table is untouched. One existing unit is enough to end
// the search.
std::int32_t McCustom(std::int32_t priority, const tlist* units) {
  bool any = false;
  for (const tlist* p = units; p != nullptr && !any; p = p->next)
    any = world::unit_by_number(to_int(p->value)) != nullptr;
  if (!any) return -1;
  check_unit_numbers(units);  // before a slot or a unit is taken
  const std::int32_t id = new_commander(mc_custom, priority);
  make_units(id & 255, units, false);
  return id;
}

// ---- Unit sets ------------------------------------------------------------------------------

// The set a repair commander's built-in names (its byte); other kinds use 0.
std::int32_t unit_set(std::int32_t slot, std::int32_t set) {
  // The low byte counts for a repair commander, so 257 names set 1. For the other kinds the
  // script's number is ignored. Applying this twice gives the same set, which ClearMcUnits relies
  // on.
  return mc[std::size_t(slot)].typ == mc_repair ? std::int32_t(std::uint8_t(std::uint32_t(set) & 0xFFu)) : 0;
}

// Returns a separate vector of the numbers whose units still exist. The caller can therefore
// remove units from the commander while it walks the result. A set the table does not give yields
// an empty vector.
std::vector<std::int32_t> existing_units(std::int32_t slot, std::int32_t set) {
  std::vector<std::int32_t> out;
  if (const auto units = GetMcUnits(slot, set))
    for (const std::int32_t n : *units)
      if (world::unit_by_number(n) != nullptr) out.push_back(n);
  return out;
}

// An id without a live commander gives an empty list rather than an error, so a script cannot tell
// it from a commander that has no units left.
void GetMcUnits(tvalue& result, std::int32_t id, std::int32_t set) {
  const auto slot = live_slot(id);
  set_int_list(result, slot ? existing_units(*slot, unit_set(*slot, set)) : std::vector<std::int32_t>{});
}

// Adds the units in list order and stops at the first one the commander does not take; those added
// before it stay. Numbers without a unit, and units not placed on the map, are passed over and do
// not make the result false.
bool AddMcUnits(std::int32_t id, const tlist* units, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  const std::int32_t which = unit_set(*slot, set);
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    const world::TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr || !u->placed) continue;
    // A commander that ended inside the call takes nothing more.
    if (!exist_mc(id) || !AddMcUnit(*slot, n, which)) return false;
  }
  return true;
}

// Works like AddMcUnits but does not ask whether a unit is placed, so units that are off the map
// can be removed as well. The id is tested again before each removal, since the commander may end
// during the loop.
bool RemoveMcUnits(std::int32_t id, const std::vector<std::int32_t>& units, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  const std::int32_t which = unit_set(*slot, set);
  for (const std::int32_t n : units) {
    if (world::unit_by_number(n) == nullptr) continue;
    if (!exist_mc(id) || !RemoveMcUnit(*slot, n, which)) return false;
  }
  return true;
}

std::vector<std::int32_t> numbers(const tlist* list) {
  std::vector<std::int32_t> out;
  for (const tlist* p = list; p != nullptr; p = p->next) out.push_back(to_int(p->value));
  return out;
}

// Empties the set from a snapshot, because the removals change the list being read. The result
// says only that the commander was alive at the start, not that each removal succeeded.
bool ClearMcUnits(std::int32_t id, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  RemoveMcUnits(id, existing_units(*slot, unit_set(*slot, set)), set);
  return true;
}

// ---- Ending and waiting ---------------------------------------------------------------------

bool KillMc(std::int32_t id) {
  // The commander is closed before the event is raised, so a handler finds it already gone. A call
  // that closes nothing raises no event, so killing the same id twice announces it once.
  if (!close_mc(id)) return false;
  world::events::VELM_event2(world::events::SE_McDone, id, mc_done_killed);
  return true;
}

// ---- Skirmish configuration ----------------------------------------------------------------

std::optional<std::int32_t> skirmish_slot(std::int32_t id, ScriptReport report) {
  // The test for a record lets callers use ski without checking it again. If the report returns,
  // the empty result makes each caller give back 0, false or an empty list.
  const auto slot = live_slot(id);
  if (slot && mc[std::size_t(*slot)].typ == mc_skirmish && mc[std::size_t(*slot)].ski != nullptr) return slot;
  report("McSkirmish config: macro not found.");
  return std::nullopt;
}

// Script order: weapons, chassis, engines, controls; the service takes
// chassis, engines, controls, weapons.
std::int32_t McSAddVehicles(std::int32_t id, const tlist* weapons, const tlist* chassis, const tlist* engines,
                            const tlist* controls, std::int32_t parking, ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  if (!slot) return 0;
  // Group 0 asks the service for the first group not in use. The result is that group's number, or
  // 0 when all are taken or one of the four lists is empty.
  return McSkirmishVehGroup(*slot, 0, chassis, engines, controls, weapons, parking);
}

bool McSChangeVehicles(std::int32_t id, std::int32_t group, const tlist* weapons, const tlist* chassis,
                       const tlist* engines, const tlist* controls, std::int32_t parking, ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  if (!slot) return false;
  // A group outside the range changes nothing and the call still returns true: the result tells
  // whether the commander was found. An empty list among the four switches the group off.
  if (group >= 0 && group <= maxvehgroup)
    McSkirmishVehGroup(*slot, group, chassis, engines, controls, weapons, parking);
  return true;
}

std::int32_t McSAddFortification(std::int32_t id, const tlist* kinds, const tlist* weapons, ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  // Number 0 takes the first free entry, and the entry's number is returned for later changes; 0
  // means that none was free or that the commander was not found.
  return slot ? McSkirmishFortification(*slot, 0, kinds, weapons) : 0;
}

bool McSChangeFortification(std::int32_t id, std::int32_t number, const tlist* kinds, const tlist* weapons,
                            ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  if (!slot) return false;
  if (number >= 0 && number <= 10) McSkirmishFortification(*slot, number, kinds, weapons);
  return true;
}

void McSGetVehList(tvalue& result, std::int32_t id, std::int32_t group, ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  std::vector<std::int32_t> out;
  // Groups count from 1, and so do the items of a tsezn. The range is tested before the array is
  // indexed; a group out of range gives an empty list.
  if (slot && group >= 1 && group <= maxvehgroup) {
    const tsezn& l = mc[std::size_t(*slot)].ski->vehgroup[group].vehnumbers;
    for (std::int32_t i = 1; i <= l.n; ++i) out.push_back(l.items[i]);
  }
  set_int_list(result, out);
}

bool McSParking(std::int32_t id, const tlist* vehicles, bool park, ScriptReport report) {
  const auto slot = skirmish_slot(id, report);
  if (!slot) return false;
  for (const std::int32_t n : numbers(vehicles)) McSkirmishParking(*slot, n, park);
  return true;
}

// Reads a flat list of pairs, condition then item, and keeps the items whose condition is not 0.
// Some kept items are preceded by the items they depend on. An item is written as three numbers,
// with 0 for each one it lacks; a plain number n becomes [n, 0, 0].
void McSConditionalStrategyFilter(tvalue& result, const tlist* list) {
  empty_list(result);
  tlist* cursor = nullptr;
  auto append = [&](std::int32_t code, std::int32_t kind, std::int32_t pos) {
    tvalue it;
    tlist* c = nullptr;
    empty_list(it);
    for (const std::int32_t n : {code, kind, pos}) add_int_at_end(it, c, n);
    add_item_at_end(result, cursor, it);
    finalize_var(it);
  };
  // Both last for the whole call: the kinds already met among upgrades without a position, and how
  // many different ones there were. They decide which building each of those upgrades is paired
  // with.
  std::set<std::int32_t> seen;
  std::int32_t upgrades = 0;
  // Steps over two cells at a time, so a last condition without an item is ignored.
  for (const tlist* p = list; p != nullptr && p->next != nullptr; p = p->next->next) {
    if (to_int(p->value) == 0) continue;
    const tvalue& it = p->next->value;
    auto element = [&](std::int32_t k) {
      const tvalue* v = item(it, k);
      return v != nullptr ? to_int(*v) : 0;
    };
    const std::int32_t code = it.typ == vk_list ? element(0) : to_int(it);
    const std::int32_t kind = element(1);
    const std::int32_t pos = element(2);
    if (code == mcs_Build && kind >= 16 && kind <= 25) {
      // Five positions share one number q: 1 to 5 give 1, 6 to 10 give 2. An item [mcs_Build, 18,
      // 7] therefore yields [mcs_Build, 2, 2], then [mcs_Upgrade, 3, 2], then itself. The division
      // is done in 64 bits so that pos - 1 cannot overflow.
      const std::int32_t q = std::int32_t((std::int64_t{pos} - 1) / 5 + 1);
      append(mcs_Build, 2, q);
      append(mcs_Upgrade, 3, q);
    } else if (code == mcs_Upgrade && (kind == 5 || kind == 1 || kind == 3)) {
      // Puts the matching build in front at the same position: kind 5 is preceded by kind 4, 1 by
      // 0 and 3 by 2.
      append(mcs_Build, kind == 5 ? 4 : kind == 1 ? 0 : 2, pos);
    } else if (code == mcs_Upgrade && kind >= 9 && kind <= 15 && pos != 0) {
      append(mcs_Build, 6, pos);
    } else if (code == mcs_Upgrade && kind >= 9 && kind <= 15) {
      // A kind met before is dropped altogether, since the jump also skips the append at the end
      // of the loop. Only upgrades with position 0 are tested this way.
      if (!seen.insert(kind).second) continue;
      ++upgrades;
      // Two upgrades share one build number: the first and second give 1, the third and fourth
      // give 2. The build is written again for the second of a pair.
      append(mcs_Build, 6, (upgrades - 1) / 2 + 1);
    }
    append(code, kind, pos);
  }
}

// Adapts the script machine's interface to the helpers above. It holds no state, so one object
// serves all calls. Argument orders differ between the two sides and most arguments are lists of
// the same type, so a new or changed method has to be matched by position.
class ScriptCommanderCalls final : public simulation::CommanderCalls {
 public:
  bool exists(std::int32_t id) override { return exist_mc(id); }
  bool kill(std::int32_t id) override { return KillMc(id); }
  void units(tvalue& result, std::int32_t id, std::int32_t set) override { GetMcUnits(result, id, set); }
  bool add_units(std::int32_t id, const tlist* units, std::int32_t set) override { return AddMcUnits(id, units, set); }
  bool remove_units(std::int32_t id, const tlist* units, std::int32_t set) override {
    return RemoveMcUnits(id, numbers(units), set);
  }
  bool clear_units(std::int32_t id, std::int32_t set) override { return ClearMcUnits(id, set); }
  std::int32_t base(std::int32_t priority, const tlist* units, const tlist* builds, const tlist* researches,
                    const tlist* constructs, const tlist* options) override {
    // The script order is builds, researches, constructs, options; the builtin takes options,
    // constructs, researches, builds. The priority is cut to a signed byte on the way, as it is
    // for move, defend, attack and patrol.
    return builtin_McBase(prior8(priority), units, options, constructs, researches, builds);
  }
  std::int32_t move(std::int32_t priority, const tlist* units, const tlist* waypoints, const tlist* options) override {
    return builtin_McMove(prior8(priority), units, options, waypoints);
  }
  std::int32_t registry(std::int32_t side, const tlist* options) override { return builtin_McRegistry(side, options); }
  bool registry_change_options(std::int32_t id, const tlist* options) override {
    return builtin_McRegistryChangeOptions(id, options);
  }
  std::int32_t defend(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options) override {
    return builtin_McDefend(prior8(priority), registry, options, units);
  }
  std::int32_t attack(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options) override {
    return builtin_McAttack(prior8(priority), registry, options, units);
  }
  std::int32_t patrol(std::int32_t priority, std::int32_t registry, const tlist* units, const tlist* options) override {
    return builtin_McPatrol(prior8(priority), registry, options, units);
  }
  std::int32_t skirmish(std::int32_t priority, const tlist* units, const tlist* options, ScriptReport report) override {
    return McSkirmish(priority, units, options, report);
  }
  std::int32_t repair(std::int32_t priority, const tlist* units, const tlist* others, const tlist* options,
                      ScriptReport report) override {
    return McRepair(priority, units, others, options, report);
  }
  std::int32_t withdraw(std::int32_t priority, std::int32_t repair_id, const tlist* units, const tlist* options,
                        ScriptReport report) override {
    return McWithdraw(priority, repair_id, units, options, report);
  }
  std::int32_t custom(std::int32_t priority, const tlist* units) override { return McCustom(priority, units); }
  bool skirmish_positions(std::int32_t id, const tlist* positions, ScriptReport report) override {
    const auto slot = skirmish_slot(id, report);
    if (slot) McSkirmishPosList(*slot, positions);
    // True means that the commander was found. A list whose reading ended early still gives true.
    return slot.has_value();
  }
  bool skirmish_strategy(std::int32_t id, const tlist* strategy, ScriptReport report) override {
    const auto slot = skirmish_slot(id, report);
    if (slot) McSkirmishStrategy(*slot, strategy);
    return slot.has_value();
  }
  std::int32_t skirmish_add_vehicles(std::int32_t id, const tlist* weapons, const tlist* chassis, const tlist* engines,
                                     const tlist* controls, std::int32_t parking, ScriptReport report) override {
    return McSAddVehicles(id, weapons, chassis, engines, controls, parking, report);
  }
  bool skirmish_change_vehicles(std::int32_t id, std::int32_t group, const tlist* weapons, const tlist* chassis,
                                const tlist* engines, const tlist* controls, std::int32_t parking,
                                ScriptReport report) override {
    return McSChangeVehicles(id, group, weapons, chassis, engines, controls, parking, report);
  }
  std::int32_t skirmish_add_fortification(std::int32_t id, const tlist* kinds, const tlist* weapons,
                                          ScriptReport report) override {
    return McSAddFortification(id, kinds, weapons, report);
  }
  bool skirmish_change_fortification(std::int32_t id, std::int32_t number, const tlist* kinds, const tlist* weapons,
                                     ScriptReport report) override {
    return McSChangeFortification(id, number, kinds, weapons, report);
  }
  void skirmish_vehicles(tvalue& result, std::int32_t id, std::int32_t group, ScriptReport report) override {
    McSGetVehList(result, id, group, report);
  }
  bool skirmish_parking(std::int32_t id, const tlist* vehicles, bool park, ScriptReport report) override {
    return McSParking(id, vehicles, park, report);
  }
  void conditional_strategy_filter(tvalue& result, const tlist* list) override {
    McSConditionalStrategyFilter(result, list);
  }
};

// The script machine is given a pointer to this object, so it has static storage and outlives the
// calls made through it.
ScriptCommanderCalls calls;

}  // namespace

void register_commander_calls() { simulation::set_commander_calls(&calls); }

}  // namespace ai
