// Game simulation: the engine and the game tick.
//
// The simulation owns the game engine.  Its start reads the game rules and
// prepares sounds, drawing, the order queue and the script machine; the game
// tick (run by the game screen's clock) executes the due order messages and
// every unit's activity, deterministically, from the seeded game streams.
// The engine is started only when a mission is loaded, and closed at
// shutdown and whenever the rules must be read again (a mod change).
//
// Until the simulation is built the client never starts the engine: closing
// it then has nothing to release, exactly as the real close does for an
// engine that was not initialised.
#pragma once

#include <cstdint>

namespace simulation {

// The game tick counter: ticks run since the mission started.
extern std::int32_t tick;

// Whether the engine has been initialised and not closed since.
bool GameEngineInitialised();

// Closes an initialised engine (sound, drawing, mouse and graphics state,
// the game-rules data, counter texts, name lists, map descriptions,
// explosions, memory window) and marks it not initialised; does nothing for
// an engine that is not initialised.  Reports no failure; may run again.
void CloseGameEngine();

// Module start and end: the crash report reads the tick.
void GameEngineInit();
void GameEngineDone();

}  // namespace simulation
