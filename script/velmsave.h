// The script state in a saved game (module VELMLoadSave): velm.txt, the
// values of the script variables by name, the writable built-in variables,
// the code checksums, the trigger states, the running threads and the tags.
// The saved-game archive (saves/usavegame.h) writes it after the map stream
// and reads it after the mission's program has been loaded again.
#pragma once

#include <string>

namespace script {

// Creates the file (a game path) and writes the script state into it.
void VELM_save_state(const std::string& file);
// Restores the script state from the file, read through the game's file
// layer.
void VELM_load_state(const std::string& file);

}  // namespace script
