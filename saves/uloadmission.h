// Mission loading: a mission folder made the current mission.
#pragma once

#include <string>

namespace saves {

// Makes the mission below the Missions folder current (load_mission with
// the name and true): its description, map, texts, colours and script.
void load_mission(const std::string& name);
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
