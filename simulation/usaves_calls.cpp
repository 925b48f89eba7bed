/*
 * Keeps one shared pointer to the saves' implementation and hands it out as a reference, so
 * callers need no null test on it. Until set_saves_calls receives an object, the pointer leads to
 * a stub with empty answers; passing nullptr puts the stub back. The installed object is not owned
 * here.
 */
#include "simulation/usaves_calls.h"

namespace simulation {

namespace {

class NoCalls final : public SavesCalls {
 public:
  void read_campaign(const std::string&) override {}
  saves::tcampsave* read_save_tree() override { return nullptr; }
  void clear_campaign_position() override {}
  void load_mission(const std::string&) override {}
  void set_mission_files() override {}
  void load_game(const std::string&) override {}
  void unmount_save() override {}
  void read_campaign_of(const std::string&) override {}
  std::int32_t open_camp_save(const std::string&) override { return 0; }
  void load_next_campaign_mission(std::int32_t) override {}
  void clear_load_requests() override {}
  void unmount_mission_paks() override {}
  // Leaves both output arguments as the caller set them, so the caller must go by the false
  // result.
  bool campaign_position(std::string&, std::int32_t&) override { return false; }
  void set_campaign_answer(std::int32_t) override {}
  std::string mission_input() override { return {}; }
  void store_won_mission() override {}
  bool quicksaved() override { return false; }
  void save_for_quick_restart() override {}
  std::string temp_save_folder() override { return {}; }
  const std::vector<std::u16string>& hint_strings() override { return none_; }
  const char* campaign_short_name(std::int32_t) override { return ""; }

 private:
  // hint_strings returns a reference, so the empty list has to live as long as the stub.
  std::vector<std::u16string> none_;
};

NoCalls no_calls;
SavesCalls* installed = &no_calls;

}  // namespace

SavesCalls& saves_calls() { return *installed; }

void set_saves_calls(SavesCalls* calls) { installed = calls != nullptr ? calls : &no_calls; }

}  // namespace simulation
