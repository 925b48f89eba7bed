/*
 * Routes calls from creation and destruction code to other modules through the function pointers
 * in destroy_links. Each call_ wrapper tests its pointer at the moment of the call, so an entry
 * may be set or cleared at run time and takes effect with the next call. A set entry replaces the
 * built-in answer completely. With a null entry, the lookups, predicates, crate creation and
 * leaving a building fall back to code here, and the remaining wrappers do nothing.
 */
#include "world/udestroy_links.h"

#include "foundation/exception.h"
#include "foundation/text.h"
#include "world/uchecks.h"
#include "world/ucreate.h"
#include "world/ucreate_services.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"

namespace world {

DestroyLinks destroy_links;

std::u16string call_Get_jmeno(const std::string& name) {
  if (destroy_links.Get_jmeno) return destroy_links.Get_jmeno(name);
  return foundation::cp1252_to_utf16(name);
}

bool call_unit_carry(const TKQUnit& unit, bool with_artefact) {
  if (destroy_links.unit_carry) return destroy_links.unit_carry(unit, with_artefact);
  if (const auto* h = as_human(&unit))
    return h->conese > 0 && (with_artefact || h->conese != mat_artefact);
  // Element 0 holds the cargo total. With a total of 50, of which 50 are artefact, the answer
  // without the flag is false; with 30 artefact it is true because other cargo remains.
  if (const auto* v = as_vehicle(&unit))
    return v->Kolik_ceho_veze[0] > 0 && (with_artefact || v->Kolik_ceho_veze[mat_artefact] < v->Kolik_ceho_veze[0]);
  return false;
}

std::int32_t building_kind(std::int32_t druh) {
  // The sign is tested before the cast, since a negative druh would turn into a huge unsigned
  // index. Index 0 is a valid definition here.
  if (druh < 0 || std::size_t(druh) >= defbuildings.buildings.size()) return 0;
  return defbuildings.buildings[std::size_t(druh)].kind;
}

std::int32_t base_weapon_of(std::int32_t weapon) {
  if (weapon == 0 || !decltype(defvehicles.weapons)::in_range(weapon)) return weapon;
  // Only one step is followed: the base weapon's own base_weapon is not looked up.
  const std::int32_t b = defvehicles.weapons[weapon].base_weapon;
  return b != 0 ? b : weapon;
}

namespace {
// A vehicle's or building's weapon; -1 for other units.
std::int32_t weapon_of(const TKQUnit& unit) {
  if (const auto* v = as_vehicle(&unit)) return v->zbran;
  if (const auto* b = as_building(&unit)) return b->zbran;
  return -1;
}
}  // namespace

bool call_Unit_is_DoubleLaser(const TKQUnit& unit) {
  if (destroy_links.Unit_is_DoubleLaser) return destroy_links.Unit_is_DoubleLaser(unit);
  // The -1 of a unit without a weapon field, and weapon 0, both end as false through the test w >
  // 0.
  const std::int32_t w = weapon_of(unit);
  return w > 0 && base_weapon_of(w) == 10;
}

bool call_Unit_is_TimeLapser(const TKQUnit& unit) {
  if (destroy_links.Unit_is_TimeLapser) return destroy_links.Unit_is_TimeLapser(unit);
  const std::int32_t w = weapon_of(unit);
  return w > 0 && base_weapon_of(w) == 49;
}

bool call_Unit_is_Teleport(const TKQUnit& unit) {
  if (destroy_links.Unit_is_Teleport) return destroy_links.Unit_is_Teleport(unit);
  const auto* b = as_building(&unit);
  return b != nullptr && building_kind(b->druh) == 34;
}

void call_Unlink_DoubleLaser(TKQUnit& unit) {
  if (destroy_links.Unlink_DoubleLaser) destroy_links.Unlink_DoubleLaser(unit);
}

void call_Unplace_TimeLapser(TKQUnit& unit) {
  if (destroy_links.Unplace_TimeLapser) destroy_links.Unplace_TimeLapser(unit);
}

void call_update_extensions(std::int32_t side) {
  if (destroy_links.update_extensions) destroy_links.update_extensions(side);
}

void call_update_human_parameters(TKQHuman& human) {
  if (destroy_links.update_human_parameters) destroy_links.update_human_parameters(human);
}

void call_update_vehicle_parameters(TKQVehicle& vehicle) {
  if (destroy_links.update_vehicle_parameters) destroy_links.update_vehicle_parameters(vehicle);
}

void call_update_building_parameters(TKQBuilding& building) {
  if (destroy_links.update_building_parameters) destroy_links.update_building_parameters(building);
}

void call_update_parameters(TKQUnit& unit) {
  // Goes through the call_ wrappers, so a replaced refresh entry is honoured here too. A unit of
  // none of the three kinds is left alone.
  if (auto* h = as_human(&unit)) call_update_human_parameters(*h);
  else if (auto* v = as_vehicle(&unit)) call_update_vehicle_parameters(*v);
  else if (auto* b = as_building(&unit)) call_update_building_parameters(*b);
}

void call_CreateArtefact(std::int32_t x, std::int32_t y, std::int32_t size) {
  if (destroy_links.CreateArtefact) return destroy_links.CreateArtefact(x, y, size);
  tcratecreate cr;
  cr.unitcr.ncislo = -1;
  cr.unitcr.nplaced = true;
  cr.unitcr.x = x;
  cr.unitcr.y = y;
  cr.nkolik = size;
  cr.nCrateType = mat_artefact;
  // The check comes before the creation, and a refusal ends the call silently. create_crates may
  // still return null, so the two fields are set only on a real crate.
  if (!can_create_crates(cr)) return;
  if (TKQUnit* crate = create_crates(cr)) {
    crate->stav2 = -1;
    crate->dluh = 0;
  }
}

void call_Remove_human_from_building(TKQBuilding& building, TKQHuman& human) {
  if (destroy_links.Remove_human_from_building) return destroy_links.Remove_human_from_building(building, human);
  std::int32_t j = 0;
  // Occupants sit in slots 1..nuvnitr. The second bound keeps the search inside the array whatever
  // the count says; j stays 0 when the person is not found.
  for (std::int32_t i = 1; i <= building.nuvnitr && i <= decltype(building.uvnitr)::high; ++i)
    if (building.uvnitr[i] == &human) {
      j = i;
      break;
    }
  if (j == 0) {
    // Raised before either record is touched, so a failed call leaves building and person as they
    // were.
    if (building.zednik != &human) throw foundation::Exception("Leave building error!");
    human.jeuvnitr = nullptr;
    building.zednik = nullptr;
  } else {
    human.jeuvnitr = nullptr;
    // Closes the gap and keeps the order. With nuvnitr 4 and j 2, slots 3 and 4 move to 2 and 3,
    // slot 4 is cleared and the count becomes 3. The count is lowered last because it still names
    // the slot to clear.
    for (std::int32_t i = j; i < building.nuvnitr; ++i) building.uvnitr[i] = building.uvnitr[i + 1];
    building.uvnitr[building.nuvnitr] = nullptr;
    --building.nuvnitr;
  }
  info_zmeneno_test(&building, true);
}

void call_remove_base(TKQBuilding& building) {
  if (destroy_links.remove_base) destroy_links.remove_base(building);
}

void call_resolve_power(std::int32_t pool) {
  if (destroy_links.resolve_power) destroy_links.resolve_power(pool);
}

void call_power_changed(TKQBuilding& building) {
  // This entry starts out null, so nothing happens until a module sets it; the two local renewals
  // below start the same way.
  if (destroy_links.power_changed) destroy_links.power_changed(building);
}

void call_Destroy_source(std::int32_t x, std::int32_t y, std::int32_t typ) {
  if (destroy_links.Destroy_source) destroy_links.Destroy_source(x, y, typ);
}

void call_update_jeuvnitrvidet() {
  if (destroy_links.update_jeuvnitrvidet) destroy_links.update_jeuvnitrvidet();
}

void call_nastav_blokovani_lokalne(std::int32_t x, std::int32_t y, std::int32_t radius) {
  if (destroy_links.nastav_blokovani_lokalne) destroy_links.nastav_blokovani_lokalne(x, y, radius);
}

void call_nastav_narocnosti_lokalne(std::int32_t x, std::int32_t y, std::int32_t radius) {
  if (destroy_links.nastav_narocnosti_lokalne) destroy_links.nastav_narocnosti_lokalne(x, y, radius);
}

}  // namespace world
