/*
 * Answers questions about cargo bays and weapons from defvehicles, and turns loads or stock back
 * into crates. UnloadCargo, CreateArtefact and MaterialOut share one path: crate_record describes
 * the hex, can_create_crates must accept it, and make_crate then draws the facing and creates the
 * crate. Only UnloadCargo also fills crates that already stand there, found by open_crate_at.
 * Material is counted in tens: 10 make one crate unit.
 */
#include "world/ucargo.h"

#include <algorithm>

#include "foundation/urandom.h"
#include "world/hexgeom.h"
#include "world/u_map.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"
#include "world/uscript_events.h"

namespace world {

std::int32_t MaxArtifacts = 10;

namespace {

using Weapons = decltype(defvehicles.weapons);

// A vehicle's or building's weapon; -1 for other units.
std::int32_t weapon_of(const TKQUnit& unit) {
  if (const auto* v = as_vehicle(&unit)) return v->zbran;
  if (const auto* b = as_building(&unit)) return b->zbran;
  return -1;
}

bool builtin_cargo_weapon(std::int32_t weapon) { return weapon == 12 || weapon == 32 || weapon == 51; }

// A crate record placed at once, outside the unit table.
tcratecreate crate_record(std::int32_t x, std::int32_t y) {
  tcratecreate cr;
  cr.unitcr.ncislo = -1;
  cr.unitcr.nplaced = true;
  cr.unitcr.x = x;
  cr.unitcr.y = y;
  cr.nmater = false;
  cr.nPrediction = false;
  return cr;
}

// Creates the crate of `cr` with a facing from the creation stream; present
// (stav2 -1) when made.
TKQUnit* make_crate(tcratecreate& cr, std::uint8_t material, std::int32_t units) {
  cr.unitcr.sm = static_cast<std::uint8_t>(foundation::rand_create(6));
  cr.nkolik = units;
  cr.nCrateType = material;
  TKQUnit* crate = create_crates(cr);
  if (crate) crate->stav2 = -1;
  return crate;
}

// A crate on the hex that can take more of a material other than artefacts.
TKQUnit* open_crate_at(std::int32_t x, std::int32_t y) {
  // The range test has to come before the map is indexed, since the drop hexes of a unit near the
  // edge can lie outside it.
  if (invalid_hex(x, y)) return nullptr;
  TKQUnit* u = hexes[y][x].jedn;
  if (u == nullptr || u->FTyp != typ_unit || u->CrateType == mat_artefact || u->stav1 >= 5) return nullptr;
  return u;
}

}  // namespace

// ---- Cargo and weapon helpers ------------------------------------------------------

std::uint8_t getVehicleCargo_Size(const TKQUnit& unit) {
  const auto* v = as_vehicle(&unit);
  if (v == nullptr || v->FTyp != typ_vehicle || !Weapons::in_range(v->zbran)) return 0;
  const std::uint8_t size = defvehicles.weapons[v->zbran].cargo_size;
  if (size != 0) return size;
  return builtin_cargo_weapon(v->zbran) ? 10 : 0;
}

std::int32_t getVehicleMaxCargo(const TKQUnit& unit) { return getVehicleCargo_Size(unit) * 10; }

bool IsWeaponCargo(std::int32_t weapon) {
  if (builtin_cargo_weapon(weapon)) return true;
  return Weapons::in_range(weapon) && defvehicles.weapons[weapon].cargo_size > 0;
}

std::int32_t GetCargoPercent2(const TKQUnit& unit, std::int32_t material) {
  const std::int32_t size = getVehicleCargo_Size(unit);
  if (size == 0 || material < 0 || material > 4) return 0;
  const auto& v = static_cast<const TKQVehicle&>(unit);
  // Integer arithmetic: 29 of 100 is 29 percent (a real quotient times 100
  // would drop to 28).
  const std::int64_t amount = v.Kolik_ceho_veze[material];
  // The capacity is size * 10, so size 10 with 25 aboard gives 25 * 100 / 100 = 25.
  return static_cast<std::int32_t>(amount * 100 / (std::int64_t{size} * 10));
}

std::int32_t getBaseWeapon(std::int32_t weapon) {
  if (weapon == 0 || !Weapons::in_range(weapon)) return weapon;
  // Goes one step only; the base weapon's own base_weapon is not followed.
  const std::int32_t base = defvehicles.weapons[weapon].base_weapon;
  return base != 0 ? base : weapon;
}

bool getWeaponCanDestroyEnv(const TKQUnit& unit) {
  const std::int32_t w = weapon_of(unit);
  if (w < 1 || !Weapons::in_range(w)) return false;
  return defvehicles.weapons[w].candestroyenv;
}

// ---- Unloading and scattering ------------------------------------------------------

void UnloadCargo(TKQUnit& unit) {
  auto* person = as_human(&unit);
  auto* vehicle = as_vehicle(&unit);
  std::int32_t width = 0;
  if (person != nullptr && person->conese != 0) width = 1;
  else if (vehicle != nullptr && vehicle->Kolik_ceho_veze[0] > 0) width = vehicle->velikost == 4 ? 3 : 2;
  else return;

  const std::int32_t s = unit.smer % 6;
  auto dx = [&](std::int32_t k) { return std::int32_t{dxh[k % 6]}; };
  auto dy = [&](std::int32_t k) { return std::int32_t{dyh[k % 6]}; };

  // The drop hexes in the order they are tried.
  std::int32_t hx[6], hy[6];
  std::int32_t count = 0;
  if (person != nullptr) {
    // Tries the hex ahead, then its two neighbours, and so on round to the back: facing 2 gives
    // the directions 2, 3, 1, 4, 5, 0.
    for (std::int32_t k : {s, s + 1, s + 5, s + 2, s + 3, s + 4}) {
      hx[count] = unit.xs + dx(k);
      hy[count] = unit.ys + dy(k);
      ++count;
    }
  } else {
    // A vehicle drops behind itself, 3 hexes back for velikost 4 and otherwise 2. The other four
    // hexes lie one and then two steps to either side of that spot.
    const std::int32_t tx = unit.xs - width * dx(s), ty = unit.ys - width * dy(s);
    const std::int32_t ox[5] = {0, dx(s + 1), dx(s + 5), 2 * dx(s + 1), 2 * dx(s + 5)};
    const std::int32_t oy[5] = {0, dy(s + 1), dy(s + 5), 2 * dy(s + 1), 2 * dy(s + 5)};
    for (int i = 0; i < 5; ++i) {
      hx[count] = tx + ox[i];
      hy[count] = ty + oy[i];
      ++count;
    }
  }

  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x = hx[i], y = hy[i];
    TKQUnit* target = open_crate_at(x, y);
    tcratecreate cr = crate_record(x, y);
    // A crate with room needs no creation test; can_create_crates would refuse its hex as
    // occupied.
    if (target == nullptr && !can_create_crates(cr)) continue;

    std::int32_t amount = 0;
    std::int32_t material = 0;
    if (person != nullptr) {
      // Must stay ahead of the lines that clear the load, so that a crate of another material
      // leaves the person still carrying it.
      if (target != nullptr && target->CrateType != person->conese) continue;
      material = person->conese;
      amount = 10;
      person->conese = 0;
      person->koliknese = 0;
    } else {
      TMaterial& k = vehicle->Kolik_ceho_veze;
      // Takes the lowest-numbered material of which at least one whole unit is aboard; over an
      // existing crate only that crate's material counts.
      for (std::int32_t j = 1; j <= 4 && material == 0; ++j)
        if (k[j] >= 10 && (target == nullptr || j == target->CrateType)) material = j;
      if (material == 0) continue;
      amount = std::min(k[material], material == mat_artefact ? MaxArtifacts * 10 : 50);
      // A crate holds 5 units, so one with stav1 3 takes at most (5 - 3) * 10 = 20.
      if (target != nullptr) amount = std::min(amount, (5 - target->stav1) * 10);
      // No artefact pictures loaded: an empty crate would be made.
      if (amount < 10) continue;
      k[material] -= amount;
    }

    const std::int32_t units = amount / 10;
    TKQUnit* crate = target;
    if (target != nullptr) {
      target->stav1 = std::min(target->stav1 + units, 5);
      target->dluh = std::min(target->dluh + units, 5);
    } else {
      crate = make_crate(cr, static_cast<std::uint8_t>(material), units);
      if (crate != nullptr) {
        crate->dluh = units;
        // Artefacts reach the ground only in new crates, because open_crate_at passes over
        // artefact crates; the event therefore needs no counterpart in the branch above.
        if (material == mat_artefact) events::VELM_event2(events::SE_ArtifactUnloaded, unit.cislo, units);
      }
    }
    if (crate != nullptr && unit.umira == 0) crate->activity = unit.cislo;

    Update_cargo(unit);
    // The loop lowers only the element of the dropped material, while this test reads the total in
    // element 0, so it belongs after Update_cargo.
    const bool empty = person != nullptr ? person->conese == 0 : vehicle->Kolik_ceho_veze[0] == 0;
    if (empty) break;
  }

  // Reached even when no hex took anything; only a unit without a load returns before this.
  unit.transport = nullptr;
  info_zmeneno_test(&unit, false);
}

void CreateArtefact(std::int32_t x, std::int32_t y, std::int32_t size) {
  tcratecreate cr = crate_record(x, y);
  if (!can_create_crates(cr)) return;
  if (TKQUnit* crate = make_crate(cr, mat_artefact, size)) crate->dluh = 0;
}

void ReduceMaterialAfterExplosion(TMaterial& m) {
  // The cuts come before the caps: 700 of material 1 becomes 350 and then 300, 600 of material 2
  // becomes 120 and then 110. Amounts up to 50 stay whole, so 50 of material 2 stays 50 while 51
  // drops to 10. Elements 0 and 4 are not touched.
  if (m[1] > 50) m[1] /= 2;
  if (m[2] > 50) m[2] /= 5;
  if (m[3] > 50) m[3] /= 2;
  m[1] = std::min(m[1], 300);
  m[2] = std::min(m[2], 110);
}

// The material is passed by value, so the caller's stock does not change.
void MaterialOut(TMaterial m, std::int32_t xs, std::int32_t ys, std::int32_t Distance) {
  if (Distance < 0) return;
  const std::int32_t span = 2 * Distance + 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Draws from a square, for Distance 2 offsets -2..2, and the distance test below drops its far
    // corners. Both draws come before any test, so a rejected hex uses up an attempt and two draws
    // as well.
    const std::int32_t x = xs - Distance + foundation::rand_cinnosti(span);
    const std::int32_t y = ys - Distance + foundation::rand_cinnosti(span);
    tcratecreate cr = crate_record(x, y);
    if (vzdalenost(xs, ys, x, y) > Distance || !can_create_crates(cr)) continue;
    std::int32_t j = 1;
    while (j <= 4 && m[j] < 10) ++j;
    if (j > 4) return;
    // 73 of a material makes a crate of 5 units and then one of 2; the second takes all 23 that
    // are left, and the odd 3 vanish.
    const std::int32_t c = std::min(m[j], 50);
    m[j] -= c;
    make_crate(cr, static_cast<std::uint8_t>(j), c / 10);
  }
}

}  // namespace world
