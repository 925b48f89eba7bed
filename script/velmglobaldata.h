// The campaign store of the scripts (unit VELMGlobalData): the global script
// data carried from mission to mission, in two slots (the current one and
// the campaign's start slot).
#pragma once

#include <cstdint>
#include <string>

namespace script {

// Frees every value of the slot (`start` the campaign's start slot).
void clear_global_data(bool start);
// Clears the slot and reads it from the text file (a game path).
void load_global_data(const std::string& file, bool start);
// Writes the current slot to the text file (a game path).
void save_global_data(const std::string& file);
// Whether the slot holds a character set of that identifier.
bool test_global_character(const std::string& ident, bool start);
// The number of living characters of the set; 0 for a set it does not hold.
std::int32_t get_global_character_set_size(const std::string& ident, bool start);

}  // namespace script
