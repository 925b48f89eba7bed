#include "ai/umc_skirmish.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ai/umc_crate_index.h"
#include "ai/umcskirmish.h"
#include "foundation/exception.h"
#include "foundation/usaveloadutils.h"
#include "script/velm_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/uchecks.h"
#include "world/udatstr_activities.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/ulookups.h"
#include "world/umikrodata.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/ushapes.h"

namespace ai {

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::tcost;

namespace {

constexpr const char* kModule = "McSkirmish";
constexpr bool ignoreerrors = false;

constexpr std::int32_t kw_TASKS = 27, kw_END_OF_TASKS = 28, kw_VEHICLE = 43, kw_NATION = 44, kw_BASE = 104,
                       kw_CRATE = 139, kw_TURRET_WEAPON = 145, kw_LINES = 159, kw_CRATERS = 187;

constexpr std::int32_t kCratesDet = 6, kCratesUnr = 7;

tmc& slot_at(std::int32_t slot) {
  if (slot < 0 || slot >= kMcSlots) world::range_check_failed(slot, 0, kMcSlots - 1);
  return mc[std::size_t(slot)];
}

TMcSkirmish& record(std::int32_t slot) {
  tmc& c = slot_at(slot);
  ZARN_ASSERT(c.typ == mc_skirmish, kModule);
  if (c.ski == nullptr) throw foundation::Exception("McSkirmish: the commander has no record");
  return *c.ski;
}

std::int32_t kind_of(const TKQUnit* u) {
  const TKQBuilding* b = world::as_building(u);
  return b != nullptr ? world::building_kind(b->druh) : -1;
}
bool is_depot_kind(std::int32_t k) { return k == 0 || k == 1 || k == 35; }
bool is_lab_kind(std::int32_t k) { return k >= 6 && k <= 8; }
bool is_ape_tech(std::int32_t t) { return t == 2 || t == 3 || t == 4 || t == 11; }

std::int32_t extension_kind(std::uint8_t druh) { return druh != 0 ? world::building_kind(druh) : -1; }
bool has_specialisation(const TKQBuilding& b, std::int32_t kind) {
  return extension_kind(b.druh1) == kind || extension_kind(b.druh2) == kind;
}
// The building is of the kind, or a laboratory with that specialisation.
bool is_of_kind(const TKQBuilding& b, std::int32_t kind) {
  const std::int32_t k = kind_of(&b);
  return k == kind || (is_lab_kind(k) && has_specialisation(b, kind));
}

bool researched(std::int32_t side, std::int32_t t) { return world::side_has_tech(side, t); }

std::uint8_t class_type(const TKQUnit& u) { return world::as_human(&u) ? world::get_class_type(u) : 0; }
std::uint8_t human_class(const TKQUnit& u) { return world::as_human(&u) ? world::get_class(u) : 0; }
std::int32_t skill(const TKQUnit& u, int which) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr ? h->skills[which] : 0;
}
constexpr int sk_combat = 1, sk_engineering = 2, sk_mechanical = 3, sk_scientific = 4;

TKQUnit* inside_of(const TKQUnit& u) {
  const TKQHuman* h = world::as_human(&u);
  return h != nullptr ? h->jeuvnitr.get() : nullptr;
}

// The hex a unit stands on: a person inside stands on its container's hex.
void position(const TKQUnit& u, std::int32_t& x, std::int32_t& y) {
  const TKQUnit* at = inside_of(u) != nullptr ? inside_of(u) : &u;
  x = at->xs;
  y = at->ys;
}
std::int32_t distance(const TKQUnit& a, const TKQUnit& b) {
  std::int32_t ax, ay, bx, by;
  position(a, ax, ay);
  position(b, bx, by);
  return world::vzdalenost(ax, ay, bx, by);
}
std::int32_t distance(const TKQUnit& a, std::int32_t x, std::int32_t y) {
  std::int32_t ax, ay;
  position(a, ax, ay);
  return world::vzdalenost(ax, ay, x, y);
}

bool is_crane(const TKQUnit& u) {
  if (world::as_vehicle(&u) == nullptr) return false;
  const std::int32_t w = world::unit_base_weapon(u);
  return w == world::us_crane || w == world::ru_crane;
}
bool is_cargo_vehicle(const TKQUnit& u) {
  const TKQVehicle* v = world::as_vehicle(&u);
  return v != nullptr && world::IsWeaponCargo(v->zbran);
}

const world::tdefbuilding& definition(std::int32_t druh) {
  const world::tdefbuilding* d = world::building_def(druh);
  if (d == nullptr) throw foundation::Exception("McSkirmish: no building type " + std::to_string(druh));
  return *d;
}

// The base type of a building type: followed down `upgraded_from` for the nation.
std::int32_t base_type(std::int32_t type, std::int32_t nation) {
  for (std::int32_t steps = 0; type > 0; ++steps) {
    const std::int32_t from = definition(type).upgraded_from;
    if (from < 0) break;
    if (steps > 40) throw foundation::Exception("McSkirmish: the upgrades of building type " + std::to_string(type) +
                                                " form a loop");
    type = world::try_find_building(from, nation);
  }
  return type;
}

simulation::tukol& replace_task(TKQUnit& u, char kind) {
  simulation::tukol* t = simulation::nahrad_ukoly_novym(&u, false);
  t->druh = kind;
  return *t;
}
simulation::tukol& append_task(TKQUnit& u, char kind) {
  simulation::tukol* t = simulation::pridej_dalsi_ukol(&u, false);
  t->druh = kind;
  return *t;
}
void drop_tasks(TKQUnit& u) { simulation::destroy_unit_tasks(&u); }

void set_move_to_area(simulation::tukol& t, std::int32_t area) {
  t.cilxs = 0;
  t.cilys = 0;
  t.cilobj = nullptr;
  t.param2 = area;
}

std::int16_t checked16(std::int32_t v) {
  if (v < -32768 || v > 32767) world::range_check_failed(v, -32768, 32767);
  return std::int16_t(v);
}

std::int32_t crate_key(std::int32_t x, std::int32_t y) { return x + 1024 * y; }

std::int32_t crate_list_of(std::int32_t amount) { return amount >= 1 && amount <= 5 ? amount : kCratesDet; }

tjob* add_job(SkirmishRun& run, std::uint8_t type, TKQUnit* owner, std::int32_t capacity) {
  ZARN_ASSERT(run.njobs < maxjobs, kModule);
  if (run.njobs >= maxjobs) return nullptr;
  tjob& j = run.jobs[++run.njobs];
  j = tjob{};
  j.jobtype = type;
  j.owner = owner;
  j.status = js_free;
  j.maxpeople = std::uint8_t(std::clamp(capacity, 0, 255));
  return &j;
}

void MainListError(const SkirmishRun& run, const std::string& text) {
  if (ignoreerrors) return;
  const std::string message = "McSkirmish: Mainlist line " + std::to_string(run.linenum) + ": " + text;
  world::consistency_failure(message.c_str(), kModule, __LINE__);
}

void odecti(SkirmishRun& run, const tcost& price) {
  for (int i = 1; i <= 3; ++i) run.zasoby[i] -= price[i];
}

// The job is taken by a line: it is open with the priority of line `linenum`.
void take(tjob& j, const tmainitem& line, std::int32_t linenum) {
  j.destitem = &line;
  j.priority = magnitude(linenum);
  j.status = js_open;
}

// The part (1 chassis, 2 engine, 3 control, 4 weapon) may be made by the
// factory for the side.
bool vyrobitelne(const SkirmishRun& run, const TKQBuilding& factory, int part, std::int32_t number) {
  std::int32_t tech = 0, produced_in = -1;
  auto& dv = world::defvehicles;
  switch (part) {
    case 1:
      if (!decltype(dv.chassis)::in_range(number)) return false;
      tech = dv.chassis[number].tech;
      produced_in = dv.chassis[number].produced_in;
      break;
    case 2:
      if (!decltype(dv.engines)::in_range(number)) return false;
      tech = dv.engines[number].tech;
      produced_in = dv.engines[number].produced_in;
      break;
    case 3:
      if (!decltype(dv.controls)::in_range(number)) return false;
      tech = dv.controls[number].tech;
      produced_in = dv.controls[number].produced_in;
      break;
    default:
      if (!decltype(dv.weapons)::in_range(number)) return false;
      tech = dv.weapons[number].tech;
      produced_in = dv.weapons[number].produced_in;
      break;
  }
  if (tech != 0 && !researched(run.r->side, tech)) return false;
  return world::has_extension(factory, produced_in);
}

bool price_passes(const SkirmishRun& run, const tcost& price) {
  return (price[2] <= 0 || run.mame_oil) && (price[3] <= 0 || run.mame_vev);
}

// The walk of fact_ready over the lists, weapon outermost and control
// innermost; `test` answers for one combination.  The step counter grows
// whenever a walk moves on, also past its last element.
template <class Test>
std::int32_t walk_parts(const tlist* weapons, const tlist* chassis, const tlist* engines, const tlist* controls,
                        Test test) {
  std::int32_t step = 0;
  for (const tlist* w = weapons; w != nullptr; w = w->next, ++step)
    for (const tlist* c = chassis; c != nullptr; c = c->next, ++step)
      for (const tlist* e = engines; e != nullptr; e = e->next, ++step)
        for (const tlist* k = controls; k != nullptr; k = k->next, ++step)
          if (test(to_int(c->value), to_int(e->value), to_int(k->value), to_int(w->value))) return step;
  return -1;
}

// A one-element list of 0, for the walk over the weapons alone.
const tlist* zero_list() {
  static const tlist zero = [] {
    tlist z;
    z.value.typ = vk_int;
    return z;
  }();
  return &zero;
}

}  // namespace

TMcSkirmish::~TMcSkirmish() {
  for (tvehgroup& g : vehgroup) {
    plist_destroy(g.chassis);
    plist_destroy(g.control);
    plist_destroy(g.engine);
    plist_destroy(g.weapon);
  }
  for (tdeftur& d : deftur) {
    plist_destroy(d.kind);
    plist_destroy(d.weapon);
  }
}

long double magnitude(std::int32_t n) {
  long double v = 1;
  const std::int32_t e = 100 - n;
  for (std::int32_t i = 0; i < e; ++i) v *= 1.25L;
  for (std::int32_t i = 0; i < -e; ++i) v /= 1.25L;
  return v;
}

std::int32_t category_weight(std::int32_t category) {
  switch (category) {
    case 1: return 3;
    case 2: return 5;
    case 3:
    case 4: return 1;
    default: ZARN_ASSERT(false, kModule); return 0;
  }
}

// ---- Set-up --------------------------------------------------------------------------------

void StartMcSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  delete c.ski;
  c.ski = new TMcSkirmish;
  c.ski->id = c.id;
}

namespace {

// Reads a position list, passing each position that takes effect to
// `take` (kind, index, position) until an item ends the reading.
template <class Take>
void read_positions(const tlist* list, Take take) {
  for (const tlist* e = list; e != nullptr; e = e->next) {
    if (e->value.typ != vk_list || e->value.listval == nullptr) return;
    const tlist* first = e->value.listval;
    if (first->value.typ != vk_int && first->value.typ != vk_real) return;
    const std::int32_t g = to_int(first->value);
    if (g < mcs_depot_pos || g > mcs_behemoth_pos) return;
    std::int32_t index = 1;
    for (const tlist* p = first->next; p != nullptr; p = p->next, ++index) {
      if (p->value.typ != vk_list || plist_length(p->value.listval) < 3) return;
      const tlist* q = p->value.listval;
      const std::int32_t x = to_int(q->value), y = to_int(q->next->value), s = to_int(q->next->next->value);
      if (index <= maxpos) take(g, index, tbpos{checked16(x), checked16(y), checked16(s)});
    }
  }
}

}  // namespace

void McSkirmishPosList(std::int32_t slot, const tlist* list) {
  TMcSkirmish* r = slot_at(slot).ski;
  ZARN_ASSERT(r != nullptr, kModule);
  if (r == nullptr) return;
  for (auto& group : r->defb) group.fill(tbpos{});
  read_positions(list, [r](std::int32_t g, std::int32_t index, tbpos pos) { r->defb[g - 1][index] = pos; });
}

void check_skirmish_positions(const tlist* list) {
  read_positions(list, [](std::int32_t, std::int32_t, tbpos) {});
}

void McSkirmishStrategy(std::int32_t slot, const tlist* list) {
  TMcSkirmish* r = slot_at(slot).ski;
  ZARN_ASSERT(r != nullptr, kModule);
  if (r == nullptr) return;
  r->mainlist.clear();
  for (const tlist* e = list; e != nullptr; e = e->next) {
    if (e->value.typ != vk_list || e->value.listval == nullptr) return;
    const tlist* p = e->value.listval;
    const std::int32_t kind = to_int(p->value);
    p = p->next;
    tmainitem item;
    switch (kind) {
      case mcs_Build:
      case mcs_Upgrade: item.itemtype = i_building; break;
      case mcs_Tech: item.itemtype = i_research; break;
      case mcs_Veh: item.itemtype = i_vehicle; break;
      case mcs_Fort: item.itemtype = i_turret; break;
      case mcs_Fort_Upgrade: item.itemtype = i_turret_upg; break;
      case mcs_Mat: item.itemtype = i_material; break;
      case mcs_Blank: item.itemtype = i_blank; break;
      default: return;
    }
    r->mainlist.push_back(item);
    tmainitem& line = r->mainlist.back();
    // The next value, checked against its range; false ends the processing.
    auto next = [&p](std::int64_t lo, std::int64_t hi, std::int32_t& out) {
      if (p == nullptr) return false;
      const std::int32_t v = to_int(p->value);
      p = p->next;
      if (v < lo || v > hi) return false;
      out = v;
      return true;
    };
    std::int32_t a = 0, b = 0;
    switch (line.itemtype) {
      case i_building:
        if (!next(0, 255, a)) return;
        line.kind = std::uint8_t(a);
        if (!next(-32768, 32767, b)) return;
        line.pos = std::int16_t(b);
        break;
      case i_research:
        if (!next(-32768, 32767, a)) return;
        line.tech = std::int16_t(a);
        break;
      case i_vehicle:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.vehg = a;
        if (!next(-32768, 32767, b)) return;
        line.num = std::int16_t(b);
        break;
      case i_turret:
      case i_turret_upg:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.deft = a;
        if (!next(-32768, 32767, b)) return;
        line.pos = std::int16_t(b);
        break;
      case i_material:
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.amount = a;
        break;
      case i_blank:
        if (p == nullptr) break;
        if (!next(INT32_MIN, INT32_MAX, a)) return;
        line.extralines = a - 1;
        break;
      default: break;
    }
  }
}

std::int32_t McSkirmishVehGroup(std::int32_t slot, std::int32_t num, const tlist* chassis, const tlist* engines,
                                const tlist* controls, const tlist* weapons, std::int32_t parkingarea) {
  TMcSkirmish& r = record(slot);
  if (num == 0) {
    for (std::int32_t g = 1; g <= maxvehgroup && num == 0; ++g)
      if (!r.vehgroup[g].enabled) num = g;
    if (num == 0) return 0;
  }
  if (num < 1 || num > maxvehgroup) return 0;
  tvehgroup& g = r.vehgroup[num];
  if (chassis == nullptr || engines == nullptr || controls == nullptr || weapons == nullptr) {
    g.enabled = false;
    return 0;
  }
  copy_plist(chassis, g.chassis);
  copy_plist(engines, g.engine);
  copy_plist(controls, g.control);
  copy_plist(weapons, g.weapon);
  g.parking = tareadef{};
  if (parkingarea >= 0) {
    g.parking.typ = areadef_area;
    g.parking.ar = parkingarea;
  }
  g.enabled = true;
  return num;
}

std::int32_t McSkirmishFortification(std::int32_t slot, std::int32_t num, const tlist* kinds,
                                     const tlist* weapons) {
  TMcSkirmish& r = record(slot);
  if (num == 0) {
    for (std::int32_t d = 1; d <= maxdeftur && num == 0; ++d)
      if (r.deftur[d].kind == nullptr) num = d;
    if (num == 0) return 0;
  }
  if (num < 1 || num > maxdeftur) return 0;
  copy_plist(kinds, r.deftur[num].kind);
  copy_plist(weapons, r.deftur[num].weapon);
  return num;
}

void McSkirmishParking(std::int32_t slot, std::int32_t vehicle, bool include) {
  TMcSkirmish& r = record(slot);
  if (include) incl_sezn(vehicle, r.park);
  else excl_sezn(vehicle, r.park);
}

void McSkirmishMainParking(std::int32_t slot, std::int32_t area) {
  TMcSkirmish& r = record(slot);
  r.parking = tareadef{};
  if (area >= 0) {
    r.parking.typ = areadef_area;
    r.parking.ar = area;
  }
}

void McSkirmish_expire(std::int32_t slot, TKQUnit& unit) {
  tmc& c = slot_at(slot);
  ZARN_ASSERT(c.typ == mc_skirmish, kModule);
  if (c.ski == nullptr || unit.ukol == nullptr || unit.ukol->druh != 's') return;
  const std::int32_t key = crate_key(unit.ukol->cilxs, unit.ukol->cilys);
  incl_sezn(key, c.ski->crates[kCratesUnr]);
  for (std::int32_t l = 1; l <= kCratesDet; ++l) excl_sezn(key, c.ski->crates[l]);
}

// ---- Units ---------------------------------------------------------------------------------------

std::int32_t InitUnits(SkirmishRun& run) {
  const tmc& c = slot_at(run.slot);
  for (tsezn& l : run.tmp_units) empty_sezn(l);
  std::int32_t side = 0, nation = 0;
  for (std::int32_t i = 0; c.units && i < c.nunits; ++i) {
    const TKQUnit* u = world::unit_by_number((*c.units)[std::size_t(i)]);
    if (u == nullptr) continue;
    std::int32_t cat = 0;
    if (world::as_vehicle(u) != nullptr) {
      if (!world::unit_ready(*u)) continue;
      if (is_crane(*u)) cat = 1;
      else if (is_cargo_vehicle(*u)) cat = 2;
    } else if (world::as_human(u) != nullptr) {
      const std::uint8_t ct = world::get_class_type(*u);
      if (ct == world::classtype_apeman) cat = 3;
      else if (ct >= 1 && ct <= 4) cat = 4;
    }
    if (cat == 0) continue;
    additem(run.tmp_units[cat], u->cislo);
    if (side == 0 && u->strana != 0) side = u->strana;
    if (nation == 0 && u->narod != 0) nation = u->narod;
  }
  if (side != 0) {
    run.r->side = std::int16_t(side);
    run.r->nation = std::int16_t(nation);
  }
  return side;
}

// ---- Crates and groups -----------------------------------------------------------------------

void ActualizeCrates(SkirmishRun& run) {
  TMcSkirmish& r = *run.r;
  if (r.side < 0 || r.side > 8) return;
  const std::int32_t fog = world::side_fog[r.side];
  if (fog < 0 || fog > 8) return;
  auto seen = [&](std::int32_t x, std::int32_t y) {
    return world::valid_hex(x, y) && world::hexes[y][x].jakvidet[std::size_t(fog)] > 0;
  };
  const CrateHexIndex on_map;
  for (std::int32_t l = 1; l <= kCratesDet; ++l) {
    const std::int32_t number = l == kCratesDet ? 14 : l;
    tsezn& list = r.crates[l];
    for (std::int32_t i = list.n; i >= 1; --i) {
      if (i > list.n) continue;
      const std::int32_t key = list.items[i];
      const std::int32_t x = key % 1024, y = key / 1024;
      if (!seen(x, y)) continue;
      const TKQUnit* crate = on_map.at(key);
      if (crate == nullptr) {
        excl_sezn_index(i, list);
      } else if (crate->stav1 != number) {
        excl_sezn_index(i, list);
        incl_sezn(key, r.crates[crate_list_of(crate->stav1)]);
      }
    }
  }
  const bool predicted = researched(r.side, world::tech_MatPred);
  const bool detected = researched(r.side, world::tech_MatDet);
  CrateListIndex lists(r.crates);
  for (world::tjednabedna* p = world::seznam_beden; p != nullptr; p = p->next) {
    const TKQUnit* crate = p->obj;
    if (crate == nullptr) continue;
    const std::int32_t key = crate_key(crate->xs, crate->ys);
    if (crate->kdokolikvidi[fog] != 0) {
      lists.exclude(key, kCratesDet);
      if (!lists.in(key, kCratesUnr)) lists.include(key, std::size_t(crate_list_of(crate->stav1)));
      continue;
    }
    if (!(predicted || (crate->placed && detected))) continue;
    if (simulation::tick >= crate->stav2 + world::Materialization_Delay + 30) continue;
    if (!lists.in_any(key)) lists.include(key, kCratesDet);
  }
}

void ActualizeVehGroups(SkirmishRun& run) {
  for (tvehgroup& g : run.r->vehgroup) {
    if (!g.enabled) continue;
    for (std::int32_t i = g.vehnumbers.n; i >= 1; --i) {
      const TKQUnit* u = world::unit_by_number(g.vehnumbers.items[i]);
      if (u == nullptr || !u->placed) excl_sezn_index(i, g.vehnumbers);
    }
  }
}

// ---- Jobs ------------------------------------------------------------------------------------------

void hledej_bedny(SkirmishRun& run, const TKQUnit& depot, std::int32_t maxbeden) {
  maxbeden = std::min(maxbeden, maxmaxbeden);
  run.beden = 0;
  if (maxbeden <= 0) return;
  for (std::int32_t l = 1; l <= kCratesDet; ++l) {
    const std::int32_t n = l == kCratesDet ? 14 : l;
    const tsezn& list = run.r->crates[l];
    for (std::int32_t i = 1; i <= list.n; ++i) {
      const std::int32_t x = list.items[i] % 1024, y = list.items[i] / 1024;
      const std::int32_t score = n + world::vzdalenost(depot.xs, depot.ys, x, y);
      if (score >= 150) continue;
      if (run.beden == maxbeden && score >= run.bedny[run.beden].vzd) continue;
      std::int32_t at = 1;
      while (at <= run.beden && run.bedny[at].vzd < score) ++at;
      ZARN_ASSERT(at <= maxbeden, kModule);
      if (at > maxbeden) continue;
      const std::int32_t last = std::min(run.beden, maxbeden - 1);
      for (std::int32_t k = last; k >= at; --k) run.bedny[k + 1] = run.bedny[k];
      run.bedny[at] = tbedna{std::int16_t(x), std::int16_t(y), std::int16_t(std::min(n, 5)), std::int16_t(score)};
      run.beden = std::min(run.beden + 1, maxbeden);
    }
  }
}

void InitJobs(SkirmishRun& run) {
  TMcSkirmish& r = *run.r;
  run.mame_oil = run.mame_vev = false;
  run.zakladna = 0;
  run.njobs = 0;
  run.beden = 0;
  const std::int32_t cranes = run.tmp_units[1].n, cargo = run.tmp_units[2].n, apes = run.tmp_units[3].n,
                     humans = run.tmp_units[4].n;
  TKQUnit* depot = r.depot != 0 ? world::unit_by_number(r.depot) : nullptr;
  if (depot != nullptr && depot->strana == r.side && world::as_building(depot) != nullptr) {
    run.zakladna = world::as_building(depot)->base;
    ZARN_ASSERT(run.zakladna > 0, kModule);
    if (world::unit_ready(*depot)) {
      tjob* collect = add_job(run, j_collect, depot, 1);
      hledej_bedny(run, *depot, cargo + apes + humans);
      std::int32_t capacity = std::min(cargo, run.beden);
      for (std::int32_t i = cargo + 1; i <= run.beden; ++i) capacity += run.bedny[i].amount;
      if (collect != nullptr) collect->maxpeople = std::uint8_t(std::clamp(capacity, 1, 255));
    }
    for (std::int32_t i = 0, n = (3 * cranes + apes / 2 + humans) / 6; i < n && run.njobs < maxjobs; ++i)
      add_job(run, j_building, depot, 10);
  } else if (r.depot != 0) {
    r.depot = 0;
    depot = nullptr;
  }
  if (run.njobs < maxjobs) add_job(run, j_building, depot, depot != nullptr ? 10 : 15);
  if (run.zakladna != 0) {
    for (std::int32_t n = 1; n <= world::njednotek && run.njobs < maxjobs; ++n) {
      TKQBuilding* b = world::as_building(world::unit_by_number(n));
      if (b == nullptr || !b->placed || b->strana != r.side || b->base != run.zakladna || !world::unit_ready(*b))
        continue;
      const std::int32_t k = kind_of(b);
      if (k == 2 || k == 3) add_job(run, j_construct, b, 6);
      else if (is_lab_kind(k)) add_job(run, j_research, b, 6);
      else if (k == 29) run.mame_oil = true;
      else if (k == 30) run.mame_vev = true;
    }
  }
  r.nejsoubedny = run.beden == 0 && r.depot != 0;
  run.doporuceny = 0;
}

std::int32_t lab_ready(const TKQBuilding& lab, std::int32_t kind) {
  const std::int32_t own = kind_of(&lab);
  std::int32_t score;
  if (kind <= 9) {
    score = 100 - own;
  } else {
    if (!has_specialisation(lab, kind) || lab.base == 0) return 0;
    const world::tpool* pool = world::base_pool(lab.base);
    score = pool != nullptr ? pool->power.percent : 0;
    if (own == 7) score *= 2;
  }
  if (lab.activity == 0) score *= 2;
  return score;
}

std::int32_t fact_ready(SkirmishRun& run, const TKQBuilding& factory, const tvehgroup& group, tcomps& parts,
                        tcost& price) {
  ZARN_ASSERT(group.enabled, kModule);
  if (factory.activity == 0 || factory.activity == world::act_stand_by) {
    const std::int32_t step =
        walk_parts(group.weapon, group.chassis, group.engine, group.control,
                   [&](std::int32_t c, std::int32_t e, std::int32_t k, std::int32_t w) {
                     if (!vyrobitelne(run, factory, 1, c) || !vyrobitelne(run, factory, 2, e) ||
                         !vyrobitelne(run, factory, 3, k) || !vyrobitelne(run, factory, 4, w))
                       return false;
                     std::int32_t reason = 0;
                     if (!world::je_mozne_tohle_vozidlo(c, e, k, w, &factory, reason)) return false;
                     tcost p;
                     world::cena_vozidla(c, e, k, p, w);
                     if (!price_passes(run, p)) return false;
                     parts = tcomps{std::int16_t(c), std::int16_t(e), std::int16_t(k), std::int16_t(w)};
                     price = p;
                     return true;
                   });
    return step < 0 ? 0 : 10000 - step;
  }
  if (factory.activity == world::act_factory_construct) {
    const std::int32_t step =
        walk_parts(group.weapon, group.chassis, group.engine, group.control,
                   [&](std::int32_t c, std::int32_t e, std::int32_t k, std::int32_t w) {
                     if (c != factory.crchassis || e != factory.crengine || k != factory.crcontrol ||
                         w != factory.crweapon)
                       return false;
                     parts = tcomps{std::int16_t(c), std::int16_t(e), std::int16_t(k), std::int16_t(w)};
                     price = tcost{};
                     return true;
                   });
    return step < 0 ? 0 : 20000 - step;
  }
  return 0;
}

std::int32_t fact_ready(SkirmishRun& run, const TKQBuilding& factory, const tdeftur& fort, tcomps& parts,
                        tcost& price) {
  ZARN_ASSERT(fort.weapon != nullptr, kModule);
  const tlist* z = zero_list();
  if (factory.activity == 0 || factory.activity == world::act_stand_by) {
    const std::int32_t step = walk_parts(fort.weapon, z, z, z, [&](std::int32_t, std::int32_t, std::int32_t,
                                                                   std::int32_t w) {
      if (!vyrobitelne(run, factory, 4, w)) return false;
      tcost p;
      world::cena_vozidla(0, 0, 0, p, w);
      if (!price_passes(run, p)) return false;
      parts = tcomps{0, 0, 0, std::int16_t(w)};
      price = p;
      return true;
    });
    return step < 0 ? 0 : 10000 - step;
  }
  if (factory.activity == world::act_factory_construct) {
    const std::int32_t step = walk_parts(fort.weapon, z, z, z, [&](std::int32_t, std::int32_t, std::int32_t,
                                                                   std::int32_t w) {
      if (factory.crchassis != 0 || factory.crengine != 0 || factory.crcontrol != 0 || w != factory.crweapon)
        return false;
      parts = tcomps{0, 0, 0, std::int16_t(w)};
      price = tcost{};
      return true;
    });
    return step < 0 ? 0 : 20000 - step;
  }
  return 0;
}

std::int32_t get_free_job(SkirmishRun& run, std::uint8_t druh, std::int32_t param) {
  std::int32_t best = 0, best_score = 0;
  tcomps best_parts;
  tcost best_price{};
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.jobtype != druh || job.status != js_free) continue;
    std::int32_t score = 0;
    tcomps parts;
    tcost price{};
    switch (druh) {
      case j_building:
      case j_collect: score = 1; break;
      case j_construct: {
        const TKQBuilding* f = world::as_building(job.owner);
        if (f == nullptr) break;
        if (param >= 1 && param <= maxvehgroup) {
          if (run.r->vehgroup[param].enabled) score = fact_ready(run, *f, run.r->vehgroup[param], parts, price);
        } else if (param >= -maxdeftur && param <= -1) {
          if (run.r->deftur[-param].weapon != nullptr) score = fact_ready(run, *f, run.r->deftur[-param], parts, price);
        }
        break;
      }
      case j_research:
        if (const TKQBuilding* lab = world::as_building(job.owner)) score = lab_ready(*lab, param);
        break;
      default: break;
    }
    if (score > best_score) {
      best = j;
      best_score = score;
      best_parts = parts;
      best_price = price;
      if (druh == j_building || druh == j_collect) break;
    }
  }
  if (best != 0 && druh == j_construct) {
    run.komponenty = best_parts;
    run.cenavozidla = best_price;
  }
  return best;
}

bool problem(SkirmishRun& run, const tcost& price) {
  bool short_of = false;
  for (int i = 1; i <= 3; ++i)
    if (price[i] > 0 && run.zasoby[i] < price[i]) short_of = true;
  if (run.zasoby[1] < price[1]) {
    for (std::int32_t j = 1; j <= run.njobs; ++j) {
      tjob& job = run.jobs[j];
      if (job.jobtype != j_collect || job.status != js_free) continue;
      job.status = js_open;
      job.priority = magnitude(run.linenum);
      break;
    }
  }
  return short_of;
}

bool postavitelna(const SkirmishRun& run, std::int32_t type, const tbpos& pos) {
  if (type == 0) return false;
  const world::tdefbuilding* d = world::building_def(type);
  if (d == nullptr) return false;
  if (d->tech != 0 && !researched(run.r->side, d->tech)) return false;
  // The builder's arrival refuses a store too near a depot and any other
  // building no base of the side reaches: such a site is never offered.
  if (world::is_store_kind(d->kind)) {
    if (world::depot_dist(run.r->side, pos.x, pos.y) < world::max_distance) return false;
  } else if (world::get_base_bc(type, pos.s, run.r->side, pos.y, pos.x) < 1) {
    return false;
  }
  world::tbuildingcreate cr;
  cr.unitcr.nplaced = true;
  cr.unitcr.nhp = 1000;
  cr.unitcr.side = run.r->side;
  cr.unitcr.nnat = std::uint8_t(run.r->nation);
  cr.unitcr.x = pos.x;
  cr.unitcr.y = pos.y;
  cr.unitcr.sm = std::uint8_t(pos.s);
  cr.ntyp = type;
  std::int32_t code = 0;
  const bool ok = world::can_create_building(cr, false, code, false);
  const bool aside = cr.LzeUhnout;
  if (cr.nbudetvar != nullptr) world::destroy_shape(cr.nbudetvar);
  return ok || aside;
}

bool lepsi(std::int32_t a, std::int32_t b, const tlist* list) {
  if (a == b) return false;
  for (const tlist* p = list; p != nullptr; p = p->next) {
    const std::int32_t v = to_int(p->value);
    if (v == a) return true;
    if (v == b) return false;
  }
  return false;
}

std::int32_t best_fortification(SkirmishRun& run, std::int32_t deft, bool full) {
  if (deft < 1 || deft > maxdeftur) return 0;
  for (const tlist* p = run.r->deftur[deft].kind; p != nullptr; p = p->next) {
    const std::int32_t k = to_int(p->value);
    if (k == 31) return 31;
    if (k == 33 && !researched(run.r->side, world::tech_AI)) continue;
    if (k == 32 || k == 33) {
      if (!full) return k;
      const tcomps keep = run.komponenty;
      const tcost keep_price = run.cenavozidla;
      const bool found = get_free_job(run, j_construct, -deft) != 0;
      run.komponenty = keep;
      run.cenavozidla = keep_price;
      if (found) return k;
    }
  }
  return 0;
}

std::int32_t Okoli(const SkirmishRun& run, const TKQBuilding& b) {
  std::int32_t count = 0;
  if (b.okoli != nullptr) {
    const std::int32_t n = world::shape_points(*b.okoli);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t x = b.xs + b.okoli->points[std::size_t(i)].x;
      const std::int32_t y = b.ys + b.okoli->points[std::size_t(i)].y;
      const std::int32_t c = world::zkus_jet1(nullptr, x, y, 6);
      if (c == 0) continue;
      if (c == -1) {
        const TKQUnit* o = world::unit_at(x, y);
        if (o == nullptr || o->strana != run.r->side || world::as_building(o) != nullptr) continue;
      }
      ++count;
    }
  }
  const std::int32_t a = std::max(count * 2 / 3, 1);
  if (is_depot_kind(kind_of(&b))) return a < 5 ? a + 1 : a;
  return a > 4 ? a - 1 : a;
}

namespace {

tbpos position_of(const TMcSkirmish& r, std::int32_t group, std::int32_t posb) { return r.defb[group][posb]; }

std::int32_t group_of_kind(std::int32_t kind) {
  if (kind <= 1) return mcs_depot;
  if (kind <= 3) return mcs_fact;
  if (kind <= 5) return mcs_armoury;
  if (kind <= 15) return mcs_lab;
  if (kind <= 25) return mcs_ext;
  if (kind <= 28) return mcs_power;
  if (kind == 29) return mcs_oilmine;
  if (kind == 30) return mcs_vevmine;
  if (kind <= 33) return mcs_defend;
  if (kind == 34) return mcs_teleport;
  if (kind == 36) return mcs_tower;
  if (kind == 37) return mcs_behemoth;
  return -1;
}

// The position of a line, or nullopt after an error.
bool line_position(const SkirmishRun& run, std::int32_t group, std::int32_t pos, tbpos& out) {
  if (pos < 1 || pos > maxpos) {
    MainListError(run, "Totally out of building position list.");
    return false;
  }
  out = position_of(*run.r, group, pos);
  if (out.empty()) {
    MainListError(run, "Out of building position list.");
    return false;
  }
  return world::valid_hex(out.x, out.y);
}

void line_building(SkirmishRun& run, const tmainitem& line) {
  TMcSkirmish& r = *run.r;
  const std::int32_t kind = line.kind;
  const std::int32_t group = group_of_kind(kind);
  if (group < 0) {
    MainListError(run, "Unsupported kind of building.");
    return;
  }
  tbpos pos;
  if (!line_position(run, group, line.pos, pos)) return;
  TKQUnit* there = world::unit_at(pos.x, pos.y);
  TKQBuilding* b = world::as_building(there);
  if (b != nullptr && b->strana == r.side && !is_of_kind(*b, kind)) {
    const std::int32_t k = kind_of(b);
    const bool upgradable = definition(b->druh).upgraded_to == kind || ((k == 6 || k == 7) && kind >= 9 && kind <= 15);
    if (!upgradable || b->activity == world::act_build) return;
    const std::int32_t type = world::try_find_building(kind, b->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    tcost price;
    world::cena_budovy(type, price);
    std::int32_t j = 0;
    if (!problem(run, price) && b->activity != world::act_factory_construct) j = get_free_job(run, j_building, 0);
    if (j != 0) {
      bool open = false;
      for (std::int32_t i = 1; i <= run.njobs; ++i) {
        tjob& o = run.jobs[i];
        if (o.owner != b) continue;
        if (o.status == js_free) o.status = js_close;
        else if (o.status == js_open) open = true;
      }
      if (open) j = 0;
    }
    if (j != 0) {
      tjob& job = run.jobs[j];
      job.dest = b;
      take(job, line, run.linenum);
      job.maxpeople = std::uint8_t(Okoli(run, *b));
    }
    odecti(run, price);
    return;
  }
  if (b != nullptr && b->strana == r.side) {
    if (b->activity != world::act_build) {
      if (r.depot == 0 && is_depot_kind(kind)) r.depot = b->cislo;
      return;
    }
    const std::int32_t j = get_free_job(run, j_building, 0);
    if (j == 0) return;
    tjob& job = run.jobs[j];
    job.dest = b;
    take(job, line, is_depot_kind(kind_of(b)) ? run.linenum - 5 : run.linenum);
    job.maxpeople = std::uint8_t(Okoli(run, *b));
    return;
  }
  if (b != nullptr) return;
  std::int32_t type = world::try_find_building(kind >= 9 && kind <= 15 ? 6 : kind, r.nation);
  while (type > 0) {
    const std::int32_t from = definition(type).upgraded_from;
    if (from < 0) break;
    type = world::try_find_building(from, r.nation);
  }
  if (postavitelna(run, type, pos)) {
    tcost price;
    world::cena_budovy(type, price);
    const bool short_of = problem(run, price);
    const std::int32_t j = !short_of ? get_free_job(run, j_building, 0) : 0;
    if (j != 0) {
      tjob& job = run.jobs[j];
      job.dest = nullptr;
      job.destpos = pos;
      take(job, line, run.linenum);
      job.maxpeople = 1;
    }
    odecti(run, price);
    return;
  }
  if (kind != 29 && kind != 30) return;
  const std::int32_t n = world::hexes[pos.y][pos.x].spec;
  if (n < 1 || n > world::nspecs) return;
  const world::tspec& s = world::specs[n];
  if (s.typ != 1 && s.typ != 2) return;
  const std::int32_t fog = world::side_fog[r.side];
  if (decltype(s.videt)::in_range(fog) && s.videt[fog]) return;
  if (s.typ != 1 && !researched(r.side, world::tech_VevDet)) return;
  const std::int32_t j = get_free_job(run, j_building, 0);
  if (j == 0) return;
  tjob& job = run.jobs[j];
  job.jobtype = j_look;
  job.dest = nullptr;
  for (std::int32_t i = 1; i <= run.njobs; ++i)
    if (run.jobs[i].jobtype == j_research) {
      job.dest = run.jobs[i].owner;
      break;
    }
  job.destpos = pos;
  take(job, line, run.linenum);
  job.maxpeople = 1;
}

void line_turret(SkirmishRun& run, const tmainitem& line) {
  TMcSkirmish& r = *run.r;
  tbpos pos;
  if (!line_position(run, mcs_defend, line.pos, pos)) return;
  const tdeftur* fort = line.deft >= 1 && line.deft <= maxdeftur ? &r.deftur[line.deft] : nullptr;
  const tlist* kinds = fort != nullptr ? fort->kind : nullptr;
  const tlist* weapons = fort != nullptr ? fort->weapon : nullptr;
  TKQBuilding* b = world::as_building(world::unit_at(pos.x, pos.y));
  if (b != nullptr && b->strana == r.side) {
    const std::int32_t k = kind_of(b);
    const bool match = line.itemtype == i_turret ? is_in_plist(k, kinds)
                                                 : k == best_fortification(run, line.deft, b->zbran == 0);
    if (match) {
      if (b->activity == world::act_build) {
        const std::int32_t j = get_free_job(run, j_building, 0);
        if (j == 0) return;
        tjob& job = run.jobs[j];
        job.dest = b;
        take(job, line, run.linenum);
        job.maxpeople = std::uint8_t(Okoli(run, *b));
        return;
      }
      if (k != 32 && k != 33) return;
      if (line.itemtype == i_turret) {
        if (is_in_plist(b->zbran, weapons)) return;
        std::int32_t j = get_free_job(run, j_construct, -line.deft);
        const tcost price = j != 0 ? run.cenavozidla : defaultcenazbrane;
        if (problem(run, price)) j = 0;
        if (j != 0) {
          tjob& job = run.jobs[j];
          job.dest = b;
          job.destcomp = run.komponenty;
          take(job, line, run.linenum);
        }
        odecti(run, price);
      } else {
        std::int32_t j = get_free_job(run, j_construct, -line.deft);
        if (j == 0 || !lepsi(run.komponenty.weap, b->zbran, weapons)) return;
        const tcost price = run.cenavozidla;
        if (problem(run, price)) j = 0;
        if (j != 0) {
          tjob& job = run.jobs[j];
          job.dest = b;
          job.destcomp = run.komponenty;
          take(job, line, run.linenum);
        }
        odecti(run, price);
      }
      return;
    }
    if (k < 31 || k > 33 || b->activity == world::act_build) return;
    const std::int32_t best = best_fortification(run, line.deft, b->zbran == 0);
    if (best == 0) return;
    const std::int32_t type = world::try_find_building(best, b->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    tcost price;
    world::cena_budovy(type, price);
    const std::int32_t j = !problem(run, price) ? get_free_job(run, j_building, 0) : 0;
    if (j != 0) {
      tjob& job = run.jobs[j];
      job.dest = b;
      job.destbtype = std::int16_t(type);
      take(job, line, run.linenum);
      job.maxpeople = std::uint8_t(Okoli(run, *b));
    }
    odecti(run, price);
    return;
  }
  if (b != nullptr) return;
  const std::int32_t kind = best_fortification(run, line.deft, true);
  const std::int32_t type = kind != 0 ? world::try_find_building(kind, r.nation) : 0;
  if (!postavitelna(run, type, pos)) return;
  tcost price;
  world::cena_budovy(type, price);
  const std::int32_t j = !problem(run, price) ? get_free_job(run, j_building, 0) : 0;
  if (j != 0) {
    tjob& job = run.jobs[j];
    job.dest = nullptr;
    job.destbtype = std::int16_t(type);
    job.destpos = pos;
    take(job, line, run.linenum);
    job.maxpeople = 1;
  }
  odecti(run, price);
}

void line_vehicle(SkirmishRun& run, const tmainitem& line) {
  if (line.num < 1 || line.num > maxvehgroup || line.vehg < 1 || line.vehg > maxvehgroup) return;
  const tvehgroup& g = run.r->vehgroup[line.vehg];
  if (!g.enabled || g.vehnumbers.n >= line.num) return;
  std::int32_t j = get_free_job(run, j_construct, line.vehg);
  const tcost price = j != 0 ? run.cenavozidla : defaultcenavozidla;
  if (problem(run, price)) j = 0;
  if (j != 0) {
    tjob& job = run.jobs[j];
    job.destcomp = run.komponenty;
    take(job, line, run.linenum);
  }
  odecti(run, price);
}

void line_research(SkirmishRun& run, const tmainitem& line) {
  const std::int32_t side = run.r->side;
  std::int32_t t = line.tech;
  if (t < 1 || t > world::maxtechs || researched(side, t)) return;
  for (std::int32_t steps = 0;; ++steps) {
    if (steps > world::maxtechs)
      throw foundation::Exception("McSkirmish: the prerequisites of technology " + std::to_string(line.tech) +
                                  " form a loop");
    const world::tdeftech& d = world::deftechs[t];
    if (d.req1 != 0 && !researched(side, d.req1)) t = d.req1;
    else if (d.req2 != 0 && !researched(side, d.req2)) t = d.req2;
    else break;
  }
  if (is_ape_tech(t) && run.tmp_units[3].n == 0) return;
  const std::int32_t j = get_free_job(run, j_research, world::deftechs[t].lab);
  if (j == 0) return;
  tjob& job = run.jobs[j];
  job.dest = job.owner;
  job.desttech = std::int16_t(t);
  take(job, line, run.linenum);
}

}  // namespace

void LookMainList(SkirmishRun& run) {
  TMcSkirmish& r = *run.r;
  run.linenum = 1;
  const world::tpool* pool = run.zakladna != 0 ? world::base_pool(run.zakladna) : nullptr;
  for (int i = 1; i <= 3; ++i) run.zasoby[i] = pool != nullptr ? pool->mats[i] : world::MatDiff;
  for (const tmainitem& line : r.mainlist) {
    switch (line.itemtype) {
      case i_building: line_building(run, line); break;
      case i_turret:
      case i_turret_upg: line_turret(run, line); break;
      case i_vehicle: line_vehicle(run, line); break;
      case i_research: line_research(run, line); break;
      case i_material: problem(run, tcost{{line.amount, 0, 0}}); break;
      case i_blank: run.linenum += line.extralines; break;
      default: break;
    }
    ++run.linenum;
  }
}

std::int32_t get_parking_area(const TMcSkirmish& r, const TKQUnit* vehicle) {
  if (vehicle == nullptr) return 0;
  for (const tvehgroup& g : r.vehgroup)
    if (g.enabled && g.parking.typ == areadef_area && is_in_sezn(vehicle->cislo, g.vehnumbers)) return g.parking.ar;
  return r.parking.typ == areadef_area ? r.parking.ar : 0;
}

bool parkuje(const TKQUnit* unit, std::int32_t area) {
  if (area < 1 || area > world::nareas || unit == nullptr || !unit->placed) return true;
  const world::tarea* a = world::areas[area];
  return a != nullptr && a->sel != nullptr && world::in_selection(*a->sel, unit->xs, unit->ys);
}

void ShakeJobs(SkirmishRun& run) {
  std::int32_t kept = 0;
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.status != js_open) {
      if (job.jobtype != j_collect) continue;
      job.status = js_open;
      job.priority = 0;
    }
    ++kept;
    if (kept != j) run.jobs[kept] = job;
  }
  run.njobs = kept;
  // The parking job.
  const TMcSkirmish& r = *run.r;
  if (r.park.n == 0 || run.njobs >= maxjobs) return;
  std::int32_t capacity = 0;
  for (std::int32_t i = 1; i <= r.park.n; ++i) {
    const TKQVehicle* v = world::as_vehicle(world::unit_by_number(r.park.items[i]));
    if (v == nullptr || v->controler != 1 || v->macro != 0) continue;
    if (!parkuje(v, get_parking_area(r, v))) ++capacity;
  }
  tjob* job = add_job(run, j_parking, nullptr, capacity);
  job->status = js_open;
  job->priority = magnitude(3);
}

// ---- Assignment ------------------------------------------------------------------------------

bool job_usable(const SkirmishRun& run, const tjob& job, std::int32_t cat) {
  switch (job.jobtype) {
    case j_building: return cat == 1 || cat == 4 || (cat == 3 && run.opicaci_delnici && job.dest != nullptr);
    case j_construct: return cat == 4;
    case j_research:
      if (cat == 4) return !is_ape_tech(job.desttech) || job.amounts[3] > 0;
      if (cat == 3) return is_ape_tech(job.desttech) && job.amounts[3] == 0;
      return false;
    case j_collect: return cat == 2 || cat == 4 || (cat == 3 && run.opicaci_delnici);
    case j_look:
    case j_parking: return cat == 4;
    default: ZARN_ASSERT(false, kModule); return false;
  }
}

void Proportion(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    run.jobs[j].amount = 0;
    run.jobs[j].amounts.fill(0);
  }
  for (std::int32_t cat = 1; cat <= 4; ++cat) {
    for (std::int32_t left = run.tmp_units[cat].n; left > 0; --left) {
      long double best = -1;
      std::int32_t bj = 0;
      for (std::int32_t j = 1; j <= run.njobs; ++j) {
        const tjob& job = run.jobs[j];
        if (job.amount >= job.maxpeople || !job_usable(run, job, cat)) continue;
        long double ratio = job.priority / (job.amount + 1);
        if (cat == 3 && job.jobtype == j_research) ratio *= 3;
        if (cat == 3 && job.jobtype == j_collect) ratio *= 1.5L;
        if (ratio > best) {
          best = ratio;
          bj = j;
        }
      }
      if (bj == 0) break;
      tjob& job = run.jobs[bj];
      job.amounts[cat] = std::uint8_t(job.amounts[cat] + 1);
      job.amount = std::uint8_t(job.amount + category_weight(cat));
    }
  }
}

bool k_parkovani(const SkirmishRun& run, const TKQUnit* unit) {
  return world::as_vehicle(unit) != nullptr && unit->macro == 0 && is_in_sezn(unit->cislo, run.r->park);
}

long double vhodnost(const SkirmishRun& run, const tjob& job, const TKQUnit& u) {
  if (world::as_vehicle(&u) != nullptr) {
    if (job.jobtype == j_building && is_crane(u)) return 1000;
    if (job.jobtype == j_collect && is_cargo_vehicle(u)) return 1000;
    return 0;
  }
  const TKQHuman* h = world::as_human(&u);
  if (h == nullptr) return 0;
  const std::int32_t ct = world::get_class_type(u);
  const std::int32_t cls = world::get_class(u);
  const bool worker = ct >= 1 && ct <= 4;
  const bool carrying = h->conese > 0;
  const std::int32_t vzdal = job.dest != nullptr ? distance(u, *job.dest) : distance(u, job.destpos.x, job.destpos.y);
  auto owner_term = [&]() -> std::int32_t {
    ZARN_ASSERT(job.owner != nullptr, kModule);
    if (job.owner == nullptr) return 0;
    return h->jeuvnitr == job.owner ? 300 : -distance(u, *job.owner);
  };
  switch (job.jobtype) {
    case j_building:
      if (job.dest != nullptr) {
        long double v = (cls == 2 ? 1000 + 20 * skill(u, sk_engineering) : 950 + 15 * skill(u, sk_engineering)) - vzdal;
        if (carrying) v -= 200 + 20 * h->koliknese;
        return v;
      } else {
        if (!worker) return 0;
        long double v = (cls == 2 ? 1000 : 600) + 10 * skill(u, sk_engineering) - vzdal;
        if (carrying) v -= 20 * h->koliknese;
        return v;
      }
    case j_construct:
      if (!worker) return 0;
      return (cls == 3 ? 1000 : 960) + 20 * skill(u, sk_mechanical) + owner_term();
    case j_research:
      if (worker) return (cls == 4 ? 1000 : 960) + 20 * skill(u, sk_scientific) + owner_term();
      if (ct == world::classtype_apeman) {
        if (!is_ape_tech(job.desttech)) return 0;
        ZARN_ASSERT(job.owner != nullptr, kModule);
        const std::int32_t d = job.owner != nullptr ? distance(u, *job.owner) : 0;
        return 1000 - 10 * skill(u, sk_engineering) - 2 * d;
      }
      return 0;
    case j_collect: {
      ZARN_ASSERT(job.owner != nullptr, kModule);
      long double v = (cls == 2 ? 1000 : 900) - skill(u, sk_combat) - skill(u, sk_engineering) -
                      skill(u, sk_mechanical) - skill(u, sk_scientific);
      if (carrying) v += 200 + 20 * h->koliknese;
      if (u.ukol != nullptr && u.ukol->druh == 's') v += 500;
      return v;
    }
    case j_look: {
      if (!worker) return 0;
      long double v;
      if (cls == 4)
        v = 1500 - 30 * skill(u, sk_scientific) - 3 * world::vzdalenost(u.xs, u.ys, job.destpos.x, job.destpos.y);
      else
        v = 500 + 10 * skill(u, sk_scientific);
      if (u.ukol != nullptr && u.ukol->druh == 'M') v += 50;
      if (h->jeuvnitr != nullptr) v -= 100;
      return v;
    }
    case j_parking: {
      if (!worker) return 0;
      long double v;
      if (world::as_building(h->jeuvnitr) != nullptr) v = 800;
      else if (h->jeuvnitr != nullptr) v = k_parkovani(run, h->jeuvnitr) ? 2000 : 900;
      else v = 1000;
      if (u.ukol == nullptr) v += 50;
      else if (u.ukol->druh == 'E' && k_parkovani(run, u.ukol->cilobj)) v += 500;
      return v + skill(u, sk_mechanical);
    }
    default: return 0;
  }
}

void Delegate(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    run.jobs[j].amount = 0;
    empty_sezn(run.jobs[j].people);
  }
  for (std::int32_t cat = 1; cat <= 4; ++cat) {
    tsezn& units = run.tmp_units[cat];
    while (units.n > 0) {
      long double best = -1;
      std::int32_t bj = 0;
      for (std::int32_t j = 1; j <= run.njobs; ++j) {
        const tjob& job = run.jobs[j];
        if (job.amounts[cat] == 0) continue;
        const long double ratio = job.priority / (job.amount + 0.1L);
        if (ratio > best) {
          best = ratio;
          bj = j;
        }
      }
      if (bj == 0) break;
      tjob& job = run.jobs[bj];
      long double best_fit = 0;
      std::int32_t bu = 0;
      for (std::int32_t i = 1; i <= units.n; ++i) {
        const TKQUnit* u = world::unit_by_number(units.items[i]);
        if (u == nullptr) continue;
        const long double fit = vhodnost(run, job, *u);
        if (fit > best_fit) {
          best_fit = fit;
          bu = i;
        }
      }
      if (bu == 0) {
        job.amounts[cat] = 0;
        continue;
      }
      job.amounts[cat] = std::uint8_t(job.amounts[cat] - 1);
      job.amount = std::uint8_t(job.amount + category_weight(cat));
      additem(job.people, units.items[bu]);
      excl_sezn_index(bu, units);
    }
  }
}

// ---- Tasking ---------------------------------------------------------------------------------

void exit_task(TKQUnit*& unit) {
  drop_tasks(*unit);
  TKQUnit* in = inside_of(*unit);
  if (in == nullptr) return;
  if (world::as_vehicle(in) != nullptr) {
    ZARN_ASSERT(&unit != &world::jednotky[unit->cislo], kModule);
    unit = in;
    replace_task(*unit, 'U');
  } else {
    append_task(*unit, 'u');
  }
}

void task_prof_change(TKQUnit*& unit, TKQUnit* building, std::int32_t cls) {
  ZARN_ASSERT(unit != nullptr && world::as_building(building) != nullptr && world::as_human(unit) != nullptr,
              kModule);
  if (unit == nullptr || building == nullptr || world::as_human(unit) == nullptr) return;
  if (world::get_class_type(*unit) == world::classtype_apeman) {
    if (cls == 1) cls = 15;
    else if (cls == 2) cls = 16;
  }
  drop_tasks(*unit);
  TKQUnit* in = inside_of(*unit);
  if (world::as_vehicle(in) != nullptr) {
    unit = in;
    replace_task(*unit, 'U');
  } else if (in != nullptr && in != building) {
    append_task(*unit, 'u');
  }
  if (inside_of(*unit) != building) append_task(*unit, 'e').cilobj = building;
  if (human_class(*unit) != cls && unit->activity != world::act_change_class) append_task(*unit, '!').param1 = cls;
}

namespace {

std::int32_t line_kind(const tjob& job) {
  if (job.destitem == nullptr) return 0;
  if (job.destitem->itemtype == i_building) return job.destitem->kind;
  return world::building_kind(job.destbtype);
}

bool is_fort_line(const tjob& job) {
  return job.destitem != nullptr &&
         (job.destitem->itemtype == i_turret || job.destitem->itemtype == i_turret_upg);
}

void produce(TKQUnit& factory, const tcomps& c) {
  simulation::tukol& t = append_task(factory, 'j');
  t.param1 = c.chas + 256 * c.eng;
  t.param2 = c.con + 256 * c.weap;
}

void task_building(tjob& job) {
  TKQUnit* b = job.dest;
  if (b != nullptr) {
    switch (b->activity) {
      case 0: {
        if (job.destitem != nullptr && job.destitem->itemtype == i_building) {
          replace_task(*b, 'b').param1 = job.destitem->kind;
        } else if (is_fort_line(job)) {
          const std::int32_t k = world::building_kind(job.destbtype);
          if (k == 32) replace_task(*b, '2');
          else if (k == 33) replace_task(*b, '3');
        } else {
          ZARN_ASSERT(false, kModule);
        }
        for (std::int32_t i = 1; i <= job.people.n; ++i)
          if (TKQUnit* u = world::unit_by_number(job.people.items[i])) replace_task(*u, 'M').cilobj = b;
        break;
      }
      case world::act_build:
        for (std::int32_t k = 1; k <= job.people.n; ++k) {
          TKQUnit* u = world::unit_by_number(job.people.items[k]);
          if (u == nullptr) continue;
          const std::int32_t cls = human_class(*u);
          if (world::as_vehicle(u) != nullptr || cls == 0 || cls == 2 || cls == 16) {
            drop_tasks(*u);
          } else if (cls == 12 || cls == 15 || cls == 17) {
            if (job.owner != nullptr) task_prof_change(u, job.owner, 2);
            else drop_tasks(*u);
          } else if (skill(*u, sk_engineering) >= k && b->faze < b->nfazi / 2 && job.owner != nullptr &&
                     world::unit_ready(*job.owner)) {
            task_prof_change(u, job.owner, 2);
          } else {
            drop_tasks(*u);
          }
          append_task(*u, 'h').cilobj = b;
        }
        break;
      case world::act_research:
      case world::act_stand_by:
        replace_task(*b, 'x');
        append_task(*b, 'b').param1 = line_kind(job);
        for (std::int32_t i = 1; i <= job.people.n; ++i)
          if (TKQUnit* u = world::unit_by_number(job.people.items[i])) replace_task(*u, 'M').cilobj = b;
        break;
      default: break;
    }
    return;
  }
  ZARN_ASSERT(job.people.n == 1, kModule);
  if (job.people.n < 1) return;
  TKQUnit* u = world::unit_by_number(job.people.items[1]);
  if (u == nullptr) return;
  if (world::as_vehicle(u) != nullptr || human_class(*u) == 2) {
    std::int32_t type;
    if (is_fort_line(job)) {
      type = job.destbtype;
    } else {
      const std::int32_t k = line_kind(job);
      type = world::try_find_building(k >= 9 && k <= 15 ? 6 : k, u->narod);
    }
    type = base_type(type, u->narod);
    ZARN_ASSERT(type > 0, kModule);
    if (type <= 0) return;
    exit_task(u);
    simulation::tukol& t = append_task(*u, 'B');
    t.cilxs = job.destpos.x;
    t.cilys = job.destpos.y;
    t.cilobj = nullptr;
    t.param1 = type;
    t.param2 = job.destpos.s;
  } else if (job.owner != nullptr) {
    task_prof_change(u, job.owner, 2);
  }
}

void task_construct(tjob& job) {
  TKQUnit* factory = job.owner;
  ZARN_ASSERT(factory != nullptr, kModule);
  if (factory == nullptr) return;
  bool present = false;
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    if (class_type(*u) != world::classtype_apeman) {
      task_prof_change(u, factory, 3);
      if (inside_of(*u) == factory) present = true;
    } else if (inside_of(*u) != factory) {
      exit_task(u);
      append_task(*u, 'e').cilobj = factory;
    }
  }
  drop_tasks(*factory);
  if (!present) return;
  switch (factory->activity) {
    case world::act_stand_by:
      append_task(*factory, 'x');
      produce(*factory, job.destcomp);
      break;
    case world::act_factory_construct: break;
    default:
      if (is_fort_line(job)) {
        if (job.dest != nullptr) {
          simulation::tukol& t = replace_task(*job.dest, 'W');
          t.param1 = 0;
          t.param2 = job.destcomp.weap * 256;
          t.cilobj = factory;
        }
      } else if (job.destitem != nullptr && job.destitem->itemtype == i_vehicle) {
        produce(*factory, job.destcomp);
      } else {
        ZARN_ASSERT(false, kModule);
      }
      break;
  }
}

void task_research(tjob& job) {
  TKQUnit* lab = job.owner;
  ZARN_ASSERT(lab != nullptr && job.destitem != nullptr, kModule);
  if (lab == nullptr) return;
  drop_tasks(*lab);
  const TKQBuilding* b = world::as_building(lab);
  if (lab->activity != world::act_research) {
    append_task(*lab, 'i').param1 = job.desttech;
  } else if (b != nullptr && b->research != job.desttech) {
    append_task(*lab, 'x');
    append_task(*lab, 'i').param1 = job.desttech;
  }
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    if (class_type(*u) != world::classtype_apeman) {
      task_prof_change(u, lab, 4);
    } else if (inside_of(*u) != lab) {
      exit_task(u);
      append_task(*u, 'e').cilobj = lab;
    }
  }
}

void task_collect(SkirmishRun& run, tjob& job) {
  TKQUnit* depot = job.owner;
  ZARN_ASSERT(depot != nullptr, kModule);
  if (depot == nullptr) return;
  std::int32_t act = 1;
  if (run.r->nejsoubedny && job.people.n > 0) run.doporuceny = job.people.items[1];
  for (std::int32_t i = 1; i <= job.people.n; ++i) {
    TKQUnit* u = world::unit_by_number(job.people.items[i]);
    if (u == nullptr) continue;
    const bool vehicle = world::as_vehicle(u) != nullptr;
    const std::int32_t cls = human_class(*u);
    if (vehicle || cls == 2 || cls == 16) {
      if (act <= run.beden && world::Unit_can_carry_next(*u, 10)) {
        const std::int32_t load = vehicle ? world::as_vehicle(u)->Kolik_ceho_veze[0] : 0;
        std::int32_t aimed = 0;
        if (u->ukol != nullptr && (u->ukol->druh == 'P' || u->ukol->druh == 's'))
          for (std::int32_t c = 1; c <= run.beden && aimed == 0; ++c)
            if (run.bedny[c].x == u->ukol->cilxs && run.bedny[c].y == u->ukol->cilys && run.bedny[c].amount > 0)
              aimed = c;
        if (aimed != 0) {
          run.bedny[aimed].amount =
              std::int16_t(run.bedny[aimed].amount - (vehicle ? world::getVehicleMaxCargo(*u) - load : 1));
        } else {
          TKQUnit* h = u;
          exit_task(h);
          simulation::tukol& t = append_task(*h, 's');
          t.cilxs = run.bedny[act].x;
          t.cilys = run.bedny[act].y;
          t.cilobj = nullptr;
          run.bedny[act].amount = std::int16_t(run.bedny[act].amount - (vehicle ? 100 - load : 1));
        }
        while (act <= run.beden && run.bedny[act].amount <= 0) ++act;
      } else if (world::unit_carry(*u, false)) {
        TKQUnit* h = u;
        if (!vehicle) {
          exit_task(h);
        } else {
          const TKQVehicle* v = world::as_vehicle(u);
          const TKQBuilding* d = world::as_building(depot);
          ZARN_ASSERT(d != nullptr && d->base >= 1, kModule);
          const world::tpool* pool = d != nullptr ? world::base_pool(d->base) : nullptr;
          if (v->motor == 1 && v->fuel < v->maxfuel / 3 && pool != nullptr && pool->mats[2] - world::MatDiff > 10)
            append_task(*h, 'X').cilobj = depot;
        }
        append_task(*h, 'v').cilobj = depot;
      } else {
        // With no crate left a collector that holds nothing waits; one that
        // can carry nothing at all has no place here.
        ZARN_ASSERT(world::Unit_can_carry_next(*u, 10), kModule);
      }
    } else if (i == 1 || act <= run.beden) {
      task_prof_change(u, depot, 2);
    }
  }
}

void task_look(tjob& job) {
  ZARN_ASSERT(job.people.n == 1, kModule);
  if (job.people.n < 1) return;
  TKQUnit* u = world::unit_by_number(job.people.items[1]);
  ZARN_ASSERT(u == nullptr || world::as_human(u) != nullptr, kModule);
  if (u == nullptr || world::as_human(u) == nullptr) return;
  if (human_class(*u) == 4) {
    exit_task(u);
    simulation::tukol& t = append_task(*u, 'M');
    t.cilxs = job.destpos.x;
    t.cilys = job.destpos.y;
    t.cilobj = nullptr;
  } else if (job.dest != nullptr) {
    task_prof_change(u, job.dest, 4);
  }
}

bool moves_to_area(const TKQUnit& u, std::int32_t area) {
  const simulation::tukol* t = u.ukol;
  return t != nullptr && t->druh == 'M' && t->cilxs == 0 && t->cilys == 0 && t->cilobj == nullptr &&
         t->param2 == area;
}

void task_parking(SkirmishRun& run, tjob& job) {
  const TMcSkirmish& r = *run.r;
  for (std::int32_t i = 1; i <= r.park.n; ++i) {
    TKQVehicle* v = world::as_vehicle(world::unit_by_number(r.park.items[i]));
    if (v == nullptr || v->strana != r.side || v->macro != 0) continue;
    if (v->controler == 1) {
      const std::int32_t area = get_parking_area(r, v);
      if (area == 0 || parkuje(v, area)) continue;
      if (v->driver != nullptr) {
        if (excl_sezn(v->driver->cislo, job.people)) {
          if (!moves_to_area(*v, area)) set_move_to_area(replace_task(*v, 'M'), area);
        } else {
          replace_task(*v, 'U');
        }
        continue;
      }
      bool coming = false;
      for (std::int32_t p = 1; p <= job.people.n && !coming; ++p) {
        const TKQUnit* h = world::unit_by_number(job.people.items[p]);
        if (h != nullptr && h->ukol != nullptr && h->ukol->druh == 'E' && h->ukol->cilobj == v) {
          excl_sezn_index(p, job.people);
          coming = true;
        }
      }
      if (coming || job.people.n == 0) continue;
      TKQUnit* h = world::unit_by_number(job.people.items[1]);
      excl_sezn_index(1, job.people);
      if (h == nullptr) continue;
      exit_task(h);
      append_task(*h, 'E').cilobj = v;
      set_move_to_area(append_task(*h, 'M'), area);
    } else if (v->controler == 3 || v->controler == 5) {
      const std::int32_t area = get_parking_area(r, v);
      if (area != 0 && !parkuje(v, area)) set_move_to_area(replace_task(*v, 'M'), area);
    }
  }
}

}  // namespace

void Tasking(SkirmishRun& run) {
  for (std::int32_t j = 1; j <= run.njobs; ++j) {
    tjob& job = run.jobs[j];
    if (job.people.n == 0 && job.jobtype != j_parking) continue;
    switch (job.jobtype) {
      case j_building: task_building(job); break;
      case j_construct: task_construct(job); break;
      case j_research: task_research(job); break;
      case j_collect: task_collect(run, job); break;
      case j_look: task_look(job); break;
      case j_parking: task_parking(run, job); break;
      default: ZARN_ASSERT(false, kModule); break;
    }
  }
}

// ---- The run --------------------------------------------------------------------------------

void McSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  if (c.ski == nullptr) return;
  TMcSkirmish& r = *c.ski;
  if (++r.internal < skirmish_pomalost) return;
  r.internal = 0;
  auto run = std::make_unique<SkirmishRun>();
  run->slot = slot;
  run->r = &r;
  if (InitUnits(*run) == 0) return;
  run->opicaci_delnici = researched(r.side, world::tech_ApePsych);
  const bool before = r.nejsoubedny;
  ActualizeCrates(*run);
  ActualizeVehGroups(*run);
  InitJobs(*run);
  LookMainList(*run);
  ShakeJobs(*run);
  Proportion(*run);
  Delegate(*run);
  Tasking(*run);
  if (r.nejsoubedny != before) {
    const std::int32_t id = r.id;
    if (before) script::VELM_event2(script::SE_McSNeedCrates, id, 0);
    else if (run->doporuceny != 0) script::VELM_event2(script::SE_McSNeedCrates, id, run->doporuceny);
    else r.nejsoubedny = false;
  }
}

void DestroyMcSkirmish(std::int32_t slot) {
  tmc& c = slot_at(slot);
  delete c.ski;
  c.ski = nullptr;
}

// ---- Vehicles leaving their factory ------------------------------------------------------------

namespace {

bool group_fits(const tvehgroup& g, const TKQVehicle& v) {
  return g.enabled && is_in_plist(v.podvozek, g.chassis) && is_in_plist(v.motor, g.engine) &&
         is_in_plist(v.controler, g.control) && is_in_plist(v.zbran, g.weapon);
}

}  // namespace

void McSkirmish_zaeviduj_vozidlo(TKQVehicle& vehicle) {
  std::int32_t best = -1, best_d = 0;
  for (std::int32_t s = 0; s < nmc; ++s) {
    const tmc& c = mc[std::size_t(s)];
    if (c.typ != mc_skirmish || c.ski == nullptr || c.ski->side != vehicle.strana) continue;
    const TKQUnit* depot = c.ski->depot != 0 ? world::unit_by_number(c.ski->depot) : nullptr;
    const std::int32_t d = depot != nullptr ? world::vzdalenost(depot->xs, depot->ys, vehicle.xs, vehicle.ys) : 1000;
    if (best < 0 || d < best_d) {
      best = s;
      best_d = d;
    }
  }
  if (best < 0) return;
  TMcSkirmish& r = *mc[std::size_t(best)].ski;
  std::int32_t group = 0;
  for (const tmainitem& line : r.mainlist) {
    if (line.itemtype != i_vehicle || line.vehg < 1 || line.vehg > maxvehgroup) continue;
    const tvehgroup& g = r.vehgroup[line.vehg];
    if (g.vehnumbers.n < line.num && group_fits(g, vehicle)) {
      group = line.vehg;
      break;
    }
  }
  for (std::int32_t g = 1; g <= maxvehgroup && group == 0; ++g)
    if (group_fits(r.vehgroup[g], vehicle)) group = g;
  if (group == 0) return;
  tvehgroup& g = r.vehgroup[group];
  incl_sezn(vehicle.cislo, g.vehnumbers);
  incl_sezn(vehicle.cislo, r.park);
  script::VELM_eventArray(script::SE_McSVehicleAdded, {vehicle.cislo, r.id, group, g.vehnumbers.n});
}

// ---- Save and load ---------------------------------------------------------------------------

void Save_McSkirmish(std::int32_t slot) {
  using namespace foundation;
  const TMcSkirmish* r = slot_at(slot).ski;
  if (r == nullptr) return;
  save_keyword_int(kw_IDENT, r->id);
  save_keyword_int(kw_SIDE, r->side);
  save_keyword_int(kw_NATION, r->nation);
  save_keyword_int(kw_BASE, r->depot);
  save_keyword_int(kw_SEQ_REC, r->internal);
  for (std::int32_t g = 0; g <= maxposgroup; ++g) {
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= maxpos; ++i)
      if (!r->defb[g][i].empty()) count = i;
    if (count == 0) continue;
    wrc(kw_BUILDING);
    wri(g);
    wri(count);
    ln();
    ind();
    for (std::int32_t i = 1; i <= count; ++i) {
      wri(r->defb[g][i].x);
      wri(r->defb[g][i].y);
      wri(r->defb[g][i].s);
      ln();
    }
    unind();
  }
  for (std::int32_t n = 1; n <= maxvehgroup; ++n) {
    const tvehgroup& g = r->vehgroup[n];
    if (g.chassis == nullptr && g.control == nullptr && g.engine == nullptr && g.weapon == nullptr &&
        g.parking.typ == areadef_none && g.vehnumbers.n == 0 && !g.enabled)
      continue;
    wrc(kw_VEHICLE);
    wri(n);
    wri(g.enabled ? 1 : 2);
    ln();
    ind();
    save_plist(g.chassis);
    save_plist(g.control);
    save_plist(g.engine);
    save_plist(g.weapon);
    save_areadef0(g.parking);
    ln();
    save_sezn(g.vehnumbers);
    unind();
  }
  for (std::int32_t n = 1; n <= maxdeftur; ++n) {
    const tdeftur& d = r->deftur[n];
    if (d.kind == nullptr && d.weapon == nullptr) continue;
    wrc(kw_TURRET_WEAPON);
    wri(n);
    wri(2);
    ln();
    ind();
    save_plist(d.kind);
    save_plist(d.weapon);
    unind();
  }
  if (!r->mainlist.empty()) {
    wrcln(kw_TASKS);
    ind();
    for (const tmainitem& m : r->mainlist) {
      switch (m.itemtype) {
        case i_building: wrc(kw_BUILDING); wri(m.kind); wri(m.pos); break;
        case i_turret: wrc(kw_TURRET_WEAPON); wri(m.deft); wri(m.pos); break;
        case i_turret_upg: wrc(kw_ADVANTAGE); wri(m.deft); wri(m.pos); break;
        case i_vehicle: wrc(kw_VEHICLE); wri(m.vehg); wri(m.num); break;
        case i_research: wrc(kw_RESEARCH); wri(m.tech); break;
        case i_material: wrc(kw_CRATE); wri(m.amount); break;
        case i_blank: wrc(kw_LINES); wri(m.extralines); break;
        default: world::consistency_failure("Save error.", kModule, __LINE__); continue;
      }
      ln();
    }
    unind();
    wrcln(kw_END_OF_TASKS);
  }
  if (r->park.n > 0) {
    wrc(kw_UNITS);
    wri(0);
    ind();
    save_sezn(r->park);
    unind();
  }
  wrc(kw_AREA);
  wri(0);
  save_areadef0(r->parking);
  ln();
  for (std::int32_t l = 1; l <= kCratesUnr; ++l) {
    if (r->crates[l].n == 0) continue;
    wrc(kw_CRATE);
    wri(l);
    ind();
    save_sezn(r->crates[l]);
    unind();
  }
  if (r->nejsoubedny) wrcln(kw_CRATERS);
}

TMcSkirmish* Load_McSkirmish(std::int32_t slot) {
  using namespace foundation;
  auto r = std::make_unique<TMcSkirmish>();
  r->id = slot_at(slot).id;
  auto ranged = [](std::int64_t lo, std::int64_t hi, const char* what) {
    const std::int32_t v = rdi();
    if (v < lo || v > hi) error(std::string("Load error: ") + what + " " + std::to_string(v));
    return v;
  };
  auto read16 = [&](const char* what) { return std::int16_t(ranged(-32768, 32767, what)); };
  auto load_error = [] { error("Load error."); };
  for (;;) {
    const int k = rdc();
    switch (k) {
      case kw_IDENT: r->id = rdi(); break;
      case kw_SIDE: r->side = read16("skirmish side"); break;
      case kw_NATION: r->nation = read16("skirmish nation"); break;
      case kw_BASE: r->depot = read16("skirmish depot"); break;
      case kw_SEQ_REC: r->internal = read16("skirmish call counter"); break;
      case kw_BUILDING: {
        const std::int32_t g = ranged(0, maxposgroup, "position group");
        const std::int32_t count = ranged(0, maxpos, "position count");
        for (std::int32_t i = 1; i <= count; ++i) {
          tbpos& p = r->defb[g][i];
          p.x = read16("position");
          p.y = read16("position");
          p.s = read16("position");
        }
        break;
      }
      case kw_VEHICLE: {
        const std::int32_t n = ranged(1, maxvehgroup, "vehicle group");
        const std::int32_t state = rdi();
        if (state != 1 && state != 2) load_error();
        tvehgroup& g = r->vehgroup[n];
        for (tlist** l : {&g.chassis, &g.control, &g.engine, &g.weapon}) {
          plist_destroy(*l);
          load_plist(*l);
        }
        load_areadef(g.parking);
        load_sezn(g.vehnumbers);
        g.enabled = state == 1;
        break;
      }
      case kw_TURRET_WEAPON: {
        const std::int32_t n = ranged(1, maxdeftur, "fortification");
        if (rdi() != 2) load_error();
        tdeftur& d = r->deftur[n];
        plist_destroy(d.kind);
        plist_destroy(d.weapon);
        load_plist(d.kind);
        load_plist(d.weapon);
        break;
      }
      case kw_TASKS: {
        r->mainlist.clear();
        for (bool more = true; more;) {
          const int item = rdc();
          tmainitem m;
          switch (item) {
            case kw_BUILDING:
              m.itemtype = i_building;
              m.kind = std::uint8_t(ranged(0, 255, "building kind"));
              m.pos = read16("building position");
              break;
            case kw_TURRET_WEAPON:
            case kw_ADVANTAGE:
              m.itemtype = item == kw_ADVANTAGE ? i_turret_upg : i_turret;
              m.deft = rdi();
              m.pos = read16("fortification position");
              break;
            case kw_VEHICLE:
              m.itemtype = i_vehicle;
              m.vehg = rdi();
              m.num = read16("vehicle count");
              break;
            case kw_RESEARCH:
              m.itemtype = i_research;
              m.tech = read16("technology");
              break;
            case kw_CRATE:
              m.itemtype = i_material;
              m.amount = rdi();
              break;
            case kw_LINES:
              m.itemtype = i_blank;
              m.extralines = rdi();
              break;
            case kw_END_OF_TASKS: more = false; continue;
            case 0: UnknownKeyword();
            default:
              if (item == kEndOfStream) expected("END_OF_TASKS");
              UnexpectedKeyword(item);
          }
          r->mainlist.push_back(m);
        }
        break;
      }
      case kw_UNITS:
        if (rdi() != 0) load_error();
        load_sezn(r->park);
        break;
      case kw_AREA:
        if (rdi() != 0) load_error();
        load_areadef(r->parking);
        break;
      case kw_CRATE: {
        const std::int32_t l = rdi();
        if (l < 1 || l > kCratesUnr) load_error();
        load_sezn(r->crates[l]);
        break;
      }
      case kw_CRATERS: r->nejsoubedny = true; break;
      case kw_END_OF_SPECS: return r.release();
      case 0: UnknownKeyword();
      default:
        if (k == kEndOfStream) expected("END_OF_SPECS");
        UnexpectedKeyword(k);
    }
  }
}

// ---- Script built-ins ----------------------------------------------------------------------------

namespace {

// Reads the creator's options in order, passing each to `take` (key,
// value); one that is not [mcs_PosList, list], [mcs_Strategy, list] or
// [mcs_Parking, area] raises the format error.
template <class Take>
void read_skirmish_options(const tlist* options, Take take) {
  const char* format_error = "McSkirmish options list format error.";
  for (const tlist* p = options; p != nullptr; p = p->next) {
    if (p->value.typ != vk_list || p->value.listval == nullptr || p->value.listval->next == nullptr)
      throw foundation::Exception(format_error);
    const tlist* e = p->value.listval;
    const tvalue& value = e->next->value;
    const std::int32_t key = to_int(e->value);
    switch (key) {
      case mcs_PosList:
      case mcs_Strategy:
        if (value.typ != vk_list) throw foundation::Exception(format_error);
        break;
      case mcs_Parking: break;
      default: throw foundation::Exception(format_error);
    }
    take(key, value);
  }
}

}  // namespace

std::int32_t builtin_McSkirmish(std::int32_t priority, const tlist* units, const tlist* options) {
  if (priority < -128 || priority > 127) world::range_check_failed(priority, -128, 127);
  // A value out of range or a malformed option stops the call before a slot
  // or a unit is taken.
  check_unit_numbers(units);
  read_skirmish_options(options, [](std::int32_t key, const tvalue& value) {
    if (key == mcs_PosList) check_skirmish_positions(value.listval);
  });
  const std::int32_t id = get_new_mc_id();
  if (id < 0) throw foundation::Exception("Mc error!");
  const std::int32_t slot = id & 255;
  tmc& c = mc[std::size_t(slot)];
  c.id = id;
  c.typ = mc_skirmish;
  c.prior = std::int8_t(priority);
  make_units(slot, units, false);
  StartMcSkirmish(slot);
  read_skirmish_options(options, [slot](std::int32_t key, const tvalue& value) {
    switch (key) {
      case mcs_PosList: McSkirmishPosList(slot, value.listval); break;
      case mcs_Strategy: McSkirmishStrategy(slot, value.listval); break;
      case mcs_Parking: McSkirmishMainParking(slot, to_int(value)); break;
    }
  });
  return id;
}

namespace {

std::int32_t config_slot(std::int32_t id) {
  if (!exist_mc(id) || mc[std::size_t(id & 255)].typ != mc_skirmish || mc[std::size_t(id & 255)].ski == nullptr)
    throw foundation::Exception("McSkirmish config: macro not found.");
  return id & 255;
}

}  // namespace

void builtin_McSSetPosList(std::int32_t id, const tlist* list) { McSkirmishPosList(config_slot(id), list); }
void builtin_McSSetStrategy(std::int32_t id, const tlist* list) { McSkirmishStrategy(config_slot(id), list); }

std::int32_t builtin_McSAddVehicles(std::int32_t id, const tlist* chassis, const tlist* engines,
                                    const tlist* controls, const tlist* weapons, std::int32_t parkingarea) {
  return McSkirmishVehGroup(config_slot(id), 0, chassis, engines, controls, weapons, parkingarea);
}

std::int32_t builtin_McSChangeVehicles(std::int32_t id, std::int32_t group, const tlist* chassis,
                                       const tlist* engines, const tlist* controls, const tlist* weapons,
                                       std::int32_t parkingarea) {
  const std::int32_t slot = config_slot(id);
  if (group < 1) return 0;
  return McSkirmishVehGroup(slot, group, chassis, engines, controls, weapons, parkingarea);
}

std::int32_t builtin_McSAddFortification(std::int32_t id, const tlist* kinds, const tlist* weapons) {
  return McSkirmishFortification(config_slot(id), 0, kinds, weapons);
}

std::int32_t builtin_McSChangeFortification(std::int32_t id, std::int32_t num, const tlist* kinds,
                                            const tlist* weapons) {
  const std::int32_t slot = config_slot(id);
  if (num < 1) return 0;
  return McSkirmishFortification(slot, num, kinds, weapons);
}

void builtin_McSParking(std::int32_t id, const tlist* vehicles, bool include) {
  const std::int32_t slot = config_slot(id);
  for (const tlist* p = vehicles; p != nullptr; p = p->next) McSkirmishParking(slot, to_int(p->value), include);
}

std::vector<std::int32_t> builtin_McSGetVehList(std::int32_t id, std::int32_t group) {
  const TMcSkirmish& r = *mc[std::size_t(config_slot(id))].ski;
  std::vector<std::int32_t> out;
  if (group < 1 || group > maxvehgroup) return out;
  const tsezn& l = r.vehgroup[group].vehnumbers;
  for (std::int32_t i = 1; i <= l.n; ++i) out.push_back(l.items[i]);
  return out;
}

}  // namespace ai
