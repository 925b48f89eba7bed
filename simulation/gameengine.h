// Game simulation: the engine.
//
// The engine is everything of the game that does not depend on the mission:
// the game rules and name lists, the per-hex movement tables, the order
// queue, and the set-up of sounds, drawing, mouse and the script machine.
// It is set up once per game-rules mode (campaign, multiplayer, skirmish):
// PrepareGameEngine, which the front-end runs before every mission start,
// reuses a running engine of the same mode and otherwise closes it and sets
// it up again.  The missions themselves and the game tick are in
// simulation/ugame.h.
#pragma once

#include <cstdint>

#include "foundation/unicodestringlist.h"
#include "world/utick.h"

namespace simulation {

// The game tick counter (world/utick.h).
using world::tick;

// The counter captions of the script texts ("Texts\Counters.wri").
extern foundation::TUnicodeStringList CounterTexts;

// Whether the engine has been initialised and not closed since.
bool GameEngineInitialised();

// One-time set-up of everything that does not depend on the mission; the
// mode of the rules read is kept in GameInit_LastMode.  Errors of the rules
// files pass through with the engine left not initialised.
void InitGameEngine();

// Closes an initialised engine (sound, drawing, mouse and graphics state,
// the game-rules data, counter texts, name lists, map descriptions,
// explosions, memory window) and marks it not initialised; does nothing for
// an engine that is not initialised.  May run again.
void CloseGameEngine();

// InitGameEngine unless an initialised engine was set up for the current
// rules mode; a running engine of another mode is closed first.
void PrepareGameEngine();

// Module start and end: the crash report reads the tick.  The start and
// InitGameEngine register the simulation's calls.
void GameEngineInit();
void GameEngineDone();

// Makes the simulation the world model's SimulationCalls
// (world/usimulation_calls.h).
void register_simulation_calls();

}  // namespace simulation
