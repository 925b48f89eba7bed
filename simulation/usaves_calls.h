// What the simulation and the script machine ask of the saves above them.
//
// The mission start and close routines load missions, saved games and
// campaign saves, and the mission result writes the campaign's progress;
// the scripts read the campaign's hints and save for a quick restart.  The
// saves register their `SavesCalls` at their start (saves/usaves_calls.h);
// without one every call does nothing and every answer is empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace saves {
struct tcampsave;
}

namespace simulation {

class SavesCalls {
 public:
  virtual ~SavesCalls() = default;

  // ---- The mission start and close routines (simulation/ugame.h) ----
  virtual void read_campaign(const std::string& short_name) = 0;
  virtual saves::tcampsave* read_save_tree() = 0;
  virtual void clear_campaign_position() = 0;
  virtual void load_mission(const std::string& name) = 0;
  virtual void set_mission_files() = 0;
  virtual void load_game(const std::string& name) = 0;
  virtual void unmount_save() = 0;
  virtual void read_campaign_of(const std::string& fname) = 0;
  virtual std::int32_t open_camp_save(const std::string& fname) = 0;
  virtual void load_next_campaign_mission(std::int32_t answer) = 0;
  virtual void clear_load_requests() = 0;
  virtual void unmount_mission_paks() = 0;

  // ---- The campaign position ----
  // The running campaign save's name and the answer that led to it; false
  // outside a campaign.
  virtual bool campaign_position(std::string& fname, std::int32_t& answer) = 0;
  virtual void set_campaign_answer(std::int32_t answer) = 0;
  // The store file the mission's script globals come from ("" for none).
  virtual std::string mission_input() = 0;
  // A won mission: the campaign save node and its globals written, or the
  // globals to the mission's output file.
  virtual void store_won_mission() = 0;

  // ---- Quick restart ----
  virtual bool quicksaved() = 0;
  // Saves for a quick restart; a success marks it quicksaved.
  virtual void save_for_quick_restart() = 0;
  virtual std::string temp_save_folder() = 0;

  // ---- Campaign texts ----
  virtual const std::vector<std::u16string>& hint_strings() = 0;
  virtual const char* campaign_short_name(std::int32_t campaign) = 0;
};

// The registered calls, or calls that do nothing.
SavesCalls& saves_calls();
// Installs the calls (nullptr: none); they must outlive their use.
void set_saves_calls(SavesCalls* calls);

}  // namespace simulation
