/*
 * Works out the state of each command panel button from the current unit and the world's globals.
 * DescribeUnit records the unit, or the building or vehicle a person sits in, and GetButtonState
 * then picks the building, vehicle or human rules by its type. The human and vehicle rules first
 * run the engineer's construction rules where they apply. The panel's hooks at the end skip
 * DescribeUnit: they copy the panel's own description into a fresh rule object, run one rule set,
 * and copy back the two visibility flags the panel keeps.
 */
#include "frontend/u_commstates.h"

#include <initializer_list>

#include "foundation/plang.h"
#include "frontend/commpanelbuttons.h"
#include "frontend/u_compreview.h"
#include "simulation/umikrotasks.h"
#include "world/ubases.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"
#include "world/ugameinit.h"
#include "world/ugameinit_tech.h"
#include "world/ugameinit_vehicles.h"
#include "world/ulookups.h"
#include "world/upredicates.h"

namespace frontend {

using world::TIconState;
using world::TIconStateState;
using world::TKQBuilding;
using world::TKQHuman;
using world::TKQUnit;
using world::TKQVehicle;
using namespace world;  // the icon names of the rule tables

namespace {

// Compared with a vehicle's base weapon for the CT link buttons. It has nothing to do with the 31
// in R(31), which is an index into the restrictions.
constexpr std::int32_t kBaseWeaponRemote = 31;

std::uint8_t my_side() { return world::ktery_hrac; }
// The restriction entry for the side in world::ktery_hrac. A set entry works as permission: the
// upgrade button, for one, needs R(up) to be true.
bool R(std::int32_t kind) { return GetRestricts(kind, my_side()); }
// For rules that go by the unit's or building's own side, which need not be my_side().
bool restricted_for(std::int32_t kind, std::int32_t side) { return GetRestricts(kind, side); }

bool crane(std::int32_t base_weapon) { return base_weapon == world::us_crane || base_weapon == world::ru_crane; }

// Pressed keeps its value; only the state and the reason text change.
void hide(TIconState& r) {
  r.State = TIconStateState::Hidden;
  r.DisReason.clear();
}

// Every rule set begins with this, so an id that no case handles leaves with def_state, no reason
// and not pressed.
void start(TIconState& r, TIconStateState def_state) {
  r.State = def_state;
  r.DisReason.clear();
  r.Pressed = false;
}

// A null unit counts as idle. A test such as sact == act_none therefore also holds when there is
// no shifted building, and rules that need one must check for it separately.
std::int32_t activity_of(const TKQUnit* u) { return u != nullptr ? std::int32_t(u->activity) : world::act_none; }

bool is_one_of(std::int32_t v, std::initializer_list<std::int32_t> set) {
  for (const std::int32_t s : set)
    if (v == s) return true;
  return false;
}

// Guards the arrays indexed by side, which the rules read for sides 0 to 8.
bool side_ok(std::int32_t s) { return s >= 0 && s <= 8; }

// The occupants of a building, 1..nuvnitr.
template <class F>
void each_occupant(const TKQBuilding& b, F f) {
  // Slots count from 1, and the walk stops at 16 even if nuvnitr is larger. Slots that hold no
  // person are passed over, so f gets a valid reference.
  for (std::int32_t i = 1; i <= b.nuvnitr && i <= 16; ++i)
    if (TKQHuman* h = world::as_human(b.uvnitr[i])) f(*h);
}

// Reads the shifted task, which may be absent; without one the answer is false.
bool shifted_patrol() { return fictive2_ukol != nullptr && fictive2_ukol->patrol; }

}  // namespace

// Type 23 is in this set, while the IT_Attack rules exclude it, so such a unit can be offered the
// ground attack without the plain one.
bool attack_type_hits_ground(std::int32_t t) { return is_one_of(t, {4, 6, 7, 19, 23}); }

// An unknown kind falls back to the first definition in the table. The result is null only when
// the table is empty, so callers still have to test it.
const world::tdefbuilding* GetDefBuilding(std::int32_t druh) {
  if (const world::tdefbuilding* d = world::building_def(druh)) return d;
  const auto& all = world::defbuildings.buildings;
  return all.empty() ? nullptr : &all.front();
}

// The range tests come before the array access and stop it for a bad id or side. Out of range
// reads as false, the same as an entry that is not set.
bool GetRestricts(std::int32_t id, std::int32_t side) {
  return id >= 0 && world::trestricts::in_range(id) && side_ok(side) && world::restricts[id][side];
}

std::int32_t BasesCount(std::int32_t side) { return zjisti_tlacitka_BasesCount(side); }
bool FactoryExists(std::int32_t side, std::int32_t nation) { return zjisti_tlacitka_FactoryExists(side, nation); }

// ---- The current unit ---------------------------------------------------------------

void TButtonStateRules::DescribeUnit(TKQUnit* unit, bool shift) {
  *this = TButtonStateRules{};
  // Stored before the null test, so the shift state is kept even when there is no unit.
  FLastShift = shift;
  if (unit == nullptr) return;
  FCurUnit = unit;
  FUnitNation = unit->narod;
  FUnitSide = unit->strana;
  FUnitHuman = world::as_human(unit) != nullptr;
  FUnitVehicle = world::as_vehicle(unit) != nullptr;
  FUnitBuilding = world::as_building(unit) != nullptr;
  // These four flags are taken from the unit itself and are not set again below for a person who
  // is inside something. A person of nation 1 in a vehicle of nation 3 ends with FUnitNation 3 but
  // FUnitAmer still true.
  FUnitNature = FUnitNation == 0;
  FUnitAmer = FUnitNation == 1;
  FUnitArab = FUnitNation == 2;
  FUnitRus = FUnitNation == 3;
  FCurUnitReady = world::unit_ready(*unit);
  if (TKQHuman* h = world::as_human(unit)) {
    FCurHuman = h;
    // For a person inside, the container takes over as current unit, with its nation, side and
    // readiness. FCurHuman still points at the person and FUnitHuman stays true, so the building
    // or vehicle rules get chosen while the person remains reachable.
    if (TKQUnit* in = h->jeuvnitr.get()) {
      FUnitInside = true;
      FUnitInsideBuilding = world::as_building(in) != nullptr;
      FUnitInsideVehicle = world::as_vehicle(in) != nullptr;
      FCurUnitReady = world::unit_ready(*in);
      FCurUnit = in;
      FUnitNation = in->narod;
      FUnitSide = in->strana;
    }
  }
}

bool TButtonStateRules::own_ready() const {
  return FCurUnit != nullptr && FCurUnit->strana == my_side() && FCurUnitReady;
}

// Free and Hold are offered while HoldFreeMode is on for my_side(), StandGround while it is off.
// The last argument combines the unit's own mode with the flags of the selection: with freemode
// false and neither flag set, Hold gets true and Free false. If the selection has both flags set,
// both buttons get true.
void TButtonStateRules::hold_free(int id, TIconState& r, bool allowed) {
  const TKQUnit* u = FCurUnit;
  const bool mode = world::HoldFreeMode[my_side()];
  const bool free = u != nullptr && u->freemode;
  // Null for a side outside 0 to 8; the unit's own mode then decides alone.
  const world::TMikroItem* m = side_ok(FUnitSide) ? &world::MikroParams[FUnitSide] : nullptr;
  if (id == IT_Free) Bool2ISP(r, allowed && mode, (m != nullptr && m->SelectedFree) || free);
  if (id == IT_Hold) Bool2ISP(r, allowed && mode, (m != nullptr && m->SelectedHold) || !free);
  if (id == IT_StandGround) Bool2ISP(r, allowed && !mode, !free);
}

// The test is on FCurUnit, which DescribeUnit may have turned into the container, so a driver gets
// the vehicle rules. Without a unit the result is left untouched, not reset.
void TButtonStateRules::GetButtonState(int id, TIconStateState def_state, TIconState& result) {
  if (FCurUnit == nullptr) return;
  if (world::as_building(FCurUnit) != nullptr) return GetButtonState_Building(id, def_state, result);
  if (world::as_vehicle(FCurUnit) != nullptr) return GetButtonState_Vehicle(id, def_state, result);
  if (FCurHuman != nullptr) GetButtonState_Human(id, def_state, result);
}

// ---- Construction --------------------------------------------------------------------

void TButtonStateRules::GetButtonState_Engineer(int id, TIconStateState def_state, TIconState& r) {
  // The human and vehicle rules have already reset r with the same def_state, so the second reset
  // loses nothing. It is needed when the panel's hook calls this rule set directly.
  start(r, def_state);
  const std::uint8_t me = my_side();
  // Shortens the common case of one technology, one further condition and one restriction, all
  // judged for my_side().
  auto tech = [&](std::int32_t t, bool plus, bool req) { Tech2ISHR(r, t, me, plus, req); };
  switch (id) {
    case IT_B_Depot: return Bool2ISR(r, true, R(0));
    case IT_B_WorkShop: return Bool2ISR(r, true, R(2));
    case IT_B_Armoury: return Bool2ISR(r, true, R(4));
    case IT_B_BasicLab: return Bool2ISR(r, true, R(6));
    case IT_B_RemoteCT: return tech(15, amer(), R(36));
    case IT_B_Teleport: return tech(38, rus(), R(34));
    case IT_B_PowerPlantSolar: return tech(35, amer() || arab(), R(27));
    case IT_B_PowerPlantOil: return tech(46, any_nation(), R(26));
    case IT_B_PowerPlantDodireza: return tech(21, any_nation(), R(28));
    // The one restriction in the building cases that goes by the unit's side and not by my_side().
    case IT_B_OilDrillingTower: return Bool2ISR(r, true, restricted_for(29, FUnitSide));
    case IT_B_DodirezaMine: return tech(20, true, R(30));
    case IT_B_BWorks: return Bool2ISR(r, true, R(31));
    case IT_B_Bunker: return Bool2ISR(r, true, R(32));
    case IT_B_Turret: return tech(32, amer() || rus(), R(33));
    case IT_FE_Track: return Bool2ISR(r, any_nation(), R(16));
    case IT_FE_Gun: return tech(39, any_nation(), R(17));
    case IT_FE_Rocket: return tech(40, any_nation(), R(18));
    case IT_FE_NonCombat: return Bool2ISR(r, amer() || rus(), R(19));
    // Takes two technologies, each with its own side, nation condition and restriction: 6 with
    // R(20) and 15 with R(22).
    case IT_FE_Radar: return Tech2ISHR2(r, 6, me, amer() || arab(), R(20), 15, FUnitSide, arab(), R(22));
    case IT_FE_Dodireza: return tech(21, any_nation(), R(21));
    case IT_FE_Stitching: return Bool2ISR(r, arab(), R(23));
    case IT_FE_Computer: return tech(27, amer() || rus(), R(24));
    case IT_FE_Laser: return tech(10, amer(), R(25));
    // The group buttons have no technology of their own; they depend on whether IsSomeTechEnabled
    // finds something for the group.
    case ITG_BuildResources:
    case ITG_Build_Fortification: return Bool2IS(r, IsSomeTechEnabled(id));
    case ITG_FactoryAddExtension: return Bool2IS(r, R(3) && IsSomeTechEnabled(id));
    default: return;
  }
}

// ---- People -------------------------------------------------------------------------------

void TButtonStateRules::GetButtonState_Human(int id, TIconStateState def_state, TIconState& r) {
  start(r, def_state);
  const TKQHuman* h = FCurHuman;
  if (h == nullptr) return;
  const std::int32_t cls = h->povolani;
  // The construction rules go first and the switch below follows. Their result survives because
  // the switch has no case for their ids and returns by default; a case added below for one of
  // those ids would replace it.
  if (cls == world::class_engineer) GetButtonState_Engineer(id, def_state, r);
  const std::uint8_t side = h->strana;
  // For a person inside something, FCurUnitReady is the container's readiness, while the reach and
  // the side are the person's own.
  const bool can_attack = h->max_dosah_utoku > 0 && h->strana == my_side() && FCurUnitReady;
  const bool inside = FUnitInside;
  // A person who is getting up already counts as walking, so the Walk and Crawl pair switches when
  // the activity starts and not when it ends.
  const bool crawling = h->plizi && h->activity != world::act_stand_up;
  switch (id) {
    case IT_Attack: return Bool2IS(r, can_attack && h->typ_utoku != 23);
    case IT_AttackGround: return Bool2IS(r, can_attack && attack_type_hits_ground(h->typ_utoku));
    case IT_Free: case IT_Hold: case IT_StandGround: return hold_free(id, r, true);
    case IT_SleepOn: return Tech2ISH(r, 13, side, cls == world::class_sniper);
    case IT_SpaceShifting: return Tech2ISH(r, 29, side, cls == world::class_bazooker);
    case IT_TimeShifting: return Tech2ISH(r, 28, side, cls == world::class_bazooker);
    case IT_Walk: return Bool2ISP(r, true, !crawling);
    case IT_Crawl: return Bool2ISP(r, true, crawling);
    case IT_PlaceDelayedCharge: return Tech2ISH(r, 42, side, arab() && !inside);
    // The charge decides between this and IT_FireExp: 0 or less allows placing, more than 0 allows
    // firing, so the two conditions cannot hold together.
    case IT_PlaceExp: return Tech2ISH(r, 18, side, arab() && !inside && h->charge <= 0);
    case IT_FireExp: return Tech2ISH(r, 18, side, arab() && !inside && h->charge > 0);
    case IT_Tame: return Tech2ISH(r, 1, side, !inside && cls == world::class_scientist);
    case IT_Infect: return Tech2ISH(r, 33, side, rus());
    case IT_Contaminate: return Tech2ISH(r, 26, side, arab());
    case IT_PlaceTeleportExit: return Tech2ISH(r, 38, side, rus());
    case IT_PlaceHiddenCamera: return Tech2ISH(r, 17, side, arab());
    case IT_SabreOn: return Bool2ISP(r, cls == world::class_desert_warior, h->AktivniUtok == 1);
    case IT_CarabineOn: return Bool2ISP(r, cls == world::class_desert_warior, h->AktivniUtok == 2);
    case IT_SelfDestruction: return hide(r);
    case IT_PutDown: return Bool2IS(r, h->koliknese > 0);
    case IT_BuildBehemoth: return TechTech2ISH(r, 22, 23, side, rus());
    case IT_MakeInvisible: {
      // A side out of range counts as having no opto lab, which also keeps the array access within
      // bounds. The lab is passed apart from the other conditions because it comes with its own
      // reason text.
      const bool no_opto = !side_ok(side) || !world::MikroParams[side].OptoLab;
      return Tech2ISHD(r, 16, side, amer() && !inside && h->activity != world::act_invisible, no_opto,
                       TID_msg_no_optolab);
    }
    default: return;
  }
}

// ---- Vehicles ------------------------------------------------------------------------------

void TButtonStateRules::GetButtonState_Vehicle(int id, TIconStateState def_state, TIconState& r) {
  start(r, def_state);
  const TKQVehicle* v = world::as_vehicle(FCurUnit);
  if (v == nullptr) return;
  const std::int32_t base = world::unit_base_weapon(*v);
  // A crane builds by the engineer's rules. As with people, the result stands because the switch
  // has no case for those ids.
  if (crane(base)) GetButtonState_Engineer(id, def_state, r);
  const bool own = v->strana == my_side();
  const bool can_attack = v->max_dosah_utoku > 0 && own && FCurUnitReady && !world::is_nonfiring_base_weapon(base);
  const bool cargo = world::is_cargo_weapon(v->zbran);
  const TKQHuman* driver = world::as_human(v->driver);
  const bool behemoth = v->typ_vozidla == world::typvozidla_behemoth;
  switch (id) {
    case IT_Attack: return Bool2IS(r, can_attack && v->typ_utoku != 23);
    // Two ways lead to true: the vehicle can attack now with a type that hits the ground, or the
    // weapon's definition has attackGround set. The second does not look at can_attack. The range
    // test on zbran must come before the array access.
    case IT_AttackGround: {
      if (can_attack && attack_type_hits_ground(v->typ_utoku)) return Bool2IS(r, true);
      const bool flag = v->zbran >= 1 && v->zbran <= world::maxweapons && world::defvehicles.weapons[v->zbran].attack.attackGround;
      return Bool2IS(r, flag);
    }
    case IT_ExitVehicle:
      return Bool2IS(r, (v->controler == world::controler_human || v->controler == world::controler_desertrider) &&
                            v->driver != nullptr);
    case IT_Free: case IT_Hold: case IT_StandGround: return hold_free(id, r, !behemoth);
    case IT_RecycleVehicle: {
      // The factory flag is the one of the vehicle's own side, and a side out of range counts as
      // having none.
      const bool factory = side_ok(v->strana) && world::MikroParams[v->strana].Factory;
      return Bool2IS(r, factory && !behemoth && v->typ_vozidla != world::typvozidla_zvire);
    }
    case IT_CraneRepairBuilding: case ITG_VehBuild: return Bool2IS(r, crane(base));
    case IT_SelfDestruction: return Tech2ISH(r, 43, my_side(), arab());
    case IT_CargoUnload: return Bool2IS(r, cargo && v->Kolik_ceho_veze[0] > 0);
    case ITG_VehTransport: return Bool2IS(r, cargo);
    case IT_Link: case IT_Unlink: return Bool2IS(r, v->controler == world::controler_radar);
    case IT_CT_Link:
      // Two conditions with different weight: own side, readiness and base weapon come first, and
      // a free remote driver is passed separately together with the low skill text.
      return Bool2HD(r, own && FCurUnitReady && base == kBaseWeaponRemote, world::GetFreeRemoteDriver(*v) != nullptr,
                     TID_link_Low_skill);
    case IT_CT_Unlink: return Bool2IS(r, base == kBaseWeaponRemote && world::GetRemoteDriver(*v) != nullptr);
    // Needs both the shift state and a shifted task; shifted_patrol() then tells whether that task
    // already patrols.
    case IT_Patrol: return Bool2ISP(r, FLastShift && fictive2_ukol != nullptr, shifted_patrol());
    case IT_Maintenance:
      return Bool2IS(r, v->controler == world::controler_human && driver != nullptr &&
                            driver->povolani == world::class_mechanic);
    default: return;
  }
}

// ---- Buildings -----------------------------------------------------------------------------

void TButtonStateRules::GetChangeProf(std::set<std::int32_t>& result) const {
  // The result is the union over the occupants: a class gets in when at least one selected person,
  // not already changing class, may take it. Each such person is tried against 1 to 99. Without a
  // building the set is left empty.
  result.clear();
  const TKQBuilding* b = world::as_building(FCurUnit);
  if (b == nullptr) return;
  each_occupant(*b, [&](const TKQHuman& h) {
    if (h.selected == 0 || h.activity == world::act_change_class) return;
    for (std::int32_t c = 1; c <= 99; ++c) {
      // The call works on a copy, and c is what enters the set, whatever the call does to cls.
      std::int32_t cls = c;
      if (world::Unit_can_change_profession(h, b, cls)) result.insert(c);
    }
  });
}

void TButtonStateRules::BuildingCanAttack(const TKQBuilding& b, bool& can_attack, std::int32_t& human_class,
                                         TKQHuman*& human, bool& can_attack_ground) const {
  // All outputs are cleared first, including BuildingHasSniper and BuildingHasBazooka, which are
  // members written from a const method. The building rules read those two right after this call,
  // so they describe the building passed last.
  can_attack = can_attack_ground = false;
  human = nullptr;
  human_class = 0;
  BuildingHasSniper = BuildingHasBazooka = false;
  const std::int32_t kind = world::building_kind(b.druh);
  // Only ever sets the flags, so one occupant able to fire is enough and a later one cannot undo
  // it.
  auto occupant_fires = [&](const TKQHuman& h) {
    if (h.max_dosah_utoku > 0 && h.strana == my_side() && FCurUnitReady) {
      can_attack = true;
      if (attack_type_hits_ground(h.typ_utoku)) can_attack_ground = true;
    }
  };
  if ((kind == world::b_armoury || kind == world::b_barracks) && b.nuvnitr > 0) {
    each_occupant(b, [&](TKQHuman& h) {
      occupant_fires(h);
      if (h.povolani == world::class_sniper) BuildingHasSniper = true;
      if (h.povolani == world::class_bazooker) BuildingHasBazooka = true;
    });
    // The active unit is preferred when it is a person, otherwise the first slot counts. The human
    // and its class thus describe one person, while the two BuildingHas flags cover every
    // occupant.
    human = world::as_human(world::ActiveUnit);
    if (human == nullptr) human = world::as_human(b.uvnitr[1]);
  } else if (kind == world::b_breastwork && b.nuvnitr > 0) {
    // Here only the first slot is looked at, and the sniper and bazooka flags stay false.
    human = world::as_human(b.uvnitr[1]);
    if (human != nullptr) occupant_fires(*human);
  } else {
    // Other buildings fire with their own weapon. An armoury, barracks or breastwork with nobody
    // inside also comes here, with human null and class 0.
    can_attack = b.max_dosah_utoku > 0 && b.strana == my_side() && FCurUnitReady &&
                 !world::is_nonfiring_base_weapon(world::unit_base_weapon(b));
    can_attack_ground = can_attack && attack_type_hits_ground(b.typ_utoku);
  }
  if (human != nullptr) human_class = human->povolani;
}

void TButtonStateRules::GetButtonState_Building(int id, TIconStateState def_state, TIconState& r) {
  start(r, def_state);
  TKQBuilding* b = world::as_building(FCurUnit);
  if (b == nullptr) return;
  // The rules use two buildings: b is the current one, and shifted is world::fictive_building,
  // which may be null. Their activities are kept apart as act and sact, so check which one a case
  // reads before changing it.
  const TKQBuilding* shifted = world::fictive_building;
  const std::int32_t act = activity_of(b);
  const std::int32_t sact = activity_of(shifted);
  const bool busy = is_one_of(act, {world::act_build, world::act_research, world::act_stand_by});
  const std::int32_t kind = world::building_kind(b->druh);
  // Only a half lab has a value other than 0 here. The lab buttons use it to leave out the half
  // that exists: with e equal to 10, IT_LabWeapon fails its condition and the others are still
  // judged.
  const std::int32_t e = kind == world::b_lab_half ? world::building_kind(b->druh1) : 0;
  bool can_attack = false, can_ground = false;
  std::int32_t hclass = 0;
  TKQHuman* human = nullptr;
  BuildingCanAttack(*b, can_attack, hclass, human, can_ground);
  std::set<std::int32_t> p;
  // The profession set is costly to build, so it is filled only for ids in this range. A new
  // profession button placed outside it would find has() always false.
  const bool prof = id >= IT_CP_Soldier && id <= IT_CP_EngineerF;
  if (prof) GetChangeProf(p);
  auto has = [&](std::int32_t c) { return p.count(c) != 0; };
  const bool own = b->strana == my_side();
  const std::uint8_t me = my_side();
  switch (id) {
    case IT_Attack: return Bool2IS(r, can_attack && b->typ_utoku != 23);
    case IT_AttackGround: return Bool2IS(r, can_ground);
    case IT_SleepOn: return Tech2ISH(r, 13, me, human != nullptr && (hclass == world::class_sniper || BuildingHasSniper));
    case IT_SpaceShifting:
    case IT_TimeShifting:
      return Tech2ISH(r, id == IT_SpaceShifting ? 29 : 28, me,
                      human != nullptr && (hclass == world::class_bazooker || BuildingHasBazooka));
    case IT_FireExp: return Tech2ISH(r, 18, me, human != nullptr && human->charge > 0 && human->narod == 2);
    case IT_UpgradeBuilding:
    case IT_UpgradeArmory: {
      // Without a shifted building up is -1 and the button's condition is false, even though sact
      // then reads as idle. The definition may be the fallback one, so up is also compared with
      // the building's real kind.
      const world::tdefbuilding* def = shifted != nullptr ? GetDefBuilding(shifted->druh) : nullptr;
      const std::int32_t up = def != nullptr ? def->upgraded_to : -1;
      const std::int32_t own_kind = shifted != nullptr ? world::building_kind(shifted->druh) : -1;
      return Bool2IS(r, sact == world::act_none && up >= 1 && up != own_kind && R(up));
    }
    case IT_EverybodyExit: case IT_ExitBuilding: return Bool2IS(r, b->nuvnitr > 0);
    case IT_ConstructVehicle:
      // The visibility is kept in a member because the panel needs it after the rule object is
      // gone.
      CS2IS(shifted, FLastShift || sact == world::act_none, r);
      FConstructVehicleVisible = r.State != TIconStateState::Hidden;
      return;
    case IT_SelfDestruction: return hide(r);
    case IT_B_BWorks: return Bool2ISR(r, true, R(31));
    case IT_B_Bunker: return Bool2ISR(r, true, R(32));
    case IT_B_Turret: return Tech2ISHR(r, 32, FUnitSide, amer() || rus(), R(33));
    // The nonzero base is passed apart from the restriction, together with the text for a depot
    // too far away. The side is the building's, not my_side().
    case IT_RebuildToBunker: return Bool2HD(r, restricted_for(32, b->strana), b->base != 0, TID_msg_depot_too_far);
    case IT_RebuildToTurret:
      return Tech2ISHRD(r, 32, b->strana, amer() || rus(), restricted_for(33, b->strana), b->base != 0,
                        TID_msg_depot_too_far);
    case IT_CP_Soldier: return Bool2IS(r, has(1) || has(15));
    case IT_CP_Engineer: return Bool2IS(r, has(2) || has(16));
    case IT_CP_Mechanic: case IT_CP_MechanicF: return Bool2IS(r, has(3));
    case IT_CP_Scientist: case IT_CP_ScientistF: return Bool2IS(r, has(4));
    case IT_CP_AmericanSniper: return Bool2IS(r, has(5));
    case IT_CP_RussianBazooker: return Bool2IS(r, has(9));
    case IT_CP_ArabianMortarer: return Bool2IS(r, has(8));
    // Offered only where class 8 is not. With both 8 and 17 possible, the condition holds for
    // IT_CP_ArabianMortarer and fails here.
    case IT_CP_Kamikaze: return Bool2IS(r, has(17) && !has(8));
    case IT_CP_SoldierF: return Bool2IS(r, has(1));
    case IT_CP_EngineerF: return Bool2IS(r, has(2));
    case IT_LabWeapon: return Bool2ISR(r, any_nation() && e != 10, R(10));
    case IT_LabDodireza: return Bool2ISR(r, any_nation() && e != 11, R(11));
    case IT_LabComputer: return Bool2ISR(r, (amer() || rus()) && e != 12, R(12));
    case IT_LabBio: return Bool2ISR(r, arab() && e != 13, R(13));
    case IT_LabSpace: return Bool2ISR(r, rus() && e != 14, R(14));
    case IT_LabOpto: return Bool2ISR(r, (amer() || arab()) && e != 15, R(15));
    case IT_TransportStop: return Bool2IS(r, b->transport != nullptr);
    case ITG_UpgradeLab1: return Bool2ISR(r, !busy, R(7));
    case ITG_UpgradeLab2: return Bool2ISR(r, !busy, R(8));
    // The counterpart of IT_TransportStop: the two look at the same pointer, so their conditions
    // cannot both hold. Starting a transport also needs a second base.
    case ITG_DepotTransport: return Bool2IS(r, b->transport == nullptr && BasesCount(b->strana) > 1);
    case ITG_LabBasicResearch: return Bool2IS(r, !busy);
    // An oil power plant can be paused in whatever activity except standing by, where
    // IT_ActionResume takes over. It has no cancel: the case for that hides the button first.
    case IT_ActionPause:
      return Bool2IS(r, is_one_of(sact, {world::act_factory_construct, world::act_research, world::act_wait_material}) ||
                            (cpTechType == TT_PowerPlantOil && sact != world::act_stand_by));
    case IT_ActionResume: return Bool2IS(r, sact == world::act_stand_by);
    case IT_ActionCancel:
      if (cpTechType == TT_PowerPlantOil) return hide(r);
      return Bool2IS(r, is_one_of(sact, {world::act_factory_construct, world::act_research, world::act_stand_by,
                                         world::act_wait_material}));
    case IT_CT_Link:
      return Bool2HD(r, own && FCurUnitReady, world::GetFreeRemoteDriver(*b) != nullptr, TID_link_Low_skill);
    case IT_CT_Unlink: return Bool2IS(r, own && FCurUnitReady && world::GetRemoteDriver(*b) != nullptr);
    case IT_PlaceWeapon:
    case IT_PlaceWeapon2:
      // The waiting state decides between this button and IT_CancelPlaceWeapon, whose condition is
      // the exact opposite.
      Bool2HD(r, sact != world::act_weapon_change_wait, FactoryExists(b->strana, b->narod), TID_msg_no_factory);
      FPlaceWeaponVisible = r.State != TIconStateState::Hidden;
      return;
    case IT_CancelPlaceWeapon: return Bool2IS(r, sact == world::act_weapon_change_wait);
    case IT_Patrol: return Bool2IS(r, true);
    case IT_Patrol2: return Bool2ISP(r, true, shifted_patrol());
    case IT_LinkToBase: return Bool2IS(r, world::can_LinkToBase(*b));
    default: break;
  }
  // Only ids without a case above get here. Both range tests rely on the ids being numbered
  // consecutively in the order of their names.
  if (id >= ITG_OptoResearch1 && id <= ITG_VevResearch2) return TechResearch2HD(r, !busy, true);
  if (id >= IT_UseArtefact1 && id <= IT_UseArtefact15) {
    // The first artefact button maps to slot 1 and the fifteenth to slot 15; slot 0 is not used.
    // State 0 hides the button, 1 shows it disabled with a reason, and other values enable it.
    const std::int32_t state = world::artifact_use[me][id - IT_UseArtefact1 + 1].state;
    if (state == 0) return hide(r);
    if (state == 1) {
      r.State = TIconStateState::Disabled;
      r.DisReason = foundation::LangGetString(TID_msg_Artefact_use_disabled);
      return;
    }
    Bool2IS(r, true);
  }
}

// ---- The command panel's hooks -------------------------------------------------------

namespace {

// The rules over the panel's description of its current unit.
TButtonStateRules rules_of(const TCommButtonMenu& m) {
  // Fields that are not listed keep their defaults, so a new description field that a rule reads
  // has to be copied here too. The result is a separate object, so what a rule writes into it does
  // not reach the panel by itself.
  TButtonStateRules r;
  r.FCurUnit = m.FCurUnit;
  r.FCurHuman = m.FCurHuman;
  r.FCurUnitReady = m.FCurUnitReady;
  r.FUnitSide = m.FUnitSide;
  r.FUnitNation = m.FUnitNation;
  r.FUnitNature = m.FUnitNature;
  r.FUnitAmer = m.FUnitAmer;
  r.FUnitArab = m.FUnitArab;
  r.FUnitRus = m.FUnitRus;
  r.FUnitInside = m.FUnitInside;
  r.FUnitInsideBuilding = m.FUnitInsideBuilding;
  r.FUnitInsideVehicle = m.FUnitInsideVehicle;
  r.FUnitHuman = m.FUnitHuman;
  r.FUnitVehicle = m.FUnitVehicle;
  r.FUnitBuilding = m.FUnitBuilding;
  r.FLastShift = m.FLastShift;
  return r;
}

// The rule is a template argument, so one body serves the four hooks. The state the panel passes
// in doubles as the default; it goes by value, because the rule resets the same object at once.
template <void (TButtonStateRules::*Rule)(int, TIconStateState, TIconState&)>
void panel_rule(TCommButtonMenu& m, int id, TIconState& state) {
  TButtonStateRules r = rules_of(m);
  (r.*Rule)(id, state.State, state);
  // Copied back only for the ids whose rules set the flag. With another id the fresh object still
  // holds its default, which would overwrite what the panel knows.
  if (id == IT_ConstructVehicle) m.FConstructVehicleVisible = r.FConstructVehicleVisible;
  if (id == IT_PlaceWeapon || id == IT_PlaceWeapon2) m.FPlaceWeaponVisible = r.FPlaceWeaponVisible;
}

}  // namespace

void CommPanelRule_Engineer(TCommButtonMenu& m, int id, TIconState& s) {
  panel_rule<&TButtonStateRules::GetButtonState_Engineer>(m, id, s);
}
void CommPanelRule_Human(TCommButtonMenu& m, int id, TIconState& s) {
  panel_rule<&TButtonStateRules::GetButtonState_Human>(m, id, s);
}
void CommPanelRule_Vehicle(TCommButtonMenu& m, int id, TIconState& s) {
  panel_rule<&TButtonStateRules::GetButtonState_Vehicle>(m, id, s);
}
void CommPanelRule_Building(TCommButtonMenu& m, int id, TIconState& s) {
  panel_rule<&TButtonStateRules::GetButtonState_Building>(m, id, s);
}

// The building is passed on as the result of the cast, so a unit of another type arrives as no
// building.
void CommPanelValidTech(int tech, int side, int nation, TIconState& state, const TKQUnit* building) {
  valid_tech(tech, side, nation, state, world::as_building(building));
}

// Builds the whole profession set on each call, so asking for many classes in turn repeats the
// walk over the occupants.
bool CommPanelCanChangeProfTo(TCommButtonMenu& m, int cls) {
  std::set<std::int32_t> p;
  rules_of(m).GetChangeProf(p);
  return p.count(cls) != 0;
}

bool CommPanelShiftedTaskExists() { return fictive2_ukol != nullptr; }

// While fictive_considered is set, the panel's separate value cpTechTypePANX replaces cpTechType.
int CommPanelCurrentTechType() {
  return fictive_considered != nullptr ? cpTechTypePANX : static_cast<int>(cpTechType);
}

}  // namespace frontend
