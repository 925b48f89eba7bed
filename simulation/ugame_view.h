// The map view's centring target and the gameplay options (module UGame).
//
// Gameplay options.  Five switches of the player live in the profile's
// options tree (foundation::GameOpt) under the GO_ keys:
//
//   key                          field of world::GameOptions   default
//   "GO_AutoMissionObjectives"   AutoMissionObjectives         true
//   "GO_PermanentStandGround"    PermanentStandGround          true
//   "GO_RunAwayWounded"          RunAwayWounded                false
//   "GO_RunAwayNonCombat"        RunAwayNonCombat              true
//   "GO_RunAwayVehicles"         RunAwayVehicles               false
//
// together with the shown-hint masks "GO_CommonHints" and "GO_WeaponHints1"
// .. "GO_WeaponHints15" (world/uinfo.h).  They are read once per engine
// set-up (LoadGameOptions) and written when the player changes them
// (SaveGameOptions).
//
// The game itself reads only the per-side tables world::HoldFreeMode,
// RunAwayWoundedMode, RunAwayNonCombatMode and RunAwayVehiclesMode
// (world/upredicates.h).  The tick fills them from the options at ticks 1,
// 11, ..., 91 (SetGameOptions): in single player the local side takes the
// player's four switches; in a match every side 1..8 takes the switches
// its first player brought into the lobby (MultiDef Settings 0..3), and a
// side without players stands its ground and never runs away.  Side 0 is
// never touched.  In a match the interface changes a switch only through
// an order message (code 149), so every peer changes it at the same tick.
// A saved game keeps the tables in its map stream (section SIDE_OPTIONS),
// so a switch changed after the first ticks survives a load.
#pragma once

#include <cstdint>

namespace simulation {

// The gameplay options and the hint masks read from the options tree (their
// defaults without one).
void LoadGameOptions();
// The five switches written to the options tree (nothing without one).
void SaveGameOptions();
// The gameplay options applied to the sides, while a game runs.
void SetGameOptions();

// The side-wide option message: tick, '>', 149, the option byte, the
// local side and the value.
void gen_msg_game_option(std::uint8_t option, std::int32_t value);
// The interface's switches of the local side: set at once in single
// player; in a match sent as the order message code 149 instead.
void SetHoldFreeMode(bool on);
void SetRunAwayWoundedMode(bool on);
void SetRunAwayNonCombatMode(bool on);
void SetRunAwayVehiclesMode(bool on);

// No pending centring of the view: center_on_x, center_on_y = -1,
// center_on_unit = 0.
void reset_view_centre();

}  // namespace simulation
