// A mod folder served as the game's data layer, for the frame videos'
// files (videos, subtitles and the text-art font come from mods too).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "testing/archives.h"
#include "testing/files.h"

namespace media_testing {

class ModFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<zarn_testing::ScopedGameDir>("zarn_video_");
    foundation::PakInit();
    foundation::GamePak_Dir = std::make_unique<foundation::TPak>("GamePak", "mods\\M", "");
    foundation::UseMod = true;
    foundation::ModDir = "M";
  }
  void TearDown() override {
    foundation::GamePak_Dir.reset();
    foundation::UseMod = false;
    foundation::ModDir.clear();
    dir_.reset();
  }
  void put(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    zarn_testing::write_file(dir_->path() / "mods/M" / rel,
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const std::filesystem::path& path() const { return dir_->path(); }

  std::unique_ptr<zarn_testing::ScopedGameDir> dir_;
};

}  // namespace media_testing
