/*
 * Builds a Lua table that describes one unit for the information panel and hands it to the
 * interface script when its text differs from the last one sent. InfoPanelIdle drives the work:
 * zjisti_info chooses the unit, sends its table through UpdateInfoPanel, then compares the unit
 * with the record in ipdata and raises change flags that InfoPanelIdle consumes. table_entries
 * writes the common fields and adds the part for a person, vehicle or building; a person inside
 * another unit nests that unit's table. Building the shown table also sets PANXSwapID, which the
 * Lua function KQ_INFO_SWAPUNIT later uses to select the partner unit. InfoPanelReset and
 * InfoPanelRegister clear the remembered text so that the next table goes out whatever it holds.
 */
#include "frontend/u_infopanel.h"

#include "foundation/pakhelpers.h"
#include "foundation/serrorhelper.h"
#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "foundation/timesource.h"
#include "frontend/missionstart.h"
#include "frontend/selection_seam.h"
#include "frontend/slua.h"
#include "frontend/u_sel.h"
#include "frontend/wndmsg.h"
#include "simulation/umikrotasks.h"
#include "world/namelists.h"
#include "world/uinfo.h"
#include "world/uinfotexts.h"
#include "world/ulookups.h"
#include "world/upower.h"
#include "world/upredicates.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"

extern "C" {
#include <lua.h>
}

#include <cmath>
#include <cstdio>
#include <exception>

namespace frontend {

// State of the shown unit as note_changes last saw it; each pass compares against it and then
// overwrites it.
tinfo_panel ipdata;
// Sticky request for a refresh: set by a reset, a registration or a new unit number, and cleared
// at the end of zjisti_info.
bool ipchanged = false;
world::TechType ipTechType = world::TT_None;
// Raised for changes in a vehicle's health ratio or an active building's stage. zjisti_info clears
// it at the start of each pass, so InfoPanelIdle must read it right after that call.
bool info_hitpointychanged = false;
// Number of the unit the swap button selects, 0 for none. Only a table built with set_panx_swap
// changes it, apart from a reset.
std::int32_t PANXSwapID = 0;
// Number of the unit whose table UpdateInfoPanel builds, 0 when nothing is shown.
std::int32_t PANXInfoCislo = 0;
// Text of the last table, kept to suppress identical sends. A real table is never empty, so
// clearing this forces the next send.
std::string LastInfoPanelData;
std::uint64_t InfoLastTime = 0;

namespace {

// The unit shown when the game screen last saw a change.
std::int32_t LastIPUnitNum = 0;

using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;

// Queue tables hold this many entries whatever the queue's length; QUEUECOUNT carries the length
// itself.
constexpr std::int32_t kQueueShown = 5;
constexpr std::int32_t kLastName = 200;  // names exist for numbers 0..200

// ---- Table text ----------------------------------------------------------------------

std::string lit(const std::u16string& s) { return foundation::LuaLongString(foundation::utf16_to_utf8(s)); }
std::string lit8(const std::string& s) { return foundation::LuaLongString(s); }

void param(std::string& s, const char* name, std::int64_t v) { foundation::LUASTR_Add(s, name, v); }
void paramS(std::string& s, const char* name, const std::u16string& v) { foundation::LUASTR_Add(s, name, v, true); }
void paramB(std::string& s, const char* name, bool v) { foundation::LUASTR_Add(s, name, v); }
// Name={inner},
void table(std::string& s, const char* name, const std::string& inner) { foundation::LUASTR_TABLE_ADD(s, name, inner); }

// [1]=a,[2]=b,... of ready-made values.
template <class F>
std::string array(std::int32_t count, F value) {
  // The value callback must return finished Lua text, since nothing is quoted here. It runs once
  // for each index in rising order, which GetExtensions relies on to count while it formats. A
  // count of 0 gives an empty string.
  std::string out;
  for (std::int32_t i = 1; i <= count; ++i) out += "[" + std::to_string(i) + "]=" + value(i) + ",";
  return out;
}

std::string texts(const std::array<std::u16string, 5>& t) {
  return array(5, [&](std::int32_t i) { return lit(t[std::size_t(i - 1)]); });
}

std::string numbers(const std::array<std::int64_t, 5>& v) {
  return array(5, [&](std::int32_t i) { return std::to_string(v[std::size_t(i - 1)]); });
}

// {TEXT=...,VALUE=...}
std::string info_item_to_params(const world::TInfoItem& item) {
  std::string s;
  paramS(s, "TEXT", item[1]);
  paramS(s, "VALUE", item[2]);
  return "{" + s + "}";
}

// rows x 4 text pairs, the item of row r and column c from cell(r, c).
template <class Cell>
std::string pairs(std::int32_t rows, Cell cell) {
  // Each cell starts from a fresh item, so text from the previous cell cannot leak into one that
  // the callback leaves unfilled.
  return array(rows, [&](std::int32_t r) {
    return "{" + array(4, [&](std::int32_t c) {
             world::TInfoItem item;
             cell(r, c, item);
             return info_item_to_params(item);
           }) + "}";
  });
}

// A number outside 0..200 gives an empty name, so callers can pass the -1 of a missing kind
// without a check of their own.
std::u16string name_of(const world::parray<std::u16string, 0, 200>& names, std::int32_t n) {
  return n >= 0 && n <= kLastName ? names[n] : std::u16string();
}
std::u16string GetKindName(std::int32_t kind) { return name_of(world::defBuildNames, kind); }
std::u16string GetResearchName(std::int32_t tech) { return name_of(world::defTechNames, tech); }
// A lab queue mixes two sorts of entry: numbers from 0 up are technologies, negative ones are
// building kinds with the sign turned. For example, 12 reads technology name 12 and -7 reads
// building name 7.
std::u16string GetLabQueueName(std::int32_t n) { return n >= 0 ? GetResearchName(n) : GetKindName(-n); }

// The kind of building definition n; -1 outside the definitions.
std::int32_t GetBuildingKind(std::int32_t n) {
  // The range is tested before the lookup, and a definition may still be null; both cases end as
  // kind -1.
  const world::tdefbuilding* d = n >= 1 && n <= world::nbuildings ? world::building_def(n) : nullptr;
  return d != nullptr ? d->kind : -1;
}

// The OpenGL texture of the unit's big face: none while faces are not
// composed (drawing/unit_faces.h), and never in the server build.
std::int32_t face_texture(std::int32_t /*unit*/) { return 0; }

// The order speed, defend, eff1, eff2, eff3 is shared by the VALUES entry of people and vehicles
// and by the record in note_changes, so a reordering affects both.
std::array<std::int64_t, 5> values_of(const world::TUnitParameters& p) {
  return {p.speed, p.defend, p.eff1, p.eff2, p.eff3};
}

// ---- Common entries, people, vehicles ----------------------------------------------------------

std::string table_entries(TKQUnit& u, bool set_swap, std::int32_t sort_index);

void common_entries(std::string& s, const TKQUnit& u, std::int32_t sort_index) {
  param(s, "SORTINDEX", sort_index);
  param(s, "ID", u.cislo);
  param(s, "TEXTURE", face_texture(u.cislo));
  param(s, "TYP", u.Typ());
  param(s, "HEALTH", u.health);
  param(s, "MAXHEALTH", u.maxhealth);
  param(s, "SIDE", u.strana);
  param(s, "NATION", u.narod);
  param(s, "ACTIVITY", std::int32_t(u.activity));
  // The reduction is sent as a whole percentage: 0.25 becomes 25. Under the default rounding mode
  // halves go to the even number, so 0.125 gives 12.
  param(s, "MORALDR", std::int64_t(std::nearbyint(u.GetBFlagDamageReduction() * 100)));
  param(s, "SORTNUMBER", u.SortNumber);
  paramB(s, "DEADUNIT", u.DeadUnit);
  param(s, "TRVANINAPADU", u.trvaninapadu);
}

// The class type, except the skill of an ape-man soldier or engineer.
std::int32_t main_skill(const TKQHuman& h) {
  // The result is matched against the four skill places 1..4 in human_entries; any other class
  // type leaves all four icons at 0.
  if (h.povolani == world::class_apeman_soldier) return 1;
  if (h.povolani == world::class_apeman_engineer) return 2;
  return world::get_class_type(h);
}

// The container that counts for a person: the Shift preview's while it
// shows this person.
TKQUnit* container_of(const TKQHuman& h) {
  // The preview is matched by unit number. While it applies, its container is returned even when
  // null, so a person previewed as outside shows no container although the real one may have one.
  const TKQHuman* preview = world::fictive_human;
  const bool shifted = (ShiftState & ssShift) != 0 && world::fictive_unit != nullptr;
  if (shifted && preview != nullptr && preview->cislo == h.cislo) return preview->jeuvnitr;
  return h.jeuvnitr;
}

void human_entries(std::string& s, TKQHuman& h, bool set_swap) {
  table(s, "INFO", texts({world::info_human_name(h), world::info_human_class(h), u"", u"", u""}));
  param(s, "CLASS", h.povolani);
  param(s, "CLASSTYPE", world::get_class_type(h));
  table(s, "VALUES", numbers(values_of(world::get_unit_parameters(h))));
  table(s, "VALUESTEXT",
        pairs(5, [&](std::int32_t r, std::int32_t c, world::TInfoItem& i) { world::info_human(h, r, c, i); }));
  const std::int32_t skill = main_skill(h);
  // At most one of the four places is 1, the one equal to the main skill.
  table(s, "SKILLICONS", array(4, [&](std::int32_t i) { return std::string(i == skill ? "1" : "0"); }));
  table(s, "SKILLS", array(4, [&](std::int32_t i) { return std::to_string(h.skills[i]); }));
  table(s, "SKILLSTEXT", pairs(4, [&](std::int32_t r, std::int32_t c, world::TInfoItem& i) {
          world::info_human_skill_new(h, r, c, i);
        }));
  param(s, "IMPORTANCE", h.dulezitost);
  table(s, "SKILLEXPERENCE", array(4, [&](std::int32_t i) { return std::to_string(h.experiences[i]); }));
  paramB(s, "CANATTACK", true);
  TKQUnit* inside = container_of(h);
  // The container is looked up again by its number, and INSIDEUNIT is left out when the lookup
  // finds nothing.
  TKQUnit* listed = inside != nullptr ? world::unit_by_number(inside->cislo) : nullptr;
  if (listed != nullptr) {
    if (set_swap) PANXSwapID = listed->cislo;
    // The nested call must not set the swap number: for a person driving a vehicle,
    // vehicle_entries would replace the vehicle's number with the driver's own and the button
    // would lead back to the same person. The vehicle and building parts nest no further unit, so
    // the recursion ends with them.
    table(s, "INSIDEUNIT", table_entries(*listed, false, -1));
  }
}

// WEAPON and, with one, its payload entries.
void weapon_entries(std::string& s, std::int32_t weapon) {
  param(s, "WEAPON", weapon);
  // Outside 1..maxweapons only WEAPON is written; the payload keys are absent, which Lua reads as
  // nil.
  if (weapon < 1 || weapon > world::maxweapons) return;
  const world::tdefweapon& d = world::defvehicles.weapons[weapon];
  param(s, "WEAPON_PAYLOADOVERRIDE", d.PayloadOverride);
  const std::int32_t base = d.base_weapon;
  // The payload type comes from the base weapon when base_weapon is a valid number, else from the
  // weapon itself. With base_weapon 5 it is weapon 5's anim_type; with 0 it is the weapon's own.
  const world::tdefweapon& a = base >= 1 && base <= world::maxweapons ? world::defvehicles.weapons[base] : d;
  param(s, "WEAPON_PAYLOAD", a.attack.anim_type);
}

bool weapon_can_attack(std::int32_t weapon) {
  return weapon >= 1 && weapon <= world::maxweapons && world::defvehicles.weapons[weapon].canattack;
}

void vehicle_entries(std::string& s, TKQVehicle& v, bool set_swap) {
  table(s, "INFO", texts({world::info_vehicle_type1(v), world::info_vehicle_type2(v), world::info_vehicle_type3(v),
                          world::info_vehicle_type4(v), world::info_vehicle_type5(v)}));
  table(s, "VALUES", numbers(values_of(world::get_unit_parameters(v))));
  table(s, "VALUESTEXT",
        pairs(5, [&](std::int32_t r, std::int32_t c, world::TInfoItem& i) { world::info_vehicle(v, r, c, i); }));
  param(s, "CONTROLLER", v.controler);
  param(s, "CHASSIS", v.podvozek);
  const bool chassis_ok = v.podvozek >= 1 && v.podvozek <= world::maxchassis;
  // Stands in for the definition when the chassis number is out of range, so the array is not read
  // outside its bounds. It must outlive the reference ch below.
  const world::tdefchassis empty_chassis{};
  const world::tdefchassis& ch = chassis_ok ? world::defvehicles.chassis[v.podvozek] : empty_chassis;
  param(s, "CHASSIS_WEIGHT", ch.weight);
  param(s, "CHASSIS_MOVEMENT_TYPE", ch.movement_type);
  param(s, "ENGINE", v.motor);
  weapon_entries(s, v.zbran);
  // A driver on board takes precedence over a remote one. Both fill the second unit's entries, but
  // only the one on board becomes the swap target.
  const TKQUnit* driver = v.driver != nullptr ? v.driver : v.Remote_driver;
  if (set_swap && v.driver != nullptr) PANXSwapID = v.driver->cislo;
  param(s, "ID2", driver != nullptr ? driver->cislo : 0);
  // Without a driver both health entries are full_health, which makes a full ratio; ID2 = 0 is
  // what tells the script that nobody is there.
  param(s, "HEALTH2", driver != nullptr ? driver->health : world::full_health);
  param(s, "MAXHEALTH2", driver != nullptr ? driver->maxhealth : world::full_health);
  param(s, "TEXTURE2", driver != nullptr ? face_texture(driver->cislo) : 0);
  paramB(s, "CANATTACK", weapon_can_attack(v.zbran));
}

// ---- Buildings ---------------------------------------------------------------------------

std::u16string u16(const std::string& s) { return foundation::utf8_to_utf16(s); }

// Level 3 with a side upgrade of 2 reads "3+2"; without an upgrade it is just "3".
std::u16string GetBuildingLevelText(const TKQBuilding& b) {
  std::string t = std::to_string(b.level);
  const std::int32_t plus = world::get_upgrade_value(world::upgr_BuildingsQuality, b.strana);
  if (plus > 0) t += "+" + std::to_string(plus);
  return u16(t);
}

// Occupants against places, such as "2/5"; empty for a building without places, so no "0/0"
// appears.
std::u16string GetBuildingOccupationText(const TKQBuilding& b, const world::tdefbuilding* d) {
  if (d == nullptr || d->humans == 0) return {};
  return u16(std::to_string(b.nuvnitr) + "/" + std::to_string(d->humans));
}

// get_need changes nothing outside the power resolution, so the panel may ask.
std::u16string GetBuildingPowerText(TKQBuilding& b, const world::tdefbuilding* d) {
  // The sign of energy chooses the figures: negative means a producer, shown as production against
  // its maximum; positive means a consumer, shown as need against its maximum. Zero gives no text.
  if (d == nullptr || d->energy == 0) return {};
  if (d->energy < 0) return u16(std::to_string(world::get_prod(b)) + "/" + std::to_string(world::get_prodmax(b)));
  return u16(std::to_string(world::get_need(b)) + "/" + std::to_string(world::get_needmax(b)));
}

// The script receives these by position: level, obrana, occupation, power. A text that does not
// apply stays as an empty string so that the later ones keep their index.
std::string GetBuildingSkillInfo(TKQBuilding& b, const world::tdefbuilding* d) {
  std::array<std::u16string, 4> t = {GetBuildingLevelText(b), u16(std::to_string(b.obrana)),
                                     GetBuildingOccupationText(b, d), GetBuildingPowerText(b, d)};
  return array(4, [&](std::int32_t i) { return lit(t[std::size_t(i - 1)]); });
}

bool is_lab_queue(std::int32_t kind) {
  return kind == world::b_lab || kind == world::b_lab_half || kind == world::b_lab_full || kind == 39;
}
bool is_factory(std::int32_t kind) { return kind == world::b_workshop || kind == world::b_factory; }

std::string GetLabQueue(const TKQBuilding& b, std::int32_t& count) {
  world::parray<std::int32_t, 0, world::max_queue_items - 1> techs;
  world::Get_Lab_Queue(b, techs, count);
  // The queue counts from 0 and the Lua array from 1, hence i - 1. With two items queued, entries
  // 3 to 5 carry ID -1 and an empty name, and the unused slots are not read.
  return array(kQueueShown, [&](std::int32_t i) {
    std::string e;
    const bool used = i <= count;
    param(e, "ID", used ? techs[i - 1] : -1);
    paramS(e, "NAME", used ? GetLabQueueName(techs[i - 1]) : std::u16string());
    return "{" + e + "}";
  });
}

// Items and count go back to the caller because building_entries also needs the first item for
// FACTORYCURRENTBUILD. Entries past the count get an empty IMG.
std::string GetFactoryQueue(const TKQBuilding& b, std::int32_t& count,
                            world::parray<world::TVehicleItem, 0, world::max_queue_items - 1>& items) {
  world::Get_Factory_Queue(b, items, count);
  return array(kQueueShown, [&](std::int32_t i) {
    const world::TVehicleItem& v = items[i - 1];
    const std::string img = i <= count ? MakeVehicleQueueItem(b.narod, v.chassis, v.engine, v.control, v.weapon) : "";
    return "{IMG=" + lit8(img) + ",}";
  });
}

// Null means nothing is being built and gives three empty texts. The order sent is weapon, engine,
// control, which differs from the order of the name tables.
std::string GetFactoryCurrentBuild(const world::TVehicleItem* first) {
  const auto& n = world::defVehicleNames;
  std::array<std::u16string, 3> t;
  if (first != nullptr) {
    t[0] = name_of(n[3], first->weapon);
    t[1] = first->engine != 0 ? name_of(n[1], first->engine) : std::u16string();
    t[2] = name_of(n[2], first->control);
  }
  return array(3, [&](std::int32_t i) { return lit(t[std::size_t(i - 1)]); });
}

// All five places are written so that an extension keeps its position. With extensions at places 1
// and 4 the count is 2, and places 2, 3 and 5 have ID -1. ID is the building kind, not the unit
// number.
std::string GetExtensions(const TKQBuilding& b, std::int32_t& count) {
  count = 0;
  return array(5, [&](std::int32_t i) {
    const TKQBuilding* e = b.exts[i];
    const std::int32_t kind = e != nullptr ? GetBuildingKind(e->druh) : -1;
    if (e != nullptr) ++count;
    std::string s;
    param(s, "ID", kind);
    paramS(s, "NAME", e != nullptr ? GetKindName(kind) : std::u16string());
    return "{" + s + "}";
  });
}

void building_entries(std::string& s, TKQBuilding& b) {
  const world::tdefbuilding* d = world::building_def(b.druh);
  const std::int32_t kind = GetBuildingKind(b.druh);
  // The third line is filled only for a building with exactly one place that also has a weapon or
  // is a breastwork.
  const bool line3 = d != nullptr && d->humans == 1 && (b.zbran != 0 || kind == world::b_breastwork);
  table(s, "INFO", texts({world::info_building_type1(b), world::info_building_type2(b),
                          line3 ? world::info_building_type3(b) : std::u16string(), u"", u""}));
  const world::TUnitParameters p = world::get_unit_parameters(b);
  // Buildings send the three eff values first and pad with two zeros, unlike the order of
  // values_of. The text rows below match them: rows 1 to 3 ask info_building for rows 3 to 5.
  table(s, "VALUES", numbers({p.eff1, p.eff2, p.eff3, 0, 0}));
  table(s, "VALUESTEXT",
        pairs(3, [&](std::int32_t r, std::int32_t c, world::TInfoItem& i) { world::info_building(b, r + 2, c, i); }));
  param(s, "BUILDINGID", b.druh);
  const std::int32_t kind1 = b.druh1 != 0 ? GetBuildingKind(b.druh1) : -1;
  const std::int32_t kind2 = b.druh2 != 0 ? GetBuildingKind(b.druh2) : -1;
  param(s, "KIND", kind);
  param(s, "KIND1", kind1);
  param(s, "KIND2", kind2);
  paramS(s, "KINDNAME", GetKindName(kind));
  paramS(s, "KIND1NAME", GetKindName(kind1));
  paramS(s, "KIND2NAME", GetKindName(kind2));
  weapon_entries(s, b.zbran);
  table(s, "BUDINFO", GetBuildingSkillInfo(b, d));
  paramB(s, "BUDISUPGRADE", d != nullptr && d->upgraded_from != -1);
  // Appended directly because GetBuildingPhase already returns a Lua number as text; a string
  // entry would put it in quotes.
  s += "PHASE=" + GetBuildingPhase(b.faze, b.nfazi) + ",";
  paramB(s, "CANATTACK", weapon_can_attack(b.zbran));
  param(s, "RESEARCH", b.research);
  paramS(s, "RESEARCHNAME", GetResearchName(b.research));
  // Stays 0 for a building that is neither lab nor factory. The queue must be formatted before
  // QUEUECOUNT is written, because formatting it fills this in.
  std::int32_t count = 0;
  world::parray<world::TVehicleItem, 0, world::max_queue_items - 1> items;
  if (is_lab_queue(kind)) {
    table(s, "QUEUE", GetLabQueue(b, count));
  } else if (is_factory(kind)) {
    table(s, "QUEUE", GetFactoryQueue(b, count, items));
  } else {
    table(s, "QUEUE", "");
  }
  param(s, "QUEUECOUNT", count);
  // items is filled only on the factory path, so its first element is used only for a factory with
  // a queue that is not empty.
  table(s, "FACTORYCURRENTBUILD", GetFactoryCurrentBuild(is_factory(kind) && count > 0 ? &items[0] : nullptr));
  paramB(s, "PATROL", b.ukol != nullptr && b.ukol->patrol);
  std::int32_t exts = 0;
  // Must come before EXTENSIONSCOUNT, since the formatting does the counting.
  table(s, "EXTENSIONS", GetExtensions(b, exts));
  param(s, "EXTENSIONSCOUNT", exts);
}

std::string table_entries(TKQUnit& u, bool set_swap, std::int32_t sort_index) {
  std::string s;
  common_entries(s, u, sort_index);
  if (TKQHuman* h = world::as_human(&u)) human_entries(s, *h, set_swap);
  if (TKQVehicle* v = world::as_vehicle(&u)) vehicle_entries(s, *v, set_swap);
  if (TKQBuilding* b = world::as_building(&u)) building_entries(s, *b);
  return s;
}

std::uint64_t now_ms() { return foundation::GameTimeSource().NowMs(); }

}  // namespace

// ---- Interfaces ------------------------------------------------------------------------------

std::string GetBuildingPhase(std::int32_t phase, std::int32_t phases) {
  if (phases == 0) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", double(phase) / double(phases));
  return buf;
}

// Builds a picture path from two-digit part numbers: nation 2 with parts 3, 1, 2 and 14 gives
// "InfoPanelFaces/vehimg-a-03-01-02-14.png". A nation outside 0..3 uses the first prefix, and a
// picture missing from the game packs becomes "InfoPanelFaces/None.png". An item with no chassis,
// engine or control is a weapon to be placed and returns a keyword instead of a path.
std::string MakeVehicleQueueItem(std::int32_t nation, std::int32_t chassis, std::int32_t engine, std::int32_t control,
                                 std::int32_t weapon) {
  if (chassis == 0 && engine == 0 && control == 0) return "PLACEWEAPON";
  static const char* const kNation[] = {"vehimg-n-", "vehimg-u-", "vehimg-a-", "vehimg-r-"};
  const auto two = [](std::int32_t n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); };
  std::string path = std::string("InfoPanelFaces\\") + kNation[nation >= 0 && nation <= 3 ? nation : 0] +
                     two(chassis) + "-" + two(engine) + "-" + two(control) + "-" + two(weapon) + ".tga";
  // The lookup uses the .tga name with backslashes, so the change to slashes and .png has to
  // follow it.
  if (!foundation::DoesGamePakFileExist("interface\\" + InterfPath2 + path)) path = "InfoPanelFaces\\None.tga";
  for (char& c : path)
    if (c == '\\') c = '/';
  return path.substr(0, path.size() - 4) + ".png";
}

std::string MakeInfoPanelData(std::int32_t id, bool set_panx_swap, std::int32_t sort_index) {
  // Cleared before the lookup, so an unknown unit or one without a partner leaves no stale swap
  // target behind. Calls with the flag off leave the panel's target alone.
  if (set_panx_swap) PANXSwapID = 0;
  TKQUnit* u = world::unit_by_number(id);
  // An unknown number still gives a valid table, with ID 0 and the caller's sort index.
  if (u == nullptr) return "{ID=0,SORTINDEX=" + std::to_string(sort_index) + "}";
  return "{" + table_entries(*u, set_panx_swap, sort_index) + "}";
}

void UpdateInfoPanel() {
  std::string data = MakeInfoPanelData(PANXInfoCislo, true, -1);
  if (data == LastInfoPanelData) return;
  // Remembered even when there is no script to receive it; InfoPanelRegister clears it so that a
  // script arriving later still gets the table.
  LastInfoPanelData = std::move(data);
  if (LUAScript) LUAScript->ToLua("FROMKQ_INFOPANEL_UPDATE(" + LastInfoPanelData + ")", "FROMKQ_INFOPANEL_UPDATE");
}

namespace {

// The active unit, else the first selected vehicle or building, else the
// last selected person.
TKQUnit* unit_shown() {
  if (world::ActiveUnit != nullptr) return world::ActiveUnit;
  // Stays TT_None when nothing is selected; otherwise zjisti_info sets it from the unit returned.
  ipTechType = world::TT_None;
  TKQUnit* taken = nullptr;
  for (std::int32_t n = 1; n <= world::njednotek; ++n) {
    TKQUnit* u = world::jednotky[n];
    if (u == nullptr || !(u->placed || u->DeadUnit) || u->selected == 0) continue;
    // A person gives way to whatever selected unit comes later, while a vehicle or building is
    // kept. Selected persons 3 and 5, vehicle 8 and building 9 yield 8; persons 3 and 5 alone
    // yield 5.
    if (taken == nullptr || world::as_human(taken) != nullptr) taken = u;
  }
  return taken;
}

// A maximum of 0 counts as ratio 0, which avoids the division.
double health_ratio(const TKQUnit& u) { return u.maxhealth != 0 ? double(u.health) / double(u.maxhealth) : 0; }

// Compares the unit with the record and notes what changed.
void note_changes(TKQUnit& u) {
  tinfo_panel& r = ipdata;
  const std::array<std::int64_t, 5> v = values_of(world::get_unit_parameters(u));
  bool changed = false;
  for (std::size_t i = 0; i < 5; ++i) {
    // The loop does not stop at the first difference, because every value must be recorded or it
    // would be reported again on the next pass.
    changed = changed || r.values[i] != v[i];
    r.values[i] = std::int32_t(v[i]);
  }
  if (TKQVehicle* veh = world::as_vehicle(&u)) {
    for (std::int32_t c = 1; c <= 3; ++c) {
      std::u16string t = world::info_vehicle_efficiency(*veh, c);
      changed = changed || t != r.efficiency_texts[std::size_t(c - 1)];
      r.efficiency_texts[std::size_t(c - 1)] = std::move(t);
    }
    r.picture = veh->obrazek;
  } else if (TKQBuilding* b = world::as_building(&u)) {
    for (std::int32_t c = 1; c <= 3; ++c) {
      std::u16string t = world::info_building_efficiency(*b, c);
      changed = changed || t != r.efficiency_texts[std::size_t(c - 1)];
      r.efficiency_texts[std::size_t(c - 1)] = std::move(t);
    }
    changed = changed || r.bud_cinnost != b->activity;
    // Progress on a working building raises only the lighter flag; a change of activity itself
    // counts as a full change above.
    if (b->activity != world::act_none && r.bud_faze != b->faze) info_hitpointychanged = true;
    r.bud_cinnost = b->activity;
    r.bud_faze = b->faze;
  } else if (TKQHuman* h = world::as_human(&u)) {
    r.picture = h->cxichtu;
    r.mainskill = world::get_class_type(*h);
  }
  const double hp = health_ratio(u);
  // Exact comparison works because the same health and maximum always divide to the same value.
  // For vehicles the change raises the hit point flag, for people and buildings the full one.
  if (hp != r.hitpoints) {
    if (world::as_vehicle(&u) != nullptr)
      info_hitpointychanged = true;
    else
      changed = true;
  }
  r.hitpoints = hp;
  if (changed) world::info_zmeneno = true;
}

}  // namespace

// Chooses the unit, sends its table if due, and only then updates the record. ipdata.number still
// holds the previous unit until after the send, which is how a switch is noticed.
void zjisti_info() {
  TKQUnit* u = unit_shown();
  std::int32_t number = u != nullptr ? u->cislo : 0;
  // A unit that its own number does not lead back to is treated as no unit at all.
  if (number < 0 || world::unit_by_number(number) != u) {
    number = 0;
    u = nullptr;
  }
  // Read before ipchanged is merged in, so it reports only a change raised since the flag was last
  // cleared.
  const bool was_changed = world::info_zmeneno;
  ipchanged = ipchanged || number != ipdata.number;
  world::info_zmeneno = world::info_zmeneno || ipchanged;
  info_hitpointychanged = false;
  const std::uint64_t now = now_ms();
  // The table is rebuilt on a change or once kInfoRefreshMs has passed. Taking the smaller time
  // keeps the unsigned subtraction from wrapping if the clock reads earlier than the last refresh:
  // now 100 against 250 gives 0, not a huge number.
  if (ipchanged || was_changed || number != PANXInfoCislo || now - std::min(now, InfoLastTime) >= kInfoRefreshMs) {
    InfoLastTime = now;
    PANXInfoCislo = number;
    UpdateInfoPanel();
  }
  if (u != nullptr) {
    ipdata.number = number;
    ipdata.utype = u->Typ();
    ipTechType = world::GetUnitTechType(u);
    note_changes(*u);
  } else {
    ipdata.number = 0;
    ipdata.hitpoints = 0;
  }
  ipchanged = false;
}

// Returns true only when the shown unit differs from the one at the last change, not when the same
// unit merely has new values.
bool InfoPanelIdle() {
  zjisti_info();
  bool unit_changed = false;
  if (world::info_zmeneno) {
    // A full change drops the hit point flag, so the immediate resend below happens only when
    // health or building progress changed alone.
    info_hitpointychanged = false;
    world::info_zmeneno = false;
    unit_changed = ipdata.number != LastIPUnitNum;
    LastIPUnitNum = ipdata.number;
  }
  if (info_hitpointychanged) UpdateInfoPanel();
  return unit_changed;
}

// Returns the panel to its starting state. Setting ipchanged and clearing the text together ensure
// that the next zjisti_info builds a table and sends it, even for unit 0.
void InfoPanelReset() {
  ipdata = {};
  ipchanged = true;
  ipTechType = world::TT_None;
  info_hitpointychanged = false;
  PANXSwapID = PANXInfoCislo = LastIPUnitNum = 0;
  LastInfoPanelData.clear();
  InfoLastTime = 0;
}

// ---- Lua ---------------------------------------------------------------------------------

namespace {

// KQ_INFO_SWAPUNIT(): selects the unit of the panel's swap button.
int kq_info_swapunit(lua_State*) {
  // Exceptions are caught here because they must not travel through Lua's C call frames.
  try {
    // The number is looked up at the time of the click, since the unit may have gone after the
    // table was built; then nothing is selected.
    if (PANXSwapID > 0)
      if (TKQUnit* u = world::unit_by_number(PANXSwapID)) SelectUnit(u, KeyboardShiftState(), false);
  } catch (const std::exception& ex) {
    foundation::SError("KQ_INFO_SWAPUNIT", ex.what());
  }
  return 0;
}

}  // namespace

void InfoPanelRegister() {
  // A fresh interface state has no panel yet: the next table is sent.
  LastInfoPanelData.clear();
  // The refresh is requested even without a script; only the function registration below needs
  // one.
  ipchanged = true;
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_INFO_SWAPUNIT", kq_info_swapunit);
}

}  // namespace frontend
