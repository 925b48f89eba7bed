#include "script/velmfce_commanders.h"

#include <array>
#include <optional>
#include <set>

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
#include "script/velm_events.h"
#include "script/velmfunctions.h"
#include "world/ubases.h"
#include "world/upredicates.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace script {

namespace {

using ai::mc;

// Priorities are signed bytes; a larger script number keeps its low byte.
std::int32_t prior8(std::int32_t p) { return std::int8_t(std::uint8_t(std::uint32_t(p) & 0xFFu)); }
std::int16_t field16(std::int32_t v) { return std::int16_t(std::uint16_t(std::uint32_t(v) & 0xFFFFu)); }

// The slot of a live id, or nothing.
std::optional<std::int32_t> live_slot(std::int32_t id) {
  if (!ai::exist_mc(id)) return std::nullopt;
  return id & 255;
}

void report(std::string_view message) { runtime_error(akt_thread, message); }

// A fresh slot for a commander of the kind: id, kind and priority written;
// "Mc error!" when the table is full.
std::int32_t new_commander(std::uint8_t typ, std::int32_t priority) {
  const std::int32_t id = ai::get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  ai::tmc& c = mc[std::size_t(id & 255)];
  c.id = id;
  c.typ = typ;
  c.prior = std::int8_t(prior8(priority));
  return id;
}

// Item k (0-based) of a list cell; nullptr when it has none.
const tvalue* item(const tvalue& list, std::int32_t k) {
  if (list.typ != vk_list) return nullptr;
  const tlist* p = list.listval;
  for (; p != nullptr && k > 0; --k) p = p->next;
  return p != nullptr ? &p->value : nullptr;
}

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
  const bool is_pos_list = key != nullptr && to_int(*key) == ai::mcs_PosList;
  return value != nullptr && is_pos_list && value->typ == vk_list ? value : nullptr;
}

std::int32_t McSkirmish(std::int32_t priority, const tlist* units, const tlist* options) {
  // A value out of range stops the call before a slot or a unit is taken.
  ai::check_unit_numbers(units);
  for (const tlist* p = options; p != nullptr; p = p->next)
    if (const tvalue* positions = skirmish_positions(p->value)) ai::check_skirmish_positions(positions->listval);
  const std::int32_t id = new_commander(ai::mc_skirmish, priority);
  const std::int32_t slot = id & 255;
  ai::make_units(slot, units, false);
  ai::StartMcSkirmish(slot);
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue* key = item(p->value, 0);
    const tvalue* value = item(p->value, 1);
    const std::int32_t k = key != nullptr ? to_int(*key) : 0;
    if (const tvalue* positions = skirmish_positions(p->value)) {
      ai::McSkirmishPosList(slot, positions->listval);
    } else if (value != nullptr && k == ai::mcs_Strategy && value->typ == vk_list) {
      ai::McSkirmishStrategy(slot, value->listval);
    } else if (value != nullptr && k == ai::mcs_Parking && value->typ != vk_list) {
      ai::McSkirmishMainParking(slot, to_int(*value));
    } else {
      report("McSkirmish options list format error.");
    }
  }
  return id;
}

// The repair fields by option key; nullptr for a key the table lacks.
std::int16_t* repair_field(ai::TMcRepair& r, std::int32_t key) {
  switch (key) {
    case ai::mcr_hum_area: return &r.hum_place;
    case ai::mcr_veh_area: return &r.veh_place;
    case ai::mcr_hum_limit: return &r.hum_limit;
    case ai::mcr_veh_limit: return &r.veh_limit;
    case ai::mcr_bui_limit: return &r.bui_limit;
    case ai::mcr_repv_area: return &r.repv_place;
    case ai::mcr_capv_area: return &r.capv_place;
    case ai::mcr_repb_area: return &r.repb_place;
    case ai::mcr_capb_area: return &r.capb_place;
    default: return nullptr;
  }
}

std::int32_t McRepair(std::int32_t priority, const tlist* units, const tlist* others, const tlist* options) {
  const std::int32_t id = new_commander(ai::mc_repair, priority);
  const std::int32_t slot = id & 255;
  ai::tmc& c = mc[std::size_t(slot)];
  ai::mc_un_new(c.units);
  c.nunits = 0;
  ai::StartMcRepair(slot, units, others);
  ai::TMcRepair& r = *c.rep;
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const bool is_list = p->value.typ == vk_list;
    const tvalue* key = is_list ? item(p->value, 0) : (p->value.typ == vk_none ? nullptr : &p->value);
    const std::int32_t k = key != nullptr ? to_int(*key) : 0;
    if (key != nullptr && (k == ai::mcr_area_only || k == -ai::mcr_area_only)) {
      r.place_only = k > 0;
      continue;
    }
    const tvalue* value = is_list ? item(p->value, 1) : nullptr;
    if (value == nullptr) {
      report("McRepair options list format error.");
    } else if (k == ai::mcr_safety) {
      r.safety = std::int8_t(std::uint8_t(std::uint32_t(to_int(*value)) & 0xFFu));
    } else if (std::int16_t* f = repair_field(r, k)) {
      *f = field16(to_int(*value));
    } else {
      report("McRepair options list format error.");
    }
  }
  return id;
}

std::int32_t McWithdraw(std::int32_t priority, std::int32_t repair_id, const tlist* units, const tlist* options) {
  const std::int32_t id = new_commander(ai::mc_withdraw, priority);
  const std::int32_t slot = id & 255;
  ai::tmc& c = mc[std::size_t(slot)];
  ai::mc_un_new(c.units);
  c.nunits = 0;
  ai::StartMcWithdraw(slot, units, repair_id);
  ai::TMcWithdraw& w = *c.wit;
  for (const tlist* p = options; p != nullptr; p = p->next) {
    const tvalue* key = item(p->value, 0);
    const tvalue* value = item(p->value, 1);
    if (key == nullptr || value == nullptr) {
      report("McWithdraw options list format error.");
      continue;
    }
    switch (to_int(*key)) {
      case ai::mcw_hum_lo: w.hum_lo = field16(to_int(*value)); break;
      case ai::mcw_hum_hi: w.hum_hi = field16(to_int(*value)); break;
      case ai::mcw_veh_lo: w.veh_lo = field16(to_int(*value)); break;
      case ai::mcw_veh_hi: w.veh_hi = field16(to_int(*value)); break;
      case ai::mcw_hum_area: ai::get_areadef(w.area_hum, *value); break;
      case ai::mcw_veh_area: ai::get_areadef(w.area_veh, *value); break;
      case ai::mcw_corpse_area: ai::get_areadef(w.area_corpse, *value); break;
      default: report("McWithdraw options list format error.");
    }
  }
  return id;
}

std::int32_t McCustom(std::int32_t priority, const tlist* units) {
  bool any = false;
  for (const tlist* p = units; p != nullptr && !any; p = p->next)
    any = world::unit_by_number(to_int(p->value)) != nullptr;
  if (!any) return -1;
  ai::check_unit_numbers(units);  // before a slot or a unit is taken
  const std::int32_t id = new_commander(ai::mc_custom, priority);
  ai::make_units(id & 255, units, false);
  return id;
}

// ---- Unit sets ------------------------------------------------------------------------------

// The set a repair commander's built-in names (its byte); other kinds use 0.
std::int32_t unit_set(std::int32_t slot, std::int32_t set) {
  return mc[std::size_t(slot)].typ == ai::mc_repair ? std::int32_t(std::uint8_t(std::uint32_t(set) & 0xFFu)) : 0;
}

std::vector<std::int32_t> existing_units(std::int32_t slot, std::int32_t set) {
  std::vector<std::int32_t> out;
  if (const auto units = ai::GetMcUnits(slot, set))
    for (const std::int32_t n : *units)
      if (world::unit_by_number(n) != nullptr) out.push_back(n);
  return out;
}

void GetMcUnits(tvalue& result, std::int32_t id, std::int32_t set) {
  const auto slot = live_slot(id);
  set_int_list(result, slot ? existing_units(*slot, unit_set(*slot, set)) : std::vector<std::int32_t>{});
}

bool AddMcUnits(std::int32_t id, const tlist* units, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  const std::int32_t which = unit_set(*slot, set);
  for (const tlist* p = units; p != nullptr; p = p->next) {
    const std::int32_t n = to_int(p->value);
    const world::TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr || !u->placed) continue;
    // A commander that ended inside the call takes nothing more.
    if (!ai::exist_mc(id) || !ai::AddMcUnit(*slot, n, which)) return false;
  }
  return true;
}

bool RemoveMcUnits(std::int32_t id, const std::vector<std::int32_t>& units, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  const std::int32_t which = unit_set(*slot, set);
  for (const std::int32_t n : units) {
    if (world::unit_by_number(n) == nullptr) continue;
    if (!ai::exist_mc(id) || !ai::RemoveMcUnit(*slot, n, which)) return false;
  }
  return true;
}

std::vector<std::int32_t> numbers(const tlist* list) {
  std::vector<std::int32_t> out;
  for (const tlist* p = list; p != nullptr; p = p->next) out.push_back(to_int(p->value));
  return out;
}

bool ClearMcUnits(std::int32_t id, std::int32_t set) {
  const auto slot = live_slot(id);
  if (!slot) return false;
  RemoveMcUnits(id, existing_units(*slot, unit_set(*slot, set)), set);
  return true;
}

// ---- Ending and waiting ---------------------------------------------------------------------

bool KillMc(std::int32_t id) {
  if (!ai::close_mc(id)) return false;
  VELM_event2(SE_McDone, id, ai::mc_done_killed);
  return true;
}

void WaitForMc(std::int32_t id) { akt_thread->waiting = tevent{wait_mc, 0, id}; }

std::int32_t GetUnitMc(std::int32_t unit) {
  const world::TKQUnit* u = world::unit_by_number(unit);
  return u != nullptr ? u->macro : 0;
}

// ---- Skirmish configuration ----------------------------------------------------------------

std::optional<std::int32_t> skirmish_slot(std::int32_t id) {
  const auto slot = live_slot(id);
  if (slot && mc[std::size_t(*slot)].typ == ai::mc_skirmish && mc[std::size_t(*slot)].ski != nullptr) return slot;
  report("McSkirmish config: macro not found.");
  return std::nullopt;
}

// Script order: weapons, chassis, engines, controls; the service takes
// chassis, engines, controls, weapons.
std::int32_t McSAddVehicles(std::int32_t id, const tlist* weapons, const tlist* chassis, const tlist* engines,
                            const tlist* controls, std::int32_t parking) {
  const auto slot = skirmish_slot(id);
  if (!slot) return 0;
  return ai::McSkirmishVehGroup(*slot, 0, chassis, engines, controls, weapons, parking);
}

bool McSChangeVehicles(std::int32_t id, std::int32_t group, const tlist* weapons, const tlist* chassis,
                       const tlist* engines, const tlist* controls, std::int32_t parking) {
  const auto slot = skirmish_slot(id);
  if (!slot) return false;
  if (group >= 0 && group <= ai::maxvehgroup)
    ai::McSkirmishVehGroup(*slot, group, chassis, engines, controls, weapons, parking);
  return true;
}

std::int32_t McSAddFortification(std::int32_t id, const tlist* kinds, const tlist* weapons) {
  const auto slot = skirmish_slot(id);
  return slot ? ai::McSkirmishFortification(*slot, 0, kinds, weapons) : 0;
}

bool McSChangeFortification(std::int32_t id, std::int32_t number, const tlist* kinds, const tlist* weapons) {
  const auto slot = skirmish_slot(id);
  if (!slot) return false;
  if (number >= 0 && number <= 10) ai::McSkirmishFortification(*slot, number, kinds, weapons);
  return true;
}

void McSGetVehList(tvalue& result, std::int32_t id, std::int32_t group) {
  const auto slot = skirmish_slot(id);
  std::vector<std::int32_t> out;
  if (slot && group >= 1 && group <= ai::maxvehgroup) {
    const ai::tsezn& l = mc[std::size_t(*slot)].ski->vehgroup[group].vehnumbers;
    for (std::int32_t i = 1; i <= l.n; ++i) out.push_back(l.items[i]);
  }
  set_int_list(result, out);
}

bool McSParking(std::int32_t id, const tlist* vehicles, bool park) {
  const auto slot = skirmish_slot(id);
  if (!slot) return false;
  for (const std::int32_t n : numbers(vehicles)) ai::McSkirmishParking(*slot, n, park);
  return true;
}

// ---- Build lists ------------------------------------------------------------------------

void add_build_item(tvalue& result, tlist*& cursor, std::int32_t kind, const world::TKQBuilding& b) {
  tvalue it;
  tlist* c = nullptr;
  empty_list(it);
  for (const std::int32_t n : {kind, b.xs, b.ys, std::int32_t(b.smer)}) add_int_at_end(it, c, n);
  add_item_at_end(result, cursor, it);
  finalize_var(it);
}

void add_building_items(tvalue& result, tlist*& cursor, const world::TKQBuilding& b) {
  const std::int32_t kind = world::building_kind(b);
  if (kind == 7 || kind == 8) {
    add_build_item(result, cursor, world::building_kind(std::int32_t(b.druh1)), b);
    if (kind == 8) add_build_item(result, cursor, world::building_kind(std::int32_t(b.druh2)), b);
  } else {
    add_build_item(result, cursor, kind, b);
  }
}

}  // namespace

void impl_GetBuildList(tvalue& result, const tvalue& argument) {
  empty_list(result);
  tlist* cursor = nullptr;
  if (argument.typ == vk_list) {
    for (const tlist* p = argument.listval; p != nullptr; p = p->next) {
      const world::TKQBuilding* b = world::as_building(world::unit_by_number(to_int(p->value)));
      if (b != nullptr && b->placed) add_building_items(result, cursor, *b);
    }
    return;
  }
  const std::int32_t base = to_int(argument);
  if (base < 1 || base > world::nbases || world::bases[base] == nullptr) return;
  const world::TKQBuilding* depot = world::bases[base]->depot;
  if (depot != nullptr) add_building_items(result, cursor, *depot);
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    const world::TKQBuilding* b = world::as_building(world::jednotky[n]);
    if (b != nullptr && b != depot && b->placed && b->base == base) add_building_items(result, cursor, *b);
  }
}

void impl_McSConditionalStrategyFilter(tvalue& result, const tlist* list) {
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
  std::set<std::int32_t> seen;
  std::int32_t upgrades = 0;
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
    if (code == ai::mcs_Build && kind >= 16 && kind <= 25) {
      const std::int32_t q = std::int32_t((std::int64_t{pos} - 1) / 5 + 1);
      append(ai::mcs_Build, 2, q);
      append(ai::mcs_Upgrade, 3, q);
    } else if (code == ai::mcs_Upgrade && (kind == 5 || kind == 1 || kind == 3)) {
      append(ai::mcs_Build, kind == 5 ? 4 : kind == 1 ? 0 : 2, pos);
    } else if (code == ai::mcs_Upgrade && kind >= 9 && kind <= 15 && pos != 0) {
      append(ai::mcs_Build, 6, pos);
    } else if (code == ai::mcs_Upgrade && kind >= 9 && kind <= 15) {
      if (!seen.insert(kind).second) continue;
      ++upgrades;
      append(ai::mcs_Build, 6, (upgrades - 1) / 2 + 1);
    }
    append(code, kind, pos);
  }
}

void register_commanders_builtins() {
  set_velm_routine(385, [](tvalue&, tvelm_args& a) { WaitForMc(a.i[0]); });
  set_velm_routine(386, [](tvalue& r, tvelm_args& a) { set_bool(r, ai::exist_mc(a.i[0])); });
  set_velm_routine(387, [](tvalue& r, tvelm_args& a) { set_bool(r, KillMc(a.i[0])); });
  set_velm_routine(388, [](tvalue& r, tvelm_args& a) { set_int(r, GetUnitMc(a.i[0])); });
  set_velm_routine(389, [](tvalue& r, tvelm_args& a) { GetMcUnits(r, a.i[0], 0); });
  set_velm_routine(390, [](tvalue& r, tvelm_args& a) { set_bool(r, AddMcUnits(a.i[0], a.l[1], 0)); });
  set_velm_routine(391, [](tvalue& r, tvelm_args& a) { set_bool(r, RemoveMcUnits(a.i[0], numbers(a.l[1]), 0)); });
  set_velm_routine(392, [](tvalue& r, tvelm_args& a) { set_bool(r, ClearMcUnits(a.i[0], 0)); });
  set_velm_routine(393, [](tvalue& r, tvelm_args& a) { GetMcUnits(r, a.i[0], a.i[1]); });
  set_velm_routine(394, [](tvalue& r, tvelm_args& a) { set_bool(r, AddMcUnits(a.i[0], a.l[1], a.i[2])); });
  set_velm_routine(395, [](tvalue& r, tvelm_args& a) {
    set_bool(r, RemoveMcUnits(a.i[0], numbers(a.l[1]), a.i[2]));
  });
  set_velm_routine(396, [](tvalue& r, tvelm_args& a) { set_bool(r, ClearMcUnits(a.i[0], a.i[1])); });
  // Script order: priority, units, builds, researches, constructs, options.
  set_velm_routine(397, [](tvalue& r, tvelm_args& a) {
    set_int(r, ai::builtin_McBase(prior8(a.i[0]), a.l[1], a.l[5], a.l[4], a.l[3], a.l[2]));
  });
  // Priority, units, waypoints, options.
  set_velm_routine(398, [](tvalue& r, tvelm_args& a) {
    set_int(r, ai::builtin_McMove(prior8(a.i[0]), a.l[1], a.l[3], a.l[2]));
  });
  set_velm_routine(399, [](tvalue& r, tvelm_args& a) { set_int(r, ai::builtin_McRegistry(a.i[0], a.l[1])); });
  set_velm_routine(400, [](tvalue& r, tvelm_args& a) {
    set_bool(r, ai::builtin_McRegistryChangeOptions(a.i[0], a.l[1]));
  });
  // Priority, registry, units, options.
  set_velm_routine(401, [](tvalue& r, tvelm_args& a) {
    set_int(r, ai::builtin_McDefend(prior8(a.i[0]), a.i[1], a.l[3], a.l[2]));
  });
  set_velm_routine(402, [](tvalue& r, tvelm_args& a) {
    set_int(r, ai::builtin_McAttack(prior8(a.i[0]), a.i[1], a.l[3], a.l[2]));
  });
  set_velm_routine(403, [](tvalue& r, tvelm_args& a) {
    set_int(r, ai::builtin_McPatrol(prior8(a.i[0]), a.i[1], a.l[3], a.l[2]));
  });
  set_velm_routine(404, [](tvalue& r, tvelm_args& a) { set_int(r, McSkirmish(a.i[0], a.l[1], a.l[2])); });
  set_velm_routine(405, [](tvalue& r, tvelm_args& a) {
    const auto slot = skirmish_slot(a.i[0]);
    if (slot) ai::McSkirmishPosList(*slot, a.l[1]);
    set_bool(r, slot.has_value());
  });
  set_velm_routine(406, [](tvalue& r, tvelm_args& a) {
    set_int(r, McSAddVehicles(a.i[0], a.l[1], a.l[2], a.l[3], a.l[4], a.i[5]));
  });
  set_velm_routine(407, [](tvalue& r, tvelm_args& a) {
    set_bool(r, McSChangeVehicles(a.i[0], a.i[1], a.l[2], a.l[3], a.l[4], a.l[5], a.i[6]));
  });
  set_velm_routine(408, [](tvalue& r, tvelm_args& a) { set_int(r, McSAddFortification(a.i[0], a.l[1], a.l[2])); });
  set_velm_routine(409, [](tvalue& r, tvelm_args& a) {
    set_bool(r, McSChangeFortification(a.i[0], a.i[1], a.l[2], a.l[3]));
  });
  set_velm_routine(410, [](tvalue& r, tvelm_args& a) {
    const auto slot = skirmish_slot(a.i[0]);
    if (slot) ai::McSkirmishStrategy(*slot, a.l[1]);
    set_bool(r, slot.has_value());
  });
  set_velm_routine(411, [](tvalue& r, tvelm_args& a) { McSGetVehList(r, a.i[0], a.i[1]); });
  set_velm_routine(412, [](tvalue& r, tvelm_args& a) { set_bool(r, McSParking(a.i[0], a.l[1], a.b[2])); });
  set_velm_routine(413, [](tvalue& r, tvelm_args& a) { impl_McSConditionalStrategyFilter(r, a.l[0]); });
  // Priority, units, others, options.
  set_velm_routine(414, [](tvalue& r, tvelm_args& a) { set_int(r, McRepair(a.i[0], a.l[1], a.l[2], a.l[3])); });
  // Priority, repair commander, units, options.
  set_velm_routine(415, [](tvalue& r, tvelm_args& a) { set_int(r, McWithdraw(a.i[0], a.i[1], a.l[2], a.l[3])); });
  set_velm_routine(416, [](tvalue& r, tvelm_args& a) { set_int(r, McCustom(a.i[0], a.l[1])); });
  set_velm_routine(417, [](tvalue& r, tvelm_args& a) { impl_GetBuildList(r, *a.v[0]); });
}

}  // namespace script
