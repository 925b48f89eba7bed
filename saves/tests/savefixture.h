// A profile and a mission folder on disk for the saved-game and mission
// tests: the profiles folder, the player "Tester" and a folder layer linked
// into the scenario's game archive with the missions the test writes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/global.h"
#include "foundation/kqp_writer.h"
#include "foundation/pak.h"
#include "testing/files.h"
#include "world/udatstr_globals.h"
#include "world/ugameinit.h"

namespace saves_testing {

namespace fs = std::filesystem;

class SaveFolders {
 public:
  SaveFolders() {
    fs::create_directories(root_ / "profiles");
    fs::create_directories(root_ / "data");
    old_profiles_ = foundation::ProfilesPath;
    old_profile_ = world::RealProfile;
    foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath((root_ / "profiles").string()));
    world::RealProfile = u"Tester";
  }
  ~SaveFolders() {
    unlink_data();
    foundation::ProfilesPath = old_profiles_;
    world::RealProfile = old_profile_;
    world::skirmish = false;
  }
  SaveFolders(const SaveFolders&) = delete;
  SaveFolders& operator=(const SaveFolders&) = delete;

  // A file below the data folder ("Missions/x/description.txt").
  void put(const std::string& rel, const std::string& bytes) { zarn_testing::write_file(root_ / "data" / rel, bytes); }
  // The data folder packed into an archive and linked into the game
  // archive (after the scenario made it); again after a change.
  void link_data() {
    unlink_data();
    foundation::KqpBuild b;
    b.PakName = archive_stem() + ".kqp";
    b.PakDir = data_game_path();
    foundation::RebuildKqp(b, false, false);
    foundation::GamePak->AddPakFile(archive_stem(), false, -1);
    linked_ = true;
  }
  void unlink_data() {
    if (linked_ && foundation::GamePak) foundation::GamePak->RemovePakFile(archive_stem());
    linked_ = false;
  }
  std::string archive_stem() const { return foundation::PakGamePath((root_ / "missions").string()); }
  fs::path saves() const { return root_ / "profiles" / "normal" / "Tester" / "GameSaves"; }
  fs::path temp_saves() const { return root_ / "profiles" / "normal" / "Tester" / "TempSaves"; }
  fs::path root() const { return root_; }
  std::string data_game_path() const { return foundation::AddBackSlash(foundation::PakGamePath((root_ / "data").string())); }

 private:
  zarn_testing::TempFolder root_{"zarn_saves_"};
  std::string old_profiles_;
  std::u16string old_profile_;
  bool linked_ = false;
};

// The smallest mission description, for a saved game's MISSION line.
inline std::string plain_description() { return "MISSION\r\n  CAMPAIGN 0 0\r\nEND_OF_MISSION\r\n"; }

}  // namespace saves_testing
