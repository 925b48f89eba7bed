#include "script/velmfce_techs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/udatstr.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/uparams.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"
#include "world/usight.h"
#include "world/uupgrades.h"

namespace script {

using world::TKQBuilding;
using world::TKQUnit;
using world::unit_by_number;

namespace {

inline constexpr std::int32_t state_disabled = 0;
inline constexpr std::int32_t state_enabled = 1;
inline constexpr std::int32_t state_researched = 2;

// What HideArea and ShowArea add to or take from a hex's sight count.
inline constexpr std::int32_t kAreaSight = 16384;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

bool is_tech(std::int32_t t) { return t >= 1 && t <= world::maxtechs; }
bool is_side(std::int32_t s) { return s >= 0 && s <= 8; }
bool is_kind(std::int32_t k) { return decltype(world::restricts)::in_range(k); }
bool is_nation(std::int32_t n) { return n >= 1 && n <= 3; }

template <class F>
void for_each_entry(const tlist* list, F&& f) {
  for (const tlist* n = list; n != nullptr; n = n->next) f(to_int(n->value));
}

// ---- Technologies --------------------------------------------------------------------

std::int32_t GetTech(std::int32_t tech, std::int32_t side) {
  if (!is_tech(tech) || !is_side(side)) return state_disabled;
  const world::ttech& t = world::techs[tech][side];
  return t.res ? state_researched : t.enab ? state_enabled : state_disabled;
}

bool SetTech(std::int32_t tech, std::int32_t side, std::int32_t state) {
  if (!is_tech(tech) || !is_side(side)) return false;
  world::info_zmeneno = true;
  world::ttech& t = world::techs[tech][side];
  switch (state) {
    case state_researched: t.res = true, t.enab = true; break;
    case state_enabled: t.res = false, t.enab = true; break;
    case state_disabled: t.res = false, t.enab = false; break;
    default: return false;
  }
  if (side == world::ktery_hrac) world::jednotky_zmeneny = true;
  t.def = false;
  if (tech >= world::tech_Tech1 && tech <= world::tech_Bio3) simulation::process_tech_upgrade(tech, side);
  if (tech == world::tech_StimDrugs) world::Update_units_parameters(true, true, true, side);
  return true;
}

// Full progress of a technology; 0 for one that takes no time.
std::int64_t full_progress(std::int32_t tech) { return std::int64_t(world::deftechs[tech].time) * 50; }

// A technology that takes no time is at 100 % once researched, else at 0.
std::int32_t GetTechProgress(std::int32_t tech, std::int32_t side) {
  if (!is_tech(tech) || !is_side(side)) return 0;
  const world::ttech& t = world::techs[tech][side];
  const std::int64_t full = full_progress(tech);
  if (full <= 0) return t.res ? 100 : 0;
  return std::int32_t(std::int64_t(t.progress) * 100 / full);
}

bool SetTechProgress(std::int32_t tech, std::int32_t side, std::int32_t percent) {
  if (!is_tech(tech) || !is_side(side)) return false;
  percent = std::clamp(percent, 0, 100);
  world::techs[tech][side].progress = std::int32_t(std::int64_t(percent) * full_progress(tech) / 100);
  return true;
}

// ---- Work progress ----------------------------------------------------------------------

bool has_phased_work(const TKQUnit& u) { return u.activity != 0 && u.nfazi > 1; }

std::int32_t GetWorkingProgress(const tlist* units) {
  std::int64_t sum = 0, count = 0;
  for_each_entry(units, [&](std::int32_t n) {
    const TKQUnit* u = unit_by_number(n);
    if (u == nullptr || !has_phased_work(*u)) return;
    sum += std::int64_t(u->faze) * 100 / u->nfazi;
    ++count;
  });
  return count == 0 ? 0 : std::int32_t(sum / count);
}

bool SetWorkingProgress(const tlist* units, std::int32_t percent) {
  bool any = false;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = unit_by_number(n);
    if (u == nullptr || !has_phased_work(*u)) return;
    const double phase = std::nearbyint(double(percent) * double(u->nfazi) / 100.0);
    u->faze = std::int32_t(std::clamp(phase, 1.0, double(u->nfazi)));
    any = true;
  });
  return any;
}

// ---- Sight and fog -------------------------------------------------------------------

void PlaceSeeing(std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t range) {
  if (world::invalid_hex(x, y)) return;
  simulation::reg_see_area(side, x, y, range, -1, true);
}

void HiddenCamera(std::int32_t x, std::int32_t y, std::int32_t side) {
  if (world::invalid_hex(x, y) || world::hexes[y][x].prek == nullptr) return;
  simulation::reg_see_area(side, x, y, world::get_upgrade_value(world::upgr_CameraRange, side), -1, false);
}

const world::tarea* area_of(std::int32_t area) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return nullptr;
  return world::areas[area];
}

// Every valid hex of the area, row by row.
template <class F>
void walk_area(std::int32_t area, F&& f) {
  const world::tarea* a = area_of(area);
  if (a == nullptr || a->sel == nullptr) return;
  const world::tselection& s = *a->sel;
  for (std::int32_t y = s.y0; y < s.y0 + s.dy; ++y)
    for (std::int32_t x = s.x0; x < s.x0 + s.dx; ++x)
      if (world::in_selection(s, x, y) && world::valid_hex(x, y)) f(x, y);
}

// The fog index through which a side sees; -1 for a side outside 0..8.
std::int32_t fog_of(std::int32_t side) {
  if (!is_side(side)) return -1;
  const std::int32_t f = world::side_fog[side];
  return f >= 0 && f <= 8 ? f : -1;
}

void RevealFogArea(std::int32_t side, std::int32_t area) {
  walk_area(area, [&](std::int32_t x, std::int32_t y) { simulation::reveal_fog(side, x, y); });
}

void HideOrShowArea(std::int32_t side, std::int32_t area, bool show) {
  const std::int32_t f = fog_of(side);
  if (f < 0 || area_of(area) == nullptr) return;
  walk_area(area, [&](std::int32_t x, std::int32_t y) {
    world::thex& h = world::hexes[y][x];
    if (show) {
      h.jakvidet[std::size_t(f)] += kAreaSight;
    } else {
      h.jakvidet[std::size_t(f)] -= kAreaSight;
      h.fog &= std::uint8_t(~world::bitf[std::size_t(f)]);
    }
  });
  simulation::reset_LOS();
}

void ClearAllFogForSide(std::int32_t side) {
  if (world::map == nullptr) return;
  for (std::int32_t y = world::map->hminy; y <= world::map->hmaxy; ++y)
    for (std::int32_t x = world::map->hminx[std::size_t(y)]; x <= world::map->hmaxx[std::size_t(y)]; ++x)
      simulation::reveal_fog(side, x, y);
}

void register_techs_and_fog() {
  enter("GetTech", [](tvalue& r, tvelm_args& a) { set_int(r, GetTech(a.i[0], a.i[1])); });
  enter("SetTech", [](tvalue& r, tvelm_args& a) { set_bool(r, SetTech(a.i[0], a.i[1], a.i[2])); });
  enter("Researched", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_side(a.i[0]) && is_tech(a.i[1]) && world::techs[a.i[1]][a.i[0]].res);
  });
  enter("GetTechProgress", [](tvalue& r, tvelm_args& a) { set_int(r, GetTechProgress(a.i[0], a.i[1])); });
  enter("SetTechProgress", [](tvalue& r, tvelm_args& a) { set_bool(r, SetTechProgress(a.i[0], a.i[1], a.i[2])); });
  enter("GetRestrict", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_kind(a.i[0]) && is_side(a.i[1]) && world::restricts[a.i[0]][a.i[1]]);
  });
  enter("SetRestrict", [](tvalue& r, tvelm_args& a) {
    const bool ok = is_kind(a.i[0]) && is_side(a.i[1]);
    if (ok) world::restricts[a.i[0]][a.i[1]] = a.b[2];
    set_bool(r, ok);
  });
  enter("GetWorkingProgress", [](tvalue& r, tvelm_args& a) { set_int(r, GetWorkingProgress(a.l[0])); });
  enter("SetWorkingProgress", [](tvalue& r, tvelm_args& a) { set_bool(r, SetWorkingProgress(a.l[0], a.i[1])); });
  enter("PlaceSeeing", [](tvalue&, tvelm_args& a) { PlaceSeeing(a.i[0], a.i[1], a.i[2], a.i[3]); });
  enter("RemoveSeeing", [](tvalue&, tvelm_args& a) { simulation::unreg_see_area(a.i[2], a.i[0], a.i[1]); });
  enter("HiddenCamera", [](tvalue&, tvelm_args& a) { HiddenCamera(a.i[0], a.i[1], a.i[2]); });
  enter("RevealFogArea", [](tvalue&, tvelm_args& a) { RevealFogArea(a.i[0], a.i[1]); });
  enter("HideArea", [](tvalue&, tvelm_args& a) { HideOrShowArea(a.i[0], a.i[1], false); });
  enter("ShowArea", [](tvalue&, tvelm_args& a) { HideOrShowArea(a.i[0], a.i[1], true); });
  enter("ResetFog", [](tvalue&, tvelm_args&) { simulation::reset_fog(); });
  enter("ClearAllFogForSide", [](tvalue&, tvelm_args& a) { ClearAllFogForSide(a.i[0]); });
}

// ---- Production queries ------------------------------------------------------------------

// The buildings that produce vehicle parts and those that mount weapons.
const TKQBuilding* producer(std::int32_t n) {
  const TKQBuilding* b = world::as_building(unit_by_number(n));
  if (b == nullptr) return nullptr;
  const std::int32_t k = world::building_kind(b->druh);
  return k == world::b_workshop || k == world::b_factory ? b : nullptr;
}

bool part_researched(const TKQBuilding& b, std::int32_t tech) {
  return tech == 0 || (is_side(b.strana) && is_tech(tech) && world::techs[tech][b.strana].res);
}

// The parts 1..count of a table that pass, in ascending order.
template <class Table, class F>
void list_parts(tvalue& r, const Table& table, std::int32_t count, F&& passes) {
  empty_list(r);
  tlist* cursor = nullptr;
  const std::int32_t last = std::min<std::int32_t>(count, std::int32_t(Table::high));
  for (std::int32_t i = 1; i <= last; ++i)
    if (passes(table[i])) add_int_at_end(r, cursor, i);
}

template <class Table>
void AvailablePartList(tvalue& r, std::int32_t n, const Table& table, std::int32_t count, bool by_nation) {
  empty_list(r);
  const TKQBuilding* b = producer(n);
  if (b == nullptr) return;
  list_parts(r, table, count, [&](const auto& p) {
    if constexpr (requires { p.nation; })
      if (by_nation && p.nation != b->narod) return false;
    return part_researched(*b, p.tech) && world::has_extension(*b, p.produced_in);
  });
}

bool serves_fixed_defence(const world::tdefweapon& w) {
  return (w.canattack && w.attack.maxrange > 1) || w.sight < 0 || w.turretable;
}

void AvailableWeaponList(tvalue& r, std::int32_t n) {
  empty_list(r);
  if (producer(n) != nullptr) return AvailablePartList(r, n, world::defvehicles.weapons, world::nweapons, true);
  const TKQBuilding* b = world::as_building(unit_by_number(n));
  if (b == nullptr) return;
  const std::int32_t k = world::building_kind(b->druh);
  if ((k != world::b_bunker && k != world::b_turret) || b->base <= 0) return;
  list_parts(r, world::defvehicles.weapons, world::nweapons, [&](const world::tdefweapon& w) {
    return w.nation == b->narod && serves_fixed_defence(w) && part_researched(*b, w.tech) &&
           world::base_has_extension(b->base, w.produced_in, b->narod);
  });
}

void GetTechTechsReq(tvalue& r, std::int32_t tech) {
  empty_list(r);
  if (!is_tech(tech)) return;
  tlist* cursor = nullptr;
  for (std::int32_t req : {std::int32_t(world::deftechs[tech].req1), std::int32_t(world::deftechs[tech].req2)})
    if (req != 0) add_int_at_end(r, cursor, req);
}

void set_cost(tvalue& r, const world::tcost& cost) {
  empty_list(r);
  tlist* cursor = nullptr;
  for (std::int32_t m = 1; m <= 3; ++m) add_int_at_end(r, cursor, cost[m]);
}

// ---- Research and activity switches ----------------------------------------------------

TKQBuilding* placed_building(std::int32_t n) {
  TKQBuilding* b = world::as_building(unit_by_number(n));
  return b != nullptr && b->placed ? b : nullptr;
}

void recompute_power(const TKQBuilding& b) {
  if (b.base > 0) world::resolve_power(b.base);
}

bool SetSpecResearch(std::int32_t n, std::int32_t time, bool automatic) {
  TKQBuilding* b = placed_building(n);
  if (b == nullptr || time <= 0 || b->activity == world::act_build) return false;
  b->changed = true;
  b->activity = world::act_research;
  b->novacinnost = true;
  b->research = 0;
  b->nfazi = std::int32_t(std::min<std::int64_t>(std::int64_t(time) * 50, INT32_MAX));
  b->faze = 1;
  b->cilcinnosti = automatic ? b : nullptr;
  recompute_power(*b);
  return true;
}

bool SetNoActivity(std::int32_t n) {
  TKQBuilding* b = placed_building(n);
  if (b == nullptr) return false;
  b->activity = 0;
  b->novacinnost = true;
  b->faze = 1;
  b->nfazi = 2;
  recompute_power(*b);
  return true;
}

// Bit id of a restriction set: two little-endian bytes of entry count,
// then one bit per entry.
bool GetRestrictions(bool building_types, std::int32_t id) {
  if (!world::Multiplayer) return true;
  const std::string_view set =
      (building_types ? world::MultiDef.BudRestrictions : world::MultiDef.TechRestrictions).view();
  if (set.size() < 2 || id < 0) return false;
  const std::int32_t count = std::uint8_t(set[0]) | std::int32_t(std::uint8_t(set[1])) << 8;
  const std::size_t at = 2 + std::size_t(id) / 8;
  if (id >= count || at >= set.size()) return false;
  return (std::uint8_t(set[at]) >> (id % 8) & 1) != 0;
}

void register_production() {
  enter("AvailableChassisList", [](tvalue& r, tvelm_args& a) {
    AvailablePartList(r, a.i[0], world::defvehicles.chassis, world::nchassis, true);
  });
  enter("AvailableEngineList", [](tvalue& r, tvelm_args& a) {
    AvailablePartList(r, a.i[0], world::defvehicles.engines, world::nengines, false);
  });
  enter("AvailableControlList", [](tvalue& r, tvelm_args& a) {
    AvailablePartList(r, a.i[0], world::defvehicles.controls, world::ncontrols, false);
  });
  enter("AvailableWeaponList", [](tvalue& r, tvelm_args& a) { AvailableWeaponList(r, a.i[0]); });
  enter("GetBuildingTechReq", [](tvalue& r, tvelm_args& a) {
    const world::tdefbuilding* d = nullptr;
    if (const std::int32_t type = world::try_find_building(a.i[0], a.i[1]); type > 0) d = world::building_def(type);
    set_int(r, d != nullptr ? d->tech : -1);
  });
  enter("GetTechTechsReq", [](tvalue& r, tvelm_args& a) { GetTechTechsReq(r, a.i[0]); });
  enter("GetTechLab", [](tvalue& r, tvelm_args& a) { set_int(r, is_tech(a.i[0]) ? world::deftechs[a.i[0]].lab : -1); });
  enter("TechNationAvailable", [](tvalue& r, tvelm_args& a) {
    set_bool(r, is_tech(a.i[0]) && is_nation(a.i[1]) && world::deftechs[a.i[0]].nations[a.i[1]]);
  });
  enter("GetCustomRate", [](tvalue& r, tvelm_args& a) {
    set_int(r, world::get_custom_rate(a.i[0], std::clamp(a.i[1], 0, 6), std::clamp(a.i[2], -10, 50)));
  });
  enter("GetActResearch", [](tvalue& r, tvelm_args& a) {
    const TKQBuilding* b = world::as_building(unit_by_number(a.i[0]));
    set_int(r, b != nullptr && b->activity == world::act_research ? b->research : 0);
  });
  enter("SetSpecResearch", [](tvalue& r, tvelm_args& a) { set_bool(r, SetSpecResearch(a.i[0], a.i[1], a.b[2])); });
  enter("SetNoActivity", [](tvalue& r, tvelm_args& a) { set_bool(r, SetNoActivity(a.i[0])); });
  enter("Constructable", [](tvalue& r, tvelm_args& a) {
    set_bool(r, world::buildable_vehicle(a.i[0], a.i[1], a.i[2], a.i[3]));
  });
  // A number that is no building type costs nothing.
  enter("GetBuildingCost", [](tvalue& r, tvelm_args& a) {
    world::tcost cost;
    cost.fill(0);
    if (const world::tdefbuilding* d = a.i[0] > 0 ? world::building_def(a.i[0]) : nullptr)
      for (std::int32_t m = 1; m <= 3; ++m) cost[m] = d->material[m];
    set_cost(r, cost);
  });
  enter("GetRestrictions", [](tvalue& r, tvelm_args& a) { set_bool(r, GetRestrictions(a.b[0], a.i[1])); });
}

}  // namespace

void register_techs_builtins() {
  register_techs_and_fog();
  register_production();
}

}  // namespace script
