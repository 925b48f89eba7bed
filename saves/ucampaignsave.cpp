#include "saves/ucampaignsave.h"

namespace saves {

tcampsave* current_camp_save = nullptr;
std::int32_t current_answer = 0;
std::string current_input;
std::string current_output;

void clear_campaign_position() {
  current_camp_save = nullptr;
  current_input.clear();
  current_output.clear();
}

void read_campaign(const std::string&) {}

void read_save_tree() {}

tcampsave* get_camp_save_by_fname(const std::string&) { return nullptr; }

void read_campaign_of(const std::string&) {}

std::int32_t open_camp_save(const std::string&) { return 0; }

void load_next_campaign_mission(std::int32_t) {}

tcampsave* create_new_camp_save(tcampsave*, std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t) {
  return nullptr;
}

std::int32_t GetNextMissionNum(const tcampsave*, std::int32_t) { return 0; }

void Save_SNM(const std::string&, std::int32_t) {}

}  // namespace saves
