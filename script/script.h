// Mission scripting.
//
// A mission's script is compiled to code for the VELM virtual machine and
// runs as script threads and triggers inside the game tick: the tick's
// script step starts the threads of the triggers due and runs every
// runnable thread until it waits or ends.  The game talks to the script in
// two directions: it raises events (velm_events.h) when something happens
// in the world, and the script reads and writes built-in variables and
// calls built-ins that change the game.  The script runs at fixed points of
// the tick, so it does the same on every peer and in every replay.
//
// Modules:
//
//   velmvm.h                the virtual machine's counter the crash report reads
//   velmcompile.h           VELMCompile: the script program's life
//   velmthreads.h           VELMThreads: the script tick
//   velm_events.h           the script events and their numbers
//   velm_script_calls.h     the simulation's calls into the machine, registered
//   velmvariables.h         VELMVariables: the built-in variables
//   velmobjectives.h        mission objectives, hints and map change
//   velmglobaldata.h        VELMGlobalData: the campaign store of the scripts
//
// Further headers:
//
//   uservices.h             Services the built-ins and the game share
//   velmareamatrix.h        A coarse route graph over a map area and random routes through it
//   velmcodefile.h          The compiled code file code.bin
//   velmconst.h             The built-in constants of the script language
//   velmdatstr.h            The script machine's shared state
//   velmdriver.h            The compile driver
//   velmemit.h              The code emitter of the compiler
//   velmfce_attitudes.h     Built-ins on the sides' attitudes, and the allied-victory flags
//   velmfce_buildings.h     Built-ins on buildings, production costs and unit properties
//   velmfce_campaign.h      Built-ins on the campaign store
//   velmfce_commanders.h    Built-ins of the AI commanders
//   velmfce_common.h        Small checks the built-in families share
//   velmfce_crates.h        Built-ins that drop crates of material and add or remove deposits
//   velmfce_create.h        Built-ins of unit creation and placement
//   velmfce_dialogue.h      Built-ins of dialogue, questions, messages, medals and mission end
//   velmfce_environment.h   Built-ins on environment objects
//   velmfce_hexes.h         Built-ins on hexes, areas, building shapes and the units of an area
//   velmfce_humans.h        Built-ins of human preparation, retraining and skill search
//   velmfce_lists.h         Built-ins of list editing, dialogue and in-game modes
//   velmfce_media.h         Built-ins of fog, sound, music, Lua, the debug log and settings
//   velmfce_mines.h         Built-ins on explosive charges, battle flags, and the artifact tables
//   velmfce_multiplayer.h   Built-ins of multiplayer queries, scores and achievements
//   velmfce_objectives.h    Built-ins of mission objectives, hints and map change
//   velmfce_orders.h        Built-ins of unit orders (ComMoveXY, AddComAttackUnit and the rest)
//   velmfce_presentation.h  Built-ins of presentation, weather, timers and text helpers
//   velmfce_resources.h     Built-ins on material stocks, power figures, cargo, sight and hex distances
//   velmfce_tasks.h         Built-ins on units' task lists and small map queries
//   velmfce_techs.h         Built-ins on technologies, building restrictions, and work progress
//   velmfce_unitmisc.h      Built-ins on single units and unit lists, the miscellany
//   velmfce_units.h         Built-ins on single units
//   velmfilter.h            The unit filter language and the unit-list pickers
//   velmfunctions.h         The built-in function table and the call dispatch
//   velmidents.h            Identifiers and scopes of the script compiler
//   velminterpret.h         The interpreter of the script machine
//   velmlex.h               The source reader and lexer of the script compiler
//   velmprocessor.h         Management of the machine's threads, triggers and variables
//   velmsave.h              The script state in a saved game
//   velmsyntax.h            The parser of the script compiler
//   velmtags.h              Script tags
//   velmvalue.h             Script values (world/velmvalue.h) and run-time errors
#pragma once
