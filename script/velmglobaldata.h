// The campaign store of the scripts (unit VELMGlobalData): the global script
// data carried from mission to mission, in two slots (the current one and
// the campaign's start slot).
#pragma once

#include <string>

namespace script {

// Frees every value of the slot (`start` the campaign's start slot).
void clear_global_data(bool start);
// Clears the slot and reads it from the text file (a game path).
void load_global_data(const std::string& file, bool start);
// Writes the current slot to the text file (a game path).
void save_global_data(const std::string& file);

}  // namespace script
