// Game world model: the world-state globals (module UDatStr).
//
// The world model holds the unit table, the hex map, the game rules and the
// state of a game that is not part of the map: speeds and options, the
// sides' technologies and attitudes, the multiplayer game description, the
// player's profile.  What the client's start-up already needs of it is here:
// the processor switch and the master-service numbers of a join request.
#pragma once

#include <cstdint>
#include <string>

namespace world {

// Several processor cores in use; false after the first command-line pass
// pins the process to one processor.
extern bool MultiCore;

// The description of a multiplayer game (the fields in use so far).
struct TMultiDef {
  std::int64_t RndSeed = 0;
  std::int32_t PlayerCount = 0;
  std::int32_t PlayersMyPos = 0;
  std::string MapName;
  bool ClanbaseUsed = false;
  std::uint32_t KQSGameID = 0;  // the game at the second master service
  std::uint32_t KQNGameID = 0;  // the game at the first master service
};
extern TMultiDef MultiDef;

// Module start: the shared random generator seeded from the clock and the
// 22 streams from it, the world-state globals to their start values, the log
// channels and the crash report told where to read them.
void UDatStrInit();
void UDatStrDone();

}  // namespace world
