// Command panel button states (module CommPanelButtons).
//
// For each button the command panel is about to show for its current unit,
// the rules here decide the button's world::TIconState: hidden, usable,
// greyed with a reason, already researched, pushed in.  There is one rule
// set per kind of current unit (person, vehicle, building) and one for the
// construction buttons, which engineers and crane vehicles run before their
// own rules.  Each rule is keyed by the button's command (an icon type); a
// command without a rule keeps the state it came in with.
//
// TButtonStateRules holds the description of the current unit that the
// panel fills when it shows a page (FCurUnit and the flags below), and the
// two visibility flags and the armoury flags the rules report back.  "My
// side" below is the local player's side (world::ktery_hrac); the shifted
// building is the preview building of frontend/u_compreview.h.  The armoury
// flags BuildingHasSniper and BuildingHasBazooka are the command panel's
// (frontend/commpanelbuttons.h).
//
// The command panel (frontend/commpanelbuttons.cpp) asks the CommPanel*
// functions below: the rules of each unit kind, the research buttons, the
// class changes of the occupants, the shifted task and the panel type of
// the pass.
// Main thread only.
#pragma once

#include <cstdint>
#include <set>

#include "world/pgameuidef.h"

namespace world {
class TKQUnit;
class TKQHuman;
class TKQBuilding;
struct tdefbuilding;
}  // namespace world

namespace frontend {

class TCommButtonMenu;

// Attack types that may fire at the ground.
bool attack_type_hits_ground(std::int32_t typ_utoku);

class TButtonStateRules {
 public:
  // The current unit: a person inside a vehicle or building is described
  // by its container (FCurUnit, FUnitNation, FUnitSide) and stays in
  // FCurHuman.
  world::TKQUnit* FCurUnit = nullptr;
  world::TKQHuman* FCurHuman = nullptr;
  bool FCurUnitReady = false;
  std::uint8_t FUnitSide = 0;
  std::uint8_t FUnitNation = 0;
  bool FUnitNature = false, FUnitAmer = false, FUnitArab = false, FUnitRus = false;
  bool FUnitInside = false, FUnitInsideBuilding = false, FUnitInsideVehicle = false;
  bool FUnitHuman = false, FUnitVehicle = false, FUnitBuilding = false;
  bool FLastShift = false;
  // Set by the vehicle-construction and weapon-placement rules.
  bool FConstructVehicleVisible = false;
  bool FPlaceWeaponVisible = false;

  // Fills the description from a unit (nullptr: none), as the panel does
  // for the unit it shows.
  void DescribeUnit(world::TKQUnit* unit, bool shift);

  // Result := {DefState, no reason, not pressed}, then the rule for ID
  // (icon types 0..242 only).
  void GetButtonState_Engineer(int id, world::TIconStateState def_state, world::TIconState& result);
  void GetButtonState_Human(int id, world::TIconStateState def_state, world::TIconState& result);
  void GetButtonState_Vehicle(int id, world::TIconStateState def_state, world::TIconState& result);
  void GetButtonState_Building(int id, world::TIconStateState def_state, world::TIconState& result);
  // The rule set of the current unit's kind; the state unchanged without
  // a current unit.
  void GetButtonState(int id, world::TIconStateState def_state, world::TIconState& result);

  // Person classes 1..99 that some selected occupant of the building (the
  // current one, or the one the current person is in) may change to;
  // occupants already changing class do not count.
  void GetChangeProf(std::set<std::int32_t>& result) const;
  // Whether the building, or the people in it, can attack (and the ground).
  void BuildingCanAttack(const world::TKQBuilding& building, bool& can_attack, std::int32_t& human_class,
                         world::TKQHuman*& human, bool& can_attack_ground) const;

 private:
  bool amer() const { return FUnitAmer; }
  bool arab() const { return FUnitArab; }
  bool rus() const { return FUnitRus; }
  bool any_nation() const { return FUnitAmer || FUnitArab || FUnitRus; }
  bool own_ready() const;
  void hold_free(int id, world::TIconState& r, bool allowed);
};

// Building definition `druh` (the first one when out of range; nullptr
// without a table).
const world::tdefbuilding* GetDefBuilding(std::int32_t druh);
// restricts[ID][Side]; false for a negative ID or out of range.
bool GetRestricts(std::int32_t id, std::int32_t side);
std::int32_t BasesCount(std::int32_t side);
bool FactoryExists(std::int32_t side, std::int32_t nation);

// ---- What the command panel asks ------------------------------------------------
// The state of button `id` by the rules of the panel's unit kind.
void CommPanelRule_Engineer(TCommButtonMenu& menu, int id, world::TIconState& state);
void CommPanelRule_Human(TCommButtonMenu& menu, int id, world::TIconState& state);
void CommPanelRule_Vehicle(TCommButtonMenu& menu, int id, world::TIconState& state);
void CommPanelRule_Building(TCommButtonMenu& menu, int id, world::TIconState& state);
// The state of research button `tech` in a laboratory of the side and nation.
void CommPanelValidTech(int tech, int side, int nation, world::TIconState& state, const world::TKQUnit* building);
// Whether an occupant of the panel's building may change to class `cls`.
bool CommPanelCanChangeProfTo(TCommButtonMenu& menu, int cls);
// Whether the preview unit has a queued task (the shifted task).
bool CommPanelShiftedTaskExists();
// The panel type of the pass: the PANX type of the unit considered, the type
// of a foreign or shown unit otherwise.
int CommPanelCurrentTechType();

// Language texts of the reasons.
inline constexpr std::int32_t TID_msg_no_optolab = 437;
inline constexpr std::int32_t TID_msg_no_factory = 439;
inline constexpr std::int32_t TID_msg_depot_too_far = 459;
inline constexpr std::int32_t TID_msg_Artefact_use_disabled = 465;
inline constexpr std::int32_t TID_link_Low_skill = 469;

}  // namespace frontend
