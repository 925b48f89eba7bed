// Voice exclamations: short spoken remarks of units when selected, ordered,
// done, in combat, wounded, promoted, discovering something, idle or stuck.
//
// The simulation and the interface report a moment as an action with a
// parameter (ProcessExclamation); the decision table picks the exclamation
// type, the rules' EXCLAMATIONS and VOICES tables the recorded variant of
// the speaker's voice ("EX_" + type + "-" + voice + "-" + variant), and
// Say plays it: unpositioned for the player's own units, at the unit
// otherwise, with its caption and face.  A missing recording lasts 70 ms a
// caption character plus 1000 ms.  Randomness from the remarks' stream
// (rand_hlasky) only.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace world {
class TKQUnit;
class TKQHuman;
}

namespace media {

// Actions (TActionType).
inline constexpr std::int32_t at_SelectUnit = 0, at_Order = 1, at_Order_completed = 2, at_Order_move_in_group = 3,
                              at_in_combat = 4, at_skill_up = 5, at_discovery = 6, at_under_attack = 7,
                              at_imposible_order = 8, at_others = 9;

// Parameters (TExclamationParam).
enum : std::int32_t {
  ex_none = 0, ex_other, ex_force, ex_generic, ex_ApemanTamed, ex_TigerTamed, ex_MastodontTamed, ex_Select,
  ex_BuildingCaptured, ex_VehicleCaptured, ex_BuildingComplete, ex_UpgradeComplete, ex_ResearchComplete,
  ex_VehicleConstructed, ex_HealingComplete, ex_EnteringVehicle, ex_MovementCompleted, ex_hit, ex_hit75, ex_hit50,
  ex_combat, ex_engineering, ex_mechanical, ex_scientistical, ex_oil, ex_veverovo, ex_crate, ex_enemy,
  ex_new_character, ex_cannot_exit_building, ex_deposit_destroyed, ex_deposit_contaminated, ex_fuel_low_warning,
  ex_out_of_fuel, ex_idle, ex_upon_arrival
};

// The two commanders' voices: they speak only where the table lets them.
inline constexpr std::uint8_t kCommanderVoice1 = 101, kCommanderVoice2 = 201;

// Whether the game's switches let units call out now.  Not while a game
// loads or the editor is on; not while exclamations are off and not
// specially enabled, nor while the script has switched them off; not while
// the script silences units (stop_talking) or a game video plays, unless
// the script lets exclamations sound in videos (ExclamationsInVideo); and
// not before the game's tenth tick.
bool exclamations_allowed();

// The single entry: the action of `unit` with its parameter; `force` makes
// time-gated remarks due at once; `command` is the order's command letter
// for at_Order.
void ProcessExclamation(std::int32_t action, world::TKQUnit* unit, std::int32_t param, bool force,
                        std::int32_t command);

// The exclamation type the decision table gives, with its speaker (the unit
// itself, a vehicle's driver or a building's occupant) and whether
// commanders speak it; type 0 says nothing.  Draws the table's chances.
struct ExclamationChoice {
  std::int32_t type = 0;
  world::TKQUnit* speaker = nullptr;
  bool commanders = false;
};
ExclamationChoice ChooseExclamation(std::int32_t action, world::TKQUnit& unit, std::int32_t param, bool force,
                                    std::int32_t command);

// Resolves and says one exclamation type for the unit.
void Exclamation(std::int32_t type, world::TKQUnit* unit, bool commanders);
// The identifier without "EX_" (type + "-" + voice name + "-" + variant);
// empty for none.  A hand-over item changes `type`.
std::string GetExclamationIdent(std::int32_t& type, std::uint8_t voice, const std::string& name_override);
// The variant 1..3 drawn for the type (50/33/17 % of three, 67/33 % of
// two); 0 when it has none.
std::int32_t GetProbNumber(std::int32_t type);
std::string GetHeroName(std::uint8_t voice);
std::string GetHeroNameOverride(const world::TKQHuman& person);
// Plays the remark `ident` ("EX_..." ) of the person with its caption.
void Say(world::TKQUnit* unit, const std::string& ident, const std::u16string& caption, bool show_face);
// The first of "AM\Exclamations\", "RU\Exclamations\" and "Nature\" +
// ident that the dialogue recordings hold (resolved); the last when none.
std::string GetWaveName(const std::string& ident);

}  // namespace media
