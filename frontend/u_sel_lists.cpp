/*
 * Offers the parts a selected building can use and writes the chosen ones into its con... fields.
 * obnov_seznamy fills four lists for a workshop or factory, or one for a bunker or turret, from
 * the rule tables filtered by nation, technology and extensions. Vypis_CV then copies the choices
 * into the building and COMMCOMBOS_UPDATE shows the lists in the bound boxes and in Lua. A choice
 * made in a box comes back through kq_commcombos_indexchange, which changes SeznamI and runs
 * Vypis_CV again. Lists and entries count from 1 here, but from 0 in the boxes and in Lua.
 */
#include "frontend/u_sel_lists.h"

#include "foundation/plang.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "frontend/slua.h"
#include "render/panx_desktop.h"
#include "render/panx_listbox.h"
#include "world/namelists.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_vehicles.h"
#include "world/upredicates.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <exception>

namespace frontend {

// Row 0 and entry 0 are unused; row l holds its entries in 1..SeznamN[l].
std::array<std::array<TConstrEntry, kConstrListSize + 1>, kConstrLists + 1> Seznam;  // no braces: clang 14 fails on them
std::array<std::int32_t, kConstrLists + 1> SeznamN{};
// The chosen entry of each list, counted from 1; it is 1 even for an empty list.
std::array<std::int32_t, kConstrLists + 1> SeznamI{};
world::TKQBuilding* Seznamf = nullptr;
// All true from the moment a building is taken until the lists are dropped.
std::array<bool, kConstrLists + 1> brixvypis{};

namespace {

constexpr std::int32_t kChassis = 1, kEngines = 2, kControls = 3, kWeapons = 4, kMounts = 5;
// A control of this technology goes only to nation kSpecialControlNation;
// a weapon of kBeamTech also needs the extension of kind kBeamTechExtension.
constexpr std::uint8_t kSpecialControlTech = 3;
constexpr std::uint8_t kSpecialControlNation = 2;
constexpr std::uint8_t kBeamTech = 25;
constexpr std::int32_t kBeamTechExtension = 18;

// The number of the listed building, to see that it is still in the table.
std::int32_t g_listed_number = 0;

// Seznamf while it is still the table's unit of its number (checked without
// reading the unit, which may be gone); else the lists are forgotten.
world::TKQBuilding* listed() {
  // Must run before Seznamf is read, since the building may have been destroyed since the last
  // call.
  if (Seznamf != nullptr && world::unit_by_number(g_listed_number) != Seznamf) ResetConstrLists();
  return Seznamf;
}

// The ids of the five list boxes bound by KQ_COMMCOMBOS_SETUP (0: none).
std::array<std::int32_t, kConstrLists> g_boxes{};

bool is_factory_kind(std::int32_t kind) { return kind == world::b_workshop || kind == world::b_factory; }
bool is_mount_kind(std::int32_t kind) { return kind == world::b_bunker || kind == world::b_turret; }

bool researched(std::uint8_t tech, std::int32_t side) {
  // Technology 0 means none is needed. The side is checked before it is used as an index, so
  // outside 0..8 only parts without a technology are offered.
  return tech == 0 || (side >= 0 && side <= 8 && world::techs[tech][side].res);
}

void start_list(std::int32_t list) {
  // The slots are wiped as well as the count, because Vypis_CV reads slot 1 of an empty list
  // through the choice of 1.
  Seznam[std::size_t(list)].fill({});
  SeznamN[std::size_t(list)] = 0;
  SeznamI[std::size_t(list)] = 1;
}

// Appends an entry; `chosen` makes it the list's choice.  A full list
// takes no more.
void add_entry(std::int32_t list, std::u16string text, std::int32_t number, bool chosen) {
  std::int32_t& n = SeznamN[std::size_t(list)];
  // Slot kConstrListSize is the last one of the array, so a further entry would be written past
  // its end.
  if (n >= kConstrListSize) return;
  ++n;
  Seznam[std::size_t(list)][std::size_t(n)] = {std::move(text), number};
  if (chosen) SeznamI[std::size_t(list)] = n;
}

std::u16string rules_name(const std::string& name) { return foundation::cp1252_to_utf16(world::get_string(name)); }

// Each list starts with the building's stored part as its choice; when that part is no longer
// offered, the choice stays at the first entry.
void fill_factory(const world::TKQBuilding& b) {
  const auto& dv = world::defvehicles;
  const std::int32_t side = b.strana;
  // The smaller of the count and the table size keeps the index inside the table.
  for (std::int32_t c = 1; c <= std::min(world::nchassis, world::maxchassis); ++c) {
    const world::tdefchassis& d = dv.chassis[c];
    if (d.nation == b.narod && researched(d.tech, side) && world::has_extension(b, d.produced_in))
      add_entry(kChassis, rules_name(d.name), c, c == b.conchassis);
  }
  for (std::int32_t e = 1; e <= std::min(world::nengines, world::maxengines); ++e) {
    const world::tdefengine& d = dv.engines[e];
    // Engines are not filtered by nation, unlike chassis and weapons.
    if (researched(d.tech, side) && world::has_extension(b, d.produced_in))
      add_entry(kEngines, rules_name(d.name), e, e == b.conengine);
  }
  // An empty engine list gets one entry numbered -1. Vypis_CV stores that -1 in conengine, and
  // seznamiValid rejects it because it is below 1.
  if (SeznamN[kEngines] == 0) add_entry(kEngines, foundation::LangGetString(kNoEngineText), -1, true);
  for (std::int32_t k = 1; k <= std::min(world::ncontrols, world::maxcontrols); ++k) {
    const world::tdefcontrol& d = dv.controls[k];
    if (!researched(d.tech, side) || !world::has_extension(b, d.produced_in)) continue;
    if (d.tech == kSpecialControlTech && b.narod != kSpecialControlNation) continue;
    add_entry(kControls, rules_name(d.name), k, k == b.concontrol);
  }
  for (std::int32_t w = 1; w <= std::min(world::nweapons, world::maxweapons); ++w) {
    const world::tdefweapon& d = dv.weapons[w];
    if (d.nation != b.narod || !researched(d.tech, side) || !world::has_extension(b, d.produced_in)) continue;
    if (d.tech == kBeamTech && !world::has_extension(b, kBeamTechExtension)) continue;
    add_entry(kWeapons, rules_name(d.name), w, w == b.conweapon);
  }
}

void fill_mount(const world::TKQBuilding& b) {
  const auto& dv = world::defvehicles;
  for (std::int32_t w = 1; w <= std::min(world::nweapons, world::maxweapons); ++w) {
    const world::tdefweapon& d = dv.weapons[w];
    if (d.nation != b.narod) continue;
    // One of three properties is enough: an attack with a range above 1, a negative sight, or
    // turretable. A weapon of range 1 with sight 0 that is not turretable is left out.
    if (!((d.canattack && d.attack.maxrange > 1) || d.sight < 0 || d.turretable)) continue;
    // The extension is looked for in the whole base, not on the building itself as in
    // fill_factory.
    if (!researched(d.tech, b.strana) || !world::base_has_extension(b.base, d.produced_in, b.narod)) continue;
    add_entry(kMounts, rules_name(d.name), w, w == b.conweapon);
  }
}

// The building becomes the listed one with lists first..last empty.
void take_building(world::TKQBuilding& b, std::int32_t first, std::int32_t last) {
  brixvypis.fill(true);
  Seznamf = &b;
  // Kept beside the pointer so that listed() can ask the table for this number without reading the
  // building.
  g_listed_number = b.cislo;
  for (std::int32_t l = first; l <= last; ++l) start_list(l);
}

// The choice must lie in 1..kConstrListSize; Vypis_CV checks this before calling.
std::int32_t chosen_number(std::int32_t list) {
  return Seznam[std::size_t(list)][std::size_t(SeznamI[std::size_t(list)])].i;
}

render::TPANX_Listbox* box(std::int32_t c) {
  const std::int32_t id = g_boxes[std::size_t(c)];
  if (id == 0) return nullptr;
  // Looked up by id each time instead of keeping a pointer; an element that is not a list box
  // gives nullptr.
  return dynamic_cast<render::TPANX_Listbox*>(render::PANX_Registry.GetElement(id));
}

// The shown name of entry number n of list box c (0..4).
std::u16string shown_name(std::int32_t c, std::int32_t n) {
  // Boxes 3 and 4 both show weapons and share the fourth name table.
  const auto& names = world::defVehicleNames[std::min(c, 3)];
  // A number outside 0..200 gives an empty name instead of reading beyond the table.
  return foundation::Vever2Revor(n >= 0 && n <= 200 ? names[n] : std::u16string());
}

}  // namespace

void ResetConstrLists() {
  Seznamf = nullptr;
  g_listed_number = 0;
  brixvypis.fill(false);
  for (std::int32_t l = 1; l <= kConstrLists; ++l) start_list(l);
}

void obnov_seznamy(world::TKQUnit* unit) {
  // Called for its side effect: if the listed building is gone the lists are reset, so the
  // comparisons with Seznamf below do not match a stale pointer.
  listed();
  world::TKQBuilding* b = world::as_building(unit);
  const std::int32_t kind = b != nullptr ? world::building_kind(*b) : -1;
  if (b != nullptr && is_factory_kind(kind)) {
    // The building already listed keeps its lists and choices. New research or a new extension
    // therefore shows only after ResetConstrLists or after another unit has been passed in.
    if (b == Seznamf) return;
    take_building(*b, kChassis, kWeapons);
    fill_factory(*b);
    Vypis_CV();
  } else if (b != nullptr && is_mount_kind(kind)) {
    if (b == Seznamf) return;
    take_building(*b, kMounts, kMounts);
    fill_mount(*b);
    Vypis_CV();
  } else if (Seznamf != nullptr) {
    // Only the building is let go; the entries stay in Seznam until a list is started again.
    brixvypis.fill(false);
    Seznamf = nullptr;
  }
}

void Vypis_CV() {
  world::TKQBuilding* b = listed();
  if (b == nullptr) return;
  const bool factory = is_factory_kind(world::building_kind(*b));
  const std::int32_t first = factory ? kChassis : kMounts, last = factory ? kWeapons : kMounts;
  // All choices are checked before the first field is written, so the building is never half
  // updated. The limit is the list size, not SeznamN, so an empty list passes and yields the
  // number of its wiped slot.
  for (std::int32_t l = first; l <= last; ++l)
    if (SeznamI[std::size_t(l)] < 1 || SeznamI[std::size_t(l)] > kConstrListSize) return;
  if (factory) {
    b->conchassis = chosen_number(kChassis);
    b->conengine = chosen_number(kEngines);
    b->concontrol = chosen_number(kControls);
    b->conweapon = chosen_number(kWeapons);
  } else {
    b->conweapon = chosen_number(kMounts);
  }
  COMMCOMBOS_UPDATE();
}

std::string CommCombosTable() {
  std::string outer;
  for (std::int32_t c = 0; c < kConstrLists; ++c) {
    const std::int32_t list = c + 1;
    std::string items;
    for (std::int32_t e = 1; e <= SeznamN[std::size_t(list)]; ++e) {
      // The -1 of the missing engine becomes 0, so Lua gets no negative ID.
      const std::int32_t n = std::max(0, Seznam[std::size_t(list)][std::size_t(e)].i);
      foundation::LUASTR_Add(items, "NAME", shown_name(c, n), true);
      foundation::LUASTR_Add(items, "ID", n);
    }
    const std::string element = "{ITEMS={" + items + "},COUNT=" + std::to_string(SeznamN[std::size_t(list)]) +
                                ",SEL=" + std::to_string(SeznamI[std::size_t(list)] - 1) + "}";
    foundation::LUASTR_ARRAY_ADD(outer, c, element);
  }
  return outer;
}

void COMMCOMBOS_UPDATE() {
  for (std::int32_t c = 0; c < kConstrLists; ++c) {
    render::TPANX_Listbox* lb = box(c);
    if (lb == nullptr) continue;
    const std::int32_t list = c + 1;
    std::u16string text;
    for (std::int32_t e = 1; e <= SeznamN[std::size_t(list)]; ++e) {
      text += shown_name(c, std::max(0, Seznam[std::size_t(list)][std::size_t(e)].i));
      // Each row ends with a carriage return, the last one too; the comparison with the box's text
      // relies on the same form.
      text += u'\r';
    }
    const std::int32_t index = SeznamI[std::size_t(list)] - 1;
    // A box is touched only when its rows or its choice differ, while the table for Lua is sent on
    // every call.
    if (lb->GetText() != text || lb->FIndex != index) {
      lb->SetText(text);
      lb->SetIndex(index);
    }
  }
  if (LUAScript) LUAScript->ToLua("FROMKQ_COMMCOMBOS_UPDATE({" + CommCombosTable() + "})", "COMMCOMBOS_UPDATE");
}

// True when a building is listed and each of lists 1 to 4 has a real choice. An empty list fails
// because its choice 1 exceeds its count 0.
bool seznamiValid() {
  if (listed() == nullptr) return false;
  for (std::int32_t l = kChassis; l <= kWeapons; ++l) {
    const std::int32_t i = SeznamI[std::size_t(l)];
    if (i < 1 || i > SeznamN[std::size_t(l)] || Seznam[std::size_t(l)][std::size_t(i)].i < 1) return false;
  }
  return true;
}

// ---- Lua ---------------------------------------------------------------------------------

namespace {

// KQ_COMMCOMBOS_SETUP(five ids): the list boxes, each tagged with its slot.
int kq_commcombos_setup(lua_State* L) {
  for (std::int32_t c = 0; c < kConstrLists; ++c) {
    // Lua arguments count from 1, so box 0 comes from argument 1.
    const std::int32_t id = LUA_ToInt(L, c + 1);
    render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
    // An id without an element is stored as 0, which box() treats as no box.
    g_boxes[std::size_t(c)] = e != nullptr ? id : 0;
    if (e != nullptr) e->FTag = c;
  }
  return 0;
}

int kq_commcombos_update(lua_State*) {
  // Exceptions are caught here and logged, since a C++ exception must not run on into the Lua
  // library that called this function.
  try {
    COMMCOMBOS_UPDATE();
  } catch (const std::exception& ex) {
    foundation::SError("KQ_COMMCOMBOS_UPDATE", ex.what());
  }
  return 0;
}

// KQ_COMMCOMBOS_INDEXCHANGE(slot): the box's choice into the list its tag names.
int kq_commcombos_indexchange(lua_State* L) {
  const std::int32_t slot = LUA_ToInt(L, 1);
  if (slot < 0 || slot >= kConstrLists) {
    foundation::SError("KQ_COMMCOMBOS_INDEXCHANGE", "Index needs to be within 0..4");
    return 0;
  }
  try {
    // The box counts from 0 and the list from 1: FIndex 2 becomes choice 3. An FIndex of -1
    // becomes 0, and Vypis_CV then returns without writing if the building uses that list.
    if (render::TPANX_Listbox* lb = box(slot); lb != nullptr && lb->FTag >= 0 && lb->FTag < kConstrLists)
      SeznamI[std::size_t(lb->FTag + 1)] = lb->FIndex + 1;
    Vypis_CV();
    world::ikony_zmeneny = true;
  } catch (const std::exception& ex) {
    foundation::SError("KQ_COMMCOMBOS_INDEXCHANGE", ex.what());
  }
  return 0;
}

}  // namespace

void ConstrListsRegister() {
  // Done even without a script: the ids bound earlier are dropped, and no box is filled until
  // KQ_COMMCOMBOS_SETUP has run again.
  g_boxes.fill(0);
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_COMMCOMBOS_SETUP", kq_commcombos_setup);
  LUAScript->RegFunc("KQ_COMMCOMBOS_UPDATE", kq_commcombos_update);
  LUAScript->RegFunc("KQ_COMMCOMBOS_INDEXCHANGE", kq_commcombos_indexchange);
}

}  // namespace frontend
