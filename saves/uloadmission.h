// Mission loading (module ULoadMission): a mission folder made the current
// mission.
//
// A mission is the folder "Missions\<name>\" in the game's file layer.  Its
// "description.txt" is a word file (foundation/ufiles.h) of keys in any
// order up to "END_OF_MISSION":
//
//   MISSION                       header
//   MAP <file>                    the map stream's text name ("map.txt")
//   TEXTS <file>                  the mission texts' name
//   SOURCES <file>                the sources list
//   LIBARYSOURCES <file>          the library list
//   SOURCE_CODES ... END_OF_SOURCE_CODES   a sources list inline
//   COMPILED <word>, UNCOMPILED   read and ignored
//   CAMPAIGN <campaign> <mission> 0 0 outside campaigns
//   AUTOR <author>
//   ENABLED_INPUT_OUTPUT | DISABLED_INPUT_OUTPUT <input> <output>
//
// A sources list is "SOURCE_CODES", then "ENABLED <module>" or "DISABLED
// <module>" entries, then "END_OF_SOURCE_CODES".  Mission modules keep
// their flag ('+' or '-' before the name); libraries keep the bare name,
// since every listed library is compiled.
//
// The map is read from "map.bin2" when the folder holds it, else from
// "map.bin", else from the text stream the description names.  (A saved
// game tries the two binary names the other way round: usavegame.h.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/velmcompile.h"

namespace saves {

// ---- Mission state ---------------------------------------------------------------------
// The mission's module list ("+name" or "-name") and library names, which
// the compile driver reads.
using script::mission_libary_source_codes;
using script::mission_source_codes;
extern std::string mission_author;
extern bool use_working_input_output;
extern std::string mission_input_file, mission_output_file;
extern std::string mission_texts;                  // the TEXTS word
extern std::vector<std::u16string> hint_strings;   // Campaigns\hints.wri
extern std::string ReqPak1, ReqPak2;               // the mission's extra archives, empty for none
// The colour definitions and the ground-picture override in force (game
// paths, empty for none); a save names them.
extern std::string Lastcoldef, LastPNGOverride;
// The interface reloads its configuration: a mission was loaded.
extern bool reload_fconfigs_because_mission_loaded;

// Campaign short names by campaign number 0..4.
const char* campaign_short_name(std::int32_t campaign);

// Makes the mission below the Missions folder current: its description,
// map (when `with_map`), texts, colours, script and Lua script.
void load_mission(const std::string& name, bool with_map);
void load_mission(const std::string& name);  // with the map
// The description alone: extra archive, keys, map (when `with_map`), name
// lists, texts and hints.
void load_mission_description(const std::string& name, bool with_map);
// The steps after the map that a saved game's load shares: the colour
// definitions of `coldefs` (a game path), the grass palette, the script
// made ready (script::PrepareToRun), the Lua defaults, the mission's
// language overrides and its Lua script.
void finish_mission_load(const std::string& coldefs, const std::string& mission);
// A sources list file (a game path) into mission_source_codes, a library
// list into mission_libary_source_codes.
void load_source_codes(const std::string& file);
void load_libary_source_codes(const std::string& file);

// Whether a map file (a game path) exists: in the mod's folder layer while
// a mod is active, else in the game's archives.
bool DoesMapExist(const std::string& file);
// Whether the file exists in the mod (from_mod true) or in the game's
// archives.
bool DoesGamePakFileExistMODORGAME(const std::string& file, bool& from_mod);
// A campaign map code: "am" or "ru" and a number of at least 0.
bool isValidCampaignName(const std::string& name);

// After load_mission: the campaign data carried over from the previous
// mission (tmp_global_data_saved, a pending campaign save,
// mission_subcampaign) or the mission's own working input and output files
// set current_input and current_output.
void set_mission_files();
// The pending map change request, tmp_global_data_saved and
// ignore_reading_beyond_end_of_file cleared.
void clear_load_requests();
// The mission's archives: ReqPak1 unmounted and removed from the sound
// archives, ReqPak2 unmounted, both names cleared.
void unmount_mission_paks();

}  // namespace saves
