/*
 * Groups buildings into bases, gives each base a pool of materials, and prices and charges what is
 * built from those pools. A base points at the store building it is measured from and at a pool
 * that it may share with other bases, while a building holds only the number of its base, so
 * removing a base renumbers the members of the later ones. Base 0 means unassigned: changes to the
 * list set it, and zarad_volne_budovy then picks a base for such buildings through get_base_b.
 * Costs are added up first, compared with the pool, and subtracted only when every material is
 * covered.
 */
#include "world/ubases.h"

#include <cmath>

#include "foundation/exception.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/ulookups.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_vehicles.h"
#include "world/ugameinit_weapons.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace world {

namespace {

TKQBuilding* placed_building(std::int32_t i) {
  auto* b = as_building(jednotky[i]);
  return (b != nullptr && b->placed) ? b : nullptr;
}

// Upper bound of the walks over jednotky, capped so that they stay inside the table.
std::int32_t last_unit() { return njednotek < maxjednotek ? njednotek : maxjednotek; }

// Called right after a building's base was set: in a bud_ct building, each human inside with a
// RemoteCount above 0 gets its remote vehicles updated.
void refresh_tower(TKQBuilding& b) {
  if (building_kind(b) != bud_ct) return;
  for (std::int32_t i = 1; i <= b.nuvnitr && i <= 16; ++i)
    if (auto* h = as_human(b.uvnitr[i]); h != nullptr && h->RemoteCount > 0)
      UpdateRemoteVehicles(*h);
}

template <class T, int Hi>
void put_entry(parray<T*, 1, Hi>& list, std::int32_t n, T* rec) {
  delete list[n];  // a record left over from a list emptied without release
  list[n] = rec;
}

// Compares pools by address and leaves out base `except`, so that remove_base can ask about the
// others while its own base is still in the list.
bool pool_used_by_other(const tpool* p, std::int32_t except) {
  for (std::int32_t i = 1; i <= nbases; ++i)
    if (i != except && bases[i] != nullptr && bases[i]->pool == p) return true;
  return false;
}

// Frees the pool and closes the gap. Bases refer to pools by pointer, so the shift needs no
// correction in them, but a base still using p would be left dangling; remove_base checks that
// first.
void remove_pool(tpool* p) {
  std::int32_t at = 0;
  for (std::int32_t i = 1; i <= npools; ++i)
    if (pools[i] == p) at = i;
  if (at == 0) return;
  delete pools[at];
  for (std::int32_t i = at; i < npools; ++i) pools[i] = pools[i + 1];
  pools[npools] = nullptr;
  --npools;
}

// Keeps the low 16 bits as a signed number: 999 stays 999, while 40000 becomes -25536.
std::int32_t d16(std::int32_t d) { return std::int16_t(std::uint16_t(std::uint32_t(d))); }

bool pool_covers(const tpool* p, const tcost& cost) {
  for (int m = 1; m <= nmats; ++m)
    if (p->mats[m] < cost[m]) return false;
  return true;
}

// Takes x, y as the place to search around and replaces them with the nearest source of type typ,
// if that lies within 4 hexes; otherwise they stay as they were. A negative side skips the
// visibility test, and a side outside the fog table finds nothing. Between equally near sources
// the lower number wins.
bool find_source(std::int32_t& x, std::int32_t& y, std::int32_t side, std::int8_t typ) {
  std::int32_t best = 0, best_d = 0;
  for (std::int32_t i = 1; i <= nspecs && i <= maxspecs; ++i) {
    const tspec& s = specs[i];
    if (s.typ != typ) continue;
    if (side >= 0) {
      if (!decltype(side_fog)::in_range(side)) continue;
      const std::int32_t fog = side_fog[side];
      if (!decltype(s.videt)::in_range(fog) || !s.videt[fog]) continue;
    }
    const std::int32_t d = vzdalenost(x, y, s.hx, s.hy);
    if (best == 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  if (best == 0 || best_d > 4) return false;
  x = specs[best].hx;
  y = specs[best].hy;
  return true;
}

void add_part(tcost& cost, const parray<std::int32_t, 1, 3>& mat) {
  for (int m = 1; m <= nmats; ++m) cost[m] += mat[m];
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t round_even(double v) { return std::int32_t(std::nearbyint(v)); }

}  // namespace

std::int32_t building_kind(const TKQBuilding& b) {
  const tdefbuilding* d = building_def(b.druh);
  return d ? d->kind : -1;
}

bool is_store_kind(std::int32_t kind) { return kind == bud_depot || kind == bud_warehouse || kind == bud_fort; }
bool is_extension_kind(std::int32_t kind) { return kind >= bud_etrack && kind <= bud_elaser; }
bool is_lab_kind(std::int32_t kind) { return kind >= 6 && kind <= 8; }

// Null for base 0 or a number past the list, which the charging functions turn into a refusal, and
// AddMaterialToBase into doing nothing.
tpool* base_pool(std::int32_t n) {
  if (n < 1 || n > nbases || n > maxbases || bases[n] == nullptr) return nullptr;
  return bases[n]->pool;
}

// ---- Base list ---------------------------------------------------------------------

void find_base(TKQBuilding& b) {
  // Only a store founds a base, and without sepbases only the first store of its side does. Any
  // other building is set to 0 so that the assignment below finds it a base.
  if (!is_store_kind(building_kind(b)) || (!sepbases && get_player_base(b.strana) != 0)) {
    b.base = 0;
    zarad_volne_budovy();
    return;
  }
  const std::int32_t n = nbases + 1;
  if (n < 1 || n > 100) throw foundation::Exception("Fatal error in bases!");
  if (n > maxbases) {
    // No 51st base: the store joins a base as any other building would.
    b.base = std::int16_t(get_base_b(b));
    zarad_volne_budovy();
    return;
  }
  nbases = std::int16_t(n);
  auto* base = new tbase;
  base->side = b.strana;
  base->depot = &b;
  put_entry(bases, n, base);
  // Must be set before zarad_volne_budovy runs: with sepbases, a placed store still at 0 makes it
  // throw while the list has room.
  b.base = std::int16_t(n);
  // Without seppools the new base shares the pool its side already has; 0 means there is none yet,
  // or that pools are kept apart, and a new empty pool is made.
  const std::int32_t shared = seppools ? 0 : get_player_pool(b.strana);
  if (shared != 0) {
    base->pool = pools[shared];
  } else {
    ++npools;
    auto* p = new tpool;
    p->side = b.strana;
    p->mats.fill(0);
    p->power = tpower{};
    put_entry(pools, npools, p);
    base->pool = p;
  }
  // The new base may now take in buildings that had found none before.
  zarad_volne_budovy();
}

// Assigns only placed buildings at base 0 and leaves existing memberships alone. A building for
// which get_base_b finds nothing stays at 0 and is tried again at the next call.
void zarad_volne_budovy() {
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || b->base != 0) continue;
    // With separate bases a store gets its base from find_base, so a free one here is an error
    // unless the list is full, when it joins a base like other buildings.
    if (sepbases && is_store_kind(building_kind(*b)) && nbases < maxbases)
      throw foundation::Exception("Depot with no base.");
    b->base = std::int16_t(get_base_b(*b));
    refresh_tower(*b);
  }
}

// Unlike zarad_volne_budovy, this also takes buildings away from other bases of the side, wherever
// get_base_b now answers n. Stores keep their own base. Power is resolved at the end because the
// memberships have changed.
void zarad_agresivne_budovy(std::int32_t n) {
  ZARN_ASSERT(sepbases, "UBases");
  if (n == 0 || n < 1 || n > nbases) return;
  const std::uint8_t side = bases[n]->side;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || b->strana != side || is_store_kind(building_kind(*b))) continue;
    if (get_base_b(*b) != n) continue;
    b->base = std::int16_t(n);
    refresh_tower(*b);
  }
  resolve_power(0);
}

// Lets go of every placed member but the depot and has each choose anew, so a building for which
// base n is still the best choice comes straight back. The depot must keep its number, since a
// free store makes zarad_volne_budovy throw under sepbases.
void unlink_base(std::int32_t n) {
  if (n == 0) return;
  const TKQBuilding* depot = (n >= 1 && n <= nbases) ? bases[n]->depot : nullptr;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b != nullptr && b->base == n && b != depot) b->base = 0;
  }
  zarad_volne_budovy();
  resolve_power(0);
}

void remove_base(TKQBuilding& b) {
  const std::int32_t n = b.base;
  // Only the depot of a base can take it down; for other buildings the call does nothing.
  if (n <= 0 || n > nbases || bases[n] == nullptr || bases[n]->depot != &b) return;
  // With one base per side, another store in the same base takes over as depot, and the number,
  // pool and members stay as they are.
  if (!sepbases) {
    for (std::int32_t i = 1; i <= last_unit(); ++i) {
      TKQBuilding* o = placed_building(i);
      if (o != nullptr && o != &b && o->base == n && is_store_kind(building_kind(*o))) {
        bases[n]->depot = o;
        return;
      }
    }
  }
  tbase* gone = bases[n];
  // Decided while the base is still listed and its record alive, as the pool is reached through
  // it.
  if (!pool_used_by_other(gone->pool, n)) remove_pool(gone->pool);
  // Base numbers are list positions, so they must follow the shift below. Removing base 2 of 4
  // sets its members to 0, turns 3 into 2 and 4 into 3.
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* o = placed_building(i);
    if (o == nullptr || o == &b) continue;
    if (o->base == n)
      o->base = 0;
    else if (o->base > n)
      --o->base;
  }
  delete gone;
  for (std::int32_t i = n; i < nbases; ++i) bases[i] = bases[i + 1];
  bases[nbases] = nullptr;
  --nbases;
  // Being above 0, this number also keeps zarad_volne_budovy from giving the departing store a
  // base or throwing over it.
  b.base = std::int16_t(nbases + 1);  // names no base
  zarad_volne_budovy();
}

// ---- Membership ----------------------------------------------------------------------

std::int32_t unificated_distance(const TKQBuilding& depot, std::int32_t x, std::int32_t y) {
  // Distance as the choice of a base sees it. A depot at or below hranice_umirani, or one being
  // built from nothing, counts as 999 away. One being built as an upgrade still counts by its real
  // distance, but a warehouse gets its bonus only once the work is done.
  const tdefbuilding* d = building_def(depot.druh);
  const bool building = depot.activity == act_build;
  if (depot.health <= hranice_umirani || (building && d != nullptr && d->upgraded_from == -1)) return 999;
  std::int32_t r = vzdalenost(x, y, depot.xs, depot.ys);
  if (d != nullptr && d->kind == bud_warehouse && !building) r -= max_distance_bonus;
  return r;
}

// Walks the bases in number order. A nearer one replaces the choice only if the choice is out of
// range or the nearer pool has at least as much of material 1. Say base 1 is at 8, in range, with
// 500, and base 2 at 5: with 300 in its pool base 2 is passed over, with 500 it is taken. With the
// numbers swapped the nearer one comes first and stays, whatever its pool holds.
std::int32_t get_base(std::int32_t side, std::int32_t x, std::int32_t y) {
  std::int32_t choice = 0, choice_d = 0;
  for (std::int32_t i = 1; i <= nbases; ++i) {
    const tbase* b = bases[i];
    if (b == nullptr || b->side != side || b->depot == nullptr) continue;
    const std::int32_t d = d16(unificated_distance(*b->depot, x, y));
    if (choice == 0) {
      choice = i;
      choice_d = d;
    } else if (d < choice_d &&
               (choice_d > max_distance || b->pool->mats[1] >= bases[choice]->pool->mats[1])) {
      choice = i;
      choice_d = d;
    }
  }
  // Without sepbases the range does not matter, so a side that has a base with a depot always gets
  // a number.
  if (sepbases && choice != 0 && choice_d > max_distance) return 0;
  return choice;
}

// Note that y comes before x here. An extension belongs wherever the building two hexes ahead of
// it belongs, and to no base if there is none; other types go by distance.
std::int32_t get_base_bc(std::int32_t typ, std::int32_t facing, std::int32_t side, std::int32_t y,
                         std::int32_t x) {
  const tdefbuilding* d = building_def(typ);
  if (d != nullptr && is_extension_kind(d->kind)) {
    // Brings any facing into 0 to 5, negative ones too: -1 gives 5.
    const std::int32_t s = ((facing % 6) + 6) % 6;
    const std::int32_t hx = x + 2 * dxh[s], hy = y + 2 * dyh[s];
    if (invalid_hex(hx, hy)) return 0;
    const auto* front = as_building(hexes[hy][hx].jedn);
    return front ? front->base : 0;
  }
  return get_base(side, x, y);
}

std::int32_t get_base_b(const TKQUnit& unit) {
  const auto* b = as_building(&unit);
  if (b == nullptr) return 0;
  return get_base_bc(b->druh, b->smer, b->strana, b->ys, b->xs);
}

// Plain hex distance, without the warehouse bonus or the test of the depot's state; 9999 when the
// side has no depot.
std::int32_t depot_dist(std::int32_t side, std::int32_t x, std::int32_t y) {
  std::int32_t best = 9999;
  for (std::int32_t i = 1; i <= nbases; ++i)
    if (bases[i] != nullptr && bases[i]->side == side && bases[i]->depot != nullptr) {
      const std::int32_t d = vzdalenost(x, y, bases[i]->depot->xs, bases[i]->depot->ys);
      if (d < best) best = d;
    }
  return best;
}

// Whether the building may move to base n, which must be another base of its side with a depot in
// range. Stores are tied to the base they stand for, and extensions take theirs from the building
// in front, so neither can move.
bool can_change_base(const TKQUnit& unit, std::int32_t n) {
  ZARN_ASSERT(sepbases, "UBases");
  const auto* b = as_building(&unit);
  if (n < 1 || n > nbases || b == nullptr || !b->placed) return false;
  if (bases[n]->side != b->strana || n == b->base || bases[n]->depot == nullptr) return false;
  const std::int32_t k = building_kind(*b);
  if (is_store_kind(k) || is_extension_kind(k)) return false;
  return d16(unificated_distance(*bases[n]->depot, b->xs, b->ys)) <= max_distance;
}

// True when some building of the side could move into this unit's base. The first loop saves the
// walk over the units when the side has no second base to take from.
bool can_LinkToBase(const TKQUnit& unit) {
  const auto* b = as_building(&unit);
  if (b == nullptr || b->base < 1 || b->base > nbases) return false;
  bool other = false;
  for (std::int32_t i = 1; i <= nbases; ++i)
    if (i != b->base && bases[i]->side == b->strana) other = true;
  if (!other) return false;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    const TKQUnit* u = jednotky[i];
    if (u != nullptr && u->strana == b->strana && can_change_base(*u, b->base)) return true;
  }
  return false;
}

// ---- Lookups ---------------------------------------------------------------------------

std::int32_t find_pool_number(const tpool* pool) {
  for (std::int32_t i = 1; i <= npools; ++i)
    if (pools[i] == pool) return i;
  throw foundation::Exception("Pool error.");
}

// Searches from the end, so a side with several bases gets the highest number; 0 means none.
std::int32_t get_player_base(std::int32_t side) {
  for (std::int32_t i = nbases; i >= 1; --i)
    if (bases[i] != nullptr && bases[i]->side == side) return i;
  return 0;
}

std::int32_t get_player_pool(std::int32_t side) {
  for (std::int32_t i = npools; i >= 1; --i)
    if (pools[i] != nullptr && pools[i]->side == side) return i;
  return 0;
}

// Goes through the whole arrays, past the counts too, and empties each slot, because put_entry
// deletes whatever it finds in the slot it fills. Base numbers held by buildings are not touched.
void ubases_reset() {
  for (std::int32_t i = 1; i <= maxbases; ++i) {
    delete bases[i];
    bases[i] = nullptr;
  }
  for (std::int32_t i = 1; i <= maxpools; ++i) {
    delete pools[i];
    pools[i] = nullptr;
  }
  nbases = 0;
  npools = 0;
}

// ---- Extensions and factories ----------------------------------------------------------

void get_ext_pos(std::int32_t& x, std::int32_t& y, std::int32_t& s, std::int32_t slot) {
  // Indexed by slot 1 to 5: direction from the factory relative to its facing, distance in hexes,
  // and turn of the extension. Each turn is the direction plus 3, modulo 6, so the extension faces
  // back to the factory. For facing 3 and slot 4 the direction is (3 + 5) % 6 = 2, the distance 4
  // and the new facing (3 + 2) % 6 = 5.
  static constexpr int dir[6] = {0, 2, 4, 1, 5, 3};
  static constexpr int steps[6] = {0, 3, 3, 4, 4, 4};
  static constexpr int turn[6] = {0, 5, 1, 4, 2, 0};
  if (slot < 1 || slot > 5) return;
  const std::int32_t s0 = ((s % 6) + 6) % 6;
  const std::int32_t d = (s0 + dir[slot]) % 6;
  x += steps[slot] * dxh[d];
  y += steps[slot] * dyh[d];
  s = (s0 + turn[slot]) % 6;
}

// Picks the factory of the nation nearest to x, y, then the nearest of its five places; both must
// be within 10 hexes. Side 0 accepts a factory of any side. x, y and s change only on success, but
// `factory` may be set even when the result is false.
bool find_ext_pos(std::int32_t& x, std::int32_t& y, std::int32_t& s, TKQBuilding*& factory,
                  std::int32_t nation, std::int32_t side) {
  factory = nullptr;
  std::int32_t best_d = 0;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || building_kind(*b) != bud_factory || b->narod != nation) continue;
    if (side != 0 && b->strana != side) continue;
    const std::int32_t d = vzdalenost(x, y, b->xs, b->ys);
    if (factory == nullptr || d < best_d) {
      factory = b;
      best_d = d;
    }
  }
  if (factory == nullptr || best_d > 10) return false;
  std::int32_t bx = 0, by = 0, bs = 0, bd = 0;
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    std::int32_t sx = factory->xs, sy = factory->ys, ss = factory->smer;
    get_ext_pos(sx, sy, ss, slot);
    const std::int32_t d = vzdalenost(x, y, sx, sy);
    if (slot == 1 || d < bd) {
      bx = sx, by = sy, bs = ss, bd = d;
    }
  }
  if (bd > 10) return false;
  x = bx, y = by, s = bs;
  return true;
}

// Links run both ways: a factory holds its extensions in exts by slot, and an extension holds its
// factory in exts[1]. Side 0 covers all sides.
void update_extensions(std::int32_t side) {
  // The back links are cleared in a pass of their own, since the next pass sets them while it
  // visits the factories. An extension that no factory claims is left with null.
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b != nullptr && (side == 0 || b->strana == side) && is_extension_kind(building_kind(*b)))
      b->exts[1] = nullptr;
  }
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || (side != 0 && b->strana != side)) continue;
    const std::int32_t k = building_kind(*b);
    if (k != bud_workshop && k != bud_factory) continue;
    // A workshop is only emptied; the slots are filled for factories alone.
    b->exts.fill(nullptr);
    if (k != bud_factory) continue;
    for (std::int32_t slot = 1; slot <= 5; ++slot) {
      std::int32_t x = b->xs, y = b->ys, s = b->smer;
      get_ext_pos(x, y, s, slot);
      if (invalid_hex(x, y)) continue;
      auto* e = as_building(hexes[y][x].jedn);
      if (e == nullptr || e->strana != b->strana || e->narod != b->narod) continue;
      if (!is_extension_kind(building_kind(*e))) continue;
      // An extension busy with another activity is left unlinked until a later call finds it
      // ready.
      if (e->activity != 0 && e->activity != act_factory_construct) continue;
      b->exts[slot] = e;
      e->exts[1] = b;
    }
  }
}

bool has_extension(const TKQUnit& unit, std::int32_t kind) {
  const auto* b = as_building(&unit);
  if (b == nullptr) return false;
  const std::int32_t k = building_kind(*b);
  if (k != bud_workshop && k != bud_factory) return false;
  // A workshop or factory counts as having its own kind, kind 0 and the workshop kind, so a
  // factory also does what needs a workshop, but a workshop does not pass for a factory.
  if (kind == k || kind == 0 || kind == bud_workshop) return true;
  for (std::int32_t i = 1; i <= 5; ++i) {
    const TKQBuilding* e = b->exts[i];
    // Activity is tested again here, as it may have changed since update_extensions made the link.
    if (e != nullptr && building_kind(*e) == kind && e->activity != act_build) return true;
  }
  return false;
}

// The extension must belong to a ready workshop or factory of that nation in the base; standing in
// the base without such a link is not enough.
bool base_has_extension(std::int32_t base, std::int32_t kind, std::int32_t nation) {
  if (base == 0) return false;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    const TKQBuilding* b = placed_building(i);
    if (b == nullptr || b->base != base || b->narod != nation) continue;
    const std::int32_t k = building_kind(*b);
    if ((k == bud_workshop || k == bud_factory) && unit_ready(*b) && has_extension(*b, kind)) return true;
  }
  return false;
}

TKQBuilding* Find_factory(const TKQUnit& unit, std::int32_t weapon) {
  const auto* u = as_building(&unit);
  const std::int32_t base = u ? u->base : 0;
  if (base == 0) return nullptr;
  // A weapon number outside the table gives 0, which any ready workshop or factory of the base and
  // nation meets.
  const std::int32_t in = decltype(defvehicles.weapons)::in_range(weapon) ? defvehicles.weapons[weapon].produced_in : 0;
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || b->base != base || b->narod != unit.narod) continue;
    const std::int32_t k = building_kind(*b);
    if ((k == bud_workshop || k == bud_factory) && unit_ready(*b) && has_extension(*b, in)) return b;
  }
  return nullptr;
}

// Every test must pass for this one building, so the parts may need different extensions, but all
// of them linked to b.
bool VehicleCanBeConstructed(const TKQBuilding& b, std::int32_t chassis, std::int32_t engine,
                             std::int32_t weapon, std::int32_t control) {
  const std::int32_t k = building_kind(b);
  if (k != bud_workshop && k != bud_factory) return false;
  // Checked first, because the part tables are indexed with these numbers further down.
  if (!decltype(defvehicles.chassis)::in_range(chassis) || !decltype(defvehicles.engines)::in_range(engine) ||
      !decltype(defvehicles.controls)::in_range(control) || !decltype(defvehicles.weapons)::in_range(weapon))
    return false;
  std::int32_t reason = 0;
  if (!je_mozne_tohle_vozidlo(chassis, engine, control, weapon, &b, reason)) return false;
  const auto& c = defvehicles.chassis[chassis];
  const auto& e = defvehicles.engines[engine];
  const auto& r = defvehicles.controls[control];
  const auto& w = defvehicles.weapons[weapon];
  if (c.nation != b.narod || w.nation != b.narod) return false;
  // Tech 0 means that the part needs no research.
  for (std::int32_t t : {std::int32_t(c.tech), std::int32_t(e.tech), std::int32_t(r.tech), std::int32_t(w.tech)})
    if (t != 0 && !side_has_tech(b.strana, t)) return false;
  for (std::int32_t in : {c.produced_in, e.produced_in, r.produced_in, w.produced_in})
    if (!has_extension(b, in)) return false;
  return true;
}

// ---- Resource sources --------------------------------------------------------------------

bool find_oil_pos(std::int32_t& x, std::int32_t& y, std::int32_t side) { return find_source(x, y, side, spec_oil); }
bool find_vev_pos(std::int32_t& x, std::int32_t& y, std::int32_t side) {
  return find_source(x, y, side, spec_dodireza);
}

// ---- Costs ----------------------------------------------------------------------------------

void cena_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control, tcost& cost,
                  std::int32_t weapon) {
  // A part numbered 0 or outside its table adds nothing, which lets odecti_cenu_zbrane price a
  // weapon alone. Note that weapon comes after the output argument.
  cost.fill(0);
  if (chassis > 0 && decltype(defvehicles.chassis)::in_range(chassis)) add_part(cost, defvehicles.chassis[chassis].material);
  if (engine > 0 && decltype(defvehicles.engines)::in_range(engine)) add_part(cost, defvehicles.engines[engine].material);
  if (control > 0 && decltype(defvehicles.controls)::in_range(control))
    add_part(cost, defvehicles.controls[control].material);
  if (weapon > 0 && decltype(defvehicles.weapons)::in_range(weapon)) add_part(cost, defvehicles.weapons[weapon].material);
}

// Type 0 and a type without a definition both cost nothing.
void cena_budovy(std::int32_t typ, tcost& cost) {
  cost.fill(0);
  const tdefbuilding* d = typ == 0 ? nullptr : building_def(typ);
  if (d != nullptr) cost = d->material;
}

bool test_odecti_cenu_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                              std::int32_t base, std::int32_t weapon) {
  const tpool* p = base_pool(base);
  if (p == nullptr) return false;
  tcost cost;
  cena_vozidla(chassis, engine, control, cost, weapon);
  return pool_covers(p, cost);
}

// All or nothing: the test comes first, so a refusal leaves the pool unchanged.
bool odecti_cenu_vozidla(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                         std::int32_t base, std::int32_t weapon) {
  if (!test_odecti_cenu_vozidla(chassis, engine, control, base, weapon)) return false;
  tcost cost;
  cena_vozidla(chassis, engine, control, cost, weapon);
  tpool* p = base_pool(base);
  for (int m = 1; m <= nmats; ++m) p->mats[m] -= cost[m];
  return true;
}

bool odecti_cenu_zbrane(std::int32_t weapon, std::int32_t base) {
  tpool* p = base_pool(base);
  if (p == nullptr) return false;
  tcost cost;
  cena_vozidla(0, 0, 0, cost, weapon);
  if (!pool_covers(p, cost)) return false;
  for (int m = 1; m <= nmats; ++m) p->mats[m] -= cost[m];
  return true;
}

// The discount is used up before the pool. With cost 100, discount 30 and pool 80 the sum 110 is
// enough: the pool pays 70 and the discount drops to 0. With discount 150 the pool pays nothing
// and 50 of the discount remains. Without `charge` neither changes.
bool Test_odecteni_ceny_budovy(std::int32_t typ, std::int32_t base, TMaterial& discount, bool charge) {
  tcost cost;
  cena_budovy(typ, cost);
  // Something free is allowed even without a base, so this stands before the pool lookup.
  if (cost[1] == 0 && cost[2] == 0 && cost[3] == 0) return true;
  tpool* p = base_pool(base);
  if (p == nullptr) return false;
  // Added in 64 bits so that a large stock plus discount cannot overflow. All materials are
  // checked before any is charged.
  for (int m = 1; m <= nmats; ++m)
    if (std::int64_t(p->mats[m]) + discount[m] < cost[m]) return false;
  if (charge)
    for (int m = 1; m <= nmats; ++m) {
      if (discount[m] < cost[m]) {
        p->mats[m] -= cost[m] - discount[m];
        discount[m] = 0;
      } else {
        discount[m] -= cost[m];
      }
    }
  return true;
}

bool odecti_cenu_budovy(std::int32_t typ, std::int32_t base, TMaterial& discount) {
  return Test_odecteni_ceny_budovy(typ, base, discount, true);
}

void GetMaterialFromDismantlement(const TKQUnit& unit, TMaterial& out, double ratio) {
  out.fill(0);
  const auto* b = as_building(&unit);
  if (b == nullptr) return;
  tcost cost;
  cena_budovy(b->druh, cost);
  const tdefbuilding* d = building_def(b->druh);
  // An upgraded building also counts material 1 of the type it was upgraded from, looked up for
  // its nation; this goes back one step only.
  if (d != nullptr && !is_lab_kind(d->kind) && d->upgraded_from >= 0) {
    if (const std::int32_t t = find_building(d->upgraded_from, b->narod); t > 0) cost[1] += building_def(t)->material[1];
  } else if (d != nullptr && is_lab_kind(d->kind)) {
    // The modules are building types; only the specialised ones are paid back.
    for (const std::int32_t m : {std::int32_t(b->druh1), std::int32_t(b->druh2)})
      if (building_kind(m) > 9) cost[1] += building_def(m)->material[1];
  }
  for (int m = 1; m <= nmats; ++m) {
    // With ratio 0.5 a cost of 25 gives 12 and a cost of 35 gives 18, as halves go to the even
    // number.
    out[m] = round_even(double(cost[m]) * ratio);
    out[0] += out[m];
  }
  out[2] = 0;
  out[3] = 0;
}

void GetMaterialFromRecycle(std::int32_t chassis, std::int32_t engine, std::int32_t control,
                            TMaterial& out, double ratio, std::int32_t weapon) {
  out.fill(0);
  tcost cost;
  cena_vozidla(chassis, engine, control, cost, weapon);
  for (int m = 1; m <= nmats; ++m) {
    out[m] = cost[m];
    out[0] += cost[m];
  }
  // The ratio applies to materials 1 and 3; material 2 comes back in full.
  out[1] = round_even(double(out[1]) * ratio);
  out[3] = round_even(double(out[3]) * ratio);
}

void AddMaterialToBase(std::int32_t base, const TMaterial& rec) {
  if (base == 0) return;
  tpool* p = base_pool(base);
  if (p == nullptr) return;
  // Starts at 1, as entry 0 of the record holds a sum and not a material.
  for (int m = 1; m <= nmats; ++m) p->mats[m] += rec[m];
}

// Expects b.strana to hold the new side already. If b is the depot, its base and pool go over with
// it; any other building just leaves its base.
void base_follows_side_change(TKQBuilding& b) {
  const std::int32_t n = b.base;
  if (n < 1 || n > nbases || bases[n] == nullptr || bases[n]->depot != &b) {
    b.base = 0;
    return;
  }
  tbase& base = *bases[n];
  base.side = b.strana;
  if (base.pool != nullptr) base.pool->side = b.strana;
  // The other members are released but not assigned here; they wait at 0 for the next
  // zarad_volne_budovy.
  for (std::int32_t k = 1; k <= njednotek; ++k) {
    TKQBuilding* o = as_building(jednotky[k]);
    if (o != nullptr && o != &b && o->placed && o->base == n) o->base = 0;
  }
}

}  // namespace world
