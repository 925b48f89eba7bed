// The script program's life (module VELMCompile): set up with the engine,
// obtained for every mission, prepared to run, closed with the mission.
//
// A mission gets its program in one of two ways.  Mission loading first
// asks read_compiled_mission_code: when an archive layer holds
// Missions\<mission>\code.bin (only the mod folder and the community-map
// archive are searched while a mod is in use) the file is read, checked
// and installed, however old it is, and the program is prepared to run.
// Otherwise compile_and_link_mission compiles the mission's enabled modules
// and its libraries and links them in memory; the game writes no file.
//
// PrepareToRun makes a loaded program ready: no exclusive thread, the
// variable areas made from the counts, every trigger and event handler
// enabled and the built-ins' shared state reset.  It does nothing while no
// program is compiled or once the scripts have started (the first script
// tick launches the starting block and sets `started`; a restored saved
// game sets it too).  CloseVELM frees everything the machine holds.
//
//   InitVELM (engine start)
//     -> read_compiled_mission_code | compile_and_link_mission -> PrepareToRun
//     -> script ticks ... -> CloseVELM (mission close)
#pragma once

#include <string>
#include <vector>

#include "script/velmdriver.h"

namespace script {

// Every piece of script state empty: nothing compiled, not started.
void InitVELM();
// The loaded or compiled program made ready to start (every mission start).
void PrepareToRun();
// The script variables, threads, triggers, code, strings and scopes of the
// program freed; nothing compiled, not started.
void CloseVELM();

// Whether the mission's code.bin is to be used: the game looks it up in
// its archive layers (the mod folder and community-map archive only, while
// a mod is in use) and takes it whatever its date.
bool actual_bin_code_exists();
// When actual_bin_code_exists holds: loads Missions\<mission>\code.bin,
// marks the program compiled, prepares it to run and answers true;
// otherwise answers false and changes nothing.  A damaged file raises its
// reader's error and leaves nothing compiled.
bool read_compiled_mission_code();
// The script unit identifiers of the mission freed.
void destroy_unit_identifiers();
// The lexer's table of the map's unit identifiers rebuilt (the first script
// tick of a mission).
void prepare_unit_identifiers();

}  // namespace script
