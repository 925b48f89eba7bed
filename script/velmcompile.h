// The script program's life (module VELMCompile): set up with the engine,
// prepared for every mission run, closed with the mission.
#pragma once

namespace script {

// Every piece of script state empty: nothing compiled, not started.
void InitVELM();
// The loaded or compiled program made ready to start (every mission start).
void PrepareToRun();
// The script variables, threads and triggers of the mission freed.
void CloseVELM();
// The script unit identifiers of the mission freed.
void destroy_unit_identifiers();
// The lexer's table of the map's unit identifiers rebuilt (the first script
// tick of a mission).
void prepare_unit_identifiers();

}  // namespace script
