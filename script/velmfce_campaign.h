// Built-ins on the campaign store: variables and characters carried from
// mission to mission (module VELMFunctions, the campaign family).
//
// Every built-in works on the current slot of the store
// (script/velmglobaldata.h) except NewCharacter and PrepareNewCharacter,
// which read the campaign's start slot.  They never fail: an identifier the
// store does not hold, an empty set or an index out of range gives 0, false,
// the empty list or the default value.  A character is made as a new,
// unplaced human of the side of the creation context VELMuc; one whose
// class or nation lies outside the tables of people is not made (0).
//
// SaveCampaignFile writes the current slot beside the mission's folder,
// "Missions\<mission>\..\<name>.txt"; a name that would lead out of the
// Missions folder is refused with a run-time report and nothing is written.
#pragma once

#include <cstdint>
#include <string>

#include "script/velmfunctions.h"

namespace script {

// Enters every routine of the family into the built-in table.
void register_campaign_builtins();

// The game path SaveCampaignFile writes for the name, or "" when the name
// leads out of the Missions folder (or names no file).
std::string campaign_file_path(const std::string& mission, const std::string& fname);

// A new human from entry n of the slot's set (side of VELMuc, class
// replaced when klass > 0); its number, 0 when none was made.
std::int32_t create_character(const std::string& ident, std::int32_t n, std::int32_t klass, bool start);

}  // namespace script
