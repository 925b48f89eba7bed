/*
 * Tests units against filters that scripts write as nested lists, and builds on this the searches
 * for units; it also finds the nearest unit of a list and sorts one list by the values of another.
 * A test runs from filter_match into match, which either hands sublists to walk, to be joined by
 * and, or and not, or hands a single condition to condition and condition_holds. A malformed
 * filter is reported through filter_error and that part of it counts as false. Routines whose
 * input may share storage with the result cell build their answer apart and replace the cell last.
 */
#include "script/velmfilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "script/velmfunctions.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uareasel.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"
#include "world/upredicates.h"

namespace script {

using world::TKQUnit;

namespace {

// ---- Conditions ----------------------------------------------------------------------

struct tcondition {
  // The number that stands first in a condition's list; the name serves only the error messages.
  std::int32_t code;
  const char* name;
  std::int32_t min_pars, max_pars;
};

// Each code here needs its case in condition_holds, since a code without one is false for every
// unit, and a case without a row is never reached. max_pars must not exceed 3, the size of the
// parameter array. Only f_linked has an optional parameter.
constexpr std::array<tcondition, 33> kConditions = {{
    {21, "f_type", 1, 1},       {22, "f_side", 1, 1},       {23, "f_nation", 1, 1},
    {24, "f_lives", 1, 1},      {25, "f_class", 1, 1},      {26, "f_sex", 1, 1},
    {28, "f_minskill", 2, 2},   {29, "f_maxskill", 2, 2},   {30, "f_btype", 1, 1},
    {31, "f_chassis", 1, 1},    {32, "f_engine", 1, 1},     {33, "f_control", 1, 1},
    {34, "f_weapon", 1, 1},     {35, "f_bweapon", 1, 1},    {50, "f_ok", 0, 0},
    {51, "f_alive", 0, 0},      {52, "f_placed", 0, 0},     {53, "f_ready", 0, 0},
    {54, "f_inside", 0, 0},     {55, "f_driving", 0, 0},    {56, "f_outside", 0, 0},
    {57, "f_constructed", 0, 0}, {58, "f_empty", 0, 0},     {59, "f_occupied", 0, 0},
    {60, "f_hastask", 0, 0},    {61, "f_linked", 0, 1},     {81, "f_enemy", 1, 1},
    {82, "f_ally", 1, 1},       {83, "f_neutral", 1, 1},    {91, "f_dist", 2, 2},
    {92, "f_distxy", 3, 3},     {95, "f_inarea", 1, 1},     {96, "f_exceptarea", 1, 1},
}};
constexpr tcondition kSee = {101, "f_see", 1, 1};

// Null means an unknown code, which condition turns into false without an error message.
const tcondition* find_condition(std::int32_t code) {
  if (code == kSee.code) return &kSee;
  for (const tcondition& c : kConditions)
    if (c.code == code) return &c;
  return nullptr;
}

const world::TKQHuman* human_of(const TKQUnit& u) { return world::as_human(&u); }
const world::TKQVehicle* vehicle_of(const TKQUnit& u) { return world::as_vehicle(&u); }
const world::TKQBuilding* building_of(const TKQUnit& u) { return world::as_building(&u); }

bool inside_other(const TKQUnit& u) {
  const world::TKQHuman* h = human_of(u);
  return h != nullptr && h->jeuvnitr != nullptr;
}

// A building kind without a definition counts as having no room, so f_empty is false for it.
std::int32_t building_capacity(const world::TKQBuilding& b) {
  const world::tdefbuilding* def = world::building_def(b.druh);
  return def != nullptr ? def->humans : 0;
}

// The attitude of `side` to the unit's side; -1 for a side outside 0..8.
std::int32_t attitude_to(std::int32_t side, const TKQUnit& u) {
  // The result -1 equals none of the attitudes 0, 1 and 2, so f_enemy, f_ally and f_neutral all
  // fail when a side is out of range.
  if (side < 0 || side > 8 || u.strana > 8) return -1;
  return world::attitudes[side][u.strana];
}

// Both limits are inclusive: a skill of 5 passes a minimum of 5 and a maximum of 5. A unit that is
// not human, or a skill outside 1..4, fails both tests, so one is not the negation of the other.
bool skill_test(const TKQUnit& u, std::int32_t skill, std::int32_t n, bool at_least) {
  const world::TKQHuman* h = human_of(u);
  if (h == nullptr || skill < 1 || skill > 4) return false;
  return at_least ? h->skills[skill] >= n : h->skills[skill] <= n;
}

// The container when the unit is a human inside one, else the unit.
const TKQUnit& standing_unit(const TKQUnit& u) {
  const world::TKQHuman* h = human_of(u);
  return h != nullptr && h->jeuvnitr != nullptr ? *h->jeuvnitr : u;
}

// Expects parameters already counted by condition. Unused places of p hold 0, so npars is needed
// to tell an omitted parameter from a given 0; only f_linked makes that distinction.
bool condition_holds(const TKQUnit& u, std::int32_t code, const std::array<std::int32_t, 3>& p,
                     std::int32_t npars) {
  const world::TKQHuman* h = human_of(u);
  const world::TKQVehicle* v = vehicle_of(u);
  const world::TKQBuilding* b = building_of(u);
  switch (code) {
    case 21: return u.FTyp == p[0];
    case 22: return u.strana == p[0];
    case 23: return u.narod == p[0];
    case 24: return u.health >= p[0];
    case 25: return h != nullptr && h->povolani == p[0];
    case 26: return h != nullptr && h->pohlavi == p[0];
    case 28: return skill_test(u, p[0], p[1], true);
    case 29: return skill_test(u, p[0], p[1], false);
    case 30: return b != nullptr && world::get_kind(b->druh) == p[0];
    case 31: return v != nullptr && v->podvozek == p[0];
    case 32: return v != nullptr && v->motor == p[0];
    case 33: return v != nullptr && v->controler == p[0];
    case 34: return v != nullptr && v->zbran == p[0];
    case 35: return b != nullptr && b->zbran == p[0];
    case 50: return u.placed && (u.health > world::hranice_umirani || world::Unit_is_Stimulated(&u));
    case 51: return u.placed && u.health > 0;
    case 52: return u.placed;
    case 53: return world::unit_ready_plus(u);
    case 54: return h != nullptr && h->jeuvnitr != nullptr && h->jeuvnitr->Typ() == world::typ_building;
    case 55: return h != nullptr && h->jeuvnitr != nullptr && h->jeuvnitr->Typ() == world::typ_vehicle;
    case 56: return h != nullptr && h->jeuvnitr == nullptr;
    case 57: return b != nullptr && b->activity == 18;
    // Not the opposite of f_occupied. A driverless vehicle under other control, or a building with
    // no room for people, is neither empty nor occupied.
    case 58:
      if (v != nullptr)
        return v->typ_vozidla == world::typvozidla_kombinovane && v->controler == world::controler_human &&
               v->driver == nullptr;
      return b != nullptr && building_capacity(*b) > 0 && b->nuvnitr == 0;
    case 59: return (v != nullptr && v->driver != nullptr) || (b != nullptr && b->nuvnitr > 0);
    case 60: return u.ukol != nullptr && u.odhrace;
    case 61:
      if (npars == 0) return v != nullptr && v->Remote_driver != nullptr;
      {
        // The looked-up unit must exist; otherwise an unknown number would give null and match
        // every vehicle that has no remote driver.
        const TKQUnit* driver = world::unit_by_number(p[0]);
        return driver != nullptr && v != nullptr && v->Remote_driver == driver;
      }
    case 81: return attitude_to(p[0], u) == 2;
    case 82: return attitude_to(p[0], u) == 1;
    case 83: return attitude_to(p[0], u) == 0;
    case 91: {
      const TKQUnit* other = world::unit_by_number(p[0]);
      if (other == nullptr || !other->placed || !u.placed) return false;
      // Both ends are measured from the container when the unit is a human inside one, so a driver
      // is as far away as the vehicle. The limit is inclusive.
      return world::vzdalenost_jednotek(standing_unit(u), standing_unit(*other)) <= p[1];
    }
    case 92: {
      if (!u.placed) return false;
      const world::TPoint at = effective_position(u);
      return world::vzdalenost(at.x, at.y, p[0], p[1]) <= p[2];
    }
    case 95: return is_in_area(u.cislo, p[0]);
    // A plain negation, so a unit that is not placed, or an area number out of range, makes this
    // condition true.
    case 96: return !is_in_area(u.cislo, p[0]);
    case 101: return p[0] >= 0 && p[0] <= 8 && u.kdokolikvidi[p[0]] != 0;
    default: return false;
  }
}

// The type is checked first so that a sublist is never read as a number.
bool is_not_marker(const tvalue& v) { return v.typ != vk_list && to_int(v) == f_not; }

bool match(const TKQUnit& u, const tlist* filter, std::int32_t depth);

// The elements of a conjunction (`any` false) or a disjunction (true).
bool walk(const TKQUnit& u, const tlist* e, bool any, std::int32_t depth) {
  while (e != nullptr) {
    // Counts the markers before one element; they apply to that element alone. An odd count
    // inverts its result and an even count cancels out, so two markers leave it as it was.
    std::int32_t nots = 0;
    while (e != nullptr && is_not_marker(e->value)) {
      ++nots;
      e = e->next;
    }
    // A marker with nothing after it and a bare number among the sublists both end here. The false
    // is the result of this level only, so a 'not' in an enclosing list still inverts it.
    if (e == nullptr || e->value.typ != vk_list) {
      filter_error("list or 'not' expected");
      return false;
    }
    bool r = match(u, e->value.listval, depth + 1);
    if (nots % 2 != 0) r = !r;
    // A conjunction is settled by the first false element and a disjunction by the first true one.
    // Later elements are not visited, so errors in them go unreported for this unit.
    if (r == any) return any;
    e = e->next;
  }
  // No element settled the matter, so a conjunction is true and a disjunction false. The same
  // holds with no elements: "and" alone matches, "or" alone does not.
  return !any;
}

bool condition(const TKQUnit& u, const tlist* first) {
  const tcondition* c = find_condition(to_int(first->value));
  if (c == nullptr) return false;
  std::array<std::int32_t, 3> p{};
  std::int32_t n = 0;
  const tlist* e = first->next;
  // Stops at max_pars, so whatever is left in e afterwards is surplus. For f_dist with three
  // numbers, n ends at 2 and e points to the third, which gives the "too many" error.
  for (; e != nullptr && n < c->max_pars; e = e->next) p[std::size_t(n++)] = to_int(e->value);
  if (n < c->min_pars) {
    filter_error(std::string("parameters missing in ") + c->name);
    return false;
  }
  if (e != nullptr) {
    filter_error(std::string("too many parameters in ") + c->name);
    return false;
  }
  return condition_holds(u, c->code, p, n);
}

bool match(const TKQUnit& u, const tlist* filter, std::int32_t depth) {
  // An empty filter matches every unit; this also holds for an empty sublist within a larger
  // filter.
  if (filter == nullptr) return true;
  // match and walk call each other once per level of nesting, so this limit bounds the depth of
  // the recursion.
  if (depth > kMaxFilterDepth) {
    filter_error("filter nested too deeply");
    return false;
  }
  // A list that begins with a sublist is an implied "and": {{22, 1}, {50}} asks for side 1 and
  // f_ok together.
  if (filter->value.typ == vk_list) return walk(u, filter, false, depth);
  switch (to_int(filter->value)) {
    case f_and: return walk(u, filter->next, false, depth);
    case f_or: return walk(u, filter->next, true, depth);
    // Passes the filter from its head, unlike the two cases above, because walk itself must count
    // this marker.
    case f_not: return walk(u, filter, false, depth);
    default: return condition(u, filter);
  }
}

// The searches over all numbers call this before they dereference jednotky[n], as a slot may be
// empty.
bool exists_placed(std::int32_t n) {
  const TKQUnit* u = world::unit_by_number(n);
  return u != nullptr && u->placed;
}

// Gives 0 when no unit qualifies. The comparison is strict, so the first of equally near units
// wins: distances 7, 4, 4 give the second entry. A unit 100000 or more away is never chosen.
std::int32_t nearest(const tlist* units, std::int32_t x, std::int32_t y, bool with_inside) {
  std::int32_t best = 100000, number = 0;
  for (const tlist* e = units; e != nullptr; e = e->next) {
    const std::int32_t n = to_int(e->value);
    const TKQUnit* u = world::unit_by_number(n);
    if (u == nullptr || !u->placed) continue;
    if (inside_other(*u) && !with_inside) continue;
    // People inside get here only with with_inside set, and are then measured from their
    // container.
    const world::TPoint at = with_inside ? effective_position(*u) : world::TPoint{u->xs, u->ys};
    const std::int32_t d = world::vzdalenost(at.x, at.y, x, y);
    if (d < best) {
      best = d;
      number = n;
    }
  }
  return number;
}

std::int32_t nearest_to_unit(const tlist* units, std::int32_t unit, bool with_inside) {
  const TKQUnit* ref = world::unit_by_number(unit);
  // The reference unit must itself stand outside, even when people inside are allowed among the
  // candidates. It is not removed from the candidates if the list contains it.
  if (ref == nullptr || !ref->placed || inside_other(*ref)) return 0;
  return nearest(units, ref->xs, ref->ys, with_inside);
}

// The chain and length of a cell read as a list, the cell unchanged; a
// single value is the one element `single`.
const tlist* read_as_list(const tvalue& v, tlist& single, std::int32_t& count) {
  // A cell without a value counts as no elements, whereas a single value counts as one, so scripts
  // may pass a bare value in place of a list of one.
  if (v.typ == vk_none) {
    count = 0;
    return nullptr;
  }
  if (v.typ == vk_list) {
    count = 0;
    for (const tlist* e = v.listval; e != nullptr; e = e->next) ++count;
    return v.listval;
  }
  single.value = v;  // borrowed: cleared again before `single` goes
  single.next = nullptr;
  count = 1;
  return &single;
}

}  // namespace

// ---- Matching ------------------------------------------------------------------------

bool filter_match(const TKQUnit& unit, const tlist* filter) { return match(unit, filter, 0); }

// Reports against the thread in akt_thread. It only reports; the caller must return false itself.
void filter_error(std::string_view message) {
  std::string text = "Filter error: ";
  text += message;
  text += "  Result set to false";
  runtime_error(akt_thread, text);
}

// Looks one container up: a human inside a unit gets that unit's xs and ys.
world::TPoint effective_position(const TKQUnit& unit) {
  const TKQUnit& at = standing_unit(unit);
  return {at.xs, at.ys};
}

bool hex_in_area(std::int32_t area, std::int32_t x, std::int32_t y) {
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return false;
  const world::tselection* s = world::areas[area]->sel;
  // Tests against the selection's rectangle, which holds dx by dy hexes from x0, y0. It must come
  // before the index is computed, since a hex left of the rectangle would otherwise land in
  // another row.
  if (s == nullptr || x < s->x0 || y < s->y0 || x - s->x0 >= s->dx || y - s->y0 >= s->dy) return false;
  // Cells are stored row by row. With x0 = 10, y0 = 5 and dx = 4, hex (12, 6) is cell 1 * 4 + 2 =
  // 6. Only the lowest bit of a cell marks membership.
  const std::size_t cell = std::size_t(y - s->y0) * std::size_t(s->dx) + std::size_t(x - s->x0);
  return cell < s->data.size() && (s->data[cell] & 1) != 0;
}

bool is_in_area(std::int32_t number, std::int32_t area) {
  if (area < 1 || area > world::nareas) return false;
  const TKQUnit* u = world::unit_by_number(number);
  if (u == nullptr || !u->placed) return false;
  const world::TPoint at = effective_position(*u);
  return hex_in_area(area, at.x, at.y);
}

// ---- Filter built-ins ----------------------------------------------------------------

void FilterAllUnits(tvalue& result, const tlist* filter) {
  empty_list(result);
  tlist* cursor = nullptr;
  // Units are listed in ascending number order, and those not placed are left out before the
  // filter is tried.
  for (std::int32_t n = 1; n <= world::njednotek; ++n)
    if (exists_placed(n) && filter_match(*world::jednotky[n], filter)) add_int_at_end(result, cursor, n);
}

void FilterUnitsInArea(tvalue& result, std::int32_t area, const tlist* filter) {
  empty_list(result);
  if (area < 1 || area > world::nareas || world::areas[area] == nullptr) return;
  const world::tselection* s = world::areas[area]->sel;
  if (s == nullptr) return;
  tlist* cursor = nullptr;
  for (std::int32_t y = s->y0; y < s->y0 + s->dy; ++y)
    for (std::int32_t x = s->x0; x < s->x0 + s->dx; ++x) {
      // The rectangle of an area may reach past the map, so invalid_hex must be asked before hexes
      // is indexed.
      if (world::invalid_hex(x, y) || !hex_in_area(area, x, y)) continue;
      const TKQUnit* u = world::hexes[y][x].jedn.get();
      // Takes a unit only at its own xs, ys. A unit that other hexes also refer to is thus listed
      // at most once, and only if its own hex lies in the area. The order is by rows, not by unit
      // number.
      if (u == nullptr || u->xs != x || u->ys != y) continue;
      if (filter_match(*u, filter)) add_int_at_end(result, cursor, u->cislo);
    }
}

void FilterUnitsExceptArea(tvalue& result, std::int32_t area, const tlist* filter) {
  empty_list(result);
  // A number out of range gives an empty list. A number in range whose area has no selection
  // excludes nothing, because hex_in_area is then false everywhere.
  if (area < 1 || area > world::nareas) return;
  tlist* cursor = nullptr;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    if (!exists_placed(n)) continue;
    const TKQUnit& u = *world::jednotky[n];
    // Uses the unit's own coordinates, whereas the f_exceptarea condition goes by the container of
    // a human inside.
    if (hex_in_area(area, u.xs, u.ys)) continue;
    if (filter_match(u, filter)) add_int_at_end(result, cursor, n);
  }
}

void UnitFilter(tvalue& result, const tlist* units, const tlist* filter) {
  tvalue out;
  empty_list(out);
  tlist* cursor = nullptr;
  for (const tlist* e = units; e != nullptr; e = e->next) {
    const std::int32_t n = to_int(e->value);
    const TKQUnit* u = world::unit_by_number(n);
    // Keeps the order and the repeats of the input. Units that are not placed stay in unless the
    // filter excludes them, for example with f_placed.
    if (u != nullptr && filter_match(*u, filter)) add_int_at_end(out, cursor, n);
  }
  finalize_var(result);
  result = out;  // `units` may be the result cell's own chain
}

std::int32_t NearestUnitToXY(const tlist* units, std::int32_t x, std::int32_t y) {
  return nearest(units, x, y, false);
}

std::int32_t NearestUnitToUnit(const tlist* units, std::int32_t unit) { return nearest_to_unit(units, unit, false); }

std::int32_t AllNearestUnitToUnit(const tlist* units, std::int32_t unit) {
  return nearest_to_unit(units, unit, true);
}

// ---- Sorting by a parallel list --------------------------------------------------------

void sort_list_by_list(tvalue& result, const tlist* items, const tlist* values, bool single,
                       std::int32_t sign, std::int32_t count) {
  // With nothing to sort the result is the number 0, not an empty list, in both modes.
  if (count <= 0) {
    set_int(result, 0);
    return;
  }
  struct keyed {
    // 64 bits wide because negating the smallest 32-bit value would overflow 32 bits.
    std::int64_t key;
    // Points into the caller's list, so that list must stay intact until the items have been
    // copied into out.
    const tvalue* item;
  };
  std::vector<keyed> order;
  order.reserve(std::size_t(count));
  for (std::int32_t k = 0; k < count && items != nullptr && values != nullptr; ++k) {
    order.push_back({std::int64_t(sign) * to_int(values->value), &items->value});
    items = items->next;
    values = values->next;
  }
  tvalue out;
  if (single) {
    // Needs at least one pair. SortListByList ensures it by passing the shorter of the two lengths
    // as count, with 0 already handled above.
    const keyed* best = &order.front();
    // The strict comparison keeps the first of equal keys, the same item that would head the
    // sorted list.
    for (const keyed& k : order)
      if (k.key < best->key) best = &k;
    copy_value_without_finalizing(out, *best->item);
  } else {
    // Descending order comes from negated keys, not from reversing, so ties keep their input order
    // both ways. Items 11, 12, 13 with values 5, 9, 5 and sign -1 get keys -5, -9, -5 and come out
    // as 12, 11, 13.
    std::stable_sort(order.begin(), order.end(), [](const keyed& a, const keyed& b) { return a.key < b.key; });
    empty_list(out);
    tlist* cursor = nullptr;
    for (const keyed& k : order) add_item_at_end(out, cursor, *k.item);
  }
  // Cleared only now, because the items may belong to the result cell's own chain.
  finalize_var(result);
  result = out;
}

void SortListByList(tvalue& result, const tvalue& items, const tvalue& values, bool single, std::int32_t sign) {
  tlist single_item, single_value;
  std::int32_t n_items = 0, n_values = 0;
  const tlist* i = read_as_list(items, single_item, n_items);
  const tlist* v = read_as_list(values, single_value, n_values);
  tvalue out;
  // Surplus entries of the longer list are ignored: three items with two values sort only the
  // first two items.
  sort_list_by_list(out, i, v, single, sign, std::min(n_items, n_values));
  single_item.value = tvalue{};
  single_value.value = tvalue{};
  finalize_var(result);
  result = out;
}

// ---- Registration ------------------------------------------------------------------------

void register_filter_builtins() {
  // The slot numbers must match the built-in table, since these routines are entered by number and
  // not by name.
  set_velm_routine(69, [](tvalue& r, tvelm_args& a) { FilterAllUnits(r, a.l[0]); });
  set_velm_routine(70, [](tvalue& r, tvelm_args& a) { FilterUnitsInArea(r, a.i[0], a.l[1]); });
  set_velm_routine(71, [](tvalue& r, tvelm_args& a) { FilterUnitsExceptArea(r, a.i[0], a.l[1]); });
  set_velm_routine(72, [](tvalue& r, tvelm_args& a) { UnitFilter(r, a.l[0], a.l[1]); });
  set_velm_routine(73, [](tvalue& r, tvelm_args& a) { set_int(r, NearestUnitToXY(a.l[0], a.i[1], a.i[2])); });
  set_velm_routine(74, [](tvalue& r, tvelm_args& a) { set_int(r, NearestUnitToUnit(a.l[0], a.i[1])); });
  set_velm_routine(75, [](tvalue& r, tvelm_args& a) { set_int(r, AllNearestUnitToUnit(a.l[0], a.i[1])); });
  // The last argument is the sign: 1 sorts ascending and -1 descending. With single set, as in the
  // last two entries, 1 yields the item with the smallest value and -1 the one with the largest.
  set_velm_routine(76, [](tvalue& r, tvelm_args& a) { SortListByList(r, *a.v[0], *a.v[1], false, 1); });
  set_velm_routine(77, [](tvalue& r, tvelm_args& a) { SortListByList(r, *a.v[0], *a.v[1], false, -1); });
  set_velm_routine(78, [](tvalue& r, tvelm_args& a) { SortListByList(r, *a.v[0], *a.v[1], true, 1); });
  set_velm_routine(79, [](tvalue& r, tvelm_args& a) { SortListByList(r, *a.v[0], *a.v[1], true, -1); });
}

}  // namespace script
