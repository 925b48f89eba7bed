// Command acceptance and the default command of a click (module UMikroUtils).
//
// `UnitCanProcessCommand` tells whether a unit can carry out a command on a
// target unit, or on a hex when the target is nullptr; `GetDefaultCommand` picks
// what a right-click on a unit or a hex means by trying the commands in a
// fixed priority order.  Both are queries over the unit predicates, the hex
// map, the fog-of-war memory and the artefact state; they draw no random
// number, so the simulation and the AI may ask them in the lockstep game.
// The fog commands may move their hex arguments to the anchor of the
// remembered building.
//
// The remembered fog objects are kept in world/u_fogobj.h;
// each keeps the view of it read here.
#pragma once

#include <cstdint>

#include "world/udatstr_units.h"

namespace world {

// The command enumeration shared by interface, order interpreter, AI and
// scripts (one byte).
enum TCommands : std::uint8_t {
  com_none = 0,
  com_move = 1,
  com_attack = 2,
  com_heal = 3,
  com_repair = 4,
  com_build = 5,
  com_repair_building = 6,
  com_place_charge = 7,
  com_place_exp = 8,
  com_link = 9,
  com_unlink = 10,
  com_tame = 11,
  com_transport_cans = 12,
  com_transport_oil = 13,
  com_transport_vev = 14,
  com_transport_multi = 15,
  com_SpaceShifting = 16,
  com_TimeShifting = 17,
  com_refuel = 18,
  com_push = 19,
  com_enter = 20,
  com_pomstav = 21,
  com_take = 22,
  com_enter_building = 23,
  com_unload = 24,
  com_TameAnimal = 25,
  com_PlaceTeleportExit = 26,
  com_SelectTeleport = 27,
  com_teleport = 28,
  com_Hack = 29,
  com_force_move = 30,
  com_transport = 31,
  com_PlaceHiddenCamera = 32,
  com_Contaminate = 33,
  com_Soporific = 34,
  com_refuelling = 35,
  com_CenterOnUnit = 36,
  com_Dismantle = 37,
  com_Recycle = 38,
  com_SelectTeleport2 = 39,
  com_PlaceTeleportExit2 = 40,
  com_BuildBehemoth = 41,
  com_Transfer = 42,
  com_AttackFogBuilding = 43,
  com_AttackFogCrate = 44,
  com_AttackGround = 45,
  com_ct_link = 46,
  com_ct_unlink = 47,
  com_UseArtefact = 48,
  com_LinkToBase = 49,
  com_capture_building = 50,
  com_CaptureFogBuilding = 51,
};
inline constexpr int kCommandCount = 52;

// Artefact-use modes of `artifact_use`[side][ArtefactIcon].`state`.
inline constexpr std::int32_t art_place = 3;
inline constexpr std::int32_t art_unit = 4;
inline constexpr std::int32_t art_human = 5;
inline constexpr std::int32_t art_vehicle = 6;
inline constexpr std::int32_t art_building = 7;
inline constexpr std::int32_t art_friend_unit = 8;
inline constexpr std::int32_t art_friend_human = 9;
inline constexpr std::int32_t art_friend_vehicle = 10;
inline constexpr std::int32_t art_friend_building = 11;
inline constexpr std::int32_t art_enemy_unit = 12;
inline constexpr std::int32_t art_enemy_human = 13;
inline constexpr std::int32_t art_enemy_vehicle = 14;
inline constexpr std::int32_t art_enemy_building = 15;

// ---- The fog of war's memory ------------------------------------------------------

// A remembered object: typ 1 a building (its `shape` of offsets from the
// anchor and the remembered building `fogobj`), 2 a crate.
struct tfogobj {
  std::uint8_t typ = 0;
  std::int32_t x = 0, y = 0;
  const thexshape* shape = nullptr;
  const TKQUnit* fogobj = nullptr;
};

// A remembered enemy building (type 1) covering the hex, which moves (x, y)
// to its anchor, or a remembered crate (type 2) anchored on it.
bool ExistEnemyFogObjectAtPos(std::int32_t& x, std::int32_t& y, std::int32_t type, std::int32_t side);
// A remembered building of another side (not a breastwork or bunker)
// covering the hex; (x, y) moves to its anchor.
bool ExistFogObjectForCaptureAtPos(std::int32_t& x, std::int32_t& y, std::int32_t side);

// ---- Acceptance and default ---------------------------------------------------------

// Whether the unit can carry out the command on the target unit, or on hex
// (x, y) when the target is nullptr.  TestAtt makes the friend-tested commands
// require a friendly target; Add matters only to com_attack.
bool UnitCanProcessCommand(const TKQUnit* unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y,
                           TCommands command, bool TestAtt, bool Add);
bool UnitCanProcessCommand(const TKQUnit* unit, const TKQUnit* target, TCommands command, bool TestAtt,
                           bool Add);

// The command a right-click on the target unit, or on hex (x, y) when the
// target is nullptr, means for the unit.
TCommands GetDefaultCommand(const TKQUnit* unit, const TKQUnit* target, std::int32_t& x, std::int32_t& y,
                            bool Add);
TCommands GetDefaultCommand(const TKQUnit* unit, const TKQUnit* target, bool Add);

}  // namespace world
