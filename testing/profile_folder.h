// A game folder of the test's own, served by a folder layer as GamePak, with
// the profiles folder in it and the player profile "Tester"; the game folder,
// GamePak, profiles folder and profile are as before afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "testing/archives.h"
#include "world/udatstr_globals.h"

namespace zarn_testing {

class ScopedProfileFolder {
 public:
  explicit ScopedProfileFolder(const std::string& prefix)
      : dir_(prefix), old_pak_(std::move(foundation::GamePak)), old_profiles_(foundation::ProfilesPath),
        old_profile_(world::RealProfile) {
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", foundation::PakGamePath(path().string()), "");
    foundation::ProfilesPath = foundation::AddBackSlash(foundation::PakGamePath((path() / "UserProfiles").string()));
    world::RealProfile = u"Tester";
  }
  ~ScopedProfileFolder() {
    world::RealProfile = old_profile_;
    foundation::ProfilesPath = old_profiles_;
    foundation::GamePak = std::move(old_pak_);
  }
  ScopedProfileFolder(const ScopedProfileFolder&) = delete;
  ScopedProfileFolder& operator=(const ScopedProfileFolder&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScopedGameDir dir_;
  std::unique_ptr<foundation::TPak> old_pak_;
  std::string old_profiles_;
  std::u16string old_profile_;
};

}  // namespace zarn_testing
