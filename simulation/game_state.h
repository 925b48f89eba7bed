// The whole game state of the core back at its start values.
//
// reset_game_state runs the reset of every module of the game core (world
// model, simulation, AI) in the order the program starts them, so that a
// test, a tool or a second mission in one process begins from the same
// clean game as a freshly started program:
//
//   world       rules records and name lists empty; the unit table, the
//               world globals, side fog, technologies, attitudes, specials
//               and the match definition at their start; per-side facts,
//               corpses, bases, captions, hints, the free-hex search, the
//               unit services and the experience tables; the movement-cost
//               operations of the engine removed; the wind calm
//   simulation  the order queue and its multiplayer hooks,
//               replay recording, the activity cycle's credit and first
//               unit, sight areas, battle contact, the attack list,
//               debriefing and dialogue log, checksum state and log ring,
//               on-screen script texts and fog memory; then the engine's
//               module start (GameEngineInit: tick 0, the mission hooks,
//               the module connections)
//   script      the script machine's instruction counter (through the calls
//               it registers, as the AI)
//   AI          path-search state, commanders and registered jobs
//
// The units and the map are not freed here: whoever made them frees them
// first.  The random streams are left as they are; seed them with
// foundation::init_rand.  Main thread only.
#pragma once

namespace simulation {

void reset_game_state();

}  // namespace simulation
