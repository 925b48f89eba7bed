#include "platform/fs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

TEST(Fs, ResolvesGamePathsCaseInsensitively) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("zarn_fs_" + std::to_string(::getpid()));
  fs::create_directories(root / "data" / "GameInit");
  std::ofstream(root / "data" / "GameInit" / "sides.txt") << "x";
  const std::string r = root.string();

  struct Case { const char* game; std::string host; };
  const Case cases[] = {
      {"Data\\gameinit\\SIDES.TXT", r + "/data/GameInit/sides.txt"},
      {"data/GAMEINIT/sides.txt", r + "/data/GameInit/sides.txt"},
      {"DATA\\missing\\Foo.txt", r + "/data/missing/Foo.txt"},
      {"data\\\\.\\gameinit", r + "/data/GameInit"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::host_path_in(r, c.game), c.host) << c.game;

  platform::set_game_dir(r + "/");
  EXPECT_TRUE(platform::file_exists("DATA\\GAMEINIT\\Sides.txt"));
  EXPECT_FALSE(platform::file_exists("data\\gameinit"));
  EXPECT_TRUE(platform::make_dirs("BackupData\\a\\b"));
  EXPECT_TRUE(platform::dir_exists("backupdata\\A\\B"));
  fs::remove_all(root);
}

}  // namespace
