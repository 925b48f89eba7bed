// The campaign-save tree and the campaign position of the running mission
// (unit UCampaignSave).
//
// Every won campaign mission adds a node to the player's tree of campaign
// saves; the running mission continues from `current_camp_save` and takes
// its branch by `current_answer`.  The mission's script globals come from
// `current_input` and go to `current_output` (game paths, empty for none).
#pragma once

#include <cstdint>
#include <string>

namespace saves {

// One node of the campaign-save tree.
struct tcampsave {
  std::string fname;      // its file name without ".txt"
  std::int32_t snm = 0;   // the next mission the script chose, 0 for none
};

extern tcampsave* current_camp_save;  // nullptr outside a campaign
extern std::int32_t current_answer;
extern std::string current_input;
extern std::string current_output;

// current_camp_save nullptr, current_input and current_output empty.
void clear_campaign_position();

// Makes a campaign current (akt_camp) and reads its definition.
void read_campaign(const std::string& short_name);
// Reads the player's campaign-save tree.
void read_save_tree();
// The node of the tree whose file is `fname` (with ".txt"); nullptr for none.
tcampsave* get_camp_save_by_fname(const std::string& fname);

// ---- Steps of a campaign start -------------------------------------------------------
// Reads the campaign of a campaign-save file name when it is not the loaded
// one (akt_camp = its first two characters).
void read_campaign_of(const std::string& fname);
// current_camp_save = the node of fname; current_input from its
// predecessor or the campaign's Start.txt; current_output cleared.
// Answers the saved mission's branch count nnext.
std::int32_t open_camp_save(const std::string& fname);
// The mission that branch `answer` of current_camp_save leads to
// (GetNextMissionNum) loaded, mission_subcampaign set.
void load_next_campaign_mission(std::int32_t answer);

// ---- After a won mission ----------------------------------------------------------------
// Adds the node of the mission just won after `parent` (answer, difficulty,
// medals 0..3, star: played without saving, forced next mission 0 for none);
// nullptr when no node was made.
tcampsave* create_new_camp_save(tcampsave* parent, std::int32_t answer, std::int32_t difficulty,
                                std::int32_t medals, bool star, std::int32_t forced_next);
// The number of the mission that branch `answer` of the node's mission
// leads to; 0 for none.
std::int32_t GetNextMissionNum(const tcampsave* save, std::int32_t answer);
// Writes the chosen next mission's file (a game path) anew.
void Save_SNM(const std::string& path, std::int32_t mission);

}  // namespace saves
