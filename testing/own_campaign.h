// The game's own campaign "Am" ("Frontier") as the build packed it into
// data5.kqp of the game folder, for the tests that play it: a scenario over
// that archive with the player "Tester" on difficulty 2, and the player's
// part of its two missions.
//
//   zarn_testing::OwnCampaignGame camp;   // ProfilesPath set by the caller
//   saves::read_campaign("Am");
//   simulation::DoOpenCampaignFile("Am", 1);
//   camp.game().run(1);                   // the sergeant comes (tag 1)
//   camp.send_squad_to_stockade();
//   camp.game().run_until([] { return world::mission_name != "__Am\\01"; }, 4000);
//
// Mission 1 "The crossing" is won once the squad (units 1..3) and the
// sergeant stand at the stockade; mission 2 "Holding the stockade" is won
// by holding it until tick 4200.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "saves/ucampaignsave.h"
#include "script/velmtags.h"
#include "simulation/gameengine.h"
#include "simulation/ugame.h"
#include "simulation/ugame_result.h"
#include "testing/scenario.h"
#include "testing/test_world.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace zarn_testing {

// data5 beside the kit's Data1.kqp, without the extension.
inline std::filesystem::path own_campaign_data5_file() {
  return std::filesystem::path(scenario_data_archive()).parent_path() / "data5";
}
inline std::string own_campaign_data5_archive() {
  return foundation::PakGamePath(own_campaign_data5_file().string());
}
inline bool own_campaign_built() {
  return std::filesystem::is_regular_file(own_campaign_data5_file().string() + ".kqp");
}

// What a person of the player's side is, as the campaign keeps it.
struct CampaignPerson {
  std::string name;
  std::int32_t experience = 0;  // of skill 1
  std::int32_t skill = 0;       // base skill 1
  auto operator<=>(const CampaignPerson&) const = default;
};

inline std::vector<CampaignPerson> people_of_side_1() {
  std::vector<CampaignPerson> out;
  for (std::int32_t i = 1; i <= std::min(world::njednotek, world::maxjednotek); ++i) {
    const world::TKQHuman* h = world::as_human(world::jednotky[i]);
    if (h == nullptr || h->strana != 1 || h->health <= 0) continue;
    out.push_back({std::string(h->jmeno.view()), h->experiences[1], h->bskills[1]});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A scenario over data5 with the campaign missions' extra archives taken
// from the built game folder, no game running, the profile "Tester" and
// difficulty 2.  The end frees the scenario, the campaign-save tree and the
// campaign and restores the game folder and the profile.  The profiles
// folder (foundation::ProfilesPath) is the caller's.
class OwnCampaignGame {
 public:
  OwnCampaignGame() : old_exe_dir_(foundation::PakExeDir), old_profile_(world::RealProfile) {
    foundation::PakExeDir =
        foundation::AddBackSlash(foundation::PakGamePath(own_campaign_data5_file().parent_path().string()));
    game_.emplace(Scenario::Setup{.width = 20, .height = 20, .seed = 3, .archives = {own_campaign_data5_archive()}});
    simulation::CloseGame();
    // The engine's start chose the default profile.
    world::RealProfile = u"Tester";
    world::game_difficulty = 2;
  }
  ~OwnCampaignGame() {
    game_.reset();
    saves::Close_save_tree(saves::savetree);
    saves::clear_campaign_position();
    saves::campaign = saves::tcampaign{};
    world::akt_camp = "Am";
    world::RealProfile = old_profile_;
    foundation::PakExeDir = old_exe_dir_;
    simulation::sejvovano = false;
  }
  OwnCampaignGame(const OwnCampaignGame&) = delete;
  OwnCampaignGame& operator=(const OwnCampaignGame&) = delete;

  Scenario& game() { return *game_; }

  // Mission 1's sergeant, whom its starting block made from the start
  // characters (tag 1); 0 before that block ran.
  static std::int32_t sergeant() { return script::GetTag(1); }
  // The player sends the squad and the sergeant to the stockade.
  void send_squad_to_stockade() {
    game_->order(simulation::tick + 1, '>', 'M', {1, 2, 3, sergeant()}, TestWorld::to_hex(34, 11));
  }
  // Where the squad stands, for a failure message.
  static std::string squad_positions() {
    std::string where;
    for (std::int32_t n : {1, 2, 3, sergeant()})
      if (const world::TKQUnit* u = world::unit_by_number(n))
        where += std::to_string(u->xs) + "," + std::to_string(u->ys) + " ";
    return where;
  }

 private:
  std::string old_exe_dir_;
  std::u16string old_profile_;
  std::optional<Scenario> game_;
};

}  // namespace zarn_testing
