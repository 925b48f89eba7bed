// Removal of the dead and people spawned by the game.
#include "simulation/ugame_removal.h"

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/uwounds_special.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ucargo.h"
#include "world/uchecks.h"
#include "world/ucorpses.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/umikrodata_grass.h"
#include "world/upredicates.h"
#include "world/urandom_hexes.h"
#include "world/urefresh.h"
#include "world/uview.h"

namespace simulation {

using namespace world;

namespace {

// Picks the event call by the number of parameters: 1, 2 and 5 have entry points of their own,
// other counts go through the array form. The 8 values of SE_HumanDestroyed and the 10 of
// SE_VehicleDestroyed take that last branch.
void raise(std::int32_t event, const std::vector<std::int32_t>& p) {
  if (p.size() == 1)
    world::events::VELM_event1(event, p[0]);
  else if (p.size() == 2)
    world::events::VELM_event2(event, p[0], p[1]);
  else if (p.size() == 5)
    world::events::VELM_event5(event, p[0], p[1], p[2], p[3], p[4]);
  else
    world::events::VELM_eventArray(event, p);
}

void explosion(const TKQUnit& u, std::int32_t type) { world::view().vybuch_generuj(u.xs, u.ys, 6, 0, type); }

void blast(TKQUnit* u) { ExplosionEffect_on_hexes(u, 0, 0); }

// What a removed unit leaves behind.
struct Remains {
  // Read by remove_unit_now only when has_mat is set, together with distance.
  TMaterial mat{};
  bool has_mat = false;
  std::int32_t distance = 0;
  // Set by a step function to ask for removal in this pass; while it stays false the unit keeps
  // its place on the map.
  bool destroy = false;
  std::int32_t spawn_class = 0, spawn_count = 0, spawn_side = 0, spawn_nation = 0;
};

void human_step(TKQHuman& h, Remains& r) {
  if (h.umira != -1) return;
  // Only a person standing on the map leaves a corpse; one with jeuvnitr set is removed without
  // it.
  if (h.placed && h.jeuvnitr == nullptr) create_coldmeat_human(&h);
  r.destroy = true;
  LogUnitKilled(&h, h.strana_postrelila);
}

// An animal goes in one step at -1. Any other vehicle only shows its explosion at -1 and stays
// until the counter has passed -20, so -20 still keeps it and -21 removes it.
void vehicle_step(TKQVehicle& v, Remains& r) {
  const bool mount = v.typ_vozidla == typvozidla_zvire;
  if (v.umira == -1) {
    if (mount) {
      r.destroy = true;
      create_coldmeat_mastodont(&v);
      LogUnitKilled(&v, v.strana_postrelila);
    } else {
      explosion(v, 1);
    }
  }
  if (!mount && v.umira < -20) {
    r.destroy = true;
    blast(&v);
    LogUnitKilled(&v, v.strana_postrelila);
  }
}

// The stock of the base a store or fort belongs to, as a material record.
bool base_stock(const TKQBuilding& b, TMaterial& m) {
  // Bases are numbered from 1, so 0 fails here like any number out of range. On false the record
  // is left untouched and the caller may try the dismantling material instead.
  if (b.base < 1 || b.base > nbases || bases[b.base] == nullptr || bases[b.base]->pool == nullptr)
    return false;
  const tpool& pool = *bases[b.base]->pool;
  m.fill(0);
  // The pool holds each amount raised by MatDiff; taking it off gives the real amount.
  for (int k = 1; k <= nmats; ++k) m[k] = pool.mats[k] - MatDiff;
  ReduceMaterialAfterExplosion(m);
  return true;
}

// The explosion and the removal are separate decisions. A building under dismantling skips the
// wait for the counter and is removed on the first pass that finds it at health 0.
void building_step(TKQBuilding& b, Remains& r) {
  const tdefbuilding* def = building_def(b.druh);
  const bool dismantled = b.Dismantlement != 0;
  if (b.umira == -1 && (!dismantled || b.DismantleLife < 1000)) {
    const std::int32_t flek = def != nullptr ? def->flek_type : 0;
    if (flek == 1)
      explosion(b, 10);
    else if (flek == 2)
      explosion(b, 8);
    else
      ZARN_ASSERT(false, "UGame");
  }
  if (b.umira >= -20 && !dismantled) return;
  const std::int32_t kind = def != nullptr ? def->kind : -1;
  const bool store = kind == b_depot || kind == b_warehouse || kind == b_fort;
  // The stock comes first: a store that is also being dismantled spills the stock of its base and
  // gets no dismantling material, unless base_stock fails.
  if (store && base_stock(b, r.mat)) {
    r.has_mat = true;
    r.distance = 2;
  } else if (dismantled) {
    GetMaterialFromDismantlement(b, r.mat, DismantleRatio);
    r.mat[1] += 5;
    r.has_mat = true;
    r.distance = 1;
  }
  r.destroy = true;
  LogUnitKilled(&b, b.strana_postrelila);
  // Dismantled buildings stop here, so they cause no blast and leave the spawn fields at 0, which
  // means no people.
  if (dismantled) return;
  if (b.suspend != 18) blast(&b);
  if (def != nullptr) {
    r.spawn_class = def->spawnondeath;
    r.spawn_count = def->spawnondeathcount;
  }
  r.spawn_side = b.strana;
  r.spawn_nation = b.narod;
}

// Raises the events while the unit still exists, then destroys it and puts down what it leaves.
// Everything needed after the events is copied first, because a script handler may destroy the
// unit and u must not be dereferenced then.
void remove_unit_now(TKQUnit*& u, const Remains& r) {
  const std::int32_t x = u->xs, y = u->ys;
  const std::int32_t n = u->cislo, side = u->strana, nation = u->narod;
  std::int32_t driver = 0;
  if (TKQHuman* h = as_human(u)) {
    // While the handlers run the counter differs from -1, the one value human_step acts on; it is
    // put back just before destroy_unit.
    h->umira = 37;
    raise(world::events::SE_HumanDestroyed, {n, side, nation, x, y, h->smer, h->pohlavi, h->povolani});
  } else if (TKQVehicle* v = as_vehicle(u)) {
    raise(world::events::SE_VehicleDestroyed,
          {n, side, nation, x, y, v->smer, v->podvozek, v->controler, v->motor, v->zbran});
    // Kept as a unit number, so no pointer to the driver is held across the events.
    // SE_UnitDestroyed carries it as a second value when there is one.
    if (v->driver != nullptr) driver = v->driver->cislo;
  }
  if (driver != 0)
    raise(world::events::SE_UnitDestroyed, {n, driver});
  else
    raise(world::events::SE_UnitDestroyed, {n});
  // A script may have destroyed the unit meanwhile.
  if (jednotky[n] == u) {
    if (TKQHuman* h = as_human(u)) h->umira = -1;
    destroy_unit(u);
  }
  // Done even if a script has already destroyed the unit, since only the copied position and the
  // remains are used.
  if (r.has_mat) MaterialOut(r.mat, x, y, r.distance);
  if (r.spawn_class > 0 && r.spawn_count > 0)
    SpawnUnit(r.spawn_class, r.spawn_count, x, y, r.spawn_nation, r.spawn_side);
}

void age_crates() {
  for (tjednabedna* e = seznam_beden; e != nullptr;) {
    // Taken before destroy_unit, which may free this list entry along with its crate.
    tjednabedna* next = e->next;
    if (TKQUnit* c = e->obj; c != nullptr && c->umira < 0) {
      // A crate whose counter starts at -1 is counted down by 15 passes to -16 and destroyed by
      // the 16th.
      if (c->umira < -15)
        destroy_unit(c);
      else
        --c->umira;
    }
    e = next;
  }
}

}  // namespace

void OdstranMrtvoly() {
  // Fixed before the loop, so units created during the pass with numbers above it are not visited
  // until the next one.
  const std::int32_t n = njednotek;
  for (std::int32_t i = 1; i <= n; ++i) {
    TKQUnit* u = jednotky[i];
    if (u == nullptr || !u->placed || u->health != 0) continue;
    Remains r;
    switch (u->FTyp) {  // the class GetType gives, without the virtual calls of the casts
      case typ_human: human_step(static_cast<TKQHuman&>(*u), r); break;
      case typ_vehicle: vehicle_step(static_cast<TKQVehicle&>(*u), r); break;
      case typ_building: building_step(static_cast<TKQBuilding&>(*u), r); break;
      default: break;
    }
    if (r.destroy) remove_unit_now(u, r);
  }
  age_crates();
}

void SpawnUnit(std::int32_t klass, std::int32_t count, std::int32_t x, std::int32_t y,
               std::int32_t nation, std::int32_t side) {
  for (std::int32_t i = 0; i < count; ++i) create_standard_SpawnUnit(x, y, 3, nation, side, 1, klass);
}

void standard_SpawnUnit_parametres(thumancreate& cr, std::int32_t klass, std::int32_t /*level*/,
                                   std::int32_t nation, std::int32_t side) {
  cr = thumancreate{};
  cr.unitcr.ncislo = 0;
  cr.unitcr.nplaced = true;
  // The facing is drawn before any hex is tried, and once per person even if no hex is found.
  // Changing this order would change what every later draw from the stream returns.
  cr.unitcr.sm = static_cast<std::uint8_t>(foundation::rand_mise(6));
  cr.unitcr.side = side;
  cr.unitcr.nnat = static_cast<std::uint8_t>(nation);
  cr.unitcr.nhp = 1000;
  cr.nrandomseed = 0;
  cr.njmeno.clear();
  cr.npoh = 1;
  cr.npov = static_cast<std::uint8_t>(klass);
  cr.nattr[1] = 10;
  cr.nattr[2] = 10;
  cr.nplizi = false;
  cr.herec = '@';
  cr.ngalery.clear();
  cr.nxichtdata = nullptr;
  cr.ntypxichtu = 0;
}

TKQHuman* create_standard_SpawnUnit(std::int32_t x, std::int32_t y, std::int32_t radius,
                                    std::int32_t nation, std::int32_t side, std::int32_t level,
                                    std::int32_t klass) {
  thumancreate cr;
  standard_SpawnUnit_parametres(cr, klass, level, nation, side);
  bool found = false;
  // Each attempt draws a new hex straight into the creation record, which can_create_human then
  // tests as a whole. The loop ends at the first hex that passes, so the number of draws depends
  // on the state of the map.
  for (int attempt = 0; attempt < 100 && !found; ++attempt) {
    if (radius < 0)
      script::select_random_hex(cr.unitcr.x, cr.unitcr.y);
    else
      script::select_random_hex_in_circle(x, y, radius, cr.unitcr.x, cr.unitcr.y);
    found = can_create_human(cr);
  }
  if (!found) return nullptr;
  TKQHuman* h = create_human(cr, false);
  if (h == nullptr) return nullptr;
  slapni_na_travu(h, h->xs, h->ys, h->smer);
  update_human_parameters(*h);
  return h;
}

}  // namespace simulation
