/*
 * Applies the area effects of special payloads and burning. Some act at once on the units and
 * hexes around a point; others leave an attack record whose countdown `cas` is lowered by a step
 * function here. The crystal rocket is a chain of such records: its step registers the explosion,
 * the explosion spreads ring by ring and halfway through registers a contamination that weakens
 * with time. Hits can destroy units and call script handlers, so the ring code lists its targets
 * first and checks them again before use.
 */
#include "simulation/uwounds_special.h"

#include <cstdlib>
#include <vector>

#include "foundation/urandom.h"
#include "world/uscript_events.h"
#include "simulation/gameengine.h"
#include "simulation/umikrotasks.h"
#include "simulation/uwounds.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/udatstr_globals.h"
#include "world/udebrief.h"
#include "world/udestroy.h"
#include "world/uenv.h"
#include "world/ugameinit_env.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ulookups.h"
#include "world/umikrodata.h"
#include "world/umikrodata_grass.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/usight.h"
#include "world/uview.h"

namespace simulation {

using world::TKQUnit;
using world::unit_at;

namespace {

// Distances from `rvzd_of` are divided by this to get steps. The bands of in_band are half open,
// so ring 2 takes 130 to 215 and ring 3 starts at 216: no distance falls into two rings or between
// them.
constexpr std::int32_t kStep = 86;  // real distance of one hex step

void explosion_picture(std::int32_t x, std::int32_t y, std::uint8_t node, std::int32_t flag, std::int32_t type) {
  world::view().vybuch_generuj(x, y, node, flag, type);
}

// ---- Geometry ------------------------------------------------------------------------


// The real distance v lies in the band of ring r.
bool in_band(std::int32_t v, std::int32_t r) { return r * kStep - kStep / 2 < v && v <= r * kStep + kStep / 2; }

// Holds for people alone; for any other unit the cast gives nullptr and the answer is false.
bool inside_something(const TKQUnit& u) {
  const world::TKQHuman* h = world::as_human(&u);
  return h != nullptr && h->jeuvnitr != nullptr;
}

// Every unit of the table that exists and is placed, by number.
template <class F>
void placed_units(F&& visit) {
  // The slot and the unit count are read anew on each pass, so a slot emptied by an earlier visit
  // is skipped. The second bound keeps the index inside the table.
  for (std::int32_t i = 1; i <= world::njednotek && i <= world::maxjednotek; ++i) {
    TKQUnit* u = world::jednotky[i];
    if (u != nullptr && u->placed) visit(*u);
  }
}

// Remarks off for the hit itself, then the unit's remark.
void poison(const world::tdamage& sila, TKQUnit& unit, double factor) {
  // The previous value is put back instead of plain false, so a caller that had already switched
  // remarks off keeps them off.
  const bool was = world::DisableExclamations;
  world::DisableExclamations = true;
  vyhodnot_zraneni(sila, &unit, -1, factor, nullptr, 1);
  world::DisableExclamations = was;
  world::view().ProcessExclamation(at_others, &unit, ex_deposit_contaminated, false, 0);
}

void hit_for_barrel(const tutok& r, std::int32_t x, std::int32_t y) {
  TKQUnit* u = unit_at(x, y);
  if (u == nullptr) return;
  // An artefact crate takes no damage from a barrel; other crates do.
  if (u->FTyp == world::typ_unit && u->CrateType == world::mat_artefact) return;
  vyhodnot_zraneni(r.sila, u, -1, 1, nullptr, 1);
}

void scorch(std::int32_t x, std::int32_t y, std::int32_t grass) {
  world::sniz_travu_hexu(x, y, grass);
  world::zmen_odstin_travy_hexu(x, y, -300);
}

// Damages people, vehicles and buildings by a table indexed with the unit type, so the type test
// has to precede the lookup. Crates are left alone.
void blast(std::int32_t x, std::int32_t y) {
  TKQUnit* u = unit_at(x, y);
  if (u == nullptr) return;
  const std::uint8_t t = u->FTyp;
  if (t == world::typ_human || t == world::typ_vehicle || t == world::typ_building)
    ubliz(*u, world::Explosion_Damage[t], 0, false);
}

// ---- Burning ---------------------------------------------------------------------------

world::tprekazka* object_at(std::int32_t x, std::int32_t y) {
  // Validity is tested before the map is indexed, and the kind must be 1 to `maxenviroments`
  // because callers use it as an index into the environment table.
  if (world::invalid_hex(x, y)) return nullptr;
  world::tprekazka* p = world::hexes[y][x].prek;
  if (p == nullptr || p->sada < 1 || p->sada > world::maxenviroments) return nullptr;
  return p;
}

// Four kinds have a burnt form of their own; the rest share the generic one.
std::uint8_t burnt_kind(std::uint8_t sada) {
  switch (sada) {
    case 4: return 5;
    case 10: return 31;
    case 22: return 23;
    case 24: return 25;
    default: return env_burnt_generic;
  }
}

void burn(std::int32_t x, std::int32_t y, bool generic_nine) {
  world::tprekazka* p = object_at(x, y);
  if (p == nullptr || !world::defenviroments.enviroments[p->sada].destroy) return;
  if (p->sada == env_burnt_generic) return;
  const std::uint8_t c = burnt_kind(p->sada);
  // The number of shapes is that of the burnt kind, not of the old one. `generic_nine` narrows the
  // draw to 9 shapes, and just when the result is the generic kind.
  const std::int32_t shapes =
      generic_nine && c == env_burnt_generic ? 9 : world::defenviroments.enviroments[c].count;
  // Kind and shape are both set before the view prepares the pictures, which are made from the
  // changed object.
  p->sada = c;
  p->cislo_v_sade = static_cast<std::uint8_t>(foundation::rand_create(shapes) + 1);
  world::view().priprav_obrazky_prekazky(*p);
  // Uses the object's own position, not the hex passed in.
  unreg_see_area(-1, p->xs, p->ys);
}

// ---- The crystal explosion ---------------------------------------------------------------

struct CrystalHit {
  TKQUnit* unit = nullptr;
  // In thousandths of full damage: 1000 becomes factor 1.0 when the hit is applied.
  std::int32_t weight = 0;
  bool crate = false;
  std::int32_t number = 0;  // the unit's number when it was listed
};

// Compares addresses without reading through `u`, so it can be asked about a unit that may be
// gone.
bool crate_listed(const TKQUnit* u) {
  for (const world::tjednabedna* b = world::seznam_beden; b != nullptr; b = b->next)
    if (b->obj == u) return true;
  return false;
}

// The units of one ring of the explosion; a unit destroyed meanwhile (by
// an earlier entry or a script handler) drops out (its entry nullptr).
// Besides, a crate must still be in the crate list and any other unit in
// its table slot.
struct CrystalHits : WatchedUnits {
  std::vector<CrystalHit> list;
  void forget(const TKQUnit* unit) override {
    // Entries are cleared, not erased, so the index and the reference held by the loop in
    // VeverovoRocketEffect_on_units stay valid.
    for (CrystalHit& h : list)
      if (h.unit == unit) h.unit = nullptr;
  }
};

void add_hit(CrystalHits& hits, TKQUnit* u, std::int32_t w, bool crate) {
  // The first entry for a unit wins, with its weight and crate flag; this keeps a unit met both in
  // the table and in the crate list from being hit twice.
  for (const CrystalHit& h : hits.list)
    if (h.unit == u) return;
  hits.list.push_back({u, w, crate, u->cislo});
}

bool still_there(const CrystalHit& h) {
  if (h.unit == nullptr) return false;
  if (h.crate) return crate_listed(h.unit);
  // The number is checked before it indexes the table, and the address is compared because the
  // slot may meanwhile hold another unit.
  return h.number >= 1 && h.number <= world::maxjednotek && world::jednotky[h.number] == h.unit;
}

// Falls linearly with distance. With R = 10, a unit at 86 gets (946 - 86) * 1000 / 860 = 1000 and
// one at 860 gets 100; nearer than one step the weight exceeds 1000.
std::int32_t crystal_weight(std::int32_t v) {
  const std::int32_t R = world::VeverovoRocket_Range;
  if (R <= 0) return 0;
  return static_cast<std::int32_t>(
      world::round_half_even(double(R * kStep + kStep - v) * 1000.0 / double(R * kStep)));
}

void reset_speed_after_explosion(std::int32_t x, std::int32_t y) {
  unreg_see_area(-1, x, y);
  // The saved speed returns only if the game still runs at 1 or less, so a higher speed set during
  // the explosion is kept.
  if (world::current_speed <= 1) world::current_speed = world::old_speed;
  world::ingame_video = false;
  world::spocti_narocnosti_v_kruhu(x, y, world::VeverovoRocket_Range);
}

}  // namespace

// ---- Payload effects --------------------------------------------------------------------

void DoSpaceShifting(std::int32_t x, std::int32_t y, tutok& record) {
  const std::int32_t u = world::get_upgrade_value(world::upgr_SpaceShifting, record.odkoho_strana);
  for (std::int32_t i = 1; i <= world::njednotek && i <= world::maxjednotek; ++i) {
    TKQUnit* unit = world::jednotky[i];
    if (unit == nullptr || !unit->placed || unit->activity == world::act_unplaced || unit == record.odkoho) continue;
    const std::int32_t d = world::vzdalenost(x, y, unit->xs, unit->ys);
    // At distance 0 there is no direction to push in, so one is drawn; other units cause no draw.
    const std::int32_t dir = d > 0 ? world::urci_smer(x, y, unit->xs, unit->ys) : foundation::rand_cinnosti(6);
    // The range test also guards the table index. The upgrade is a percentage: 150 with a table
    // value of 3 gives 150 * 3 / 100 = 4, rounded down.
    if (d <= 5) ShiftUnit(unit, u * world::SpaceShifitng_Strange[d] / 100, dir);
  }
}

void DoTimeShifting(std::int32_t x, std::int32_t y, tutok& record) {
  const std::int32_t u = world::get_upgrade_value(world::upgr_TauRad, record.odkoho_strana);
  const std::int32_t r = u * world::TimeShifting_Range / 100;
  const std::int32_t t = u * world::TimeShifting_Duration / 100;
  tutok* field = Register_SpecAttack(t, world::typutoku_TimeSlowDown, record.odkoho, x, y, 0);
  // The radius is stored in the record because DoTimeShiftingEnd must release exactly the hexes
  // counted here, even if the upgrade value changes in between.
  field->sila[1] = r;
  Register_TimeShifting(x, y, r);
}

// Unlike DoOilBarrelExplosion, this also hits the unit on the centre hex, before the grass is
// scorched and the six neighbours are hit.
void DoOilBarrelAttack(std::int32_t x, std::int32_t y, tutok& record) {
  explosion_picture(x, y, 6, 0, 12);
  hit_for_barrel(record, x, y);
  ExplosionEffect_on_hexes(nullptr, x, y);
  for (int d = 0; d <= 5; ++d) hit_for_barrel(record, x + world::dxh[d], y + world::dyh[d]);
}

// ---- Time-shifting fields ---------------------------------------------------------------

namespace {
template <class F>
void field_hexes(std::int32_t x, std::int32_t y, std::int32_t radius, F&& f) {
  auto on_map = [&](std::int32_t hx, std::int32_t hy) {
    if (world::valid_hex(hx, hy)) f(world::hexes[hy][hx]);
  };
  // The centre is visited separately since the rings start at 1; a radius of 0 therefore covers
  // one hex.
  on_map(x, y);
  for (std::int32_t P = 1; P <= radius; ++P) world::for_each_ring_hex(x, y, P, on_map);
}
}  // namespace

void Register_TimeShifting(std::int32_t x, std::int32_t y, std::int32_t radius) {
  field_hexes(x, y, radius, [](world::thex& h) {
    // A count, not a flag: where two fields overlap, the end of one leaves the hex at 1 and still
    // covered. It stops at 255 instead of going past it.
    if (h.TimeShiftingCount < 255) ++h.TimeShiftingCount;
  });
}

void Unregister_TimeShifting(std::int32_t x, std::int32_t y, std::int32_t radius) {
  field_hexes(x, y, radius, [](world::thex& h) {
    if (h.TimeShiftingCount > 0) --h.TimeShiftingCount;
  });
}

// ---- Per-kind steps --------------------------------------------------------------------

void DoContamination(tutok& r) {
  --r.cas;
  const std::int32_t R = world::Contamination_Range;
  if (r.cas >= 1) {
    placed_units([&](TKQUnit& u) {
      if (!world::unit_is_live(u) || world::vzdalenost(r.xh, r.yh, u.xs, u.ys) > 100) return;
      std::int32_t rd = rvzd_of(u.xs - r.xh, u.ys - r.yh) / kStep;
      // Adding the unit number spreads the hits over the period: with a period of 10, unit 7 is
      // hit at ticks 3, 13 and 23.
      if (rd > R || (u.cislo + tick) % world::Contamination_Period != 0) return;
      // Distance 0 counts as 1, so with R = 4 the factor is 0.8 on the deposit and beside it, and
      // 0.2 at the rim.
      rd = std::max(rd, 1);
      poison(r.sila, u, double(R - rd + 1) / double(R + 1));
    });
  } else {
    // The closing explosion measures in hexes, not real distance, and reaches units that are not
    // live, but spares people inside something.
    placed_units([&](TKQUnit& u) {
      if (inside_something(u)) return;
      std::int32_t d = world::vzdalenost(r.xh, r.yh, u.xs, u.ys);
      if (d > R) return;
      d = std::max(d, 1);
      vyhodnot_zraneni(world::Contamination_ExplosionDamage, &u, -1, double(R - d + 1) / double(R + 1), nullptr, 1);
    });
    world::Destroy_source(r.xh, r.yh, world::spec_dodireza);
    world::events::VELM_event2(world::events::SE_VeverovoDepositDestroyed, r.xh, r.yh);
    if (TKQUnit* u = unit_at(r.xh, r.yh)) u->health = 0;
  }
  // Ends the record early when the deposit has gone from the hex, and also right after it was
  // destroyed above.
  if (world::Get_spec_at_pos(r.xh, r.yh, -1) != world::spec_dodireza) r.cas = 0;
}

void DoTimeShiftingEnd(tutok& r) {
  --r.cas;
  // Must run once per field; another step after this would lower the counts again, at the cost of
  // overlapping fields.
  if (r.cas < 1) Unregister_TimeShifting(r.xh, r.yh, r.sila[1]);
}

void DoVeverovoRocket(tutok& r) {
  const std::int32_t x = r.xh, y = r.yh;
  Register_SpecAttack(world::VeverovoExplosion_Duration, world::typutoku_VeverovoExplosion, nullptr,
                      world::VeverovoExplosion_Damage, x, y, 0);
  if (r.odkoho_cislo > 0) world::events::VELM_event3(world::events::SE_VeverovoRocketExploded, r.odkoho_cislo, x, y);
  if (!world::Multiplayer) {
    // The speed is saved before it is set to 0, for reset_speed_after_explosion to restore.
    // Multiplayer games keep running.
    world::old_speed = world::current_speed;
    world::current_speed = 0;
    world::ingame_video = true;
  }
  // The view centred on the impact (pixel position without the height).
  const std::int32_t hx = 28 * x - 14 * y, hy = 18 * y;
  world::mvr.x = hx - world::mvr.idx / 2;
  world::mvr.y = hy - world::mvr.idy / 2;
  world::NormalizeMvrXY();
}

void DoVeverovoExplosion(tutok& r) {
  const std::int32_t D = world::VeverovoExplosion_Duration, R = world::VeverovoRocket_Range;
  const std::int32_t x = r.xh, y = r.yh;
  if (D <= 0) {  // the rules keep it above 0; a record that cannot step ends
    r.cas = 0;
    return;
  }
  if (r.cas == D) explosion_picture(x, y, 6, 1, 7);
  // Picks the ticks at which the radius is a whole number. With D = 100 and R = 20 a ring is due
  // every 5 ticks: `cas` 100 gives ring 0, 95 ring 1 and 5 ring 19. Rings come one by one only if
  // D is a multiple of R. The 64-bit product avoids overflow.
  if (std::int64_t(R) * r.cas % D == 0) {
    const std::int32_t rad = static_cast<std::int32_t>(std::int64_t(D - r.cas) * R / D);
    if (rad == 0) {
      reg_see_area(-1, x, y, -7, -1, false);
    } else if (rad == 7 || rad == 14) {
      // The former area is removed before the next is registered; the last one goes in
      // reset_speed_after_explosion.
      unreg_see_area(-1, x, y);
      reg_see_area(-1, x, y, rad == 7 ? -14 : -20, -1, false);
    }
    VeverovoRocketEffect(r, rad);
  }
  if (r.cas == D / 2)
    Register_SpecAttack(world::VeverovoExplosion_Contamination_Duration,
                        world::typutoku_VeverovoExplosion_Contamination, nullptr,
                        world::VeverovoExplosion_Contamination_Damage, x, y, 0);
  if (r.cas == 1) reset_speed_after_explosion(x, y);
  --r.cas;
  // The mark 100 is set by the hex effect when it destroyed an object. The map-wide recalculation
  // waits for the last tick so that it is done once, not for every ring.
  if (r.cas == 0 && r.sm == 100) {
    world::nastav_blokovani();
    world::nastav_narocnosti();
    reset_LOS();
  }
}

void DoVeverovoContamination(tutok& r) {
  --r.cas;
  if (r.cas < 1) return;
  const std::int32_t R = world::VeverovoExplosion_Contamination_Range;
  // Grows from sqrt(2) at the first step to 3 at the eighth, so the dose by then is a third of the
  // undamped one.
  const double age = world::det_sqrt(double(world::VeverovoExplosion_Contamination_Duration - r.cas + 1));
  placed_units([&](TKQUnit& u) {
    if (!world::unit_is_live(u) || world::vzdalenost(r.xh, r.yh, u.xs, u.ys) > 100) return;
    const std::int32_t k = rvzd_of(u.xs - r.xh, u.ys - r.yh) / kStep;
    if (k > R || (u.cislo + tick) % world::VeverovoExplosion_Contamination_Period != 0) return;
    poison(r.sila, u, double(R - k + 1) / double(R + 1) / age);
  });
}

void DoOilBarrelExplosion(tutok& r) {
  explosion_picture(r.xh, r.yh, 6, 0, 12);
  ExplosionEffect_on_hexes(nullptr, r.xh, r.yh);
  for (int d = 0; d <= 5; ++d) hit_for_barrel(r, r.xh + world::dxh[d], r.yh + world::dyh[d]);
}

// ---- The crystal explosion ---------------------------------------------------------------

void VeverovoRocketEffect(tutok& record, std::int32_t r) {
  VeverovoRocketEffect_on_units(record, r);
  VeverovoRocketEffect_on_hexes(record, r);
}

void VeverovoRocketEffect_on_units(tutok& record, std::int32_t r) {
  const std::int32_t x = record.xh, y = record.yh;
  // The whole ring is listed before anything is hit, because hits and handlers may change the unit
  // table and the crate list while they would be walked.
  CrystalHits hits;
  hits.list.reserve(60);
  if (r == 0) {
    // The centre unit gets full weight. A crate there turns up again in the crate loop below,
    // where add_hit drops it.
    if (TKQUnit* u = unit_at(x, y)) add_hit(hits, u, 1000, u->FTyp == world::typ_unit && crate_listed(u));
  } else {
    placed_units([&](TKQUnit& u) {
      if (inside_something(u)) return;
      const std::int32_t dx = u.xs - x, dy = u.ys - y;
      if (std::abs(dx) > 100 || std::abs(dy) > 100) return;
      const std::int32_t v = rvzd_of(dx, dy);
      if (in_band(v, r)) add_hit(hits, &u, crystal_weight(v), false);
    });
  }
  for (world::tjednabedna* b = world::seznam_beden; b != nullptr; b = b->next) {
    if (b->obj == nullptr) continue;
    const std::int32_t dx = b->obj->xs - x, dy = b->obj->ys - y;
    if (std::abs(dx) >= 100 || std::abs(dy) >= 100) continue;
    const std::int32_t v = rvzd_of(dx, dy);
    if (in_band(v, r)) add_hit(hits, b->obj, crystal_weight(v), true);
  }
  for (std::size_t i = 0; i < hits.list.size(); ++i) {
    const CrystalHit& h = hits.list[i];
    if (!still_there(h)) continue;
    // Outside the total destruction range units take weighted damage; inside it they are destroyed
    // outright, whatever their health.
    if (r > world::VeverovoExplosion_TotalDestroyRange) {
      vyhodnot_zraneni(record.sila, h.unit, record.odkoho_strana, double(h.weight) / 1000.0, record.odkoho, 1);
      continue;
    }
    LogUnitKilled(h.unit, -1);
    world::events::VELM_event1(world::events::SE_UnitDestroyed, h.number);
    // A script handler may have removed the unit, so its presence is checked after each event
    // before the pointer is used again.
    if (!still_there(h)) continue;
    if (const world::TKQVehicle* v = world::as_vehicle(h.unit); v != nullptr && v->driver != nullptr)
      world::events::VELM_event1(world::events::SE_UnitDestroyed, v->driver->cislo);
    if (!still_there(h)) continue;
    TKQUnit* u = h.unit;
    world::destroy_unit(u, true, false);
  }
}

void VeverovoRocketEffect_on_hexes(tutok& record, std::int32_t r) {
  const std::int32_t x = record.xh, y = record.yh;
  if (r == 0) {
    if (world::invalid_hex(x, y)) return;
    if (world::tprekazka* p = world::hexes[y][x].prek) {
      world::destroy_enviroment(p);
      record.sm = 100;
    }
    world::znic_travu(x, y);
    return;
  }
  if (r < 0) return;
  // Hex rings are hexagons while the band is a circle, so hexes of later rings can still lie
  // within the band; the distance test below selects them.
  for (std::int32_t j = r; j <= r + 3; ++j)
    world::for_each_ring_hex(x, y, j, [&](std::int32_t hx, std::int32_t hy) {
      if (world::invalid_hex(hx, hy)) return;
      const std::int32_t v = rvzd_of(hx - x, hy - y);
      if (!in_band(v, r)) return;
      const std::int32_t k = std::max(v / kStep, 1);  // a band beyond ring 0 lies at 1 step or more
      // With k = 4 the grass loses 100 / 2 = 50, and the shade changes by -60000 / 17, rounded to
      // -3529.
      world::sniz_travu_hexu(hx, hy, static_cast<std::int32_t>(100.0 / world::det_sqrt(double(k))));
      world::zmen_odstin_travy_hexu(hx, hy,
                                    static_cast<std::int32_t>(world::round_half_even(-(60000.0 / double(k * k + 1)))));
      world::tprekazka* p = world::hexes[hy][hx].prek;
      if (p != nullptr && r <= world::VeverovoExplosion_TotalDestroyRange) {
        world::destroy_enviroment(p);
        record.sm = 100;
      } else if (r < world::VeverovoRocket_RuinRange) {
        // Farther out objects are burnt instead of destroyed, up to the ruin range; a hex without
        // an object passes through harmlessly.
        BurnEnvironment(hx, hy);
      }
    });
}

// ---- Explosions and burning ---------------------------------------------------------------

void ExplosionEffect_on_hexes(TKQUnit* unit, std::int32_t x, std::int32_t y) {
  // A zero in either coordinate means the unit's own position.
  if (x == 0 || y == 0) {
    if (unit == nullptr) return;  // no position to work at
    x = unit->xs;
    y = unit->ys;
  }
  const std::uint8_t typ = unit ? unit->FTyp : world::typ_unit;
  if (typ == world::typ_vehicle) {
    scorch(x, y, 50);
    for (std::int32_t j = 1; j <= 2; ++j)
      world::for_each_ring_hex(x, y, j, [&](std::int32_t hx, std::int32_t hy) {
        if (world::invalid_hex(hx, hy)) return;
        // Ring 1 loses 20 and ring 2 loses 10.
        scorch(hx, hy, 20 / j);
        blast(hx, hy);
      });
    world::spocti_narocnosti_v_kruhu(x, y, 2);
  } else if (typ == world::typ_building) {
    const world::TKQBuilding* b = world::as_building(unit);
    if (b != nullptr && b->okoli != nullptr) {
      // The count is clamped to the stored points, and a negative one becomes 0 before the
      // unsigned conversion.
      const std::size_t n = std::min<std::size_t>(std::size_t(std::max(b->okoli->count, 0)), b->okoli->points.size());
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t hx = x + b->okoli->points[i].x, hy = y + b->okoli->points[i].y;
        if (world::invalid_hex(hx, hy)) continue;
        scorch(hx, hy, 10);
        blast(hx, hy);
      }
    }
    world::spocti_narocnosti_v_kruhu(x, y, 6);
  } else {
    // Without a vehicle or building just the grass suffers; units nearby are not damaged here, so
    // barrel code hits them itself.
    scorch(x, y, 20);
    for (int d = 0; d <= 5; ++d) {
      const std::int32_t hx = x + world::dxh[d], hy = y + world::dyh[d];
      if (world::valid_hex(hx, hy)) scorch(hx, hy, 10);
    }
    world::spocti_narocnosti_v_kruhu(x, y, 1);
  }
}

void BurnEnvironment(std::int32_t x, std::int32_t y) { burn(x, y, false); }

void BurnEnvironment2(std::int32_t x, std::int32_t y) { burn(x, y, true); }

bool CanBeBurned(std::int32_t x, std::int32_t y) {
  const world::tprekazka* p = object_at(x, y);
  if (p == nullptr || !world::defenviroments.enviroments[p->sada].destroy) return false;
  switch (p->sada) {
    // These are the results of burnt_kind. BurnEnvironment does not ask this function and itself
    // refuses only the generic burnt kind.
    case 5: case 23: case 25: case 31: case env_burnt_generic: return false;
    default: return true;
  }
}

}  // namespace simulation
