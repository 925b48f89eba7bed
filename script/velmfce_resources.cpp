#include "script/velmfce_resources.h"

#include <algorithm>
#include <cstdint>

#include "script/velmfce_common.h"
#include "script/velmfce_units.h"
#include "script/velmfunctions.h"
#include "script/velmvalue.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/udestroy.h"
#include "simulation/gameengine.h"
#include "world/upredicates.h"

namespace script {

using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using world::unit_by_number;

namespace {

constexpr std::int32_t kCargoUnit = 10;  // the most a person carries
constexpr std::int32_t kMatMulti = 5;     // every material, or loads of several
constexpr std::int32_t kFar = 99999;

void enter(const char* name, tvelm_routine routine) { enter_velm_routine_by_name(name, routine); }

world::tpool* pool_of(std::int32_t base) {
  if (base < 1 || base > world::nbases || world::bases[base] == nullptr) return nullptr;
  return world::bases[base]->pool;
}
bool is_stock(std::int32_t material) { return material >= 1 && material <= world::nmats; }
std::int32_t fog_side(std::int32_t side) {
  const std::int32_t s = world::side_fog[side];
  return s >= 0 && s <= 8 ? s : side;
}

bool area_has(const world::tarea& a, std::int32_t x, std::int32_t y) {
  const world::tselection* s = a.sel;
  if (s == nullptr || s->dx <= 0 || s->dy <= 0) return false;
  const std::int32_t k = x - s->x0, j = y - s->y0;
  if (k < 0 || k >= s->dx || j < 0 || j >= s->dy) return false;
  const std::size_t at = std::size_t(j) * std::size_t(s->dx) + std::size_t(k);
  return at < s->data.size() && (s->data[at] & 1) != 0;
}

// Every valid hex of the area, row by row.
template <class F>
void walk_area(const world::tarea& a, F&& f) {
  const world::tselection* s = a.sel;
  if (s == nullptr) return;
  for (std::int32_t j = 0; j < s->dy; ++j)
    for (std::int32_t k = 0; k < s->dx; ++k) {
      const std::size_t at = std::size_t(j) * std::size_t(s->dx) + std::size_t(k);
      const std::int32_t x = s->x0 + k, y = s->y0 + j;
      if (at < s->data.size() && (s->data[at] & 1) != 0 && world::valid_hex(x, y)) f(x, y);
    }
}

// Where a placed unit counts for areas: a person inside at the unit it is in.
const TKQUnit* area_position(std::int32_t n) {
  const TKQUnit* u = unit_by_number(n);
  if (u == nullptr || !u->placed) return nullptr;
  if (const TKQHuman* h = world::as_human(u); h != nullptr && h->jeuvnitr != nullptr) return h->jeuvnitr;
  return u;
}

// ---- Stocks and power ---------------------------------------------------------------------

void GetResourceType(tvalue& r, std::int32_t base, std::int32_t material) {
  const world::tpool* p = pool_of(base);
  if (p == nullptr) return set_int(r, -1);
  set_int(r, is_stock(material) ? p->mats[material] : 0);
}

void ChangeResourceType(tvalue& r, std::int32_t base, std::int32_t material, std::int32_t amount, bool add) {
  world::tpool* p = pool_of(base);
  if (p == nullptr) return set_int(r, 0);
  if (is_stock(material)) p->mats[material] = add ? std::int32_t(std::uint32_t(p->mats[material]) + std::uint32_t(amount)) : amount;
  set_int(r, 1);
}

void GetEnergy(tvalue& r, std::int32_t base) {
  empty_list(r);
  const world::tpool* p = pool_of(base);
  if (p == nullptr) return;
  tlist* c = nullptr;
  for (const std::int32_t v : {p->power.need, p->power.needmax, p->power.prod, p->power.prodmax}) add_int_at_end(r, c, v);
}

void GetResources(tvalue& r, std::int32_t base) {
  empty_list(r);
  const world::tpool* p = pool_of(base);
  if (p == nullptr) return;
  tlist* c = nullptr;
  for (std::int32_t m = 1; m <= world::nmats; ++m) add_int_at_end(r, c, p->mats[m]);
}

// ---- Cargo --------------------------------------------------------------------------------

TKQUnit* carrier(std::int32_t n) {
  TKQUnit* u = unit_by_number(n);
  return u != nullptr && world::unit_can_carry(*u) ? u : nullptr;
}

std::int32_t GetCargoType(const tlist* units) {
  std::int32_t result = world::mat_none;
  const auto load = [&](std::int32_t material) { result = result == world::mat_none ? material : kMatMulti; };
  for (const tlist* e = units; e != nullptr && result != kMatMulti; e = e->next) {
    const TKQUnit* u = carrier(to_int(e->value));
    if (u == nullptr) continue;
    if (const TKQHuman* h = world::as_human(u)) {
      if (h->conese > 0) load(h->conese);
    } else if (const TKQVehicle* v = world::as_vehicle(u); v != nullptr && v->Kolik_ceho_veze[0] > 0) {
      for (std::int32_t m = 1; m <= 4; ++m)
        if (v->Kolik_ceho_veze[m] > 0) load(m);
    }
  }
  return result;
}

std::int32_t GetCargo(const tlist* units, std::int32_t material) {
  if (material == 0) return 0;
  const bool all = material == kMatMulti;
  std::int64_t sum = 0;
  for_each_entry(units, [&](std::int32_t n) {
    const TKQUnit* u = carrier(n);
    if (const TKQHuman* h = world::as_human(u)) {
      if (all ? h->conese > 0 : h->conese == material) sum += h->koliknese;
    } else if (const TKQVehicle* v = world::as_vehicle(u)) {
      for (std::int32_t m = 1; m <= 4; ++m)
        if (all || m == material) sum += v->Kolik_ceho_veze[m];
    }
  });
  return std::int32_t(sum);
}

bool SetCargo(const tlist* units, std::int32_t material, std::int32_t amount) {
  if (material >= kMatMulti) return false;
  if (material <= 0 || amount <= 0) material = amount = 0;
  bool full = true;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = carrier(n);
    if (u == nullptr) {
      if (amount > 0) full = false;
      return;
    }
    if (TKQHuman* h = world::as_human(u)) {
      h->conese = material;
      h->koliknese = std::min(amount, kCargoUnit);
      if (amount > kCargoUnit) full = false;
    } else if (TKQVehicle* v = world::as_vehicle(u)) {
      v->Kolik_ceho_veze.fill(0);
      const std::int32_t put = std::min(amount, world::vehicle_max_cargo(*v));
      if (material >= 1 && material <= 4) v->Kolik_ceho_veze[material] = put;
      v->Kolik_ceho_veze[0] = put;
      if (put < amount) full = false;
    }
    world::info_zmeneno_test(u, false);
  });
  return full;
}

bool AddCargo(const tlist* units, std::int32_t material, std::int32_t amount) {
  if (material >= kMatMulti) return false;
  if (material <= 0 || amount == 0) return true;
  bool full = true;
  for_each_entry(units, [&](std::int32_t n) {
    TKQUnit* u = carrier(n);
    if (u == nullptr) {
      full = false;
      return;
    }
    if (TKQHuman* h = world::as_human(u)) {
      if (h->conese != 0 && h->conese != material) {
        full = false;
      } else {
        h->conese = material;
        const std::int64_t want = std::int64_t(h->koliknese) + amount;
        h->koliknese = std::int32_t(std::clamp<std::int64_t>(want, 0, kCargoUnit));
        if (want > kCargoUnit) full = false;
      }
    } else if (TKQVehicle* v = world::as_vehicle(u)) {
      std::int32_t add = amount;
      const std::int32_t room = world::vehicle_max_cargo(*v) - v->Kolik_ceho_veze[0];
      if (add > room) {
        add = room;
        full = false;
      }
      v->Kolik_ceho_veze[0] += add;
      v->Kolik_ceho_veze[material] += add;
    }
    world::info_zmeneno_test(u, false);
  });
  return full;
}

// ---- Crates on the map -------------------------------------------------------------------

TKQUnit* crate_at(std::int32_t x, std::int32_t y) {
  if (world::invalid_hex(x, y)) return nullptr;
  TKQUnit* u = world::hexes[y][x].jedn;
  return u != nullptr && u->FTyp == world::typ_unit ? u : nullptr;
}

// A crate removed, or given the amount; an amount below 0 removes it too.
void ChangeResourceAmountXY(std::int32_t x, std::int32_t y, std::int32_t amount) {
  TKQUnit* c = crate_at(x, y);
  if (c == nullptr) return;
  if (amount > 0) {
    c->stav1 = amount;
    return;
  }
  world::destroy_unit(c, false);
}

std::int32_t EraseResourceArea(std::int32_t area, std::int32_t material) {
  const world::tarea* a = area_of(area);
  if (a == nullptr) return 0;
  std::int32_t removed = 0;
  walk_area(*a, [&](std::int32_t x, std::int32_t y) {
    TKQUnit* c = crate_at(x, y);
    if (c == nullptr || c->CrateType != material) return;
    world::destroy_unit(c, false);
    ++removed;
  });
  return removed;
}

std::int32_t GetResourceArea(std::int32_t area, std::int32_t material) {
  const world::tarea* a = area_of(area);
  if (a == nullptr) return 0;
  std::int64_t sum = 0;
  walk_area(*a, [&](std::int32_t x, std::int32_t y) {
    const TKQUnit* c = crate_at(x, y);
    if (c != nullptr && c->CrateType == material && simulation::tick >= c->stav2) sum += c->stav1;
  });
  return std::int32_t(sum);
}

void register_crates() {
  enter("GetResourceTypeXY", [](tvalue& r, tvelm_args& a) {
    if (const TKQUnit* c = crate_at(a.i[0], a.i[1])) set_int(r, c->CrateType);
  });
  enter("GetResourceAmountXY", [](tvalue& r, tvelm_args& a) {
    if (const TKQUnit* c = crate_at(a.i[0], a.i[1])) set_int(r, c->stav1);
  });
  enter("ChangeResourceAmountXY", [](tvalue&, tvelm_args& a) { ChangeResourceAmountXY(a.i[0], a.i[1], a.i[2]); });
  enter("EraseResourceArea", [](tvalue& r, tvelm_args& a) { set_int(r, EraseResourceArea(a.i[0], a.i[1])); });
  enter("GetResourceArea", [](tvalue& r, tvelm_args& a) { set_int(r, GetResourceArea(a.i[0], a.i[1])); });
}

// ---- Sight, distance, areas ---------------------------------------------------------------

void register_stocks_and_cargo() {
  enter("GetResourceType", [](tvalue& r, tvelm_args& a) { GetResourceType(r, a.i[0], a.i[1]); });
  enter("AddResourceType", [](tvalue& r, tvelm_args& a) { ChangeResourceType(r, a.i[0], a.i[1], a.i[2], true); });
  enter("SetResourceType", [](tvalue& r, tvelm_args& a) { ChangeResourceType(r, a.i[0], a.i[1], a.i[2], false); });
  enter("GetEnergy", [](tvalue& r, tvelm_args& a) { GetEnergy(r, a.i[0]); });
  enter("GetResources", [](tvalue& r, tvelm_args& a) { GetResources(r, a.i[0]); });
  enter("CanCarry", [](tvalue& r, tvelm_args& a) { set_bool(r, carrier(a.i[0]) != nullptr); });
  enter("Carry", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && world::unit_carry(*u, true));
  });
  enter("CanCarryNext", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_bool(r, u != nullptr && world::Unit_can_carry_next(*u, kCargoUnit));
  });
  enter("GetCargoType", [](tvalue& r, tvelm_args& a) { set_int(r, GetCargoType(a.l[0])); });
  enter("GetCargo", [](tvalue& r, tvelm_args& a) { set_int(r, GetCargo(a.l[0], a.i[1])); });
  enter("SetCargo", [](tvalue& r, tvelm_args& a) { set_bool(r, SetCargo(a.l[0], a.i[1], a.i[2])); });
  enter("AddCargo", [](tvalue& r, tvelm_args& a) { set_bool(r, AddCargo(a.l[0], a.i[1], a.i[2])); });
}

void register_sight_and_areas() {
  enter("See", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[1]);
    set_bool(r, is_side(a.i[0]) && u != nullptr && u->placed && u->kdokolikvidi[fog_side(a.i[0])] != 0);
  });
  enter("SeeXY", [](tvalue& r, tvelm_args& a) {
    if (world::invalid_hex(a.i[1], a.i[2])) return set_int(r, 0);
    set_bool(r, is_side(a.i[0]) && world::hexes[a.i[2]][a.i[1]].jakvidet[std::size_t(fog_side(a.i[0]))] > 0);
  });
  enter("SeeArea", [](tvalue& r, tvelm_args& a) {
    std::int32_t count = 0;
    const world::tarea* ar = area_of(a.i[1]);
    if (ar != nullptr && is_side(a.i[0])) {
      const std::size_t s = std::size_t(fog_side(a.i[0]));
      walk_area(*ar, [&](std::int32_t x, std::int32_t y) { count += world::hexes[y][x].jakvidet[s] >= 1; });
    }
    set_int(r, count);
  });
  enter("GetDistUnits", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    const TKQUnit* v = unit_by_number(a.i[1]);
    set_int(r, u != nullptr && v != nullptr && u->placed && v->placed ? world::vzdalenost_jednotek(*u, *v) : kFar);
  });
  enter("GetDistUnitXY", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = unit_by_number(a.i[0]);
    set_int(r, u != nullptr && u->placed ? world::vzdalenost(u->xs, u->ys, a.i[1], a.i[2]) : kFar);
  });
  enter("GetDistXY", [](tvalue& r, tvelm_args& a) { set_int(r, world::vzdalenost(a.i[0], a.i[1], a.i[2], a.i[3])); });
  enter("GetDistUnitArea", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = area_position(a.i[0]);
    const world::tarea* ar = area_of(a.i[1]);
    if (u == nullptr || ar == nullptr) return set_int(r, kFar);
    std::int32_t best = 9999;
    walk_area(*ar, [&](std::int32_t x, std::int32_t y) { best = std::min(best, world::vzdalenost(u->xs, u->ys, x, y)); });
    set_int(r, best);
  });
  enter("IsInArea", [](tvalue& r, tvelm_args& a) {
    const TKQUnit* u = area_position(a.i[0]);
    const world::tarea* ar = area_of(a.i[1]);
    set_bool(r, u != nullptr && ar != nullptr && area_has(*ar, u->xs, u->ys));
  });
  enter("InArea", [](tvalue& r, tvelm_args& a) {
    const world::tarea* ar = area_of(a.i[2]);
    set_bool(r, ar != nullptr && world::valid_hex(a.i[0], a.i[1]) && area_has(*ar, a.i[0], a.i[1]));
  });
}

}  // namespace

void register_resources_builtins() {
  register_stocks_and_cargo();
  register_sight_and_areas();
  register_crates();
}

}  // namespace script
