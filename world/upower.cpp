/*
 * Balances power production against need in each resource pool and turns the result into status
 * markers. resolve_power runs resolve on one pool or on all of them, then corrects the time
 * lapsers and has view_blackouts rebuild the markers, which therefore read fresh percentages.
 * While resolve counts the need, the flag naostro lets get_need switch factory extensions on and
 * off; outside that the same calls merely count. The markers share the specs list with charges and
 * lasting entries that stand in front of them, so Create_spec strips the markers before it appends
 * an entry and rebuilds them afterwards.
 */
#include "world/upower.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/exception.h"
#include "foundation/urandom.h"
#include "world/u_map.h"
#include "world/ubases.h"
#include "world/ugameinit.h"
#include "world/ugameinit_game.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/uinfo.h"
#include "world/ulasers.h"
#include "world/upredicates.h"
#include "world/urefresh.h"

namespace world {

namespace {

constexpr std::int32_t bud_oilplant = 26, bud_solarplant = 27, bud_veverovoplant = 28;
constexpr std::int32_t bud_bunker = 32, bud_turret = 33;
constexpr std::int32_t weapon_timelapser = 49;

// True only while resolve asks for a building's need. It lets run_exts and stop_exts change
// extension activities; with false they leave the game state alone, which marker building and
// can_work_plus_power_seen depend on.
bool naostro = false;

// The sign carries the role: above 0 the building consumes, below 0 it produces, and a building
// without a definition counts as 0 and takes no part in the balance.
std::int32_t energy_of(const TKQBuilding& b) {
  const tdefbuilding* d = building_def(b.druh);
  return d ? d->energy : 0;
}
std::int32_t module_energy(std::int32_t kind, std::int32_t nation) {
  const std::int32_t t = try_find_building(kind, nation);
  const tdefbuilding* d = t > 0 ? building_def(t) : nullptr;
  return d ? d->energy : 0;
}
// Clamped to the array limit, so the loops over jednotky stay in bounds even if the counter
// exceeds it.
std::int32_t last_unit() { return njednotek < maxjednotek ? njednotek : maxjednotek; }
TKQBuilding* placed_building(std::int32_t i) {
  auto* b = as_building(jednotky[i]);
  return (b != nullptr && b->placed) ? b : nullptr;
}
bool is_factory_kind(std::int32_t k) { return k == bud_workshop || k == bud_factory; }
bool is_bunker_or_turret(std::int32_t k) { return k == bud_bunker || k == bud_turret; }

// Occupant slots count from 1, and the limit of 16 holds even if nuvnitr is larger. Non-human
// occupants are skipped before their class type is compared.
bool has_occupant_of(const TKQBuilding& b, std::int32_t class_type) {
  for (std::int32_t i = 1; i <= b.nuvnitr && i <= 16; ++i)
    if (b.uvnitr[i] != nullptr && as_human(b.uvnitr[i]) != nullptr &&
        get_class_type(*b.uvnitr[i]) == class_type)
      return true;
  return false;
}

// The produced_in kinds of the vehicle under construction.
std::int32_t part_place(std::int32_t which, const TKQBuilding& b) {
  // Cases 0 to 3 are chassis, engine, control and weapon. A component number outside its table
  // yields 0 instead of a read beyond the array.
  switch (which) {
    case 0: return decltype(defvehicles.chassis)::in_range(b.crchassis) ? defvehicles.chassis[b.crchassis].produced_in : 0;
    case 1: return decltype(defvehicles.engines)::in_range(b.crengine) ? defvehicles.engines[b.crengine].produced_in : 0;
    case 2: return decltype(defvehicles.controls)::in_range(b.crcontrol) ? defvehicles.controls[b.crcontrol].produced_in : 0;
    default: return decltype(defvehicles.weapons)::in_range(b.crweapon) ? defvehicles.weapons[b.crweapon].produced_in : 0;
  }
}

// The flag is raised on each call, even when the activity keeps its value.
void set_activity(TKQBuilding& b, std::int32_t act) {
  b.activity = act;
  b.novacinnost = true;
}

std::int32_t plant_output(const TKQBuilding& b) {
  switch (building_kind(b)) {
    case bud_veverovoplant: return get_upgrade_value(upgr_VeverovoPlantPower, b.strana);
    case bud_solarplant:
      // The solar upgrade value is scaled, rounded and then raised by a flat amount. With a value
      // of 50, a percent of 0.75 and an amount of 5, 37.5 rounds to 38 and the plant gives 43.
      return std::int32_t(std::nearbyint(double(get_upgrade_value(upgr_SolarPlantPower, b.strana)) *
                                         solarrechargepercent)) +
             solarrechargeamount;
    // Producers carry negative energy in their definition, so -20 becomes an output of 20.
    default: return -energy_of(b);
  }
}

// Compares pool pointers, not base numbers, so bases that share a pool form one network. A base
// without a pool matches none.
bool in_pool(const TKQBuilding& b, const tpool& p) {
  const tpool* bp = base_pool(b.base);
  return bp == &p;
}

void replace_lapser(TKQBuilding& b) {
  Unplace_TimeLapser(b);
  Place_TimeLapser(b);
}

bool lapser_turret(const TKQBuilding& b) {
  return is_bunker_or_turret(building_kind(b)) && base_weapon_of(b.zbran) == weapon_timelapser;
}

void add_marker(const TKQUnit& u, std::int8_t typ) {
  // A full list drops the marker silently.
  if (nspecs >= maxspecs) return;
  ++nspecs;
  tspec& s = specs[nspecs];
  s = tspec{};
  s.hx = u.xs;
  s.hy = u.ys;
  s.typ = typ;
  // Slot 0 is set for each marker; the owner's fog slot is added only when both lookups stay in
  // range.
  s.videt[0] = true;
  if (decltype(side_fog)::in_range(u.strana) && decltype(s.videt)::in_range(side_fog[u.strana]))
    s.videt[side_fog[u.strana]] = true;
  // Hints are raised for the current player's buildings only; a marker on a vehicle stays without
  // one.
  if (u.FTyp == typ_building && u.strana == ktery_hrac) Common_Hint(typ);
}

bool lasting(std::int8_t typ) { return typ == spec_oil || typ == spec_dodireza || typ == spec_TeleportExit; }
// Charges and lasting entries survive the rebuilding of the status markers.
bool kept(std::int8_t typ) { return typ <= 0 || lasting(typ); }

}  // namespace

// ---- Per building --------------------------------------------------------------------

bool can_work(const TKQBuilding& b) {
  // Staffing and armament only, without regard to power or the current job. A bunker needs a
  // weapon and an occupant, a turret just the weapon, and kinds not named here can work as they
  // are.
  const std::int32_t k = building_kind(b);
  if (is_factory_kind(k) || k == bud_ct) return has_occupant_of(b, classtype_mechanic);
  if (is_lab_kind(k)) return has_occupant_of(b, classtype_scientist);
  if (k == bud_bunker) return b.zbran != 0 && b.nuvnitr > 0;
  if (k == bud_turret) return b.zbran != 0;
  return true;
}

// Adds to can_work what the running job demands: the extensions for all four vehicle parts, and an
// apeman for certain work. view_blackouts repeats these tests to find which one failed, so a new
// condition here needs a matching marker there.
bool can_work_plus(const TKQBuilding& b) {
  const std::int32_t k = building_kind(b);
  if (is_factory_kind(k)) {
    if (b.activity == act_factory_construct) {
      for (std::int32_t i = 0; i < 4; ++i)
        if (!has_extension(b, part_place(i, b))) return false;
      // The apeman is needed only in the first quarter of construction. With nfazi 40 the limit is
      // 10, so phases below 10 require him and from phase 10 on he may leave.
      if (b.crcontrol == controler_apeman && b.faze < b.nfazi / 4 && GetApemanFrombuilding(b) == nullptr)
        return false;
    }
    return has_occupant_of(b, classtype_mechanic);
  }
  if (is_lab_kind(k)) {
    if (b.activity == act_research &&
        (b.research == tech_ApePsych || b.research == 3 || b.research == tech_ApeBrain || b.research == tech_ApeAgres) &&
        !has_occupant_of(b, classtype_apeman))
      return false;
    return has_occupant_of(b, classtype_scientist);
  }
  return can_work(b);
}

// A building that needs nothing passes even in a dead network. can_work_plus is tested first, so
// get_need is not asked about a building that is unable to work anyway.
bool can_work_plus_power(TKQBuilding& b) { return can_work_plus(b) && !(get_need(b) > 0 && zeropower(b.base)); }

bool can_work_plus_power_seen(TKQBuilding& b) {
  // The old flag is put back afterwards, so a call made from inside a need count would not end
  // that count's switching mode.
  const bool was = std::exchange(naostro, false);
  const bool r = can_work_plus_power(b);
  naostro = was;
  return r;
}

// Returns the factory's own energy plus that of the extensions at work. With naostro set it first
// matches the extensions to the vehicle's parts; without it, it counts those already running. A
// factory of 20 with running extensions of 5 and 10 needs 35.
std::int32_t run_exts(TKQBuilding& f) {
  if (f.activity != act_factory_construct) {
    if (naostro)
      for (std::int32_t i = 1; i <= 5; ++i)
        if (TKQBuilding* e = f.exts[i]; e != nullptr && e->activity == act_factory_construct) set_activity(*e, 0);
    return 0;
  }
  std::int32_t need = energy_of(f);
  for (std::int32_t i = 1; i <= 5; ++i) {
    TKQBuilding* e = f.exts[i];
    // An extension that is not ready is neither counted nor switched.
    if (e == nullptr || !unit_ready(*e)) continue;
    bool counted = false;
    if (naostro) {
      const std::int32_t k = building_kind(*e);
      bool needed = false;
      // An extension is needed if any of the four parts is produced in its kind.
      for (std::int32_t p = 0; p < 4; ++p) needed = needed || part_place(p, f) == k;
      if (needed) {
        // The phases are set only when the extension starts, so repeated resolutions do not throw
        // a running one back to phase 5.
        if (e->activity != act_factory_construct) {
          set_activity(*e, act_factory_construct);
          e->faze = 5;
          e->nfazi = 10;
        }
        counted = true;
      } else if (e->activity != 0) {
        set_activity(*e, 0);
      }
    } else {
      counted = e->activity == act_factory_construct;
    }
    if (counted) need += energy_of(*e);
  }
  return need;
}

void stop_exts(TKQBuilding& f) {
  if (!naostro) return;
  for (std::int32_t i = 1; i <= 5; ++i)
    if (TKQBuilding* e = f.exts[i]; e != nullptr && e->activity == act_factory_construct) set_activity(*e, 0);
}

// The need of this moment, 0 for a building that is idle or unable to work. For a factory the call
// also switches extensions while naostro is set, which is why the building is not const.
std::int32_t get_need(TKQBuilding& b) {
  const std::int32_t k = building_kind(b);
  if (k == bud_factory) {
    if (b.activity == act_factory_construct && can_work_plus(b)) return run_exts(b);
    stop_exts(b);
    return 0;
  }
  if (is_lab_kind(k)) {
    if (b.activity != act_research || !can_work_plus(b)) return 0;
    // Research 0 or a number outside the tech table costs the flat special rate; any other costs
    // the energy of the lab module the tech belongs to, in the building's nation.
    if (b.research == 0 || !decltype(deftechs)::in_range(b.research)) return SpecResearchEnergy;
    return module_energy(deftechs[b.research].lab, b.narod);
  }
  // Consumption multiplies the weapon building's energy, so with consumption 3 and energy 4 it
  // needs 12.
  if (is_bunker_or_turret(k)) return can_work(b) ? std::int32_t(b.consumption) * energy_of(b) : 0;
  if (k == bud_ct) return can_work(b) ? energy_of(b) : 0;
  // What remains, workshops included, draws power only while constructing.
  return b.activity == act_factory_construct ? energy_of(b) : 0;
}

// Upper limit of the need, whatever the building is doing now. Producers and buildings without
// energy give 0.
std::int32_t get_needmax(const TKQBuilding& b) {
  const std::int32_t e = energy_of(b);
  if (e < 1) return 0;
  const std::int32_t k = building_kind(b);
  if (k == bud_factory) {
    std::int32_t sum = e, used = 0, least = 0;
    for (std::int32_t i = 1; i <= 5; ++i)
      if (const TKQBuilding* x = b.exts[i]) {
        const std::int32_t xe = energy_of(*x);
        sum += xe;
        least = used == 0 ? xe : std::min(least, xe);
        ++used;
      }
    // The four parts of a vehicle name at most four extension kinds, so with five extensions
    // fitted the cheapest is left out. A factory of 20 with 5, 6, 8, 10 and 12 sums to 61 and
    // yields 56.
    return used == 5 ? sum - least : sum;
  }
  // A lab researches in one module at a time, so the dearer of its two modules counts, not their
  // sum.
  if (is_lab_kind(k)) return std::max(module_energy(b.druh1, b.narod), module_energy(b.druh2, b.narod));
  if (is_bunker_or_turret(k)) return std::int32_t(std::int64_t(e) * consumption_max);
  return e;
}

std::int32_t get_prodmax(const TKQBuilding& b) { return energy_of(b) >= 0 ? 0 : plant_output(b); }
// A plant on hold gives 0 here although get_prodmax still reports its capacity.
std::int32_t get_prod(const TKQBuilding& b) { return b.activity == act_make_power ? get_prodmax(b) : 0; }

// ---- Per pool ----------------------------------------------------------------------------

void resolve(tpool& P) {
  tpower& pw = P.power;
  // Must be read before the totals are cleared; the lapser step below compares it with the new
  // state.
  const bool was_zero = pw.prodmax == 0;
  pw.need = pw.needmax = pw.prod = pw.prodmax = 0;
  std::int32_t solar = 0;
  bool tower = false, lapser = false;

  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    // Buildings at or below the dying threshold neither produce nor consume.
    if (b == nullptr || b->health <= hranice_umirani || !in_pool(*b, P)) continue;
    const std::int32_t e = energy_of(*b), k = building_kind(*b);
    if (e < 0) {
      // An idle plant starts producing, with a cycle length that grows with its level: level 3
      // gives (3 + 10) * 4 = 52 phases.
      if (b->activity == 0) {
        set_activity(*b, act_make_power);
        b->faze = 1;
        b->nfazi = (std::int32_t(b->level) + 10) * 4;
      }
      // A plant busy with anything else, such as being built, adds nothing to capacity.
      if (b->activity == act_make_power || b->activity == act_on_hold) {
        const std::int32_t out = plant_output(*b);
        pw.prodmax += out;
        if (k == bud_oilplant || k == bud_solarplant) {
          // Held until the second pass, when the whole need is known. The solar sum is kept apart
          // so that the oil deficit can be worked out in advance.
          set_activity(*b, act_on_hold);
          if (k == bud_solarplant) solar += out;
        } else if (k == bud_veverovoplant) {
          pw.prod += out;
        } else {
          ZARN_ASSERT(false, "Unknown power source!");
        }
      }
    } else if (e > 0 && b->activity != act_build && b->activity != act_suspend && !is_extension_kind(k)) {
      if (k == bud_ct) tower = true;
      if (Unit_is_TimeLapser(*b)) lapser = true;
      pw.needmax += get_needmax(*b);
      // The flag is up for this one call, so extension switching stays confined to the need count.
      naostro = true;
      pw.need += get_need(*b);
      naostro = false;
    }
  }

  // What oil must cover once all solar output is assumed. With need 100, veverovo 30 and solar 40
  // the deficit is 30.
  std::int32_t deficit = pw.need - (pw.prod + solar);
  if (deficit < 0) deficit = 0;

  // One pass in unit order, so an oil plant may start before a later solar plant. Continuing the
  // example with two oil plants of 20, the deficit goes 30, 10, -10, and with the solar 40
  // production ends at 110. The loop stops as soon as the need is met.
  for (std::int32_t i = 1; i <= last_unit() && pw.prod < pw.need; ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || !in_pool(*b, P) || energy_of(*b) >= 0 || b->activity != act_on_hold) continue;
    const std::int32_t k = building_kind(*b), out = plant_output(*b);
    if (k == bud_solarplant) {
      set_activity(*b, act_make_power);
      pw.prod += out;
    } else if (k == bud_oilplant) {
      if (deficit > 0) {
        set_activity(*b, act_make_power);
        pw.prod += out;
        deficit -= out;
      }
    } else if (k == bud_veverovoplant) {
      set_activity(*b, act_make_power);
      pw.prod += out;
    } else {
      ZARN_ASSERT(false, "Unknown power source!");
    }
  }

  // The first branch also covers a need of 0, so there is no division by zero. The division
  // truncates: 50 of 60 gives 83, and 5 of 1000 gives 0, which counts as no power at all.
  pw.percent = pw.need <= pw.prod ? 100 : std::uint8_t(std::int64_t(pw.prod) * 100 / pw.need);

  // Lapsers are placed anew only when the pool's capacity crossed between zero and non-zero, in
  // either direction.
  if (lapser && was_zero != (pw.prodmax == 0))
    for (std::int32_t i = 1; i <= last_unit(); ++i)
      if (TKQBuilding* b = placed_building(i); b != nullptr && in_pool(*b, P) && lapser_turret(*b)) replace_lapser(*b);
  // Power decides whether vehicles steered from a tower can act, so each occupant with remote
  // vehicles has them updated after the percentage is set.
  if (tower)
    for (std::int32_t i = 1; i <= last_unit(); ++i)
      if (TKQBuilding* b = placed_building(i); b != nullptr && in_pool(*b, P) && building_kind(*b) == bud_ct)
        for (std::int32_t j = 1; j <= b->nuvnitr && j <= 16; ++j)
          if (auto* h = as_human(b->uvnitr[j]); h != nullptr && h->RemoteCount > 0)
            UpdateRemoteVehicles(*h);
}

void resolve_power(std::int32_t base) {
  if (loading || base > nbases) return;
  if (base > 0) {
    if (tpool* p = base_pool(base)) resolve(*p);
  } else {
    for (std::int32_t i = 1; i <= npools; ++i)
      if (pools[i] != nullptr) resolve(*pools[i]);
  }
  // Catches lapsers whose placement disagrees with their pool: placed without capacity, or
  // unplaced although capacity exists. Both sides of the inner comparison being equal means such a
  // mismatch.
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr || !lapser_turret(*b)) continue;
    const bool placed = b->LapserPlaced.x != 0;
    const tpool* p = base_pool(b->base);
    if ((p == nullptr && placed) || (p != nullptr && ((p->power.prodmax == 0) == placed))) replace_lapser(*b);
  }
  // Comes last because the markers are derived from the percentages just computed.
  view_blackouts();
}

// A partial percentage consumes a random draw, so an extra call shifts later results of that
// stream. zeropower answers without drawing.
bool powered(std::int32_t base) {
  const tpool* p = base_pool(base);
  if (p == nullptr || p->power.percent == 0) return false;
  if (p->power.percent >= 100) return true;
  return foundation::rand_cinnosti(100) < p->power.percent;
}

bool zeropower(std::int32_t base) {
  const tpool* p = base_pool(base);
  return p == nullptr || p->power.percent == 0;
}

// Asks for capacity, not for the current percentage: a building in an overloaded pool still counts
// as powered. Units that are not buildings need no network.
bool UnitPowered(const TKQUnit* unit) {
  if (unit == nullptr) return false;
  const auto* b = as_building(unit);
  if (b == nullptr) return true;
  const tpool* p = base_pool(b->base);
  return p != nullptr && p->power.prodmax > 0;
}

// ---- Specs list ----------------------------------------------------------------------------

void clear_blackouts() {
  // Stops at the first status marker, which relies on charges and lasting entries standing in
  // front.
  std::int32_t keep = 0;
  while (keep < nspecs && keep < maxspecs && kept(specs[keep + 1].typ)) ++keep;
  for (std::int32_t i = keep + 1; i <= nspecs && i <= maxspecs; ++i) specs[i] = tspec{};
  nspecs = keep;
}

void view_blackouts() {
  clear_blackouts();
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    TKQBuilding* b = placed_building(i);
    if (b == nullptr) continue;
    // Reset for each placed building, then set again below if the shortage persists.
    b->LowPower = false;
    const std::int32_t k = building_kind(*b);
    if (Unit_is_Teleport(*b) && b->TeleportExit.x == 0) add_marker(*b, spec_TeleportExitNoPlaced);
    if (is_factory_kind(k) && b->activity == act_recycle && !can_work(*b)) add_marker(*b, spec_NeedMechanic);
    // Shown in the last two phases: with nfazi 10, at phases 8 and 9.
    if (b->activity == act_factory_inside && (b->faze == b->nfazi - 2 || b->faze == b->nfazi - 1))
      add_marker(*b, spec_VehicleInside);

    const bool working = b->activity == act_factory_construct || b->activity == act_research;
    bool candidate = false;
    // A candidate is able to do its job, so power is the one thing left that can hold it back.
    if (working && (is_factory_kind(k) || is_lab_kind(k)) && can_work_plus(*b)) candidate = true;
    if (is_bunker_or_turret(k)) {
      const std::int32_t w = base_weapon_of(b->zbran);
      candidate = candidate || (w != 0 && w != 11 && w != 30 && w != weapon_timelapser);
    }
    if (candidate && (k == bud_factory || k == 7 || k == 8 || is_bunker_or_turret(k))) {
      const tpool* p = base_pool(b->base);
      std::int8_t m = 0;
      // Without capacity a factory or lab shows zero power at once. A bunker or turret goes on to
      // the need test, so one that draws nothing gets no marker.
      if (p == nullptr || (p->power.prodmax == 0 && !is_bunker_or_turret(k))) {
        m = spec_PowerZero;
      } else if (get_need(*b) > 0) {
        const std::int32_t pc = p->power.percent;
        // The bands are 0 to 24 zero, 25 to 59 low, 60 to 84 medium and 85 to 99 high; 100 shows
        // nothing.
        m = pc < 25 ? spec_PowerZero : pc < 60 ? spec_PowerLow : pc < 85 ? spec_PowerMed : pc < 100 ? spec_PowerHigh : 0;
      }
      if (m != 0) {
        add_marker(*b, m);
        b->LowPower = p == nullptr || p->power.percent <= 59;
      }
    }
    // The job is set but can_work_plus refused it. The tests run in its terms: staff first, then
    // the apeman, and what is left must be a missing extension.
    if (!candidate && working) {
      if (is_factory_kind(k)) {
        if (!has_occupant_of(*b, classtype_mechanic))
          add_marker(*b, spec_NeedMechanic);
        else if (b->crcontrol == controler_apeman && b->faze < b->nfazi / 4 && GetApemanFrombuilding(*b) == nullptr)
          add_marker(*b, spec_NeedApeman);
        else
          add_marker(*b, spec_NeedExtension);
      } else if (is_lab_kind(k)) {
        // With a scientist present, the missing apeman is the remaining reason.
        add_marker(*b, has_occupant_of(*b, classtype_scientist) ? spec_NeedApeman : spec_NeedScientist);
      }
    }
    if (k == bud_ct && zeropower(b->base) && can_work(*b)) {
      add_marker(*b, spec_PowerZero);
      b->LowPower = true;
    }
  }
  for (std::int32_t i = 1; i <= last_unit(); ++i) {
    const auto* v = as_vehicle(jednotky[i]);
    if (v != nullptr && v->placed && v->controler == controler_radar && v->Remote_driver != nullptr &&
        v->Remote_driver->stav3 > 0)
      add_marker(*v, spec_PowerZero);
  }
}

bool Create_spec(std::int32_t x, std::int32_t y, std::int8_t typ, std::int32_t side) {
  if (invalid_hex(x, y)) return false;
  thex& h = hexes[y][x];
  // The hex must be free of both a numbered entry and a unit.
  if (h.spec != 0 || h.jedn != nullptr) return false;
  // With the markers gone, the new entry lands directly behind the lasting ones and keeps the list
  // order intact.
  clear_blackouts();
  if (nspecs >= maxspecs) return false;
  ++nspecs;
  tspec& s = specs[nspecs];
  s = tspec{};
  s.hx = x;
  s.hy = y;
  s.typ = typ;
  // Side -1 shows the entry to all fog slots, any other side just to its own.
  if (side == -1) {
    s.videt.fill(true);
  } else if (decltype(side_fog)::in_range(side) && decltype(s.videt)::in_range(side_fog[side])) {
    s.videt[side_fog[side]] = true;
  }
  h.spec = nspecs <= 255 ? std::uint8_t(nspecs) : 0;
  view_blackouts();
  return true;
}

void Destroy_source(std::int32_t x, std::int32_t y, std::int32_t typ) {
  std::int32_t at = 0;
  for (std::int32_t i = 1; i <= nspecs && i <= maxspecs && at == 0; ++i)
    if (specs[i].hx == x && specs[i].hy == y && specs[i].typ == typ) at = i;
  if (at == 0) return;
  // Later entries close the gap, which keeps their order; the freed last slot is blanked.
  for (std::int32_t i = at; i < nspecs; ++i) specs[i] = specs[i + 1];
  specs[nspecs] = tspec{};
  --nspecs;
  // The removed entry's own hex is cleared first, then the hexes of the entries that moved up get
  // their new numbers.
  if (valid_hex(x, y)) hexes[y][x].spec = 0;
  renumber_spec_hexes(at, -1);
}

void renumber_spec_hexes(std::int32_t from, std::int32_t shift) {
  for (std::int32_t i = std::max(from, 1); i <= nspecs && i <= maxspecs; ++i) {
    const tspec& s = specs[i];
    if (!lasting(s.typ) || invalid_hex(s.hx, s.hy)) continue;
    // Example with shift -1: an entry moving from 256 to 255 has 255 + 1 > 255, so its hex, 0
    // until now, receives 255.
    thex& h = hexes[s.hy][s.hx];
    // A mark of 0 on the hex of an entry that stood beyond 255 only means
    // that its number did not fit.
    if (h.spec != 0 || i - shift > 255) h.spec = i <= 255 ? std::uint8_t(i) : 0;
  }
}

}  // namespace world
