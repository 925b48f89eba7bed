/*
 * Builds, clears, copies and numbers the units. Clear and CopyFrom work from the base class
 * outwards and replace each record in one assignment, with the pointers that must stay with the
 * object held in locals across it. Clear sets FTyp through the virtual GetType, and Duplicate and
 * the damage reduction choose their case by it. FindFreeUnitSlot only yields a number; nothing
 * here stores the unit under it.
 */
#include "world/udatstr_units.h"

#include "foundation/exception.h"
#include "world/detmath.h"
#include "world/hexgeom.h"
#include "world/udatstr_globals.h"
#include "world/uview.h"

namespace world {

parray<TKQUnit*, 0, maxjednotek> jednotky;
std::int32_t njednotek = 0;
parray<drawing::TFaceList*, 1, maxjednotek> UnitFaces;

TKQUnit* ActiveUnit = nullptr;
TKQUnit* SelectedUnit = nullptr;
TKQUnit* oldActiveUnit = nullptr;
bool info_zmeneno = false;
bool ikony_zmeneny = false;

// Must never return, as parray's operator[] indexes the array right after the call. Index 20001
// into jednotky gives "Range check error (index 20001 outside 0..20000)".
void range_check_failed(long long index, long long lo, long long hi) {
  throw foundation::Exception("Range check error (index " + std::to_string(index) + " outside " +
                              std::to_string(lo) + ".." + std::to_string(hi) + ")");
}

// Returns normally with assertions off, so callers need a fallback after it, like the 0 in
// FindFreeUnitSlot.
void consistency_failure(const char* text, const char* module, int line) {
  if (foundation::assertions_enabled.load(std::memory_order_relaxed))
    throw foundation::Exception(std::string(text) + " (" + module + ", line " + std::to_string(line) + ")");
}

namespace {

// The local player may give the unit orders (the unit-predicate rule).
bool local_player_controls(const TKQUnit& u) { return ktery_hrac == 0 || ktery_hrac == u.strana; }

// The source of a copy as a T when its object is one (GetType), whatever
// FTyp it carries: a copy does not take FTyp over.
template <class T>
const T* source_as(const TKQUnit& source, std::uint8_t typ) {
  return source.GetType() == typ ? static_cast<const T*>(&source) : nullptr;
}

}  // namespace

// ---- TKQUnit ---------------------------------------------------------------------

TKQUnit::TKQUnit() {
  unit_records_made(*this, data(), nullptr);
  TKQUnit::Clear();
}

TKQUnit::~TKQUnit() { unit_records_gone(data(), nullptr); }

void TKQUnit::Clear() {
  data() = TKQUnitData{};
  // During the base constructor GetType gives 4 even for a person; the 1 comes when TKQHuman's
  // constructor clears again. Without that, as_human would return nullptr.
  FTyp = GetType();
}

void TKQUnit::CopyFrom(const TKQUnit& source, bool DoClear) {
  // Clearing before the pointers are saved means they are kept as nullptr. With DoClear the source
  // must be another object, or its fields are gone before they are copied.
  if (DoClear) Clear();
  const std::uint8_t typ = FTyp;
  thexshape* const shape = tvar;
  ai::tzadost* const requests = zadosti;
  ai::tzadost* const serving = plnena_zadost;
  pictures::TRegPic* const rp = draw_rp;
  pictures::TRegPic* const old_rp = draw_old_rp;
  data() = source.data();
  FTyp = typ;
  tvar = shape;
  zadosti = requests;
  plnena_zadost = serving;
  draw_rp = rp;
  draw_old_rp = old_rp;
}

std::int32_t TKQUnit::GetPage() const { return -1; }

std::uint8_t TKQUnit::GetType() const { return typ_unit; }

TKQUnit* TKQUnit::Duplicate() const {
  TKQUnit* copy;
  switch (FTyp) {
    case typ_human: copy = new TKQHuman; break;
    case typ_vehicle: copy = new TKQVehicle; break;
    case typ_building: copy = new TKQBuilding; break;
    default: copy = new TKQUnit; break;
  }
  // The constructor has already cleared the copy, so the pointers that CopyFrom keeps, such as
  // tvar and the palettes, are nullptr in it.
  copy->CopyFrom(*this, false);
  return copy;
}

bool TKQUnit::ShowHPBar() {
  // The flash after a hit on a unit of another player lasts 1100 ms.
  if (!local_player_controls(*this) && FlashState[1] != 0) {
    const auto now = static_cast<std::uint32_t>(view().clock_ms());
    if (now > FlashState[1] + 1100u) FlashState[1] = 0;
  }
  if (kdokolikvidi[ktery_fog] == 0) return false;
  // health / maxhealth <= 0.25, in integers; no bar without full hit points.
  if (maxhealth > 0 && 4 * static_cast<std::int64_t>(health) <= maxhealth) return true;
  // With maxhealth 1000, health 250 has already returned true (1000 <= 1000); 251 to 999 need a
  // flash that is still set.
  return health < maxhealth && FlashState[1] != 0;
}

// Here a is the damage let through, in thousandths; each flag scales it by a percentage and
// rounds, so flags multiply rather than add. With c 80 and range 10, distance 5 leaves 800, a
// reduction of 0.2. Distance 15 gives 100 - (2 - 1.5) * 20 = 90 and leaves 900, or 0.1; two such
// flags leave 720, or 0.28.
double TKQUnit::GetBFlagDamageReduction() const {
  double a = 1000;
  for (std::int32_t i = 1; i <= nbflags; ++i) {
    const tBflag& f = bflags[i];
    if (f.side != strana) continue;
    std::int32_t c;
    switch (FTyp) {
      case typ_human: c = f.prot[damagetype_peoples]; break;
      case typ_vehicle: c = f.prot[damagetype_vehicles]; break;
      case typ_building: c = f.prot[damagetype_buildings]; break;
      default: c = 100; break;
    }
    if (c == 100) continue;
    const std::int32_t e = vzdalenost(xs, ys, f.x, f.y);
    if (f.range >= e) {
      a = double(round_half_even(a * c / 100));
    } else if (2 * f.range >= e && f.range != 0) {
      // Fades linearly from full protection at the range to none at twice it.
      a = double(round_half_even(a * (100 - (2 - double(e) / f.range) * (100 - c)) / 100));
    }
  }
  return 1 - a / 1000;
}

// ---- TKQHuman --------------------------------------------------------------------

TKQHuman::TKQHuman() {
  unit_records_made(*this, data(), &human_data());
  TKQHuman::Clear();
}

TKQHuman::~TKQHuman() { unit_records_gone(data(), &human_data()); }

void TKQHuman::Clear() {
  TKQUnit::Clear();
  human_data() = TKQHumanData{};
}

void TKQHuman::CopyFrom(const TKQUnit& source, bool DoClear) {
  // The base goes first because its DoClear calls the virtual Clear, which would wipe person
  // fields copied earlier.
  TKQUnit::CopyFrom(source, DoClear);
  const auto* src = source_as<TKQHuman>(source, typ_human);
  if (!src) return;
  pictures::TXichtPortret* const face = portret;
  tpal* const body = telopal;
  tpal* const head = hlavapal;
  tpal* const pad = padpal;
  tpal* const dummy = dummypal;
  human_data() = src->human_data();
  portret = face;
  telopal = body;
  hlavapal = head;
  padpal = pad;
  dummypal = dummy;
}

std::int32_t TKQHuman::GetPage() const {
  if (povolani == 0 || !decltype(defhumans.classes)::in_range(povolani)) return -1;
  return defhumans.classes[povolani].commbuttonpage;
}

// ---- TKQVehicle ------------------------------------------------------------------

TKQVehicle::TKQVehicle() { TKQVehicle::Clear(); }

void TKQVehicle::Clear() {
  TKQUnit::Clear();
  vehicle_data() = TKQVehicleData{};
}

void TKQVehicle::CopyFrom(const TKQUnit& source, bool DoClear) {
  TKQUnit::CopyFrom(source, DoClear);
  const auto* src = source_as<TKQVehicle>(source, typ_vehicle);
  if (!src) return;
  tpal* const chassis = podvpal;
  tpal* const weapon = zbranpal;
  tpal* const engine = motorpal;
  tpal* const control = rizenipal;
  // The driver, occupants and weapon parts are plain pointers, so the copy names the source's
  // objects and leaves those unchanged.
  vehicle_data() = src->vehicle_data();
  podvpal = chassis;
  zbranpal = weapon;
  motorpal = engine;
  rizenipal = control;
}

std::int32_t TKQVehicle::GetPage() const {
  if (zbran == 0 || !decltype(defvehicles.weapons)::in_range(zbran)) return -1;
  return defvehicles.weapons[zbran].commbuttonpage;
}

// ---- TKQBuilding -----------------------------------------------------------------

TKQBuilding::TKQBuilding() { TKQBuilding::Clear(); }

void TKQBuilding::Clear() {
  TKQUnit::Clear();
  building_data() = TKQBuildingData{};
}

void TKQBuilding::CopyFrom(const TKQUnit& source, bool DoClear) {
  TKQUnit::CopyFrom(source, DoClear);
  const auto* src = source_as<TKQBuilding>(source, typ_building);
  if (!src) return;
  thexshape* const entrances = vchody;
  thexshape* const around = okoli;
  tpal* const pal = budpal;
  tpal* const weapon = budzbranpal;
  const auto anim = budpalanim;
  tpal* const pal1 = budpal1;
  tpal* const pal2 = budpal2;
  building_data() = src->building_data();
  vchody = entrances;
  okoli = around;
  budpal = pal;
  budzbranpal = weapon;
  budpalanim = anim;
  budpal1 = pal1;
  budpal2 = pal2;
}

std::int32_t TKQBuilding::GetPage() const {
  // Type 0 is looked up like the others, unlike class 0 and weapon 0 above.
  if (druh >= defbuildings.buildings.size()) return -1;
  return defbuildings.buildings[druh].commbuttonpage;
}

// ---- The unit table --------------------------------------------------------------

std::int32_t FindFreeUnitSlot() {
  // Freed numbers are passed over at first: with njednotek 5 the result is 6 even if slot 3 is
  // empty. Once the limit is reached, a slot the caller leaves empty is returned again by the next
  // call.
  ++njednotek;
  if (njednotek <= maxjednotek) return njednotek;
  njednotek = maxjednotek;
  for (std::int32_t n = 1; n <= maxjednotek; ++n)
    if (jednotky[n] == nullptr) return n;
  consistency_failure("FindFreeUnitSlot - Max Units Reached", "UDatStr", __LINE__);
  return 0;
}

void info_zmeneno_test(const TKQUnit* unit, bool Ikony) {
  // Without this, nullptr would match an unset ActiveUnit or SelectedUnit and mark the panel.
  if (unit == nullptr) return;
  if (info_zmeneno && (ikony_zmeneny || !Ikony)) return;
  if (unit != ActiveUnit && unit != SelectedUnit) return;
  info_zmeneno = true;
  if (Ikony) ikony_zmeneny = true;
}

void init_unit_table() {
  // Deletes no units, so any still in the table must be freed beforehand.
  jednotky.fill(nullptr);
  njednotek = 0;
  UnitFaces.fill(nullptr);
  ActiveUnit = nullptr;
  SelectedUnit = nullptr;
  oldActiveUnit = nullptr;
  info_zmeneno = false;
  ikony_zmeneny = false;
}

}  // namespace world
