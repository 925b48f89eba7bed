// The built game folder mounted as the game mounts it: Data1 with data5
// linked in as GamePak, and the rules of the game read; everything as
// before afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "platform/fs.h"
#include "world/ugameinit.h"

namespace zarn_content_testing {

inline const std::filesystem::path kGame = ZARN_GAME_DIR;

class BuiltGameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(kGame / "data5.kqp"));
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(kGame.string());
    foundation::PakInit();
    foundation::GamePak = std::make_unique<foundation::TPak>("GamePak", "", "Data1");
    ASSERT_TRUE(foundation::GamePak->AddPakFile("data5", false, -1));
    world::UGameInitInit();
    world::read_gameinit();
  }
  void TearDown() override {
    world::UGameInitDone();
    world::UGameInitInit();
    foundation::GamePak.reset();
    platform::set_game_dir(saved_dir_);
  }

 private:
  std::string saved_dir_;
};

}  // namespace zarn_content_testing
