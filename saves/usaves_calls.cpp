/*
 * Connects the simulation to the saves through the SavesCalls interface, so that the simulation
 * can load, save and move through a campaign by way of a registered object. Most overrides forward
 * to the function of the same name in this namespace; the rest read or set the shared campaign
 * position and the quick-restart flag. Storing a won mission is the one larger job: it adds a node
 * to the campaign tree and writes the script's globals for it.
 */
#include "saves/usaves_calls.h"

#include <algorithm>

#include "platform/fs.h"
#include "saves/ucampaignsave.h"
#include "saves/uloadmission.h"
#include "saves/usavegame.h"
#include "script/velmglobaldata.h"
#include "script/velmvariables.h"
#include "simulation/ugame.h"
#include "simulation/usaves_calls.h"
#include "world/udatstr_globals.h"

namespace saves {

namespace {

// The node of the mission just won, its campaign globals and the next
// mission the script chose.
void write_campaign_save() {
  // The count is limited to 0 to 3, so five gained medals are stored as 3.
  const std::int32_t medals = std::clamp(std::int32_t(script::VELMGainedMedals.size()), 0, 3);
  // Kept apart because current_camp_save moves on to the new node below, while the next mission is
  // still looked up from the old one.
  tcampsave* const parent = current_camp_save;
  tcampsave* const node = create_new_camp_save(parent, current_answer, world::game_difficulty,
                                                             medals, !simulation::sejvovano, 0);
  const std::string fname = node != nullptr ? node->fname : std::string();
  // Below the profiles folder, so that the store is packed into the save's archive.
  const std::string folder = camp_save_folder();
  // A folder that cannot be made shows in the error of the write below.
  platform::make_dirs(folder);
  script::save_global_data(folder + fname + ".txt", false, true);
  if (node != nullptr) current_camp_save = node;
  if (script::SetNextMissionUsed) {
    const std::int32_t snm = GetNextMissionNum(parent, script::SetNextMission_answer);
    if (node != nullptr) node->snm = snm;
    Save_SNM(folder + fname + ".snm", snm);
    // The script's choice is used up here; left set, it would also be applied to the next mission
    // won.
    script::SetNextMissionUsed = false;
    script::SetNextMission_answer = 0;
  }
}


// The saves:: qualifiers are needed: inside the class the member names hide the free functions,
// and an unqualified call would find the member itself.
class Calls final : public simulation::SavesCalls {
 public:
  void read_campaign(const std::string& short_name) override { saves::read_campaign(short_name); }
  tcampsave* read_save_tree() override { return saves::read_save_tree(); }
  void clear_campaign_position() override { saves::clear_campaign_position(); }
  void load_mission(const std::string& name) override { saves::load_mission(name); }
  void set_mission_files() override { saves::set_mission_files(); }
  void load_game(const std::string& name) override { saves::load_game(name); }
  void unmount_save() override { saves::unmount_save(); }
  void read_campaign_of(const std::string& fname) override { saves::read_campaign_of(fname); }
  std::int32_t open_camp_save(const std::string& fname) override { return saves::open_camp_save(fname); }
  void load_next_campaign_mission(std::int32_t answer) override { saves::load_next_campaign_mission(answer); }
  void clear_load_requests() override { saves::clear_load_requests(); }
  void unmount_mission_paks() override { saves::unmount_mission_paks(); }

  bool campaign_position(std::string& fname, std::int32_t& answer) override {
    // Outside a campaign both output arguments keep the values the caller gave them.
    if (current_camp_save == nullptr) return false;
    fname = current_camp_save->fname;
    answer = current_answer;
    return true;
  }
  void set_campaign_answer(std::int32_t answer) override { current_answer = answer; }
  std::string mission_input() override { return current_input; }
  void store_won_mission() override {
    // The campaign takes precedence over an output file; with neither, nothing is stored.
    if (current_camp_save != nullptr) {
      write_campaign_save();
    } else if (!current_output.empty()) {
      script::save_global_data(current_output, false, true);
    }
  }

  bool quicksaved() override { return was_quicksaved; }
  void save_for_quick_restart() override {
    // The flag is raised only after a successful save, and a failed one leaves it as it was.
    if (saves::save_for_quick_restart()) was_quicksaved = true;
  }
  std::string temp_save_folder() override { return saves::temp_save_folder(); }

  const std::vector<std::u16string>& hint_strings() override { return saves::hint_strings; }
  const char* campaign_short_name(std::int32_t campaign) override { return saves::campaign_short_name(campaign); }
};

}  // namespace

void register_saves_calls() {
  // Static because the simulation is handed a pointer that must outlive this call; registering
  // again passes the same object.
  static Calls calls;
  simulation::set_saves_calls(&calls);
}

}  // namespace saves
