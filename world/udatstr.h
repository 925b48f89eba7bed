// Game world model: the unit classes and the world-state globals (module
// UDatStr).
//
// The world model holds the unit table, the hex map, the game rules and the
// state of a game that is not part of the map.  Its data is global and
// procedural: the simulation, the scripts, saves, drawing and the interface
// read and write the same tables, on the main thread, without locks.
//
//   world/udatstr_units.h    the unit classes TKQUnit, TKQHuman, TKQVehicle,
//                            TKQBuilding and the unit table `jednotky`
//   world/udatstr_activities.h  the activity codes of a unit's `activity`
//   world/udatstr_globals.h  speeds, technologies, attitudes, markers, flags,
//                            bases, mission state, profile and their queries
//   world/udatstr_types.h    checked Pascal-style arrays and short strings
//   world/ugameinit.h        the game-rules records the units read
//
// This header adds the multiplayer game description and the module's start
// and end.  Module start sets every global to its start value: the unit
// table and the environment table empty, the scratch units created, the
// side fog, technologies, attitudes and markers initialised.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/winsockaddr.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_types.h"
#include "world/udatstr_units.h"

namespace world {

// Several processor cores in use; false after the first command-line pass
// pins the process to one processor.
extern bool MultiCore;

using TPlayerName = ShortString<20>;

// One player of a multiplayer game; the game side of a player is its Color.
struct TMultiPlayer {
  TPlayerName Name;
  bool Alive = false;
  bool IsComp = false;
  std::int32_t Nation = 0;
  std::int32_t Team = 0;
  std::int32_t TeamPos = 0;
  std::int32_t Side = 0;
  std::int32_t Color = 0;
  std::int32_t Handicap = 0;
  bool Ready = false;
  foundation::TWinsockAddr Addr;
  bool Locked = false;
  bool Loaded = false;
  bool TeamReady = false;
  bool NoResponse = false;
  std::int32_t LastCmd = 0;
  std::uint16_t PLID = 0;
  ShortString<32> SID;
  std::uint32_t UID = 0;
  parray<std::uint8_t, 1, 14> Avatar;
  std::uint8_t AvatarSex = 0;
  bool IsSpec = false;
  bool IsDedi = false;
  bool DediLogin = false;
  parray<std::uint8_t, 0, 3> Settings;
  std::int32_t Ping = 0;
  bool IsDediHost = false;
};

// One colour (game side) of a multiplayer game; Nation -1 when no player
// takes it.
struct TMultiColor {
  std::string Name;
  std::int32_t Nation = 0;
  std::int32_t Team = 0;
  std::int32_t Position = 0;
  std::int32_t Handicap = 0;
  std::int32_t PlayerCount = 0;
  parray<std::int32_t, 0, 11> Players;
  bool IsRecipient = false;
};

struct TMultiTeam {
  std::int32_t SideCount = 0;
  parray<std::int32_t, 1, 8> Sides;
  parray<std::int32_t, 1, 8> Colors;
};

// The description of a multiplayer game, filled by the multiplayer code
// before a match.
struct TMultiDef {
  std::int64_t RndSeed = 0;
  std::int32_t PlayerCount = 0;   // entries of Players in use
  std::int32_t PlayersMyPos = 0;  // the local player's entry
  std::string MapName;
  std::int32_t PeopleNum = 0;     // people per side
  parray<TMultiPlayer, 0, 11> Players;
  parray<std::int32_t, 0, 59> MapParams;
  parray<std::uint8_t, 0, 8> TeamPositions;
  std::int32_t YourColor = 0;
  parray<TMultiColor, 1, 8> Colors;
  parray<TMultiTeam, 1, 8> Teams;
  bool ClanbaseUsed = false;
  std::uint32_t KQSGameID = 0;  // the game at the second master service
  std::uint32_t KQNGameID = 0;  // the game at the first master service
  ShortString<52> BudRestrictions;
  ShortString<52> TechRestrictions;
};
extern TMultiDef MultiDef;

// Module start: the shared random generator seeded from the clock and the
// 22 streams from it, the world-state globals to their start values, the log
// channels and the crash report told where to read them.
void UDatStrInit();
// Module end: frees the scratch units.
void UDatStrDone();

}  // namespace world
